// The file spaces window against the test server: its query and criteria,
// ten columns and their texts, sorting (dates by their time whatever the
// national date format), menu states and keys, the print file, refresh and
// teardown.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "fs_fixture.h"

namespace fstest {
namespace {

using Row = std::vector<std::string>;

TEST_F(FSTest, QueryTextsFollowTheRememberedCriteria) {
  // The node pattern, then the file space pattern.
  const CriteriaCase cases[] = {
      {nullptr, nullptr, "Query Filespace * * Format=Detail"},
      {"NODE?", "/home", "Query Filespace NODE? /home Format=Detail"},
      // A node pattern with a slash is replaced; slashes and backslashes
      // in a file space pattern are sent as they stand.
      {"NODE/A", "\\\\srv\\share/x", "Query Filespace * \\\\srv\\share/x Format=Detail"},
      // A pattern that could add a word or a keyword is quoted.
      {"*", "/usr local", "Query Filespace * \"/usr local\" Format=Detail"},
      {"*", "x Format=Standard", "Query Filespace * \"x Format=Standard\" Format=Detail"},
      {"*", "it's \"x\"", "Query Filespace * 'it''s \"x\"' Format=Detail"},
      {"", "", "Query Filespace * * Format=Detail"},
  };
  ExpectQueries<CVrtFSDoc>(vrt::kCritFsNode, vrt::kCritFsFs, cases, 5);
}

TEST_F(FSTest, OpensWithTenColumnsAndTheRowsTexts) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotFS], v);
  EXPECT_EQ(Commands().front(), "Query Filespace * * Format=Detail");
  ExpectColumns(v, {"File Space Name", "Node Name", "Platform", "File Space Type", "Capacity (MB)", "%Util",
                    "Last Backup Start", "Days Since Last Backup Started", "Last Backup Completion",
                    "Days Since Last Backup Completed"},
                180, {180, 100, 100, 100, 100, 100, 120});  // room for a path and a date with its four-digit year
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 5);
  // Server order; the file space name first; "date time"; a day count sent
  // as text or as 0 is "<1"; a file space never backed up is empty.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (Row{"/home", "NODEA", "Linux86", "EXT2", "2048.5", "61.2", "12/13/2026 22:15:00 ", "1",
                 "12/13/2026 23:40:10 ", "1"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2),
            (Row{"/usr local", "NODEA", "Linux86", "EXT2", "512", "100.0", "11/30/2026 01:00:00 ", "<1",
                 "11/30/2026 01:20:00 ", "<1"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 3),
            (Row{"/data:archive", "NODEC", "AIX", "JFS", "9.5", "0.0", "", "", "", ""}));
  EXPECT_EQ(v->m_listCtrl.GetNextItem(-1, LVNI_FOCUSED), 0);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "File Spaces");
  const auto parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], "");
  EXPECT_EQ(parts[2], "0 of 5 selected");
}

TEST_F(FSTest, EachColumnSortsByItsRule) {
  // Day-month-year: the date texts order differently from the times.
  NLApplyDateFormat(2, false);
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemText(0, kColStart), "13-12-2026 22:15:00 ");
  const std::string a = "NODEA:/home", b = "NODEB:/home", au = "NODEA:/usr local", bc = "NODEB:\\\\nodeb\\c$",
                    c = "NODEC:/data:archive";
  const std::vector<std::string> byDate = {a, b, au, bc, c};  // latest first, never backed up last
  const std::vector<std::string> byDays = {bc, b, a, au, c};  // most days first, then "<1", then none
  struct Case {
    int column;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {kColFS, {c, a, b, au, bc}},       // case ignored; equal names keep their order
      {kColNode, {a, au, bc, b, c}},
      {kColPlatform, {c, a, au, bc, b}},
      {kColType, {a, au, c, bc, b}},
      {kColCapacity, {bc, a, b, au, c}},  // by number, largest first: 10240.0 before 9.5
      {kColUtil, {au, b, a, bc, c}},
      {kColStart, byDate},
      {kColStartDays, byDays},
      {kColEnd, byDate},
      {kColEndDays, byDays},
  };
  for (const Case& k : cases) {
    // Each sort starts from the server's order.
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
    ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[k.column])) << k.column;
    EXPECT_EQ(Pairs(v), k.order) << "sort command of column " << k.column;
  }
  // A column click sorts the same way.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  v->SortByColumn(kColEnd);
  EXPECT_EQ(Pairs(v), byDate);
}

