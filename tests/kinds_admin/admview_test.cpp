// The administrators list window against the test server: its query and
// criteria, columns and texts, sorting, status bar, menu states and keys.
#include <fstream>
#include <sstream>

#include "adm_fixture.h"

namespace admtest {
namespace {

// Each case writes the criteria, runs the query on a new document and compares the exact text
// sent. Blanks count: "AD*" with classes gives two blanks before Class= and one after the list,
// while a query without classes ends in three blanks.
TEST_F(AdmTest, QueryTextFollowsTheRememberedCriteria) {
  struct Case {
    const char* name;  // nullptr: never written (the defaults)
    const char* priv;
    const char* command;
  };
  // Criteria stay remembered from case to case, so the nullptr case has to come first, before
  // anything is written. A class list is used whole or dropped whole: "System,Root" sends no
  // Class= at all, not Class=System. Accepted words keep the case they were written in.
  const Case cases[] = {
      {nullptr, nullptr, "Query Admin *   "},
      {"AD*", "System,Policy", "Query Admin AD*  Class=System,Policy "},
      {"ADM?N", "All", "Query Admin ADM?N   "},
      {"*", "*", "Query Admin *   "},
      {"*", "SYSTEM,POLICY", "Query Admin *  Class=SYSTEM,POLICY "},
      {"AD MIN", "", "Query Admin *   "},          // a blank: the whole pattern is "*"
      {"AD,MIN", "All,System", "Query Admin *   "},  // "All" among them: no restriction
      {"*", "System,Root", "Query Admin *   "},      // not only class words: no restriction
      {"*", "System Class=x", "Query Admin *   "},
  };
  for (const Case& c : cases) {
    if (c.name != nullptr) RegWriteCriteria(kStrAdminName, c.name);
    if (c.priv != nullptr) RegWriteCriteria(kStrAdminPriv, c.priv);
    srv->clearReceived();
    // A new document for each case, so that neither rows nor criteria of the case before can carry
    // over.
    CVrtAdmDoc doc;
    EXPECT_EQ(doc.serverCmd(), 0) << c.command;
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent().front(), c.command) << (c.name ? c.name : "-") << " / " << (c.priv ? c.priv : "-");
    // The test server sends its four rows whatever the pattern is, and all of them are kept.
    // Filtering is left to the server; the document does not repeat it.
    EXPECT_EQ(doc.m_rows.size(), 4u);
    EXPECT_NE(dynamic_cast<CVrtAdmObj*>(doc.m_rows.front().get()), nullptr);
  }
}

TEST_F(AdmTest, OpensWithItsColumnsTextsAndFocus) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[1], v);
  // Opening the window costs exactly one query.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query Admin *   "}));
  EXPECT_EQ(v->m_listCtrl.GetDlgCtrlID(), 1007);
  ASSERT_EQ(v->m_listCtrl.GetColumnCount(), 5);
  ExpectColumns(v, {"Administrator Name", "Days Since Access", "Days Since Password Set", "Locked",
                    "Privilege Class"});
  // This heading is wider than the column's 100.
  EXPECT_GT(v->m_listCtrl.GetColumnWidth(2), 100);
  // The day counts are numbers in eight places, so "<1" ends where they end.
  std::vector<int> places;
  for (int c = 0; c < 5; ++c) places.push_back(v->m_listCtrl.GetColumnPlaces(c));
  EXPECT_EQ(places, (std::vector<int>{0, 8, 8, 0, 0}));
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 4);
  // Day counts right-aligned in eight places, a text as sent, a null cell empty.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (std::vector<std::string>{"admin_b", "       3", "<1", "No", "System"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1),
            (std::vector<std::string>{"ADMIN_C", "<1", "", "Yes", "Policy"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 3)[1], "");
  // The first row has the focus but is not selected, so the count below is 0 and the row commands
  // stay gray.
  EXPECT_EQ(v->m_listCtrl.GetNextItem(-1, LVNI_FOCUSED), 0);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Administrators");
  EXPECT_EQ(frame->GetWindowText(), "Vorn System Administrator");
  // The middle part is for the filter notice and the last one for the selection count.
  const auto parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], "");
  EXPECT_EQ(parts[2], "0 of 4 selected");
}

TEST_F(AdmTest, StatusBarShowsAFilterInEffect) {
  // Has to be written before the window opens, since the query and the status text follow the
  // criteria remembered at that time.
  RegWriteCriteria(kStrAdminName, "ADMIN*");
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
}

