// The tabbed sheet base with a two-page sheet of the widgets list: page
// flipping, the first query, registration, the numbered Apply sequence
// closed by COMMIT, a refused COMMIT, Reset, Escape and the close question.
#include "client/sheetbase.h"
#include "platform/ddx.h"
#include "platform/restypes.h"
#include "tests/client_list/list_fixture.h"

namespace listtest {
namespace {

constexpr UINT kSheetDlg = 9100;
constexpr int kTab = 9101, kApply = 9102, kReset = 9103, kHelp = 9104;
constexpr UINT kPage1 = 9110, kPage2 = 9111;
constexpr int kEdit1 = 9120, kEdit2 = 9121;

void RegisterSheetTemplates() {
  auto push = [](int id, const char* text) {
    return DlgControl::Make(id, "Button", BS_PUSHBUTTON | WS_TABSTOP, text);
  };
  AfxRegisterDialogTemplate(DlgTemplate{kSheetDlg, "Widget", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        {DlgControl::Make(kTab, WC_TABCONTROL, WS_TABSTOP, ""), push(kApply, "&Apply"),
                                         push(kReset, "&Reset"), push(kHelp, "&Help")}});
  for (auto [tmpl, edit] : {std::pair{kPage1, kEdit1}, std::pair{kPage2, kEdit2}}) {
    AfxRegisterDialogTemplate(DlgTemplate{tmpl, "", WS_CHILD,
                                          {DlgControl::Make(edit, "Edit", WS_BORDER | WS_TABSTOP, "")}});
  }
}

// A page with one edit control tied to m_text. Typing raises EN_CHANGE, whose handler marks the
// page modified; Apply and the close question go by that mark. The member itself changes when data
// is exchanged, not while typing.
class TextPage : public CPropertyPage {
 public:
  TextPage(UINT tmpl, int edit) : CPropertyPage(tmpl), m_edit(edit) {
    MapControl(EN_CHANGE, static_cast<UINT>(edit), [this] { SetModified(TRUE); });
  }
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, m_edit, m_text); }
  int m_edit;
  std::string m_text;
};

class WidgetSheet : public CVrtSheetDlg {
 public:
  WidgetSheet(const std::string& name, CVrtListView* view, unsigned firstQueryTitle = vrt::kTitleNone)
      : CVrtSheetDlg(kSheetDlg, nullptr, name, view, Buttons{kTab, kApply, kReset, 0, kHelp}, 0),
        m_firstQueryTitle(firstQueryTitle) {
    // CreateSheet is called here because virtual calls made from this constructor reach the
    // overrides below, and m_firstQueryTitle is already set. In the base class constructor neither
    // would hold.
    CreateSheet(kSheetDlg, nullptr);
  }
  int applied = 0;
  bool alone = false;  // the change is one command sent alone

 protected:
  unsigned m_firstQueryTitle;
  unsigned FirstQueryTitle() const override { return m_firstQueryTitle; }
  void CreatePages() override {
    // The order of these calls fixes the index: Page(0) holds kEdit1 and Page(1) holds kEdit2.
    // BuildAndSend relies on it and on both pages being TextPage when it casts them.
    AddPage(new TextPage(kPage1, kEdit1), "One", kPage1, 10, 30);
    AddPage(new TextPage(kPage2, kEdit2), "Two", kPage2, 10, 30);
  }
  // The first query. Its return code decides whether the list document gets an entry for the
  // sheet: after 0 the entry points at it, after 4 there is none.
  short serverCmd() override {
    return vrt::SendAndReadServerCmd(vrt::AppConv(), "PING WIDGET " + m_strName, 1, 1, vrt::AppMsgRecord());
  }
  // Sends the change but not COMMIT, which follows once Ok is returned for a numbered sequence. A
  // failed send returns at once, so the later command is not sent and nothing is committed.
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override {
    // Brings the edit texts into the members first; without it the commands would carry the texts
    // of the last exchange.
    UpdatePages(TRUE);
    auto* p = static_cast<TextPage*>(Page(0));
    auto* p2 = static_cast<TextPage*>(Page(1));
    if (alone) {
      return seq.SendAlone("UPDATE WIDGET " + m_strName + " " + p->m_text) == 0 ? ApplyResult::Ok
                                                                                : ApplyResult::Failed;
    }
    if (seq.Send("UPDATE WIDGET " + m_strName + " " + p->m_text) != 0) return ApplyResult::Failed;
    // The blank goes in together with a text, so an empty second page gives "LOCK WIDGET nodea"
    // without a trailing blank.
    if (seq.Send("LOCK WIDGET " + m_strName + (p2->m_text.empty() ? "" : " " + p2->m_text)) != 0) {
      return ApplyResult::Failed;
    }
    return ApplyResult::Ok;
  }
  // Reached after the server has accepted the whole change; a refused COMMIT leaves the counter
  // and the modified marks alone.
  void OnApplied() override {
    ++applied;
    ClearModified();
  }
};

class SheetTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // A failed ASSERT in the base set-up returns from that function alone, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    RegisterSheetTemplates();
  }
  void Serve(const std::string& extraRules) {
    srv->update([&](testserver::Scenario& sc) { 
      // A test's own rules stand in front of the defaults and win over them: a refusing COMMIT or
      // UPDATE WIDGET in extraRules hides the accepting rule behind it. The text is spliced into a
      // JSON list, so extraRules has to end in a comma.
      sc = testserver::parseScenario(Scenario(kRowsJson, extraRules + R"(
        {"prefix": "UPDATE WIDGET", "returnCode": 0}, {"prefix": "LOCK WIDGET", "returnCode": 0},
        {"exact": "COMMIT", "returnCode": 0},)"));
    });
    srv->clearReceived();
  }
  // (text, sequence, last) of the commands received, Show Time left out.
  std::vector<std::tuple<std::string, uint32_t, bool>> Seq() const {
    std::vector<std::tuple<std::string, uint32_t, bool>> out;
    for (const auto& r : srv->commands()) {
      if (r.text != "Show Time") out.emplace_back(r.text, r.sequence, r.last);
    }
    return out;
  }
};

TEST_F(SheetTest, FlipsPagesRegistersAndAppliesANumberedSequence) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},)");
  auto* s = new WidgetSheet("nodea", v);
  ASSERT_EQ(s->FirstQueryResult(), 0);
  ASSERT_NE(v->GetListDoc()->FindEntry("nodea"), nullptr);
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodea")->m_pPropDlg, s);
  s->ShowWindow(SW_SHOW);
  EXPECT_TRUE(vrt::TestDriver::Visible(s->Page(0)));
  EXPECT_FALSE(vrt::TestDriver::Visible(s->Page(1)));
  ASSERT_TRUE(vrt::drive::SelectTab(&s->m_tabCtrl, 1));
  EXPECT_FALSE(vrt::TestDriver::Visible(s->Page(0)));
  EXPECT_TRUE(vrt::TestDriver::Visible(s->Page(1)));
  s->FlipToPage(0);
  EXPECT_EQ(s->m_tabCtrl.GetCurSel(), 0);
  EXPECT_TRUE(vrt::TestDriver::Visible(s->Page(0)));

  // Nothing modified: Apply sends nothing.
  srv->clearReceived();
  td.Click(s->GetDlgItem(kApply));
  EXPECT_TRUE(Seq().empty());

  td.Type(s->Page(0)->GetDlgItem(kEdit1), "X");
  EXPECT_TRUE(s->AnyModified());
  td.Click(s->GetDlgItem(kApply));
  using T = std::tuple<std::string, uint32_t, bool>;
  // The numbers run from 1 without a gap, and here COMMIT alone carries the last flag that closes
  // the sequence.
  EXPECT_EQ(Seq(), (std::vector<T>{{"UPDATE WIDGET nodea X", 1, false}, {"LOCK WIDGET nodea", 2, false},
                                   {"COMMIT", 3, true}}));
  EXPECT_EQ(s->applied, 1);
  EXPECT_FALSE(s->AnyModified());

  // Reset returns the fields to the members and clears the flags.
  s->FlipToPage(1);
  td.Type(s->Page(1)->GetDlgItem(kEdit2), "Y");
  EXPECT_TRUE(s->AnyModified());
  // Y was typed but not applied, so the member of the second page is still empty, and that is what
  // Reset puts back.
  td.Click(s->GetDlgItem(kReset));
  EXPECT_FALSE(s->AnyModified());
  EXPECT_EQ(vrt::TestDriver::Text(s->Page(1)->GetDlgItem(kEdit2)), "");

  // Escape closes; the entry goes with it.
  td.PressKey(s->GetDlgItem(kApply), VK_ESCAPE);
  td.Pump();
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodea"), nullptr);
}

TEST_F(SheetTest, FailingFirstQueryIsReportedForTheOpener) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 4,
     "messages": [{"number": 2034, "severity": "E", "text": "PING WIDGET: No match found."}]},)");
  // Queued before the sheet is built, so that the modal message finds its answer waiting when it
  // opens.
  ExpectMessage("No match found");
  auto* s = new WidgetSheet("nodea", v);
  EXPECT_NE(s->FirstQueryResult(), 0);
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodea"), nullptr);
  // After a failed query the sheet's window still exists without an entry in the list. This test
  // does not go through OpenedSheet, so it closes the window itself.
  s->SendMessage(WM_CLOSE);
  td.Pump();
}

