// The event list windows against the test server: their queries from the
// remembered criteria, columns and sorting, the event properties windows,
// the Include dialogs on the date and time fields and Delete Past Events.
#include "sched_fixture.h"

#include "tests/daterecord.h"

namespace schedtest {
namespace {

using namespace evdlg::ids;
using namespace evprop::ids;
using Col = std::vector<std::string>;

TEST_F(SchedTest, ClientEventQueryFollowsTheCriteria) {
  ServeEvents("");
  // Domain, schedule, node, begin date and time, end date and time, exceptions.
  const CriteriaCaseN cases[] = {
      {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       "Query Event * * Nodes=*     Ex=No format=gui"},
      {{"STANDARD", "D*", "N?", "03/14/1997", "00:00", "03/14/1997", "23:59", "Yes"},
       "Query Event STANDARD D* Nodes=N? BeginD=03/14/1997 BeginT=00:00 EndD=03/14/1997 EndT=23:59 Ex=Yes format=gui"},
      // One bound "*": none of the four.
      {{"*", "*", "*", "*", nullptr, nullptr, nullptr, "yes"}, "Query Event * * Nodes=*     Ex=No format=gui"},
      {{nullptr, nullptr, nullptr, "03/14/1997", "00:00", "03/14/1997", "*", "No"},
       "Query Event * * Nodes=*     Ex=No format=gui"},
      // What is not a date, a time or a pattern counts as "*".
      {{"A B", "*", "*", "3/14/97", "00:00", "03/14/1997", "23:59", "No"},
       "Query Event * * Nodes=*     Ex=No format=gui"},
      {{"*", "*", "*", "03/14/1997", "24:00", "03/14/1997", "23:59", "No"},
       "Query Event * * Nodes=*     Ex=No format=gui"},
      {{"*", "*", "*", "03/14/1997 ", "00:00", "03/14/1997", "23:59", "No"},
       "Query Event * * Nodes=*     Ex=No format=gui"},
  };
  const UINT ids[] = {kCritCsePd, kCritCseSched, kCritCseNode, kCritCseSDate,
                      kCritCseSTime, kCritCseEDate, kCritCseETime, vrt::kCritCseStatus};
  ExpectQueries<CVrtCSBAEDoc>(ids, cases, 3);
}

TEST_F(SchedTest, AdministrativeEventQueryFollowsTheCriteria) {
  ServeEvents("");
  const CriteriaCaseN cases[] = {
      {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, "Query Event  * Type=Admin       Ex=No "},
      {{"B*", "03/14/1997", "00:00", "03/14/1997", "23:59", "Yes"},
       "Query Event  B* Type=Admin   BeginD=03/14/1997 BeginT=00:00 EndD=03/14/1997 EndT=23:59 Ex=Yes "},
      {{"*", "03/14/1997", "*", "03/14/1997", "23:59", "No"}, "Query Event  * Type=Admin       Ex=No "},
  };
  const UINT ids[] = {kCritCsaeSched, kCritCsaeSDate, kCritCsaeSTime, kCritCsaeEDate, kCritCsaeETime,
                      vrt::kCritCsaeStatus};
  ExpectQueries<CVrtCSACEDoc>(ids, cases, 2);
}

TEST_F(SchedTest, ClientEventsShowTheirColumnsAndSort) {
  ServeEvents("");
  CVrtEventView* v = OpenBae();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotCSBAE], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Backup/Archive Events");
  const Col heads = {"Scheduled Start", "Actual Start", "Schedule Name", "Node Name", "Status"};
  ASSERT_EQ(v->m_listCtrl.GetColumnCount(), 5);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(v->m_listCtrl.GetColumnHeading(c), heads[c]);
  using Row = std::vector<std::string>;
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1), (Row{"12/15/2026 01:00:00 ", " ", "daily", "n2", "Future"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeSortStart));
  EXPECT_EQ(Column(v, 2), (Col{"daily", "DAILY", "S"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeSortNode));
  EXPECT_EQ(Column(v, 3), (Col{"N", "N1", "n2"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeSortName));
  EXPECT_EQ(Column(v, 2), (Col{"DAILY", "daily", "S"}));
  // Actual start and status sort nothing.
  const Col before = Column(v, 2);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 1);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 4);
  EXPECT_EQ(Column(v, 2), before);
  // Open and Print follow the selection; Delete Past Events never waits for one.
  for (UINT id : {kBaeOpen, kBaePrint}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  EXPECT_EQ(MenuEnabled(kBaeDelete), 1);
  // Enter without a selection opens nothing; Delete opens Delete Past Events.
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  EXPECT_TRUE(Dialogs(kBaeDlg).empty());
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_EQ(Dialogs(kBaeDel).size(), 1u);
}

TEST_F(SchedTest, EventPropertiesQueryTheEventAndShowIt) {
  ServeEvents(EventDetailRule(
                  "Query Event ENG S Nodes=N   BeginD=03/09/1998 BeginT=07:05:00  EndT=07:05:00  Format=GUI ", R"("ENG")",
                  R"("S")", R"("N")", R"("1998-03-09 07:05:00")", R"("1998-03-09 07:06:00")", R"("Failed")", "12") +
              EventDetailRule("Query Event  EXPIRE  type=admin BeginD=12/14/2026 BeginT=03:00:00  EndT=03:00:00  "
                              "Format=GUI ",
                              "null", R"("EXPIRE")", "null", R"("2026-12-14 03:00:00")", "null", R"("Future")",
                              "null"));
  CVrtEventView* v = OpenBae();
  ASSERT_NE(v, nullptr);
  SelectWhere(v, 2, {"S"});
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeOpen));
  td.Pump();
  auto d = Dialogs(kBaeDlg);
  ASSERT_EQ(d.size(), 1u);
  auto* p = dynamic_cast<CEventPropDlg*>(d[0]);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetWindowText(), "Backup/Archive Event - Properties");
  CWnd* pg = p->Pg();
  EXPECT_EQ(Text(pg, kBaePd), "ENG");
  EXPECT_EQ(Text(pg, kBaeNode), "N");
  EXPECT_EQ(Text(pg, kBaeStart), "03/09/1998 07:05:00 ");
  EXPECT_EQ(Text(pg, kBaeActual), "03/09/1998 07:06:00 ");
  EXPECT_EQ(Text(pg, kBaeStatus), "Failed");
  EXPECT_EQ(Text(pg, kBaeResult), "12");
  // A second open raises the same window.
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeOpen));
  td.Pump();
  EXPECT_EQ(Dialogs(kBaeDlg).size(), 1u);
  EXPECT_EQ(CommandsLike("Query Event ENG").size(), 1u);

  // Its print: caption, rule and the fields with their labels cut to 18.
  const std::string path = PrintPath("baeprop");
  td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Backup/Archive Event - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  td.Click(p->GetDlgItem(kBaePrintBtn));
  td.Pump();
  EXPECT_EQ(ReadFile(path),
            "\n" + std::string(80, '=') + "\n" +
            "Backup/Archive Event - Properties\n"
            "---------------------------------\n"
            "Policy domain      : ENG\n"
            "Schedule name      : S\n"
            "Node name          : N\n"
            "Scheduled start    : 03/09/1998 07:05:00 \n"
            "Actual start       : 03/09/1998 07:06:00 \n"
            "Completed          : 03/09/1998 07:06:00 \n"
            "Status             : Failed\n"
            "Result             : 12\n");
  std::remove(path.c_str());

  // The administrative twin: "type=admin", no domain, no node; not started.
  CVrtEventView* a = OpenAce();
  ASSERT_NE(a, nullptr);
  SelectWhere(a, 2, {"EXPIRE"});
  ASSERT_TRUE(td.InvokeCommand(frame, kAceOpen));
  td.Pump();
  auto ad = Dialogs(kAceDlg);
  ASSERT_EQ(ad.size(), 1u);
  CWnd* apg = dynamic_cast<CEventPropDlg*>(ad[0])->Pg();
  EXPECT_EQ(Text(apg, kAceSched), "EXPIRE");
  EXPECT_EQ(Text(apg, kAceActual), "");
  EXPECT_EQ(Text(apg, kAceCompleted), "");
  EXPECT_EQ(Text(apg, kAceResult), "");
  // A refresh that no longer lists the event closes its window; the list
  // window takes the other with it.
  ServeEvents("", kBaeRows, "[]");
  ASSERT_TRUE(td.InvokeCommand(frame, kAceRefresh));
  td.Pump();
  EXPECT_TRUE(Dialogs(kAceDlg).empty());
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(kBaeDlg).empty());
}

