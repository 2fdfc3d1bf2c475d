// The policy domain dialogs against the test server: Properties (Apply,
// refusals, Reset, closing, print), Add and Add Using, Delete, Include,
// Export and Import.
#include "pd_fixture.h"

namespace pdtest {
namespace {

using namespace pdprop::ids;
using namespace pdexp::ids;
using Sent = listtest::Sent;

// The detail answer counts 3 nodes while the node query names only two. The differing numbers show
// which query feeds what: the first page keeps the 3 from the detail, and the list row ends up
// with the 2 names received.
TEST_F(PDTest, PropertiesFillFromBothQueriesAndSetTheRowsNodeCount) {
  Serve(DetailRule("ENG") + NodesRule("ENG", {"N2", "N1"}));
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  CPDPropDlg* d = OpenProps(v, "ENG");
  ASSERT_NE(d, nullptr);
  // The log still holds the list query sent when the window opened, and the vector is compared
  // whole, so an extra query or another order fails here.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Query Domain *", "Query Domain ENG Format=detail",
                                               "Query Node * Domain=ENG"}));
  EXPECT_EQ(d->GetWindowText(), "ENG - Properties");
  EXPECT_EQ(Text(d->Pg1(), kPg1Desc), "Old text");
  EXPECT_EQ(Text(d->Pg1(), kPg1Days), "0");  // "<1" shows 0
  EXPECT_EQ(Text(d->Pg1(), kPg1Nodes), "3");
  EXPECT_EQ(Text(d->Pg2(), kPg2Back), "30");
  // The rule served N2 before N1; the tab is expected to show them sorted, not in the server's
  // order.
  EXPECT_EQ(d->Pg3()->NodeNames(), (std::vector<std::string>{"N1", "N2"}));
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPg1Desc)));
  // The row's node count is the Nodes tab's.
  SelectNames(v, {"ENG"});
  EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), 3), "2");
  // A second open raises the same sheet.
  srv->clearReceived();
  // The command acts on the selection, so ENG has to stay selected from the step above. With the
  // log cleared just before, an empty log afterwards proves that raising the sheet reads nothing
  // again.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdOpen));
  td.Pump();
  EXPECT_EQ(Dialogs(kPropDlg).size(), 1u);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PDTest, NoNodesIsAnEmptyNodesTab) {
  Serve(DetailRule("EMPTY") + NodesRule("EMPTY", {}));
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  CPDPropDlg* d = OpenProps(v, "EMPTY");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(d->Pg3()->NodeNames().empty());
}

TEST_F(PDTest, ApplySendsTheChangedPagesAsOneNumberedChange) {
  Serve(DetailRule("ENG") + NodesRule("ENG", {"N1"}) + kAcceptRules);
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  CPDPropDlg* d = OpenProps(v, "ENG");
  ASSERT_NE(d, nullptr);
  // Nothing changed: nothing sent.
  srv->clearReceived();
  d->OnApply();
  EXPECT_TRUE(Texts().empty());
  // Only the archive retention changed: both retentions go; a cleared
  // backup retention goes as 30 and shows it afterwards. A description
  // with a keyword of its own stays one value.
  d->FlipToPage(1);
  // The second page is edited before the first, yet the command expected below starts with the
  // description: the order of the values follows the pages, not the order of the edits.
  d->Pg2()->GetDlgItem(kPg2Back)->SetWindowText("");
  td.Paste(d->Pg2()->GetDlgItem(kPg2Arch), "400");
  d->FlipToPage(0);
  td.Paste(d->Pg1()->GetDlgItem(kPg1Desc), "\"a\" ARCHRETention=0 \"b\"");
  d->OnApply();
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  // A Sent holds the text, the number within the sequence and the last flag. The description
  // contains double quotes, so it is expected inside single quotes; otherwise its ARCHRETention=0
  // could be read as a second retention beside the real 400.
  EXPECT_EQ(seq[0], (Sent{"UPDate Domain ENG   DESCription='\"a\" ARCHRETention=0 \"b\"'  BACKRETention=30  "
                          "ARCHRETention=400",
                          1, false}));
  // The change and its COMMIT form one sequence: the update is number 1 with the last flag off,
  // and COMMIT is number 2 and ends it.
  EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
  EXPECT_EQ(std::get<0>(seq[2]), "Query Domain ENG Format=detail");
  EXPECT_EQ(Text(d->Pg2(), kPg2Back), "30");
  EXPECT_FALSE(d->AnyModified());
}

