// The activity log and volume history windows against the test server:
// queries from their criteria, rows, sorts, the Include dialogs with their
// date and time rows, the volume history's Backup and Delete dialogs, and
// the criteria forgotten when a window closes.
#include "srv_fixture.h"

namespace srvtest {
namespace {

using Col = std::vector<std::string>;
using listtest::Sent;
using D = CALogIncludeDlg;
using H = CVHistIncludeDlg;

// ---- activity log ---------------------------------------------------------------------

TEST_F(SrvTest, ActivityLogQueryFollowsItsSixCriteria) {
  // The n-th value of a case goes with the n-th id here, so the two tables have to be reordered
  // together: begin date and time, end date and time, message number, search text.
  const UINT ids[] = {kCritALogFDate, kCritALogFTime, kCritALogTDate, kCritALogTTime, kCritALogMsgId, kCritALogMsgTxt};
  // A criterion that is unset still leaves blanks in the command, so the expected texts must match
  // blank for blank. With only the end date, end time and message number in effect, five blanks
  // precede EndDate= and three follow MsgNo=2034. A null value and a "*" have the same effect.
  const CriteriaCaseN cases[] = {
      {{}, "Query Actlog             "},  // thirteen blanks
      {{"12/03/2026", "09:05", nullptr, nullptr, nullptr, nullptr},
       "Query Actlog BeginDate=12/03/2026 BeginTime=09:05         "},
      {{"*", "*", "12/14/2026", "10:00", "2034", nullptr},
       "Query Actlog     EndDate=12/14/2026 EndTime=10:00 MsgNo=2034   "},
      // Bad stored values count as "*".
      {{"12/3/2026", "9:05", "today", "10:00:00", "20*", "*"}, "Query Actlog             "},
      // The search text stays one value.
      {{"*", "*", "*", "*", "*", "disk full"}, "Query Actlog           Search=\"disk full\" "},
      {{nullptr, nullptr, nullptr, nullptr, nullptr, "a=b MsgNo=1"}, "Query Actlog           Search=\"a=b MsgNo=1\" "},
  };
  ExpectQueries<CVrtALogDoc>(ids, cases, 3);
}

TEST_F(SrvTest, ActivityLogShowsOneBlankDateTimesAndSortsNewestFirst) {
  // OpenOf clears the commands received once the window is open, so the query sent by opening it
  // does not count in later checks.
  auto* v = OpenOf<CVrtALogView>(alogTmpl);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Actitvity Log");
  ExpectTitles(v, {"Date and Time", "Message"}, {150, 1550});
  // Before any sort the rows stand as the server sent them, which is not in date order. The sent
  // "2026-12-14 09:05:00" is shown month first and with one trailing blank.
  EXPECT_EQ(v->m_listCtrl.GetItemText(0, 0), "12/14/2026 09:05:00 ");
  // Newest first puts 10:00:00 before 09:05:00 of the same day, and the row of the day before goes
  // last.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdALogSortDate));
  EXPECT_EQ(Column(v, 0), (Col{"12/14/2026 10:00:00 ", "12/14/2026 09:05:00 ", "12/13/2026 23:59:59 "}));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdALogSortMessage));
  // The message sort runs upward by text, so KWR0405I comes first although it was sent last.
  EXPECT_EQ(Column(v, 1)[0], "KWR0405I Session 17 ended for node NODEA.");
  EXPECT_EQ(Column(v, 1)[2], "kwr2017I Administrator ADMIN issued command: QUERY ACTLOG");

  // Serve puts the given rules ahead of the standard ones, so this failure answers the query in
  // place of the activity log's table.
  Serve(FailRule("Query Actlog", "KWR2034E QUERY ACTLOG: No match found using this criteria."));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdALogRefresh));
  td.Pump();
  // A failure that only says nothing matched opens no message box, but it does empty the list: the
  // three rows shown before are gone.
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
}

