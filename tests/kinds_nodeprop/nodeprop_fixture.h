// Fixture of the node Properties and Add sheet tests: the nodes window
// fixture with the sheets' resources, the detail row of a node, and the
// commands received with their sequence numbers and last flags.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "kinds/node/nodeadd.h"
#include "kinds/node/nodeprop.h"
#include "tests/kinds_node/node_fixture.h"
#include "tests/platform/layout_check.h"

namespace nodeproptest {

using listtest::Refuse;

using Sent = listtest::Sent;

// The detail query's answer for one node (all 22 fields), with the given
// compression code, locked and delete-permission values.
inline std::string DetailRule(const std::string& name, const std::string& domain = "STANDARD", int compression = 2,
                              int locked = 0, int archive = 1, int backup = 0) {
  return R"({"exact": "Query Node )" + name + R"( Format=gui", "table": {"columns": [
      {"id": 700, "type": 1}, {"id": 701, "type": 1}, {"id": 500, "type": 1}, {"id": 702, "type": 12},
      {"id": 721, "type": 3}, {"id": 712, "type": 12}, {"id": 722, "type": 3}, {"id": 723, "type": 2},
      {"id": 706, "type": 1}, {"id": 724, "type": 2}, {"id": 725, "type": 2}, {"id": 726, "type": 2},
      {"id": 710, "type": 12}, {"id": 711, "type": 1}, {"id": 732, "type": 1}, {"id": 733, "type": 2},
      {"id": 734, "type": 2}, {"id": 735, "type": 1}, {"id": 736, "type": 1}, {"id": 737, "type": 1},
      {"id": 738, "type": 1}],
    "rows": [[")" + name + R"(", "Linux", ")" + domain + R"(", "2026-12-01 08:00:00", 13, "2026-11-01 09:00:00", 44, )" +
         std::to_string(locked) + R"(, "old contact", )" + std::to_string(compression) + ", " + std::to_string(archive) +
         ", " + std::to_string(backup) + R"(, "2026-01-01 10:00:00", null, "Tcp/Ip", 1024, 2048, "00:00:05", null,
             "3.5", "0.0"]]}},)";
}

// Answers every command of an Apply or an Add with code 0.
inline const char* kAcceptRules = R"(
    {"prefix": "UPDate Node ", "returnCode": 0}, {"prefix": "LOCK Node ", "returnCode": 0},
    {"prefix": "UNLOCK Node ", "returnCode": 0}, {"prefix": "REGister Node ", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 0},)";

class NodeSheetTest : public nodetest::NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterNodePropResources();
  }

  // The node list's rows with these rules first (NODEA's details and the
  // accepting rules unless given otherwise).
  void Serve(const std::string& rules) {
    SetRows(listtest::kRowsJson, rules);
    srv->clearReceived();
  }
  void Serve() { Serve(DetailRule("NODEA") + kAcceptRules); }

  // Opens the Properties sheet of one node through the list's command.
  CNodePropDlg* OpenProps(CVrtNodeView* v, const std::string& name) {
    SelectNames(v, {name});
    if (!td.InvokeCommand(frame, vrt::node::kCmdOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(nodeprop::ids::kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CNodePropDlg*>(d.back());
  }
  // Opens Add sheets for the selected names (none: one empty sheet); the sheets.
  std::vector<CNodeAddDlg*> OpenAdd(CVrtNodeView* v, const std::vector<std::string>& names) {
    v->DeselectAll(&v->m_listCtrl);
    if (!names.empty()) SelectNames(v, names);
    std::vector<CNodeAddDlg*> out;
    if (!td.InvokeCommand(frame, vrt::node::kCmdAdd)) return out;
    td.Pump();
    for (CWnd* w : Dialogs(nodeadd::ids::kAddDlg)) out.push_back(dynamic_cast<CNodeAddDlg*>(w));
    return out;
  }
  // Every page sits inside the tab control and covers none of the buttons.
  static void ExpectLaidOut(CNodeSheetDlg* d, int tabId, std::initializer_list<int> buttons) {
    for (const std::string& fault : layoutcheck::LayoutFaults(*d)) ADD_FAILURE() << fault;
    RECT tab, dlg;
    d->GetDlgItem(tabId)->GetWindowRect(&tab);
    d->GetWindowRect(&dlg);
    for (int i = 0; i < d->PageCount(); ++i) {
      RECT pg;
      d->Page(i)->GetWindowRect(&pg);
      EXPECT_TRUE(pg.left >= tab.left && pg.right <= tab.right && pg.top >= tab.top && pg.bottom <= tab.bottom) << i;
      for (int id : buttons) {
        RECT b;
        d->GetDlgItem(id)->GetWindowRect(&b);
        EXPECT_TRUE(b.top >= pg.bottom || b.bottom <= pg.top || b.left >= pg.right || b.right <= pg.left) << i << " " << id;
        EXPECT_LE(b.bottom, dlg.bottom) << id;
      }
    }
  }
};

}  // namespace nodeproptest
