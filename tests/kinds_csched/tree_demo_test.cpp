// The four property windows the component tree holds, in the real program
// against the demo server: each opens from its tree item with the demo's
// answers, and a second open raises it.
#include "kinds/dblog/dblogprop.h"
#include "kinds/sched/csched.h"
#include "kinds/server/srvprop.h"
#include "tests/client_list/kind_shell.h"
#include "tools/testserver/scenario.h"

namespace treedemo {
namespace {

class TreeDemoTest : public shelltest::KindShellTest {};

TEST_F(TreeDemoTest, EachTreeHeldWindowOpensFromItsItemAgainstTheDemo) {
  RegisterDBLogKind();
  RegisterSrvPropKind();
  RegisterCSchedKind();
  StartLoggedOn();
  ASSERT_FALSE(HasFatalFailure());
  testserver::Scenario demo = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  srv->update([&](testserver::Scenario& sc) { sc.rules = demo.rules; });
  struct Item {
    int component;
    CWnd* CVrtTView::*held;
    const char* caption;
  } items[] = {
      {1, &CVrtTView::m_pCSPropDlg, "Central Scheduler - Properties"},
      {6, &CVrtTView::m_pDBPropDlg, "Database - Properties"},
      {8, &CVrtTView::m_pDBRPropDlg, "Recovery Log - Properties"},
      {17, &CVrtTView::m_pSEPropDlg, "Server - Properties"},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.caption);
    tree->m_treeCtrl.SelectItem(tree->ItemOf(it.component));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    CWnd* w = tree->*it.held;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(vrt::TestDriver::Visible(w));
    EXPECT_EQ(w->GetWindowText(), it.caption);
    // The demo answered the first query: Apply is there to use.
    EXPECT_TRUE(vrt::TestDriver::Enabled(w->GetDlgItem(1002)));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    EXPECT_EQ(tree->*it.held, w);
  }
  auto* server = dynamic_cast<CSEPropDlg*>(tree->m_pSEPropDlg);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(vrt::TestDriver::Text(server->Pg1()->GetDlgItem(srvprop::ids::kName)), "DEMO");
}

}  // namespace
}  // namespace treedemo
