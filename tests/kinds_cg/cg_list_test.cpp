// The copy group windows against the test server: their queries, columns,
// the limits' sort, menu states, the list print, Include and Delete.
#include "cg_fixture.h"

namespace cgtest {
namespace {

using Col = std::vector<std::string>;

// Each case gives three patterns and the query text expected from them. The last argument, 5 and
// then 3, matches the number of groups that the two window tests below find in the archive and the
// backup list.
TEST_F(CGTest, QueryTextsFollowTheRememberedPatterns) {
  // The cases form one sequence, because a null leaves whatever pattern is already remembered. In
  // the third row "EN G" turns into "*", not back into "ENG*", while the two nulls still give P?L
  // and CLASS_A from the row before. Changing the order of the rows changes what must be expected.
  const CriteriaCaseN archive[] = {
      {{nullptr, nullptr, nullptr}, "Query CO * * * STANDARD Type=ARCHIVE"},  // never written: "*"
      {{"ENG*", "P?L", "CLASS_A"}, "Query CO ENG* P?L CLASS_A STANDARD Type=ARCHIVE"},
      {{"EN G", nullptr, nullptr}, "Query CO * P?L CLASS_A STANDARD Type=ARCHIVE"},  // a blank is refused
      {{"ENG", "a/b", ""}, "Query CO ENG * * STANDARD Type=ARCHIVE"},
  };
  const UINT acgIds[] = {acg::kCritPd, acg::kCritPset, acg::kCritMc};
  ExpectQueries<CVrtACGDoc>(acgIds, archive, 5);
  EXPECT_EQ(Remembered(acg::kCritPd), "ENG");

  Serve("", true);
  // Three stars are expected although the archive run has just left ENG behind, so the twins must
  // not share their patterns. The backup query names no type and ends in a blank after STANDARD,
  // which the comparison includes.
  const CriteriaCaseN backup[] = {
      {{nullptr, nullptr, nullptr}, "Query CO * * * STANDARD "},
      {{"FIN", "FINPOL", "C:D"}, "Query CO FIN FINPOL * STANDARD "},
  };
  const UINT bcgIds[] = {bcg::kCritPd, bcg::kCritPset, bcg::kCritMc};
  ExpectQueries<CVrtBCGDoc>(bcgIds, backup, 3);
}

TEST_F(CGTest, ArchiveWindowSortsTheRetentionWithNoLimitFirst) {
  CVrtCGView* v = OpenACG();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotACG], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Archive Copy Groups");
  ExpectColumns(v,
                {"Policy Domain Name", "Policy Set Name", "Management Class Name", "Copy Group Name",
                 "Retain Archive Version"},
                100);
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1), (Col{"ENG", "ENGPOL", "CLASSA", "STANDARD", "No Limit"}));
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdSortRetain));
  // The order goes by number, largest first, with No Limit above them all. Sorted downwards as
  // text, 9 would come before 365, and 1000 would end up last.
  EXPECT_EQ(Column(v, 4), (Col{"No Limit", "1000", "365", "30", "9"}));
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdSortDomain));
  EXPECT_EQ(Column(v, 0), (Col{"BIG", "ENG", "ENG", "FIN", "STANDARD"}));
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdSortMgmtClass));
  EXPECT_EQ(Column(v, 2), (Col{"BIGCLASS", "CLASSA", "CLASSB", "FINCLASS", "STANDARD"}));
  // The group's own name sorts nothing.
  const Col before = Column(v, 2);
  vrt::drive::ClickListHeader(&v->m_listCtrl, 3);
  EXPECT_EQ(Column(v, 2), before);
  // The list is still in class order here, where the No Limit row is not on top, so the click
  // really has to move rows. It must reach the same order as the menu command did above.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 4);
  EXPECT_EQ(Column(v, 4), (Col{"No Limit", "1000", "365", "30", "9"}));
}

