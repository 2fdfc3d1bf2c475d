// The server window opened from the component tree: its pages, Apply's
// numbered sequence, Disable, Enable and Halt, the device configuration
// backup, refresh, close and print.
#include <cstdio>

#include "tests/kinds_srvprop/srvprop_fixture.h"

namespace srvtest {
namespace {

// Opening sends one status query, and its answer fills both pages and sets the menu states.
// Opening again returns the same dialog and leaves the command log empty, so the second open does
// not query the server again.
TEST_F(SrvPropTest, OpensFromTheTreeWithTheServersSettings) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Server - Properties");
  EXPECT_EQ(d->m_tabCtrl.GetItemCount(), 2);
  // A Cmd holds the text, its number in the sequence and a flag for the sequence's last command. A
  // query sent alone is therefore number 1 and flagged true.
  EXPECT_EQ(Seq(), (std::vector<Cmd>{Cmd{"Query Status Format=GUI ", 1, true}}));
  CSEPropPg1* p1 = d->Pg1();
  EXPECT_EQ(TextOf(p1, kName), "DEMO");
  EXPECT_EQ(vrt::TestDriver::Checked(p1->GetDlgItem(kAccounting)), 0);
  EXPECT_EQ(vrt::TestDriver::Checked(p1->GetDlgItem(kAuthentication)), 1);
  EXPECT_EQ(vrt::TestDriver::Checked(p1->GetDlgItem(kClosed)), 1);  // registration 0 is Closed
  EXPECT_EQ(TextOf(p1, kRetention), "30");
  EXPECT_EQ(TextOf(p1, kPwExp), "90");
  EXPECT_EQ(TextOf(d->Pg2(), kAvail), "Enabled");
  // rfind with start position 0 can only match at the beginning, so this is a prefix test and the
  // field may show more after the time.
  EXPECT_EQ(TextOf(d->Pg2(), kInstalled).rfind("01/05/2026 09:30:00", 0), 0u);
  // Disable and Enable follow the availability shown on the second page: with Enabled, only
  // Disable can be chosen.
  EXPECT_EQ(d->CommandState(kCmdDisable), 1);
  EXPECT_EQ(d->CommandState(kCmdEnable), 0);
  EXPECT_EQ(d->CommandState(kCmdBackupDev), 1);
  EXPECT_FALSE(d->AnyModified());
  srv->clearReceived();
  EXPECT_EQ(Open(), d);
  EXPECT_TRUE(Seq().empty());
}

// The server level decides: at 1.1 the command is grayed, while at 2.1 the same command is
// available.
TEST_F(SrvPropTest, AnOldServerGraysTheDeviceConfigurationBackup) {
  StartAt("1.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->CommandState(kCmdBackupDev), 0);
  // Sent anyway, the grayed command does nothing.
  d->SendMessage(WM_COMMAND, kCmdBackupDev, 0);
  td.Pump();
  // SendMessage goes past the menu and its grayed item, so the null pointer shows that the command
  // itself is refused as well.
  EXPECT_EQ(d->m_pBackupDevDlg, nullptr);
}

TEST_F(SrvPropTest, ApplySendsSixSetCommandsAndCommitAsOneSequence) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // Nothing changed: the whole sequence all the same.
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // Changes leaves queries out, so the status query from opening the window needs no clearing
  // first. The commands are numbered 1 to 7, and only COMMIT carries the flag that ends the
  // sequence.
  EXPECT_EQ(Changes(), (std::vector<Cmd>{{"Set SERVername DEMO", 1, false},
                                         {"Set ACNt OFF", 2, false},
                                         {"Set AUthentication ON", 3, false},
                                         {"Set ACTlogretention 30", 4, false},
                                         {"Set PASSExp 90", 5, false},
                                         {"Set REGistration Closed", 6, false},
                                         {"COMMIT", 7, true}}));
  // The clicks toggle what the query filled in: accounting goes from OFF to ON, authentication
  // from ON to OFF, and Open takes over from Closed. The password period is left alone and is
  // still sent as 90.
  CSEPropPg1* p1 = d->Pg1();
  td.Click(p1->GetDlgItem(kAccounting));
  td.Click(p1->GetDlgItem(kAuthentication));
  td.Click(p1->GetDlgItem(kOpen));
  td.Paste(p1->GetDlgItem(kRetention), "7");
  td.Paste(p1->GetDlgItem(kName), "NEWNAME");
  EXPECT_TRUE(d->AnyModified());
  // Without this the seven commands of the first Apply would still stand in front of the ones
  // checked below.
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(ChangeTexts(), (std::vector<std::string>{"Set SERVername NEWNAME", "Set ACNt ON", "Set AUthentication OFF",
                                                     "Set ACTlogretention 7", "Set PASSExp 90",
                                                     "Set REGistration Open", "COMMIT"}));
  // Applied: queried again, nothing left to ask about.
  EXPECT_EQ(std::get<0>(Seq().back()), "Query Status Format=GUI ");
  EXPECT_FALSE(d->AnyModified());
}

// Alt with a letter that no control of the window holds types nothing:
// the name sent is the one shown.
TEST_F(SrvPropTest, AnAltLetterNoControlHoldsLeavesTheNameApplySends) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  CWnd* name = d->Pg1()->GetDlgItem(kName);
  // Beeps are counted as a difference, so any that sounded while the window opened do not matter.
  // Each of the two refused keys must add one.
  const int beeps = td.beeps;
  td.PressKey(name, 'Q', FALT);
  td.PressKey(name, 'K', FALT);
  EXPECT_EQ(TextOf(d->Pg1(), kName), "DEMO");
  EXPECT_EQ(td.beeps - beeps, 2);
  EXPECT_FALSE(d->AnyModified());
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // front() on an empty vector is undefined, so the test has to stop here if Apply sent nothing.
  ASSERT_FALSE(Changes().empty());
  EXPECT_EQ(Changes().front(), (Cmd{"Set SERVername DEMO", 1, false}));
}

