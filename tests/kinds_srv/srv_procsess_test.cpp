// The processes and sessions windows against the test server: queries,
// rows, sorts, Include, Cancel, Cancel All, the process notices' refresh
// and the print files.
#include "srv_fixture.h"

#include "client/listdlgs.h"
#include "client/msgsvc.h"

namespace srvtest {
namespace {

using Col = std::vector<std::string>;
using listtest::Sent;

// ---- processes ------------------------------------------------------------------------

// A process row and an activity log row written cell by cell are the rows
// their views make (ReadRowView), whatever each field holds: the usual
// numbers, texts and dates, a status with and without its "~", and values
// of other types, none at all or too long for a written row, which make
// the row of views themselves.
TEST(ServerRows, WrittenRowsAreTheRowsOfTheirViews) {
  // The values are reached through plain pointers in the rows below. The number 4294967294 is the
  // one the fixture's process list sends signed as -2, and -5 stored unsigned is 4294967291.
  static std::uint32_t number = 4294967294u, small = 7;
  static std::uint32_t negative = static_cast<std::uint32_t>(-5);
  // These are arrays and not literals because a response row holds pointers to non-const data.
  static char running[] = "Running~", waiting[] = "Wait~ing", empty[] = "", tilde[] = "~", desc[] = "Migration";
  static std::string longText(20000, 'm');
  // One date record serves three field types below, as date and time, as date alone and as time
  // alone, so the types differ while the value stays the same.
  static DateRecord when{};
  dtSetYear(when, 2026);
  when.month = 12;
  when.day = 14;
  when.hour = 9;
  when.minute = 5;
  // A field is a type code with a pointer to its value, the two things a response row carries for
  // each column.
  struct Field {
    std::uint8_t type;
    void* value;
  };
  const Field kNumber{2, &number}, kSmall{2, &small}, kSigned{3, &negative}, kNull{0, nullptr};
  const Field kRunning{1, running}, kWaiting{1, waiting}, kEmpty{1, empty}, kTilde{1, tilde}, kDesc{1, desc};
  const Field kLong{1, longText.data()}, kDateTime{12, &when}, kDate{10, &when}, kTime{11, &when};
  // Unlike kNull this has a value behind type 0, so the type and the pointer contradict each
  // other. Both ways of making a row must treat it alike.
  const Field kAggregate{0, desc};
  // Rows of three fields have the shape of a process and rows of two that of an activity log
  // entry, but both documents get all of them. Each therefore also meets a wrong number of
  // columns, down to the single field of the last row.
  const std::vector<std::vector<Field>> rows = {
      {kNumber, kDesc, kRunning},   {kSmall, kDesc, kWaiting},   {kSigned, kDesc, kEmpty},
      {kNumber, kAggregate, kTilde}, {kNull, kDesc, kRunning},   {kNumber, kNull, kRunning},
      {kNumber, kDesc, kNull},      {kDesc, kDesc, kRunning},    {kNumber, kDesc, kLong},
      {kDateTime, kDesc},           {kDate, kRunning},           {kTime, kEmpty},
      {kDateTime, kAggregate},      {kDateTime, kNumber},        {kDateTime, kNull},
      {kNull, kDesc},               {kDesc, kDesc},              {kDateTime, kLong},
      {kDateTime},
  };
  // The documents need no window and no server here, because rows are made from the response
  // alone.
  CVrtProcDoc proc;
  CVrtALogDoc alog;
  for (CVrtListDoc* doc : {static_cast<CVrtListDoc*>(&proc), static_cast<CVrtListDoc*>(&alog)}) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE(std::string(doc == &proc ? "process row " : "activity log row ") + std::to_string(r));
      // The response row only points into these vectors, so they are filled first and must outlive
      // both calls below.
      std::vector<std::uint8_t> types;
      std::vector<void*> values;
      for (const Field& f : rows[r]) {
        types.push_back(f.type);
        values.push_back(f.value);
      }
      vrt::RespRow resp;
      resp.values = values.data();
      resp.types = types.data();
      resp.count = static_cast<std::uint16_t>(values.size());
      // The same response goes down both paths: written straight into a row, and read as views
      // that are then packed. The second is the reference for the first.
      const std::unique_ptr<CVrtRow> made = doc->MakeRow(resp);
      const std::unique_ptr<CVrtRow> viewed = doc->PackRow(doc->ReadRowViews(resp));
      // The counts must agree before the loop, which uses one index for both rows.
      ASSERT_EQ(made->Count(), viewed->Count());
      for (std::size_t i = 0; i < made->Count(); ++i) {
        // The number and the date key are compared as well as the text, so two cells that look the
        // same but hold different values are still told apart.
        const vrt::list::CellView a = made->View(i), b = viewed->View(i);
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.number, b.number) << i;
        EXPECT_EQ(a.dateKey, b.dateKey) << i;
        EXPECT_EQ(a.text, b.text) << i;
      }
    }
  }
}

