// The Add Node sheet against the test server: empty or modelled on a
// node, the one REGister Node command, the refusals before anything is
// sent, a refused registration, and the sheets' life with the list window.
#include <fstream>
#include <sstream>

#include "nodeprop_fixture.h"

namespace nodeproptest {
namespace {

using namespace nodeadd::ids;
using vrt::TestDriver;

// Adds nothing to the shared sheet fixture; it only gives these tests a suite name of their own.
// The last test of the file uses the base fixture directly, since it covers the properties sheet
// as well.
class NodeAddTest : public NodeSheetTest {};

TEST_F(NodeAddTest, EmptySheetRegistersTheNodeWithOneCommandAndRefreshesTheList) {
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // Forgets the list window's own query, so the sequence checked below starts with what the sheet
  // sends.
  srv->clearReceived();
  auto sheets = OpenAdd(v, {});
  ASSERT_EQ(sheets.size(), 1u);
  CNodeAddDlg* d = sheets[0];
  // Without a model only the domains are asked for, with nothing after the blank.
  EXPECT_EQ(Seq(), (std::vector<Sent>{{"Query Domain ", 1, true}}));
  EXPECT_EQ(d->GetWindowText(), "Node - Add");
  EXPECT_EQ(d->SelectedDomain(), "STANDARD");
  EXPECT_EQ(TestDriver::Checked(d->Pg1()->GetDlgItem(kPg1Client)), 1);
  EXPECT_EQ(TestDriver::Checked(d->Pg3()->GetDlgItem(kPg3Archive)), 1);
  EXPECT_EQ(TestDriver::Checked(d->Pg3()->GetDlgItem(kPg3Backup)), 0);
  EXPECT_TRUE(TestDriver::Focused(d->Pg1()->GetDlgItem(kPg1Name)));
  ASSERT_EQ(v->GetListDoc()->m_others.size(), 1u);

  // The text goes in as key strokes and the field drops the blank, so the name stays a single word
  // in the command.
  td.Type(d->Pg1()->GetDlgItem(kPg1Name), "NEW NODE");
  EXPECT_EQ(Text(d->Pg1(), kPg1Name), "NEWNODE");
  d->FlipToPage(1);
  td.Type(d->Pg2()->GetDlgItem(kPg2New), "secret");
  td.Type(d->Pg2()->GetDlgItem(kPg2Reenter), "secret");
  d->FlipToPage(0);
  // Moves the choice away from the default checked above, which would be sent as
  // COMPression=Client; the command below must therefore say Yes. The Archive and Backup boxes
  // stay untouched and give ARCHDELete=Yes and BACKDELete=No.
  td.Click(d->Pg1()->GetDlgItem(kPg1Always));
  // The new rows are served before OK is clicked. NEWNODE was not among the rows the window
  // loaded, so it can appear in the first column only through a fresh query.
  SetRows(R"([["NEWNODE", "", "STANDARD", 0, 0, "No"], ["NODEA", "Linux", "STANDARD", 12, 30, "No"]])", kAcceptRules);
  srv->clearReceived();
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  // The password as typed; an empty contact is two quotes.
  EXPECT_EQ(seq[0], (Sent{"REGister Node NEWNODE secret DOMain=STANDARD CONtact=\"\" COMPression=Yes "
                          "BACKDELete=No ARCHDELete=Yes",
                          1, true}));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the query is left open.
  EXPECT_EQ(std::get<0>(seq[1]).rfind("Query Node ", 0), 0u) << "the list is refreshed";
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  EXPECT_TRUE(v->GetListDoc()->m_others.empty());
  EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"NEWNODE", "NODEA"}));
}