// The window's Help button and its menu bar's Help both answer H: the
// button, a control of the window, comes first, as on the desktop. A
// letter no control holds still opens its menu.
TEST_F(SrvPropTest, AltHPressesTheHelpButtonAndAltVOpensTheViewMenu) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  CWnd* name = d->Pg1()->GetDlgItem(kName);
  td.helpCalls.clear();
  td.PressKey(name, 'H', FALT);
  td.Pump();
  // An empty menu name means that Alt+H went to the button and did not open the Help menu as well.
  EXPECT_EQ(vrt::TestDriver::OpenMenu(), "");
  EXPECT_EQ(td.helpCalls.size(), 1u);
  // Should a menu have opened after all, closing it keeps it from taking the Alt+V that follows.
  vrt::TestDriver::CloseMenus();
  td.PressKey(name, 'V', FALT);
  EXPECT_EQ(vrt::TestDriver::OpenMenu(), "&View");
  vrt::TestDriver::CloseMenus();
  EXPECT_EQ(TextOf(d->Pg1(), kName), "DEMO");
  EXPECT_FALSE(d->AnyModified());
}

// Apply is the window's default button; Tab moves the frame along the
// buttons with the focus, and Enter presses the framed one: on Help it asks
// for help and applies nothing.
TEST_F(SrvPropTest, TabToHelpMovesTheFrameAndEnterPressesHelp) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // Collects every button that has the default style, so comparing with a one-element list proves
  // both that the right button is framed and that no other one is. The mask is needed because
  // button types are values and not single flags.
  const auto framed = [d] {
    std::vector<int> ids;
    for (int id : {kApply, kReset, kPrint, kHelp}) {
      if ((d->GetDlgItem(id)->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ids.push_back(id);
    }
    return ids;
  };
  // GotoDlgCtrl moves the focus by way of the dialog, which updates the default button along with
  // it. With the focus in an edit field the frame belongs to Apply.
  d->GotoDlgCtrl(d->Pg1()->GetDlgItem(kName));
  EXPECT_EQ(framed(), std::vector<int>{kApply});
  d->GotoDlgCtrl(d->GetDlgItem(kApply));
  // The list is in tab order, starting from Apply, so each Tab must bring both focus and frame to
  // the next entry.
  for (int next : {kReset, kPrint, kHelp}) {
    td.PressKey(VK_TAB);
    EXPECT_TRUE(vrt::TestDriver::Focused(d->GetDlgItem(next)));
    EXPECT_EQ(framed(), std::vector<int>{next});
  }
  srv->clearReceived();
  td.helpCalls.clear();
  td.PressKey(VK_RETURN);
  td.Pump();
  EXPECT_EQ(td.helpCalls.size(), 1u);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(framed(), std::vector<int>{kHelp});
  // On to the tabs, a control of another kind: the frame is Apply's again.
  td.PressKey(VK_TAB);
  EXPECT_TRUE(vrt::TestDriver::Focused(d->GetDlgItem(kTab)));
  EXPECT_EQ(framed(), std::vector<int>{kApply});
}

// Two ways for Apply to stop: an empty required field is found before anything is sent, while a
// refusal by the server comes in the middle of the sequence.
TEST_F(SrvPropTest, AnEmptyFieldSendsNothingAndAFailedCommandStopsTheSequence) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  CSEPropPg1* p1 = d->Pg1();
  td.Paste(p1->GetDlgItem(kName), "OTHER");
  p1->GetDlgItem(kRetention)->SetWindowText("");
  srv->clearReceived();
  ExpectMsg("required field");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // The name was changed and is valid, yet it is not sent either: the fields are checked before
  // the first command goes out.
  EXPECT_TRUE(Changes().empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(p1->GetDlgItem(kRetention)));

  td.Paste(p1->GetDlgItem(kRetention), "5");
  // This rule makes the third command of the sequence fail with return code 4; the commands before
  // it still succeed.
  AddRules(R"([{"regex": "Set AUthentication .*", "returnCode": 4,
                "messages": [{"number": 2300, "severity": "E", "text": "SET AUTHENTICATION: Not allowed."}]}])");
  srv->clearReceived();
  std::string caption;
  ExpectMsg("Not allowed", IDOK, &caption);
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(caption, "Properties");
  // Three of the seven commands went out. The failed one is the last, so the remaining settings
  // and the COMMIT are never sent.
  EXPECT_EQ(ChangeTexts(), (std::vector<std::string>{"Set SERVername OTHER", "Set ACNt OFF", "Set AUthentication ON"}));
  EXPECT_EQ(TextOf(p1, kName), "OTHER");
}

