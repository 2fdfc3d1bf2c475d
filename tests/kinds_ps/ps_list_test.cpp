// The policy sets window against the test server: its query, columns,
// sorting, menu states, the Include and Delete dialogs and its print file.
#include "ps_fixture.h"

namespace pstest {
namespace {

// Each case pairs two remembered patterns with the query they must give. A pattern that is
// missing, empty or refused falls back to "*" on its own, so {"", "FIN"} still narrows the set
// name.
TEST_F(PSTest, QueryTextFollowsBothRememberedPatterns) {
  const CriteriaCaseN cases[] = {
      {{nullptr, nullptr}, "Query Policyset * * "},  // never written: "*"
      {{"ENG?", "STAN*"}, "Query Policyset ENG? STAN* "},
      {{"ENG X", "A,B"}, "Query Policyset * * "},  // a blank and a comma are refused
      {{"", "FIN"}, "Query Policyset * FIN "},
  };
  // Matched by position with the two patterns of a case: the domain first, then the set, the order
  // they take in the query.
  const UINT ids[] = {kCritPsPd, kCritPsSet};
  ExpectQueries<CVrtPSDoc>(ids, cases, 4);
}

// The three sorts run on one open list, so each starts from the order the previous one left.
TEST_F(PSTest, OpensWithItsColumnsAndSortsWithoutRegardToCase) {
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotPS], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Policy Sets");
  ExpectColumns(v, {"Policy Domain Name", "Policy Set Name", "Default Management Class Name", "Description"}, 100);
  using Row = std::vector<std::string>;
  // Index 2 is the third served row: the list opens in the server's order, unsorted, and the null
  // description shows as empty text.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2), (Row{"ENG", "ACTIVE", "ENGCLASS", ""}));
  using Col = std::vector<std::string>;
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdSortSet));
  // "standard" and "STANDARD" are equal: their order stays.
  EXPECT_EQ(Column(v, 1), (Col{"ACTIVE", "FINPOL", "STANDARD", "standard"}));
  // From the order just left, the classes read ENGCLASS, "", STANDARD, ENGCLASS; the empty one of
  // FINPOL sorts to the front.
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdSortMgmtClass));
  EXPECT_EQ(Column(v, 2), (Col{"", "ENGCLASS", "ENGCLASS", "STANDARD"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdSortDomain));
  EXPECT_EQ(Column(v, 0), (Col{"ENG", "ENG", "FIN", "STANDARD"}));
  // The description header sorts nothing.
  const Col before = Column(v, 3);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 3);
  EXPECT_EQ(Column(v, 3), before);
}

TEST_F(PSTest, MenuStatesFollowTheSelectionAndTheRows) {
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  // The commands that need at least one selected row; adding, including and sorting do not.
  const UINT selection[] = {kPSCmdOpen, kPSCmdActivate, kPSCmdValidate, kPSCmdPrint, kPSCmdDelete};
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kPSCmdAdd, kPSCmdInclude, kPSCmdSortSet}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  SelectKeys(v, {"ENG:standard"});
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdHelpGeneral));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98733u);

  // Nothing matched: an empty list, the sort commands grayed too.
  Serve(R"({"prefix": "Query Policyset", "returnCode": 11, "messages": ["KWR2034E QUERY POLICYSET: No match."]},)");
  // Serve only changes what the server will answer; the open list keeps its four rows until this
  // refresh queries again.
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdRefresh));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  // The row selected above went with the refill, so these commands must gray again and not keep
  // their earlier state.
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kPSCmdSortDomain, kPSCmdSortSet, kPSCmdSortMgmtClass}) EXPECT_EQ(MenuEnabled(id), 0) << id;
}

// Enter on 55 selected sets asks first; Cancel ends the command: nothing
// is sent (no refill and its time query) and the selection stays.
TEST_F(PSTest, CancelOnMoreThanFiftySelectedSendsNothingAndKeepsTheSelection) {
  std::string rows = "[";
  // Builds ["D", "S0", "", ""] to ["D", "S54", "", ""], with a comma before each row but the
  // first; the closing bracket is added in the call to Serve.
  for (int i = 0; i < 55; ++i) rows += std::string(i ? "," : "") + R"(["D", "S)" + std::to_string(i) + R"(", "", ""])";
  Serve("", rows + "]");
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdSelectAll));
  // Drops the queries sent while the window opened, so that Commands() below holds only what Enter
  // causes.
  srv->clearReceived();
  // Set up before the key press, because the question comes up while that key is being handled.
  ExpectMessage("More than 50", IDCANCEL);
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(Dialogs(psprop::ids::kPropDlg).empty());
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 55u);
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "55 of 55 selected");
}

TEST_F(PSTest, DeleteSendsDomainAndSetOfEachListedKey) {
  Serve(kAcceptRules);
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  // The keys are given in neither list box order nor need they be: the dialog below must show ENG
  // before STANDARD, although STANDARD is the first row of the list.
  SelectKeys(v, {"STANDARD:STANDARD", "ENG:standard"});
  // The handler has to be in place before the Delete command, which runs the dialog modally and
  // returns only once it is closed.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Policy Sets - Delete");
    auto& del = dynamic_cast<CVrtPSDelDlg&>(dlg);
    EXPECT_EQ(del.ListedNames(), (std::vector<std::string>{"ENG:standard", "STANDARD:STANDARD"}));
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdDelete));
  td.Pump();
  const auto seq = Seq();
  // Guards the two indexed reads below. It is only a lower bound, since the refill adds commands
  // after the deletes.
  ASSERT_GE(seq.size(), 2u);
  // In the list box's (sorted) order, each its own change.
  EXPECT_EQ(seq[0], (listtest::Sent{"Delete Policyset ENG  standard", 1, true}));
  // Again 1 and true: the second delete does not continue the first one's change, where it would
  // be numbered 2.
  EXPECT_EQ(seq[1], (listtest::Sent{"Delete Policyset STANDARD  STANDARD", 1, true}));
  // The list was queried again.
  EXPECT_EQ(std::get<0>(seq.back()), "Query Policyset * * ");
}

