// The schedule lists' dialogs against the test server: Include, Delete and
// Copy of both twins, and the many-rows question.
#include "sched_fixture.h"

namespace schedtest {
namespace {

using I = CSchedIncludeDlg;
using C = CSchedCopyDlg;

// Drives the dialogs as a user would and judges them by the commands that reach the test server,
// the remembered criteria and the windows left open. A test opens a list, selects rows where
// needed, invokes the menu command and pumps messages before looking for the dialog. The order
// matters: an expected message box or modal dialog is announced before the step that raises it,
// and the server's record is cleared before a step whose commands are compared. Include and Copy
// are modeless and stay open between steps, while Delete is modal and is worked from inside a
// handler.
TEST_F(SchedTest, ClientIncludeStoresThePatternsAndTheNodeChoice) {
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kBasInclude));
  td.Pump();
  // The list document holds the open Include dialog. The pointer is null again once the dialog has
  // closed, as the end of this test checks.
  auto* inc = dynamic_cast<CSchedIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(inc->GetWindowText(), "Backup/Archive Schedules - Include");
  EXPECT_EQ(Text(inc, I::kBasPd), "*");
  EXPECT_EQ(Text(inc, I::kBasSched), "*");
  EXPECT_EQ(Text(inc, I::kBasNode), "*");
  EXPECT_EQ(inc->IsDlgButtonChecked(I::kBasAll), BST_CHECKED);
  // The node field is greyed while all schedules are chosen, because the query then carries no
  // node pattern.
  EXPECT_FALSE(inc->GetDlgItem(I::kBasNode)->IsWindowEnabled());
  // A second Include raises the same dialog.
  ASSERT_TRUE(td.InvokeCommand(frame, kBasInclude));
  td.Pump();
  EXPECT_EQ(Dialogs(I::IDD_BAS).size(), 1u);

  // Schedules with associated nodes, the node field emptied: "No" and "*".
  td.Click(inc->GetDlgItem(I::kBasWithNodes));
  EXPECT_TRUE(inc->GetDlgItem(I::kBasNode)->IsWindowEnabled());
  inc->GetDlgItem(I::kBasNode)->SetWindowText("");
  td.Paste(inc->GetDlgItem(I::kBasPd), "STAND*");
  srv->clearReceived();
  // Apply stores and queries but leaves the dialog open; the Include button further down also
  // closes it.
  td.Click(inc->GetDlgItem(I::kBasApply));
  td.Pump();
  EXPECT_EQ(Remembered(vrt::kCritCssAllNode), "No");
  EXPECT_EQ(Remembered(kCritCssPd), "STAND*");
  EXPECT_EQ(Remembered(kCritCssAssoNode), "*");
  EXPECT_EQ(CommandsLike("Query Sched"), (std::vector<std::string>{"Query Sched STAND* * Nodes=* "}));
  EXPECT_EQ(Text(inc, I::kBasNode), "*");
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");

  // An empty schedule pattern: 8052 without a title, nothing stored, no query.
  inc->GetDlgItem(I::kBasSched)->SetWindowText("");
  srv->clearReceived();
  ExpectTitled("Vorn System Administrator", "required field");
  td.Click(inc->GetDlgItem(I::kBasApply));
  td.Pump();
  EXPECT_EQ(Remembered(kCritCssSched), "*");
  EXPECT_TRUE(CommandsLike("Query Sched").empty());

  // Every schedule again: the node pattern is kept, the query leaves it out.
  td.Paste(inc->GetDlgItem(I::kBasSched), "W*");
  // Both patterns go in before All is clicked, since that choice greys the node field.
  td.Paste(inc->GetDlgItem(I::kBasNode), "N1");
  td.Click(inc->GetDlgItem(I::kBasAll));
  td.Click(inc->GetDlgItem(I::kBasInclude));
  td.Pump();
  EXPECT_EQ(Remembered(vrt::kCritCssAllNode), "Yes");
  EXPECT_EQ(Remembered(kCritCssAssoNode), "N1");
  // STAND* is still the domain pattern from the first Apply. The blanks at the end are compared
  // too: they remain where Nodes= would have stood.
  EXPECT_EQ(CommandsLike("Query Sched"), (std::vector<std::string>{"Query Sched STAND* W*   "}));
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, nullptr);
  EXPECT_TRUE(Dialogs(I::IDD_BAS).empty());
}