TEST_F(CGTest, BackupWindowSortsEachLimitLargestFirst) {
  Serve("", true);
  CVrtCGView* v = OpenBCG();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotBCG], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Backup Copy Groups");
  ExpectColumns(v,
                {"Policy Domain Name", "Policy Set Name", "Management Class Name", "Copy Group Name",
                 "Versions Data Exists", "Versions Data Deleted", "Retain Extra Versions", "Retain Only Version"},
                100);
  struct Case {
    UINT command;
    int column;
    Col order;
  };
  // All cases run in one window, each starting from the order the previous one left. The limits go
  // downwards by number (10 before 2), while the policy set names go upwards.
  const Case cases[] = {
      {bcg::kCmdSortVerExists, 4, {"No Limit", "10", "2"}},
      {bcg::kCmdSortVerDeleted, 5, {"No Limit", "10", "1"}},
      {bcg::kCmdSortRetExtra, 6, {"365", "30", "9"}},
      {bcg::kCmdSortRetOnly, 7, {"No Limit", "1000", "60"}},
      {bcg::kCmdSortPolicySet, 1, {"ENGPOL", "FINPOL", "STANDARD"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(td.InvokeCommand(frame, c.command));
    EXPECT_EQ(Column(v, c.column), c.order) << c.column;
  }
}

TEST_F(CGTest, MenuStatesAndAnEmptyAnswer) {
  CVrtCGView* v = OpenACG();
  ASSERT_NE(v, nullptr);
  // With no row selected, the commands that work on rows are grayed, while adding, filtering and
  // sorting need only the window or a filled list.
  for (UINT id : {acg::kCmdOpen, acg::kCmdPrint, acg::kCmdDelete}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {acg::kCmdAdd, acg::kCmdInclude, acg::kCmdSortRetain}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  SelectClasses(v, {"CLASSB"});
  for (UINT id : {acg::kCmdOpen, acg::kCmdPrint, acg::kCmdDelete}) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdHelpGeneral));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98698u);

  // Nothing matched: an empty list, no message, the sort commands grayed.
  RegWriteCriteria(acg::kCritPd, "NONE*");
  // Code 11 answers whatever query text the refresh sends, because the rule matches on the prefix
  // alone. The pattern is written straight to the store, without the Include dialog, so the
  // refresh must read it from there.
  Serve(R"({"prefix": "Query CO", "returnCode": 11, "messages": ["KWR2034E QUERY COPYGROUP: No match."]},)", false);
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdRefresh));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  for (UINT id : {acg::kCmdOpen, acg::kCmdDelete, acg::kCmdSortDomain, acg::kCmdSortRetain})
    EXPECT_EQ(MenuEnabled(id), 0) << id;
  // With NONE* remembered, the second part of the status bar tells the user why the list may be
  // empty.
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
}

