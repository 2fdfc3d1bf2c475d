// The database and recovery log windows opened from the component tree:
// their pages by server level, the backup trigger and log mode changes,
// refresh, close and print.
#include "tests/kinds_dblog/dblog_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "kinds/dblog/dbext.h"
#include "platform/menubar.h"
#include "platform/testdriver.h"

namespace dblogtest {
namespace {

int Tabs(dblog::CDBLogPropDlg* d) { return d->m_tabCtrl.GetItemCount(); }

TEST_F(DBLogTest, DatabaseWindowAtLevel21HasFivePagesBackupAndTheTrigger) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(vrt::TestDriver::Visible(d));
  EXPECT_EQ(d->GetWindowText(), "Database - Properties");
  EXPECT_EQ(Tabs(d), 5);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query DB Format=Detailed", "Query DevClass Format=GUI",
                                              "Query Status Format=GUI ", "Query DBBackuptrigger Format=Detailed"}));
  EXPECT_EQ(d->CommandState(kCmdBackup), 1);
  EXPECT_EQ(d->CommandState(kCmdDump), -1);  // removed
  EXPECT_EQ(TextOf(d->Page(0), 1770), "24");
  EXPECT_EQ(TextOf(d->Page(0), 1764), "21.3");
  EXPECT_EQ(TextOf(d->Page(0), 1767), "4096");
  EXPECT_EQ(TextOf(d->Page(1), 1787), "90211");
  EXPECT_EQ(TextOf(d->Page(2), 1803).rfind("12/14/2026 03:00:59", 0), 0u);
  EXPECT_EQ(TextOf(d->Page(4), 1823), "ADMIN");
  // Log mode roll forward, trigger state 1: Enabled, the trigger's classes.
  CDBPropPg4* p = d->Pg4();
  EXPECT_EQ(vrt::TestDriver::Checked(p->GetDlgItem(kTrigEnabled)), 1);
  EXPECT_EQ(TextOf(p, kTrigPct), "60");
  EXPECT_EQ(TextOf(p, kTrigNum), "4");
  EXPECT_EQ(p->m_listFull.GetCount(), 2);  // DISK is not offered
  EXPECT_EQ(p->m_listFull.GetLBText(p->m_listFull.GetCurSel()), "LTOTAPE");
  EXPECT_EQ(p->m_listIncr.GetLBText(p->m_listIncr.GetCurSel()), "FILEDEV");
  EXPECT_TRUE(vrt::TestDriver::Enabled(p->GetDlgItem(kTrigPct)));
  EXPECT_FALSE(d->AnyModified());

  // A second open raises the one window.
  srv->clearReceived();
  EXPECT_EQ(OpenDB(), d);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DBLogTest, DatabaseWindowAtLevel20HasTwoPagesDumpAndNoApply) {
  StartAt("2.0");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Tabs(d), 2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Query DB Format=Detailed"});
  EXPECT_EQ(d->CommandState(kCmdBackup), -1);
  EXPECT_EQ(d->CommandState(kCmdDump), 1);
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->GetDlgItem(kApply)));
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->GetDlgItem(kDBReset)));
  // Closing never asks.
  td.Close(d);
  td.Pump();
  EXPECT_EQ(tree->m_pDBPropDlg, nullptr);
}

TEST_F(DBLogTest, NoTriggerDefinedShowsTheDefaultsWithoutAMessage) {
  StartAt("2.1");
  AddRules(R"([{"exact": "Query DBBackuptrigger Format=Detailed", "returnCode": 11,
                "messages": [{"number": 2371, "severity": "E", "text": "QUERY DBBACKUPTRIGGER: No trigger defined."}]}])");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  CDBPropPg4* p = d->Pg4();
  EXPECT_EQ(vrt::TestDriver::Checked(p->GetDlgItem(kTrigDisabled)), 1);
  EXPECT_EQ(TextOf(p, kTrigPct), "50");
  EXPECT_EQ(TextOf(p, kTrigNum), "6");
  EXPECT_EQ(p->m_listFull.GetCurSel(), -1);
}

TEST_F(DBLogTest, AFailedFirstQueryShowsWhyAndTheWindowStays) {
  StartAt("2.1");
  AddRules(R"([{"exact": "Query DB Format=Detailed", "returnCode": 4,
                "messages": [{"number": 2008, "severity": "E", "text": "QUERY DB: Database is busy."}]}])");
  ExpectMsg("Database is busy");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(vrt::TestDriver::Visible(d));
  EXPECT_EQ(TextOf(d->Page(0), 1770), "");
}

