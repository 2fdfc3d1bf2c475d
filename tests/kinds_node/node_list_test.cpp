// The nodes window against the test server: its query, columns, texts,
// sorting, status bar, menu states, keys, print file, refresh and
// teardown.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "node_fixture.h"

namespace nodetest {
namespace {

// Each pattern is checked on its own: one that is refused falls back to "*" and leaves the other
// in force, so "NODE A" with "DOM2" gives "Query Node * Domain=DOM2". The third case keeps the
// characters _ . - + and & in the name exactly as stored.
TEST_F(NodeTest, QueryTextsFollowTheRememberedCriteria) {
  // The node pattern, then the domain pattern.
  const CriteriaCase cases[] = {
      {nullptr, nullptr, "Query Node * Domain=*"},
      {"NODE?", "STANDARD", "Query Node NODE? Domain=STANDARD"},
      {"A*_b.c-d+e&f", "*", "Query Node A*_b.c-d+e&f Domain=*"},
      {"NODE A", "DOM2", "Query Node * Domain=DOM2"},  // a blank is refused: "*"
      {"NODE%", "D,2", "Query Node * Domain=*"},       // as are "%" and ","
      {"", "", "Query Node * Domain=*"},               // empty values: "*"
  };
  // The settings are passed in the order of the first two fields of a case, node pattern before
  // domain pattern.
  ExpectQueries<CVrtNodeDoc>(vrt::kCritNodesNode, vrt::kCritNodesPd, cases, 4);
}

TEST_F(NodeTest, OpensWithItsColumnsTextsFocusAndStatusBar) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // The open view is entered under its slot; the teardown test below expects the same entry to be
  // null after closing.
  EXPECT_EQ(openViews[kSlotNode], v);
  // Only the first command is compared, because loading the list also sends others, such as Show
  // Time, after the query.
  EXPECT_EQ(Commands().front(), "Query Node * Domain=*");
  ExpectColumns(v, {"Node Name", "Platform", "Domain", "Days Since Access", "Days Since Password Set", "Locked"});
  // This has to stop the test on a mismatch, since the checks below read rows 0 to 3.
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 4);
  // Server order; a day count sent as text is "<1", a null cell empty.
  using Row = std::vector<std::string>;
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0), (Row{"nodeb", "AIX", "STANDARD", "3", "<1", "No"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1), (Row{"NODEC", "Linux", "DOM2", "<1", "", "Yes"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2), (Row{"NODEA", "Linux", "STANDARD", "12", "30", "No"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 3), (Row{"NODED", "Mac", "DOM2", "", "5", "No"}));
  // The first item has the focus and is not selected.
  EXPECT_EQ(v->m_listCtrl.GetNextItem(-1, LVNI_FOCUSED), 0);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Nodes");
  const auto parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  ASSERT_EQ(parts.size(), 3u);
  // rfind with position 0 matches only at the start of the text, so this is a prefix test; the
  // time that follows differs from run to run.
  EXPECT_EQ(parts[0].rfind("Server: LISTSRV. As of ", 0), 0u) << parts[0];
  // Both patterns are "*" here, so no filter is noted.
  EXPECT_EQ(parts[1], "");
  EXPECT_EQ(parts[2], "0 of 4 selected");
}

TEST_F(NodeTest, NothingMatchedIsAnEmptyListAndAFilterIsNoted) {
  // The pattern must be stored before the window opens, because opening it builds and sends the
  // query.
  RegWriteCriteria(vrt::kCritNodesNode, "NOSUCH*");
  // SetRows puts this rule ahead of the kind's own and of the general "Query " answer, so it is
  // the one used. Return code 11 with message 2034 counts as an empty result, whereas the code 2
  // answer in the refresh test below is shown as a failure.
  SetRows("[]", R"({"prefix": "Query Node", "messages": [{"number": 2034, "severity": "E", "text": "No match."}],
                    "returnCode": 11},)");
  CVrtNodeView* v = OpenNodes();  // no message is expected
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  const auto parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  EXPECT_EQ(parts[1], "Filter criteria in effect");
  EXPECT_EQ(parts[2], "0 of 0 selected");
}

