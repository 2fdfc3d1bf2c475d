// The schedule properties windows against the test server: the query and
// what it fills, the timing page's rules, change detection, the exact
// update command (the whole schedule, quoted texts, numbered and closed by
// "COMMIT"), association batches, Reset, and the print.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "kinds/sched/schednode.h"
#include "kinds/sched/schedprop.h"
#include "sched_fixture.h"

namespace schedtest {
namespace {

using namespace schedprop::ids;

// The schedule query's answer: one row of every field the windows ask for.
std::string DetailRule(const std::string& prefix, const std::string& row) {
  // The row is JSON text with 19 values, matched to the columns by position. Columns 808 and 810
  // hold a number and a unit code in one text: "2 2" shows as 2 HOURS, "0 8" as INDEFINITE, "1 3"
  // as 1 DAYS and "1 7" as 1 ONETIME. Column 812 is a day code, where 0 shows as SUNDAY and 22 as
  // WEEKEND. A null in 813 means that the schedule never expires.
  return R"({"prefix": ")" + prefix + R"(", "table": {"columns": [{"id": 500, "type": 1}, {"id": 800, "type": 1},
      {"id": 506, "type": 1}, {"id": 801, "type": 1}, {"id": 802, "type": 3}, {"id": 803, "type": 1},
      {"id": 804, "type": 1}, {"id": 805, "type": 3}, {"id": 806, "type": 12}, {"id": 807, "type": 1},
      {"id": 808, "type": 1}, {"id": 809, "type": 1}, {"id": 810, "type": 1}, {"id": 811, "type": 1},
      {"id": 812, "type": 3}, {"id": 813, "type": 12}, {"id": 422, "type": 1}, {"id": 423, "type": 12},
      {"id": 823, "type": 1}], "rows": [[)" + row + "]]}},";
}
// Accepts the commands that Apply sends in these tests: the update, both association commands and
// the closing COMMIT. Tests append it after their query rules, so it ends in a comma as well.
const std::string kOk = R"({"prefix": "Update Schedule ", "returnCode": 0}, {"prefix": "Define Association ",
    "returnCode": 0}, {"prefix": "Delete Association ", "returnCode": 0}, {"exact": "COMMIT", "returnCode": 0},)";

