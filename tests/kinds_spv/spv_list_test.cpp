// The storage pool volumes window against the test server: its query from
// the five criteria by server level, columns, every column's sort, menu
// states, Vary, and its print file.
#include "spv_fixture.h"

namespace spvtest {
namespace {

using Col = std::vector<std::string>;

TEST_F(SPVTest, QueryTextsFollowTheCriteriaAndTheServerLevel) {
  const UINT ids[] = {kCritPool, kCritVolume, kCritDevClass, kCritAccess, kCritStatus};
  const CriteriaCaseN at21[] = {
      {{}, "Query Volume * STGpool=* DEVclass=*   Format=GUI"},  // never written: "*"
      {{"TAPE?", "VOL*", "LTO", "ReadOnly,offsite", "Full"},
       "Query Volume VOL* STGpool=TAPE? DEVclass=LTO Access=ReadOnly,offsite Status=Full Format=GUI"},
      // A blank in a volume pattern, a character outside the pool names: "*".
      {{"A=B", "VOL 1", "*", " ", "*"}, "Query Volume * STGpool=* DEVclass=*   Format=GUI"},
      // Access and status only as lists of their known words.
      {{"*", "*", "*", "ReadOnly Status=Full", "Full,,Empty"}, "Query Volume * STGpool=* DEVclass=*   Format=GUI"},
      {{"*", "*", "*", "Destroyed", "Online,Offline,Empty,Pending,Filling,Full"},
       "Query Volume * STGpool=* DEVclass=* Access=Destroyed Status=Online,Offline,Empty,Pending,Filling,Full "
       "Format=GUI"},
  };
  const auto expect = [&](std::span<const CriteriaCaseN> cases) {
    for (const CriteriaCaseN& c : cases) {
      for (std::size_t i = 0; i < c.values.size(); ++i) RegWriteCriteria(ids[i], c.values[i]);
      srv->clearReceived();
      CVrtSPVDoc doc;
      EXPECT_EQ(doc.serverCmd(), 0) << c.command;
      EXPECT_EQ(CommandsLike("Query Volume"), std::vector<std::string>{c.command});
      EXPECT_EQ(doc.m_rows.size(), 4u) << c.command;
    }
  };
  expect(at21);
  // Below 2.1 access and status are never sent.
  RelogonAtLevel({2, 0, 0, 0});
  const CriteriaCaseN at20[] = {{{"*", "*", "*", "ReadOnly", "Full"}, "Query Volume * STGpool=* DEVclass=*   Format=GUI"}};
  expect(at20);
}

TEST_F(SPVTest, SortsEveryColumnUnderADayMonthYearDateFormat) {
  ASSERT_EQ(NLApplyDateFormat(4, true), 0);  // dd.mm.yyyy
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotSPV], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Storage Pool Volumes");
  ExpectColumns(v, {"Volume", "Storage Pool", "Device Class", "Estimated Capacity (MB)", "Percent Utilized",
                    "Volume Status", "Access Mode", "Scratch Volume", "Percent Reclaimable", "Error State",
                    "Number of Mounts", "Number of Writeable Sides", "Date Last Written", "Number of Write Passes",
                    "Number of Write Errors", "Date Last Read", "Number of Read Errors"},
                220,  // a volume's path after the row's icon
                {220, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 130, 100, 100, 130});  // dates with times
  using Row = std::vector<std::string>;
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (Row{"/stg/vol b.dsm", "DISKPOOL", "DISK", "2,048.0", "50.0", "On-Line", "Read/Write", "No", "", "No", "5",
                 "1", "02.01.1997 10:00:00 ", "2", "0", "31.12.1996 23:59:59 ", ""}));
  struct Case {
    int col;
    Col values;
  };
  // Each sort starts from the name order, so equal values keep it.
  const Case cases[] = {
      {0, {"/stg/vol b.dsm", "OPT1", "tape01", "TAPE02"}},
      {1, {"DISKPOOL", "OPTPOOL", "TAPEPOOL", "tapepool"}},
      {2, {"DISK", "LTO", "LTO", "OPTICAL"}},
      // Larger first; equal capacities tie.
      {3, {"2,048.0", "2,048.0", "512.0", "40.0"}},
      {4, {"100.0", "50.0", "50.0", "7.5"}},
      {5, {"Filling", "Full", "Off-Line", "On-Line"}},
      {6, {"Offsite", "Read/Write", "ReadOnly", "Unavailable"}},
      {7, {"No", "No", "No", "Yes"}},
      // No value last.
      {8, {"12.5", "12.5", "3.0", ""}},
      {9, {"No", "No", "No", "Yes"}},
      {10, {"12", "5", "5", ""}},
      // The later date first, by the date, not by the text.
      {12, {"02.01.1997 10:00:00 ", "31.12.1996 23:59:59 ", "31.12.1996 23:59:58 ", ""}},
      {13, {"3", "2", "1", ""}},
      {14, {"3", "0", "0", ""}},
      {15, {"02.01.1997 10:00:00 ", "31.12.1996 23:59:59 ", "31.12.1996 23:59:59 ", ""}},
      {16, {"4", "1", "0", ""}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[0]));
    ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[c.col])) << c.col;
    EXPECT_EQ(Column(v, c.col), c.values) << c.col;
  }
  // Equal dates keep the name order.
  ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[0]));
  ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[15]));
  EXPECT_EQ(Column(v, 0), (Col{"tape01", "/stg/vol b.dsm", "OPT1", "TAPE02"}));
  // The writeable sides header sorts nothing; there is no command for it.
  const Col before = Column(v, 0);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 11);
  EXPECT_EQ(Column(v, 0), before);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 3);
  EXPECT_EQ(Column(v, 3), (Col{"2,048.0", "2,048.0", "512.0", "40.0"}));
}