// The trigger change by trigger state, log mode and the radio checked.
TEST_F(DBLogTest, ApplySendsTheTriggerCommandOfStateAndRadio) {
  struct Case {
    int logMode, state, radio;
    const char* sent;  // "" nothing
  } cases[] = {
      {2, 1, kTrigEnabled, "Update DBBackuptrigger LogFullPct=60 DevClass=LTOTAPE IncrDevClass=FILEDEV NumInc=4"},
      {2, 1, kTrigDisabled, "Delete DBBackuptrigger"},
      {2, 0, kTrigEnabled, "Update DBBackuptrigger  LogFullPct=60 DevClass=LTOTAPE IncrDevClass=FILEDEV NumInc=4"},
      {2, 3, kTrigEnabled, "Define DBBackuptrigger  LogFullPct=60 DevClass=LTOTAPE IncrDevClass=FILEDEV NumInc=4"},
      {2, 2, kTrigDisabled, ""},  // no trigger, none wanted
      {2, 0, kTrigDisabled, ""},  // the table gives no command: taken as it stands
      {1, 1, kTrigEnabled, ""},   // log mode normal: the trigger controls are off
  };
  StartAt("2.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sent) + " state " + std::to_string(c.state));
    ServeStatus(c.logMode, c.state);
    CDBPropDlg* d = OpenDB();
    ASSERT_NE(d, nullptr);
    CDBPropPg4* p = d->Pg4();
    // A click that changes nothing still marks the page changed.
    d->FlipToPage(3);
    CWnd* radio = p->GetDlgItem(c.radio);
    if (vrt::TestDriver::Enabled(radio)) {
      td.Click(radio);
    } else {
      p->SetModified(TRUE);
    }
    srv->clearReceived();
    td.Click(d->GetDlgItem(kApply));
    td.Pump();
    const std::vector<std::string> changes = ChangeTexts();
    if (*c.sent == '\0') {
      EXPECT_TRUE(changes.empty());
    } else {
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes[0], c.sent);
      EXPECT_EQ(std::get<1>(Seq()[0]), 1u);
      EXPECT_TRUE(std::get<2>(Seq()[0]));
    }
    // Applied: the window queried again and nothing is left to ask about.
    EXPECT_FALSE(d->AnyModified());
    td.Close(d);
    td.Pump();
    ASSERT_EQ(tree->m_pDBPropDlg, nullptr);
  }
}

// Disabled where the server's trigger state has no command for it: no
// question and no message; the flag is cleared and the window reads the
// server again, which shows its own state.
TEST_F(DBLogTest, AChoiceWithoutACommandClearsTheFlagAndRefreshes) {
  StartAt("2.1");
  ServeStatus(2, 0);
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(3);
  td.Click(d->Pg4()->GetDlgItem(kTrigDisabled));
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(ChangeTexts().empty());
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().front(), "Query DB Format=Detailed");
  EXPECT_FALSE(d->AnyModified());
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg4()->GetDlgItem(kTrigEnabled)), 1);
}

TEST_F(DBLogTest, EmptyNumbersTakeTheDefaultsAndANewTriggerNeedsBothClasses) {
  StartAt("2.1");
  ServeStatus(2, 2);
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  CDBPropPg4* p = d->Pg4();
  EXPECT_EQ(vrt::TestDriver::Checked(p->GetDlgItem(kTrigDisabled)), 1);
  d->FlipToPage(3);
  td.Click(p->GetDlgItem(kTrigEnabled));
  p->GetDlgItem(kTrigPct)->SetWindowText("");
  p->GetDlgItem(kTrigNum)->SetWindowText("");
  p->m_listFull.SetCurSel(-1);
  p->m_listIncr.SetCurSel(-1);
  srv->clearReceived();
  // No class chosen: refused, nothing sent, the page stays changed.
  ExpectMsg("required field");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(ChangeTexts().empty());
  EXPECT_TRUE(d->AnyModified());
  EXPECT_TRUE(vrt::TestDriver::Focused(p->GetDlgItem(kTrigFull)));
  // The empty numbers show their defaults now.
  EXPECT_EQ(TextOf(p, kTrigPct), "50");
  EXPECT_EQ(TextOf(p, kTrigNum), "6");

  p->m_listFull.SetCurSel(p->m_listFull.FindStringExact(-1, "LTOTAPE"));
  p->m_listIncr.SetCurSel(p->m_listIncr.FindStringExact(-1, "LTOTAPE"));
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(ChangeTexts(), std::vector<std::string>{
                           "Define DBBackuptrigger  LogFullPct=50 DevClass=LTOTAPE IncrDevClass=LTOTAPE NumInc=6"});
}