TEST_F(FSTest, NothingMatchedIsAnEmptyListAndAFilterIsNoted) {
  RegWriteCriteria(vrt::kCritFsFs, "/nosuch*");
  SetRows("[]", R"({"prefix": "Query Filespace", "messages": [{"number": 2034, "severity": "E", "text": "No match."}],
                    "returnCode": 11},)");
  CVrtFSView* v = OpenFS();  // no message is expected
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  const auto parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  EXPECT_EQ(parts[1], "Filter criteria in effect");
  EXPECT_EQ(parts[2], "0 of 0 selected");
  for (UINT id : {kSortCommands[0], kSortCommands[6], kSortCommands[9], kCmdSelectAll, kCmdDeselectAll}) {
    EXPECT_EQ(MenuEnabled(id), 0) << id;
  }
}

TEST_F(FSTest, MenuStatesKeysAndHelp) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  for (UINT id : {kCmdPrint, kCmdRename, kCmdDelete}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kCmdInclude, kCmdRefresh, kCmdSelectAll, kCmdDeselectAll, kSortCommands[6]})
    EXPECT_EQ(MenuEnabled(id), 1) << id;
  // Delete needs a selection; Enter means nothing here.
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  Select(v, {{"NODEA", "/home"}});
  for (UINT id : {kCmdPrint, kCmdRename, kCmdDelete}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  srv->clearReceived();
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(v->GetFSDoc()->m_dlgEntries.empty());
  bool asked = false;
  td.ExpectModal(vrt::ModalMatch::Template(CFSDeleteDlg::IDD), [&](CDialog& dlg) {
    asked = true;
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(CommandsLike("Delete").empty());
  EXPECT_TRUE(CommandsLike("Query Filespace").empty()) << "the Delete dialog does not refresh";
  // The window's three accelerators: F5, Ctrl+P and Ctrl+I.
  td.PressKey(&v->m_listCtrl, VK_F5);
  td.Pump();
  EXPECT_EQ(CommandsLike("Query Filespace"), (std::vector<std::string>{"Query Filespace * * Format=Detail"}));
  Select(v, {{"NODEA", "/home"}});
  td.ExpectModal(vrt::ModalMatch::Template(332), [&](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  td.PressKey(&v->m_listCtrl, 'P', FCONTROL);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  td.PressKey(&v->m_listCtrl, 'I', FCONTROL);
  td.Pump();
  EXPECT_NE(v->GetFSDoc()->m_pIncludeDlg, nullptr);
  const std::pair<UINT, DWORD> helps[] = {{kCmdHelpGeneral, 0x10000u + 33182}, {kCmdHelpTask, 0x10000u + 33209}};
  for (auto [cmd, context] : helps) {
    ASSERT_TRUE(td.InvokeCommand(frame, cmd));
    ASSERT_FALSE(td.helpCalls.empty());
    EXPECT_EQ(td.helpCalls.back().data, context);
  }
}

TEST_F(FSTest, PrintFileByteForByte) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("fs-print");
  const std::string caption = "File Spaces - Print to File";
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  PrintList(kCmdPrint, path, caption, 1);
  // The selected rows in the list's current order, with a delimiter (a comma).
  ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[kColStartDays]));
  Select(v, {{"NODEC", "/data:archive"}, {"NODEA", "/usr local"}});
  PrintList(kCmdPrint, path, caption, 2, {1988, 1982});
  const std::string formatted =
      "File Space Name Node Name Platform File Space Type Capacity (MB) %Util Last Backup Start    "
      "Days Since Last Backup Started Last Backup Completion Days Since Last Backup Completed \n" +
      std::string(179, '-') + "\n" +
      "/home           NODEA     Linux86  EXT2            2048.5        61.2  12/13/2026 22:15:00  "
      "1                              12/13/2026 23:40:10    1                                \n"
      "\\\\nodeb\\c$      NODEB     WinNT    NTFS            10240.0       9.8   01/02/2025 08:00:00  "
      "345                            01/02/2025 09:30:00    345                              \n"
      "/usr local      NODEA     Linux86  EXT2            512           100.0 11/30/2026 01:00:00  "
      "<1                             11/30/2026 01:20:00    <1                               \n"
      "/data:archive   NODEC     AIX      JFS             9.5           0.0                        "
      "                                                                                       \n"
      "/home           NODEB     WinNT    NTFS            2048.5        75    12/01/2026 12:00:00  "
      "13                             12/01/2026 12:30:00    13                               \n";
  const std::string delimited =
      "File Space Name,Node Name,Platform,File Space Type,Capacity (MB),%Util,Last Backup Start,"
      "Days Since Last Backup Started,Last Backup Completion,Days Since Last Backup Completed,\n"
      "/usr local,NODEA,Linux86,EXT2,512,100.0,11/30/2026 01:00:00 ,<1,11/30/2026 01:20:00 ,<1,\n"
      "/data:archive,NODEC,AIX,JFS,9.5,0.0,,,,,\n";
  // No title line; the formatted print is appended behind a ruler.
  const std::string ruler = "\n" + std::string(80, '=') + "\n";
  EXPECT_EQ(ReadFile(path), ruler + formatted + delimited);
  std::remove(path.c_str());
}

TEST_F(FSTest, SameNameOnTwoNodesGetsTwoRenameDialogsAndRefreshClosesVanishedOnes) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  Select(v, {{"NODEA", "/home"}, {"NODEB", "/home"}});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  CFSRenameDlg* da = RenameDlgOf(v, "NODEA", "/home");
  CFSRenameDlg* db = RenameDlgOf(v, "NODEB", "/home");
  ASSERT_NE(da, nullptr);
  ASSERT_NE(db, nullptr);
  EXPECT_NE(da, db);
  EXPECT_EQ(da->GetWindowText(), "File Spaces - Rename");
  EXPECT_EQ(vrt::TestDriver::Text(db->GetDlgItem(CFSRenameDlg::kEditNode)), "NODEB");
  EXPECT_EQ(vrt::TestDriver::Text(db->GetDlgItem(CFSRenameDlg::kEditFS)), "/home");
  // A second Rename raises them instead of opening more.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  EXPECT_EQ(v->GetFSDoc()->m_dlgEntries.size(), 2u);
  // NODEB's "/home" is gone (NODEA keeps one): only its dialog closes.
  // (A capacity beyond any number sorts as the largest.)
  SetRows(R"([["NODEA", "/home", "Linux86", "EXT2", "1", "1", null, null, null, null],
              ["NODEC", "/home", "AIX", "JFS", "9)" + std::string(300, '9') + R"(", "1", null, null, null, null]])");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  td.Pump();
  EXPECT_EQ(RenameDlgOf(v, "NODEA", "/home"), da);
  EXPECT_EQ(RenameDlgOf(v, "NODEB", "/home"), nullptr);
  EXPECT_EQ(v->GetFSDoc()->m_dlgEntries.size(), 1u);
  ASSERT_TRUE(td.InvokeCommand(frame, kSortCommands[kColCapacity]));
  EXPECT_EQ(Pairs(v), (std::vector<std::string>{"NODEC:/home", "NODEA:/home"}));
}