TEST_F(SrvTest, ProcessQueryFollowsTheRememberedNumber) {
  // Without a usable number the command ends in two blanks. A stored value counts only as a whole:
  // "12 X=1" is dropped entirely and is not cut down to 12.
  const CriteriaCaseN cases[] = {
      {{nullptr}, "Query Process  "},  // never written: all, the blank alternative
      {{"12"}, "Query Process 12"},
      {{"4294967294"}, "Query Process 4294967294"},
      {{"*"}, "Query Process  "},
      {{"1*"}, "Query Process  "},       // refused on read
      {{"12 X=1"}, "Query Process  "},   // no second parameter can get in
      {{""}, "Query Process  "},
  };
  const UINT ids[] = {kCritProcNum};
  ExpectQueries<CVrtProcDoc>(ids, cases, 4);
}

TEST_F(SrvTest, ProcessesShowTheirRowsAndSortByNumber) {
  auto* v = OpenOf<CVrtProcView>(procTmpl);
  ASSERT_NE(v, nullptr);
  // The open view is entered in its slot of openViews.
  EXPECT_EQ(openViews[kSlotProc], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Processes");
  ExpectTitles(v, {"Process Number", "Description", "Status"}, {150, 130, 650});
  // The rows stand in the order sent. The third number arrives signed as -2 and is shown unsigned,
  // which is 4294967294.
  EXPECT_EQ(Column(v, 0), (Col{"12", "3", "4294967294", "7"}));
  // Only a last "~" becomes a blank; a null status is empty.
  EXPECT_EQ(Column(v, 2), (Col{"Running ", "Wait~ing", "Done", ""}));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdProcSortNumber));
  // The sort is by value and runs upward: by text "12" would come before "3", and as a signed
  // number the last one would lead.
  EXPECT_EQ(Column(v, 0), (Col{"3", "7", "12", "4294967294"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdProcSortDesc));
  // Case does not count: by character code "expiration" would come after "Migration".
  EXPECT_EQ(Column(v, 1), (Col{"Audit", "Backup Storage Pool", "expiration", "Migration"}));
  const Col before = Column(v, 0);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 2);  // the status sorts nothing
  EXPECT_EQ(Column(v, 0), before);
}

TEST_F(SrvTest, NoProcessesIsAnEmptyListWithoutAMessage) {
  // Two different messages mean that there is nothing to list, and both have to be taken as an
  // empty list.
  for (const char* line : {"KWR0944E QUERY PROCESS: No active processes found.",
                           "KWR0942E QUERY PROCESS: No matching processes found."}) {
    SCOPED_TRACE(line);
    Serve(FailRule("Query Process", line));
    auto* v = OpenOf<CVrtProcView>(procTmpl);
    ASSERT_NE(v, nullptr);
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
    // The window is closed so that the next pass opens a new one, which sends its query again and
    // meets the other message.
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(SrvTest, NoMatchFoundInAnyLineOfTheAnswerIsAnEmptyList) {
  // The deciding line stands between two others, so looking at only the first or only the last
  // line of the answer would miss it.
  Serve(R"({"prefix": "Query Session", "returnCode": 4, "messages": ["KWR0400I Session 9 started.",
          "KWR2034E QUERY SESSION: No match found using this criteria.", "KWR0401I Session 9 ended."]},)");
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  // Any other failure is shown.
  Serve(FailRule("Query Session", "KWR0403E QUERY SESSION: Not authorized.", 4));
  // The return code is 4 as before. The text of the messages, not the code, decides whether a
  // failure stays silent.
  ExpectMessage("Not authorized");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSessRefresh));
  td.Pump();
}

