// The policy set sheets against the test server: Properties (the ACTIVE
// set, Apply, refusals, print) and Add and Add Using.
#include "ps_fixture.h"

namespace pstest {
namespace {

using namespace psprop::ids;
using Sent = listtest::Sent;

TEST_F(PSTest, PropertiesFillFromTheDetailAndRaiseOnASecondOpen) {
  // The rule must be in place before the sheet opens, because opening it sends the detail query.
  Serve(DetailRule("ENG", "standard"));
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  CPSPropDlg* d = OpenProps(v, "ENG:standard");
  ASSERT_NE(d, nullptr);
  // Serve cleared the record, so these two are all that was sent: one query to fill the list and
  // one for the sheet.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Query Policyset * * ", "Query Policyset ENG standard Format=detail"}));
  EXPECT_EQ(d->GetWindowText(), "ENG:standard - Properties");
  EXPECT_EQ(Text(d->Pg1(), kPgDomain), "ENG");
  EXPECT_EQ(Text(d->Pg1(), kPgDesc), "Old text");
  EXPECT_EQ(Text(d->Pg1(), kPgMc), "MCLASS");
  EXPECT_EQ(Text(d->Pg1(), kPgBy), "ADMIN");
  // The time is checked for being there, not for its format.
  EXPECT_FALSE(Text(d->Pg1(), kPgWhen).empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPgDesc)));
  EXPECT_TRUE(d->GetDlgItem(kPropApply)->IsWindowEnabled());
  // The row takes the class the sheet read.
  SelectKeys(v, {"ENG:standard"});
  EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), 2), "MCLASS");
  // The same set name in another domain is another object.
  srv->clearReceived();
  // The same row is opened again: the open sheet is used, so the count stays at one and no second
  // detail query goes out.
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdOpen));
  td.Pump();
  EXPECT_EQ(Dialogs(kPropDlg).size(), 1u);
  EXPECT_TRUE(Texts().empty());
  // This replaces the rule for ENG, which its open sheet no longer needs. The second sheet comes
  // on top of the first, so two are open afterwards.
  Serve(DetailRule("STANDARD", "STANDARD"));
  ASSERT_NE(OpenProps(v, "STANDARD:STANDARD"), nullptr);
  EXPECT_EQ(Dialogs(kPropDlg).size(), 2u);
}

