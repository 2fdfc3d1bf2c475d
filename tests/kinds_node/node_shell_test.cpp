// The nodes kind in the real program: registered for its slot, it is
// opened from the component tree with its own menu, answered by the demo's
// node rules.
#include <fstream>
#include <sstream>

#include "kinds/node/nodeview.h"
#include "platform/menu.h"
#include "tests/client_shell/shell_fixture.h"

namespace shelltest {
namespace {

using namespace vrt::node;

TEST_F(ShellTest, TheTreeOpensTheNodesList) {
  RegisterNodeKind();
  StartLoggedOn();
  std::ifstream in(vrt::testdirs::sourceDir() + "/tools/testserver/scenarios/demo_node.rules.json");
  ASSERT_TRUE(in.good());
  std::stringstream rules;
  rules << in.rdbuf();
  srv->update([&](testserver::Scenario& sc) {
    testserver::Scenario more = testserver::parseScenario(R"({"rules": )" + rules.str() + "}");
    sc.rules.insert(sc.rules.begin(), more.rules.begin(), more.rules.end());
  });
  tree->m_treeCtrl.SelectItem(tree->ItemOf(11));
  td.PressKey(&tree->m_treeCtrl, VK_RETURN);
  td.Pump();
  auto* v = dynamic_cast<CVrtNodeView*>(frame->m_pOpenView[kSlotNode]);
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
