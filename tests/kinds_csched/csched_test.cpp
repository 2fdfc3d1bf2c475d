// The central scheduler window opened from the component tree: its values
// and page rules, Apply's numbered sequence, refusals, close and print.
#include "kinds/sched/csched.h"
#include "tests/kinds_dblog/tree_shell.h"

namespace cschedtest {
namespace {

using namespace csched::ids;
using treetest::Cmd;

// Drives the scheduler window the way a user does, from its tree item through clicks and pasted
// text to Apply, and then compares what the test server received. StartAt must run before Open,
// because it registers the window kind and starts the tree that Open uses. Messages and dialogs
// are announced before the action that raises them, and the pump after an action lets its work
// finish before anything is checked. The tests rest on the server's starting values, such as 50
// sessions and 10 days, and on the window comparing its fields with the values it remembers.
class CSchedTest : public treetest::TreeShellTest {
 protected:
  // extraRules is JSON for server answers that a test wants changed, such as a refusal; left
  // empty, the usual answers stand.
  void StartAt(const std::string& level, const std::string& extraRules = "") {
    RegisterCSchedKind();
    StartTree(level, extraRules);
  }
  CCSPropDlg* Open() { return OpenItem<CCSPropDlg>(1); }
  static bool On(CWnd* page, int id) { return vrt::TestDriver::Enabled(page->GetDlgItem(id)); }
};

TEST_F(CSchedTest, OpensWithTheServersValuesAndItsRules) {
  StartAt("2.1");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Central Scheduler - Properties");
  EXPECT_EQ(d->m_tabCtrl.GetItemCount(), 3);
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg1()->GetDlgItem(kAny)), 1);
  EXPECT_EQ(TextOf(d->Pg1(), kMaxSess), "50");
  EXPECT_EQ(TextOf(d->Pg1(), kRetention), "10");
  EXPECT_EQ(TextOf(d->Pg1(), kRandom), "25");
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kMaxSess)));
  // A query period of -1: the client's values, the hours off and showing 1.
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg2()->GetDlgItem(kQpUse)), 1);
  EXPECT_FALSE(On(d->Pg2(), kHours));
  EXPECT_EQ(TextOf(d->Pg2(), kHours), "1");
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(kRtOverride)), 1);
  EXPECT_EQ(TextOf(d->Pg3(), kTimes), "2");
  EXPECT_TRUE(On(d->Pg3(), kTimes));
  EXPECT_EQ(TextOf(d->Pg3(), kMinutes), "15");
  // Server prompted turns off the randomization and the contact group.
  td.Click(d->Pg1()->GetDlgItem(kPrompted));
  EXPECT_FALSE(On(d->Pg1(), kRandom));
  EXPECT_FALSE(On(d->Pg2(), kQpOverride));
  td.Click(d->Pg1()->GetDlgItem(kPolling));
  EXPECT_TRUE(On(d->Pg1(), kRandom));
  EXPECT_TRUE(On(d->Pg2(), kQpOverride));
  // The contact group is usable again, yet the hours stay off because the client's values are
  // still chosen. Leaving Server prompted must restore the state each radio calls for, not enable
  // every field.
  EXPECT_FALSE(On(d->Pg2(), kHours));
  // Nothing differs from the server's values: nothing sent.
  td.Click(d->Pg1()->GetDlgItem(kAny));
  // The mode was changed twice and put back to Any, so this Apply shows that the comparison is by
  // value and not by whether a control was touched.
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Open(), d);
}

// A single changed field sends the whole set: only the sessions go from 50 to 60, but the other
// values are sent along with it. Each Cmd holds the text, its number in the sequence and a flag
// that is true just for the closing command.
TEST_F(CSchedTest, ApplySendsTheSetCommandsNumberedAndClosedByCommit) {
  StartAt("2.1");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  td.Paste(d->Pg1()->GetDlgItem(kMaxSess), "60");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // The blanks are part of the comparison. QuerySchedperiod has an empty value, hence two blanks,
  // because the query period is left to the client.
  EXPECT_EQ(Changes(), (std::vector<Cmd>{{"Set SchedModes Any ", 1, false},
                                         {"Set MaxSchedSessions 60 ", 2, false},
                                         {"Set EventRetention 10 ", 3, false},
                                         {"Set Randomize 25 ", 4, false},
                                         {"Set QuerySchedperiod  ", 5, false},
                                         {"Set MaxCMDRetries 2 ", 6, false},
                                         {"Set RetryPeriod 15 ", 7, false},
                                         {"COMMIT", 8, true}}));
  // Taken: the same values again send nothing.
  srv->clearReceived();
  // A successful Apply makes the sent values the new basis for comparison, so 60 no longer counts
  // as a change.
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(Changes().empty());

  // Server prompted: no randomization and no contact period.
  td.Click(d->Pg1()->GetDlgItem(kPrompted));
  d->FlipToPage(2);
  td.Click(d->Pg3()->GetDlgItem(kRpUse));
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // Commands that do not apply leave no gap in the numbering: without Randomize and
  // QuerySchedperiod, MaxCMDRetries moves from 6 to 4 and COMMIT from 8 to 6. RetryPeriod is still
  // sent, but empty, since the client's value was chosen for it.
  EXPECT_EQ(Changes(), (std::vector<Cmd>{{"Set SchedModes Prompted ", 1, false},
                                         {"Set MaxSchedSessions 60 ", 2, false},
                                         {"Set EventRetention 10 ", 3, false},
                                         {"Set MaxCMDRetries 2 ", 4, false},
                                         {"Set RetryPeriod  ", 5, false},
                                         {"COMMIT", 6, true}}));
}