TEST_F(PSTest, TheActiveSetOpensReadOnly) {
  // Changes would be accepted by this server, so when none arrives it is the sheet that held it
  // back.
  Serve(DetailRule("ENG", "ACTIVE") + kAcceptRules);
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  CPSPropDlg* d = OpenProps(v, "ENG:ACTIVE");
  ASSERT_NE(d, nullptr);
  // The field and its label are disabled along with Apply and Reset, while Print stays usable, as
  // it changes nothing on the server.
  EXPECT_FALSE(d->Pg1()->GetDlgItem(kPgDesc)->IsWindowEnabled());
  EXPECT_FALSE(d->Pg1()->GetDlgItem(kPgDescLabel)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(kPropApply)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(kPropReset)->IsWindowEnabled());
  EXPECT_TRUE(d->GetDlgItem(kPropPrint)->IsWindowEnabled());
  // Even a change made behind the disabled field is never sent.
  d->Pg1()->GetDlgItem(kPgDesc)->SetWindowText("new");
  // The page is marked as changed by hand; otherwise Apply could stop for want of a change and the
  // test would not show that the ACTIVE set itself is protected.
  d->Pg1()->SetModified(TRUE);
  srv->clearReceived();
  // Called directly, since the button is disabled.
  d->OnApply();
  td.Pump();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PSTest, ApplySendsTheDescriptionAsOneNumberedChange) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  // The description goes in double quotes, or in single quotes when it holds a double quote
  // itself. An empty one is still sent, as a pair of quotes, and text that looks like a keyword
  // stays inside the quotes.
  const Case cases[] = {
      {"New text", "UPDate Policyset ENG standard   DESCription=\"New text\""},
      {"say \"hi\" now", "UPDate Policyset ENG standard   DESCription='say \"hi\" now'"},
      {"", "UPDate Policyset ENG standard   DESCription=\"\""},
      {"x DESCription=y", "UPDate Policyset ENG standard   DESCription=\"x DESCription=y\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts again from "Old text", with a new list window and a new sheet.
    Serve(DetailRule("ENG", "standard") + kAcceptRules);
    CVrtPSView* v = OpenPS();
    ASSERT_NE(v, nullptr);
    CPSPropDlg* d = OpenProps(v, "ENG:standard");
    ASSERT_NE(d, nullptr);
    // Nothing changed: nothing sent.
    srv->clearReceived();
    d->OnApply();
    EXPECT_TRUE(Texts().empty());
    td.Paste(d->Pg1()->GetDlgItem(kPgDesc), c.typed);
    // For the empty case the field is also set directly, so the old text is gone whatever a paste
    // of no characters does.
    if (std::string(c.typed).empty()) d->Pg1()->GetDlgItem(kPgDesc)->SetWindowText("");
    d->OnApply();
    td.Pump();
    const auto seq = Seq();
    // At least three: the first three commands are fixed, and others may follow them.
    ASSERT_GE(seq.size(), 3u);
    // The change and its COMMIT are numbered on from 1, and of the two just the COMMIT carries the
    // true flag that closes the sequence.
    EXPECT_EQ(seq[0], (Sent{c.sent, 1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    // After the COMMIT the sheet reads the set again, and it no longer counts as changed.
    EXPECT_EQ(std::get<0>(seq[2]), "Query Policyset ENG standard Format=detail");
    EXPECT_FALSE(d->AnyModified());
    // The row shows the description sent.
    SelectKeys(v, {"ENG:standard"});
    // The server still answers the detail query with "Old text", so the row can have the new text
    // just from what was sent, not from what was read back.
    EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), 3), c.typed);
    // Closes the list window, so that the next case does not meet this one's.
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(PSTest, RefusedValueShowsItsOwnMessageAndOtherRefusalsShowTheServer) {
  struct Case {
    std::string rule;
    std::string message;
  };
  // Two of the server's messages, KWR2020E and KWR2002E, are replaced by the program's own text
  // about a value that was not accepted. The third case stands for other refusals, whose server
  // text is shown as it came.
  const Case cases[] = {
      {Refuse("UPDate Policyset", "KWR2020E UPDATE POLICYSET: Invalid parameter."), "did not accept a value"},
      {Refuse("UPDate Policyset", "KWR2002E UPDATE POLICYSET: Missing closing quote character."),
       "did not accept a value"},
      {Refuse("UPDate Policyset", "KWR2222E UPDATE POLICYSET: Policy set is busy."), "Policy set is busy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The refusal goes in front of the accepting rules, so that it is the one to answer the
    // update.
    Serve(c.rule + DetailRule("ENG", "standard") + kAcceptRules);
    CVrtPSView* v = OpenPS();
    ASSERT_NE(v, nullptr);
    CPSPropDlg* d = OpenProps(v, "ENG:standard");
    ASSERT_NE(d, nullptr);
    td.Paste(d->Pg1()->GetDlgItem(kPgDesc), "new");
    srv->clearReceived();
    // Set up before Apply, because the box comes up while Apply is running.
    ExpectTitled("Properties", c.message);
    d->OnApply();
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // A refused change must not be followed by a COMMIT.
    for (const Sent& s : Seq()) EXPECT_NE(std::get<0>(s), "COMMIT");
    // The sheet still counts as changed and the focus is in the description, so the user can
    // correct the value and apply again.
    EXPECT_TRUE(d->AnyModified());
    EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPgDesc)));
    // Reset drops the refused text, brings back the description the sheet was opened with and
    // clears the changed state.
    d->OnReset();
    EXPECT_EQ(Text(d->Pg1(), kPgDesc), "Old text");
    EXPECT_FALSE(d->AnyModified());
    td.Close(d);
    td.Pump();
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(PSTest, AVanishedSetFailsToOpen) {
  // The prefix reaches as far as "Format", so the detail query of this one set fails while the
  // list query is still answered and the row can be selected.
  Serve(R"({"prefix": "Query Policyset ENG standard Format", "returnCode": 11,
            "messages": ["KWR2034E QUERY POLICYSET: No match."]},)");
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  ExpectMessage("No match");
  EXPECT_EQ(OpenProps(v, "ENG:standard"), nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  // A sheet that failed to open must leave no entry with the document.
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
}

TEST_F(PSTest, PropertiesPrintWritesTheFieldsAsTheyStand) {
  Serve(DetailRule("ENG", "standard", "Desc"));
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  CPSPropDlg* d = OpenProps(v, "ENG:standard");
  ASSERT_NE(d, nullptr);
  // Typed but not applied: printed as typed.
  d->Pg1()->GetDlgItem(kPgDesc)->SetWindowText("Typed");
  const std::string path = PrintPath("psprops");
  // The handler for the file dialog must be waiting before Print is clicked.
  td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "ENG:standard - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  td.Click(d->GetDlgItem(kPropPrint));
  td.Pump();
  // The date is taken from the sheet as it is shown, so the comparison does not depend on its
  // format.
  const std::string upd = Text(d->Pg1(), kPgWhen);
  // The title is underlined to its own length, 25 characters for "ENG:standard - Properties". The
  // labels are padded to 26 characters, so the colons line up.
  const std::string expected = "\n" + std::string(80, '=') + "\n" + "ENG:standard - Properties\n" +
                               std::string(25, '-') + "\n" +
                               "Policy domain             : ENG\n"
                               "Policy set                : standard\n"
                               "Default management class  : MCLASS\n"
                               "Description               : Typed\n"
                               "Last update by            : ADMIN\n"
                               "Last update date/time     : " +
                               upd + "\n";
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

TEST_F(PSTest, AddSendsTheDefinitionInTheChosenDomain) {
  Serve(std::string(kDomainsRule) + kAcceptRules);
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  // With no set selected the command opens the plain Add sheet; with one selected it opens Add
  // Using.
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdAdd));
  td.Pump();
  auto adds = Dialogs(kAddDlg);
  ASSERT_EQ(adds.size(), 1u);
  auto* add = dynamic_cast<CPSAddDlg*>(adds[0]);
  EXPECT_EQ(add->GetWindowText(), "Policy Set - Add");
  CComboBox* domains = add->Pg()->Domains();
  ASSERT_EQ(domains->GetCount(), 3);
  EXPECT_EQ(domains->GetLBText(0), "ENG");
  // An empty set name is required.
  domains->SetCurSel(1);
  ExpectTitled("Add", "required field");
  srv->clearReceived();
  td.Click(add->GetDlgItem(IDOK));
  td.Pump();
  // The missing name is found before anything is sent. So the record is still empty, and the
  // definition comes first in the sequence checked below.
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(add->Pg()->GetDlgItem(kAddSet)));
  td.Type(add->Pg()->GetDlgItem(kAddSet), "NEW SET");  // the blank cannot be typed
  td.Paste(add->Pg()->GetDlgItem(kAddDesc), "A new set");
  td.Click(add->GetDlgItem(IDOK));
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 3u);
  EXPECT_EQ(seq[0], (Sent{"DEFine Policyset FIN NEWSET   DESCription=\"A new set\"", 1, false}));
  EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
  // The list is queried again after the COMMIT, which brings in the new set.
  EXPECT_EQ(std::get<0>(seq[2]), "Query Policyset * * ");
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
}