TEST_F(SrvTest, ProcessIncludeRefusesAStarAmongDigits) {
  auto* v = OpenOf<CVrtProcView>(procTmpl);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdProcInclude));
  // Processes and sessions share this dialog class. The set of ids tells which template, field and
  // buttons are meant.
  auto* dlg = Open<CNumIncludeDlg>(kProcIncludeIds.tmpl);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(Text(dlg, kProcIncludeIds.edit), "*");
  struct Case {
    const char* typed;
    const char* stored;  // null: refused
    const char* query;
  };
  // A star is accepted only when it stands alone. An empty field means the same and is stored as
  // "*".
  const Case cases[] = {
      {"12*", nullptr, nullptr}, {"**", nullptr, nullptr}, {"12", "12", "Query Process 12"},
      {"", "*", "Query Process  "}, {"*", "*", "Query Process  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each pass starts with 7 stored, a number that no case types. A refusal must leave it there,
    // and an accepted text must replace it.
    RegWriteCriteria(kCritProcNum, "7");
    srv->clearReceived();
    // Setting the text directly goes past the check made while typing, so it is the check behind
    // the Apply button that refuses "12*".
    dlg->GetDlgItem(kProcIncludeIds.edit)->SetWindowText(c.typed);
    if (c.stored == nullptr) ExpectMessage("character that is not allowed");
    td.Click(dlg->GetDlgItem(kProcIncludeIds.apply));
    td.Pump();
    EXPECT_EQ(Remembered(kCritProcNum), c.stored ? c.stored : "7");
    if (c.query != nullptr) {
      EXPECT_EQ(Texts(), (Col{c.query}));
    } else {
      EXPECT_TRUE(Texts().empty());
    }
  }
  // Include closes the dialog.
  td.Click(dlg->GetDlgItem(kProcIncludeIds.include));
  td.Pump();
  EXPECT_EQ(Open<CNumIncludeDlg>(kProcIncludeIds.tmpl), nullptr);
}