TEST_F(PDTest, RefusedValueFlipsToTheDescriptionAndOtherRefusalsShowTheServer) {
  struct Case {
    std::string rule;
    std::string message;
  };
  // The refused value is an error of the Apply: the action heads it.
  const std::string refused =
      "KWS8000I The changes cannot be applied.\n\n"
      "KWS8026E The server did not accept a value. Correct the entry and try again.\n\n";
  // Two different server errors, KWR2020E and KWR2002E, lead to the same text about a value that
  // was not accepted. KWR2222E has nothing to do with an entry, so there the server's own words
  // must reach the user.
  const Case cases[] = {
      {Refuse("UPDate Domain", "KWR2020E UPDATE DOMAIN: Invalid parameter."), refused},
      {Refuse("UPDate Domain", "KWR2002E UPDATE DOMAIN: Missing closing quote character."), refused},
      {Refuse("UPDate Domain", "KWR2222E UPDATE DOMAIN: Domain is busy."), "Domain is busy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The refusal stands ahead of the accepting rules, and the rules are served anew for every
    // case. The window and the sheet are closed at the end of the loop body, so no case sees the
    // edits of the one before.
    Serve(c.rule + DetailRule("ENG") + NodesRule("ENG", {"N1"}) + kAcceptRules);
    CVrtPDView* v = OpenPD();
    ASSERT_NE(v, nullptr);
    CPDPropDlg* d = OpenProps(v, "ENG");
    ASSERT_NE(d, nullptr);
    td.Paste(d->Pg1()->GetDlgItem(kPg1Desc), "new");
    td.Paste(d->Pg2()->GetDlgItem(kPg2Back), "31");
    // Leaving the sheet on its third page makes the later check meaningful: only a real flip by
    // the refused Apply can bring the first page and its description field back to the front.
    d->FlipToPage(2);
    srv->clearReceived();
    if (c.message == refused) {
      ExpectExactText("Properties", refused);
    } else {
      ExpectTitled("Properties", c.message);
    }
    d->OnApply();
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // A refused update must end the change: a COMMIT after it would confirm something the server
    // never accepted. The edits stay marked as modified, so the user can correct them and apply
    // again.
    for (const Sent& s : Seq()) EXPECT_NE(std::get<0>(s), "COMMIT");
    EXPECT_TRUE(d->AnyModified());
    if (c.message == refused) {
      EXPECT_TRUE(vrt::TestDriver::Visible(d->Pg1()));
      EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 0);
      EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPg1Desc)));
    }
    // Reset shows the values last read and clears the changes.
    d->OnReset();
    EXPECT_EQ(Text(d->Pg1(), kPg1Desc), "Old text");
    EXPECT_EQ(Text(d->Pg2(), kPg2Back), "30");
    EXPECT_FALSE(d->AnyModified());
    // The reset above cleared the changes, so no message is expected on this close, unlike the
    // Escape with changes in the next test.
    td.Close(d);
    td.Pump();
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(PDTest, RetentionTypingAndClosingWithChanges) {
  Serve(DetailRule("ENG") + NodesRule("ENG", {"N1"}));
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  CPDPropDlg* d = OpenProps(v, "ENG");
  ASSERT_NE(d, nullptr);
  d->FlipToPage(1);
  CWnd* back = d->Pg2()->GetDlgItem(kPg2Back);
  // The letter is dropped before it reaches the field, so the text stays "30" and the page does
  // not count as modified either.
  td.Type(back, "x");
  EXPECT_EQ(vrt::TestDriver::Text(back), "30");
  EXPECT_FALSE(d->AnyModified());
  // Typing adds at the end: "30" and "12" give "1230", which fills the four characters the field
  // can take.
  td.Type(back, "12");
  EXPECT_EQ(vrt::TestDriver::Text(back), "1230");
  td.Type(back, "5");  // a fifth character cannot be typed
  EXPECT_EQ(vrt::TestDriver::Text(back), "1230");
  EXPECT_TRUE(d->AnyModified());
  // Escape with changes asks 8025; Return keeps the sheet.
  ExpectMessage("have not been applied", IDCANCEL);
  td.PressKey(back, VK_ESCAPE);
  td.Pump();
  ASSERT_EQ(Dialogs(kPropDlg).size(), 1u);
  // Discard closes it and its entry goes.
  ExpectMessage("have not been applied", IDOK);
  td.PressKey(back, VK_ESCAPE);
  td.Pump();
  EXPECT_TRUE(Dialogs(kPropDlg).empty());
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
}