TEST_F(SrvPropTest, DisableAsksAndSendsThenTheWindowRefreshes) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // Declined: nothing sent.
  ExpectMsg("Disable the server?", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(d, kCmdDisable));
  td.Pump();
  EXPECT_TRUE(Changes().empty());

  // From here on the status query answers Disabled. The window can only show that text if it
  // queries again after the command.
  AddRules(R"([{"exact": "Query Status Format=GUI ", "table": {"columns": [{"id": 106, "type": 1}], "rows": [["Disabled"]]}}])");
  ExpectMsg("Disable the server?");
  ASSERT_TRUE(td.InvokeCommand(d, kCmdDisable));
  td.Pump();
  EXPECT_EQ(Changes(), (std::vector<Cmd>{Cmd{"DISAble", 1, true}}));
  EXPECT_EQ(TextOf(d->Pg2(), kAvail), "Disabled");
  EXPECT_EQ(d->CommandState(kCmdDisable), 0);
  EXPECT_EQ(d->CommandState(kCmdEnable), 1);
}

TEST_F(SrvPropTest, EnableAsksOnlyAboutUnappliedChangesAndShowsAFailure) {
  StartAt("2.1");
  // The rules are added before the window opens, so its first query already reports Disabled and
  // Enable can be chosen.
  AddRules(R"([{"exact": "Query Status Format=GUI ", "table": {"columns": [{"id": 106, "type": 1}, {"id": 100, "type": 1}],
                "rows": [["Disabled", "DEMO"]]}},
               {"exact": "ENable", "returnCode": 4,
                "messages": [{"number": 2400, "severity": "E", "text": "ENABLE: Not now."}]}])");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  td.Click(d->Pg1()->GetDlgItem(kAccounting));
  ExpectMsg("not been applied", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(d, kCmdEnable));
  td.Pump();
  EXPECT_TRUE(Changes().empty());
  // Two boxes come in this order: the question about the unapplied change, then the server's
  // refusal. Enable has no question of its own.
  ExpectMsg("not been applied");
  ExpectMsg("Not now");
  ASSERT_TRUE(td.InvokeCommand(d, kCmdEnable));
  td.Pump();
  EXPECT_EQ(ChangeTexts(), std::vector<std::string>{"ENable"});
  // The refresh left the user's change as it was.
  EXPECT_TRUE(d->AnyModified());
}