TEST_F(SrvTest, CancelProcessSendsOneCommandPerProcessAndRefreshes) {
  // The rules for single processes stand before the general one, which would otherwise answer them
  // too. The blank at the end of "Cancel Process 3 " keeps the rule from matching a number such as
  // 31.
  Serve(FailRule("Cancel Process 3 ", "KWR0940E CANCEL PROCESS: Process 3 not found.", 11) +
        FailRule("Cancel Process 12 ", "KWR0941E CANCEL PROCESS: Process 12 cannot be cancelled.", 4) +
        R"({"prefix": "Cancel Process", "returnCode": 0},)");
  auto* v = OpenOf<CVrtProcView>(procTmpl);
  ASSERT_NE(v, nullptr);
  // Delete without a selection does nothing.
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // A 0 means that the item is there but disabled, and a 1 that it is enabled. The selection makes
  // the difference.
  EXPECT_EQ(MenuEnabled(kCmdProcCancel), 0);
  SelectFirst(v, {"12", "3", "4294967294"});
  EXPECT_EQ(MenuEnabled(kCmdProcCancel), 1);
  // The handler runs while the modal dialog is up, inside the key press further down, so it must
  // be registered before that.
  td.ExpectModal(vrt::ModalMatch::Template(kProcCancelIds.tmpl), [this](CDialog& dlg) {
    auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(kProcCancelIds.list));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    // The dialog opens with all its entries selected, so its cancel button applies to the whole
    // selection at once.
    EXPECT_EQ(list->GetSelCount(), 3);
    // The failure of 12 is shown; 3 is gone already and passes silently.
    ExpectMessage("cannot be cancelled");
    td.Click(dlg.GetDlgItem(kProcCancelIds.cancel));
  });
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  // Each failed command is rolled back by the conversation layer.
  const std::vector<Sent> expect = {{"Cancel Process 12 ", 1, true},
                                    {"Rollback", 1, true},
                                    {"Cancel Process 3 ", 1, true},
                                    {"Rollback", 1, true},
                                    {"Cancel Process 4294967294 ", 1, true},
                                    {"Query Process  ", 1, true}};
  // A failure does not stop the rest: 12 and 3 both fail, the third command still goes out, and a
  // single query follows them all. The command that succeeds has no rollback after it.
  EXPECT_EQ(Seq(), expect);

  // "&Return" sends nothing and does not refresh.
  srv->clearReceived();
  // The refresh has queried the list again, so a new selection is made for the second round, this
  // time opened from the menu instead of by the key.
  SelectFirst(v, {"7"});
  td.ExpectModal(vrt::ModalMatch::Template(kProcCancelIds.tmpl),
                 [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdProcCancel));
  td.Pump();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(SrvTest, AStartedProcessRefreshesTheOpenProcessesWindow) {
  // The answer names process 41 as started. That number appears in the message expected below, and
  // the processes window refreshes because of it.
  Serve(R"({"prefix": "Export Node", "returnCode": 0, "process": 41},)");
  auto* v = OpenOf<CVrtProcView>(procTmpl);
  ASSERT_NE(v, nullptr);
  // What a window that starts a process does: its command, then the notice.
  PerEntrySend send;
  // The builder fills in the command for one entry and returns 0, upon which it is sent.
  send.build = [](std::size_t, std::string& cmd) -> short {
    cmd = "Export Node NODEA";
    return 0;
  };
  send.processObject = [](std::size_t) { return std::string("NODEA"); };
  ExpectMessage("41");
  SendPerEntry(nullptr, 1, "test", 8999, send);
  td.Pump();
  // The window was not asked to refresh. The second command is its own query, brought on by the
  // notice.
  EXPECT_EQ(Texts(), (Col{"Export Node NODEA", "Query Process  "}));
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 4);

  // Without an open processes window the notice queries nothing.
  v->GetParentFrame()->DestroyWindow();
  // Closing the window and then clearing the commands separates the two halves, so the last check
  // sees only the second export.
  td.Pump();
  srv->clearReceived();
  ExpectMessage("41");
  SendPerEntry(nullptr, 1, "test", 8999, send);
  td.Pump();
  EXPECT_EQ(Texts(), (Col{"Export Node NODEA"}));
}

