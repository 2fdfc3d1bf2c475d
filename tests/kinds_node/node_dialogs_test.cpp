// The node Rename, Delete and Include dialogs against the test server: the
// commands they send, the refusals before anything is sent, failures shown
// while the loop goes on, the settings written and the list re-queried.
#include "kinds/node/nodedel.h"
#include "node_fixture.h"
#include "platform/combobox.h"

namespace nodetest {
namespace {

class NodeDialogTest : public NodeTest {
 protected:
  // Opens the Rename dialog of one node.
  CNodeRenameDlg* OpenRename(CVrtNodeView* v, const std::string& name) {
    SelectNames(v, {name});
    if (!td.InvokeCommand(frame, kCmdRename)) return nullptr;
    td.Pump();
    return RenameDlgOf(v, name);
  }
};

TEST_F(NodeDialogTest, RenameOpensWithTheNodesNameAndSendsTheCommand) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodeRenameDlg* dlg = OpenRename(v, "NODEA");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetWindowText(), "NODEA - Rename");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CNodeRenameDlg::kEditCur)), "NODEA");
  EXPECT_TRUE(vrt::TestDriver::Visible(dlg));
  // A blank, "*" and "%" cannot be typed.
  td.Type(dlg->GetDlgItem(CNodeRenameDlg::kEditNew), "NEW A*%");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CNodeRenameDlg::kEditNew)), "NEWA");
  // After the rename the node is listed under its new name: the refresh
  // closes this very dialog while its Rename handler runs.
  SetRows(R"([["NEWA", "Linux", "STANDARD", 12, 30, "No"], ["NODED", "Mac", "DOM2", null, 5, "No"]])");
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands().front(), "RENAME NODE NODEA NEWA");
  EXPECT_EQ(CommandsLike("Query Node").size(), 1u) << "the list is refreshed";
  EXPECT_EQ(td.FindByTemplate(CNodeRenameDlg::IDD), nullptr);
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
  EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"NEWA", "NODED"}));
}

TEST_F(NodeDialogTest, RenameWithoutANewNameIsRefusedBeforeSending) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodeRenameDlg* dlg = OpenRename(v, "NODEC");
  ASSERT_NE(dlg, nullptr);
  srv->clearReceived();
  // At once, and after a name typed and taken back.
  ExpectMessage("A required field is empty");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Type(dlg->GetDlgItem(CNodeRenameDlg::kEditNew), "X");
  td.PressKey(dlg->GetDlgItem(CNodeRenameDlg::kEditNew), VK_BACK);
  EXPECT_EQ(dlg->m_bEdited, 1);
  ExpectMessage("A required field is empty");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(RenameDlgOf(v, "NODEC"), dlg) << "the dialog stays";
}

TEST_F(NodeDialogTest, RenameRefusedByTheServerIsShownAndTheDialogStays) {
  SetRows(listtest::kRowsJson, R"({"prefix": "RENAME NODE", "returnCode": 4,
      "messages": [{"number": 2150, "severity": "E", "text": "RENAME NODE: Node NODED is in use."}]},)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodeRenameDlg* dlg = OpenRename(v, "NODED");
  ASSERT_NE(dlg, nullptr);
  td.Type(dlg->GetDlgItem(CNodeRenameDlg::kEditNew), "NODEZ");
  srv->clearReceived();
  ExpectMessage("is in use");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(CommandsLike("RENAME"), (std::vector<std::string>{"RENAME NODE NODED NODEZ"}));
  EXPECT_TRUE(CommandsLike("Query Node").empty());
  EXPECT_EQ(RenameDlgOf(v, "NODED"), dlg);
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CNodeRenameDlg::kEditNew)), "NODEZ");
  // Cancel closes it and its entry goes.
  td.Click(dlg->GetDlgItem(IDCANCEL));
  td.Pump();
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
}

// Names the server listed go back byte for byte, one quoted value where
// they must be, whether the server speaks ASCII or EBCDIC: Rename and Delete
// check only what the user typed, as Properties Apply does.
TEST_F(NodeDialogTest, ListedNamesGoBackAsTheyAre) {
  const std::string high = std::string("ND") + "\xE9\xFC\xFF\x80\x9D";
  const std::string rows =
      R"([["@HIGH@", "Linux", "STANDARD", 1, 1, "No"], ["BAD NODE", "Linux", "STANDARD", 1, 1, "No"]])";
  CVrtNodeView* v = nullptr;
  for (const int codePage : {kCodePageAscii, kCodePageEbcdic}) {
    SCOPED_TRACE(codePage);
    SetRows(rows, R"({"prefix": "Remove Node ", "returnCode": 0}, {"prefix": "RENAME NODE ", "returnCode": 0},)");
    Relogon([&](testserver::Scenario& sc) {
      sc.server.codePage = static_cast<uint8_t>(codePage);
      listtest::PutText(sc, "@HIGH@", high);
    });
    if (v == nullptr) v = OpenNodes();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
    td.Pump();

    for (const auto& [name, sent] : {std::pair<std::string, std::string>{high, high}, {"BAD NODE", "\"BAD NODE\""}}) {
      CNodeRenameDlg* dlg = OpenRename(v, name);
      ASSERT_NE(dlg, nullptr);
      td.Type(dlg->GetDlgItem(CNodeRenameDlg::kEditNew), "FINE");
      srv->clearReceived();
      td.Click(dlg->GetDlgItem(IDOK));
      td.Pump();
      EXPECT_EQ(td.PendingModals(), 0u);
      EXPECT_EQ(CommandsLike("RENAME"), (std::vector<std::string>{"RENAME NODE " + sent + " FINE"}));
      EXPECT_EQ(td.FindByTemplate(CNodeRenameDlg::IDD), nullptr);
    }

    SelectNames(v, {high, "BAD NODE"});
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) { td.Click(d.GetDlgItem(IDOK)); });
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // In the list box's order of the names.
    EXPECT_EQ(CommandsLike("Remove"), (std::vector<std::string>{"Remove Node \"BAD NODE\" ", "Remove Node " + high + " "}));
  }
}