// Adds the resources of the properties windows to the schedule fixture, along with short helpers
// that open a sheet from the list and read its controls.
class SchedPropTest : public SchedTest {
 protected:
  void SetUp() override {
    SchedTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterSchedPropResources();
  }
  // Drives the real path: select the row by name, run the menu command, let the window open. The
  // column differs by list, 1 for client schedules (0 is the domain there) and 0 for
  // administrative ones.
  CSchedPropDlg* OpenProps(CVrtSchedView* v, int col, const std::string& name, UINT cmd, UINT tmpl) {
    SelectWhere(v, col, {name});
    EXPECT_TRUE(td.InvokeCommand(frame, cmd));
    td.Pump();
    const auto open = Dialogs(tmpl);
    // Null unless exactly one window of the template is open, so a second sheet of the same kind
    // makes the caller's ASSERT fail.
    return open.size() == 1 ? dynamic_cast<CSchedPropDlg*>(open[0]) : nullptr;
  }
  static std::string T(CWnd* page, int id) { return vrt::TestDriver::Text(page->GetDlgItem(id)); }
  // The control is used without a null check, so the id must belong to the page passed in.
  static bool On(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST(SchedAssoc, BatchesStayUnder512Characters) {
  EXPECT_TRUE(vrt::sched::AssocBatches({}).empty());
  // Names are joined by a comma with no blank, in the order given.
  EXPECT_EQ(vrt::sched::AssocBatches({"N1", "N2", "N3"}), (std::vector<std::string>{"N1,N2,N3"}));
  // 64-character names: seven fit (7*64+6 = 454), the eighth would make 519.
  std::vector<std::string> names;
  for (char c = 'a'; c < 'a' + 10; ++c) names.emplace_back(64, c);
  const auto batches = vrt::sched::AssocBatches(names);
  ASSERT_EQ(batches.size(), 2u);
  // The eighth name would need a comma and 64 more characters: 454 + 65 = 519.
  EXPECT_EQ(batches[0].size(), 7 * 64 + 6u);
  EXPECT_EQ(batches[1], names[7] + "," + names[8] + "," + names[9]);
  // A batch that would reach exactly 512 starts anew.
  const std::vector<std::string> edge{std::string(300, 'x'), std::string(211, 'y')};
  // 300 + 1 + 211 is 512, while 300 + 1 + 210 below is 511 and still fits in one batch.
  EXPECT_EQ(vrt::sched::AssocBatches(edge).size(), 2u);
  const std::vector<std::string> fits{std::string(300, 'x'), std::string(210, 'y')};
  EXPECT_EQ(vrt::sched::AssocBatches(fits).size(), 1u);
}

TEST_F(SchedPropTest, AdministrativeScheduleShowsChangesAndUpdatesWhole) {
  // Two blanks after "Query Sched": an administrative schedule has no domain, and its place in the
  // command stays empty. The window uses this command although the list itself asks with "Query
  // Schedule".
  Serve(DetailRule("Query Sched  expire Type=Admin",
                   R"(null, "expire", "", "c", 0, null, "expire inventory", 5, "1998-03-09 07:05:00", "x", "0 8",
                      "x", "1 3", "x", 22, null, "ADMIN", "2026-12-01 10:00:00", "No")") +
        kOk);
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  // Drops the list's own query, so that only the command sent by opening the window is left to
  // compare.
  srv->clearReceived();
  CSchedPropDlg* d = OpenProps(v, 0, "expire", kAcsOpen, kAcsDlg);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(CommandsLike("Query Sched"), (std::vector<std::string>{"Query Sched  expire Type=Admin Format=GUI "}));
  EXPECT_EQ(d->GetWindowText(), "expire - Properties");
  CWnd* p1 = d->Page(0);
  // The timing page is the second of this sheet, but the third of the client sheet, which has one
  // more page.
  CWnd* tp = d->Page(1);
  const auto& ti = vrt::sched::AdminTimingIds();
  EXPECT_EQ(T(p1, kAcsCmd), "expire inventory");
  EXPECT_EQ(p1->IsDlgButtonChecked(kAcsNo), BST_CHECKED);
  // The edits show the parts without leading zeros, 3/9 and 7:5, while the update command below
  // pads them to 03/09/1998 and 07:05.
  EXPECT_EQ(T(tp, ti.startMonth) + "/" + T(tp, ti.startDay) + "/" + T(tp, ti.startYear), "3/9/1998");
  EXPECT_EQ(T(tp, ti.startHour) + ":" + T(tp, ti.startMinute), "7:5");
  // 0 INDEFINITE: duration 1, its edit disabled; null expiration: Never,
  // the expiration edits disabled and showing the start date.
  EXPECT_EQ(T(tp, ti.duration), "1");
  EXPECT_FALSE(On(tp, ti.duration));
  EXPECT_TRUE(On(tp, ti.period));
  // The day code 22 of the answer.
  EXPECT_EQ(vrt::sched::SelectedText(tp, ti.day), "WEEKEND");
  EXPECT_EQ(tp->IsDlgButtonChecked(ti.never), BST_CHECKED);
  EXPECT_FALSE(On(tp, ti.expMonth));
  // With no expiration in the answer the year comes from the start date.
  EXPECT_EQ(T(tp, ti.expYear), "1998");

  // Opening changed nothing; Apply sends nothing.
  srv->clearReceived();
  // Filling the controls from the answer must not count as a change, or closing an untouched
  // window would look like losing edits and Apply would send an update.
  EXPECT_FALSE(d->AnyModified());
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(Seq().empty());

  // Active, a description with blanks and a double quote, a bad priority:
  // refused on the timing page, nothing sent.
  td.Click(p1->GetDlgItem(kAcsYes));
  td.Paste(p1->GetDlgItem(kAcsDesc), "say \"hi\" now");
  td.Paste(tp->GetDlgItem(ti.priority), "11");
  EXPECT_TRUE(d->AnyModified());
  // The box has to be announced before the click, because the click does not return until the box
  // is closed.
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [this](CDialog& box) { td.PressKey(&box, VK_RETURN); });
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // The timing page is checked before anything is sent, so a bad priority also holds back the
  // valid changes of the first page.
  EXPECT_TRUE(Seq().empty());
  // The sheet turns to the page with the refused field, here the timing page at index 1.
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 1);

