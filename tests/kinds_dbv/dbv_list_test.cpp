// The database and recovery log volume windows against the test server:
// the query, columns and per-row icons of both twins, the menu rules by the
// selected sets' copies, deleting one copy and every copy with their
// questions, refusals and process notices, and the print file.
#include "kinds/dblog/dbvprop.h"
#include "dbv_fixture.h"

namespace dbvtest {
namespace {

using Col = std::vector<std::string>;
using Sents = std::vector<listtest::Sent>;

TEST_F(DBVTest, BothTwinsQueryEveryVolumeAndShowAnIconByTheCopiesOfEachSet) {
  struct Case {
    bool log;
    int slot;
    const char* title;
    const char* query;
    Col headers;
    std::vector<int> icons;
  };
  const Case cases[] = {
      {false, kSlotDBV, "Database Volumes", "Query DBVolume * Format=GUI",
       {"Volume Set  1", "Volume Set  1 Status", "Volume Set 2", "Volume Set 2 Status", "Volume Set 3",
        "Volume Set 3 Status"},
       // Three copies, one, two, copy 3 without copy 2 (copy 3 decides), an
       // empty copy 2 status (a defined copy).
       {622, 620, 621, 622, 621}},
      {true, kSlotDBRV, "Recovery Log Volumes", "Query LogVolume * Format=GUI",
       {"Volume Set  1", "Volume Set  1 Status", "Volume Set  2", "Volume Set  2 Status", "Volume Set  3",
        "Volume Set 3 Status"},
       {619, 617, 618, 619, 618}},
  };
  for (const Case& c : cases) {
    // Remembered criteria of other lists change nothing.
    RegWriteCriteria(293, "POOL*");
    srv->clearReceived();
    CVrtDBVolView* v = Open(c.log);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(openViews[static_cast<std::size_t>(c.slot)], v);
    EXPECT_EQ(v->GetParentFrame()->GetWindowText(), c.title);
    // Room for volume paths; the first column's starts after the row's icon.
    ExpectColumns(v, c.headers, 220, {220, 100, 190, 100, 190, 100});
    EXPECT_EQ(CommandsLike("Query "), Col{c.query});
    EXPECT_EQ(Column(v, 0), (Col{"vol10", "VOL2", "/db/vol 3.dsm", "odd", "empty2"}));
    EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2),
              (Col{"/db/vol 3.dsm", "Sync'd", "/db/vol3b.dsm", "Off-Line", "", "Undefined"}));
    std::vector<int> icons;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) icons.push_back(v->RowOfItem(i)->GetIconId());
    EXPECT_EQ(icons, c.icons) << c.title;
    // Text order with case ignored: vol10 before VOL2.
    ASSERT_TRUE(td.InvokeCommand(frame, c.log ? 32880 : 32833));
    EXPECT_EQ(Column(v, 0), (Col{"/db/vol 3.dsm", "empty2", "odd", "vol10", "VOL2"}));
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(DBVTest, NoVolumesIsAFailureShownWhenTheWindowOpens) {
  Serve(R"({"prefix": "Query DBVolume", "returnCode": 11, "messages": ["KWR2034E QUERY DBVOLUME: No match."]},)");
  ExpectMessage("No match");
  CVrtDBVolView* v = Open(false);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
}

TEST_F(DBVTest, MenuRulesFollowTheCopiesOfEverySelectedSet) {
  struct Case {
    Col names;
    int del1, del2, del3, delAll, add;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0, 1},
      {{"VOL2"}, 1, 0, 0, 1, 1},
      {{"/db/vol 3.dsm"}, 1, 1, 0, 1, 1},
      {{"vol10"}, 1, 1, 1, 1, 0},
      {{"vol10", "VOL2"}, 1, 0, 0, 1, 1},
      {{"vol10", "/db/vol 3.dsm"}, 1, 1, 0, 1, 1},
      {{"vol10", "odd"}, 1, 0, 1, 1, 0},
      {{"empty2"}, 1, 1, 0, 1, 1},
  };
  for (bool log : {false, true}) {
    const VolTwin& t = TwinOf(log);
    CVrtDBVolView* v = Open(log);
    ASSERT_NE(v, nullptr);
    for (const Case& c : cases) {
      SelectNames(v, c.names);
      const std::string what = (log ? "log " : "db ") + std::to_string(c.names.size());
      EXPECT_EQ(MenuEnabled(t.cmdDelete[0]), c.del1) << what;
      EXPECT_EQ(MenuEnabled(t.cmdDelete[1]), c.del2) << what;
      EXPECT_EQ(MenuEnabled(t.cmdDelete[2]), c.del3) << what;
      EXPECT_EQ(MenuEnabled(t.cmdDeleteAll), c.delAll) << what;
      EXPECT_EQ(MenuEnabled(t.cmdAdd), c.add) << what;
      EXPECT_EQ(MenuEnabled(t.cmdOpen), c.names.empty() ? 0 : 1) << what;
      EXPECT_EQ(MenuEnabled(t.cmdPrint), c.names.empty() ? 0 : 1) << what;
    }
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(DBVTest, DeleteVolumeAsksForEachSetAndSendsEachCopyAlone) {
  Serve(R"({"prefix": "Delete ", "returnCode": 0},)");
  for (bool log : {false, true}) {
    const VolTwin& t = TwinOf(log);
    const std::string verb = log ? "Delete LogVolume " : "Delete DBVolume ";
    CVrtDBVolView* v = Open(log);
    ASSERT_NE(v, nullptr);
    SelectNames(v, {"vol10", "/db/vol 3.dsm"});
    srv->clearReceived();
    // Declining the first set passes it over; the second is deleted.
    ExpectMessage("vol10b", IDCANCEL);
    ExpectMessage("/db/vol3b.dsm");
    ASSERT_TRUE(td.InvokeCommand(frame, t.cmdDelete[1]));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(SeqLike("Delete"), (Sents{{verb + "/db/vol3b.dsm", 1, true}}));
    // The list is asked for again.
    EXPECT_EQ(SeqLike("Query").size(), 1u);
    // A name with a blank stays one value.
    SelectNames(v, {"/db/vol 3.dsm"});
    srv->clearReceived();
    ExpectMessage("/db/vol 3.dsm");
    ASSERT_TRUE(td.InvokeCommand(frame, t.cmdDelete[0]));
    td.Pump();
    EXPECT_EQ(SeqLike("Delete"), (Sents{{verb + "\"/db/vol 3.dsm\"", 1, true}}));
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(DBVTest, AFailedDeleteStopsTheLoopAndLeavesTheListAsItWas) {
  Serve(Refuse("Delete DBVolume vol10", "KWR1111E DELETE DBVOLUME: Volume vol10 is in use.") +
        R"({"prefix": "Delete ", "returnCode": 0},)");
  CVrtDBVolView* v = Open(false);
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"vol10", "VOL2", "odd"});
  srv->clearReceived();
  ExpectMessage("vol10");
  ExpectTitled("Delete Volumes", "is in use");
  ASSERT_TRUE(td.InvokeCommand(frame, DBVTwin().cmdDelete[0]));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(SeqLike("Delete"), (Sents{{"Delete DBVolume vol10", 1, true}}));
  EXPECT_TRUE(SeqLike("Query").empty());
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 5);
}

TEST_F(DBVTest, DeleteAllSendsMirrorCopiesFirstAndAsksOnce) {
  Serve(R"({"prefix": "Delete ", "returnCode": 0},)");
  CVrtDBVolView* v = Open(false);
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"vol10", "VOL2", "odd"});
  srv->clearReceived();
  // Declined: nothing is sent, the list is asked for again.
  ExpectMessage("Every copy", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, DBVTwin().cmdDeleteAll));
  td.Pump();
  EXPECT_TRUE(SeqLike("Delete").empty());
  EXPECT_EQ(SeqLike("Query").size(), 1u);
  SelectNames(v, {"vol10", "VOL2", "odd"});
  srv->clearReceived();
  ExpectMessage("Every copy");
  ASSERT_TRUE(td.InvokeCommand(frame, DBVTwin().cmdDeleteAll));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(SeqLike("Delete"), (Sents{{"Delete DBVolume vol10c", 1, true},
                                      {"Delete DBVolume vol10b", 1, true},
                                      {"Delete DBVolume vol10", 1, true},
                                      {"Delete DBVolume VOL2", 1, true},
                                      {"Delete DBVolume oddc", 1, true},
                                      {"Delete DBVolume odd", 1, true}}));
  EXPECT_EQ(SeqLike("Query").size(), 1u);
}

