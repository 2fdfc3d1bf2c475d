// Fixture of the policy sets window tests: the list tests' main frame,
// message service and test server, answering the policy set query with
// four sets, and the kind's template.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/policy/psact.h"
#include "kinds/policy/psdlgs.h"
#include "kinds/policy/psprop.h"
#include "kinds/policy/psview.h"
#include "platform/combobox.h"
#include "tests/client_list/list_fixture.h"

namespace pstest {

using listtest::Refuse;

using namespace vrt::policy;

inline const char* kPSColumns = R"([{"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 511, "type": 1},
                                    {"id": 506, "type": 1}])";

// Out of name order; the same set name in two domains; a null description.
inline const char* kPSRows = R"([
  ["STANDARD", "STANDARD", "STANDARD", "Installed default policy set."],
  ["ENG", "standard", "ENGCLASS", "Engineering"],
  ["ENG", "ACTIVE", "ENGCLASS", null],
  ["FIN", "FINPOL", "", "Finance"]])";

// The detail row of a policy set with the given description.
inline std::string DetailRule(const std::string& domain, const std::string& set, const std::string& desc = "Old text") {
  return R"({"exact": "Query Policyset )" + domain + " " + set + R"( Format=detail", "table": {"columns": [
      {"id": 500, "type": 1}, {"id": 510, "type": 1}, {"id": 511, "type": 1}, {"id": 506, "type": 1},
      {"id": 422, "type": 1}, {"id": 423, "type": 12}, {"id": 500, "type": 1}],
    "rows": [[")" + domain + R"(", ")" + set + R"(", "MCLASS", ")" + desc + R"(", "ADMIN", "2026-11-01 09:00:00", ")" +
         domain + R"("]]}},)";
}

inline const char* kDomainsRule = R"(
    {"exact": "Query Domain *", "table": {"columns": [{"id": 500, "type": 1}],
     "rows": [["FIN"], ["ENG"], ["STANDARD"]]}},)";

// Every change accepted.
inline const char* kAcceptRules = R"(
    {"prefix": "UPDate Policyset ", "returnCode": 0}, {"prefix": "Update POlicyset ", "returnCode": 0},
    {"prefix": "DEFine Policyset ", "returnCode": 0}, {"prefix": "DEFine POlicyset ", "returnCode": 0},
    {"prefix": "COPy POlicyset ", "returnCode": 0}, {"prefix": "Delete Policyset ", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 0},)";

class PSTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterPSResources();
    Serve("");
    psTmpl = new CMultiDocTemplate(kPSTemplate, vrt::Make<CVrtPSDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                   vrt::Make<CVrtPSView>());
    app.AddDocTemplate(psTmpl);
  }

  // The policy set list's rows, after the given rules.
  void Serve(const std::string& rules, const std::string& rows = kPSRows) {
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::QueryScenario("Query Policyset", kPSColumns, rows, rules));
    });
    srv->clearReceived();
  }

  CVrtPSView* OpenPS() { return OpenViewOf<CVrtPSView>(psTmpl); }
  // Selects the rows whose key (domain ":" set) is listed.
  static void SelectKeys(CVrtPSView* v, const std::vector<std::string>& keys) {
    SelectItemsWhere(v, [&](int i) {
      const std::string key = v->m_listCtrl.GetItemText(i, 0) + ":" + v->m_listCtrl.GetItemText(i, 1);
      return std::find(keys.begin(), keys.end(), key) != keys.end();
    });
  }
  CPSPropDlg* OpenProps(CVrtPSView* v, const std::string& key) {
    SelectKeys(v, {key});
    if (!td.InvokeCommand(frame, kPSCmdOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(psprop::ids::kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CPSPropDlg*>(d.back());
  }

  CMultiDocTemplate* psTmpl = nullptr;
};

}  // namespace pstest
