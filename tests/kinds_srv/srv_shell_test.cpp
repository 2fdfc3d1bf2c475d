// The server lists in the real program: registered for their slots, each
// opens from the component tree with its own menu, filled by the demo's
// rules.
#include "kinds/server/srvkinds.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::server;

TEST_F(KindShellTest, TheTreeOpensTheFourServerLists) {
  RegisterServerKinds();
  StartLoggedOn();
  AddDemoRules({"demo_server.rules.json"});
  struct Case {
    int component;
    int slot;
    const char* title;
    int rows;
    UINT printCommand;
  };
  const Case cases[] = {
      {18, kSlotALog, "Actitvity Log", 7, kCmdALogPrint},
      {19, kSlotProc, "Processes", 3, kCmdProcPrint},
      {20, kSlotSess, "Sessions", 4, kCmdSessPrint},
      {21, kSlotVHist, "Volume History", 7, kCmdVHistPrint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto* v = OpenFromTree<CVrtListView>(c.component, c.slot);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_listCtrl.GetItemCount(), c.rows);
    EXPECT_EQ(v->GetParentFrame()->GetWindowText(), c.title);
    EXPECT_EQ(vrt::drive::MenuItemState(frame, c.printCommand), 0);
    vrt::drive::SelectListItems(&v->m_listCtrl, {0});
    EXPECT_EQ(vrt::drive::MenuItemState(frame, c.printCommand), 1);
  }
  // A second open raises the window of the slot.
  auto* again = OpenFromTree<CVrtListView>(19, kSlotProc);
  EXPECT_EQ(again, frame->m_pOpenView[kSlotProc]);
}

}  // namespace
}  // namespace shelltest