TEST_F(PDTest, PropertiesPrintWritesEveryLabelAndTheNodes) {
  // The nodes are served out of order as N2, N1, N3, and the last line of the print must list them
  // sorted as N1,N2,N3.
  Serve(DetailRule("ENG", "Desc") + NodesRule("ENG", {"N2", "N1", "N3"}));
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  CPDPropDlg* d = OpenProps(v, "ENG");
  ASSERT_NE(d, nullptr);
  const std::string path = PrintPath("pdprops");
  // The handler has to be registered before the click: a modal dialog runs inside the call that
  // opens it, so code after the click would come too late to fill it in.
  td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "ENG - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  td.Click(d->GetDlgItem(kPropPrint));
  td.Pump();
  // Both times are read from the sheet instead of being written out here, so the comparison does
  // not depend on how a date is formatted.
  const std::string act = Text(d->Pg1(), kPg1Act);
  const std::string upd = Text(d->Pg2(), kPg2When);
  // Labels are padded with blanks to 25 characters. resize would also cut a longer label, but the
  // longest ones here, such as "Default management class", have 24.
  auto line = [](std::string label, const std::string& value) {
    label.resize(25, ' ');
    return label + " : " + value + "\n";
  };
  // A ruler of 80 equals signs precedes the print, and the title is underlined at its own length:
  // "ENG - Properties" has 16 characters.
  const std::string expected = "\n" + std::string(80, '=') + "\n" + "ENG - Properties\n" +
                               std::string(16, '-') + "\n" + line("Policy domain", "ENG") +
                               line("Activated policy set", "POLSET") + line("Activation date/time", act) +
                               line("Days since activation", "0") + line("Default management class", "MCLASS") +
                               line("Number of assigned nodes", "3") + line("Description", "Desc") +
                               line("Backup retention", "30") + line("Archive retention", "365") +
                               line("Last update by", "ADMIN") + line("Last update date/time", upd) +
                               line("Assigned nodes", "N1,N2,N3");
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

TEST_F(PDTest, AddAndAddUsingSendTheirNumberedChanges) {
  Serve(DetailRule("ENG") + kAcceptRules);
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  // No selection: one empty Add, its blank retentions sent as 30 and 365.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAdd));
  td.Pump();
  auto adds = Dialogs(kAddDlg);
  ASSERT_EQ(adds.size(), 1u);
  auto* add = dynamic_cast<CPDAddDlg*>(adds[0]);
  EXPECT_EQ(add->GetWindowText(), "Policy Domain - Add");
  ExpectExactText("Add", "KWS8000I The object cannot be added.\n\nKWS8052E A required field is empty. Enter a value.\n\n");
  // The name is still empty, so this first OK is refused and the sheet stays open; the steps below
  // go on with the same dialog.
  td.Click(add->GetDlgItem(IDOK));
  td.Pump();
  td.Type(add->Pg()->GetDlgItem(kAddIds.name), "NEW DOM");  // the blank cannot be typed
  EXPECT_EQ(Text(add->Pg(), kAddIds.name), "NEWDOM");
  add->Pg()->GetDlgItem(kAddIds.back)->SetWindowText("");
  add->Pg()->GetDlgItem(kAddIds.arch)->SetWindowText("");
  srv->clearReceived();
  td.Click(add->GetDlgItem(IDOK));
  td.Pump();
  auto seq = Seq();
  ASSERT_GE(seq.size(), 3u);
  EXPECT_EQ(seq[0], (Sent{"DEFine DOmain NEWDOM  DESCription=\"\"  BACKRETention=30  ARCHRETention=365", 1, false}));
  EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
  EXPECT_EQ(std::get<0>(seq[2]), "Query Domain *");  // the list refreshed
  EXPECT_TRUE(Dialogs(kAddDlg).empty());

  // One selected domain: Add Using, filled from the model; with the copy
  // box the copy, the update and COMMIT are numbered 1, 2, 3.
  for (bool copy : {true, false}) {
    SCOPED_TRACE(copy);
    v->DeselectAll(&v->m_listCtrl);
    SelectNames(v, {"ENG"});
    // The number of selected rows decides what the command opens: none gives the empty Add, one
    // gives Add Using, and two give two Add Using sheets. That is why the old selection is cleared
    // first in every round.
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdAdd));
    td.Pump();
    auto usings = Dialogs(kUsingDlg);
    ASSERT_EQ(usings.size(), 1u);
    auto* u = dynamic_cast<CPDAddUsingDlg*>(usings[0]);
    EXPECT_EQ(u->GetWindowText(), "Policy Domain - Add Using");
    EXPECT_EQ(Text(u->Pg(), kUsingIds.name), "ENG");
    EXPECT_EQ(Text(u->Pg(), kUsingIds.desc), "Old text");
    EXPECT_EQ(Text(u->Pg(), kUsingIds.arch), "365");
    EXPECT_EQ(vrt::TestDriver::Checked(u->Pg()->GetDlgItem(kUsingIds.copy)), 1);
    // The copy box is checked when the sheet opens, so a click is needed only in the round that
    // wants it off.
    if (!copy) td.Click(u->Pg()->GetDlgItem(kUsingIds.copy));
    td.Paste(u->Pg()->GetDlgItem(kUsingIds.name), "ENG2");
    srv->clearReceived();
    td.Click(u->GetDlgItem(IDOK));
    td.Pump();
    seq = Seq();
    const std::string values = " DESCription=\"Old text\"  BACKRETention=30  ARCHRETention=365";
    // A copy takes over the model's domain first, so the values of the sheet need an update of
    // their own. Without the copy the define carries them itself, which makes the sequence one
    // command shorter and COMMIT number 2 instead of 3.
    const std::vector<Sent> want =
        copy ? std::vector<Sent>{{"COPy DOmain ENG ENG2", 1, false},
                                 {"Update Domain ENG2 " + values, 2, false},
                                 {"COMMIT", 3, true}}
             : std::vector<Sent>{{"DEFine DOmain ENG2 " + values, 1, false}, {"COMMIT", 2, true}};
    ASSERT_GE(seq.size(), want.size());
    // Only the leading commands are compared, because others, such as the refresh of the list, may
    // follow the COMMIT in the log.
    EXPECT_EQ(std::vector<Sent>(seq.begin(), seq.begin() + static_cast<long>(want.size())), want);
    EXPECT_TRUE(Dialogs(kUsingDlg).empty());
  }

  // Two selected: two Add Using sheets; closing the window deletes both.
  SelectNames(v, {"ENG", "STANDARD"});
  // Both selected domains serve as models now, so a detail answer is needed for STANDARD as well
  // as for ENG.
  Serve(DetailRule("ENG") + DetailRule("STANDARD"));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAdd));
  td.Pump();
  EXPECT_EQ(Dialogs(kUsingDlg).size(), 2u);
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 2u);
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(kUsingDlg).empty());
}

