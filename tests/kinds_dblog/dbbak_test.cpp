// The database backup and dump dialogs, opened from the database window's
// menu: the device classes offered, the commands, and the process notice.
#include <algorithm>

#include "kinds/server/srvkinds.h"
#include "tests/kinds_dblog/dblog_fixture.h"

namespace dblogtest {
namespace {

// Runs the backup and dump dialogs from the database window's menu and checks the command text
// that reaches the server. The handler for a dialog is queued before the menu command is invoked,
// since the dialog opens and ends within that command. The received list is cleared once the
// window is open, so that its opening queries are not mixed with what the dialog sends. The server
// level decides which of the two commands a test can use and how the device classes are queried.
TEST_F(DBLogTest, BackupCommandsByScratchAndVolumeNames) {
  struct Case {
    // False leaves the dialog's initial choice, Incremental; the handler clicks only to get Full.
    bool full;
    // True leaves the box as the dialog opens it, checked; a click for false clears it.
    bool scratch;
    // An empty string must drop the VOLumenames part altogether, as in the first case. Names may
    // also go together with Scratch=Yes, as VOL3 does.
    const char* vols;
    const char* cls;  // null: none chosen
    const char* sent;
    const char* shown;  // the message that follows
  } cases[] = {
      {false, true, "", "LTOTAPE", "Backup DB Type=Incremental DEVclass=LTOTAPE Scratch=Yes", "51"},
      {true, false, "VOL1,VOL2", "LTOTAPE",
       "Backup DB Type=Full DEVclass=LTOTAPE Scratch=No VOLumenames=VOL1,VOL2", "51"},
      {false, true, "VOL3", "LTOTAPE", "Backup DB Type=Incremental DEVclass=LTOTAPE Scratch=Yes VOLumenames=VOL3",
       "51"},
      // No class chosen: sent as it stands; the server's refusal is shown.
      {false, true, "", nullptr, "Backup DB Type=Incremental DEVclass= Scratch=Yes", "Missing device class"},
  };
  StartAt("2.1");
  AddRules(R"([{"exact": "Backup DB Type=Incremental DEVclass= Scratch=Yes", "returnCode": 4,
                "messages": [{"number": 2003, "severity": "E", "text": "BACKUP DB: Missing device class."}]}])");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    srv->clearReceived();
    td.ExpectModal(vrt::ModalMatch::Template(kBakDlg), [&](CDialog& dlg) {
      auto& bak = dynamic_cast<CDBBakDlg&>(dlg);
      // The server offers DISK, LTOTAPE and FILEDEV; DISK is left out, which makes two.
      EXPECT_EQ(bak.m_classList.GetCount(), 2);
      bak.m_classList.SetCurSel(c.cls != nullptr ? bak.m_classList.FindStringExact(-1, c.cls) : -1);
      if (c.full) td.Click(dlg.GetDlgItem(kBakFull));
      if (!c.scratch) td.Click(dlg.GetDlgItem(kBakScratch));
      td.Type(dlg.GetDlgItem(kBakVols), c.vols);
      // The message appears while the OK click is being handled, so it has to be expected first.
      ExpectMsg(c.shown);
      td.Click(dlg.GetDlgItem(kBakOk));
    });
    ASSERT_TRUE(td.InvokeCommand(d, kCmdBackup));
    td.Pump();
    // Zero pending shows that both the dialog and the message that follows it really came up.
    EXPECT_EQ(td.PendingModals(), 0u);
    const std::vector<std::string> changes = ChangeTexts();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], c.sent);
    // The window refreshed after the dialog.
    EXPECT_EQ(Sent().back(), "Query DBBackuptrigger Format=Detailed");
  }
}

// The backup's process notice refreshes an open processes window first.
TEST_F(DBLogTest, TheBackupsProcessNoticeRefreshesTheProcessesWindow) {
  RegisterServerKinds();
  StartAt("2.1");
  AddDemoRules({"demo_server.rules.json"});
  auto* procs = OpenFromTree<CVrtProcView>(19, kSlotProc);
  ASSERT_NE(procs, nullptr);
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  srv->clearReceived();
  td.ExpectModal(vrt::ModalMatch::Template(kBakDlg), [&](CDialog& dlg) {
    ExpectMsg("51");
    td.Click(dlg.GetDlgItem(kBakOk));
  });
  ASSERT_TRUE(td.InvokeCommand(d, kCmdBackup));
  td.Pump();
  const std::vector<std::string> sent = Sent();
  const auto backup = std::find_if(sent.begin(), sent.end(), [](const std::string& c) { return c.rfind("Backup DB", 0) == 0; });
  ASSERT_NE(backup, sent.end());
  // The search starts at the backup command, so a process query sent earlier would not satisfy it.
  EXPECT_NE(std::find(backup, sent.end(), "Query Process  "), sent.end());
}

