// The policy domains window against the test server: its query, columns,
// sorting, menu states, the many-rows question and its print file.
#include "pd_fixture.h"

namespace pdtest {
namespace {

TEST_F(PDTest, QueryTextFollowsTheRememberedDomainPattern) {
  // Each case pairs a remembered pattern with the query it must lead to. A refused pattern is
  // replaced as a whole, not cut at the bad character: "ENG X" gives "*", not "ENG".
  const CriteriaCaseN cases[] = {
      {{nullptr}, "Query Domain *"},  // never written: "*"
      {{"ENG?"}, "Query Domain ENG?"},
      {{"A*_b.c-d+e&f"}, "Query Domain A*_b.c-d+e&f"},
      {{"ENG X"}, "Query Domain *"},  // a blank is refused
      {{"E,G"}, "Query Domain *"},    // as is a comma
      {{""}, "Query Domain *"},
  };
  const UINT ids[] = {kCritPdPd};
  ExpectQueries<CVrtPDDoc>(ids, cases, 4);
}

TEST_F(PDTest, OpensWithItsColumnsAndSortsTheNodeCountLargestFirst) {
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotPD], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Policy Domains");
  ExpectColumns(v, {"Policy Domain Name", "Activated Policy Set", "Activated Default Management Class",
                    "Number of Registered Nodes", "Description"},
                100);
  using Row = std::vector<std::string>;
  // Nothing is sorted yet, so row 2 is the third one the server sent. Its null description shows
  // as empty text, while its count of 0 is still written out.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2), (Row{"EMPTY", "", "", "0", ""}));
  using Col = std::vector<std::string>;
  // Counts compare as numbers: as text, largest first, "9" would come ahead of "10".
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortNodes));
  EXPECT_EQ(Column(v, 3), (Col{"10", "9", "9", "0"}));
  // Case does not count in the name order; by character codes "STANDARD" would come before "eng".
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortName));
  // "eng" and "ENG" are equal: their order stays.
  EXPECT_EQ(Column(v, 0), (Col{"EMPTY", "eng", "ENG", "STANDARD"}));
  // Again two values differ in case alone. "ENGPOL" belongs to "eng" and "engpol" to "ENG", so the
  // pair keeps the order the name sort left.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortPolicySet));
  EXPECT_EQ(Column(v, 1), (Col{"", "ENGPOL", "engpol", "STANDARD"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortMgmtClass));
  EXPECT_EQ(Column(v, 2), (Col{"", "CLASSB", "ENGCLASS", "STANDARD"}));
  // The description header sorts nothing.
  const Col before = Column(v, 0);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 4);
  EXPECT_EQ(Column(v, 0), before);
  // The rows stand in management class order here, with counts 0, 9, 10, 9, so the expected result
  // shows that the header click really sorted.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 3);
  EXPECT_EQ(Column(v, 3), (Col{"10", "9", "9", "0"}));
}

TEST_F(PDTest, MenuStatesFollowTheSelectionAndTheRows) {
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  // Without a selection the commands that work on chosen domains are grayed; those in the next
  // line need none.
  for (UINT id : {kCmdOpen, kCmdExport, kCmdPrint, kCmdDelete}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kCmdAdd, kCmdImport, kCmdInclude, kCmdSortNodes}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  SelectNames(v, {"ENG"});
  for (UINT id : {kCmdOpen, kCmdExport, kCmdPrint, kCmdDelete}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdHelpTask));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98730u);

  // Nothing matched: an empty list, and the sort commands grayed too.
  RegWriteCriteria(kCritPdPd, "NONE*");
  // The rule matches by prefix because the new criterion changes the text of the query.
  Serve(R"({"prefix": "Query Domain", "returnCode": 11, "messages": ["KWR2034E QUERY DOMAIN: No match."]},)");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  td.Pump();
  // Return code 11 for the list query counts as an empty result, so no message box may be waiting.
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  // The sort by node count was enabled above with four rows and nothing selected, so here it is
  // the empty list that grays it.
  for (UINT id : {kCmdOpen, kCmdExport, kCmdPrint, kCmdDelete, kCmdSortName, kCmdSortNodes})
    EXPECT_EQ(MenuEnabled(id), 0) << id;
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
}

TEST_F(PDTest, MoreThanFiftySelectedAsksBeforeOpening) {
  // Builds 51 rows, D0 to D50, one more than the 50 that open without a question.
  std::string rows = "[";
  for (int i = 0; i < 51; ++i) {
    rows += std::string(i ? "," : "") + "[\"D" + std::to_string(i) + "\", \"\", \"\", 1, \"\"]";
  }
  // The rows must be served before the window opens, since opening it sends the query that fills
  // the list.
  Serve("", rows + "]");
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  // Cleared after the window has opened and filled, so that what is checked below comes from the
  // open command alone.
  srv->clearReceived();
  // The answer to the box must be set up before the command that raises it.
  ExpectMessage("More than 50", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdOpen));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // Cancel ends the command: nothing is sent, not even the status bar's
  // time query of a refill, and the selection stays.
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(Dialogs(pdprop::ids::kPropDlg).empty());
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 51u);
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "51 of 51 selected");
}

TEST_F(PDTest, PrintsTheListWithTheNodeCountInItsHeaderWidth) {
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("pdlist");
  // Print is grayed without a selection, and the file holds the selected rows, so all four are
  // chosen.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  PrintList(kCmdPrint, path, "Policy Domains - Print to File", 1);
  // Appended after the separator line; the columns grow to their longest
  // value, except the node count, which keeps its header's 26.
  const std::string expected =
      "\n" + std::string(80, '=') + "\n" +
      "Policy Domains \n"
      "--------------\n"
      "Policy Domain Name Activated Policy Set Activated Default Management Class Number of Registered Nodes "
      "Description                      \n"
      "----------------------------------------------------------------------"
      "-----------------------------------------------------------------\n"
      "STANDARD           STANDARD             STANDARD                           9                          "
      "Installed default policy domain. \n"
      "eng                ENGPOL               ENGCLASS                           10                         "
      "Engineering                      \n"
      "EMPTY                                                                      0                          "
      "                                 \n"
      "ENG                engpol               CLASSB                             9                          "
      "Engineering, the other one       \n";
  // The column widths are 18, 20, 34, 26 and 32, each followed by a blank, which makes table lines
  // of 135 characters. The 32 comes from "Installed default policy domain."; the other four are
  // the lengths of their headers.
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace pdtest
