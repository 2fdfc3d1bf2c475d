// The management classes window against the test server: its query,
// columns, sorting, menu states, Assign Default, Include, Delete and print.
#include "mc_fixture.h"

namespace mctest {
namespace {

using Sent = listtest::Sent;

// Exercises the management class list from its query to its commands, comparing both what the
// window shows and what the server received. Rows are chosen by their three-part key, a command is
// invoked through the main frame, and the message queue is pumped before results are read.
// Commands that change classes are expected to end with one new list query, which the tests check
// along with the order of the commands sent.
TEST_F(MCTest, QueryTextFollowsTheThreeRememberedPatterns) {
  // A pattern falls back to "*" on its own when it is not remembered, empty, or holds a refused
  // character. In the last case the space, the empty text and the "=" each do so.
  const CriteriaCaseN cases[] = {
      {{nullptr, nullptr, nullptr}, "Query MG * * * "},
      {{"ENG", "ENG*", "A?C"}, "Query MG ENG ENG* A?C "},
      {{"E G", "", "x=y"}, "Query MG * * * "},  // refused characters and an empty value
  };
  // The ids must be in the order of the patterns in each case: domain, set, class.
  const UINT ids[] = {kCritMcPd, kCritMcSet, kCritMcMc};
  ExpectQueries<CVrtMCDoc>(ids, cases, 4);
}

TEST_F(MCTest, OpensWithItsColumnsAndSortsFourOfThem) {
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotMC], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Management Classes");
  ExpectColumns(v,
                {"Policy Domain Name", "Policy Set Name", "Management Class Name", "Default Management Class?",
                 "Description"},
                100);
  using Col = std::vector<std::string>;
  ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdSortClass));
  EXPECT_EQ(Column(v, 2), (Col{"abc", "ABC", "FINCLASS", "STANDARD"}));  // "abc" and "ABC" tie
  ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdSortDefault));
  EXPECT_EQ(Column(v, 3), (Col{"No", "Yes", "Yes", "Yes"}));
  // The description is the one column of the five that does not sort, so a click on its header has
  // to leave the rows as they were.
  const Col before = Column(v, 4);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 4);
  EXPECT_EQ(Column(v, 4), before);
  // These commands work on selected rows and must be disabled while there is none; selecting a
  // single row enables them all.
  const UINT selection[] = {kMCCmdOpen, kMCCmdAssignDefault, kMCCmdPrint, kMCCmdDelete};
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 0) << id;
  SelectKeys(v, {"FIN:FINPOL:FINCLASS"});
  for (UINT id : selection) EXPECT_EQ(MenuEnabled(id), 1) << id;
}

TEST_F(MCTest, AssignDefaultSendsOneCommandPerRowAndGoesOnAfterAFailure) {
  // The exact rules come before the general "Assign DefMg " prefix, which would also match them.
  // Both refusals return an error code, but only the first is to be shown to the user.
  Serve(R"(
    {"exact": "Assign DefMg ENG ENGPOL abc ", "returnCode": 10, "messages": ["KWR1234E ASSIGN DEFMGMTCLASS: Refused."]},
    {"exact": "Assign DefMg FIN FINPOL FINCLASS ", "returnCode": 11, "messages": ["KWR2034E ASSIGN DEFMGMTCLASS: No match."]},
    {"prefix": "Assign DefMg ", "returnCode": 0},)");
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  SelectKeys(v, {"STANDARD:STANDARD:STANDARD", "ENG:ENGPOL:abc", "ENG:ENGPOL:ABC", "FIN:FINPOL:FINCLASS"});
  srv->clearReceived();
  // One message per refused row ("abc" and "ABC" are one name to the
  // server); the gone one is counted done.
  ExpectTitled("Assign Default", "Refused");
  ExpectTitled("Assign Default", "Refused");
  ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdAssignDefault));
  td.Pump();
  // Zero proves that both expected boxes really appeared; an expectation left over would mean one
  // refusal went unreported.
  EXPECT_EQ(td.PendingModals(), 0u);
  const auto assigns = CommandsLike("Assign");
  EXPECT_EQ(assigns, (std::vector<std::string>{"Assign DefMg STANDARD STANDARD STANDARD ", "Assign DefMg ENG ENGPOL abc ",
                                               "Assign DefMg ENG ENGPOL ABC ", "Assign DefMg FIN FINPOL FINCLASS "}));
  // Each assignment stands alone as number 1 with the closing flag set, so there is no COMMIT and
  // one refusal cannot undo the others.
  for (const Sent& s : Seq()) {
    if (std::get<0>(s).rfind("Assign", 0) == 0) {
      EXPECT_EQ(s, (Sent{std::get<0>(s), 1, true}));
    }
  }
  // One refresh for the whole run, not one per row, and it comes even though some rows were
  // refused.
  EXPECT_EQ(CommandsLike("Query MG"), (std::vector<std::string>{"Query MG * * * "}));
}