TEST_F(SrvTest, ActivityLogIncludePrefillsAndRollsBackOverMidnight) {
  // The texts are compared as the fields show them, without leading zeros: nine o'clock is "9" and
  // "0", not "09" and "00".
  struct Case {
    const char* server;
    std::vector<std::string> begin, end;  // month day year hour minute
  };
  // The end row is the server's time and the begin row one hour earlier, with the borrow carried
  // through day, month and year. From 00:05 on 1 January 2027 the begin becomes 23:05 on 31
  // December 2026.
  const Case cases[] = {
      {"2026-12-14 10:00:00", {"12", "14", "2026", "9", "0"}, {"12", "14", "2026", "10", "0"}},
      {"2026-12-14 00:20:00", {"12", "13", "2026", "23", "20"}, {"12", "14", "2026", "0", "20"}},
      {"2027-01-01 00:05:00", {"12", "31", "2026", "23", "5"}, {"1", "1", "2027", "0", "5"}},
  };
  auto* v = OpenOf<CVrtALogView>(alogTmpl);
  ASSERT_NE(v, nullptr);
  // Both id tables follow the field order of Case, so one index serves the dialog's fields and the
  // expected texts.
  const int begin[] = {D::kBeginMonth, D::kBeginDay, D::kBeginYear, D::kBeginHour, D::kBeginMinute};
  const int end[] = {D::kEndMonth, D::kEndDay, D::kEndYear, D::kEndHour, D::kEndMinute};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    // The new time must be served before the command, because the dialog fills its rows from the
    // server's time as it opens.
    Serve("", c.server);
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdALogInclude));
    auto* dlg = Open<D>(D::IDD);
    ASSERT_NE(dlg, nullptr);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Text(dlg, begin[i]), c.begin[static_cast<std::size_t>(i)]);
      EXPECT_EQ(Text(dlg, end[i]), c.end[static_cast<std::size_t>(i)]);
      // Nothing stored: both boxes set, both rows disabled.
      EXPECT_FALSE(dlg->GetDlgItem(begin[i])->IsWindowEnabled());
      EXPECT_FALSE(dlg->GetDlgItem(end[i])->IsWindowEnabled());
    }
    // Their spin buttons with them.
    for (int id : {D::kBeginDateSpin, D::kBeginTimeSpin, D::kEndDateSpin, D::kEndTimeSpin})
      EXPECT_FALSE(dlg->GetDlgItem(id)->IsWindowEnabled()) << id;
    // While a box is set its row only shows the time. What gets stored for that row is "*", as the
    // next test sees for the end date.
    EXPECT_EQ(dlg->IsDlgButtonChecked(D::kOneHourBefore), 1u);
    EXPECT_EQ(dlg->IsDlgButtonChecked(D::kCurrent), 1u);
    // Open takes the last dialog of the template, so each pass closes its own. The next pass then
    // looks at one filled from its own server time.
    dlg->SendMessage(WM_CLOSE);
    td.Pump();
  }
}