// Two sets whose keys read alike ("A:B:C"): each delete names its own
// domain and set, as the server gave them.
TEST_F(PSTest, DeleteNamesTheRowsDomainAndSetWhenANameHoldsAColon) {
  Serve(kAcceptRules, R"([["A:B", "C", "", ""], ["A", "B:C", "", ""]])");
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* domain;
    const char* sent;
  };
  // The server's rows are fixed, so the refill after the first delete brings both rows back and
  // the second case still finds its own.
  for (const Case& c : {Case{"A:B", "Delete Policyset A:B  C"}, Case{"A", "Delete Policyset A  B:C"}}) {
    SCOPED_TRACE(c.domain);
    // Selects by the domain column alone: SelectKeys with "A:B:C" would match both rows.
    SelectItemsWhere(v, [&](int i) { return v->m_listCtrl.GetItemText(i, 0) == c.domain; });
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
      EXPECT_EQ(dynamic_cast<CVrtPSDelDlg&>(dlg).ListedNames(), (std::vector<std::string>{"A:B:C"}));
      td.Click(dlg.GetDlgItem(IDOK));
    });
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdDelete));
    td.Pump();
    const auto seq = Seq();
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq[0], (listtest::Sent{c.sent, 1, true}));
  }
}

TEST_F(PSTest, IncludeStoresBothPatternsAndRefreshes) {
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  // This dialog is modeless: the command returns with it open, and it is looked up among the open
  // dialogs instead of being handled by ExpectModal.
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdInclude));
  td.Pump();
  auto dlgs = Dialogs(CPSIncludeDlg::IDD);
  ASSERT_EQ(dlgs.size(), 1u);
  auto* inc = dynamic_cast<CPSIncludeDlg*>(dlgs[0]);
  EXPECT_EQ(Text(inc, CPSIncludeDlg::kEditDomain), "*");
  EXPECT_EQ(Text(inc, CPSIncludeDlg::kEditSet), "*");
  td.Type(inc->GetDlgItem(CPSIncludeDlg::kEditSet), " ");  // a blank cannot be typed
  EXPECT_EQ(Text(inc, CPSIncludeDlg::kEditSet), "*");
  // Sets the whole text directly, replacing the "*", without going through the keyboard input that
  // refused the blank.
  inc->GetDlgItem(CPSIncludeDlg::kEditDomain)->SetWindowText("ENG");
  inc->GetDlgItem(CPSIncludeDlg::kEditSet)->SetWindowText("ST*");
  srv->clearReceived();
  td.Click(inc->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Remembered(kCritPsPd), "ENG");
  EXPECT_EQ(Remembered(kCritPsSet), "ST*");
  // Exactly one query, already carrying both new patterns: they must be stored before the refresh
  // builds its text.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Query Policyset ENG ST* "}));
  EXPECT_TRUE(Dialogs(CPSIncludeDlg::IDD).empty());
}

TEST_F(PSTest, IncludeApplyWritesEachFilledPatternAndReportsEachEmptyOne) {
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdInclude));
  td.Pump();
  auto* inc = dynamic_cast<CPSIncludeDlg*>(Dialogs(CPSIncludeDlg::IDD).front());
  ASSERT_NE(inc, nullptr);
  CWnd* domain = inc->GetDlgItem(CPSIncludeDlg::kEditDomain);
  CWnd* set = inc->GetDlgItem(CPSIncludeDlg::kEditSet);
  // Both empty: 8052 for each, nothing written, no refresh.
  domain->SetWindowText("");
  set->SetWindowText("");
  // One expectation for each empty field, as the same message comes twice.
  ExpectTitled("Include Criteria", "required");
  ExpectTitled("Include Criteria", "required");
  srv->clearReceived();
  td.Click(inc->GetDlgItem(CPSIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Remembered(kCritPsPd), "*");
  EXPECT_EQ(Remembered(kCritPsSet), "*");
  EXPECT_TRUE(Texts().empty());
  // The first empty and the second filled: the second is written, 8052 once,
  // the focus on the first, no refresh; the dialog stays.
  set->SetWindowText("ST*");
  // The domain is still empty from the first Apply, so a single message is due this time.
  ExpectTitled("Include Criteria", "required");
  td.Click(inc->GetDlgItem(CPSIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Remembered(kCritPsPd), "*");
  EXPECT_EQ(Remembered(kCritPsSet), "ST*");
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(domain));
  EXPECT_EQ(Dialogs(CPSIncludeDlg::IDD).size(), 1u);
}

TEST_F(PSTest, PrintsTheListColumns) {
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("pslist");
  // The file follows the list's order, not the order of these keys, and leaves out the two rows
  // not selected.
  SelectKeys(v, {"STANDARD:STANDARD", "ENG:ACTIVE"});
  PrintList(kPSCmdPrint, path, "Policy Sets - Print to File", 2);
  // Each column is as wide as its longest text, header included, plus one blank: 19 + 16 + 30 + 30
  // gives the 95 dashes. The description's 30 come from the 29 characters of "Installed default
  // policy set."
  const std::string expected =
      "\n" + std::string(80, '=') + "\n" +
      "Policy Sets \n"
      "-----------\n"
      "Policy Domain Name Policy Set Name Default Management Class Name Description                   \n"
      "-----------------------------------------------------------------------------------------------\n"
      "STANDARD           STANDARD        STANDARD                      Installed default policy set. \n"
      "ENG                ACTIVE          ENGCLASS                                                    \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace pstest