  // Only the priority is typed again; the description and the active state must have survived the
  // refusal, as the command below carries them.
  td.Paste(tp->GetDlgItem(ti.priority), "2");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  const auto seq = Seq();
  // At least two: whatever follows the COMMIT is not looked at.
  ASSERT_GE(seq.size(), 2u);
  // Unchanged fields go out too, such as the command and the start. The description holds double
  // quotes and is therefore put in single quotes, while the command text gets double ones.
  // INDEFINITE leaves out Duration= and only its blank remains, and the missing expiration goes
  // out as Never.
  EXPECT_EQ(seq[0], (Sent{"Update Schedule expire Type=Admin CMD=\"expire inventory\" Description='say \"hi\" now' "
                          "Active=Yes   Priority=2 StartDate=03/09/1998 StartTime=07:05  DurUnits=INDEFINITE "
                          "Period=1 PerUnits=DAYS DayOfWeek=WEEKEND Expiration=Never ",
                          1, false}));
  // COMMIT takes the next number and is the one command here whose flag is true.
  EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

// Both windows open with the focus on the description, its whole text
// selected: what the user types first replaces it.
TEST_F(SchedPropTest, TheDescriptionOpensSelectedAndTypingReplacesIt) {
  // Serves both windows at once, since one test opens them in turn. The client window also asks
  // for its associated nodes, which needs the third rule.
  Serve(DetailRule("Query Sched  expire Type=Admin",
                   R"(null, "expire", "weekly expiry", "c", 0, null, "expire inventory", 5, "1998-03-09 07:05:00",
                      "x", "0 8", "x", "1 3", "x", 22, null, "ADMIN", "2026-12-01 10:00:00", "No")") +
        DetailRule("Query Sched STANDARD nightly ",
                   R"("STANDARD", "nightly", "nightly backup", "Incremental", 0, "", "", 5, "2000-01-01 00:00:00",
                      "x", "2 2", "x", "1 7", "x", 0, null, "ADMIN", "2026-12-01 10:00:00", null)") +
        R"({"prefix": "Query Assoc STANDARD nightly", "table": {"columns": [{"id": 814, "type": 1}],
            "rows": [["N1"]]}},)");
  struct Case {
    bool client;
    int desc;
    const char* text;
  } cases[] = {{false, kAcsDesc, "weekly expiry"}, {true, kBasDesc, "nightly backup"}};
  for (const Case& c : cases) {
    // Puts the description into failure messages, so that they tell which of the two windows
    // failed.
    SCOPED_TRACE(c.text);
    CVrtSchedView* v = c.client ? OpenBas() : OpenAcs();
    ASSERT_NE(v, nullptr);
    // The sheet of the first round is still open in the second, which does no harm because the two
    // kinds have different templates and OpenProps counts by template.
    CSchedPropDlg* d = c.client ? OpenProps(v, 1, "nightly", kBasOpen, kBasDlg)
                                : OpenProps(v, 0, "expire", kAcsOpen, kAcsDlg);
    ASSERT_NE(d, nullptr);
    auto* desc = dynamic_cast<CEdit*>(d->Page(0)->GetDlgItem(c.desc));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(vrt::TestDriver::Text(desc), c.text);
    EXPECT_TRUE(vrt::TestDriver::Focused(desc));
    int from = -1, to = -1;
    // Both start at -1, so a call that leaves them alone fails the checks below. Fully selected
    // means 0 to 13 for "weekly expiry" and 0 to 14 for "nightly backup".
    desc->GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, static_cast<int>(std::string(c.text).size()));
    // The key goes to the focused control and types a small z, as no Shift is held. With a bare
    // caret the old text would remain beside it.
    td.PressKey('Z');
    EXPECT_EQ(vrt::TestDriver::Text(desc), "z");
  }
}