TEST_F(SchedTest, AdministrativeIncludeStoresTheSchedulePattern) {
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsInclude));
  td.Pump();
  auto* inc = dynamic_cast<CSchedIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(inc->GetWindowText(), "Administrative Command Schedules - Include");
  CWnd* edit = inc->GetDlgItem(I::kAcsSched);
  EXPECT_EQ(vrt::TestDriver::Text(edit), "*");
  td.Type(edit, ",");  // a comma cannot be typed
  EXPECT_EQ(vrt::TestDriver::Text(edit), "*");
  // Paste replaces the whole text, so the field holds B* and not *B*.
  td.Paste(edit, "B*");
  srv->clearReceived();
  // I::kAcsInclude is the button in the dialog; the plain kAcsInclude above is the menu command.
  td.Click(inc->GetDlgItem(I::kAcsInclude));
  td.Pump();
  EXPECT_EQ(Remembered(kCritCsasSched), "B*");
  EXPECT_EQ(CommandsLike("Query Schedule"), (std::vector<std::string>{"Query Schedule B* Type=Admin "}));
  // Closing the list window closes an open Include dialog.
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsInclude));
  td.Pump();
  ASSERT_EQ(Dialogs(I::IDD_ACS).size(), 1u);
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(I::IDD_ACS).empty());
}

TEST_F(SchedTest, DeleteSendsOneCommandPerScheduleForBothKinds) {
  // The last rule's prefix fits every schedule delete, so the narrower refusals are placed before
  // it.
  Serve(Refuse("Delete Schedule STANDARD nightly", "KWR2034E DELETE SCHEDULE: No match.", 11) +
        Refuse("Delete Schedule ENG", "KWR1234E DELETE SCHEDULE: Schedule in use.") +
        R"({"prefix": "Delete Schedule ", "returnCode": 0},)");
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  // Three names select four rows, because WEEKLY exists in both STANDARD and STANDARD2.
  SelectWhere(v, 1, {"nightly", "WEEKLY", "Archive"});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Schedules - Delete");
    EXPECT_EQ(Text(&dlg, 1946), "Schedules");
    auto* del = dynamic_cast<CVrtSchedDelDlg*>(&dlg);
    ASSERT_NE(del, nullptr);
    // The order is that of the whole domain:name texts without regard to case: "2" sorts before
    // ":", which puts STANDARD2 ahead of STANDARD, and nightly comes before WEEKLY.
    EXPECT_EQ(del->ListedNames(), (std::vector<std::string>{"ENG:Archive", "STANDARD2:WEEKLY", "STANDARD:nightly",
                                                             "STANDARD:WEEKLY"}));
    // One left out of the delete.
    static_cast<CListBox*>(dlg.GetDlgItem(1947))->SetSel(2, FALSE);
    // Only the refusal that is not "gone" is shown.
    ExpectTitled("Delete", "Schedule in use");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kBasDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The refusal for ENG does not stop the run; the schedules after it are still sent.
  EXPECT_EQ(SentLike("Delete"), (std::vector<Sent>{{"Delete Schedule ENG Archive", 1, true},
                                                    {"Delete Schedule STANDARD2 WEEKLY", 1, true},
                                                    {"Delete Schedule STANDARD WEEKLY", 1, true}}));
  // One refresh serves the whole batch, not one per deleted schedule.
  EXPECT_EQ(CommandsLike("Query Sched ").size(), 1u);  // the refresh

  CVrtSchedView* a = OpenAcs();
  ASSERT_NE(a, nullptr);
  // Administrative schedules have no domain, so the name is in column 0 and the command is marked
  // with Type=Admin instead.
  SelectWhere(a, 0, {"expire"});
  // The names come up already selected, so pressing Delete at once deletes them.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDOK)); });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsDelete));
  td.Pump();
  EXPECT_EQ(SentLike("Delete"), (std::vector<Sent>{{"Delete Schedule expire Type=Admin", 1, true}}));
  // Cancel (the default button) sends nothing and does not refresh.
  SelectWhere(a, 0, {"BACKUPDB"});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsDelete));
  td.Pump();
  EXPECT_TRUE(Seq().empty());
}

