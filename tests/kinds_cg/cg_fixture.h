// Fixture of the copy group window tests: the list tests' main frame,
// message service and test server, both twins' templates, and the answers
// of the copy group queries.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/policy/cgdlgs.h"
#include "kinds/policy/cgsheet.h"
#include "kinds/policy/cgview.h"
#include "platform/combobox.h"
#include "tests/client_list/list_fixture.h"

namespace cgtest {

using namespace vrt::policy;
using Sent = listtest::Sent;

// A limit without one, as the server sends it among the numbers.
inline const char* kNoLimitCell = R"({"type": 1, "value": "No Limit"})";

// The last column is declared as a number (type 2), which is why a cell without a limit has to
// bring its own type, as kNoLimitCell does.
inline const char* kACGColumns = R"([{"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 514, "type": 1},
                                     {"id": 515, "type": 1}, {"id": 533, "type": 2}])";
// The four number columns stand in the order versions existing, versions deleted, extra retention,
// only retention, the same order in which DetailRule fills those ids.
inline const char* kBCGColumns = R"([{"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 514, "type": 1},
                                     {"id": 515, "type": 1}, {"id": 525, "type": 2}, {"id": 527, "type": 2},
                                     {"id": 529, "type": 2}, {"id": 531, "type": 2}])";

// Retentions in neither text nor number order.
inline std::string ACGRows() {
  // Each row needs five cells in the order of kACGColumns. Sorted as text the limits would run
  // 1000, 30, 365, 9, and as numbers 9, 30, 365, 1000. The served order is neither, so a sort by
  // the wrong rule shows.
  return std::string(R"([
  ["STANDARD", "STANDARD", "STANDARD", "STANDARD", 365],
  ["ENG", "ENGPOL", "CLASSA", "STANDARD", )") + kNoLimitCell + R"(],
  ["ENG", "ENGPOL", "CLASSB", "STANDARD", 9],
  ["FIN", "FINPOL", "FINCLASS", "STANDARD", 30],
  ["BIG", "BIGPOL", "BIGCLASS", "STANDARD", 1000]])";
}
inline std::string BCGRows() {
  const std::string n = kNoLimitCell;
  // "No Limit" stands in the first and last number columns of the ENG row and in the second of the
  // FIN row, so each twin column but one has a cell without a number.
  return R"([
  ["STANDARD", "STANDARD", "STANDARD", "STANDARD", 2, 1, 30, 60],
  ["ENG", "ENGPOL", "CLASSA", "STANDARD", )" + n + ", 10, 9, " + n + R"(],
  ["FIN", "FINPOL", "FINCLASS", "STANDARD", 10, )" + n + R"(, 365, 1000]])";
}

// One copy group's detail row.
struct Detail {
  // The defaults describe the archive group of the ENG row in the list. Setting backup switches
  // DetailRule from retain to the four version and retention fields.
  std::string domain = "ENG", set = "ENGPOL", cls = "CLASSA", group = "STANDARD";
  bool backup = false;
  std::string retain = "365";  // archive groups (a JSON value)
  // These go into the row without quotes, so each must be a complete JSON value: a number, null or
  // kNoLimitCell. The same holds for freq, whereas mode, serial and dest are quoted by DetailRule
  // and take plain text.
  std::string verExists = "2", verDeleted = "1", retExtra = "30", retOnly = "60";
  std::string mode = "Modified", serial = "Shared Static", freq = "0", dest = "BACKUPPOOL";
};

// Builds the answer to one exact detail query. The defaults give "Query CO ENG ENGPOL CLASSA
// STANDARD Type=archive format=detail", and a sheet that asks for another group or type does not
// match it. The text ends in a comma, so it can be followed by more rules.
inline std::string DetailRule(const Detail& d) {
  const std::string cmd = "Query CO " + d.domain + " " + d.set + " " + d.cls + " " + d.group + " Type=" +
                          (d.backup ? "backup" : "archive") + " format=detail";
  // An archive group has the text CMD here, in a column declared as a number, and d.freq is
  // ignored.
  const std::string freq = d.backup ? d.freq : R"({"type": 1, "value": "CMD"})";
  // Cells are matched to columns by position, and the ids 500, 510 and 514 occur twice, the second
  // time with null. Both lists have 27 entries, so a column added to one needs a cell at the same
  // place in the other.
  return R"({"exact": ")" + cmd + R"(", "table": {"columns": [
      {"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 514, "type": 1}, {"id": 515, "type": 1},
      {"id": 518, "type": 1}, {"id": 533, "type": 2}, {"id": 534, "type": 2}, {"id": 525, "type": 2},
      {"id": 526, "type": 2}, {"id": 527, "type": 2}, {"id": 528, "type": 2}, {"id": 529, "type": 2},
      {"id": 530, "type": 2}, {"id": 531, "type": 2}, {"id": 532, "type": 2}, {"id": 520, "type": 1},
      {"id": 521, "type": 1}, {"id": 522, "type": 1}, {"id": 523, "type": 1}, {"id": 516, "type": 2},
      {"id": 524, "type": 1}, {"id": 422, "type": 1}, {"id": 423, "type": 12}, {"id": 500, "type": 1},
      {"id": 510, "type": 1}, {"id": 514, "type": 1}, {"id": 400, "type": 1}],
    "rows": [[")" + d.domain + R"(", ")" + d.set + R"(", ")" + d.cls + R"(", ")" + d.group + R"(", ")" +
         (d.backup ? "Backup" : "Archive") + R"(", )" + (d.backup ? "null" : d.retain) + ", null, " +
         (d.backup ? d.verExists : "null") + ", null, " + (d.backup ? d.verDeleted : "null") + ", null, " +
         (d.backup ? d.retExtra : "null") + ", null, " + (d.backup ? d.retOnly : "null") + R"(, null, ")" + d.mode +
         R"(", null, ")" + d.serial + R"(", null, )" + freq + R"(, ")" + d.dest +
         R"(", "ADMIN", "2026-11-01 09:00:00", null, null, null, null]]}},)";
}