// A delete of one name too long for a command is refused with the limit
// and the excess, and the message does not ask for fewer items.
TEST_F(NodeDialogTest, DeleteOfOneOverlongNameNamesTheLimit) {
  const std::string name(2000, 'N');
  SetRows(R"([[")" + name + R"(", "Linux", "STANDARD", 1, 1, "No"]])", R"({"prefix": "Remove Node ", "returnCode": 0},)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {name});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) { td.Click(d.GetDlgItem(IDOK)); });
  ExpectExactText("Delete",
                  "KWS8121E The command for this object is 513 characters longer than the 1500 characters the "
                  "server accepts, so it was not sent. Its name is too long for a command.\n\n");
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(CommandsLike("Remove").empty());
}

TEST_F(NodeDialogTest, DeleteSendsOneCommandPerNameShowsFailuresAndGoesOn) {
  SetRows(listtest::kRowsJson, R"(
      {"prefix": "Remove Node NODEC", "returnCode": 4,
       "messages": [{"number": 2152, "severity": "E", "text": "REMOVE NODE: Node NODEC has file spaces."}]},
      {"prefix": "Remove Node NODED", "returnCode": 11,
       "messages": [{"number": 2034, "severity": "E", "text": "REMOVE NODE: No match."}]},)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"NODED", "NODEC", "NODEA"});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Nodes - Delete");
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(1946)), "Nodes");
    auto& del = dynamic_cast<CVrtNodeDelDlg&>(dlg);
    // Sorted by name, all selected.
    EXPECT_EQ(del.ListedNames(), (std::vector<std::string>{"NODEA", "NODEC", "NODED"}));
    EXPECT_EQ(del.GetList()->GetSelCount(), 3);
    EXPECT_FALSE(vrt::TestDriver::Visible(dlg.GetDlgItem(1951)));
    td.Click(dlg.GetDlgItem(IDOK));
  });
  // Only the second fails visibly; "no such node" counts as removed.
  ExpectMessage("has file spaces");
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // (A failed command is rolled back by the conversation layer.)
  EXPECT_EQ(Commands(), (std::vector<std::string>{"Remove Node NODEA ", "Remove Node NODEC ", "Rollback",
                                                  "Remove Node NODED ", "Rollback", "Query Node * Domain=*",
                                                  "Show Time"}));
}

TEST_F(NodeDialogTest, DeleteWithEveryNameDeselectedSendsNothingButRefreshes) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"NODEA"});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    dynamic_cast<CVrtNodeDelDlg&>(dlg).GetList()->SetSel(-1, FALSE);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  EXPECT_TRUE(CommandsLike("Remove").empty());
  EXPECT_EQ(CommandsLike("Query Node").size(), 1u);
}

// The domain pattern is what the domain box shows: a name typed over the
// one shown, in the list or not, is stored and queried; an emptied box is
// refused.
TEST_F(NodeDialogTest, IncludeTakesTheDomainTypedInItsBox) {
  struct Case {
    const char* typed;
    const char* query;  // nullptr: refused
  };
  const Case cases[] = {
      {"NEWDOM", "Query Node * Domain=NEWDOM"},
      {"DOM2", "Query Node * Domain=DOM2"},
      {"", nullptr},
  };
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  auto* dlg = dynamic_cast<CNodeIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(dlg, nullptr);
  CComboBox* pd = dlg->DomainList();
  ASSERT_NE(pd, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The box shows a chosen domain before the typing.
    ASSERT_TRUE(vrt::drive::ChooseComboText(pd, "DOM2"));
    ASSERT_TRUE(vrt::drive::TypeComboText(pd, c.typed));
    EXPECT_EQ(pd->GetWindowText(), c.typed);
    srv->clearReceived();
    if (c.query == nullptr) ExpectMessage("A required field is empty");
    td.Click(dlg->GetDlgItem(CNodeIncludeDlg::kApply));
    td.Pump();
    if (c.query == nullptr) {
      EXPECT_TRUE(Commands().empty());
    } else {
      EXPECT_EQ(CommandsLike("Query Node"), (std::vector<std::string>{c.query}));
      std::string value;
      ASSERT_EQ(vrt::RegReadCriteriaText(vrt::kCritNodesPd, value), 0);
      EXPECT_EQ(value, c.typed);
    }
  }
}