TEST_F(AdmTest, EmptyListGraysEveryRowCommand) {
  // An empty answer arrives as an error message with return code 11, not as a table without rows.
  // The window must open all the same.
  Serve("[]", R"({"prefix": "Query Admin", "messages": [{"number": 2034, "severity": "E", "text": "No match found."}],
       "returnCode": 11},)");
  // The message comes up while the window opens, so it has to be expected before OpenAdm.
  ExpectMessage("No match found.");
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(v->m_listCtrl.GetNextItem(-1, LVNI_FOCUSED), -1);
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "0 of 0 selected");
  // The sort commands are in this list as well: without rows they are gray, while with rows they
  // need no selection.
  for (UINT id : {kOpen, kExport, kPrint, kRename, kDelete, kSortName, kSortAccess, kSortPassword, kSortLocked,
                  kSortClass}) {
    EXPECT_EQ(MenuEnabled(id), 0) << id;
  }
  // These two do not work on a row and stay available in an empty list.
  EXPECT_EQ(MenuEnabled(kInclude), 1);
  EXPECT_EQ(MenuEnabled(kRefresh), 1);
}

TEST_F(AdmTest, SortCommandsAndHeaderClicksUseEachColumnsRule) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  using NameList = std::vector<std::string>;
  struct Case {
    UINT command;
    int col;
    NameList names;
  };
  // Each sort starts from the name order, so ties keep it.
  const Case cases[] = {
      {kSortName, 0, {"Admin_A", "admin_b", "ADMIN_C", "ADMIN_D"}},
      {kSortAccess, 1, {"Admin_A", "admin_b", "ADMIN_C", "ADMIN_D"}},    // 12, 3, <1, empty
      {kSortPassword, 2, {"Admin_A", "ADMIN_D", "admin_b", "ADMIN_C"}},  // 30, 5, <1, empty
      {kSortLocked, 3, {"Admin_A", "admin_b", "ADMIN_D", "ADMIN_C"}},    // No, No, No, Yes
      {kSortClass, 4, {"Admin_A", "ADMIN_D", "ADMIN_C", "admin_b"}},
  };
  for (const Case& c : cases) {
    // Sorting by name first gives every case the same start. Sorting by lock state then shows that
    // ties hold: the three "No" rows stay as Admin_A, admin_b, ADMIN_D, and the "Yes" row goes
    // last.
    ASSERT_TRUE(td.InvokeCommand(frame, kSortName));
    ASSERT_TRUE(td.InvokeCommand(frame, c.command));
    EXPECT_EQ(Names(v), c.names) << c.command;
    ASSERT_TRUE(td.InvokeCommand(frame, kSortName));
    // The click on the heading starts from the name order again and must give the same result as
    // the menu command.
    vrt::drive::ClickListHeader(&v->m_listCtrl, c.col);
    EXPECT_EQ(Names(v), c.names) << "header " << c.col;
  }
  ASSERT_TRUE(td.InvokeCommand(frame, kSortPassword));
  // Day counts sort by value with the largest first: 30, 5, then "<1", and the empty cell at the
  // end.
  EXPECT_EQ(Column(v, 2), (std::vector<std::string>{"      30", "       5", "<1", ""}));
  // No toggling: the same sort again keeps the order.
  ASSERT_TRUE(td.InvokeCommand(frame, kSortPassword));
  const NameList once = Names(v);
  // The column is already sorted, and a click on its heading must not reverse it.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 2);
  EXPECT_EQ(Names(v), once);
}

TEST_F(AdmTest, SelectionDrivesMenuStates) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  // These commands need at least one selected row. Sorting and the filter command do not.
  for (UINT id : {kOpen, kExport, kPrint, kRename, kDelete}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  EXPECT_EQ(MenuEnabled(kSortName), 1);
  EXPECT_EQ(MenuEnabled(kInclude), 1);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 2});
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "2 of 4 selected");
  // With two rows selected all row commands are available, Open and Rename included, so none of
  // them is limited to a single row.
  for (UINT id : {kOpen, kExport, kPrint, kRename, kDelete, kAdd, kImport}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "4 of 4 selected");
  ASSERT_TRUE(td.InvokeCommand(frame, kDeselectAll));
  for (UINT id : {kOpen, kExport, kPrint, kRename, kDelete}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kAdd, kImport}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kHelpTask));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98701u);
}