TEST_F(CSchedTest, OutOfRangeValuesAreRefusedOnTheirPage) {
  StartAt("2.1");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(2);
  d->Pg3()->GetDlgItem(kTimes)->SetWindowText("10000");
  // Going back to the first page gives the last check its meaning: page index 2 can be current at
  // the end only if the refusal brought it forward.
  d->FlipToPage(0);
  td.ExpectModal(vrt::ModalMatch{}, [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDOK)); });
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 2);
}

// The rule matches by prefix, so it refuses EventRetention whatever number follows, while the two
// commands before it succeed.
TEST_F(CSchedTest, AFailedCommandStopsTheSequenceAndKeepsTheServersValues) {
  StartAt("2.1", R"([{"prefix": "Set EventRetention", "returnCode": 4,
                      "messages": [{"number": 2800, "severity": "E", "text": "SET EVENTRETENTION: Refused."}]}])");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  td.Paste(d->Pg1()->GetDlgItem(kRetention), "20");
  ExpectMsg("Refused");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  const std::vector<Cmd> sent = Changes();
  // SchedModes, MaxSchedSessions and the refused EventRetention were sent; neither Randomize nor
  // COMMIT may follow a failure.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(std::get<0>(sent[2]), "Set EventRetention 20 ");
  // The remembered retention stays at the server's 10 although 20 is shown, so the window still
  // counts as changed and the value can be applied again.
  EXPECT_EQ(d->m_rem.retention, 10);
  EXPECT_TRUE(d->Changed());
}

TEST_F(CSchedTest, AFailedFirstQueryNeverSendsTheShownZeros) {
  StartAt("2.1", R"([{"exact": "Query Status Format=GUI ", "returnCode": 4,
                      "messages": [{"number": 2900, "severity": "E", "text": "QUERY STATUS: Busy."}]}])");
  // The message comes up while the window opens, so it has to be expected before Open is called.
  ExpectMsg("Busy");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(vrt::TestDriver::Visible(d));
  EXPECT_EQ(TextOf(d->Pg1(), kMaxSess), "0");
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->GetDlgItem(kApply)));
  // Pressed anyway (Enter on the default button): no mode, nothing sent.
  ExpectMsg("required field");
  // The command message goes straight to the window because the button is disabled. With no
  // scheduling mode checked, the required field check stops Apply before the zeros can reach the
  // server.
  d->SendMessage(WM_COMMAND, kApply, 0);
  td.Pump();
  EXPECT_TRUE(Changes().empty());
}

TEST_F(CSchedTest, CloseAsksOnlyWhileAValueDiffers) {
  StartAt("2.1");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  td.Paste(d->Pg1()->GetDlgItem(kMaxSess), "70");
  // Answering with Cancel keeps the window open, so the tree must still hold the same pointer
  // afterwards.
  ExpectMsg("not been applied", IDCANCEL);
  td.Close(d);
  td.Pump();
  ASSERT_EQ(tree->m_pCSPropDlg, d);
  td.Click(d->GetDlgItem(kReset));
  EXPECT_EQ(TextOf(d->Pg1(), kMaxSess), "50");
  // Reset brought back 50, so nothing differs and no message is expected for this second close.
  td.Close(d);
  td.Pump();
  EXPECT_EQ(tree->m_pCSPropDlg, nullptr);
}

// Nothing is applied here, so the printed 4 hours and Client's Choice can come only from the
// controls, not from the server's values.
TEST_F(CSchedTest, PrintWritesTheShownValues) {
  StartAt("2.1");
  CCSPropDlg* d = Open();
  ASSERT_NE(d, nullptr);
  d->FlipToPage(1);
  td.Click(d->Pg2()->GetDlgItem(kQpOverride));
  d->Pg2()->GetDlgItem(kHours)->SetWindowText("4");
  d->FlipToPage(2);
  td.Click(d->Pg3()->GetDlgItem(kRtUse));
  const std::string text = PrintOf(d, kPrint, "Central Scheduler - Print to File");
  auto line = [](const std::string& label, const std::string& value) { return Line(label, value, 55); };
  const std::string caption = "Central Scheduler - Properties";
  // The caption is underlined with as many dashes as it has characters, here 30. The retry minutes
  // still print as 15 because only the choice for the number of retries was changed.
  EXPECT_EQ(text, caption + "\n" + std::string(caption.size(), '-') + "\n" +
                      line("Central scheduling method supported", "ANY") +
                      line("Maximum sessions allowed for scheduled operations", "50 %") +
                      line("Retention period for event records", "10 days") +
                      line("Execution interval for randomization of start times", "25 %") +
                      line("Hours between client contacts", "4") + line("Times to retry", "Client's Choice") +
                      line("Minutes between retries", "15"));
}

}  // namespace
}  // namespace cschedtest