TEST_F(SrvTest, ActivityLogIncludeWritesTheRowsItSends) {
  auto* v = OpenOf<CVrtALogView>(alogTmpl);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdALogInclude));
  auto* dlg = Open<D>(D::IDD);
  ASSERT_NE(dlg, nullptr);
  // The message number is checked whatever the boxes say.
  td.Paste(dlg->GetDlgItem(D::kMsgNo), "1*");
  // The answer to the box has to be registered before the click that brings the box up. The same
  // order holds wherever a message is expected in these tests.
  ExpectMessage("character that is not allowed");
  td.Click(dlg->GetDlgItem(D::kApply));
  td.Pump();
  // The refusal comes before anything is stored or sent: no query went out and the remembered
  // number is still "*".
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Remembered(kCritALogMsgId), "*");

  // Clearing the box enables the begin row; its values are written.
  td.Click(dlg->GetDlgItem(D::kOneHourBefore));
  EXPECT_TRUE(dlg->GetDlgItem(D::kBeginMonth)->IsWindowEnabled());
  EXPECT_TRUE(dlg->GetDlgItem(D::kBeginDateSpin)->IsWindowEnabled());
  EXPECT_TRUE(dlg->GetDlgItem(D::kBeginTimeSpin)->IsWindowEnabled());
  // Each box governs its own row. The box for the current time is still set, so the end row and
  // its spin buttons stay disabled.
  EXPECT_FALSE(dlg->GetDlgItem(D::kEndTimeSpin)->IsWindowEnabled());
  // The day, hour and minute are typed with one digit on purpose. Storing pads them, so "3"
  // becomes 03 in the date, and "9" with "5" becomes 09:05. The query accepts only the padded
  // form.
  const std::pair<int, const char*> typed[] = {{D::kBeginMonth, "12"}, {D::kBeginDay, "3"}, {D::kBeginYear, "2026"},
                                               {D::kBeginHour, "9"},   {D::kBeginMinute, "5"}, {D::kMsgNo, "2034"},
                                               {D::kSearch, "disk full"}};
  for (const auto& [id, text] : typed) td.Paste(dlg->GetDlgItem(id), text);
  // Apply stores and queries but leaves the dialog open, and the cases below go on using the same
  // dialog.
  td.Click(dlg->GetDlgItem(D::kApply));
  td.Pump();
  EXPECT_EQ(Remembered(kCritALogFDate), "12/03/2026");
  EXPECT_EQ(Remembered(kCritALogFTime), "09:05");
  // The end row was filled in on the screen but disabled, so "*" is stored and not the server's
  // time.
  EXPECT_EQ(Remembered(kCritALogTDate), "*");
  EXPECT_EQ(Texts(),
            (Col{"Query Actlog BeginDate=12/03/2026 BeginTime=09:05     MsgNo=2034 Search=\"disk full\" "}));

  // Both rows sent: the end may equal the begin, not lie before it.
  td.Click(dlg->GetDlgItem(D::kCurrent));
  struct Case {
    const char* hour;
    const char* minute;
    bool ok;
  };
  // The begin is fixed at 10:00 on 12/14/2026. An end at 10:00 passes and one at 9:59 on the same
  // day is refused.
  const Case cases[] = {{"10", "0", true}, {"9", "59", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
    // All ten fields are written on each pass, so a case does not depend on what the one before
    // left in the dialog.
    const std::pair<int, const char*> row[] = {{D::kBeginMonth, "12"}, {D::kBeginDay, "14"}, {D::kBeginYear, "2026"},
                                               {D::kBeginHour, "10"},  {D::kBeginMinute, "0"}, {D::kEndMonth, "12"},
                                               {D::kEndDay, "14"},     {D::kEndYear, "2026"},  {D::kEndHour, c.hour},
                                               {D::kEndMinute, c.minute}};
    for (const auto& [id, text] : row) td.Paste(dlg->GetDlgItem(id), text);
    // Clearing here makes the count below cover this pass alone: one query when the times are
    // accepted, none when they are refused.
    srv->clearReceived();
    if (!c.ok) ExpectMessage("before the begin");
    td.Click(dlg->GetDlgItem(D::kApply));
    td.Pump();
    EXPECT_EQ(Texts().size(), c.ok ? 1u : 0u);
    // This holds for both passes. The first stores 10:00, and the refused second must leave it
    // there instead of storing 09:59.
    EXPECT_EQ(Remembered(kCritALogTTime), "10:00");
    if (!c.ok) {
      // A refusal puts the focus on the first field of the begin row, ready for correction.
      EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(D::kBeginMonth));
    }
  }

  // Closing the window forgets the dates and times, not the rest.
  v->GetParentFrame()->DestroyWindow();
  // The Include dialog was still open when its window was destroyed. It has to go as well, since
  // it belongs to that window.
  td.Pump();
  EXPECT_TRUE(Dialogs(D::IDD).empty());
  for (UINT id : {kCritALogFDate, kCritALogFTime, kCritALogTDate, kCritALogTTime}) EXPECT_EQ(Remembered(id), "*");
  EXPECT_EQ(Remembered(kCritALogMsgId), "2034");
  EXPECT_EQ(Remembered(kCritALogMsgTxt), "disk full");
}