// The sheets as they open, their tabs in place: every tab within the tab
// control's width, every page's text shown whole, nothing overlapping.
TEST_F(PDTest, TheSheetsLayOutWithTheirTabs) {
  Serve(DetailRule("ENG") + NodesRule("ENG", {"N1"}));
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  // An ASSERT inside a lambda leaves only the lambda, so after a missing sheet the test still goes
  // on to the next one. The faults are added as non-fatal failures, so one run reports them for
  // all pages.
  auto check = [this](CVrtSheetDlg* d) {
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < d->PageCount(); ++i) {
      d->FlipToPage(i);
      td.Pump();
      for (const std::string& f : layoutcheck::LayoutFaults(*d)) ADD_FAILURE() << "page " << i << ": " << f;
      for (const std::string& f : layoutcheck::LayoutFaults(*d->Page(i))) ADD_FAILURE() << "page " << i << ": " << f;
    }
  };
  {
    SCOPED_TRACE("Properties");
    check(OpenProps(v, "ENG"));
  }
  for (UINT id : {kAddDlg, kUsingDlg}) {
    SCOPED_TRACE(id);
    v->DeselectAll(&v->m_listCtrl);
    if (id == kUsingDlg) SelectNames(v, {"ENG"});
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdAdd));
    td.Pump();
    auto d = Dialogs(id);
    ASSERT_EQ(d.size(), 1u);
    check(dynamic_cast<CVrtSheetDlg*>(d[0]));
  }
}

