// The schedule list windows against the test server: their queries from
// the remembered criteria, columns, sorting, menu states and print files.
#include "sched_fixture.h"

namespace schedtest {
namespace {

using Col = std::vector<std::string>;

// The node pattern counts only when the third value is something other than "Yes": with "Yes" the
// N1 of the second case is dropped, with "yes" it is sent as Nodes=N1. A third value never written
// acts like "Yes", as the first command has no Nodes= either. The blanks at the end belong to the
// expected text, three without Nodes= and one with it.
TEST_F(SchedTest, ClientScheduleQueryFollowsTheCriteria) {
  // Domain, schedule, every schedule or not, node pattern.
  const CriteriaCaseN cases[] = {
      {{nullptr, nullptr, nullptr, nullptr}, "Query Sched * *   "},  // never written
      {{"STANDARD", "WEEK?Y", "Yes", "N1"}, "Query Sched STANDARD WEEK?Y   "},
      {{"*", "*", "No", "N1*"}, "Query Sched * * Nodes=N1* "},
      {{"*", "*", "No", "*"}, "Query Sched * * Nodes=* "},
      {{"*", "*", "yes", "N1"}, "Query Sched * * Nodes=N1 "},  // only "Yes" means every schedule
      // What is not a pattern is "*".
      {{"A B", "X,Y", "No", "N 1"}, "Query Sched * * Nodes=* "},
      {{"", "A*_b.c-d+e&f", "No", ""}, "Query Sched * A*_b.c-d+e&f Nodes=* "},
  };
  // Same order as the values of a case: domain, schedule, every schedule or not, node pattern.
  // Swapping two entries would write the values under the wrong criteria.
  const UINT ids[] = {kCritCssPd, kCritCssSched, vrt::kCritCssAllNode, kCritCssAssoNode};
  ExpectQueries<CVrtCSBASDoc>(ids, cases, 4);
}

// One criterion only, under the same pattern rule as the client query: "BACK UP" holds a blank, is
// no pattern, and turns into "*".
TEST_F(SchedTest, AdministrativeScheduleQueryFollowsTheCriterion) {
  const CriteriaCaseN cases[] = {
      {{nullptr}, "Query Schedule * Type=Admin "},
      {{"BACK*"}, "Query Schedule BACK* Type=Admin "},
      {{"BACK UP"}, "Query Schedule * Type=Admin "},
  };
  const UINT ids[] = {kCritCsasSched};
  ExpectQueries<CVrtCSACSDoc>(ids, cases, 3);
}

TEST_F(SchedTest, ClientSchedulesShowTheirColumnsAndSort) {
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  // Opening the window also enters the view in its slot of openViews.
  EXPECT_EQ(openViews[kSlotCSBAS], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Backup/Archive Schedules");
  const std::vector<std::pair<std::string, int>> cols = {
      {"Policy Domain", 160}, {"Schedule Name", 120}, {"Action", 70}, {"Start Date/Time", 120},
      {"Length of Startup Window", 60}, {"Period Between Startup Windows", 60}, {"Day", 70}};
  ASSERT_EQ(v->m_listCtrl.GetColumnCount(), 7);
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(v->m_listCtrl.GetColumnHeading(c), cols[c].first);
    // The listed width is a minimum. A long heading such as "Length of Startup Window" over a
    // nominal 60 gets the width the heading needs when that is larger than the scaled 60.
    EXPECT_EQ(v->m_listCtrl.GetColumnWidth(c),
              std::max(ScaleColumnWidth(cols[c].second), v->m_listCtrl.GetHeaderFitWidth(c)));
  }
  using Row = std::vector<std::string>;
  // Before any sort the rows stand in the server's order. The start text ends in a blank, in the
  // place where a twelve-hour clock puts A or P.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (Row{"STANDARD", "nightly", "Incremental", "12/31/2026 23:30:00 ", "1 H", "1 D", "Any"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2), (Row{"ENG", "Archive", "Archive", "", "1 H", "1 M", "Weekday"}));
  // Latest start first, across the year's end; no start last.
  ASSERT_TRUE(td.InvokeCommand(frame, kBasSortStart));
  // Sorted by the shown text, 12/31/2026 would come above 01/02/2027; by date it comes third. The
  // names alone cannot tell the two WEEKLY rows apart, so the domains are checked too: January 2
  // (STANDARD2) stands before January 1 (STANDARD).
  EXPECT_EQ(Column(v, 1), (Col{"WEEKLY", "WEEKLY", "nightly", "Archive"}));
  EXPECT_EQ(Column(v, 0), (Col{"STANDARD2", "STANDARD", "STANDARD", "ENG"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBasSortName));
  // Case is ignored: by bytes "WEEKLY" would come before "nightly".
  EXPECT_EQ(Column(v, 1), (Col{"Archive", "nightly", "WEEKLY", "WEEKLY"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBasSortDay));
  // Alphabetical without regard to case; by bytes "saturday" would come last, after "Weekday".
  EXPECT_EQ(Column(v, 6), (Col{"Any", "saturday", "Sunday", "Weekday"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBasSortDomain));
  EXPECT_EQ(Column(v, 0), (Col{"ENG", "STANDARD", "STANDARD", "STANDARD2"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBasSortAction));
  EXPECT_EQ(Column(v, 2), (Col{"Archive", "Incremental", "Incremental", "Selective"}));
  // The length and period headers sort nothing.
  const Col before = Column(v, 1);
  // The clicks are compared with the order that the action sort left behind.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 4);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 5);
  EXPECT_EQ(Column(v, 1), before);
}

TEST_F(SchedTest, StartsSortByTheirDatesWhateverTheDateAndTimeFormats) {
  // Day-month-year and a twelve-hour clock: the texts no longer sort.
  NLApplyDateFormat(2, false);
  NLApplyTimeFormat(4, false);
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kBasSortStart));
  // As texts, latest first, "31-12-2026" would lead; by date it comes after both January starts.
  // The row without a start stays last with an empty text.
  EXPECT_EQ(Column(v, 3), (Col{"02-01-2027 01:00:00A", "01-01-2027 00:15:00A", "31-12-2026 11:30:00P", ""}));
}

TEST_F(SchedTest, AdministrativeSchedulesShowTheirColumnsAndSort) {
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotCSACS], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Administrative Command Schedules");
  const Col heads = {"Schedule Name", "Start Date/Time", "Length of Startup Window", "Period Between Startup Windows",
                     "Day"};
  ASSERT_EQ(v->m_listCtrl.GetColumnCount(), 5);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(v->m_listCtrl.GetColumnHeading(c), heads[c]);
  using Row = std::vector<std::string>;
  // The row shows its second cell and its last four.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0), (Row{"expire", "12/14/2026 03:00:00 ", "1 H", "1 D", "Any"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsSortName));
  EXPECT_EQ(Column(v, 0), (Col{"BACKUPDB", "expire", "Migrate"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsSortStart));
  // Latest start first gives the same column as the name sort here: BACKUPDB starts on December
  // 15, expire on December 14, Migrate on November 1.
  EXPECT_EQ(Column(v, 0), (Col{"BACKUPDB", "expire", "Migrate"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsSortDay));
  EXPECT_EQ(Column(v, 4), (Col{"Any", "Friday", "Weekday"}));
}

TEST_F(SchedTest, MenuStatesFollowTheSelection) {
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  // Commands that work on selected schedules are grayed while nothing is selected; Add needs no
  // selection.
  for (UINT id : {kBasOpen, kBasCopy, kBasPrint, kBasDelete}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  EXPECT_EQ(MenuEnabled(kBasAdd), 1);
  for (UINT id : {kBasInclude, kBasRefresh, kBasSortStart, kBasSortDay}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  // Two rows carry this name, so the commands, Open among them, are checked with a selection of
  // two.
  SelectWhere(v, 1, {"WEEKLY"});
  for (UINT id : {kBasOpen, kBasCopy, kBasPrint, kBasDelete}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  EXPECT_EQ(MenuEnabled(kBasAdd), 1);
  ASSERT_TRUE(td.InvokeCommand(frame, kBasHelpTask));
  // Asserted rather than expected, as back() on an empty vector is undefined.
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98711u);

  // Nothing matched: an empty list, no message, the sort commands grayed.
  RegWriteCriteria(kCritCssSched, "NONE*");
  // This rule has the same prefix as the general client rule that Serve adds, so only its earlier
  // place lets the refusal answer the refresh.
  Serve(R"({"prefix": "Query Sched ", "returnCode": 11, "messages": ["KWR2034E QUERY SCHEDULE: No match."]},)");
  ASSERT_TRUE(td.InvokeCommand(frame, kBasRefresh));
  td.Pump();
  // Return code 11 with its message line raises no dialog; the list is simply emptied.
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  // The sort commands were enabled above with nothing selected, so it is the empty list that grays
  // them now.
  for (UINT id : {kBasCopy, kBasPrint, kBasDelete, kBasSortName, kBasSortStart}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "0 of 0 selected");
}

TEST_F(SchedTest, PrintsTheAdministrativeSchedulesAsListed) {
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsSortName));
  // Leaves out expire, which lies between the two after the name sort; the file must hold the
  // selected rows only, in list order.
  SelectWhere(v, 0, {"BACKUPDB", "Migrate"});
  const std::string path = PrintPath("acslist");
  PrintList(kAcsPrint, path, "Administrative Command Schedules - Print to File", 2);
  // Each column is as wide as its longest text, heading or cell, plus one blank. The names take 13
  // + 1 from the heading "Schedule Name", the starts 20 + 1 from the cells, whose own last blank
  // counts, and the days 7 + 1 from "Weekday".
  const std::string expected =
      "\n" + std::string(80, '=') + "\n" +
      "Administrative Command Schedules \n"
      "--------------------------------\n"
      "Schedule Name Start Date/Time      Length of Startup Window Period Between Startup Windows Day     \n"
      "---------------------------------------------------------------------------------------------------\n"
      "BACKUPDB      12/15/2026 02:00:00  1 H                      1 D                            Weekday \n"
      "Migrate       11/01/2026 12:00:00  2 H                      1 W                            Friday  \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

TEST_F(SchedTest, PrintsTheClientSchedulesWithADelimiter) {
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  const std::string path = PrintPath("baslist");
  // Print with delimiter, comma.
  PrintList(kBasPrint, path, "Backup/Archive Schedules - Print to File", 1, {1988, 1982});
  // Each field is followed by the delimiter, the last one of a line included. No sort has run, so
  // nightly, the server's first row, comes directly after the headings.
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("Backup/Archive Schedules,\n"
                      "Policy Domain,Schedule Name,Action,Start Date/Time,Length of Startup Window,"
                      "Period Between Startup Windows,Day,\n"
                      "STANDARD,nightly,Incremental,12/31/2026 23:30:00 ,1 H,1 D,Any,\n"),
            std::string::npos)
      << text;
  // The null start leaves an empty field between two commas, so the fields after it keep their
  // places.
  EXPECT_NE(text.find("ENG,Archive,Archive,,1 H,1 M,Weekday,\n"), std::string::npos) << text;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace schedtest