// Enter in a delete dialog cancels it: Cancel is the default button, also
// with the focus in the list of names. Only the Delete button deletes.
TEST_F(SchedTest, EnterInTheDeleteDialogDeletesNothing) {
  Serve(R"({"prefix": "Delete Schedule ", "returnCode": 0},)");
  CVrtSchedView* a = OpenAcs();
  ASSERT_NE(a, nullptr);
  SelectWhere(a, 0, {"expire"});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_TRUE(td.Focused(dlg.GetDlgItem(1947)));
    td.PressKey(VK_RETURN);
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsDelete));
  td.Pump();
  // Shows that the dialog did come up; without this, an empty record could also mean that the
  // command did nothing.
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Seq().empty());
  // Alt+D presses Delete.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog&) { td.PressKey('D', FALT); });
  // The cancelled round left the row selected and the record empty, so neither needs to be set up
  // again.
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsDelete));
  td.Pump();
  EXPECT_EQ(SentLike("Delete"), (std::vector<Sent>{{"Delete Schedule expire Type=Admin", 1, true}}));
}

TEST_F(SchedTest, CopyTargetsTheVeryDomainSelected) {
  // Only the copy to WEEKLY in STANDARD is refused, so the later try with ENG as the target
  // succeeds.
  Serve(Refuse("Copy Schedule STANDARD nightly STANDARD WEEKLY", "KWR2345E COPY SCHEDULE: Schedule exists.") +
        R"({"prefix": "Copy Schedule ", "returnCode": 0},)");
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  SelectWhere(v, 1, {"nightly"});
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kBasCopy));
  td.Pump();
  std::vector<C*> d = CopyDlgs(C::IDD_BAS);
  ASSERT_EQ(d.size(), 1u);
  C* c = d[0];
  EXPECT_EQ(c->GetWindowText(), "nightly - Copy");
  EXPECT_EQ(Text(c, C::kBasSrcPd), "STANDARD");
  EXPECT_EQ(Text(c, C::kBasSrcName), "nightly");
  // The source's own domain is the target at first.
  EXPECT_EQ(c->TargetDomains()->GetLBText(c->TargetDomains()->GetCurSel()), "STANDARD");
  // Open copy dialogs are kept in the document's m_others, which must be empty again after a
  // successful copy.
  EXPECT_EQ(v->GetListDoc()->m_others, (std::vector<CWnd*>{c}));
  EXPECT_EQ(CommandsLike("Query Domain"), (std::vector<std::string>{"Query Domain *"}));

  // No target name: 8052, nothing sent.
  srv->clearReceived();
  ExpectMessage("required field");
  td.Click(c->GetDlgItem(C::kBasCopy));
  td.Pump();
  EXPECT_TRUE(SentLike("Copy").empty());
  // Refused by the server: shown, the dialog stays with its input.
  td.Paste(c->GetDlgItem(C::kBasTargetName), "WEEKLY");
  ExpectTitled("Copy Schedule", "Schedule exists");
  td.Click(c->GetDlgItem(C::kBasCopy));
  td.Pump();
  ASSERT_EQ(CopyDlgs(C::IDD_BAS).size(), 1u);
  EXPECT_EQ(Text(c, C::kBasTargetName), "WEEKLY");
  // Another domain, Replace: copied, the list refreshed, the dialog gone.
  c->TargetDomains()->SetCurSel(c->TargetDomains()->FindStringExact(-1, "ENG"));
  // Replace is off unless it is checked; the administrative copy below sends Replace=No.
  td.Click(c->GetDlgItem(C::kBasReplace));
  srv->clearReceived();
  td.Click(c->GetDlgItem(C::kBasCopy));
  td.Pump();
  EXPECT_EQ(SentLike("Copy"), (std::vector<Sent>{{"Copy Schedule STANDARD nightly ENG WEEKLY Replace=Yes ", 1, true}}));
  EXPECT_EQ(CommandsLike("Query Sched ").size(), 1u);
  // The dialog is gone from here on, so c must not be used any more.
  EXPECT_TRUE(CopyDlgs(C::IDD_BAS).empty());
  EXPECT_TRUE(v->GetListDoc()->m_others.empty());
}