TEST_F(SheetTest, TheOpenerKeepsAQueriedSheetAndClosesOneWhoseQueryFailedUnderItsTitle) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},)");
  // OpenedSheet hands the sheet back after a good query. After a failed one it answers null, and
  // the pointer must not be used any more.
  WidgetSheet* s = OpenedSheet(new WidgetSheet("nodea", v));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodea")->m_pPropDlg, s);
  s->SendMessage(WM_CLOSE);
  td.Pump();

  // The failure is shown under the sheet's own title (8972, "Properties");
  // the sheet goes at once and the view asks again on the next close.
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 4,
     "messages": [{"number": 2034, "severity": "E", "text": "PING WIDGET: No match found."}]},)");
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Properties");
    EXPECT_NE(vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)).find("No match found"), std::string::npos);
    CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
    td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(single) ? vrt::kMsgDlgSingle : IDOK));
  });
  EXPECT_EQ(OpenedSheet(new WidgetSheet("nodeb", v, 8972)), nullptr);
  td.Pump();
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodeb"), nullptr);
  EXPECT_EQ(v->m_bConfirmClose, 1);
}

TEST_F(SheetTest, RefusedCommitKeepsTheInputAndIsNotTakenAsApplied) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 4,
     "messages": [{"number": 9999, "severity": "E", "text": "COMMIT: The transaction failed."}]},)");
  auto* s = new WidgetSheet("nodea", v);
  ASSERT_EQ(s->FirstQueryResult(), 0);
  s->ShowWindow(SW_SHOW);
  td.Type(s->Page(0)->GetDlgItem(kEdit1), "X");
  ExpectMessage("transaction failed");
  td.Click(s->GetDlgItem(kApply));
  EXPECT_EQ(s->applied, 0);
  // The mark has to survive the refusal: it lets the second Apply below send the commands again
  // without new typing.
  EXPECT_TRUE(s->AnyModified());
  EXPECT_EQ(vrt::TestDriver::Text(s->Page(0)->GetDlgItem(kEdit1)), "X");

  // A failing command ends the sequence before COMMIT.
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},
    {"prefix": "UPDATE WIDGET", "returnCode": 4,
     "messages": [{"number": 9998, "severity": "E", "text": "UPDATE WIDGET: refused."}]},)");
  ExpectMessage("refused");
  td.Click(s->GetDlgItem(kApply));
  ASSERT_FALSE(Seq().empty());
  EXPECT_EQ(std::get<0>(Seq().front()), "UPDATE WIDGET nodea X");
  for (const auto& c : Seq()) EXPECT_NE(std::get<0>(c), "COMMIT");
  EXPECT_TRUE(s->AnyModified());

  // Closing with unapplied changes asks first; Cancel keeps the sheet.
  ExpectMessage("have not been applied", IDCANCEL);
  s->SendMessage(WM_CLOSE);
  td.Pump();
  ASSERT_NE(v->GetListDoc()->FindEntry("nodea"), nullptr);
  // The view's own closing asks nothing.
  v->m_bConfirmClose = 0;
  // X is still unapplied, so with m_bConfirmClose at 1 this close would bring up the question
  // again, and no answer is queued for it.
  s->SendMessage(WM_CLOSE);
  td.Pump();
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodea"), nullptr);
}

TEST_F(SheetTest, AChangeOfOneCommandIsSentAloneWithoutCommit) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},)");
  auto* s = new WidgetSheet("nodea", v);
  ASSERT_EQ(s->FirstQueryResult(), 0);
  s->alone = true;
  s->ShowWindow(SW_SHOW);
  srv->clearReceived();
  td.Type(s->Page(0)->GetDlgItem(kEdit1), "X");
  td.Click(s->GetDlgItem(kApply));
  using T = std::tuple<std::string, uint32_t, bool>;
  EXPECT_EQ(Seq(), (std::vector<T>{{"UPDATE WIDGET nodea X", 1, true}}));
  EXPECT_EQ(s->applied, 1);

  // Refused: shown, not applied, nothing sent after it.
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},
    {"prefix": "UPDATE WIDGET", "returnCode": 4,
     "messages": [{"number": 9998, "severity": "E", "text": "UPDATE WIDGET: refused."}]},)");
  // The first Apply cleared the modified mark, so new input is needed before the button sends
  // anything. The Y goes behind the X, which makes the text XY.
  td.Type(s->Page(0)->GetDlgItem(kEdit1), "Y");
  ExpectMessage("refused");
  td.Click(s->GetDlgItem(kApply));
  const auto sent = Seq();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (T{"UPDATE WIDGET nodea XY", 1, true}));
  for (const auto& c : sent) EXPECT_NE(std::get<0>(c), "COMMIT");
  EXPECT_EQ(s->applied, 1);
  EXPECT_TRUE(s->AnyModified());
  v->m_bConfirmClose = 0;
  s->SendMessage(WM_CLOSE);
  td.Pump();
}