// The sorts build on each other: each one starts from the order the previous one left, so moving
// or removing a step changes what the later checks on ties see.
TEST_F(NodeTest, SortCommandsAndHeaderClicks) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  using Col = std::vector<std::string>;
  ASSERT_TRUE(td.InvokeCommand(frame, 32789));
  EXPECT_EQ(Column(v, 0), (Col{"NODEA", "nodeb", "NODEC", "NODED"}));  // case ignored
  ASSERT_TRUE(td.InvokeCommand(frame, 32790));
  EXPECT_EQ(Column(v, 1), (Col{"AIX", "Linux", "Linux", "Mac"}));
  // NODEA and NODEC are both "Linux" and stay in the name order of the sort before; in server
  // order NODEC would come first.
  EXPECT_EQ(Column(v, 0), (Col{"nodeb", "NODEA", "NODEC", "NODED"}));  // ties keep their order
  ASSERT_TRUE(td.InvokeCommand(frame, 32791));
  EXPECT_EQ(Column(v, 2), (Col{"DOM2", "DOM2", "STANDARD", "STANDARD"}));
  // Day counts: larger first, then "<1", then empty cells.
  ASSERT_TRUE(td.InvokeCommand(frame, 32792));
  EXPECT_EQ(Column(v, 3), (Col{"12", "3", "<1", ""}));
  ASSERT_TRUE(td.InvokeCommand(frame, 32793));
  // Column 4 orders the rows differently from column 3: NODEA 30, NODED 5, nodeb "<1", NODEC
  // empty.
  EXPECT_EQ(Column(v, 4), (Col{"30", "5", "<1", ""}));
  // The id for column 5 is 32795, not the 32794 that counting on from column 4 would give.
  ASSERT_TRUE(td.InvokeCommand(frame, 32795));
  EXPECT_EQ(Column(v, 5), (Col{"No", "No", "No", "Yes"}));
  vrt::drive::ClickListHeader(&v->m_listCtrl, 0);
  EXPECT_EQ(Column(v, 0), (Col{"NODEA", "nodeb", "NODEC", "NODED"}));
  vrt::drive::ClickListHeader(&v->m_listCtrl, 3);
  EXPECT_EQ(Column(v, 3), (Col{"12", "3", "<1", ""}));
  // The access counts 12, 3, "<1" and empty belong to NODEA, nodeb, NODEC and NODED, so this sort
  // leaves the names in alphabetical order; the check shows that names and counts still belong
  // together.
  EXPECT_EQ(Column(v, 0), (Col{"NODEA", "nodeb", "NODEC", "NODED"}));
}

TEST_F(NodeTest, MenuStatesFollowTheSelection) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // MenuEnabled gives 1 for an enabled item and 0 for a disabled one. Only the focus is set after
  // opening, so the commands that need a selection start disabled.
  for (UINT id : {kCmdRename, kCmdDelete, kCmdPrint}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kCmdInclude, kCmdRefresh, kCmdSortName, 32795u}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "4 of 4 selected");
  for (UINT id : {kCmdRename, kCmdDelete, kCmdPrint, kCmdOpen, kCmdStgUse, kCmdExport, kCmdAdd, kCmdImport})
    EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDeselectAll));
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "0 of 4 selected");
  for (UINT id : {kCmdRename, kCmdOpen, kCmdStgUse, kCmdExport}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  // Add and Import do not depend on the selection and stay enabled with nothing selected.
  for (UINT id : {kCmdAdd, kCmdImport}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  SelectNames(v, {"NODEC"});
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "1 of 4 selected");
  for (UINT id : {kCmdDelete, kCmdOpen, kCmdStgUse, kCmdExport}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdHelpTask));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98726u);
}

TEST_F(NodeTest, DownLevelServerLosesShowStorageUsage) {
  RelogonAtLevel({1, 1, 0, 0});
  // A fatal assertion inside a helper only returns from that helper, so the test has to check for
  // it and stop here itself.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(OpenNodes(), nullptr);
  // -1 means the item is not in the menu at all, unlike the 0 for Export below, which is there but
  // disabled because nothing is selected.
  EXPECT_EQ(MenuEnabled(kCmdStgUse), -1);
  EXPECT_EQ(MenuEnabled(kCmdExport), 0);
}