TEST_F(SrvTest, ActivityLogPrintsDateAndMessage) {
  auto* v = OpenOf<CVrtALogView>(alogTmpl);
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("aloglist");
  // All three rows are selected before printing, and the file below holds all three in the order
  // the server sent them, as no sort was made.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  PrintList(kCmdALogPrint, path, "Actitvity Log - Print to File", 1);
  // The widths follow from the texts. A date takes 20 characters with its trailing blank and the
  // longest message 57, and one blank follows each column, so a row is 79 characters long. The
  // title is underlined to its own length of 13.
  const std::string expected =
      "\n" + std::string(80, '=') + "\n" +
      "Actitvity Log \n"
      "-------------\n"
      "Date and Time        Message                                                   \n"
      "-------------------------------------------------------------------------------\n"
      "12/14/2026 09:05:00  KWR0407I Session 17 started for node NODEA.               \n"
      "12/13/2026 23:59:59  kwr2017I Administrator ADMIN issued command: QUERY ACTLOG \n"
      "12/14/2026 10:00:00  KWR0405I Session 17 ended for node NODEA.                 \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

// ---- volume history -------------------------------------------------------------------

TEST_F(SrvTest, VolumeHistoryQueryFollowsItsCriteriaAndTheServerLevel) {
  // Here both dates come before both times, unlike the activity log's ids. The parameters stand in
  // the query in this same order.
  const UINT ids[] = {kCritVHistSDate, kCritVHistEDate, kCritVHistSTime, kCritVHistETime, kCritVHistVolType};
  // The volume kind is stored as a digit and sent as a word: "1" is DBBackup, "2" Export and "5"
  // STGDelete. An unset kind or an unknown one such as "9" gives Type=All. Dates and times without
  // their leading zeros are dropped, so "1/1/1993" and "0:00" leave only blanks.
  const CriteriaCaseN cases[] = {
      {{}, "Query VolHistory         Type=All "},
      {{"01/01/1993", "12/14/2026", "00:00", "10:00", "2"},
       "Query VolHistory BeginDate=01/01/1993 EndDate=12/14/2026 BeginTime=00:00 EndTime=10:00 Type=Export "},
      {{"*", "*", "*", "*", "1"}, "Query VolHistory         Type=DBBackup "},
      {{nullptr, nullptr, nullptr, nullptr, "5"}, "Query VolHistory         Type=STGDelete "},
      {{"1/1/1993", nullptr, "0:00", nullptr, "9"}, "Query VolHistory         Type=All "},
  };
  ExpectQueries<CVrtVHistDoc>(ids, cases, 3);
  // The stored digit does not change with the server level, only the word sent for it. At level
  // 2.0 the "1" that gave DBBackup above gives DBDump.
  RelogonAtLevel({2, 0, 0, 0});
  const CriteriaCaseN down[] = {{{"*", "*", "*", "*", "1"}, "Query VolHistory         Type=DBDump "}};
  ExpectQueries<CVrtVHistDoc>(ids, down, 3);
}

TEST_F(SrvTest, VolumeHistoryColumnsFollowTheServerLevel) {
  auto* v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Volume History");
  // At the standard test level all seven columns are shown, the series and operation numbers among
  // them. The lower level further down has five.
  ExpectTitles(v, {"Date and Time", "Volume Type", "Series Number", "Operation Number", "Sequence Number",
                   "Device Class", "Volume Name"},
               {180, 80, 100, 100, 100, 100, 650});
  using Row = std::vector<std::string>;
  // A row without a series number shows no operation number either.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1),
            (Row{"12/02/2026 08:00:00 ", "STGNEW", "", "", "2", "disk", "vol002"}));
  // Sequence and series numbers sort largest first, so the row with 9 leads.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistSortSequence));
  EXPECT_EQ(Column(v, 4), (Col{"9", "2", "1"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistSortSeries));
  EXPECT_EQ(Column(v, 2), (Col{"3", "2", ""}));  // the row without a series last
  // The volume names show which row went where: 2 December, 1 December, then 30 November.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistSortDate));
  EXPECT_EQ(Column(v, 6), (Col{"vol002", "VOL001", "VOL003"}));
  // The device classes sort upward without regard to case. By character code "TAPE" would come
  // before "disk".
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistSortDevClass));
  EXPECT_EQ(Column(v, 5), (Col{"disk", "TAPE", "TAPE"}));
  // MenuEnabled gives -1 for a command that is not in the menu, so this only says that the item
  // exists, whether it is enabled or not.
  EXPECT_NE(MenuEnabled(kCmdVHistSortSeries), -1);
  // The window is closed before the level changes, and the one opened afterwards sets up its
  // columns and menu for the new level.
  v->GetParentFrame()->DestroyWindow();
  td.Pump();

  RelogonAtLevel({2, 0, 0, 0});
  v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  ExpectTitles(v, {"Date and Time", "Volume Type", "Sequence Number", "Device Class", "Volume Name"},
               {180, 80, 100, 100, 650});
  // This row was sent with series 3 and operation 1. Both are left out at this level, and the
  // sequence number follows the volume type directly.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (Row{"12/01/2026 08:00:00 ", "BACKUPFULL", "1", "TAPE", "VOL001"}));
  EXPECT_EQ(MenuEnabled(kCmdVHistSortSeries), -1);  // removed
  EXPECT_EQ(MenuEnabled(kCmdVHistSortOperation), -1);
  // The command means the sequence number wherever its column stands. That column has moved from
  // index 4 to index 2, and the order is the same as before.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistSortSequence));
  EXPECT_EQ(Column(v, 2), (Col{"9", "2", "1"}));
}

