// The database and recovery log volume windows in the real program: both
// registered for their slots, opened from the component tree and answered
// by the demo's rules; the database and recovery log windows offer Extend
// and Reduce.
#include "kinds/dblog/dblogprop.h"
#include "kinds/dblog/dbvview.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

TEST_F(KindShellTest, TheTreeOpensBothVolumeListsFilled) {
  RegisterDBLogKind();
  RegisterDBVKinds();
  StartLoggedOn();
  AddDemoRules({"demo_dbvol.rules.json"});
  auto* db = OpenFromTree<CVrtDBVView>(7, kSlotDBV);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetParentFrame()->GetWindowText(), "Database Volumes");
  ASSERT_EQ(db->m_listCtrl.GetItemCount(), 3);
  EXPECT_EQ(db->RowOfItem(0)->GetIconId(), 621);
  EXPECT_EQ(db->RowOfItem(1)->GetIconId(), 620);
  EXPECT_EQ(db->RowOfItem(2)->GetIconId(), 622);
  vrt::drive::SelectListItems(&db->m_listCtrl, {2});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, 33068), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, 33159), 0);
  auto* log = OpenFromTree<CVrtDBRVView>(9, kSlotDBRV);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->GetParentFrame()->GetWindowText(), "Recovery Log Volumes");
  ASSERT_EQ(log->m_listCtrl.GetItemCount(), 2);
  EXPECT_EQ(log->m_listCtrl.GetItemText(1, 2), "/vorn/logm/log02m.dsm");
  EXPECT_EQ(log->RowOfItem(1)->GetIconId(), 618);
}

}  // namespace
}  // namespace shelltest
