// The management classes kind in the real program: registered for its
// slot, it is opened from the component tree with its own menu, answered by
// the demo's rules, and its properties open filled.
#include "kinds/policy/mcprop.h"
#include "kinds/policy/mcview.h"
#include "platform/combobox.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::policy;

TEST_F(KindShellTest, TheTreeOpensTheManagementClassesList) {
  RegisterMCKind();
  StartLoggedOn();
  AddDemoRules({"demo_admin.rules.json", "demo_pset.rules.json"});
  auto* v = OpenFromTree<CVrtMCView>(14, kSlotMC);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 10);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Management Classes");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kMCCmdAssignDefault), 0);
  int eng = -1;
  for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
    if (v->m_listCtrl.GetItemText(i, 1) == "ENGPOLICY" && v->m_listCtrl.GetItemText(i, 2) == "ENGCLASS") eng = i;
  }
  ASSERT_GE(eng, 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {eng});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kMCCmdAssignDefault), 1);
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  CMCPropDlg* sheet = nullptr;
  for (CWnd* w : td.TopLevelWindows()) {
    if (auto* d = dynamic_cast<CMCPropDlg*>(w)) sheet = d;
  }
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetWindowText(), "ENGINEERING:ENGPOLICY:ENGCLASS - Properties");
  EXPECT_EQ(sheet->Pg2()->Pools()->GetWindowText(), "BACKUPPOOL");
  EXPECT_EQ(sheet->Pg2()->IsDlgButtonChecked(mcmig::kPropIds.selective), BST_CHECKED);
}

}  // namespace
}  // namespace shelltest