// The dialog opens in the node field; Tab into the domain box selects its
// text: a domain typed then replaces the pattern shown.
TEST_F(NodeDialogTest, IncludeTabbedIntoTheDomainBoxReplacesWhatItShows) {
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  auto* dlg = dynamic_cast<CNodeIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(dlg, nullptr);
  // The window shows the patterns once the dialog is made: the caret
  // stands before the node pattern, nothing selected.
  auto* node = static_cast<CEdit*>(dlg->GetDlgItem(CNodeIncludeDlg::kEditNode));
  ASSERT_TRUE(vrt::TestDriver::Focused(node));
  int start = -1, end = -1;
  node->GetSel(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
  CWnd* pd = dlg->GetDlgItem(CNodeIncludeDlg::kComboPd);
  ASSERT_EQ(vrt::TestDriver::Text(pd), "*");
  td.PressKey(VK_TAB);
  ASSERT_TRUE(vrt::TestDriver::Focused(pd));
  for (char ch : std::string("STANDARD")) td.PressKey(static_cast<UINT>(ch), FSHIFT);
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(CNodeIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(CommandsLike("Query Node"), (std::vector<std::string>{"Query Node * Domain=STANDARD"}));
}

TEST_F(NodeDialogTest, IncludeWritesTheSettingsAndQueriesAgain) {
  RegWriteCriteria(vrt::kCritNodesPd, "DOM 2");  // shown as "*"
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  auto* dlg = dynamic_cast<CNodeIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"Query Domain *"}));
  EXPECT_EQ(dlg->GetWindowText(), "Nodes - Include");
  EXPECT_EQ(dlg->DomainCount(), 2);
  EXPECT_EQ(dlg->DomainList()->GetLBText(0), "DOM2");
  CWnd* node = dlg->GetDlgItem(CNodeIncludeDlg::kEditNode);
  CWnd* pd = dlg->GetDlgItem(CNodeIncludeDlg::kComboPd);
  EXPECT_EQ(vrt::TestDriver::Text(node), "*");
  EXPECT_EQ(vrt::TestDriver::Text(pd), "*");
  // A second Include raises the same dialog.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, dlg);
  EXPECT_EQ(Commands().size(), 1u);

  // A blank or a comma cannot be typed; "*" and "?" can.
  td.Paste(node, "");
  td.Type(node, "NO DE,?*");
  EXPECT_EQ(vrt::TestDriver::Text(node), "NODE?*");
  srv->clearReceived();
  dlg->DomainList()->SelectString(-1, "DOM2");
  td.Click(dlg->GetDlgItem(CNodeIncludeDlg::kApply));
  td.Pump();
  std::string value;
  ASSERT_EQ(vrt::RegReadCriteriaText(vrt::kCritNodesNode, value), 0);
  EXPECT_EQ(value, "NODE?*");
  ASSERT_EQ(vrt::RegReadCriteriaText(vrt::kCritNodesPd, value), 0);
  EXPECT_EQ(value, "DOM2");
  EXPECT_EQ(CommandsLike("Query Node"), (std::vector<std::string>{"Query Node NODE?* Domain=DOM2"}));
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, dlg) << "Apply keeps the dialog";
  EXPECT_EQ(dlg->m_strLastNode, "NODE?*");
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");

  // OK with the domain emptied stores nothing and keeps the dialog.
  pd->SetWindowText("");
  srv->clearReceived();
  ExpectMessage("A required field is empty");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_TRUE(Commands().empty());
  ASSERT_EQ(vrt::RegReadCriteriaText(vrt::kCritNodesPd, value), 0);
  EXPECT_EQ(value, "DOM2");
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, dlg);

  // OK with both filled stores, refreshes and closes.
  td.Type(pd, "*");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(CommandsLike("Query Node"), (std::vector<std::string>{"Query Node NODE?* Domain=*"}));
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, nullptr);
  EXPECT_EQ(td.FindByTemplate(CNodeIncludeDlg::IDD), nullptr);
}

TEST_F(NodeDialogTest, IncludeWithoutAnyDomainOpensWithAnEmptyList) {
  SetRows(listtest::kRowsJson, R"({"prefix": "Query Domain", "returnCode": 11,
      "messages": [{"number": 2034, "severity": "E", "text": "QUERY DOMAIN: No match found."}]},)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  auto* inc = dynamic_cast<CNodeIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(inc->DomainCount(), 0);
}

TEST_F(NodeDialogTest, IncludeWhoseDomainQueryFailsShowsWhyAndCloses) {
  SetRows(listtest::kRowsJson, R"({"prefix": "Query Domain", "returnCode": 4,
      "messages": [{"number": 2222, "severity": "E", "text": "QUERY DOMAIN: Server busy."}]},)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  ExpectMessage("Server busy");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, nullptr);
  EXPECT_EQ(td.FindByTemplate(CNodeIncludeDlg::IDD), nullptr);
}

}  // namespace
}  // namespace nodetest