TEST_F(PSTest, AddWithoutAnyDomainFailsToOpen) {
  // For the domains window this return code just means an empty list. Here it is an error, since a
  // set cannot be added without a domain to choose.
  Serve(R"({"exact": "Query Domain *", "returnCode": 11, "messages": ["KWR2034E QUERY DOMAIN: No match."]},)");
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  ExpectMessage("No match");
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdAdd));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
}

TEST_F(PSTest, AddUsingCopiesOrDefinesAsOneNumberedChange) {
  struct Case {
    bool copy;
    const char* name;
    std::vector<Sent> sent;
  };
  // The COPy command carries no description, so a copy needs an Update as its second step and the
  // COMMIT is number 3. DEFine takes the description along, which leaves two steps.
  const Case cases[] = {
      {true, "NEWSET",
       {{"COPy POlicyset ENG standard NEWSET ", 1, false},
        {"Update POlicyset ENG NEWSET   DESCription=\"Model text\"", 2, false},
        {"COMMIT", 3, true}}},
      {false, "NEWSET", {{"DEFine POlicyset ENG NEWSET  DESCription=\"Model text\"", 1, false}, {"COMMIT", 2, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    // "Model text" is never typed in this test: the sheet reads it from the selected set's detail
    // and sends it for the new one.
    Serve(DetailRule("ENG", "standard", "Model text") + kAcceptRules);
    CVrtPSView* v = OpenPS();
    ASSERT_NE(v, nullptr);
    SelectKeys(v, {"ENG:standard"});
    ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdAdd));
    td.Pump();
    auto dlgs = Dialogs(kUsingDlg);
    ASSERT_EQ(dlgs.size(), 1u);
    auto* d = dynamic_cast<CPSAddUsingDlg*>(dlgs[0]);
    EXPECT_EQ(d->GetWindowText(), "Policy Set - Add Using");
    EXPECT_EQ(Text(d->Pg(), kUsingDomain), "ENG");
    EXPECT_EQ(Text(d->Pg(), kUsingSet), "standard");
    EXPECT_TRUE(d->Pg()->Checked(kUsingCopy));
    // Copying is checked from the start, so a click is needed just for the case that defines.
    if (!c.copy) td.Click(d->Pg()->GetDlgItem(kUsingCopy));
    // The field opens with the model's own name, which is replaced here by the new one.
    d->Pg()->GetDlgItem(kUsingSet)->SetWindowText(c.name);
    srv->clearReceived();
    td.Click(d->GetDlgItem(IDOK));
    td.Pump();
    auto seq = Seq();
    ASSERT_GE(seq.size(), c.sent.size());
    // Later commands, such as the queries of a refresh, are cut off, so that exactly the change
    // itself is compared.
    seq.resize(c.sent.size());
    EXPECT_EQ(seq, c.sent);
    EXPECT_TRUE(Dialogs(kUsingDlg).empty());
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(PSTest, AddUsingARefusedCopyKeepsTheSheet) {
  // The refusal stands ahead of the accepting rules, so the copy fails although an update or
  // COMMIT would be accepted.
  Serve(DetailRule("ENG", "standard") +
        Refuse("COPy POlicyset", "KWR1234E COPY POLICYSET: Policy set already exists.", 10) + kAcceptRules);
  CVrtPSView* v = OpenPS();
  ASSERT_NE(v, nullptr);
  SelectKeys(v, {"ENG:standard"});
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdAdd));
  td.Pump();
  auto dlgs = Dialogs(kUsingDlg);
  ASSERT_EQ(dlgs.size(), 1u);
  srv->clearReceived();
  ExpectTitled("Add", "already exists");
  td.Click(dlgs[0]->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The sequence ends at the refused copy: an Update would change a set that this sheet did not
  // create, and there is nothing to commit.
  for (const std::string& t : Texts()) {
    EXPECT_EQ(t.rfind("Update", 0), std::string::npos) << t;
    EXPECT_NE(t, "COMMIT");
  }
  // The sheet stays open, so that another name can be tried.
  EXPECT_EQ(Dialogs(kUsingDlg).size(), 1u);
}

}  // namespace
}  // namespace pstest
