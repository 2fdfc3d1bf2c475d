// The storage pools kind in the real program: registered for its slot, it
// is opened from the component tree with its own menu, answered by the
// demo's rules.
#include "kinds/pool/spview.h"
#include "platform/menu.h"
#include "tools/testserver/scenario.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::pool;

TEST_F(KindShellTest, TheTreeOpensTheStoragePoolsList) {
  RegisterSPKind();
  StartLoggedOn();
  AddDemoRules({"demo_pool.rules.json"});
  auto* v = OpenFromTree<CVrtSPView>(22, kSlotSP);
  ASSERT_NE(v, nullptr);
  ASSERT_GE(v->m_listCtrl.GetItemCount(), 3);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Storage Pools");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 1);
}

}  // namespace
}  // namespace shelltest