TEST_F(NodeTest, EnterAndDeleteKeysNeedASelection) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // The first item has the focus but is not selected, so the key must not bring up the Delete
  // dialog.
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  SelectNames(v, {"NODEA"});
  // Enter opens the Properties dialog, which this program does not have
  // yet: nothing opens and nothing is sent.
  srv->clearReceived();
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  EXPECT_TRUE(Commands().empty());
  // The flag proves that the dialog really opened; the checks inside the handler would otherwise
  // be skipped unnoticed.
  bool asked = false;
  // The answer is registered before the key is pressed, because the modal dialog runs while the
  // key is being handled.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    asked = true;
    EXPECT_EQ(dlg.GetWindowText(), "Nodes - Delete");
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(CommandsLike("Remove").empty());
  // The received commands were last cleared before Enter, so this covers both the Enter and the
  // Delete key.
  EXPECT_TRUE(CommandsLike("Query Node").empty()) << "Cancel does not refresh";
  // The window's accelerators: F5 refreshes, Ctrl+I opens the Include dialog.
  td.PressKey(&v->m_listCtrl, VK_F5);
  td.Pump();
  // Exactly one query is expected since that clearing, the one sent by F5.
  EXPECT_EQ(CommandsLike("Query Node"), (std::vector<std::string>{"Query Node * Domain=*"}));
  td.PressKey(&v->m_listCtrl, 'I', FCONTROL);
  td.Pump();
  EXPECT_NE(v->GetListDoc()->m_pIncludeDlg, nullptr);
}

TEST_F(NodeTest, MoreThanFiftySelectedAsksFirst) {
  // One row sent 51 times, numbered.
  SetRows(R"([["N{n}", "Linux", "STANDARD", "{n}", 1, "No"]], "repeat": 51)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 51);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  // The question is answered with Cancel, so Rename must leave no dialog entry behind.
  ExpectMessage("More than 50 items", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
  // Fifty act at once.
  vrt::drive::ClickListItem(&v->m_listCtrl, 0, FCONTROL);
  // Ctrl+click takes row 0 out of the full selection, 51 - 1 = 50. The question comes only above
  // 50, so this is the largest selection that goes through without it.
  ASSERT_EQ(v->m_listCtrl.GetSelectedCount(), 50u);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  EXPECT_EQ(td.PendingModals(), 0u);
  // Rename makes one entry for each selected node.
  EXPECT_EQ(v->GetListDoc()->m_dlgEntries.size(), 50u);
}

TEST_F(NodeTest, RefreshClosesOnlyTheDialogsOfVanishedNodes) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"NODEA", "NODED"});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  ASSERT_NE(RenameDlgOf(v, "NODEA"), nullptr);
  ASSERT_NE(RenameDlgOf(v, "NODED"), nullptr);
  // A second Rename raises the open dialogs instead of opening more.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  EXPECT_EQ(v->GetListDoc()->m_dlgEntries.size(), 2u);

  // A refresh that fails shows why and closes nothing.
  SetRows("[]", R"({"prefix": "Query Node", "messages": [{"number": 999, "severity": "E", "text": "Server busy."}],
                    "returnCode": 2},)");
  ExpectMessage("Server busy.");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_NE(RenameDlgOf(v, "NODEA"), nullptr);
  EXPECT_NE(RenameDlgOf(v, "NODED"), nullptr);

  // NODEA is gone (a name differing in case only counts as gone).
  SetRows(R"([["nodea", "Linux", "STANDARD", 1, 1, "No"], ["NODED", "Mac", "DOM2", 2, 2, "No"]])");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdFrameRefresh));
  td.Pump();
  EXPECT_EQ(RenameDlgOf(v, "NODEA"), nullptr);
  // RenameDlgOf also returns null for an entry that holds no Rename dialog, so the entry itself is
  // checked too.
  EXPECT_EQ(v->GetListDoc()->FindEntry("NODEA"), nullptr);
  EXPECT_NE(RenameDlgOf(v, "NODED"), nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 2);
  EXPECT_EQ(v->m_bConfirmClose, 1);
}

TEST_F(NodeTest, ClosingTheWindowClosesItsDialogsAndStorageWindows) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // SelectNames compares names with their case, so "NODEB" matches no row and only "nodeb" is
  // selected.
  SelectNames(v, {"NODEB", "nodeb"});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRename));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  ASSERT_NE(v->GetListDoc()->m_pIncludeDlg, nullptr);
  // A window opened from this one and listed in m_stgDocs.
  auto* other = new CMultiDocTemplate(listtest::kKindRes, [] { return new CVrtListDoc(listtest::AdmKind()); },
                                      vrt::Make<p2::OwnTitleChild>(),
                                      [] { return new listtest::WidgetView(listtest::AdmKind()); });
  app.AddDocTemplate(other);
  CDocument* stg = other->OpenDocumentFile(nullptr);
  ASSERT_NE(stg, nullptr);
  td.Pump();
  // The document is added to the list by hand, standing in for a storage window opened from the
  // nodes window; closing the view must close what is listed here.
  v->GetNodeDoc()->m_stgDocs.push_back(stg);
  td.Close(v);
  td.Pump();
  EXPECT_EQ(openViews[kSlotNode], nullptr);
  EXPECT_EQ(td.FindByTemplate(CNodeRenameDlg::IDD), nullptr);
  EXPECT_EQ(td.FindByTemplate(CNodeIncludeDlg::IDD), nullptr);
  EXPECT_EQ(openViews[1], nullptr) << "the storage window went with the nodes window";
  EXPECT_EQ(td.PendingModals(), 0u);
}