TEST_F(SchedTest, AnEventThatIsGoneOpensNoWindow) {
  ServeEvents(R"({"prefix": "Query Event ENG", "returnCode": 11, "messages": ["KWR2034E QUERY EVENT: No match."]},)");
  CVrtEventView* v = OpenBae();
  ASSERT_NE(v, nullptr);
  SelectWhere(v, 2, {"S"});
  ExpectMessage("No match");
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeOpen));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Dialogs(kBaeDlg).empty());
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
}

TEST_F(SchedTest, EventIncludeOpensOnTheServersDayAndChecksTheOrder) {
  ServeEvents("");
  CVrtEventView* v = OpenBae();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeInclude));
  td.Pump();
  auto* inc = dynamic_cast<CEventIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(inc->GetWindowText(), "Backup/Archive Events - Include");
  // The server's day (the test server says 12/14/2026), 00:00 to 23:59.
  const auto fields = [&](const vrt::DtRowIds& r) {
    Col out;
    for (int id : r.edits) out.push_back(Text(inc, id));
    return out;
  };
  EXPECT_EQ(fields(kBaeIncBegin), (Col{"12", "14", "2026", "0", "0"}));
  EXPECT_EQ(fields(kBaeIncEnd), (Col{"12", "14", "2026", "23", "59"}));
  EXPECT_EQ(inc->IsDlgButtonChecked(kBaeIncEx), BST_UNCHECKED);

  // An end a minute before the begin: 8054, nothing stored.
  inc->GetDlgItem(kBaeIncEnd.edits[3])->SetWindowText("0");
  inc->GetDlgItem(kBaeIncBegin.edits[4])->SetWindowText("1");
  inc->GetDlgItem(kBaeIncEnd.edits[4])->SetWindowText("0");
  srv->clearReceived();
  ExpectTitled("Include Criteria", "before the begin");
  td.Click(inc->GetDlgItem(kBaeIncApply));
  td.Pump();
  EXPECT_EQ(Remembered(kCritCseSDate), "*");
  EXPECT_TRUE(CommandsLike("Query Event").empty());
  // Equal to the minute is accepted; exceptions only.
  inc->GetDlgItem(kBaeIncEnd.edits[4])->SetWindowText("1");
  td.Click(inc->GetDlgItem(kBaeIncEx));
  td.Click(inc->GetDlgItem(kBaeIncOk));
  td.Pump();
  EXPECT_EQ(Remembered(kCritCseSDate), "12/14/2026");
  EXPECT_EQ(Remembered(kCritCseSTime), "00:01");
  EXPECT_EQ(Remembered(kCritCseEDate), "12/14/2026");
  EXPECT_EQ(Remembered(kCritCseETime), "00:01");
  EXPECT_EQ(Remembered(vrt::kCritCseStatus), "Yes");
  EXPECT_EQ(CommandsLike("Query Event"),
            (Col{"Query Event * * Nodes=* BeginD=12/14/2026 BeginT=00:01 EndD=12/14/2026 EndT=00:01 Ex=Yes format=gui"}));
  EXPECT_TRUE(Dialogs(kBaeInc).empty());

  // Opened again: the stored bounds, without leading zeros.
  RegWriteCriteria(kCritCseSTime, "09:05");
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeInclude));
  td.Pump();
  inc = dynamic_cast<CEventIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(fields(kBaeIncBegin), (Col{"12", "14", "2026", "9", "5"}));
  EXPECT_EQ(inc->IsDlgButtonChecked(kBaeIncEx), BST_CHECKED);
}