TEST_F(DBLogTest, TypingChecksRefuseOutOfRangeNumbers) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  CDBPropPg4* p = d->Pg4();
  d->FlipToPage(3);
  for (auto [id, typed] : {std::pair{kTrigPct, "0"}, std::pair{kTrigNum, "33"}}) {
    td.Paste(p->GetDlgItem(id), "");
    td.Type(p->GetDlgItem(id), typed);
    EXPECT_NE(TextOf(p, id), typed);
  }
}

TEST_F(DBLogTest, ARefusedTriggerChangeIsShownAndThePageStaysChanged) {
  StartAt("2.1");
  AddRules(R"([{"regex": "Update DBBackuptrigger.*", "returnCode": 4,
                "messages": [{"number": 2100, "severity": "E", "text": "UPDATE DBBACKUPTRIGGER: Not allowed."}]}])");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(3);
  td.Click(d->Pg4()->GetDlgItem(kTrigEnabled));
  std::string caption;
  ExpectMsg("Not allowed", IDOK, &caption);
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(caption, "Properties");
  EXPECT_TRUE(d->AnyModified());
}

TEST_F(DBLogTest, ResetAndRefreshKeepTheirPromises) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  CDBPropPg4* p = d->Pg4();
  d->FlipToPage(3);
  td.Click(p->GetDlgItem(kTrigDisabled));
  EXPECT_TRUE(d->AnyModified());
  // A refresh leaves the change flag as it is, and selects the classes
  // only when Enabled was checked as it began: here it was not.
  srv->clearReceived();
  td.PressKey(d, VK_F5);
  td.Pump();
  EXPECT_EQ(Sent().front(), "Query DB Format=Detailed");
  EXPECT_TRUE(d->AnyModified());
  EXPECT_EQ(p->m_listFull.GetCurSel(), CB_ERR);
  EXPECT_EQ(p->m_listIncr.GetCurSel(), CB_ERR);
  // The refreshed page shows the server's Enabled: the next refresh selects them.
  ASSERT_EQ(vrt::TestDriver::Checked(p->GetDlgItem(kTrigEnabled)), 1);
  td.PressKey(d, VK_F5);
  td.Pump();
  ASSERT_NE(p->m_listFull.GetCurSel(), CB_ERR);
  EXPECT_EQ(p->m_listFull.GetLBText(p->m_listFull.GetCurSel()), "LTOTAPE");
  td.Click(d->GetDlgItem(kDBReset));
  EXPECT_FALSE(d->AnyModified());
  EXPECT_EQ(vrt::TestDriver::Checked(p->GetDlgItem(kTrigEnabled)), 1);
  EXPECT_EQ(p->m_listFull.GetLBText(p->m_listFull.GetCurSel()), "LTOTAPE");
}