TEST_F(SrvTest, VolumeHistoryIncludeDefaultsAndWrites) {
  auto* v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistInclude));
  auto* dlg = Open<H>(H::IDD);
  ASSERT_NE(dlg, nullptr);
  // The id tables and the expected texts below are parallel, each in the order month, day, year,
  // hour, minute.
  const int begin[] = {H::kBeginMonth, H::kBeginDay, H::kBeginYear, H::kBeginHour, H::kBeginMinute};
  const int end[] = {H::kEndMonth, H::kEndDay, H::kEndYear, H::kEndHour, H::kEndMinute};
  // The begin starts at midnight on 1 January 1993 and the end at the server's time, which Serve
  // sets to 10:00 on 14 December 2026 when no other is given.
  const char* begin0[] = {"1", "1", "1993", "0", "0"};
  const char* end0[] = {"12", "14", "2026", "10", "0"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Text(dlg, begin[i]), begin0[i]);
    EXPECT_EQ(Text(dlg, end[i]), end0[i]);
  }
  EXPECT_EQ(dlg->IsDlgButtonChecked(H::kRadioAll), 1u);
  // An end one minute before the begin is refused.
  td.Paste(dlg->GetDlgItem(H::kBeginYear), "2026");
  td.Paste(dlg->GetDlgItem(H::kBeginMonth), "12");
  td.Paste(dlg->GetDlgItem(H::kBeginDay), "14");
  td.Paste(dlg->GetDlgItem(H::kBeginHour), "10");
  td.Paste(dlg->GetDlgItem(H::kBeginMinute), "1");
  // The begin is now 10:01 on the day of the end, which still stands at 10:00.
  ExpectMessage("before the begin");
  td.Click(dlg->GetDlgItem(H::kApply));
  td.Pump();
  EXPECT_TRUE(Texts().empty());
  // Equal to the minute, with Export volumes.
  td.Paste(dlg->GetDlgItem(H::kBeginMinute), "0");
  td.Click(dlg->GetDlgItem(H::kRadioExport));
  // Include does what Apply does and then closes the dialog. The refused Apply above left it open
  // for the correction.
  td.Click(dlg->GetDlgItem(H::kInclude));
  td.Pump();
  // The Export button is stored as the digit "2", the value the query turns into Type=Export.
  EXPECT_EQ(Remembered(kCritVHistVolType), "2");
  EXPECT_EQ(Texts(), (Col{"Query VolHistory BeginDate=12/14/2026 EndDate=12/14/2026 BeginTime=10:00 "
                          "EndTime=10:00 Type=Export "}));
  EXPECT_TRUE(Dialogs(H::IDD).empty());
  // All is stored as "*"; closing the window forgets the dates, not the kind.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistInclude));
  // The new dialog reads the stored digit, so the Export button is set instead of the All button
  // seen on the first opening.
  dlg = Open<H>(H::IDD);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->IsDlgButtonChecked(H::kRadioExport), 1u);
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(H::IDD).empty());
  for (UINT id : {kCritVHistSDate, kCritVHistSTime, kCritVHistEDate, kCritVHistETime}) EXPECT_EQ(Remembered(id), "*");
  EXPECT_EQ(Remembered(kCritVHistVolType), "2");
}

TEST_F(SrvTest, VolumeHistoryIncludeBelowLevelTwoOne) {
  // The level has to be in place before the window and its dialog open, because the caption and
  // the disabled buttons checked below follow from it.
  RelogonAtLevel({2, 0, 0, 0});
  auto* v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistInclude));
  auto* dlg = Open<H>(H::IDD);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(Text(dlg, H::kRadioDb), "&Database dump volumes");
  // Only the kinds this server level lacks are disabled. The database button stays usable under
  // its other caption.
  EXPECT_FALSE(dlg->GetDlgItem(H::kRadioExport)->IsWindowEnabled());
  EXPECT_FALSE(dlg->GetDlgItem(H::kRadioNew)->IsWindowEnabled());
  td.Click(dlg->GetDlgItem(H::kRadioDb));
  td.Click(dlg->GetDlgItem(H::kApply));
  td.Pump();
  // The digit is the one a newer server uses for database backups. Only the query tells the two
  // apart, with DBDump as the word.
  EXPECT_EQ(Remembered(kCritVHistVolType), "1");
  // This check must stop the test when nothing was sent, since back() on an empty vector is
  // undefined.
  ASSERT_FALSE(Texts().empty());
  EXPECT_NE(Texts().back().find("Type=DBDump "), std::string::npos);
}