TEST_F(NodeAddTest, ModelSheetsArePrefilledAndARefusedRegistrationKeepsTheInput) {
  // NODED gets a domain and flags that differ from NODEA's, so a sheet filled from the wrong model
  // would show. The refusal for NODEA stands ahead of the general accepting rules.
  Serve(DetailRule("NODEA") + DetailRule("NODED", "DOM2", 1, 0, 0, 1) +
        Refuse("REGister Node NODEA ", "KWR2012E REGISTER NODE: Node NODEA is already registered.") + kAcceptRules);
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  srv->clearReceived();
  auto sheets = OpenAdd(v, {"NODEA", "NODED"});
  ASSERT_EQ(sheets.size(), 2u);
  // Each sheet sends its own pair and numbers it from 1, with the last flag on the second command;
  // two models do not share one sequence. With a model the domain query carries "*", unlike the
  // empty sheet's.
  EXPECT_EQ(Seq(), (std::vector<Sent>{{"Query Node NODEA Format=gui", 1, false},
                                      {"Query Domain *", 2, true},
                                      {"Query Node NODED Format=gui", 1, false},
                                      {"Query Domain *", 2, true}}));
  CNodeAddDlg* a = sheets[0];
  CNodeAddDlg* d = sheets[1];
  EXPECT_EQ(a->GetWindowText(), "Node - Add");
  EXPECT_EQ(Text(a->Pg1(), kPg1Name), "NODEA");
  EXPECT_EQ(Text(a->Pg1(), kPg1Contact), "old contact");
  EXPECT_EQ(a->SelectedDomain(), "STANDARD");
  EXPECT_EQ(Text(d->Pg1(), kPg1Name), "NODED");
  EXPECT_EQ(d->SelectedDomain(), "DOM2");
  EXPECT_EQ(TestDriver::Checked(d->Pg1()->GetDlgItem(kPg1Always)), 1);
  EXPECT_EQ(TestDriver::Checked(d->Pg3()->GetDlgItem(kPg3Archive)), 0);
  EXPECT_EQ(TestDriver::Checked(d->Pg3()->GetDlgItem(kPg3Backup)), 1);
  // A second Add for the same node opens a second sheet.
  EXPECT_EQ(OpenAdd(v, {"NODEA"}).size(), 3u);
  // Sheets are registered one by one and not by node name: two for NODEA and one for NODED make
  // three.
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 3u);

  // The model's own name: the server refuses, the sheet stays as it was.
  a->FlipToPage(1);
  td.Type(a->Pg2()->GetDlgItem(kPg2New), "Pw1");
  td.Type(a->Pg2()->GetDlgItem(kPg2Reenter), "Pw1");
  srv->clearReceived();
  ExpectTitled("Add", "already registered");
  td.Click(a->GetDlgItem(IDOK));
  td.Pump();
  ASSERT_FALSE(Seq().empty());
  // Only the password was typed here. Name, domain, contact and compression come from the model's
  // details, so this also checks that prefilled values are sent without being edited.
  EXPECT_EQ(Seq()[0], (Sent{"REGister Node NODEA Pw1 DOMain=STANDARD CONtact=\"old contact\" COMPression=Client "
                            "BACKDELete=No ARCHDELete=Yes",
                            1, true}));
  EXPECT_EQ(Dialogs(kAddDlg).size(), 3u);
  EXPECT_EQ(Text(a->Pg2(), kPg2New), "Pw1");
  EXPECT_EQ(Text(a->Pg1(), kPg1Name), "NODEA");

  // Cancel closes without a question; closing the list window deletes the rest.
  td.Click(d->GetDlgItem(IDCANCEL));
  td.Pump();
  EXPECT_EQ(Dialogs(kAddDlg).size(), 2u);
  // Two sheets are left at this point, both for NODEA: the refused one and the second one opened
  // for the same node.
  v->GetDocument()->OnCloseDocument();
  td.Pump();
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
}

TEST_F(NodeAddTest, MissingOrMismatchedInputIsRefusedBeforeSending) {
  // The message is a part of the expected text, tab is the index of the page that must come to the
  // front, and focus is the id of a control on that page.
  struct Case {
    const char* what;
    const char* name;
    const char* pw;
    const char* re;
    bool noDomain;
    const char* message;
    int tab, focus;
  };
  // Each row breaks one rule, so message, page and focus together tell which check fired. "pw"
  // against "PW" shows that the comparison minds case. An empty re-entry also differs from the
  // password, yet must be reported as an empty field and not as a mismatch.
  const Case cases[] = {
      {"no node name", "", "pw", "pw", false, "required field is empty", 0, kPg1Name},
      {"different passwords", "N1", "pw", "PW", false, "not the same", 1, kPg2New},
      {"no password", "N1", "", "", false, "required field is empty", 1, kPg2New},
      {"no re-entry", "N1", "pw", "", false, "required field is empty", 1, kPg2Reenter},
      {"no domain selected", "N1", "pw", "pw", true, "required field is empty", 0, kPg1Domain},
  };
  // A server without a STANDARD domain: nothing is selected at first.
  Serve(std::string(R"({"prefix": "Query Domain", "table": {"columns": [{"id": 500, "type": 1}], "rows": [["DOM2"]]}},)") +
        kAcceptRules);
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sheets = OpenAdd(v, {});
    ASSERT_EQ(sheets.size(), 1u);
    CNodeAddDlg* d = sheets[0];
    EXPECT_EQ(d->SelectedDomain(), "");
    // The sheet preselects only STANDARD, which this server lacks, so the row without a domain
    // just skips this step.
    if (!c.noDomain) d->SelectDomain("DOM2");
    td.Type(d->Pg1()->GetDlgItem(kPg1Name), c.name);
    d->FlipToPage(1);
    td.Type(d->Pg2()->GetDlgItem(kPg2New), c.pw);
    td.Type(d->Pg2()->GetDlgItem(kPg2Reenter), c.re);
    // Leaves the third page in front. The expected pages are 0 and 1, so the refusal itself has to
    // switch the tab.
    d->FlipToPage(2);
    // Opening the sheet sent a domain query; with that forgotten, an empty sequence means that OK
    // sent nothing.
    srv->clearReceived();
    ExpectMessage(c.message);
    td.Click(d->GetDlgItem(IDOK));
    td.Pump();
    EXPECT_TRUE(Seq().empty());
    EXPECT_EQ(d->m_tabCtrl.GetCurSel(), c.tab);
    EXPECT_TRUE(TestDriver::Focused(d->Page(c.tab)->GetDlgItem(c.focus)));
    ASSERT_EQ(Dialogs(kAddDlg).size(), 1u);
    // The refused sheet is still open, and the next round expects to find exactly one.
    td.Click(d->GetDlgItem(IDCANCEL));
    td.Pump();
  }
  EXPECT_TRUE(v->GetListDoc()->m_others.empty());
}