TEST_F(FSTest, ClosingTheWindowClosesItsDialogs) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  Select(v, {{"NODEA", "/usr local"}, {"NODEC", "/data:archive"}});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  ASSERT_NE(v->GetFSDoc()->m_pIncludeDlg, nullptr);
  td.Close(v);
  td.Pump();
  EXPECT_EQ(openViews[kSlotFS], nullptr);
  EXPECT_EQ(td.FindByTemplate(CFSRenameDlg::IDD), nullptr);
  EXPECT_EQ(td.FindByTemplate(CFSIncludeDlg::IDD), nullptr);
}

TEST(FSKindTest, KeysAndLeadingNumbers) {
  // No pair of node and file space texts stands for another.
  EXPECT_NE(FSKey("A:B", "C"), FSKey("A", "B:C"));
  EXPECT_NE(FSKey("AB", "C"), FSKey("A", "BC"));
  EXPECT_EQ(FSKey("NODEA", "/home"), FSKey("NODEA", "/home"));
  struct Case {
    const char* text;
    char thousands, decimal;
    double value;
  };
  const Case cases[] = {
      {"12.5", ',', '.', 12.5},    {"  7 MB", ',', '.', 7},      {"+3.25x", ',', '.', 3.25},
      {"-4", ',', '.', -4},        {"abc", ',', '.', 0},         {"", ',', '.', 0},
      {".5", ',', '.', 0.5},       {"4,094.7", ',', '.', 4094.7}, {"4.094,7", '.', ',', 4094.7},
      {"1,2,3", ',', '.', 123},    {",5", ',', '.', 0},          {"5,", ',', '.', 5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text, c.thousands, c.decimal), c.value) << c.text;
}

}  // namespace
}  // namespace fstest
