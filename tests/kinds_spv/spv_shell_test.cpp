// The storage pool volumes kind in the real program: registered for its
// slot, it is opened from the component tree with its own menu, answered by
// the demo's rules.
#include "kinds/pool/spvview.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::spv;

TEST_F(KindShellTest, TheTreeOpensTheStoragePoolVolumesListFilled) {
  RegisterSPVKind();
  StartLoggedOn();
  AddDemoRules({"demo_vol.rules.json"});
  auto* v = OpenFromTree<CVrtSPVView>(23, kSlotSPV);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Storage Pool Volumes");
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 8);
  EXPECT_EQ(v->m_listCtrl.GetItemText(3, 0), "TAPE0001");
  EXPECT_EQ(v->m_listCtrl.GetItemText(3, 3), "400,000.0");
  EXPECT_EQ(v->RowOfItem(0)->GetIconId(), static_cast<int>(kIconDisk));
  EXPECT_EQ(v->RowOfItem(3)->GetIconId(), static_cast<int>(kIconTape));
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOffline), 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {3});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOffline), 1);
}

}  // namespace
}  // namespace shelltest
