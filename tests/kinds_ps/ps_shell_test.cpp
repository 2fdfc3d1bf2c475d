// The policy sets kind in the real program: registered for its slot, it is
// opened from the component tree with its own menu, answered by the demo's
// rules, and its dialogs open filled.
#include "kinds/policy/psprop.h"
#include "kinds/policy/psview.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::policy;

TEST_F(KindShellTest, TheTreeOpensThePolicySetsList) {
  RegisterPSKind();
  StartLoggedOn();
  AddDemoRules({"demo_pset.rules.json"});
  auto* v = OpenFromTree<CVrtPSView>(13, kSlotPS);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 8);
  EXPECT_EQ(v->m_listCtrl.GetItemText(1, 0), "ENGINEERING");
  EXPECT_EQ(v->m_listCtrl.GetItemText(1, 1), "ENGPOLICY");
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Policy Sets");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kPSCmdOpen), 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kPSCmdOpen), 1);
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  CWnd* sheet = nullptr;
  for (CWnd* w : td.TopLevelWindows()) {
    if (auto* d = dynamic_cast<CPSPropDlg*>(w)) sheet = d;
  }
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetWindowText(), "ENGINEERING:ENGPOLICY - Properties");
  EXPECT_EQ(vrt::TestDriver::Text(dynamic_cast<CPSPropDlg*>(sheet)->Pg1()->GetDlgItem(psprop::ids::kPgDesc)),
            "Engineering policy");
}

}  // namespace
}  // namespace shelltest
