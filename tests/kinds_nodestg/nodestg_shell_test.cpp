// The storage usage window in the real program: its template registered
// for the main frame's slot, opened from the nodes window against the
// demo's rules, with the main frame's accelerators.
#include "kinds/node/nodestg.h"
#include "kinds/node/nodeview.h"
#include "platform/listctrl.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::nodestg;

class StgShellTest : public KindShellTest {
 protected:
  // Logs on with the demo's node and storage rules; the nodes window.
  CVrtNodeView* OpenNodes() {
    RegisterNodeKind();
    StartLoggedOn();
    if (HasFatalFailure()) return nullptr;
    AddDemoRules({"demo_node.rules.json", "demo_nodestg.rules.json"});
    return OpenFromTree<CVrtNodeView>(11, kSlotNode);
  }
  // Show Storage Usage for the given items of the nodes window (empty:
  // every item, by Ctrl+S); the window it opened.
  CVrtNodeStgView* Show(CVrtNodeView* nodes, const std::vector<int>& items) {
    vrt::drive::ActivateMdiChild(dynamic_cast<CMDIChildWnd*>(nodes->GetParentFrame()));
    if (items.empty()) {
      td.PressKey(&nodes->m_listCtrl, 'S', FCONTROL);
    } else {
      vrt::drive::SelectListItems(&nodes->m_listCtrl, items);
    }
    if (!td.InvokeCommand(frame, vrt::node::kCmdStgUse)) return nullptr;
    td.Pump();
    CMDIChildWnd* active = frame->MDIGetActive();
    return active != nullptr ? dynamic_cast<CVrtNodeStgView*>(active->GetActiveView()) : nullptr;
  }
};

TEST_F(StgShellTest, OpensThroughTheFramesTemplateAnsweredByTheDemo) {
  CVrtNodeView* nodes = OpenNodes();
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(nodes->m_listCtrl.GetItemCount(), 34);
  ASSERT_NE(frame->m_pTemplate[kSlotNodeStg], nullptr);
  EXPECT_EQ(NodeStgTemplate(), frame->m_pTemplate[kSlotNodeStg]);

  struct Case {
    std::vector<int> items;  // of the nodes list (empty: all)
    int rows;
  };
  // Every node; one node; several nodes of one domain (the demo answers
  // the domain's rows).
  const Case cases[] = {{{}, 34}, {{0}, 1}, {{0, 1}, 10}};
  for (const Case& c : cases) {
    CVrtNodeStgView* v = Show(nodes, c.items);
    ASSERT_NE(v, nullptr) << c.rows;
    EXPECT_EQ(v->m_listCtrl.GetItemCount(), c.rows);
    EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Nodes - Storage Usage");
    EXPECT_EQ(frame->GetWindowText(), "Vorn System Administrator");
  }
  EXPECT_EQ(nodes->GetNodeDoc()->m_stgDocs.size(), 3u);
  // The window is never recorded in an open-view slot.
  EXPECT_EQ(frame->m_pOpenView[kSlotNodeStg], nullptr);

  // The main frame's Ctrl+S and Ctrl+D select and deselect; its F5 does
  // nothing here.
  CVrtNodeStgView* v = Show(nodes, {2});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (std::vector<std::string>{"BUILD02", "949", "386", "0", "1335"}));
  td.PressKey(&v->m_listCtrl, 'S', FCONTROL);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 1u);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdPrint), 1);
  td.PressKey(&v->m_listCtrl, 'D', FCONTROL);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdPrint), 0);
  srv->clearReceived();
  td.PressKey(&v->m_listCtrl, VK_F5);
  td.Pump();
  for (const testserver::Received& r : srv->commands()) EXPECT_NE(r.text.rfind("Query AuditOccupancy", 0), 0u);

  // Closing the nodes window closes all four.
  td.Close(nodes);
  td.Pump();
  EXPECT_TRUE(frame->m_pTemplate[kSlotNodeStg]->GetDocuments().empty());
}

}  // namespace
}  // namespace shelltest