TEST_F(DBVTest, DeleteAllThatStopsPartWayNamesTheCopiesLeft) {
  // A refusal: the copies of that set not deleted are named, the sets not
  // reached are left, and the list shows what really remains.
  Serve(Refuse("Delete LogVolume vol10b", "KWR1111E DELETE LOGVOLUME: Volume vol10b is in use.") +
        R"({"prefix": "Delete ", "returnCode": 0},)");
  CVrtDBVolView* v = Open(true);
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"vol10", "VOL2"});
  srv->clearReceived();
  ExpectMessage("Every copy");
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Delete Volumes");
    const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
    EXPECT_NE(text.find("is in use"), std::string::npos) << text;
    EXPECT_NE(text.find("not deleted: vol10b, vol10."), std::string::npos) << text;
    td.Click(dlg.GetDlgItem(vrt::kMsgDlgSingle));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, DBRVTwin().cmdDeleteAll));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(SeqLike("Delete"),
            (Sents{{"Delete LogVolume vol10c", 1, true}, {"Delete LogVolume vol10b", 1, true}}));
  EXPECT_EQ(SeqLike("Query").size(), 1u);

  // A process for a mirror copy: that set's other copies stay, the next set
  // is deleted, and the copies left are named.
  Serve(Process("Delete LogVolume vol10b", 41) + R"({"prefix": "Delete ", "returnCode": 0},)");
  SelectNames(v, {"vol10", "VOL2"});
  ExpectMessage("Every copy");
  ExpectMessage("41");
  ExpectMessage("not deleted: vol10.");
  ASSERT_TRUE(td.InvokeCommand(frame, DBRVTwin().cmdDeleteAll));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(SeqLike("Delete"), (Sents{{"Delete LogVolume vol10c", 1, true},
                                      {"Delete LogVolume vol10b", 1, true},
                                      {"Delete LogVolume VOL2", 1, true}}));
}

