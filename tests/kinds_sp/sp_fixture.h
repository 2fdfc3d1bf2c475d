// Fixture of the storage pool window tests: the list tests' main frame,
// message service and test server, answering the device classes and the
// pool query, and the kind's template.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/pool/spadd.h"
#include "kinds/pool/spbkrs.h"
#include "kinds/pool/spdlgs.h"
#include "kinds/pool/spprop.h"
#include "kinds/pool/spview.h"
#include "platform/combobox.h"
#include "tests/client_list/list_fixture.h"

namespace sptest {

using listtest::Refuse;

using namespace vrt::pool;

// Device classes: name, type code, access strategy.
inline const char* kDCRule = R"({"prefix": "Query DevClass", "table": {"columns": [
    {"id": 406, "type": 1}, {"id": 491, "type": 2}, {"id": 425, "type": 1}], "rows": [
    ["DISK", 0, "Random"], ["CART", 4, "Sequential"], ["TAPECLASS", 5, "Sequential"],
    ["REEL13", 13, "Sequential"], ["FILECLS", 9, "Sequential"], ["BIGDISK", 0, "Random"]]}},)";

inline const char* kSPColumns = R"([{"id": 400, "type": 1}, {"id": 406, "type": 1}, {"id": 459, "type": 1},
    {"id": 460, "type": 3}, {"id": 457, "type": 3}, {"id": 427, "type": 1}, {"id": 1, "type": 1},
    {"id": 3, "type": 1}, {"id": 4, "type": 3}, {"id": 5, "type": 3}, {"id": 428, "type": 1},
    {"id": 429, "type": 1}, {"id": 404, "type": 1}, {"id": 424, "type": 1}, {"id": 403, "type": 1},
    {"id": 412, "type": 3}, {"id": 430, "type": 3}, {"id": 431, "type": 1}, {"id": 435, "type": 1},
    {"id": 432, "type": 1}, {"id": 433, "type": 3}, {"id": 434, "type": 1}])";

// Pools out of name order: primary and copy pools on every kind of class,
// one on a class the server does not list; TAPEPOOL's thresholds and
// elapsed time were not sent (-1).
inline const char* kSPRows = R"([
  ["TAPEPOOL", "TAPECLASS", "Primary", 0, 1, "4,000.0", "20.5", "20.5", -1, -1, "", "No Limit", "Read/Write", "No", "Yes", 60, 50, "No", "VOL1", "0", -1, "No"],
  ["BACKUPPOOL", "DISK", "Primary", 0, 0, "1,024.0", "12.5", "10.0", 90, 70, "TAPEPOOL", "20 M", "Read/Write", "Yes", "", -1, -1, "Yes", "", "12", 30, ""],
  ["COPYPOOL", "TAPECLASS", "Copy", 1, 1, "8,000.0", "1.0", "", -1, -1, "", "", "Read-Only", "", "No", 100, 10, "", "", "", -1, "No"],
  ["CARTPOOL", "CART", "Primary", 0, 1, "0.0", "0.0", "0.0", 80, 60, "", "No Limit", "Read/Write", "No", "No", 60, 0, "No", "", "0", 0, "No"],
  ["CARTCOPY", "CART", "Copy", 1, 1, "0.0", "0.0", "", -1, -1, "", "", "Read/Write", "", "No", 100, 0, "", "", "", -1, "No"],
  ["REELPOOL", "REEL13", "Primary", 0, 1, "0.0", "0.0", "0.0", 80, 60, "", "No Limit", "Read/Write", "No", "No", 60, 0, "No", "", "0", 0, "No"],
  ["FILECOPY", "FILECLS", "Copy", 1, 1, "0.0", "0.0", "", -1, -1, "", "", "Read/Write", "", "No", 100, 0, "", "", "", -1, "No"],
  ["LOSTPOOL", "GONECLASS", "Primary", 0, 1, "0.0", "0.0", "0.0", 80, 60, "", "No Limit", "Read/Write", "No", "No", 60, 0, "No", "", "0", 0, "No"],
  ["LOSTCOPY", "GONECLASS", "Copy", 1, 1, "0.0", "0.0", "", -1, -1, "", "", "Read/Write", "", "No", 100, 0, "", "", "", -1, "No"]])";