TEST_F(SchedPropTest, ARefusedApplyIsLoggedAsTheWindowsFailedApply) {
  // The refusal takes the place of the accepting rules; the update is the first command of Apply,
  // so the run ends there.
  Serve(DetailRule("Query Sched  expire Type=Admin",
                   R"(null, "expire", "", "c", 0, null, "expire inventory", 5, "1998-03-09 07:05:00", "x", "0 8",
                      "x", "1 3", "x", 22, null, "ADMIN", "2026-12-01 10:00:00", "No")") +
        Refuse("Update Schedule ", "KWR2712E UPDATE SCHEDULE: Schedule expire is in use."));
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  CSchedPropDlg* d = OpenProps(v, 0, "expire", kAcsOpen, kAcsDlg);
  ASSERT_NE(d, nullptr);
  // Apply sends nothing for an unchanged sheet, so something has to be changed first.
  td.Paste(d->Page(0)->GetDlgItem(kAcsDesc), "changed");
  ExpectTitled("Properties", "is in use");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // Nothing pending means that the announced message did appear and was closed.
  EXPECT_EQ(td.PendingModals(), 0u);
  // A refused update leaves the sheet modified, so the input is kept and Apply can be tried again.
  EXPECT_TRUE(d->AnyModified());
  // 25008 after the failed step.
  EXPECT_NE(ReadFile(vrt::testdirs::scratchDir() + "/vrterror.log")
                .find("CCSACSPropDlg::OnApply APPLY_PBFKA: ApplySchedNBProp failed with return code"),
            std::string::npos);
  // The list window closes the changed sheet without asking.
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
}