TEST_F(SheetTest, ASequenceStoppedBeforeItsNextCommandLeftIsRolledBack) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},)");
  WidgetSheet* s = OpenedSheet(new WidgetSheet("nodea", v));
  ASSERT_NE(s, nullptr);
  s->ShowWindow(SW_SHOW);
  td.Type(s->Page(0)->GetDlgItem(kEdit1), "X");
  srv->clearReceived();
  // The second command is too long to send: the server has taken the first.
  // (The server counts the commands of a sequence; "Rollback" ends it.) The
  // refusal names the limit.
  s->Page(1)->SetDlgItemText(kEdit2, std::string(1600, 'Y'));
  ExpectMessage("KWS8060E The command is ");
  td.Click(s->GetDlgItem(kApply));
  using T = std::tuple<std::string, uint32_t, bool>;
  // The over-long LOCK is refused before it leaves, so Rollback takes its number 2. It carries the
  // last flag and takes back the UPDATE that the server had already accepted.
  EXPECT_EQ(Seq(), (std::vector<T>{{"UPDATE WIDGET nodea X", 1, false}, {"Rollback", 2, true}}));
  EXPECT_EQ(s->applied, 0);
  EXPECT_TRUE(s->AnyModified());

  // The next command starts a sequence of its own.
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kRefresh));
  ASSERT_FALSE(Seq().empty());
  // Number 1 with the last flag set: nothing of the rolled-back sequence is carried on.
  EXPECT_EQ(Seq().front(), (T{"Query Node * Domain=*", 1, true}));

  // A sequence used outside an Apply is rolled back when it goes open.
  srv->clearReceived();
  {
    CVrtCmdSequence seq(vrt::AppMsgRecord());
    EXPECT_EQ(seq.Send("UPDATE WIDGET nodeb"), 0);
    // One Send leaves the sequence open, as nothing with the last flag has gone out. The
    // destructor at the end of this block sends the Rollback, which is why the check stands after
    // the block.
    EXPECT_TRUE(seq.Open());
  }
  EXPECT_EQ(Seq(), (std::vector<T>{{"UPDATE WIDGET nodeb", 1, false}, {"Rollback", 2, true}}));
  // The refresh closed the sheet when its row was not listed again.
  if (v->GetListDoc()->FindEntry("nodea") != nullptr) {
    // s is used only while the list still has its entry. The sheet is still marked modified, and 0
    // here keeps the close question away.
    v->m_bConfirmClose = 0;
    s->SendMessage(WM_CLOSE);
    td.Pump();
  }
}

TEST_F(SheetTest, ClosingASheetActivatesTheWindowThatOpenedItAgain) {
  WidgetView* other = Open();  // opened first, as the Component Tree is
  WidgetView* v = Open();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(other, v);
  // v was opened last, so its frame is the active one. The other window is there to show that
  // closing the sheet goes back to the opener and not to another list window.
  CFrameWnd* opener = v->GetParentFrame();
  ASSERT_EQ(frame->MDIGetActive(), opener);
  Serve(R"({"prefix": "PING WIDGET", "returnCode": 0},
    {"prefix": "UPDATE WIDGET", "returnCode": 4,
     "messages": [{"number": 9998, "severity": "E", "text": "UPDATE WIDGET: refused."}]},)");
  WidgetSheet* s = OpenedSheet(new WidgetSheet("nodea", v));
  ASSERT_NE(s, nullptr);
  s->ShowWindow(SW_SHOW);
  EXPECT_EQ(CWnd::GetActiveWindow(), s);
  // A message box owned by the sheet comes and goes.
  td.Type(s->Page(0)->GetDlgItem(kEdit1), "X");
  ExpectMessage("refused");
  td.Click(s->GetDlgItem(kApply));
  EXPECT_EQ(CWnd::GetActiveWindow(), s);
  // Takes back the refused input; a sheet still marked modified would ask before closing on
  // Escape.
  td.Click(s->GetDlgItem(kReset));

  td.PressKey(s->GetDlgItem(kApply), VK_ESCAPE);
  td.Pump();
  EXPECT_EQ(v->GetListDoc()->FindEntry("nodea"), nullptr);
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
  EXPECT_EQ(frame->MDIGetActive(), opener);
  // Keys go to the list window that opened the sheet.
  CWnd* focus = CWnd::GetFocus();
  ASSERT_NE(focus, nullptr);
  // The focus may rest on the opener's frame or on a window inside it; either way keys reach the
  // list that opened the sheet.
  EXPECT_TRUE(focus == opener || opener->IsChild(focus)) << vrt::TestDriver::ClassNameOf(focus);
}

}  // namespace
}  // namespace listtest