TEST_F(SrvPropTest, HaltDeclinedSendsNothingAndAFailedHaltKeepsTheProgram) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  ExpectMsg("Halt the server?", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(d, kCmdHalt));
  td.Pump();
  EXPECT_TRUE(Changes().empty());
  AddRules(R"([{"exact": "HALT", "returnCode": 4, "messages": [{"number": 2500, "severity": "E", "text": "HALT: Refused."}]}])");
  ExpectMsg("Halt the server?");
  ExpectMsg("Refused");
  ASSERT_TRUE(td.InvokeCommand(d, kCmdHalt));
  td.Pump();
  EXPECT_EQ(ChangeTexts(), std::vector<std::string>{"HALT"});
  // HALT goes out alone, so it is also the last command of its sequence.
  EXPECT_TRUE(std::get<2>(Changes()[0]));
  EXPECT_EQ(tree->m_pSEPropDlg, d);
}

// Halt taken by the server ends the program with exit code -1, the main
// window closed without its question.
TEST_F(SrvPropTest, AnAcceptedHaltEndsTheProgram) {
  // The threadsafe style runs the test binary anew for the child process instead of carrying on
  // after a plain fork, which is unreliable once other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // The block runs in a child process, so the exit does not end the test run. Only the low eight
  // bits of an exit code survive, so -1 arrives as 255.
  EXPECT_EXIT(
      {
        td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [this](CDialog& dlg) {
          // The parent sees only the child's exit code and its stderr. Printing the question there
          // lets the pattern prove that it was asked before the program ended.
          std::fprintf(stderr, "ASKED[%s]\n", vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)).c_str());
          td.Click(dlg.GetDlgItem(IDOK));
        });
        td.InvokeCommand(d, kCmdHalt);
        td.Pump();
      },
      ::testing::ExitedWithCode(255), "ASKED\\[[^]]*Halt the server\\?");
}

// File > Exit is the program's Exit: the main window's question, and the
// program ends only when it is answered yes.
TEST_F(SrvPropTest, ExitAsksWhetherToEndTheProgram) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // The handle is kept because the frame object may be gone after the exit, while IsWindow can
  // still be asked about an old handle.
  const HWND main = frame->m_hWnd;
  ASSERT_EQ(d->CommandState(ID_APP_EXIT), 1);
  ExpectMsg("Do you want to end the administrator program?", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(d, ID_APP_EXIT));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(tree->m_pSEPropDlg, d);

  ExpectMsg("Do you want to end the administrator program?");
  ASSERT_TRUE(td.InvokeCommand(d, ID_APP_EXIT));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_FALSE(IsWindow(main));
  for (CWnd* w : td.TopLevelWindows()) EXPECT_EQ(dynamic_cast<CSEPropDlg*>(w), nullptr);
  // The main window has been destroyed by now, so the program's pointer to it is cleared before
  // the fixture is torn down.
  app->m_pMainWnd = nullptr;
}

TEST_F(SrvPropTest, DeviceConfigurationBackupSendsFileNamesOnlyWhenOnePlainNameIsGiven) {
  struct Case {
    const char* files;
    const char* sent;
  } cases[] = {
      {"*", "Backup Devconfig  "},
      {"", "Backup Devconfig  "},
      {"dev*.out", "Backup Devconfig  "},
      {"devcfg.out", "Backup Devconfig FI=devcfg.out "},
  };
  // The name's place lies between two blanks, and both stay when it is left out. That is why the
  // short form ends in two blanks and the long one in a single blank after the name.
  for (const Case& c : cases) EXPECT_EQ(CSEBackupDevDlg::Command(c.files), c.sent) << c.files;
  // A text with a blank in it is not one plain name, so it is left out just like an empty one or a
  // pattern.
  EXPECT_EQ(CSEBackupDevDlg::Command("a b"), "Backup Devconfig  ");

  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(td.InvokeCommand(d, kCmdBackupDev));
  td.Pump();
  auto* dlg = dynamic_cast<CSEBackupDevDlg*>(d->m_pBackupDevDlg);
  ASSERT_NE(dlg, nullptr);
  // The field starts with a pattern, so pressing OK without editing would send the command without
  // a file name.
  EXPECT_EQ(TextOf(dlg, kDevFiles), "*");
  // A second open raises the one dialog.
  ASSERT_TRUE(td.InvokeCommand(d, kCmdBackupDev));
  EXPECT_EQ(d->m_pBackupDevDlg, dlg);
  td.Paste(dlg->GetDlgItem(kDevFiles), "devcfg.out");
  td.Click(dlg->GetDlgItem(kDevOk));
  td.Pump();
  EXPECT_EQ(Changes(), (std::vector<Cmd>{Cmd{"Backup Devconfig FI=devcfg.out ", 1, true}}));
  EXPECT_EQ(d->m_pBackupDevDlg, nullptr);
}