// A refresh closes the properties window of a set that is gone: the
// database side without asking, the recovery log side as the user would,
// asking first about the unapplied change (Return keeps it open).
TEST_F(DBVTest, ARefreshClosesTheWindowOfAVanishedSetAskingOnlyOnTheLogSide) {
  const std::string vol2 = R"(["VOL2", "Sync'd", "", "Undefined", "", "Undefined", 50, 50, 0, 0, 23, 23])";
  const std::string withoutVol2 = R"([["vol10", "Sync'd", "vol10b", "Sync'd", "vol10c", "Sync'd", 100, 80, 20, 0, 0, 0]])";
  for (const bool log : {false, true}) {
    SCOPED_TRACE(log ? "log" : "database");
    const std::string detail = std::string(R"({"exact": "Query )") + (log ? "LogVolume" : "DBVolume") +
                               R"( VOL2 Format=GUI", "table": {"columns": )" + kVolColumns + R"(, "rows": [)" + vol2 +
                               "]}},";
    Serve(detail);
    CVrtDBVolView* v = Open(log);
    ASSERT_NE(v, nullptr);
    SelectNames(v, {"VOL2"});
    ASSERT_TRUE(td.InvokeCommand(frame, TwinOf(log).cmdOpen));
    td.Pump();
    CVrtObjDlgEntry* e = v->GetListDoc()->FindEntry("VOL2");
    ASSERT_NE(e, nullptr);
    auto* d = dynamic_cast<CDBVolPropDlg*>(e->m_pPropDlg);
    ASSERT_NE(d, nullptr);
    td.Type(d->PageAt(0)->GetDlgItem(d->Desc().vol[1]), "x2");
    ASSERT_TRUE(d->AnyModified());
    Serve(detail, withoutVol2);
    if (log) ExpectMessage("", IDCANCEL);
    v->RefreshObject();
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(v->m_listCtrl.GetItemCount(), 1);
    EXPECT_EQ(v->GetListDoc()->FindEntry("VOL2") != nullptr, log);
    EXPECT_EQ(v->m_bConfirmClose, 1);
    td.Close(v);
    td.Pump();
  }
}

TEST_F(DBVTest, PrintsTheSelectedSetsInColumnsAsWideAsTheirLongestText) {
  CVrtDBVolView* v = Open(false);
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"VOL2", "/db/vol 3.dsm"});
  const std::string path = PrintPath("dbvlist");
  PrintList(DBVTwin().cmdPrint, path, "Database - Print  to  File", 2);
  const std::string expected =
      "\n" + std::string(80, '=') + "\n" + "Database Volumes \n" + std::string(16, '-') + "\n" +
      "Volume Set  1 Volume Set  1 Status Volume Set 2  Volume Set 2 Status Volume Set 3 Volume Set 3 Status \n" +
      std::string(102, '-') + "\n" +
      "VOL2          Sync'd                             Undefined                        Undefined           \n"
      "/db/vol 3.dsm Sync'd               /db/vol3b.dsm Off-Line                         Undefined           \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace dbvtest
