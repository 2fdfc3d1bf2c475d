// The nodes kind in the real program: registered for its slot, it is
// opened from the component tree with its own menu, answered by the demo's
// node rules.
#include "kinds/node/nodeview.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::node;

TEST_F(KindShellTest, TheTreeOpensTheNodesList) {
  RegisterNodeKind();
  StartLoggedOn();
  AddDemoRules({"demo_node.rules.json"});
  auto* v = OpenFromTree<CVrtNodeView>(11, kSlotNode);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 34);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Nodes");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdRename), 0);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdInclude), 1);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdRename), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdStgUse), 1);
}

}  // namespace
}  // namespace shelltest