// Values written by a refresh must not count as the user's changes, or closing would ask about
// changes nobody made.
TEST_F(SrvPropTest, ARefreshDoesNotMarkTheWindowChanged) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  AddRules(R"([{"exact": "Query Status Format=GUI ", "table": {"columns": [{"id": 100, "type": 1}, {"id": 155, "type": 3}],
                "rows": [["RENAMED", 45]]}}])");
  td.PressKey(d, VK_F5);
  td.Pump();
  EXPECT_EQ(TextOf(d->Pg1(), kName), "RENAMED");
  EXPECT_EQ(TextOf(d->Pg1(), kRetention), "45");
  EXPECT_FALSE(d->AnyModified());
  // Closing asks nothing then.
  td.Close(d);
  td.Pump();
  EXPECT_EQ(tree->m_pSEPropDlg, nullptr);
}

TEST_F(SrvPropTest, AFailedFirstQueryKeepsApplyDisabledUntilAQuerySucceeds) {
  StartAt("2.1");
  // With "times" at 1 the rule fails a single query, so the F5 further down gets the demo's normal
  // answer.
  AddRules(R"([{"exact": "Query Status Format=GUI ", "times": 1, "returnCode": 4,
                "messages": [{"number": 2600, "severity": "E", "text": "QUERY STATUS: Busy."}]}])");
  // The box appears while the window is opening, so it has to be expected before Open is called.
  ExpectMsg("Busy");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(vrt::TestDriver::Visible(d));
  // Apply sends every setting from the fields, changed or not. Until a query has filled them,
  // there is nothing valid to send.
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->GetDlgItem(kApply)));
  td.PressKey(d, VK_F5);
  td.Pump();
  EXPECT_TRUE(vrt::TestDriver::Enabled(d->GetDlgItem(kApply)));
  EXPECT_EQ(TextOf(d->Pg1(), kName), "DEMO");
}

TEST_F(SrvPropTest, TheTreeClosesAChangedWindowWithoutAQuestion) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  td.Click(d->Pg1()->GetDlgItem(kAccounting));
  ASSERT_TRUE(d->AnyModified());
  // Closed by the user, the changed window asks first, and Cancel keeps it open.
  ExpectMsg("not been applied", IDCANCEL);
  td.Close(d);
  td.Pump();
  ASSERT_EQ(tree->m_pSEPropDlg, d);
  // Destroying the tree's frame takes the changed window with it. No box is expected here, in
  // contrast to the close above.
  tree->GetParentFrame()->DestroyWindow();
  td.Pump();
  // The search goes through the windows still open because d may point to a deleted object by now.
  for (CWnd* w : td.TopLevelWindows()) EXPECT_EQ(dynamic_cast<CSEPropDlg*>(w), nullptr);
}

TEST_F(SrvPropTest, PrintWritesTheShownTexts) {
  StartAt("2.1");
  CSEPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // The new value is not applied, so finding 12 in the print shows that it is taken from the
  // fields and not from the server's 90.
  td.Paste(d->Pg1()->GetDlgItem(kPwExp), "12");
  const std::string text = PrintOf(d, kPrint, "Sever Properties - Print to File");
  auto line = [](const std::string& label, const std::string& value) { return Line(label, value, 37); };
  // The print adds the unit to the two periods: the fields hold just 30 and 12. Both dates are
  // compared with the texts on the second page.
  const std::string expected =
      "Server - Properties\n-------------------\n" + line("Server name", "DEMO") +
      line("Accounting records", "No") + line("Password authentication", "Yes") +
      line("Activity log retention period", "30 days") + line("Password expiration period", "12 days") +
      line("Registration", "Close") + line("Availability", "Enabled") +
      line("Installation date", TextOf(d->Pg2(), kInstalled)) + line("Restart date", TextOf(d->Pg2(), kRestarted));
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace srvtest
