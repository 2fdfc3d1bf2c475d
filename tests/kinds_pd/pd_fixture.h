// Fixture of the policy domains window tests: the list tests' main frame,
// message service and test server, answering the domain query with four
// domains, and the kind's template.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/policy/pddlgs.h"
#include "kinds/policy/pdexp.h"
#include "kinds/policy/pdprop.h"
#include "kinds/policy/pdview.h"
#include "platform/combobox.h"
#include "tests/client_list/list_fixture.h"
#include "tests/platform/layout_check.h"

namespace pdtest {

using listtest::Refuse;

using namespace vrt::policy;

// The fields of a row in kPDRows come in this order. 505, the one column of type 2, is the node
// count, so its values stand there as bare numbers, while the other fields are strings or null.
inline const char* kPDColumns = R"([{"id": 500, "type": 1}, {"id": 501, "type": 1}, {"id": 502, "type": 1},
                                    {"id": 505, "type": 2}, {"id": 506, "type": 1}])";

// Out of name order; node counts 9, 10 and 0; a null description.
inline const char* kPDRows = R"([
  ["STANDARD", "STANDARD", "STANDARD", 9, "Installed default policy domain."],
  ["eng", "ENGPOL", "ENGCLASS", 10, "Engineering"],
  ["EMPTY", "", "", 0, null],
  ["ENG", "engpol", "CLASSB", 9, "Engineering, the other one"]])";

// The detail row of a domain with the given description.
inline std::string DetailRule(const std::string& name, const std::string& desc = "Old text") {
  // The name goes in twice: into the query to match and into the row's first field. The twelve
  // values must keep the order of the twelve columns. Both arguments are put into the JSON as they
  // are, without escaping. The comma at the end lets a test join several rules with "+".
  return R"({"exact": "Query Domain )" + name + R"( Format=detail", "table": {"columns": [
      {"id": 500, "type": 1}, {"id": 501, "type": 1}, {"id": 507, "type": 12}, {"id": 508, "type": 1},
      {"id": 509, "type": 1}, {"id": 502, "type": 1}, {"id": 505, "type": 2}, {"id": 506, "type": 1},
      {"id": 503, "type": 2}, {"id": 504, "type": 2}, {"id": 422, "type": 1}, {"id": 423, "type": 12}],
    "rows": [[")" + name + R"(", "POLSET", "2026-11-02 08:15:00", "<1", null, "MCLASS", 3, ")" + desc +
         R"(", 30, 365, "ADMIN", "2026-11-01 09:00:00"]]}},)";
}

// The domain's nodes.
inline std::string NodesRule(const std::string& name, const std::vector<std::string>& nodes) {
  // A domain without nodes is answered with return code 11 and a message, not with a table of no
  // rows.
  if (nodes.empty()) {
    return R"({"exact": "Query Node * Domain=)" + name +
           R"(", "returnCode": 11, "messages": ["KWR2034E QUERY NODE: No match found using this criteria."]},)";
  }
  std::string rows;
  // The comma goes in front of each row but the first: nodes A and B give ["A"],["B"].
  for (const std::string& n : nodes) rows += (rows.empty() ? "" : ",") + std::string("[\"") + n + "\"]";
  return R"({"exact": "Query Node * Domain=)" + name + R"(", "table": {"columns": [{"id": 700, "type": 1}],
             "rows": [)" + rows + "]}},";
}

// Every change accepted.
inline const char* kAcceptRules = R"(
    {"prefix": "UPDate Domain ", "returnCode": 0}, {"prefix": "Update Domain ", "returnCode": 0},
    {"prefix": "DEFine DOmain ", "returnCode": 0}, {"prefix": "COPy DOmain ", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 0},)";

class PDTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    // A fatal failure in the base's SetUp ends just that function, so without this check the lines
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    RegisterPDResources();
    Serve("");
    pdTmpl = new CMultiDocTemplate(kPDTemplate, vrt::Make<CVrtPDDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                   vrt::Make<CVrtPDView>());
    app.AddDocTemplate(pdTmpl);
  }

  // The domain list's rows, after the given rules.
  void Serve(const std::string& rules, const std::string& rows = kPDRows) {
    // The whole scenario is replaced, so the rules of an earlier call no longer answer.
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::QueryScenario("Query Domain", kPDColumns, rows, rules));
    });
    // Forgets what was received so far: a test that looks at the commands afterwards counts from
    // this call on.
    srv->clearReceived();
  }

  CVrtPDView* OpenPD() { return OpenViewOf<CVrtPDView>(pdTmpl); }
  static void SelectNames(CVrtPDView* v, const std::vector<std::string>& names) {
    // Names are compared by exact case, so "ENG" selects one row and leaves "eng" alone.
    SelectItemsWhere(v, [&](int i) {
      return std::find(names.begin(), names.end(), v->m_listCtrl.GetItemText(i, 0)) != names.end();
    });
  }
  // Opens the sheet the way a user does, by selection and menu command. The result is null when
  // the command cannot be run, no such sheet is open, or the last one is of another class.
  CPDPropDlg* OpenProps(CVrtPDView* v, const std::string& name) {
    SelectNames(v, {name});
    if (!td.InvokeCommand(frame, kCmdOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(pdprop::ids::kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CPDPropDlg*>(d.back());
  }

  // Made in SetUp and null before it; OpenPD opens its window through it.
  CMultiDocTemplate* pdTmpl = nullptr;
};

}  // namespace pdtest