TEST_F(NodeTest, PrintFileByteForByte) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("nodes-print");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  PrintList(kCmdPrint, path, "Nodes - Print to File", 1);
  // Some rows, in the list's current order: the selected ones only.
  ASSERT_TRUE(td.InvokeCommand(frame, 32792));
  // The order of the names given here does not matter: rows print in list order, and after the
  // sort on column 3 nodeb (3) stands before NODED (empty).
  SelectNames(v, {"NODED", "nodeb"});
  PrintList(kCmdPrint, path, "Nodes - Print to File", 2);
  // The print file has its own headings, which differ from the window's, for example "Domain Name"
  // for "Domain" and "ID Lock State" for "Locked".
  const std::string header =
      "Node Name Platform Domain Name Last Access Days Password Set Days ID Lock State \n";
  const std::string rule = std::string(80, '-') + "\n";
  const std::string all =
      "Nodes \n-----\n" + header + rule +
      "nodeb     AIX      STANDARD    3                <1                No            \n"
      "NODEC     Linux    DOM2        <1                                 Yes           \n"
      "NODEA     Linux    STANDARD    12               30                No            \n"
      "NODED     Mac      DOM2                         5                 No            \n";
  const std::string some =
      "Nodes \n-----\n" + header + rule +
      "nodeb     AIX      STANDARD    3                <1                No            \n"
      "NODED     Mac      DOM2                         5                 No            \n";
  // Each print appended behind a ruler.
  const std::string ruler = "\n" + std::string(80, '=') + "\n";
  // The first print starts with a ruler as well, so the file begins with one.
  EXPECT_EQ(ReadFile(path), ruler + all + ruler + some);
  // Prints append to the file, so it is removed once compared.
  std::remove(path.c_str());
}

}  // namespace
}  // namespace nodetest

namespace nodetest {
namespace {

// The demo's node rules answer the queries this window sends.
TEST_F(NodeTest, DemoRulesAnswerTheNodeQueries) {
  std::ifstream in(vrt::testdirs::sourceDir() + "/tools/testserver/scenarios/demo_node.rules.json");
  ASSERT_TRUE(in.good());
  std::stringstream rules;
  rules << in.rdbuf();
  // The whole scenario is replaced, which drops the fixture's rows and rules, so node and domain
  // queries can be answered only by the demo's rules. Show Time is added because loading the list
  // sends it too.
  srv->update([&](testserver::Scenario& sc) {
    sc = testserver::parseScenario(R"({"server": {"name": "LISTSRV", "level": "2.1"}, "rules": [
      {"exact": "Show Time", "table": {"columns": [{"id": 999, "type": 12}], "rows": [["2026-12-14 10:00:00"]]}}] })");
    // The rules file holds a bare JSON array, so it is wrapped in an object with a "rules" member
    // before parsing.
    const testserver::Scenario demo = testserver::parseScenario(R"({"rules": )" + rules.str() + "}");
    sc.rules.insert(sc.rules.end(), demo.rules.begin(), demo.rules.end());
  });
  struct Case {
    const char* pd;
    int rows;
  };
  // "NOSUCH" matches nothing, yet serverCmd must still return 0: an empty result is not an error.
  for (const Case& c : {Case{"*", 34}, Case{"FINANCE", 7}, Case{"NOSUCH", 0}}) {
    RegWriteCriteria(vrt::kCritNodesPd, c.pd);
    // The document runs its query without a window, and a new one for each case starts with no
    // rows from the case before.
    CVrtNodeDoc doc;
    EXPECT_EQ(doc.serverCmd(), 0) << c.pd;
    EXPECT_EQ(static_cast<int>(doc.m_rows.size()), c.rows) << c.pd;
  }
  // The domain setting is still "NOSUCH" from the last case, so this window lists no nodes; the
  // Include dialog fills its domains from a query of its own.
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  auto* inc = dynamic_cast<CNodeIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  // Four domains show that the demo's rules answered, since the fixture's own rule lists two.
  EXPECT_EQ(inc->DomainCount(), 4);
}

}  // namespace
}  // namespace nodetest