// The refusals of both event include dialogs: a pattern without a title;
// an end before the begin under the include title, in a box with an icon
// for client events and a plain one for administrative events.
TEST_F(SchedTest, EventIncludeRefusalsHaveTheirTitlesAndBoxes) {
  ServeEvents("");
  for (const bool client : {true, false}) {
    SCOPED_TRACE(client ? "client" : "administrative");
    CVrtEventView* v = client ? OpenBae() : OpenAce();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(td.InvokeCommand(frame, client ? kBaeInclude : kAceInclude));
    td.Pump();
    auto* inc = dynamic_cast<CEventIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
    ASSERT_NE(inc, nullptr);
    const int sched = client ? kBaeIncSched : kAceIncSched;
    const int apply = client ? kBaeIncApply : kAceIncApply;
    const vrt::DtRowIds& begin = client ? kBaeIncBegin : kAceIncBegin;
    const vrt::DtRowIds& end = client ? kBaeIncEnd : kAceIncEnd;
    inc->GetDlgItem(sched)->SetWindowText("");
    ExpectTitled("Vorn System Administrator", "required field");
    td.Click(inc->GetDlgItem(apply));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    inc->GetDlgItem(sched)->SetWindowText("*");
    inc->GetDlgItem(begin.edits[4])->SetWindowText("1");
    inc->GetDlgItem(end.edits[3])->SetWindowText("0");
    inc->GetDlgItem(end.edits[4])->SetWindowText("0");
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), "Include Criteria");
      EXPECT_NE(vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)).find("before the begin"), std::string::npos);
      EXPECT_EQ(vrt::TestDriver::Visible(dlg.GetDlgItem(vrt::kMsgDlgIcon)), client);
      td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(dlg.GetDlgItem(vrt::kMsgDlgSingle)) ? vrt::kMsgDlgSingle
                                                                                             : IDOK));
    });
    srv->clearReceived();
    td.Click(inc->GetDlgItem(apply));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_TRUE(CommandsLike("Query Event").empty());
    td.Close(v);
    td.Pump();
  }
}

