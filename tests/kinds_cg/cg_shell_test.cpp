// The copy group kinds in the real program: registered for their slots,
// they are opened from the component tree, answered by the demo's rules.
#include "kinds/policy/cgsheet.h"
#include "kinds/policy/cgview.h"
#include "platform/combobox.h"
#include "platform/menu.h"
#include "tools/testserver/scenario.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::policy;

// Both kinds go through the whole path here: registration, logon, the component tree, the list,
// and then the sheets of the backup twin.
TEST_F(KindShellTest, TheTreeOpensBothCopyGroupLists) {
  // The kinds are registered before the logon, so they are known to the program by the time the
  // tree opens their lists.
  RegisterACGKind();
  RegisterBCGKind();
  StartLoggedOn();
  AddDemoRules({"demo_cg.rules.json", "demo_policy.rules.json", "demo_admin.rules.json"});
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
  // The demo answers each listed group's sheet and the Add sheet's lists.
  vrt::drive::SelectListItems(&b->m_listCtrl, {1});
  ASSERT_TRUE(td.InvokeCommand(frame, bcg::kCmdOpen));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The entry list is tested before front() is called, which must not happen on an empty vector. A
  // null then reaches the ASSERT below and fails there cleanly.
  auto* props = dynamic_cast<CCGPropDlg*>(b->GetListDoc()->m_dlgEntries.empty()
                                              ? nullptr
                                              : b->GetListDoc()->m_dlgEntries.front()->m_pPropDlg);
  ASSERT_NE(props, nullptr);
  EXPECT_FALSE(props->Pg3()->PickedDest().empty());
  // With a row still selected, Add would take that group as its model. Clearing the selection
  // gives the single sheet with the STANDARD defaults that is checked below.
  b->DeselectAll(&b->m_listCtrl);
  ASSERT_TRUE(td.InvokeCommand(frame, bcg::kCmdAdd));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  ASSERT_EQ(b->GetListDoc()->m_others.size(), 1u);
  auto* add = dynamic_cast<CCGAddDlg*>(b->GetListDoc()->m_others.front());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Pg1()->Picked(0), "STANDARD");
  EXPECT_GT(add->Pg3()->Dest()->GetCount(), 0);
}

}  // namespace
}  // namespace shelltest