TEST_F(PDTest, DeleteSendsOneCommandPerDomainAndGoneCountsAsDone) {
  // The two refusals must come before the general rule, whose prefix matches their commands too.
  // Return code 11 on eng stands for a domain that is already gone; the refusal of STANDARD is a
  // real one.
  Serve(Refuse("Delete Domain STANDARD", "KWR1234E DELETE DOMAIN: Domain has nodes.") +
        Refuse("Delete Domain eng", "KWR2034E DELETE DOMAIN: No match.", 11) +
        R"({"prefix": "Delete Domain ", "returnCode": 0},)");
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"STANDARD", "eng", "ENG"});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Policy Domains - Delete");
    auto* del = dynamic_cast<CVrtPDDelDlg*>(&dlg);
    ASSERT_NE(del, nullptr);
    // Sorted, case ignored (equal names in the order they came).
    EXPECT_EQ(del->ListedNames(), (std::vector<std::string>{"eng", "ENG", "STANDARD"}));
    EXPECT_FALSE(vrt::TestDriver::Visible(dlg.GetDlgItem(1951)));
    // Only the refusal that is not "gone" is shown.
    ExpectTitled("Delete", "Domain has nodes");
    // The message about STANDARD comes up while the deletes run, so it has to be expected before
    // this click.
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  std::vector<Sent> deletes;
  for (const Sent& s : Seq()) {
    if (std::get<0>(s).rfind("Delete", 0) == 0) deletes.push_back(s);
  }
  // Every delete is a sequence of its own, number 1 and last at once. The 11 answered for eng
  // therefore does not keep ENG from being sent, although the two names differ only in case.
  EXPECT_EQ(deletes, (std::vector<Sent>{{"Delete Domain eng ", 1, true},
                                        {"Delete Domain ENG ", 1, true},
                                        {"Delete Domain STANDARD ", 1, true}}));
  // One refresh afterwards.
  EXPECT_EQ(CommandsLike("Query Domain").size(), 1u);
}