// The detail row of a pool (the properties and the add-using queries).
struct Detail {
  std::string name = "BACKUPPOOL", dc = "DISK", next = "TAPEPOOL", desc = "Disk pool", type = "Primary";
  int size = -11111, unit = 0, access = 0, cache = 1, coll = 1, recl = 60, scratch = 5, high = 90, low = 70;
  int reuse = 2, proc = 3;
};
inline std::string DetailRule(const Detail& d) {
  auto q = [](const std::string& s) { return s.empty() ? std::string("null") : "\"" + s + "\""; };
  return R"({"exact": "Query StgPool )" + d.name + R"( Format=GUI", "table": {"columns": [
      {"id": 400, "type": 1}, {"id": 406, "type": 1}, {"id": 427, "type": 1}, {"id": 1, "type": 1},
      {"id": 3, "type": 1}, {"id": 4, "type": 3}, {"id": 5, "type": 3}, {"id": 428, "type": 1},
      {"id": 429, "type": 1}, {"id": 445, "type": 3}, {"id": 454, "type": 3}, {"id": 446, "type": 3},
      {"id": 506, "type": 1}, {"id": 447, "type": 3}, {"id": 448, "type": 3}, {"id": 412, "type": 3},
      {"id": 430, "type": 3}, {"id": 431, "type": 1}, {"id": 432, "type": 1}, {"id": 433, "type": 3},
      {"id": 434, "type": 1}, {"id": 435, "type": 1}, {"id": 422, "type": 1}, {"id": 423, "type": 12},
      {"id": 459, "type": 1}, {"id": 460, "type": 3}, {"id": 462, "type": 3}, {"id": 458, "type": 3}],
    "rows": [[")" +
         d.name + "\", \"" + d.dc + R"(", "1,024.0", "12.5", "10.0", )" + std::to_string(d.high) + ", " +
         std::to_string(d.low) + ", " + q(d.next) + R"(, "", )" + std::to_string(d.size) + ", " +
         std::to_string(d.unit) + ", " + std::to_string(d.access) + ", " + q(d.desc) + ", " + std::to_string(d.cache) +
         ", " + std::to_string(d.coll) + ", " + std::to_string(d.recl) + ", " + std::to_string(d.scratch) +
         R"(, "No", "0", 12, "No", "VOL7", "ADMIN", "2026-11-01 09:00:00", ")" + d.type + "\", " +
         (d.type == "Copy" ? "1" : "0") + ", " + std::to_string(d.reuse) + ", " + std::to_string(d.proc) + "]]}},";
}

class SPTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterSPResources();
    Serve("");
    spTmpl = new CMultiDocTemplate(kSPTemplate, vrt::Make<CVrtSPDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                   vrt::Make<CVrtSPView>());
    app.AddDocTemplate(spTmpl);
  }

  // The pool list's rows and the device classes, after the given rules.
  void Serve(const std::string& rules, const std::string& rows = kSPRows, const char* dcRule = kDCRule) {
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(
          listtest::QueryScenario("Query StgPool", kSPColumns, rows, rules + std::string(dcRule)));
    });
    srv->clearReceived();
  }

  CVrtSPView* OpenSP() { return OpenViewOf<CVrtSPView>(spTmpl); }
  static void SelectNames(CVrtSPView* v, const std::vector<std::string>& names) {
    SelectItemsWhere(v, [&](int i) {
      return std::find(names.begin(), names.end(), v->m_listCtrl.GetItemText(i, 0)) != names.end();
    });
  }
  CSPPropDlg* OpenProps(CVrtSPView* v, const std::string& name) {
    SelectNames(v, {name});
    if (!td.InvokeCommand(frame, kCmdOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(spprop::ids::kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CSPPropDlg*>(d.back());
  }
  // Shows a page of a sheet (the user's tab click) and gives it.
  static CSPPage* Show(CSPPropDlg* d, UINT tmpl) {
    d->FlipToPage(d->TabOf(tmpl));
    return d->PageOf(tmpl);
  }
  // Empties an edit field as the user would (all selected, Delete).
  void Clear(CWnd* edit) {
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    td.PressKey(edit, VK_DELETE);
  }
  CSPAddDlg* OpenAdd(UINT cmd) {
    if (!td.InvokeCommand(frame, cmd)) return nullptr;
    td.Pump();
    auto d = Dialogs(spadd::ids::kAddDlg);
    return d.empty() ? nullptr : dynamic_cast<CSPAddDlg*>(d.back());
  }
  // Chooses the entry of a list by its text (and tells the page).
  void Choose(CWnd* page, int id, const std::string& text) {
    auto* c = dynamic_cast<CComboBox*>(page->GetDlgItem(id));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(vrt::drive::ChooseComboText(c, text)) << text;
  }
  // The last command that begins with prefix (empty when none).
  std::string Last(const std::string& prefix) const {
    const auto l = CommandsLike(prefix);
    return l.empty() ? std::string() : l.back();
  }

  CMultiDocTemplate* spTmpl = nullptr;
};

}  // namespace sptest