TEST_F(NodeAddTest, AModelTheServerNoLongerKnowsShowsItsMessageAndNoSheet) {
  Serve(R"({"exact": "Query Node NODEC Format=gui", "returnCode": 11,
      "messages": ["KWR2034E QUERY NODE: No match found using this criteria."]},)");
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // Set up before the sheet is requested, because the message comes while it is being opened: the
  // failed detail query ends the attempt, and nothing is registered with the list.
  ExpectTitled("Add", "No match found");
  EXPECT_TRUE(OpenAdd(v, {"NODEC"}).empty());
  EXPECT_TRUE(v->GetListDoc()->m_others.empty());
}

}  // namespace
}  // namespace nodeproptest

namespace nodeproptest {
namespace {

// The demo's rules answer both sheets for a node the demo lists.
TEST_F(NodeSheetTest, DemoRulesAnswerThePropertiesAndAddSheets) {
  // In the demo's order: this file before the nodes list's.
  std::string text;
  for (const char* file : {"/demo_nodeprop.rules.json", "/demo_node.rules.json"}) {
    std::ifstream in(std::string(VRT_TESTSERVER_SCENARIOS) + file);
    std::stringstream rules;
    rules << in.rdbuf();
    std::string list = rules.str();
    // A file that cannot be read gives an empty text, and the cutting below would quietly turn
    // that into no rules at all.
    ASSERT_FALSE(list.empty()) << file;
    // Strips the outer brackets so that both lists can be joined: "[A,B]" becomes "A,B,". Taking
    // the first "[" and the last "]" leaves the brackets inside the rules alone.
    list = list.substr(list.find('[') + 1);
    text += list.substr(0, list.rfind(']')) + ",";
  }
  SetRows(R"([["ADMINPC", "WinNT", "STANDARD", 7, 14, "No"], ["PRINTSRV", "OS/2", "STANDARD", 18, 118, "Yes"]])",
          text);
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodePropDlg* d = OpenProps(v, "PRINTSRV");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->DomainList()->GetCount(), 4);
  ExpectLaidOut(d, nodeprop::ids::kPropTab,
                {nodeprop::ids::kPropApply, nodeprop::ids::kPropReset, nodeprop::ids::kPropPrint, nodeprop::ids::kPropHelp});
  EXPECT_EQ(d->SelectedDomain(), "STANDARD");
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg1()->GetDlgItem(nodeprop::ids::kPg1Locked)), 1);
  d->Pg1()->SetDlgItemText(nodeprop::ids::kPg1Contact, "changed");
  d->OnApply();
  td.Pump();
  // The contact was changed just before, so a sheet without modifications means that the update
  // was accepted.
  EXPECT_FALSE(d->AnyModified());

  auto sheets = OpenAdd(v, {});
  ASSERT_EQ(sheets.size(), 1u);
  CNodeAddDlg* a = sheets[0];
  EXPECT_EQ(a->SelectedDomain(), "STANDARD");
  ExpectLaidOut(a, nodeadd::ids::kAddTab, {IDOK, IDCANCEL, nodeadd::ids::kAddHelp});
  td.Type(a->Pg1()->GetDlgItem(nodeadd::ids::kPg1Name), "NEWPC");
  a->FlipToPage(1);
  td.Type(a->Pg2()->GetDlgItem(nodeadd::ids::kPg2New), "pw");
  td.Type(a->Pg2()->GetDlgItem(nodeadd::ids::kPg2Reenter), "pw");
  td.Click(a->GetDlgItem(IDOK));
  td.Pump();
  // A refused registration would leave the sheet open, so its absence shows that the demo's rules
  // accepted the command.
  EXPECT_TRUE(Dialogs(nodeadd::ids::kAddDlg).empty());
}

}  // namespace
}  // namespace nodeproptest