TEST_F(DBLogTest, TheDatabaseWindowsCommandsAreChosenFromItsMenuBar) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  // F1 help numbers of the General Help command and of Apply.
  for (auto [id, expected] : {std::pair{33176, 0x18164u}, std::pair{static_cast<int>(kApply), 0x103E9u},
                              std::pair{static_cast<int>(kCmdBackup), 0x10000u + kCmdBackup}}) {
    std::uint32_t help = 0;
    EXPECT_TRUE(d->m_helpMap.LookupHelpId(id, help)) << id;
    EXPECT_EQ(help, expected) << id;
  }
  // The bar offers the window's menu: Dump removed at this level.
  EXPECT_EQ(vrt::drive::MenuBarItemState(d, kCmdBackup), 1);
  EXPECT_EQ(vrt::drive::MenuBarItemState(d, kCmdDump), -1);
  // File > Extend, chosen from the bar, opens its dialog.
  bool extendOpened = false;
  td.ExpectModal(vrt::ModalMatch::Template(188), [&](CDialog& dlg) {
    extendOpened = true;
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(vrt::drive::ClickMenuItem(d, kCmdExtend));
  td.Pump();
  EXPECT_TRUE(extendOpened);
  EXPECT_EQ(td.PendingModals(), 0u);
  srv->clearReceived();
  // View > Refresh Now reads the values again.
  EXPECT_TRUE(vrt::drive::ClickMenuItem(d, kCmdDBRefresh));
  td.Pump();
  ASSERT_FALSE(Sent().empty());
  EXPECT_EQ(Sent().front(), "Query DB Format=Detailed");
  // The bar takes the top of the window; the pages sit below it.
  RECT win, tab;
  POINT origin{0, 0};
  d->GetWindowRect(&win);
  d->ClientToScreen(&origin);
  d->m_tabCtrl.GetWindowRect(&tab);
  EXPECT_GT(origin.y, win.top);
  EXPECT_GE(tab.top, origin.y);
}

// Extend takes the Database window and the main window out of use: a click
// on the main window beeps and brings Extend back with the keys, as does
// the desktop's activation of the main window (the window switcher); once
// it closes, the Database window has them again.
TEST_F(DBLogTest, ExtendKeepsTheKeysOverTheWindowsItTookOutOfUse) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  CWnd* main = AfxGetMainWnd();
  const dblog::ExtRdcDesc& extend = dblog::DBExtendDesc();
  bool checked = false;
  td.ExpectModal(vrt::ModalMatch::Template(extend.tmpl), [&](CDialog& dlg) {
    CWnd* by = dlg.GetDlgItem(extend.input);
    td.Pump();
    ASSERT_TRUE(vrt::TestDriver::Focused(by));
    EXPECT_FALSE(main->IsWindowEnabled());
    EXPECT_FALSE(d->IsWindowEnabled());
    EXPECT_EQ(dlg.GetWidget()->windowHandle()->transientParent(), d->GetWidget()->windowHandle());
    const int beeps = td.beeps;
    // The user's click on the tree window, as the toolkit delivers it.
    QWidget* at = tree->m_treeCtrl.GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(at->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(at, &press);
    td.Pump();
    EXPECT_EQ(td.beeps, beeps + 1);
    EXPECT_EQ(CWnd::GetActiveWindow(), &dlg);
    EXPECT_TRUE(vrt::TestDriver::Focused(by));
    main->GetWidget()->windowHandle()->requestActivate();
    td.Pump();
    EXPECT_EQ(CWnd::GetActiveWindow(), &dlg);
    EXPECT_TRUE(vrt::TestDriver::Focused(by));
    checked = true;
    td.Click(dlg.GetDlgItem(extend.cancel));
  });
  EXPECT_TRUE(vrt::drive::ClickMenuItem(d, kCmdExtend));
  td.Pump();
  EXPECT_TRUE(checked);
  EXPECT_EQ(CWnd::GetActiveWindow(), d);
}

TEST_F(DBLogTest, ClosingAChangedWindowAsksButTheTreeClosesItWithoutAQuestion) {
  StartAt("2.1");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(3);
  td.Click(d->Pg4()->GetDlgItem(kTrigDisabled));
  // The user's close asks; Return keeps the window.
  ExpectMsg("", IDCANCEL);
  td.Close(d);
  td.Pump();
  ASSERT_EQ(tree->m_pDBPropDlg, d);
  // The tree's own end closes it without asking (any dialog would fail the test).
  CDBRPropDlg* log = OpenLog();
  ASSERT_NE(log, nullptr);
  log->FlipToPage(2);
  td.Click(log->Pg3()->GetDlgItem(kModeNormal));
  EXPECT_TRUE(log->AnyModified());
  tree->GetParentFrame()->DestroyWindow();
  td.Pump();
  for (CWnd* w : td.TopLevelWindows()) {
    EXPECT_EQ(dynamic_cast<dblog::CDBLogPropDlg*>(w), nullptr);
  }
}

// ---- the recovery log window ---------------------------------------------------------

TEST_F(DBLogTest, RecoveryLogWindowAtLevel21HasTheModePage) {
  StartAt("2.1");
  CDBRPropDlg* d = OpenLog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Recovery Log - Properties");
  EXPECT_EQ(Tabs(d), 3);
  std::uint32_t help = 0;
  EXPECT_TRUE(d->m_helpMap.LookupHelpId(33178, help));
  EXPECT_EQ(help, 0x18164u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query Log Format=detail", "Query Status Format=GUI "}));
  EXPECT_EQ(TextOf(d->Page(0), 3568), "12");
  EXPECT_EQ(TextOf(d->Page(1), 3594), "0.5");
  EXPECT_EQ(TextOf(d->Page(2), 3603), "17.40");
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(kModeRollForward)), 1);
}

TEST_F(DBLogTest, RecoveryLogWindowAtLevel20HasTwoPages) {
  StartAt("2.0");
  CDBRPropDlg* d = OpenLog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Tabs(d), 2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Query Log Format=detail"});
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->GetDlgItem(kApply)));
}