TEST_F(SchedTest, AnIncludeWithoutTheServersTimeStillClosesWithItsList) {
  ServeEvents(R"({"exact": "Show Time", "returnCode": 4, "messages": ["KWR9999E SHOW TIME: Not now."]},)");
  CVrtEventView* v = OpenAce();
  ASSERT_NE(v, nullptr);
  ExpectTitled("Event Include Criteria", "Not now");
  ASSERT_TRUE(td.InvokeCommand(frame, kAceInclude));
  td.Pump();
  auto incs = Dialogs(kAceInc);
  ASSERT_EQ(incs.size(), 1u);
  EXPECT_EQ(Text(incs[0], kAceIncBegin.edits[2]), "0");
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, incs[0]);
  // Delete Past Events likewise.
  ExpectTitled("Delete Events", "Not now");
  ASSERT_TRUE(td.InvokeCommand(frame, kAceDelete));
  td.Pump();
  ASSERT_EQ(Dialogs(kAceDel).size(), 1u);
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(kAceInc).empty());
  EXPECT_TRUE(Dialogs(kAceDel).empty());
}

TEST_F(SchedTest, DeletePastEventsSendsOneCommandForEitherKind) {
  ServeEvents(Refuse("Delete Event 01/01/2026", "KWR4321E DELETE EVENT: Not allowed.") +
              R"({"prefix": "Delete Event ", "returnCode": 0},)");
  CVrtEventView* v = OpenBae();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeDelete));
  td.Pump();
  auto d = Dialogs(kBaeDel);
  ASSERT_EQ(d.size(), 1u);
  CWnd* del = d[0];
  EXPECT_EQ(del->GetWindowText(), "Backup/Archive Events - Delete");
  Col shown;
  for (int id : kBaeDelRow.edits) shown.push_back(Text(del, id));
  EXPECT_EQ(shown, (Col{"12", "14", "2026", "0", "0"}));
  // A second command raises the same dialog.
  ASSERT_TRUE(td.InvokeCommand(frame, kBaeDelete));
  td.Pump();
  EXPECT_EQ(Dialogs(kBaeDel).size(), 1u);
  // Refused: shown, the dialog stays with its values, no refresh.
  del->GetDlgItem(kBaeDelRow.edits[0])->SetWindowText("1");
  del->GetDlgItem(kBaeDelRow.edits[1])->SetWindowText("1");
  srv->clearReceived();
  ExpectTitled("Delete Events", "Not allowed");
  td.Click(del->GetDlgItem(kBaeDelOk));
  td.Pump();
  EXPECT_EQ(Dialogs(kBaeDel).size(), 1u);
  EXPECT_TRUE(CommandsLike("Query Event").empty());
  // A day 30 of February passes as typed.
  del->GetDlgItem(kBaeDelRow.edits[0])->SetWindowText("2");
  del->GetDlgItem(kBaeDelRow.edits[1])->SetWindowText("30");
  srv->clearReceived();
  td.Click(del->GetDlgItem(kBaeDelOk));
  td.Pump();
  EXPECT_EQ(SentLike("Delete"), (std::vector<Sent>{{"Delete Event 02/30/2026 00:00  ", 1, true}}));
  EXPECT_EQ(CommandsLike("Query Event").size(), 1u);
  EXPECT_TRUE(Dialogs(kBaeDel).empty());

  CVrtEventView* a = OpenAce();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kAceDelete));
  td.Pump();
  auto ad = Dialogs(kAceDel);
  ASSERT_EQ(ad.size(), 1u);
  EXPECT_EQ(ad[0]->GetWindowText(), "Administrtive Command Events - Delete");
  srv->clearReceived();
  td.Click(ad[0]->GetDlgItem(kAceDelOk));
  td.Pump();
  EXPECT_EQ(SentLike("Delete"), (std::vector<Sent>{{"Delete Event 12/14/2026 00:00 Type=Admin", 1, true}}));
}

