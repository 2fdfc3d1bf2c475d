// The policy domains kind in the real program: registered for its slot, it
// is opened from the component tree with its own menu, answered by the
// demo's rules.
#include "kinds/policy/pdview.h"
#include "platform/menu.h"
#include "tools/testserver/scenario.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::policy;

TEST_F(KindShellTest, TheTreeOpensThePolicyDomainsList) {
  RegisterPDKind();
  StartLoggedOn();
  // The demo answers the domain query with the list's five fields, in
  // front of the node rules' one-field answer (which the node and
  // administrator sheets read by the first field).
  testserver::Scenario demo = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  const testserver::Answer a = testserver::answerFor(demo, "Query Domain *");
  ASSERT_FALSE(a.items.empty());
  ASSERT_NE(a.items.front().table, nullptr);
  EXPECT_EQ(a.items.front().table->columns.size(), 5u);
  AddDemoRules({"demo_node.rules.json", "demo_policy.rules.json"});
  auto* v = OpenFromTree<CVrtPDView>(12, kSlotPD);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 4);
  EXPECT_EQ(v->m_listCtrl.GetItemText(3, 0), "STANDARD");
  EXPECT_EQ(v->m_listCtrl.GetItemText(3, 3), "10");
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Policy Domains");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {3});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 1);
}

}  // namespace
}  // namespace shelltest