// The mode change: question, command, and the mode the log is in after it.
// A declined question sends nothing and reports no mode.
TEST_F(DBLogTest, LogModeQuestionsCommandsAndResults) {
  struct Case {
    int l, s, radio;
    int answer;        // 0: no question
    const char* sent;  // "" nothing
    const char* result;  // "" no result message
  } cases[] = {
      {1, 0, kModeRollForward, IDOK, "Set LogMode Rollforward", "mode is Roll forward"},
      // Declined: nothing sent, the log stays in its mode and no message
      // says otherwise.
      {1, 0, kModeRollForward, IDCANCEL, "", ""},
      {2, 1, kModeNormal, IDCANCEL, "", ""},
      {2, 3, kModeNormal, IDCANCEL, "", ""},
      {1, 0, kModeNormal, 0, "", "mode is Normal"},
      {2, 1, kModeNormal, IDOK, "Set LogMode Normal", "is now Normal"},
      {2, 1, kModeRollForward, 0, "", "is now Roll forward"},
  };
  StartAt("2.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.l) + "/" + std::to_string(c.s) + " " + c.sent);
    ServeStatus(c.l, c.s);
    CDBRPropDlg* d = OpenLog();
    ASSERT_NE(d, nullptr);
    d->FlipToPage(2);
    td.Click(d->Pg3()->GetDlgItem(c.radio));
    if (c.answer != 0) ExpectMsg("Continue?", c.answer);
    if (*c.result != '\0') ExpectMsg(c.result);
    srv->clearReceived();
    td.Click(d->GetDlgItem(kApply));
    td.Pump();
    const std::vector<std::string> changes = ChangeTexts();
    if (*c.sent == '\0') {
      EXPECT_TRUE(changes.empty());
    } else {
      EXPECT_EQ(changes, std::vector<std::string>{c.sent});
    }
    EXPECT_FALSE(d->AnyModified());
    // The radio shows the server's mode again after the refresh.
    EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(c.l == 2 ? kModeRollForward : kModeNormal)), 1);
    td.Close(d);
    td.Pump();
    ASSERT_EQ(tree->m_pDBRPropDlg, nullptr);
  }
}

// The question's "&Continue" and "&Cancel" share C: Alt+C moves the focus
// from Continue to Cancel and presses neither; Enter then presses Cancel.
TEST_F(DBLogTest, AltCInTheLogModeQuestionGoesToCancelAndSendsNothing) {
  StartAt("2.1");
  ServeStatus(2, 1);
  CDBRPropDlg* d = OpenLog();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(2);
  td.Click(d->Pg3()->GetDlgItem(kModeNormal));
  td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [this](CDialog& dlg) {
    EXPECT_NE(vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)).find("Continue?"), std::string::npos);
    EXPECT_TRUE(td.Focused(dlg.GetDlgItem(IDOK)));
    td.PressKey('C', FALT);
    EXPECT_TRUE(td.Focused(dlg.GetDlgItem(IDCANCEL)));
    td.PressKey(VK_RETURN);
  });
  // Cancel: no command and no word that the mode changed.
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(ChangeTexts().empty());
}

TEST_F(DBLogTest, ARefusedModeChangeShowsNoResultAndStaysChanged) {
  StartAt("2.1");
  ServeStatus(1, 0);
  AddRules(R"([{"exact": "Set LogMode Rollforward", "returnCode": 4,
                "messages": [{"number": 2200, "severity": "E", "text": "SET LOGMODE: Not allowed now."}]}])");
  CDBRPropDlg* d = OpenLog();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(2);
  td.Click(d->Pg3()->GetDlgItem(kModeRollForward));
  ExpectMsg("Continue?");
  ExpectMsg("Not allowed now");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(d->AnyModified());
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(kModeRollForward)), 1);
}

TEST_F(DBLogTest, PrintWritesTheLogFiguresInOrder) {
  StartAt("2.1");
  CDBRPropDlg* d = OpenLog();
  ASSERT_NE(d, nullptr);
  const std::string text = PrintOf(d, kDBRPrint, "Recovery Log - Properties");
  auto line = [](const std::string& label, const std::string& value) { return Line(label, value, 51); };
  const std::string expected = "Recovery Log - Properties\n" + std::string(25, '-') + "\n" +
                               line("Available space", "16 MB") + line("Assigned capacity", "12 MB") +
                               line("Maximum extension", "4 MB") + line("Maximum reduction", "8 MB") +
                               line("Page size", "4096 bytes") + line("Total pages assigned", "3072") +
                               line("Used pages", "120") +
                               line("Current utilization of assigned capacity", "3.9 %") +
                               line("Maximum utilization of assigned capacity", "8.1 %") +
                               line("Physical volumes", "2") + line("Log pool pages", "128") +
                               line("Log pool utilization", "0.5 %") + line("Log pool wait", "0.0 %") +
                               line("Mode for saving recovery log records", "Roll forward") +
                               line("Cumulative consumption", "17.40 MB") +
                               line("Consumption reset (date/time)", TextOf(d->Page(2), 3606));
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace dblogtest