// An event row's scheduled start in the fixed forms the event query takes
// is the start's own, whatever the date holds: made from the row's date key,
// or kept with the row for a date with a number of three digits that the
// key cannot give back; none without a start. The row's own cells stay in
// their places, in a row written cell by cell and in one made of views.
TEST(EventRows, StartInTheFixedFormsOfTheQuery) {
  const auto dateOf = vrt::testdate::RecordOf;
  const DateRecord dates[] = {
      dateOf(1998, 3, 9, 7, 5, 0),    dateOf(2026, 12, 14, 23, 59, 59), dateOf(0, 0, 0, 0, 0, 0),
      dateOf(999, 1, 2, 3, 4, 5),     dateOf(9999, 99, 99, 99, 99, 99), dateOf(10000, 1, 1, 0, 0, 0),
      dateOf(65535, 12, 31, 12, 0, 1), dateOf(2026, 100, 1, 0, 0, 0),  dateOf(2026, 1, 255, 0, 0, 0),
      dateOf(2026, 1, 1, 100, 0, 0),  dateOf(2026, 1, 1, 0, 128, 0),    dateOf(2026, 1, 1, 0, 0, 255),
  };
  static const DateRecord actual = dateOf(2026, 12, 14, 23, 1, 0);
  static char daily[] = "DAILY", node[] = "N1", status[] = "Completed", domain[] = "STANDARD";
  // A schedule name too long for a row written cell by cell: the row made
  // of views.
  static std::string longName(20000, 'L');
  for (char* sched : {daily, longName.data()}) {
    for (const EventTwin* twin : {&CSBAETwin(), &CSACETwin()}) {
      CVrtEventDoc doc(*twin);
      // Each date, then a start of no value and a text where the start goes.
      for (std::size_t i = 0; i <= std::size(dates) + 1; ++i) {
        const bool dated = i < std::size(dates);
        std::uint8_t types[] = {12, 12, 1, 1, 1, 1};
        void* values[] = {nullptr, const_cast<DateRecord*>(&actual), sched, node, status, domain};
        if (dated) values[0] = const_cast<DateRecord*>(&dates[i]);
        if (i == std::size(dates) + 1) {
          types[0] = 1;
          values[0] = sched;
        }
        vrt::RespRow resp;
        resp.values = values;
        resp.types = types;
        resp.count = 6;
        const std::unique_ptr<CVrtRow> row = doc.MakeRow(resp);
        SCOPED_TRACE((twin->client ? "client event " : "administrative event ") + std::to_string(i));
        std::string date = "x", time = "x";
        StartFixedForms(*row, twin->client, date, time);
        EXPECT_EQ(date, dated ? FixedDate(dates[i]) : "");
        EXPECT_EQ(time, dated ? FixedTime(dates[i]) : "");
        EXPECT_EQ(row->Text(kEvColName), sched);
        EXPECT_EQ(row->Text(twin->client ? kBaeColStatus : kAceColStatus), "Completed");
        EXPECT_EQ(doc.RowKey(*row), twin->client ? "STANDARD:" + std::string(sched) + ":N1:" + row->Text(kEvColStart)
                                                 : std::string(sched) + ":" + row->Text(kEvColStart));
      }
    }
  }
}