// The lists of the sheets: pools, domains, policy sets and classes (a name
// twice, in another case, is listed once).
inline const char* kNameRules = R"(
    {"exact": "Query StgPool *", "table": {"columns": [{"id": 400, "type": 1}],
       "rows": [["BACKUPPOOL"], ["ARCHIVEPOOL"], ["DISKPOOL"]]}},
    {"exact": "Query Domain *", "table": {"columns": [{"id": 500, "type": 1}],
       "rows": [["STANDARD"], ["ENG"], ["FIN"]]}},
    {"exact": "Query Policyset * * Format=gui ", "table": {"columns": [{"id": 510, "type": 1}],
       "rows": [["STANDARD"], ["ENGPOL"], ["engpol"], ["FINPOL"]]}},
    {"exact": "Query MG * * * Format=gui", "table": {"columns": [{"id": 514, "type": 1}],
       "rows": [["STANDARD"], ["CLASSA"], ["CLASSB"]]}},)";

// These accept everything that matches, so a rule that is to refuse a command belongs in front of
// them.
inline const char* kAcceptRules = R"(
    {"prefix": "UPDate CO ", "returnCode": 0}, {"prefix": "Define CO ", "returnCode": 0},
    {"prefix": "Delete Co ", "returnCode": 0}, {"exact": "COMMIT", "returnCode": 0},)";

class CGTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    // A failed ASSERT in the base's SetUp returns only from that function. Without this check the
    // templates would be added to a program that was not set up.
    if (HasFatalFailure()) return;
    RegisterCGResources();
    // Starts with the archive rows. A test of the backup window calls Serve with backup set before
    // it opens the view.
    Serve("", false);
    acgTmpl = new CMultiDocTemplate(acg::kTemplate, vrt::Make<CVrtACGDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtACGView>());
    app.AddDocTemplate(acgTmpl);
    bcgTmpl = new CMultiDocTemplate(bcg::kTemplate, vrt::Make<CVrtBCGDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtBCGView>());
    app.AddDocTemplate(bcgTmpl);
  }

  // The list query of a twin answered with its rows, after the given rules.
  void Serve(const std::string& rules, bool backup, const std::string& rows = "") {
    // An empty string means the default rows, so a list without rows has to be given as "[]".
    const std::string r = !rows.empty() ? rows : (backup ? BCGRows() : ACGRows());
    // Replaces the whole scenario. Both twins share the prefix "Query CO", so one twin's rows are
    // served at a time, and rules from an earlier call are gone unless they are passed again.
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::QueryScenario("Query CO", backup ? kBCGColumns : kACGColumns, r, rules));
    });
    srv->clearReceived();
  }

  CVrtCGView* OpenACG() { return OpenViewOf<CVrtCGView>(acgTmpl); }
  CVrtCGView* OpenBCG() { return OpenViewOf<CVrtCGView>(bcgTmpl); }

  // Selects the rows of those management classes.
  static void SelectClasses(CVrtCGView* v, const std::vector<std::string>& classes) {
    // Column 2 holds the management class and is compared in full, including case. If several rows
    // carry the same class, all of them are selected.
    SelectItemsWhere(v, [&](int i) {
      return std::find(classes.begin(), classes.end(), v->m_listCtrl.GetItemText(i, 2)) != classes.end();
    });
  }
  template <class Sheet>
  Sheet* LastDialog(UINT tmpl) {
    // The newest dialog counts. The result is null if there is none or if it is not of the type
    // asked for.
    auto d = Dialogs(tmpl);
    return d.empty() ? nullptr : dynamic_cast<Sheet*>(d.back());
  }
  CCGPropDlg* OpenProps(CVrtCGView* v, const std::string& cls) {
    SelectClasses(v, {cls});
    // The command and the dialog template both come from the view's twin, so the same helper
    // serves archive and backup. The class should match a single row, since only the last sheet is
    // returned.
    if (!td.InvokeCommand(frame, v->Twin().cmdOpen)) return nullptr;
    td.Pump();
    return LastDialog<CCGPropDlg>(v->Twin().backup ? BCGPropDesc().dlg : ACGPropDesc().dlg);
  }
  static bool On(CWnd* page, int id) { return vrt::TestDriver::Enabled(page->GetDlgItem(id)); }

  CMultiDocTemplate* acgTmpl = nullptr;
  CMultiDocTemplate* bcgTmpl = nullptr;
};

}  // namespace cgtest