TEST_F(SPVTest, RowIconsFollowTheDeviceClassOfEachVolume) {
  // The classes are asked for first, in the window format from level 1.2.
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(std::get<0>(seq[0]).rfind("Query DevClass", 0), 0u);
  EXPECT_NE(std::get<0>(seq[0]).find("Format=GUI"), std::string::npos);
  EXPECT_EQ(std::get<0>(seq[1]).rfind("Query Volume", 0), 0u);
  const auto icons = [&] {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
      out.emplace_back(v->m_listCtrl.GetItemText(i, 0), v->RowOfItem(i)->GetIconId());
    }
    return out;
  };
  using Icons = std::vector<std::pair<std::string, int>>;
  // Disk, tape (type 5), tape, optical (type 4).
  EXPECT_EQ(icons(), (Icons{{"/stg/vol b.dsm", 631}, {"TAPE02", 634}, {"tape01", 634}, {"OPT1", 633}}));
  // A class the server does not list, and a type code of no special kind.
  Serve("", kVolRows, R"({"prefix": "Query DevClass", "table": {"columns": [
      {"id": 406, "type": 1}, {"id": 491, "type": 2}, {"id": 425, "type": 1}],
      "rows": [["DISK", 9, "Random"], ["OPTICAL", 13, "Sequential"]]}},)");
  v->RefreshObject();
  td.Pump();
  EXPECT_EQ(icons(), (Icons{{"/stg/vol b.dsm", 632}, {"TAPE02", 624}, {"tape01", 624}, {"OPT1", 634}}));
  // Below level 1.2 the access strategy decides.
  RelogonAtLevel({1, 1, 0, 0});
  v->RefreshObject();
  td.Pump();
  EXPECT_NE(std::get<0>(Seq().front()).find("Format=Detailed"), std::string::npos);
  EXPECT_EQ(icons(), (Icons{{"/stg/vol b.dsm", 631}, {"TAPE02", 624}, {"tape01", 624}, {"OPT1", 632}}));
}

TEST_F(SPVTest, MenuStatesFollowTheSelectionTheRowsAndTheLevel) {
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  const UINT selection[] = {kCmdMove, kCmdAudit, kCmdOnline, kCmdOffline, kCmdList, kCmdPrint, kCmdDelete};
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kCmdInclude, kCmdSelectAll, kSortCommands[12]}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  SelectNames(v, {"OPT1"});
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdHelpGeneral));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98741u);
  // Nothing matched: an empty list, the sort commands grayed.
  Serve(R"({"prefix": "Query Volume", "returnCode": 11, "messages": ["KWR2034E QUERY VOLUME: No match."]},)");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  for (UINT id : {kSortCommands[0], kSortCommands[16], kCmdSelectAll}) EXPECT_EQ(MenuEnabled(id), 0) << id;
}

TEST_F(SPVTest, VaryOverSeveralVolumesSetsTheStatusOfThoseAccepted) {
  Serve(Refuse("Vary Offline TAPE02", "KWR1234E VARY: Volume TAPE02 is not a random access volume.") +
        R"({"prefix": "Vary ", "returnCode": 0},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[0]));
  SelectNames(v, {"/stg/vol b.dsm", "TAPE02", "tape01"});
  srv->clearReceived();
  ExpectMessage("not a random access volume");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdOffline));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // One command each, each alone; the path with a blank stays one value.
  EXPECT_EQ(SeqLike("Vary"), (std::vector<listtest::Sent>{{"Vary Offline \"/stg/vol b.dsm\" ", 1, true},
                                                         {"Vary Offline tape01 ", 1, true},
                                                         {"Vary Offline TAPE02 ", 1, true}}));
  // No query again: the accepted rows show their new status at once (the
  // list refilled in the server's order).
  EXPECT_TRUE(SeqLike("Query Volume").empty());
  EXPECT_EQ(Column(v, kColVolume), (Col{"/stg/vol b.dsm", "TAPE02", "tape01", "OPT1"}));
  EXPECT_EQ(Column(v, kColStatus), (Col{"Off-Line", "Filling", "Off-Line", "Off-Line"}));
}

TEST_F(SPVTest, PrintsTheListWithTheNumberColumnsInTheirHeaderWidth) {
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[0]));
  SelectNames(v, {"OPT1", "TAPE02"});
  const std::string path = PrintPath("spvlist");
  PrintList(kCmdPrint, path, "Volumes - Print to File", 2);
  const std::string header =
      "Volume Storage Pool Device Class Estimated Capacity (MB) Percent Utilized Volume Status Access Mode "
      "Scratch Volume Percent Reclaimable Error State Number of Mounts Number of Writeable Sides "
      "Date Last Written    Number of Write Passes Number of Write Errors Date Last Read       "
      "Number of Read Errors \n";
  const std::string expected =
      "\n" + std::string(80, '=') + "\n" + "Storage Pool Volumes \n" + std::string(20, '-') + "\n" + header +
      std::string(header.size() - 1, '-') + "\n" +
      "OPT1   OPTPOOL      OPTICAL      40.0                    100.0            Off-Line      Unavailable "
      "No             12.5                No          5                2                         "
      "12/31/1996 23:59:58  3                      0                      12/31/1996 23:59:59  0                     \n"
      "TAPE02 tapepool     LTO          512.0                   50.0             Filling       ReadOnly    "
      "Yes            12.5                No                           2                         "
      "12/31/1996 23:59:59  1                      3                                           1                     \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace spvtest
