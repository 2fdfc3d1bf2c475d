// The administrators kind in the real program: registered for its slot, it
// is opened from the component tree and brings its own menu.
#include "kinds/admin/admkind.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace admkind::ids;

TEST_F(KindShellTest, TheTreeOpensTheAdministratorsList) {
  RegisterAdminKind();
  StartLoggedOn();
  AddRules(R"([
      {"prefix": "Query Admin", "table": {
         "columns": [{"id": 704, "type": 1}, {"id": 703, "type": 2}, {"id": 713, "type": 2},
                     {"id": 705, "type": 1}, {"id": 715, "type": 1}],
         "rows": [["ADMIN", 0, 10, "No", "System"], ["OPER", 4, 40, "No", "Operator"]]}}])");
  auto* v = OpenFromTree<CVrtAdmView>(0, kSlotAdm);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 2);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Administrators");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kRename), 0);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kInclude), 1);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kRename), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kOpen), 1);
}

}  // namespace
}  // namespace shelltest
