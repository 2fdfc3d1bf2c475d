// The administrators kind in the real program: registered for its slot, it
// is opened from the component tree and brings its own menu.
#include "kinds/admin/admkind.h"
#include "platform/menu.h"
#include "tests/client_shell/shell_fixture.h"

namespace shelltest {
namespace {

using namespace admkind::ids;

TEST_F(ShellTest, TheTreeOpensTheAdministratorsList) {
  RegisterAdminKind();
  StartLoggedOn();
  srv->update([](testserver::Scenario& sc) {
    testserver::Scenario more = testserver::parseScenario(R"({"rules": [
      {"prefix": "Query Admin", "table": {
         "columns": [{"id": 704, "type": 1}, {"id": 703, "type": 2}, {"id": 713, "type": 2},
                     {"id": 705, "type": 1}, {"id": 715, "type": 1}],
         "rows": [["ADMIN", 0, 10, "No", "System"], ["OPER", 4, 40, "No", "Operator"]]}}]})");
    sc.rules.insert(sc.rules.begin(), more.rules.begin(), more.rules.end());
  });
  tree->m_treeCtrl.SelectItem(tree->ItemOf(0));
  td.PressKey(&tree->m_treeCtrl, VK_RETURN);
  td.Pump();
  auto* v = dynamic_cast<CVrtAdmView*>(frame->m_pOpenView[kSlotAdm]);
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