TEST_F(SrvTest, VolumeHistoryBackupSendsTheFieldAsItStandsAndNoFileNamesWhenEmptied) {
  Serve(R"({"prefix": "Backup VolHistory", "returnCode": 0},)");
  auto* v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  // The cases build on each other and must keep their order. Each dialog opens with what the case
  // before stored: the second stores the two names, the third finds them, and the fourth empties
  // the field and puts "*" back.
  struct Case {
    const char* opened;  // the field's text as the dialog opens
    const char* typed;   // null: the field as it opened
    const char* command;
    const char* stored;
  };
  const Case cases[] = {
      {"*", nullptr, "Backup VolHistory FI=* ", "*"},  // a first backup on a new server: the stored "*"
      {"*", "vh1.out,vh2.out", "Backup VolHistory FI=vh1.out,vh2.out ", "vh1.out,vh2.out"},
      {"vh1.out,vh2.out", nullptr, "Backup VolHistory FI=vh1.out,vh2.out ", "vh1.out,vh2.out"},  // remembered
      {"vh1.out,vh2.out", "", "Backup VolHistory   ", "*"},  // emptied: no FI= at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistBackup));
    auto* dlg = Open<CVHistBackupDlg>(CVHistBackupDlg::IDD);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(dlg, CVHistBackupDlg::kFileNames), c.opened);
    // A null leaves the field untouched while an empty text clears it, and the two send different
    // commands: an untouched "*" goes out as FI=*, a cleared field as blanks only.
    if (c.typed != nullptr) dlg->GetDlgItem(CVHistBackupDlg::kFileNames)->SetWindowText(c.typed);
    // Clearing after the dialog has opened leaves only what the Backup button sends for the
    // comparison.
    srv->clearReceived();
    td.Click(dlg->GetDlgItem(CVHistBackupDlg::kBackup));
    td.Pump();
    // No refresh after a backup; the dialog goes.
    const std::vector<Sent> expect = {{c.command, 1, true}};
    EXPECT_EQ(Seq(), expect);
    // An emptied field is stored as "*", so after the last case the dialog would open with "*"
    // again.
    EXPECT_EQ(Remembered(CVHistBackupDlg::kCritFileNames), c.stored);
    EXPECT_TRUE(Dialogs(CVHistBackupDlg::IDD).empty());
  }
  // A blank cannot be typed; a refusal keeps the dialog and the remembered names.
  Serve(FailRule("Backup VolHistory", "KWR2022E BACKUP VOLHISTORY: No file could be written.", 4));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistBackup));
  auto* dlg = Open<CVHistBackupDlg>(CVHistBackupDlg::IDD);
  ASSERT_NE(dlg, nullptr);
  td.Paste(dlg->GetDlgItem(CVHistBackupDlg::kFileNames), "a b");
  // The whole paste is refused because of its blank, not just the blank: the field keeps "*" and
  // does not become "ab".
  EXPECT_EQ(Text(dlg, CVHistBackupDlg::kFileNames), "*");
  td.Paste(dlg->GetDlgItem(CVHistBackupDlg::kFileNames), "x.out");
  ExpectMessage("No file could be written");
  td.Click(dlg->GetDlgItem(CVHistBackupDlg::kBackup));
  td.Pump();
  // The same pointer shows that the dialog stayed open and was not closed and created anew.
  EXPECT_EQ(Open<CVHistBackupDlg>(CVHistBackupDlg::IDD), dlg);
  // The "*" dates from the last case above. The names of a failed backup, here x.out, are not
  // stored.
  EXPECT_EQ(Remembered(CVHistBackupDlg::kCritFileNames), "*");
  // A second Backup command raises the open dialog.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistBackup));
  EXPECT_EQ(Dialogs(CVHistBackupDlg::IDD).size(), 1u);
}

