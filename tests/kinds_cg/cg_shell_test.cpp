// The copy group kinds in the real program: registered for their slots,
// they are opened from the component tree, answered by the demo's rules.
#include "kinds/policy/cgview.h"
#include "platform/menu.h"
#include "tools/testserver/scenario.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::policy;

TEST_F(KindShellTest, TheTreeOpensBothCopyGroupLists) {
  RegisterACGKind();
  RegisterBCGKind();
  StartLoggedOn();
  AddDemoRules({"demo_cg.rules.json"});
  auto* a = OpenFromTree<CVrtACGView>(15, kSlotACG);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetParentFrame()->GetWindowText(), "Archive Copy Groups");
  ASSERT_GT(a->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, acg::kCmdOpen), 0);
  vrt::drive::SelectListItems(&a->m_listCtrl, {0});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, acg::kCmdOpen), 1);
  auto* b = OpenFromTree<CVrtBCGView>(16, kSlotBCG);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetParentFrame()->GetWindowText(), "Backup Copy Groups");
  ASSERT_GT(b->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(b->m_listCtrl.GetItemText(0, 3), "STANDARD");
}

}  // namespace
}  // namespace shelltest