TEST_F(AdmTest, ExportNamesAreAStarOnlyForTheWholeUnfilteredList) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 2});
  // The names come in the order of the rows, 0 and 2, joined by commas without blanks.
  EXPECT_EQ(v->ExportNames(), "admin_b,Admin_A");
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  EXPECT_EQ(v->ExportNames(), "*");
  // The same rows under a filter are not every administrator.
  RegWriteCriteria(kStrAdminPriv, "System");
  // The list has not been queried again. The star is decided from the criteria remembered at the
  // time of the call, so all four names are written out.
  EXPECT_EQ(v->ExportNames(), "admin_b,ADMIN_C,Admin_A,ADMIN_D");
  // Lifts the class restriction, so that the name pattern alone has to prevent the star.
  RegWriteCriteria(kStrAdminPriv, "All");
  RegWriteCriteria(kStrAdminName, "ADMIN*");
  EXPECT_EQ(v->ExportNames(), "admin_b,ADMIN_C,Admin_A,ADMIN_D");
}

TEST_F(AdmTest, EnterAndDeleteActOnlyWithASelection) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  // Without a selection both keys must do nothing: the main window stays the only top-level
  // window.
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.PressKey(&v->m_listCtrl, VK_DELETE);  // no Delete dialog comes
  td.Pump();
  EXPECT_EQ(td.TopLevelWindows().size(), 1u);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  // The Delete dialog is modal, so its answer is registered before the key is pressed.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Administrators - Delete");
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  srv->clearReceived();
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  // Cancel ends the deletion before anything is sent.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(td.TopLevelWindows().size(), 1u);
}

TEST_F(AdmTest, MoreThanFiftySelectedAsksBeforeRenaming) {
  // The rows text ends with a "repeat" of 51, so one row pattern yields 51 rows, one more than the
  // 50 that pass without a question.
  Serve(R"([["ADM{n}", 1, 1, "No", "System"]], "repeat": 51)");
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 51);
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  ExpectMessage("More than 50 items", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  // Cancel opens no Rename dialog at all, not even for the first fifty rows.
  EXPECT_TRUE(Dialogs(kRenameDlg).empty());
  // The new selection replaces the old one. Two rows are below the limit, so no question comes and
  // each row gets its own dialog.
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 1});
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  EXPECT_EQ(Dialogs(kRenameDlg).size(), 2u);
}

}  // namespace
}  // namespace admtest

namespace admtest {
namespace {

// The demo's rules answer the queries this window sends.
TEST_F(AdmTest, DemoRulesAnswerTheAdministratorsQueries) {
  std::ifstream in(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo_admin.rules.json");
  std::stringstream rules;
  rules << in.rdbuf();
  ASSERT_FALSE(rules.str().empty());
  std::string rulesText = rules.str();
  // Takes the rules out of the file's outer brackets. The comma added below lets Serve put them in
  // front of its own rules.
  rulesText = rulesText.substr(rulesText.find('[') + 1);
  rulesText = rulesText.substr(0, rulesText.rfind(']')) + ",";
  Serve("[]", rulesText);
  CVrtAdmDoc all;
  ASSERT_EQ(all.serverCmd(), 0);
  EXPECT_GE(all.m_rows.size(), 24u);
  // The criteria are read when the query is built, so each is written before the document that is
  // to use it runs.
  RegWriteCriteria(kStrAdminPriv, "Policy");
  CVrtAdmDoc policy;
  ASSERT_EQ(policy.serverCmd(), 0);
  ASSERT_FALSE(policy.m_rows.empty());
  // The class text must be exactly "Policy", so the demo has to answer this query with rows of
  // that class alone.
  for (const auto& r : policy.m_rows) EXPECT_EQ(r->Text(4), "Policy");
  // The class criterion of the step before is still set, so this query carries both the pattern
  // and Class=Policy.
  RegWriteCriteria(kStrAdminName, "NOBODY*");
  CVrtAdmDoc none;
  // The document reports 8 for a query without a match, and the server's own code 11 is kept in
  // the message record.
  EXPECT_EQ(none.serverCmd(), 8);
  EXPECT_EQ(vrt::AppMsgRecord().serverRc, 11);
  // Clears the messages of the failed query, so that they are not left in the shared record for a
  // later test.
  vrt::Msgs().DestroyMsgsAndInit(vrt::AppMsgRecord());
}

}  // namespace
}  // namespace admtest