TEST_F(PDTest, IncludeWritesAPatternOrNothing) {
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  // The command returns while the dialog is still open, so the test reaches it through the
  // document's pointer and not through a modal handler.
  auto* inc = dynamic_cast<CPDIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  CWnd* edit = inc->GetDlgItem(CPDIncludeDlg::kEditName);
  EXPECT_EQ(vrt::TestDriver::Text(edit), "*");
  td.Type(edit, " ");  // a blank cannot be typed
  EXPECT_EQ(vrt::TestDriver::Text(edit), "*");
  // Empty: 8052, nothing written, no query.
  edit->SetWindowText("");
  srv->clearReceived();
  ExpectTitled("Include Criteria", "required field");
  td.Click(inc->GetDlgItem(CPDIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(Remembered(kCritPdPd), "*");
  EXPECT_TRUE(Texts().empty());
  // Apply writes and refreshes; the dialog stays.
  td.Paste(edit, "E*");
  td.Click(inc->GetDlgItem(CPDIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(Remembered(kCritPdPd), "E*");
  // The log was last cleared before the refused empty entry, so exactly one query here also
  // confirms that the refusal sent none.
  EXPECT_EQ(CommandsLike("Query Domain"), (std::vector<std::string>{"Query Domain E*"}));
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, inc);
  // Include writes, refreshes and closes.
  td.Paste(edit, "S?ANDARD");
  td.Click(inc->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Remembered(kCritPdPd), "S?ANDARD");
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, nullptr);
}

// The device classes both dialogs offer.
const char* kDevClassRules = R"(
    {"exact": "Query DevClass", "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 1}],
      "rows": [["DISK", "DISK"], ["TAPE", "8MM"], ["FILEDEV", "FILE"]]}},
    {"prefix": "Export Policy ", "process": 43, "messages": ["ANR0626I EXPORT POLICY: Process 43 started."]},
    {"prefix": "Import Policy ", "process": 44, "messages": ["ANR0626I IMPORT POLICY: Process 44 started."]},)";

TEST_F(PDTest, ExportSendsTheSelectedDomainsAndRefusesAnOverLongCommandWhole) {
  std::string rows = R"([["ENG", "", "", 1, ""], ["STANDARD", "", "", 1, ""])";
  // Enough long names that the joined list no longer fits one command.
  for (int i = 0; i < 60; ++i) {
    // Adding 10 keeps the number at two digits, so each name has 31 characters. All 62 names
    // joined by commas come to 1932 characters. The array stays open until the rules are served,
    // where the closing bracket is added.
    rows += R"(, ["LONGDOMAIN_)" + std::string(18, 'X') + std::to_string(10 + i) + R"(", "", "", 1, ""])";
  }
  Serve(kDevClassRules, rows + "]");
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  struct Case {
    bool preview;
    std::string devClass, volumes;
    bool scratch;
    std::string sent;
  };
  // An option that is left out still leaves its blank, hence the four blanks after Preview=Yes and
  // the two after Scratch=Yes. The volume text with an equals sign is expected in quotes, as one
  // value.
  const Case cases[] = {
      {true, "", "", true, "Export Policy ENG,STANDARD Preview=Yes    "},
      {false, "TAPE", "", true, "Export Policy ENG,STANDARD Preview=No DevClass=TAPE Scratch=Yes  "},
      {false, "FILEDEV", "V1,V2=x", false,
       "Export Policy ENG,STANDARD Preview=No DevClass=FILEDEV Scratch=No VolumeNames='V1,V2=x' "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    SelectNames(v, {"ENG", "STANDARD"});
    srv->clearReceived();
    td.ExpectModal(vrt::ModalMatch::Template(kExportDlg), [&](CDialog& dlg) {
      // The classes: "Query DevClass" as it stands, whatever the level.
      EXPECT_EQ(Seq(), (std::vector<Sent>{{"Query DevClass", 1, true}}));
      auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(kExDev));
      ASSERT_NE(list, nullptr);
      // Three classes are served but two are offered: DISK must be left out of the list.
      EXPECT_EQ(list->FindStringExact(-1, "DISK"), CB_ERR);
      EXPECT_EQ(list->GetCount(), 2);
      if (c.preview) {
        td.Click(dlg.GetDlgItem(kExPreview));
        EXPECT_FALSE(vrt::TestDriver::Enabled(dlg.GetDlgItem(kExDev)));
      }
      if (!c.devClass.empty()) list->SetCurSel(list->FindStringExact(-1, c.devClass.c_str()));
      if (!c.volumes.empty()) td.Paste(dlg.GetDlgItem(kExVol), c.volumes);
      if (!c.scratch) td.Click(dlg.GetDlgItem(kExScratch));
      ExpectTitled("Export Policy", "43");
      // This second clear drops the device class query, so the check after the dialog sees the
      // export command alone.
      srv->clearReceived();
      td.Click(dlg.GetDlgItem(IDOK));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdExport));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(Seq(), (std::vector<Sent>{{c.sent, 1, true}}));
  }

  // Every domain selected: the command is over the limit and is refused
  // with 8059 before anything is sent; the dialog stays.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  td.ExpectModal(vrt::ModalMatch::Template(kExportDlg), [&](CDialog& dlg) {
    // With Preview no device class has to be chosen, so the length of the command is the only
    // reason left for a refusal.
    td.Click(dlg.GetDlgItem(kExPreview));
    ExpectTitled("Export Policy", "characters longer");
    srv->clearReceived();
    td.Click(dlg.GetDlgItem(IDOK));
    td.Pump();
    EXPECT_TRUE(Seq().empty());
    EXPECT_TRUE(vrt::TestDriver::Visible(&dlg));
    // The refused dialog stays open and modal, so the handler has to cancel it; otherwise the
    // command that opened it would not return.
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdExport));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
}

