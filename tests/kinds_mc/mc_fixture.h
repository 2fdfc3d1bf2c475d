// Fixture of the management classes window tests: the list tests' main
// frame, message service and test server, answering the class query with
// four classes, and the kind's template.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/policy/mcdlgs.h"
#include "kinds/policy/mcmig.h"
#include "kinds/policy/mcprop.h"
#include "kinds/policy/mcview.h"
#include "platform/combobox.h"
#include "tests/client_list/list_fixture.h"

namespace mctest {

using listtest::Refuse;

using namespace vrt::policy;

// Sets up the window tests by turning short rule strings into one server scenario and opening the
// list and its sheets on top of it. A test joins rules from DetailRule, Refuse or kAcceptRules and
// passes them to Serve, which puts them ahead of the standing list answers. OpenMC then opens the
// list, and OpenProps or OpenMigrationTab selects a row in it and runs the open command. The rules
// are pieces of a JSON array, so each one has to end with a comma.
inline const char* kMCColumns = R"([{"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 514, "type": 1},
                                    {"id": 512, "type": 1}, {"id": 506, "type": 1}])";

// Values stand in the order of kMCColumns. The two ENG rows differ only in the case of the class
// name, which exercises sorting ties and exact selection, and one has a null description.
inline const char* kMCRows = R"([
  ["STANDARD", "STANDARD", "STANDARD", "Yes", "Installed default management class."],
  ["ENG", "ENGPOL", "abc", "No", "Engineering"],
  ["ENG", "ENGPOL", "ABC", "Yes", null],
  ["FIN", "FINPOL", "FINCLASS", "Yes", "Finance"]])";

// The detail row of a class: technique null for a class without space
// management settings.
inline std::string DetailRule(const std::string& domain, const std::string& set, const std::string& mc,
                              const std::string& technique = "\"Selective\"", int days = 30, int backup = 1,
                              const std::string& dest = "MIGPOOL") {
  // The row's values must keep the order of the column ids, some of which occur twice; backup, for
  // example, lands under 542. Arguments are inserted unescaped, and technique is raw JSON, so a
  // string must bring its own quotes while null goes without.
  return R"({"exact": "Query MG )" + domain + " " + set + " " + mc + R"( Format=gui", "table": {"columns": [
      {"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 514, "type": 1}, {"id": 512, "type": 1},
      {"id": 513, "type": 1}, {"id": 506, "type": 1}, {"id": 538, "type": 1}, {"id": 539, "type": 1},
      {"id": 540, "type": 2}, {"id": 541, "type": 2}, {"id": 542, "type": 2}, {"id": 543, "type": 1},
      {"id": 422, "type": 1}, {"id": 423, "type": 12}, {"id": 500, "type": 1}, {"id": 510, "type": 1},
      {"id": 400, "type": 1}],
    "rows": [[")" + domain + R"(", ")" + set + R"(", ")" + mc + R"(", "No", null, "Old text", )" + technique +
         R"(, null, )" + std::to_string(days) + R"(, 0, )" + std::to_string(backup) + R"(, ")" + dest +
         R"(", "ADMIN", "2026-11-01 09:00:00", ")" + domain + R"(", ")" + set + R"(", null]]}},)";
}

// The answers are deliberately unsorted, and the policy sets include a pair differing only in
// case, so tests can see the sheets sort and merge them. MIGPOOL is the default destination of
// DetailRule and has to stay in the pool list.
inline const char* kListRules = R"(
    {"exact": "Query StgPool *", "table": {"columns": [{"id": 400, "type": 1}],
     "rows": [["MIGPOOL"], ["BACKUPPOOL"], ["SPACEMGPOOL"]]}},
    {"exact": "Query Domain *", "table": {"columns": [{"id": 500, "type": 1}], "rows": [["FIN"], ["ENG"]]}},
    {"exact": "Query Policyset * * Format=gui ", "table": {"columns": [{"id": 510, "type": 1}],
     "rows": [["ENGPOL"], ["STANDARD"], ["standard"], ["ENGPOL2"], ["ACTIVE"]]}},)";

// Every change accepted.
inline const char* kAcceptRules = R"(
    {"prefix": "UPDate MG ", "returnCode": 0}, {"prefix": "Update MGmtclass ", "returnCode": 0},
    {"prefix": "DEFine MGmtclass ", "returnCode": 0}, {"prefix": "COPy MGmtclass ", "returnCode": 0},
    {"prefix": "Delete MGmtclass ", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 0},)";

// Shares one server and one document template among the helpers. The helpers return null instead
// of failing, so a test has to assert on the pointer before using it.
class MCTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // lines below would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    RegisterMCResources();
    Serve("");
    mcTmpl = new CMultiDocTemplate(kMCTemplate, vrt::Make<CVrtMCDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                   vrt::Make<CVrtMCView>());
    app.AddDocTemplate(mcTmpl);
  }

  // Replaces the complete scenario, so rules from an earlier call are gone and a test must pass
  // everything it needs at once. Received commands are cleared as well.
  void Serve(const std::string& rules, const std::string& rows = kMCRows) {
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::QueryScenario("Query MG", kMCColumns, rows, rules + kListRules));
    });
    srv->clearReceived();
  }

  CVrtMCView* OpenMC() { return OpenViewOf<CVrtMCView>(mcTmpl); }
  // Keys join the first three columns, as in "ENG:ENGPOL:abc", and are compared with case, so
  // "abc" does not select "ABC". A key without a row is passed over silently.
  static void SelectKeys(CVrtMCView* v, const std::vector<std::string>& keys) {
    SelectItemsWhere(v, [&](int i) {
      const std::string key = v->m_listCtrl.GetItemText(i, 0) + ":" + v->m_listCtrl.GetItemText(i, 1) + ":" +
                              v->m_listCtrl.GetItemText(i, 2);
      return std::find(keys.begin(), keys.end(), key) != keys.end();
    });
  }
  // Takes the last of the open property sheets, which lets a test open a second class while the
  // first sheet is still up. Null means that the command was not run or no such sheet is there.
  CMCPropDlg* OpenProps(CVrtMCView* v, const std::string& key) {
    SelectKeys(v, {key});
    if (!td.InvokeCommand(frame, kMCCmdOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(mcprop::ids::kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CMCPropDlg*>(d.back());
  }
  // ENG:ENGPOL:abc's properties, open on the Migration tab, in a list it
  // opens as v; null when the list or the sheet did not open.
  CMCPropDlg* OpenMigrationTab(CVrtMCView*& v) {
    v = OpenMC();
    // v is set even when the sheet fails to open, so the caller can still close the list. Page
    // index 1 is the Migration page.
    CMCPropDlg* d = v != nullptr ? OpenProps(v, "ENG:ENGPOL:abc") : nullptr;
    if (d != nullptr) d->FlipToPage(1);
    return d;
  }

  CMultiDocTemplate* mcTmpl = nullptr;
};

}  // namespace mctest