TEST_F(SrvTest, ProcessesPrintWithTheNumberInItsHeaderWidth) {
  auto* v = OpenOf<CVrtProcView>(procTmpl);
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("proclist");
  // Two of the four rows are selected, and the file holds just these two, in list order.
  SelectFirst(v, {"12", "4294967294"});
  PrintList(kCmdProcPrint, path, "Processes - Print to File", 2);
  // Each column is as wide as its longest text, heading included, plus one blank. "Process Number"
  // has 14 characters against the 10 of 4294967294, the longest description 19, and "Running " 8
  // with its blank, which makes 44 with the three separators.
  const std::string expected = "\n" + std::string(80, '=') + "\n" +
                               "Processes \n"
                               "---------\n"
                               "Process Number Description         Status   \n"
                               "--------------------------------------------\n"
                               "12             Migration           Running  \n"
                               "4294967294     Backup Storage Pool Done     \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

// ---- sessions -------------------------------------------------------------------------

TEST_F(SrvTest, SessionQueryFollowsTheRememberedNumber) {
  // Without a number three blanks stand before Format=GUI. A stored "17 Format=Detailed" is
  // dropped as a whole, so the command keeps its one Format parameter.
  const CriteriaCaseN cases[] = {
      {{nullptr}, "Query Session   Format=GUI"},
      {{"17"}, "Query Session 17 Format=GUI"},
      {{"1*"}, "Query Session   Format=GUI"},
      {{"17 Format=Detailed"}, "Query Session   Format=GUI"},
  };
  const UINT ids[] = {kCritSessNum};
  ExpectQueries<CVrtSessDoc>(ids, cases, 4);
}

TEST_F(SrvTest, SessionsShowTenColumnsAndSortNumbersWithUnits) {
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Sessions");
  // The server sends fifteen columns and ten are shown. The five numbers between the client name
  // and the user name are left out.
  ExpectTitles(v, {"Session Number", "Comm Method", "Session State", "Wait Time", "Bytes Sent", "Bytes Received",
                   "Session Type", "Platform", "Client Name", "User Name"},
               {120, 100, 100, 100, 100, 100, 100, 100, 100, 100});
  using Row = std::vector<std::string>;
  // The bytes sent arrived signed as -1 and are shown as 4294967295. The last cell is empty
  // because this session has no user name.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2),
            (Row{"12", "ShMem", "RecvW", "10 M", "4294967295", "10", "Node", "linux", "nodeb", ""}));
  EXPECT_EQ(v->m_listCtrl.GetItemText(3, 0), "4294967291");
  struct Case {
    int column;
    Col order;  // the session numbers after the sort
  };
  // The cases must keep their order, because rows that compare equal stay as the sort before left
  // them. The sort on column 1 finds 17, 4294967291 and 3 in this order from the sort on column 5,
  // and they keep it, although the server sent 3 ahead of 4294967291.
  const Case cases[] = {
      {0, {"4294967291", "17", "12", "3"}},  // largest first
      {3, {"12", "4294967291", "3", "17"}},  // M before S; 10 M, 3.5 M, 2 M
      {4, {"12", "3", "17", "4294967291"}},  // no units: largest first
      {5, {"17", "4294967291", "3", "12"}},  // 3 K twice (a tie), then 3000, 10
      {1, {"12", "17", "4294967291", "3"}},  // ShMem, then the three Tcp/Ip in their order
      {7, {"3", "12", "17", "4294967291"}},  // AIX, then linux and Linux in their order, Mac
      {9, {"12", "17", "3", "4294967291"}},  // the empty user name first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The commands are indexed by the column they sort.
    ASSERT_TRUE(td.InvokeCommand(frame, kSessSortCommands[c.column]));
    EXPECT_EQ(Column(v, 0), c.order);
  }
  // A click on a heading gives the same order as the menu command for that column.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 0);
  EXPECT_EQ(Column(v, 0), (Col{"4294967291", "17", "12", "3"}));
}

TEST_F(SrvTest, CancelSessionsOneByOneInListOrder) {
  Serve(R"({"prefix": "Cancel Session", "returnCode": 0},)");
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  SelectFirst(v, {"3", "12", "4294967291"});
  // Nothing is changed in the dialog before its button is clicked, so all three sessions go.
  td.ExpectModal(vrt::ModalMatch::Template(kSessCancelIds.tmpl),
                 [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(kSessCancelIds.cancel)); });
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  // The list box sorts its entries as text.
  const std::vector<Sent> expect = {{"Cancel Session 12 ", 1, true},
                                    {"Cancel Session 3 ", 1, true},
                                    {"Cancel Session 4294967291 ", 1, true},
                                    {"Query Session   Format=GUI", 1, true}};
  // In the window session 3 stands above session 12, but as text "12" comes before "3". One query
  // follows the three commands.
  EXPECT_EQ(Seq(), expect);
}