TEST_F(CGTest, ListPrintPadsEveryColumnToItsLongestValue) {
  CVrtCGView* v = OpenACG();
  ASSERT_NE(v, nullptr);
  // Only the two selected rows of the five may appear in the file.
  SelectClasses(v, {"CLASSA", "CLASSB"});
  const std::string path = PrintPath("acglist");
  PrintList(acg::kCmdPrint, path, "Archive Copy Groups - Print to File", 2);
  td.Pump();
  // A column is as wide as the longer of its title and its values, plus one blank. In this data
  // each title is the longer one: "Policy Domain Name" has 18 characters, so ENG is filled up to
  // 18 and a blank follows.
  const std::string header =
      "Policy Domain Name Policy Set Name Management Class Name Copy Group Name Retain Archive Version ";
  // The two underlines are measured differently: the one below the title has 19 dashes and leaves
  // out the trailing blank, while the one below the header counts it, 96 dashes in all.
  const std::string expected = "\n" + std::string(80, '=') + "\nArchive Copy Groups \n" + std::string(19, '-') +
                               "\n" + header + "\n" +
                               std::string(header.size(), '-') + "\n" +
                               "ENG                ENGPOL          CLASSA                STANDARD        No Limit               \n"
                               "ENG                ENGPOL          CLASSB                STANDARD        9                      \n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

TEST_F(CGTest, DeleteSendsTheTypeOfItsWindowPerGroup) {
  struct Case {
    bool backup;
    std::vector<std::string> classes;
    std::vector<std::string> listed;
    std::vector<std::string> sent;
  };
  // The dialog shows the full four-part key, but the command leaves out the group name STANDARD.
  // The two blanks after the domain and the one at the end are part of the expected text.
  const Case cases[] = {
      {false,
       {"CLASSA", "FINCLASS"},
       {"ENG:ENGPOL:CLASSA:STANDARD", "FIN:FINPOL:FINCLASS:STANDARD"},
       {"Delete Co ENG  ENGPOL CLASSA Type=Archive ", "Delete Co FIN  FINPOL FINCLASS Type=Archive "}},
      {true, {"STANDARD"}, {"STANDARD:STANDARD:STANDARD:STANDARD"}, {"Delete Co STANDARD  STANDARD STANDARD Type=Backup "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    // The second group is gone already: code 11 counts as done, nothing shown.
    Serve(std::string(R"({"prefix": "Delete Co FIN ", "returnCode": 11, "messages": ["KWR2034E gone"]},)") +
              kAcceptRules,
          c.backup);
    CVrtCGView* v = c.backup ? OpenBCG() : OpenACG();
    ASSERT_NE(v, nullptr);
    SelectClasses(v, c.classes);
    // The handler has to be registered before the command is invoked, because it answers the
    // dialog while the command is running. A failed ASSERT inside it leaves only the handler, not
    // the test.
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), c.backup ? "Backup Copy Groups - Delete" : "Archive Copy Groups - Delete");
      auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1947));
      ASSERT_NE(list, nullptr);
      Col listed;
      for (int i = 0; i < list->GetCount(); ++i) listed.push_back(list->GetText(i));
      EXPECT_EQ(listed, c.listed);
      td.Click(dlg.GetDlgItem(IDOK));
    });
    // Opening the window has already sent queries. Dropping them makes the deletes the first
    // entries of the sequence.
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, v->Twin().cmdDelete));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    std::vector<Sent> want;
    for (const std::string& s : c.sent) want.emplace_back(s, 1, true);
    const auto seq = Seq();
    // One entry more than the deletes is needed, for the refresh query. The check also keeps the
    // range taken from seq in the next line within bounds.
    ASSERT_GT(seq.size(), want.size());
    EXPECT_EQ(std::vector<Sent>(seq.begin(), seq.begin() + static_cast<long>(want.size())), want);
    EXPECT_EQ(Texts().back().rfind("Query CO", 0), 0u);  // the list refreshed
    // The window is closed so that the next case starts with a newly opened list.
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(CGTest, IncludeStoresTheThreePatternsOrNone) {
  Serve("", true);
  CVrtCGView* v = OpenBCG();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, bcg::kCmdInclude));
  td.Pump();
  auto* d = LastDialog<CCGIncludeDlg>(BCGIncludeIds().dlg);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Backup Copy Groups - Include");
  const auto& ids = BCGIncludeIds();
  for (int id : ids.edits) EXPECT_EQ(Text(d, id), "*");
  // A blank or a ":" cannot be typed.
  td.Type(d->GetDlgItem(ids.edits[0]), "F :");
  // The field held "*" and the typed F goes in front of it; the blank and the colon leave no
  // trace.
  EXPECT_EQ(Text(d, ids.edits[0]), "F*");
  // An empty policy set pattern: the filled ones are stored, the empty one
  // is reported and focused, and the list is not refreshed.
  d->GetDlgItem(ids.edits[1])->SetWindowText("");
  ExpectTitled("Include Criteria", "required");
  srv->clearReceived();
  td.Click(d->GetDlgItem(CCGIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Remembered(bcg::kCritPd), "F*");
  EXPECT_EQ(Remembered(bcg::kCritMc), "*");
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(d->GetDlgItem(ids.edits[1])));
  // Unlike typing, pasting here replaces the whole field: "F*" becomes "FIN", not a mixture of
  // both.
  td.Paste(d->GetDlgItem(ids.edits[0]), "FIN");
  td.Paste(d->GetDlgItem(ids.edits[1]), "FIN*");
  srv->clearReceived();
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Remembered(bcg::kCritPd), "FIN");
  EXPECT_EQ(Remembered(bcg::kCritPset), "FIN*");
  EXPECT_EQ(Remembered(bcg::kCritMc), "*");
  // OK stores the patterns first and then refreshes, so the first query sent already carries the
  // new ones.
  EXPECT_EQ(Texts().front(), "Query CO FIN FIN* * STANDARD ");
  EXPECT_TRUE(Dialogs(BCGIncludeIds().dlg).empty());
}

}  // namespace
}  // namespace cgtest