TEST_F(PDTest, ImportTakesTheDomainsTextAsOneValue) {
  Serve(kDevClassRules);
  CVrtPDView* v = OpenPD();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* typed;  // null: "*" left as it is
    const char* shown;
    const char* sent;
  };
  // Typing adds to the "*" already there and the blank is dropped, giving "*,ENGReplacedefs=Yes".
  // It is sent in quotes, and the real Replacedefs=Yes at the end comes from the box clicked
  // below. An untouched "*" goes without quotes.
  const Case cases[] = {
      // Anything but a blank may be typed; the text stays one value, so a
      // keyword typed into it is no keyword of the command.
      {",ENG Replacedefs=Yes", "*,ENGReplacedefs=Yes",
       "Import Policy \"*,ENGReplacedefs=Yes\" Preview=No DevClass=TAPE VolumeNames=VOL1 Replacedefs=Yes "},
      {nullptr, "*", "Import Policy * Preview=No DevClass=TAPE VolumeNames=VOL1 Replacedefs=Yes "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    td.ExpectModal(vrt::ModalMatch::Template(kImportDlg), [&](CDialog& dlg) {
      auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(kImDev));
      // The class is chosen before the first OK, so the empty volumes field is what that click is
      // refused for.
      list->SetCurSel(list->FindStringExact(-1, "TAPE"));
      EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(kImDomains)), "*");
      // Missing volumes: 8052 and nothing sent.
      srv->clearReceived();
      ExpectTitled("Import Policy", "required field");
      td.Click(dlg.GetDlgItem(IDOK));
      td.Pump();
      EXPECT_TRUE(Seq().empty());
      if (c.typed != nullptr) td.Type(dlg.GetDlgItem(kImDomains), c.typed);
      EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(kImDomains)), c.shown);
      td.Paste(dlg.GetDlgItem(kImVol), "VOL1");
      td.Click(dlg.GetDlgItem(kImReplace));
      ExpectTitled("Import Policy", "44");
      // The 44 expected in the message is the process number the served import rule answers with.
      td.Click(dlg.GetDlgItem(IDOK));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdImport));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(Seq(), (std::vector<Sent>{{c.sent, 1, true}}));
  }
}

}  // namespace
}  // namespace pdtest