TEST_F(SrvTest, CancelAllAsksFirstAndDoesNotRefresh) {
  Serve(R"({"prefix": "Cancel Session", "returnCode": 0},)");
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  // The question is first answered with Cancel, and then nothing at all may be sent.
  ExpectMessage("cancel all sessions", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSessCancelAll));
  td.Pump();
  EXPECT_TRUE(Texts().empty());
  ExpectMessage("cancel all sessions");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSessCancelAll));
  td.Pump();
  // Comparing the whole sequence shows two things: one command covers all sessions, and no session
  // query follows it.
  const std::vector<Sent> expect = {{"Cancel Session All ", 1, true}};
  EXPECT_EQ(Seq(), expect);

  // A refusal is shown.
  Serve(FailRule("Cancel Session", "KWR0460E CANCEL SESSION: Not authorized.", 4));
  // Two boxes come up in turn, first the question and then the server's refusal, so both are
  // registered before the command.
  ExpectMessage("cancel all sessions");
  ExpectMessage("Not authorized");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSessCancelAll));
  td.Pump();
}

TEST_F(SrvTest, SessionIncludeStoresTheNumber) {
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSessInclude));
  auto* dlg = Open<CNumIncludeDlg>(kSessIncludeIds.tmpl);
  ASSERT_NE(dlg, nullptr);
  td.Paste(dlg->GetDlgItem(kSessIncludeIds.edit), "17x");  // refused as typed
  // The letter makes the field refuse the whole paste, so it still shows "*" and not "17".
  EXPECT_EQ(Text(dlg, kSessIncludeIds.edit), "*");
  td.Paste(dlg->GetDlgItem(kSessIncludeIds.edit), "17");
  // Include stores the number, queries with it and closes the dialog, as the checks below confirm
  // one by one.
  td.Click(dlg->GetDlgItem(kSessIncludeIds.include));
  td.Pump();
  EXPECT_EQ(Remembered(kCritSessNum), "17");
  EXPECT_EQ(Texts(), (Col{"Query Session 17 Format=GUI"}));
  // With a number stored the list no longer shows all sessions, and the second text of the status
  // bar says so.
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
  EXPECT_EQ(Open<CNumIncludeDlg>(kSessIncludeIds.tmpl), nullptr);
}

// The dialog shows the remembered pattern from its set-up, so it opens in
// that field with the pattern selected: the number typed replaces it.
TEST_F(SrvTest, SessionIncludeOpensWithThePatternSelected) {
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSessInclude));
  td.Pump();
  auto* dlg = Open<CNumIncludeDlg>(kSessIncludeIds.tmpl);
  ASSERT_NE(dlg, nullptr);
  // The keys below are sent without naming a window and so depend on the focus. Without it the
  // rest of the test would say nothing about this field.
  ASSERT_TRUE(vrt::TestDriver::Focused(dlg->GetDlgItem(kSessIncludeIds.edit)));
  // If the "*" were not selected, the digits would be added to it, and a star among digits is not
  // accepted as a number.
  td.PressKey('1');
  td.PressKey('7');
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(kSessIncludeIds.include));
  td.Pump();
  EXPECT_EQ(Remembered(kCritSessNum), "17");
  EXPECT_EQ(Texts(), (Col{"Query Session 17 Format=GUI"}));
}

TEST_F(SrvTest, SessionsPrintEveryColumn) {
  auto* v = OpenOf<CVrtSessView>(sessTmpl);
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("sesslist");
  SelectFirst(v, {"17", "3"});
  PrintList(kCmdSessPrint, path, "Sessions - Print to File", 2, {1988, 1982});  // delimited by commas
  // In this form each value is followed by a comma, the last one and the title included, and there
  // are no padding, underlines or leading separator line. The five number columns that the window
  // leaves out are missing here too.
  const std::string expected = "Sessions,\n"
                               "Session Number,Comm Method,Session State,Wait Time,Bytes Sent,Bytes Received,"
                               "Session Type,Platform,Client Name,User Name,\n"
                               "17,Tcp/Ip,Run,5 S,200,3 K,Node,Linux,NODEA,alice,\n"
                               "3,Tcp/Ip,IdleW,2 M,1000,3000,Admin,AIX,ADMIN,bob,\n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace srvtest
