// Fixture of the nodes window tests: the list tests' main frame, message
// service and test server, with the nodes kind's own template and rules
// for its domain query, rename and remove commands.
#pragma once

#include <algorithm>
#include <string>

#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "kinds/node/nodeinc.h"
#include "kinds/node/noderen.h"
#include "kinds/node/nodeview.h"
#include "tests/client_list/list_fixture.h"

namespace nodetest {

using namespace vrt::node;

// Rules in front of the list tests' "Query " answer (which carries their
// four rows: nodeb, NODEC, NODEA, NODED).
inline const char* kNodeRules = R"(
    {"prefix": "Query Domain", "table": {"columns": [{"id": 500, "type": 1}],
                                         "rows": [["STANDARD"], ["DOM2"]]}},
    {"prefix": "RENAME NODE ", "returnCode": 0},
    {"prefix": "Remove Node ", "returnCode": 0},)";

class NodeTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterNodeResources();
    SetRows(listtest::kRowsJson);
    nodeTmpl = new CMultiDocTemplate(kNodeTemplate, vrt::Make<CVrtNodeDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                     vrt::Make<CVrtNodeView>());
    app.AddDocTemplate(nodeTmpl);
  }

  // Answers the node query with these rows (a JSON array), after the
  // given rules and the kind's own.
  void SetRows(const std::string& rows, const std::string& rules = "") {
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::Scenario(rows, rules + kNodeRules));
    });
  }

  CVrtNodeView* OpenNodes() { return OpenViewOf<CVrtNodeView>(nodeTmpl); }
  // The open Rename dialog of a node, or null.
  static CNodeRenameDlg* RenameDlgOf(CVrtNodeView* v, const std::string& name) {
    CVrtObjDlgEntry* e = v->GetListDoc()->FindEntry(name);
    return e == nullptr ? nullptr : dynamic_cast<CNodeRenameDlg*>(e->m_pDlg2);
  }
  // Selects the items of these node names.
  static void SelectNames(CVrtNodeView* v, const std::vector<std::string>& names) {
    SelectItemsWhere(v, [&](int i) {
      return std::find(names.begin(), names.end(), v->m_listCtrl.GetItemText(i, 0)) != names.end();
    });
  }

  CMultiDocTemplate* nodeTmpl = nullptr;
};

}  // namespace nodetest
