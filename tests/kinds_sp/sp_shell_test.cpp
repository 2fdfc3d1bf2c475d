// The storage pools kind in the real program: registered for its slot, it
// is opened from the component tree with its own menu, answered by the
// demo's rules.
#include "kinds/pool/spadd.h"
#include "kinds/pool/spbkrs.h"
#include "kinds/pool/spprop.h"
#include "kinds/pool/spview.h"
#include "platform/combobox.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"
#include "tools/testserver/scenario.h"

namespace shelltest {
namespace {

using namespace vrt::pool;

TEST_F(KindShellTest, TheTreeOpensTheStoragePoolsList) {
  RegisterSPKind();
  StartLoggedOn();
  // The demo itself answers the device classes and the pools with the
  // window's fields, and the sheets' one-field pool list as before.
  testserver::Scenario demo = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  const std::pair<const char*, std::size_t> answers[] = {{"Query DevClass  Format=GUI", 3u},
                                                         {"Query StgPool * Pooltype=Any Format=GUI", 22u},
                                                         {"Query StgPool *", 1u}};
  for (const auto& [cmd, columns] : answers) {
    const testserver::Answer a = testserver::answerFor(demo, cmd);
    ASSERT_FALSE(a.items.empty()) << cmd;
    ASSERT_NE(a.items.front().table, nullptr) << cmd;
    EXPECT_EQ(a.items.front().table->columns.size(), columns) << cmd;
  }
  AddDemoRules({"demo_pool.rules.json"});
  auto* v = OpenFromTree<CVrtSPView>(22, kSlotSP);
  ASSERT_NE(v, nullptr);
  ASSERT_GE(v->m_listCtrl.GetItemCount(), 3);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Storage Pools");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdOpen), 1);

  // The demo answers the sheets too: a sequential pool's properties and
  // the add sheet's lists.
  int lto = -1;
  for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
    if (v->m_listCtrl.GetItemText(i, 0) == "LTOPOOL") lto = i;
  }
  ASSERT_GE(lto, 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {lto});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdOpen));
  td.Pump();
  CSPPropDlg* sheet = nullptr;
  CSPAddDlg* add = nullptr;
  for (CWnd* w : td.TopLevelWindows()) {
    if (auto* d = dynamic_cast<CSPPropDlg*>(w)) sheet = d;
  }
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->m_nVariant, 2);
  EXPECT_EQ(vrt::TestDriver::Text(sheet->PageOf(spprop::ids::kPgLC1)->GetDlgItem(spprop::ids::kDesc)), "LTO library");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAddPrimary));
  td.Pump();
  for (CWnd* w : td.TopLevelWindows()) {
    if (auto* d = dynamic_cast<CSPAddDlg*>(w)) add = d;
  }
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Pg3()->Combo(spadd::ids::kDc)->GetCount(), 4);
  EXPECT_EQ(add->Pg2()->Combo(spadd::ids::kNext)->GetCount(), 6);
}

TEST_F(KindShellTest, AfterABackupAndItsMessagesThePoolListHasTheKeysAgain) {
  // The pool list is active, a pool chosen; its Backup window refuses the
  // empty copy pool (8052), then starts the backup and says so, and closes:
  // the list window is active again with the keys in its list, so that F5
  // refreshes it, not the component tree opened first.
  RegisterSPKind();
  StartLoggedOn();
  AddDemoRules({"demo_pool.rules.json"});
  auto* v = OpenFromTree<CVrtSPView>(22, kSlotSP);
  ASSERT_NE(v, nullptr);
  CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(v->GetParentFrame());
  int pool = -1;
  for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
    if (v->m_listCtrl.GetItemText(i, 0) == "BACKUPPOOL") pool = i;
  }
  ASSERT_GE(pool, 0);
  vrt::drive::ClickListItem(&v->m_listCtrl, pool);
  td.Pump();
  ASSERT_TRUE(vrt::TestDriver::Focused(&v->m_listCtrl));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdBackup));
  td.Pump();
  CSPBackupDlg* backup = nullptr;
  for (CWnd* w : td.TopLevelWindows()) {
    if (auto* d = dynamic_cast<CSPBackupDlg*>(w)) backup = d;
  }
  ASSERT_NE(backup, nullptr);
  std::string refused, started;
  ExpectMessage(&refused);
  td.Click(backup->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_NE(refused.find("8052"), std::string::npos) << refused;
  EXPECT_EQ(CWnd::GetActiveWindow(), backup);
  ASSERT_TRUE(vrt::drive::ChooseComboText(backup->Combo(CSPBackupDlg::kCopyPool), "OFFSITECOPY"));
  ExpectMessage(&started);
  td.Click(backup->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_NE(started.find("process 45"), std::string::npos) << started;
  for (CWnd* w : td.TopLevelWindows()) EXPECT_EQ(dynamic_cast<CSPBackupDlg*>(w), nullptr);
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
  EXPECT_EQ(frame->MDIGetActive(), child);
  EXPECT_TRUE(vrt::TestDriver::Focused(&v->m_listCtrl)) << "focus on " << ::GetFocus();
  srv->clearReceived();
  td.PressKey(VK_F5);
  td.Pump();
  int queries = 0;
  for (const testserver::Received& r : srv->received()) queries += r.text.rfind("Query StgPool", 0) == 0;
  EXPECT_GE(queries, 1);
}

}  // namespace
}  // namespace shelltest