TEST_F(MCTest, DeleteSendsTheThreeNamesOfEachKey) {
  Serve(kAcceptRules);
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  SelectKeys(v, {"STANDARD:STANDARD:STANDARD", "ENG:ENGPOL:abc"});
  // The dialog lists the names sorted, ENG before STANDARD, although the list window has them the
  // other way round. The deletions below follow the dialog's order.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Management Classes - Delete");
    auto& del = dynamic_cast<CVrtMCDelDlg&>(dlg);
    EXPECT_EQ(del.ListedNames(), (std::vector<std::string>{"ENG:ENGPOL:abc", "STANDARD:STANDARD:STANDARD"}));
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdDelete));
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 3u);
  EXPECT_EQ(seq[0], (Sent{"Delete MGmtclass ENG ENGPOL abc ", 1, true}));
  EXPECT_EQ(seq[1], (Sent{"Delete MGmtclass STANDARD STANDARD STANDARD ", 1, true}));
  EXPECT_EQ(std::get<0>(seq[2]), "Query MG * * * ");
}

TEST_F(MCTest, IncludeStoresTheThreePatterns) {
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdInclude));
  td.Pump();
  auto dlgs = Dialogs(CMCIncludeDlg::IDD);
  ASSERT_EQ(dlgs.size(), 1u);
  auto* inc = dynamic_cast<CMCIncludeDlg*>(dlgs[0]);
  for (int id : {CMCIncludeDlg::kEditDomain, CMCIncludeDlg::kEditSet, CMCIncludeDlg::kEditClass}) {
    EXPECT_EQ(Text(inc, id), "*");
  }
  // An empty class pattern is refused and nothing is stored.
  inc->GetDlgItem(CMCIncludeDlg::kEditDomain)->SetWindowText("ENG");
  // The domain is changed in the same round, so a refusal that stored the valid fields first would
  // be a partial save.
  inc->GetDlgItem(CMCIncludeDlg::kEditClass)->SetWindowText("");
  srv->clearReceived();
  ExpectTitled("Include Criteria", "required field");
  td.Click(inc->GetDlgItem(CMCIncludeDlg::kApply));
  td.Pump();
  EXPECT_TRUE(vrt::TestDriver::Focused(inc->GetDlgItem(CMCIncludeDlg::kEditClass)));
  EXPECT_TRUE(Texts().empty());
  // The dialog is still open after the refusal, and the domain typed earlier is still in it, so
  // only the class needs correcting before OK.
  inc->GetDlgItem(CMCIncludeDlg::kEditClass)->SetWindowText("A*");
  td.Click(inc->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Remembered(kCritMcPd), "ENG");
  EXPECT_EQ(Remembered(kCritMcSet), "*");
  EXPECT_EQ(Remembered(kCritMcMc), "A*");
  // Storing the patterns refreshes the open list at once, with the untouched set pattern still
  // "*".
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Query MG ENG * A* "}));
}

TEST_F(MCTest, PrintsTheFiveColumns) {
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("mclist");
  SelectKeys(v, {"FIN:FINPOL:FINCLASS"});
  PrintList(kMCCmdPrint, path, "Management Classes - Print to File", 2);
  // Each column is as wide as its heading plus one space, as no value here is longer: 19 + 16 + 22
  // + 26 + 12 makes the 95 dashes. Only the selected row is printed.
  const std::string expected = "\n" + std::string(80, '=') + "\n" +
                               "Management Classes \n"
                               "------------------\n"
                               "Policy Domain Name Policy Set Name Management Class Name Default Management Class? "
                               "Description \n" +
                               std::string(95, '-') + "\n" +
                               "FIN                FINPOL          FINCLASS              Yes                       "
                               "Finance     \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace mctest