TEST_F(SrvTest, VolumeHistoryDeleteUpToTheServerTimeAndRefreshes) {
  Serve(R"({"prefix": "Delete VolHistory", "returnCode": 0},)");
  auto* v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  using X = CVHistDeleteDlg;
  // The Delete key opens it with no row selected.
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  auto* dlg = Open<X>(X::IDD);
  ASSERT_NE(dlg, nullptr);
  // The fields start from the server's time, 10:00 on 14 December 2026, and the All button is set
  // because no kind has been stored yet.
  EXPECT_EQ(Text(dlg, X::kMonth), "12");
  EXPECT_EQ(Text(dlg, X::kYear), "2026");
  EXPECT_EQ(Text(dlg, X::kHour), "10");
  EXPECT_EQ(dlg->IsDlgButtonChecked(X::kRadioAll), 1u);
  // Year 2111 is refused before anything is sent.
  td.Paste(dlg->GetDlgItem(X::kYear), "2111");
  // The handler closes the box with OK. It has to be in place before the click, which brings the
  // box up.
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("between 1990 and 2110"),
                 [](CDialog& box) { box.EndDialog(IDOK); });
  td.Click(dlg->GetDlgItem(X::kDelete));
  td.Pump();
  EXPECT_TRUE(Texts().empty());
  // Only the year needs correcting. The refused click left the dialog open with its other fields
  // unchanged.
  td.Paste(dlg->GetDlgItem(X::kYear), "2026");
  td.Click(dlg->GetDlgItem(X::kRadioReused));
  td.Click(dlg->GetDlgItem(X::kDelete));
  td.Pump();
  // The delete is followed by one query that refreshes the list. That query still says Type=All:
  // the kind chosen for deletion is kept apart from the Include criteria and does not filter the
  // list.
  const std::vector<Sent> expect = {{"Delete VolHistory ToDate=12/14/2026 ToTime=10:00 Type=STGReuse ", 1, true},
                                    {"Query VolHistory         Type=All ", 1, true}};
  EXPECT_EQ(Seq(), expect);
  EXPECT_TRUE(Dialogs(X::IDD).empty());
  // Reused volumes are stored as "4", and the date and time in the padded form that the command
  // uses.
  EXPECT_EQ(Remembered(X::kCritType), "4");
  EXPECT_EQ(Remembered(X::kCritDate), "12/14/2026");
  EXPECT_EQ(Remembered(X::kCritTime), "10:00");

  // The choices are remembered; below level 2.1 the database kind is the dump.
  RelogonAtLevel({2, 0, 0, 0});
  // Writing the stored kind directly makes the dialog open on the database button, so the test
  // needs no click to choose it.
  RegWriteCriteria(X::kCritType, "1");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdVHistDelete));
  dlg = Open<X>(X::IDD);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(Text(dlg, X::kRadioDb), "&Database dump volumes");
  EXPECT_FALSE(dlg->GetDlgItem(X::kRadioExport)->IsWindowEnabled());
  EXPECT_EQ(dlg->IsDlgButtonChecked(X::kRadioDb), 1u);
  td.Click(dlg->GetDlgItem(X::kDelete));
  td.Pump();
  ASSERT_FALSE(Texts().empty());
  // The delete is the first command sent. The refresh that follows a successful delete comes after
  // it, hence front() and not back().
  EXPECT_EQ(Texts().front(), "Delete VolHistory ToDate=12/14/2026 ToTime=10:00 Type=DBDump ");
}

TEST_F(SrvTest, VolumeHistoryClosesItsDialogsWithTheWindow) {
  auto* v = OpenOf<CVrtVHistView>(vhistTmpl);
  ASSERT_NE(v, nullptr);
  // The three dialogs are modeless, so all of them can be open at once and the commands still
  // reach the window.
  for (UINT id : {kCmdVHistBackup, kCmdVHistDelete, kCmdVHistInclude}) ASSERT_TRUE(td.InvokeCommand(frame, id));
  EXPECT_EQ(Dialogs(CVHistBackupDlg::IDD).size(), 1u);
  EXPECT_EQ(Dialogs(CVHistDeleteDlg::IDD).size(), 1u);
  EXPECT_EQ(Dialogs(H::IDD).size(), 1u);
  // Destroying the frame must take all three along, as none was closed by its own button.
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(CVHistBackupDlg::IDD).empty());
  EXPECT_TRUE(Dialogs(CVHistDeleteDlg::IDD).empty());
  EXPECT_TRUE(Dialogs(H::IDD).empty());
}

}  // namespace
}  // namespace srvtest
