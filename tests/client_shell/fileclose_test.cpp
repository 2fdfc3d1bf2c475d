// File > Close in the list windows of the real program: chosen in the menu
// as the mouse does, it closes the active list window as its close box
// does (its slot is free, its document gone), and the other windows stay.
#include "kinds/allkinds.h"
#include "platform/menubar.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

TEST_F(KindShellTest, FileCloseClosesTheActiveListWindow) {
  RegisterAllKinds();  // as the program does
  StartLoggedOn();
  ASSERT_FALSE(HasFatalFailure());
  const testserver::Scenario demo =
      testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  srv->update([&](testserver::Scenario& sc) { sc.rules = demo.rules; });

  const struct Case {
    const char* window;
    int component;
    int slot;
  } cases[] = {
      {"storage pools", 22, kSlotSP},     {"nodes", 11, kSlotNode},
      {"sessions", 20, kSlotSess},        {"database volumes", 7, kSlotDBV},
      {"volume history", 21, kSlotVHist}, {"administrative command schedules", 2, kSlotCSACS},
  };
  // A window that stays open behind the others.
  auto* admins = OpenFromTree<CVrtListView>(0, kSlotAdm);
  ASSERT_NE(admins, nullptr);
  const HWND hAdmins = admins->GetParentFrame()->m_hWnd;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    auto* v = OpenFromTree<CVrtListView>(c.component, c.slot);
    ASSERT_NE(v, nullptr);
    const HWND hChild = v->GetParentFrame()->m_hWnd;
    ASSERT_EQ(frame->MDIGetActive(), v->GetParentFrame());
    EXPECT_EQ(vrt::drive::MenuBarItemState(frame, ID_FILE_CLOSE), 1);
    EXPECT_TRUE(vrt::drive::ClickMenuItem(frame, ID_FILE_CLOSE));
    td.Pump();
    EXPECT_FALSE(IsWindow(hChild));
    EXPECT_EQ(frame->m_pOpenView[c.slot], nullptr);
    EXPECT_TRUE(frame->m_pTemplate[c.slot]->GetDocuments().empty());
    EXPECT_TRUE(IsWindow(hAdmins));
    EXPECT_TRUE(IsWindow(tree->m_hWnd));
  }
}

}  // namespace
}  // namespace shelltest