TEST_F(SchedTest, CopyWithoutATargetDomainSendsNothing) {
  // The source's domain is not among the server's: nothing is selected,
  // not STANDARD, which merely begins with its name.
  Serve(R"({"prefix": "Copy Schedule ", "returnCode": 0},)",
        R"([["STAND", "nightly", "Incremental", "x", null, "1 H", "1 D", "Any"]])");
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  ASSERT_TRUE(td.InvokeCommand(frame, kBasCopy));
  td.Pump();
  std::vector<C*> d = CopyDlgs(C::IDD_BAS);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]->TargetDomains()->GetCurSel(), CB_ERR);
  // With a name given, the missing domain alone is what raises the message.
  td.Paste(d[0]->GetDlgItem(C::kBasTargetName), "N2");
  srv->clearReceived();
  ExpectMessage("required field");
  td.Click(d[0]->GetDlgItem(C::kBasCopy));
  td.Pump();
  EXPECT_TRUE(SentLike("Copy").empty());
  EXPECT_EQ(CopyDlgs(C::IDD_BAS).size(), 1u);
}

TEST_F(SchedTest, AdministrativeCopyAndClosingTheListDeletesOpenCopies) {
  Serve(R"({"prefix": "Copy Schedule ", "returnCode": 0},)");
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsCopy));
  td.Pump();
  std::vector<C*> d = CopyDlgs(C::IDD_ACS);
  // Each selected row gets a copy dialog of its own.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 3u);
  C* c = nullptr;
  // Picked by its title, so that the test does not depend on the order in which the windows are
  // listed.
  for (C* x : d) {
    if (x->GetWindowText() == "expire - Copy") c = x;
  }
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Text(c, C::kAcsSrcName), "expire");
  td.Paste(c->GetDlgItem(C::kAcsTargetName), "EXPIRE2");
  srv->clearReceived();
  td.Click(c->GetDlgItem(C::kAcsCopy));
  td.Pump();
  EXPECT_EQ(SentLike("Copy"), (std::vector<Sent>{{"Copy Schedule expire EXPIRE2 Type=Admin Replace=No ", 1, true}}));
  // Only the dialog that did the copy closes: three less one.
  EXPECT_EQ(CopyDlgs(C::IDD_ACS).size(), 2u);
  // The list window takes the other two with it.
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(CopyDlgs(C::IDD_ACS).empty());
}

TEST_F(SchedTest, CopyingMoreThanFiftyAsksFirst) {
  std::string rows = "[";
  // Makes the rows S0 to S50, all in domain D. That is 51, the smallest number that brings up the
  // question; the comma is left out before the first row.
  for (int i = 0; i < 51; ++i) rows += std::string(i ? "," : "") + R"(["D", "S)" + std::to_string(i) + R"(", "", "", null, "", "", ""])";
  Serve("", rows + "]");
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  // The question is answered with Cancel, so no copy dialog may open.
  ExpectMessage("More than 50", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, kBasCopy));
  td.Pump();
  // Proves that the question was asked; the absence of dialogs alone would not.
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(CopyDlgs(C::IDD_BAS).empty());
}

}  // namespace
}  // namespace schedtest