// An event row's cells as its columns show them, then the domain of a
// client event: the starts' dates and times joined by one blank (an actual
// start not yet made a blank), the texts as sent, a value not sent empty; a
// text too long for a row written cell by cell makes the same row.
TEST(EventRows, CellsAsTheColumnsShowThem) {
  using vrt::list::Cell;
  DateRecord start{}, actual{};
  dtSetYear(start, 2026);
  start.month = 12;
  start.day = 14;
  start.hour = 3;
  dtSetYear(actual, 2026);
  actual.month = 12;
  actual.day = 14;
  actual.hour = 3;
  actual.second = 4;
  static char sched[] = "BACKUPDB", node[] = "N1", status[] = "Completed", domain[] = "STANDARD";
  static std::string longName(20000, 'L');
  struct Case {
    const char* what;
    const DateRecord *start, *actual;
    char* sched;
    char* status;
  };
  const Case cases[] = {
      {"all sent", &start, &actual, sched, status},
      {"not started", &start, nullptr, sched, status},
      {"no start and no status", nullptr, &actual, sched, nullptr},
      {"a schedule name too long for a written row", &start, &actual, longName.data(), status},
  };
  const auto dateCell = [](const DateRecord& d) { return vrt::list::DateTimeCell(d, " "); };
  const auto textCell = [](const char* t) {
    Cell c;
    if (t != nullptr) {
      c.kind = Cell::Kind::Text;
      c.text = t;
    }
    return c;
  };
  for (const EventTwin* twin : {&CSBAETwin(), &CSACETwin()}) {
    CVrtEventDoc doc(*twin);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(twin->client ? "client event, " : "administrative event, ") + c.what);
      std::uint8_t types[] = {12, 12, 1, 1, 1, 1};
      void* values[] = {const_cast<DateRecord*>(c.start), const_cast<DateRecord*>(c.actual), c.sched, node,
                        c.status, domain};
      vrt::RespRow resp;
      resp.values = values;
      resp.types = types;
      resp.count = 6;
      const std::unique_ptr<CVrtRow> row = doc.MakeRow(resp);
      std::vector<Cell> want = {c.start != nullptr ? dateCell(*c.start) : Cell{},
                                c.actual != nullptr ? dateCell(*c.actual) : textCell(" "), textCell(c.sched)};
      if (twin->client) want.push_back(textCell(node));
      want.push_back(textCell(c.status));
      if (twin->client) want.push_back(textCell(domain));
      ASSERT_EQ(row->Count(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) {
        const vrt::list::CellView got = row->View(i);
        EXPECT_EQ(got.kind, want[i].kind) << i;
        EXPECT_EQ(got.number, want[i].number) << i;
        EXPECT_EQ(got.dateKey, want[i].dateKey) << i;
        EXPECT_EQ(got.text, want[i].text) << i;
      }
    }
  }
}

}  // namespace
}  // namespace schedtest