TEST_F(DBLogTest, BackupWithNeitherScratchNorVolumesSendsNothing) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  srv->clearReceived();
  td.ExpectModal(vrt::ModalMatch::Template(kBakDlg), [&](CDialog& dlg) {
    // Scratch starts checked, so this click clears it and, with the names still empty, leaves the
    // backup nowhere to write.
    td.Click(dlg.GetDlgItem(kBakScratch));
    ExpectMsg("volume names");
    td.Click(dlg.GetDlgItem(kBakOk));
    // The refusal keeps the dialog open and puts the focus on the field to fill in.
    EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(kBakVols)));
    // A blank is refused as it is typed.
    td.Type(dlg.GetDlgItem(kBakVols), "A B");
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(kBakVols)), "AB");
    td.Click(dlg.GetDlgItem(kBakCancel));
  });
  ASSERT_TRUE(td.InvokeCommand(d, kCmdBackup));
  td.Pump();
  EXPECT_TRUE(ChangeTexts().empty());
}

TEST_F(DBLogTest, DumpShowsTheWholeSizeAndSendsItsCommand) {
  // At this level the menu has Dump; at 2.1 it is removed and Backup takes its place.
  StartAt("2.0");
  // 4096 bytes times 1,000,000 pages is past what 32 bits hold.
  AddRules(R"([{"exact": "Query DB Format=Detailed",
                "table": {"columns": [{"id": 309, "type": 3}, {"id": 312, "type": 3}, {"id": 313, "type": 3},
                                      {"id": 314, "type": 3}, {"id": 315, "type": 2}, {"id": 316, "type": 2},
                                      {"id": 317, "type": 2}],
                          "rows": [[8, 24, 16, 4, 4096, 1200000, 1000000]]}}])");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  srv->clearReceived();
  td.ExpectModal(vrt::ModalMatch::Template(kDumpDlg), [&](CDialog& dlg) {
    auto& dump = dynamic_cast<CDBDumpDlg&>(dlg);
    // The size is the page size times the last column, 4096 x 1000000 = 4096000000, above the
    // signed 32-bit limit of 2147483647. Using the 1200000 column instead would show 4915200000.
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(kDumpSize)), "4096000000");
    EXPECT_EQ(dump.m_classList.GetCount(), 2);
    ExpectMsg("51");
    td.Click(dlg.GetDlgItem(kDumpOk));
  });
  ASSERT_TRUE(td.InvokeCommand(d, kCmdDump));
  td.Pump();
  const std::vector<std::string> changes = ChangeTexts();
  ASSERT_EQ(changes.size(), 1u);
  // The class is left open because the test picks none; only the start of the command and its
  // scratch part are fixed.
  EXPECT_EQ(changes[0].rfind("Dump DB Devclass=", 0), 0u);
  EXPECT_NE(changes[0].find(" Scratch=Yes"), std::string::npos);
}

TEST_F(DBLogTest, DumpAgainstAnOldServerOffersEveryClassButDisk) {
  StartAt("1.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  srv->clearReceived();
  td.ExpectModal(vrt::ModalMatch::Template(kDumpDlg), [&](CDialog& dlg) {
    auto& dump = dynamic_cast<CDBDumpDlg&>(dlg);
    // DISK and OLDTAPE both come with 0 in the second column, so DISK must be dropped by name;
    // choosing by that column could not tell them apart.
    ASSERT_EQ(dump.m_classList.GetCount(), 1);
    EXPECT_EQ(dump.m_classList.GetLBText(0), "OLDTAPE");
    td.Click(dlg.GetDlgItem(kDumpCancel));
  });
  ASSERT_TRUE(td.InvokeCommand(d, kCmdDump));
  td.Pump();
  // An old server gets the plain query, without Format=GUI. Index 1 is the second command since
  // the list was cleared.
  EXPECT_EQ(Sent()[1], "Query DevClass");
}

}  // namespace
}  // namespace dblogtest