TEST_F(SchedPropTest, AdministrativeCommandIsRequired) {
  // Here the expiration is a date and the active state is "Yes", the opposite of the first test's
  // answer.
  Serve(DetailRule("Query Sched  expire Type=Admin",
                   R"(null, "expire", "d", "c", 0, null, "expire inventory", 5, "1998-03-09 07:05:00", "x", "1 2",
                      "x", "1 3", "x", 70, "2027-01-31 00:00:00", "ADMIN", "2026-12-01 10:00:00", "Yes")") +
        kOk);
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  CSchedPropDlg* d = OpenProps(v, 0, "expire", kAcsOpen, kAcsDlg);
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  EXPECT_EQ(p1->IsDlgButtonChecked(kAcsYes), BST_CHECKED);
  // Empties the required field directly, without typing.
  p1->GetDlgItem(kAcsCmd)->SetWindowText("");
  srv->clearReceived();
  ExpectTitled("Vorn System Administrator", "required");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // The empty command is found before any traffic, so not even the update goes out.
  EXPECT_TRUE(Seq().empty());
  // Reset brings the command back without server traffic.
  td.Click(d->GetDlgItem(kAcsReset));
  td.Pump();
  // The text comes back from the values loaded on opening, not from a new query.
  EXPECT_EQ(T(p1, kAcsCmd), "expire inventory");
  EXPECT_TRUE(Seq().empty());
  // After Reset the sheet counts as unchanged, so the close below meets no dialog.
  EXPECT_FALSE(d->AnyModified());
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

TEST_F(SchedPropTest, ClientScheduleUpdatesThenAssociatesAndPrintsWhole) {
  const std::string longNode(64, 'L');
  // The node names arrive in a single cell, separated by blanks, and the window has to split them;
  // the 64-character name makes the line long for the print. The action text says Incremental
  // while the code beside it is 7.
  Serve(DetailRule("Query Sched STANDARD nightly ",
                   R"("STANDARD", "nightly", "", "Incremental", 7, "-subdir=yes", "/home/* /etc/*", 5,
                      "2000-01-01 00:00:00", "x", "2 2", "x", "1 7", "x", 0, "2027-06-30 00:00:00", "ADMIN",
                      "2026-12-01 10:00:00", null)") +
        R"({"prefix": "Query Assoc STANDARD nightly", "table": {"columns": [{"id": 814, "type": 1}],
            "rows": [["N1 N2 )" + longNode + R"("]]}},)" + kOk);
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  CSchedPropDlg* d = OpenProps(v, 1, "nightly", kBasOpen, kBasDlg);
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  CWnd* p2 = d->Page(1);
  CWnd* tp = d->Page(2);
  const auto& ti = vrt::sched::ClientTimingIds();
  EXPECT_EQ(d->GetWindowText(), "nightly - Properties");
  // The code decides, not the text "Incremental" of the same answer.
  EXPECT_EQ(vrt::sched::SelectedText(p2, kBasAction), "COMMAND");  // code 7
  EXPECT_EQ(vrt::sched::SelectedText(tp, ti.perUnit), "ONETIME");
  // A one-time schedule has no period to repeat after, so its edit is disabled.
  EXPECT_FALSE(On(tp, ti.period));
  EXPECT_EQ(vrt::sched::SelectedText(tp, ti.day), "SUNDAY");
  // The answer holds an expiration date, so the expiration edits are open, unlike those of a
  // schedule that never expires.
  EXPECT_TRUE(On(tp, ti.expMonth));
  auto* nodes = dynamic_cast<CListBox*>(p1->GetDlgItem(kBasNodes));
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(nodes->GetCount(), 3);

  // The print: every line whole, the long node list included.
  const std::string file = testing::TempDir() + "sched_prop_print.txt";
  // Removes a file that an earlier, aborted run may have left.
  std::remove(file.c_str());
  {
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The print takes its values from the open sheet; 0 is its result on success.
    CSchedPropPrtDlg prt(d);
    EXPECT_EQ(prt.PrintProp(f), 0);
    // Closed before the file is read back, as buffered output could otherwise still be missing
    // from it.
    std::fclose(f);
  }
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  // Labels are cut at 25 characters, hence "Period between startup wi", and padded to one column.
  // Dates and times appear as the edits show them, 1/1/2000 and 0:0, but the last update has the
  // list's padded form with its closing blank. The nodes are in list order, the long name first,
  // although the server named it last.
  EXPECT_EQ(ss.str(), "nightly - Properties\n--------------------\n"
                      "Policy domain             : STANDARD\n"
                      "Schedule name             : nightly\n"
                      "Description               : \n"
                      "Last update by            : ADMIN\n"
                      "Last update date/time     : 12/01/2026 10:00:00 \n"
                      "Associated nodes          : " + longNode + ",N1,N2\n"
                      "Overriding client options : -subdir=yes\n"
                      "Objects                   : /home/* /etc/*\n"
                      "Action                    : COMMAND\n"
                      "Start date                : 1/1/2000\n"
                      "Start time                : 0:0\n"
                      "Length of startup window  : 2 HOURS\n"
                      "Period between startup wi : 1 ONETIME\n"
                      "Day of the week           : SUNDAY\n"
                      "Priority                  : 5\n"
                      "Expiration date           : 6/30/2027\n");
  std::remove(file.c_str());

  // Remove N2, keep the rest: the whole schedule, then the removal.
  nodes->SetSel(nodes->FindStringExact(-1, "N2"), TRUE);
  // Selecting an entry from code sends no notification, so without this call the delete button
  // would not learn of the selection.
  d->BasPg1()->UpdateDeleteButton();  // what the selection change runs
  td.Click(p1->GetDlgItem(kBasDelNode));
  td.Pump();
  // The entry leaves the list box at once; the server hears of it only on Apply.
  EXPECT_EQ(nodes->GetCount(), 2);
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 3u);
  // ONETIME leaves out Period= just as INDEFINITE leaves out Duration= in the administrative test.
  // The empty description is still sent, as a pair of quotes, and 0:0 goes out as 00:00.
  EXPECT_EQ(seq[0], (Sent{"Update Schedule STANDARD nightly Description=\"\" ACTion=COMMAND OPTions=\"-subdir=yes\" "
                          "Objects=\"/home/* /etc/*\" Priority=5 StartDate=01/01/2000 StartTime=00:00 Duration=2 "
                          "DurUnits=HOURS  PerUnits=ONETIME DayOfWeek=SUNDAY Expiration=06/30/2027 ",
                          1, false}));
  // Only the difference is sent: N2 is removed, and the two nodes that stay are not named again.
  // The schedule itself comes first and the COMMIT last.
  EXPECT_EQ(seq[1], (Sent{"Delete Association STANDARD nightly N2 ", 2, false}));
  EXPECT_EQ(seq[2], (Sent{"COMMIT", 3, true}));
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

// The properties window's node picker: a domain without matching nodes
// leaves an empty list and no message; an empty pattern is refused and
// keeps the list; Cancel hands nothing over; the picked node goes out as
// an association on Apply.
TEST_F(SchedPropTest, PickerOnAnEmptyServerAndPickedNodeAssociatedOnApply) {
  // The two node queries are matched exactly: X* finds nothing and answers with code 11, * answers
  // N5 and n1. The second differs from the associated N1 only in case.
  Serve(DetailRule("Query Sched STANDARD nightly ",
                   R"("STANDARD", "nightly", "", "Incremental", 1, "", "", 5, "2000-01-01 00:00:00", "x", "1 2",
                      "x", "1 4", "x", 0, null, "ADMIN", "2026-12-01 10:00:00", null)") +
        R"({"prefix": "Query Assoc STANDARD nightly", "table": {"columns": [{"id": 814, "type": 1}],
            "rows": [["N1"]]}},
          {"exact": "Query Node X* Domain=STANDARD", "returnCode": 11, "messages": ["KWR2034E QUERY NODE: No match."]},
          {"exact": "Query Node * Domain=STANDARD", "table": {"columns": [{"id": 700, "type": 1}],
            "rows": [["N5"], ["n1"]]}},)" + kOk);
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  CSchedPropDlg* d = OpenProps(v, 1, "nightly", kBasOpen, kBasDlg);
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  ASSERT_TRUE(On(p1, kBasAddNodes));

  using N = CVrtCSBASAddNodeDlg;
  // The handler may hold references to the test's locals, because it runs during the click on the
  // add button further down, before they go out of scope.
  td.ExpectModal(vrt::ModalMatch::Template(N::IDD), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "nightly - Add Node Associations");
    auto* lb = dynamic_cast<CListBox*>(dlg.GetDlgItem(N::kNodes));
    ASSERT_NE(lb, nullptr);
    td.Paste(dlg.GetDlgItem(N::kPattern), "X*");
    td.Click(dlg.GetDlgItem(N::kInclude));
    EXPECT_EQ(lb->GetCount(), 0);
    // With no entries there is nothing to select, so both buttons are disabled.
    EXPECT_FALSE(On(&dlg, N::kSelectAll));
    EXPECT_FALSE(On(&dlg, N::kDeselectAll));
    td.Paste(dlg.GetDlgItem(N::kPattern), "*");
    td.Click(dlg.GetDlgItem(N::kInclude));
    // Inside the handler a failed ASSERT leaves only the handler, not the test.
    ASSERT_EQ(lb->GetCount(), 2);
    // An empty pattern: the validator's message, nothing sent, the list kept.
    dlg.GetDlgItem(N::kPattern)->SetWindowText("");
    srv->clearReceived();
    // A message on top of the open picker: it is announced from within the picker's own handler.
    ExpectTitled("Vorn System Administrator", "required");
    td.Click(dlg.GetDlgItem(N::kInclude));
    EXPECT_TRUE(Seq().empty());
    EXPECT_EQ(lb->GetCount(), 2);
    // Selects both nodes before cancelling, so that the check after the dialog proves that Cancel
    // drops a real selection.
    td.Click(dlg.GetDlgItem(N::kSelectAll));
    td.Click(dlg.GetDlgItem(N::kCancel));
  });
  td.Click(p1->GetDlgItem(kBasAddNodes));
  td.Pump();
  EXPECT_EQ(vrt::sched::ListedNames(p1, kBasNodes), (std::vector<std::string>{"N1"}));

  td.ExpectModal(vrt::ModalMatch::Template(N::IDD), [&](CDialog& dlg) {
    // No pattern is typed this time. The picker opens anew with "*", the one pattern that the
    // rules answer with nodes.
    td.Click(dlg.GetDlgItem(N::kInclude));
    td.Click(dlg.GetDlgItem(N::kSelectAll));
    td.Click(dlg.GetDlgItem(N::kAdd));
  });
  td.Click(p1->GetDlgItem(kBasAddNodes));
  td.Pump();
  // Both nodes were picked, but n1 counts as the N1 already listed, so only N5 is added.
  EXPECT_EQ(vrt::sched::ListedNames(p1, kBasNodes), (std::vector<std::string>{"N1", "N5"}));
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // Picks out the associations only, so the update and the COMMIT sent by the same Apply do not
  // matter here.
  const auto assoc = SentLike("Define Association ");
  ASSERT_EQ(assoc.size(), 1u);
  // N1 was associated when the window opened and is not sent again.
  EXPECT_EQ(std::get<0>(assoc[0]), "Define Association STANDARD nightly N5 ");
  EXPECT_TRUE(SentLike("Delete Association ").empty());
  // Checks inside the picker run in handlers, so the driver's own list of failures is looked at as
  // well.
  EXPECT_TRUE(td.Failures().empty());
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

}  // namespace
}  // namespace schedtest
