// The administrative command schedule add window against the test server:
// the defaults from the server's time, a model's prefill, the exact define
// command, the refused define that keeps the window, and the required
// command.
#include "kinds/sched/schedadd.h"
#include "kinds/sched/schednode.h"
#include "kinds/sched/schedprop.h"
#include "sched_fixture.h"

namespace schedtest {
namespace {

using namespace schedadd::ids;

class SchedAddTest : public SchedTest {
 protected:
  void SetUp() override {
    SchedTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterSchedPropResources();
    RegisterSchedAddResources();
  }
  CCSACSAddDlg* OpenAdd() {
    EXPECT_TRUE(td.InvokeCommand(frame, kAcsAdd));
    td.Pump();
    const auto open = Dialogs(kAcsAddDlg);
    return open.empty() ? nullptr : dynamic_cast<CCSACSAddDlg*>(open.back());
  }
  static std::string T(CWnd* page, int id) { return vrt::TestDriver::Text(page->GetDlgItem(id)); }
  static bool On(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(SchedAddTest, EmptyAddTakesTheDefaultsAndDefinesTheWholeSchedule) {
  Serve(R"({"prefix": "Define Schedule ", "returnCode": 0},)");
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  CCSACSAddDlg* d = OpenAdd();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Administrative Command Schedule - Add");
  CWnd* p1 = d->Page(0);
  CWnd* tp = d->Page(1);
  const auto& ti = vrt::sched::AdminAddTimingIds();
  EXPECT_EQ(p1->IsDlgButtonChecked(kAcsAddYes), BST_CHECKED);
  EXPECT_EQ(T(tp, ti.startMonth) + "/" + T(tp, ti.startDay) + "/" + T(tp, ti.startYear), "12/14/2026");
  EXPECT_EQ(T(tp, ti.startHour) + ":" + T(tp, ti.startMinute), "10:0");
  EXPECT_EQ(T(tp, ti.duration), "1");
  EXPECT_EQ(vrt::sched::SelectedText(tp, ti.durUnit), "HOURS");
  EXPECT_EQ(vrt::sched::SelectedText(tp, ti.perUnit), "DAYS");
  EXPECT_EQ(vrt::sched::SelectedText(tp, ti.day), "ANY");
  EXPECT_EQ(T(tp, ti.priority), "5");
  EXPECT_EQ(tp->IsDlgButtonChecked(ti.never), BST_CHECKED);
  EXPECT_FALSE(On(tp, ti.expMonth));
  EXPECT_EQ(T(tp, ti.expYear), "2026");
  // The administrative list begins with HOURS; the keyword follows the word.
  auto* units = dynamic_cast<CComboBox*>(tp->GetDlgItem(ti.durUnit));
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->GetLBText(0), "HOURS");
  units->SetCurSel(units->FindStringExact(-1, "MINUTES"));

  // The command is required: refused on page 1, nothing sent.
  td.Paste(p1->GetDlgItem(kAcsAddName), "NEWSCHED");
  srv->clearReceived();
  ExpectTitled("Vorn System Administrator", "required");
  d->FlipToPage(1);
  td.Click(d->GetDlgItem(kAcsAddOk));
  td.Pump();
  EXPECT_TRUE(Seq().empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 0);
  // Refused on the page that was not showing: the page comes forward with
  // the command field focused, and what is typed goes there.
  EXPECT_TRUE(vrt::TestDriver::Focused(p1->GetDlgItem(kAcsAddCmd))) << "focus on " << ::GetFocus();
  for (UINT vk : {'Q', 'T'}) td.PressKey(vk, FSHIFT);
  EXPECT_EQ(T(p1, kAcsAddCmd), "QT");
  p1->GetDlgItem(kAcsAddCmd)->SetWindowText("");
  // The name emptied on the page shown: refused by the page's own check,
  // and what is typed next goes into the name.
  p1->GetDlgItem(kAcsAddName)->SetWindowText("");
  ExpectTitled("Vorn System Administrator", "required");
  td.Click(d->GetDlgItem(kAcsAddOk));
  td.Pump();
  EXPECT_TRUE(Seq().empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(p1->GetDlgItem(kAcsAddName))) << "focus on " << ::GetFocus();
  for (UINT vk : {'N', 'E', 'W'}) td.PressKey(vk, FSHIFT);
  EXPECT_EQ(T(p1, kAcsAddName), "NEW");
  p1->GetDlgItem(kAcsAddName)->SetWindowText("NEWSCHED");

  td.Paste(p1->GetDlgItem(kAcsAddCmd), "backup db devclass=file");
  td.Click(d->GetDlgItem(kAcsAddOk));
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq[0], (Sent{"Define Schedule NEWSCHED Type=Admin CMD=\"backup db devclass=file\" Description=\"\" "
                          "Active=Yes   Priority=5 StartDate=12/14/2026 StartTime=10:00 Duration=1 "
                          "DurUnits=MINUTES Period=1 PerUnits=DAYS DayOfWeek=ANY Expiration=Never ",
                          1, false}));
  EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
  td.Pump();
  EXPECT_TRUE(Dialogs(kAcsAddDlg).empty());
}

// "Administrative &command" and "&Cancel" share C: Alt+C moves the focus
// between the field and the button and never closes the window.
TEST_F(SchedAddTest, AltCGoesBetweenTheCommandAndCancelAndLosesNothing) {
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  CCSACSAddDlg* d = OpenAdd();
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  CWnd* cmd = p1->GetDlgItem(kAcsAddCmd);
  td.Paste(cmd, "backup db devclass=file");
  srv->clearReceived();
  td.PressKey(cmd, 'C', FALT);
  EXPECT_TRUE(td.Focused(d->GetDlgItem(kAcsAddCancel)));
  td.PressKey('C', FALT);
  EXPECT_TRUE(td.Focused(cmd));
  td.Pump();
  ASSERT_EQ(Dialogs(kAcsAddDlg).size(), 1u);
  EXPECT_EQ(T(p1, kAcsAddCmd), "backup db devclass=file");
  EXPECT_TRUE(Seq().empty());
  // Tab runs from the tabs through the page's fields to the buttons.
  d->GotoDlgCtrl(&d->m_tabCtrl);
  td.PressKey(VK_TAB);
  EXPECT_TRUE(td.Focused(p1->GetDlgItem(kAcsAddName)));
}

TEST_F(SchedAddTest, ModelPrefillsAndARefusedDefineKeepsTheWindow) {
  Serve(R"({"prefix": "Query Sched  Migrate Type=Admin", "table": {"columns": [{"id": 800, "type": 1},
          {"id": 506, "type": 1}, {"id": 804, "type": 1}, {"id": 805, "type": 3}, {"id": 806, "type": 12},
          {"id": 808, "type": 1}, {"id": 810, "type": 1}, {"id": 812, "type": 3}, {"id": 813, "type": 12},
          {"id": 823, "type": 1}], "rows": [["Migrate", "it's \"x\"", "update stg \"P\" hi=0", 3,
          "1998-03-09 07:05:00", "0 8", "1 7", 5, "1999-12-31 00:00:00", "no"]]}},)" +
        Refuse("Define Schedule ", "KWR2711E DEFINE SCHEDULE: Schedule Migrate is already defined."));
  CVrtSchedView* v = OpenAcs();
  ASSERT_NE(v, nullptr);
  SelectWhere(v, 0, {"Migrate"});
  CCSACSAddDlg* d = OpenAdd();
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  CWnd* tp = d->Page(1);
  const auto& ti = vrt::sched::AdminAddTimingIds();
  EXPECT_EQ(T(p1, kAcsAddName), "Migrate");
  EXPECT_EQ(p1->IsDlgButtonChecked(kAcsAddNo), BST_CHECKED);
  EXPECT_FALSE(On(tp, ti.duration));
  EXPECT_FALSE(On(tp, ti.period));
  EXPECT_TRUE(On(tp, ti.expMonth));

  srv->clearReceived();
  ExpectTitled("Add", "already defined");
  td.Click(d->GetDlgItem(kAcsAddOk));
  td.Pump();
  const auto defs = SentLike("Define Schedule ");
  ASSERT_EQ(defs.size(), 1u);
  // Both quote kinds: single quotes with the inner one doubled.
  EXPECT_EQ(std::get<0>(defs[0]),
            "Define Schedule Migrate Type=Admin CMD='update stg \"P\" hi=0' Description='it''s \"x\"' Active=No   "
            "Priority=3 StartDate=03/09/1998 StartTime=07:05  DurUnits=INDEFINITE  PerUnits=ONETIME "
            "DayOfWeek=FRIDAY Expiration=12/31/1999 ");
  EXPECT_EQ(Dialogs(kAcsAddDlg).size(), 1u);
  EXPECT_EQ(T(p1, kAcsAddName), "Migrate");
  // The failed Add in the error log (25008), after the failed step.
  EXPECT_NE(ReadFile(vrt::testdirs::scratchDir() + "/vrterror.log")
                .find("CCSACSAddDlg::OnOK ADD_PBFKA: ApplySchedNBAdd failed with return code"),
            std::string::npos);
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

TEST_F(SchedAddTest, ClientAddFromAModelDefinesThenAssociatesItsNodes) {
  Serve(R"({"prefix": "Query Sched STANDARD nightly ", "table": {"columns": [{"id": 500, "type": 1},
          {"id": 800, "type": 1}, {"id": 506, "type": 1}, {"id": 802, "type": 3}, {"id": 803, "type": 1},
          {"id": 804, "type": 1}, {"id": 805, "type": 3}, {"id": 806, "type": 12}, {"id": 808, "type": 1},
          {"id": 810, "type": 1}, {"id": 812, "type": 3}, {"id": 813, "type": 12}], "rows": [["STANDARD",
          "nightly", "", 1, "", "/data/*", 4, "2026-12-31 23:30:00", "1 2", "1 3", 55, null]]}},
        {"prefix": "Query Assoc STANDARD nightly", "table": {"columns": [{"id": 814, "type": 1}],
          "rows": [["N1 N2"]]}},
        {"prefix": "Define Schedule ", "returnCode": 0}, {"prefix": "Define Association ", "returnCode": 0},)");
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  SelectWhere(v, 1, {"nightly"});
  ASSERT_TRUE(td.InvokeCommand(frame, kBasAdd));
  td.Pump();
  const auto open = Dialogs(kBasAddDlg);
  ASSERT_EQ(open.size(), 1u);
  auto* d = dynamic_cast<CCSBASAddDlg*>(open[0]);
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  EXPECT_EQ(d->GetWindowText(), "Backup/Archive Schedule - Add");
  EXPECT_EQ(vrt::sched::SelectedText(p1, kBasAddPd), "STANDARD");
  EXPECT_EQ(T(p1, kBasAddName), "nightly");
  EXPECT_EQ(vrt::sched::SelectedText(d->Page(1), kBasAddAction), "SELECTIVE");
  EXPECT_EQ(vrt::sched::ListedNames(p1, kBasAddNodes), (std::vector<std::string>{"N1", "N2"}));

  td.Paste(p1->GetDlgItem(kBasAddName), "nightly2");
  srv->clearReceived();
  td.Click(d->GetDlgItem(kAddOk));
  td.Pump();
  const auto seq = Seq();
  ASSERT_EQ(seq.size(), 4u);  // the define, the nodes, "COMMIT", the list again
  EXPECT_EQ(seq[0], (Sent{"Define Schedule STANDARD nightly2 Description=\"\" ACTion=SELECTIVE OPTions=\"\" "
                          "Objects=/data/* Priority=4 StartDate=12/31/2026 StartTime=23:30 Duration=1 "
                          "DurUnits=HOURS Period=1 PerUnits=DAYS DayOfWeek=WEEKDAY Expiration=Never ",
                          1, false}));
  EXPECT_EQ(seq[1], (Sent{"Define Association STANDARD nightly2 N1,N2 ", 2, false}));
  EXPECT_EQ(seq[2], (Sent{"COMMIT", 3, true}));
  EXPECT_TRUE(Dialogs(kBasAddDlg).empty());
}

// The node picker of the add window: offered once a policy domain is
// chosen; the node query names the pattern and the domain; Apply and Add
// hand the picked names over, a name already listed (case ignored) is not
// listed again; the Add sends them as associations.
TEST_F(SchedAddTest, PickedNodesJoinTheAssociationsOnce) {
  Serve(R"({"exact": "Query Node * Domain=STANDARD", "table": {"columns": [{"id": 700, "type": 1}],
          "rows": [["N2"], ["N3"], ["N1"]]}},
        {"exact": "Query Node N* Domain=STANDARD", "table": {"columns": [{"id": 700, "type": 1}],
          "rows": [["n1"], ["N4"]]}},
        {"prefix": "Define Schedule ", "returnCode": 0}, {"prefix": "Define Association ", "returnCode": 0},)");
  CVrtSchedView* v = OpenBas();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kBasAdd));
  td.Pump();
  const auto open = Dialogs(kBasAddDlg);
  ASSERT_EQ(open.size(), 1u);
  auto* d = dynamic_cast<CCSBASAddDlg*>(open[0]);
  ASSERT_NE(d, nullptr);
  CWnd* p1 = d->Page(0);
  EXPECT_FALSE(On(p1, kBasAddAddNodes));
  auto* pd = dynamic_cast<CComboBox*>(p1->GetDlgItem(kBasAddPd));
  ASSERT_NE(pd, nullptr);
  pd->SetCurSel(pd->FindStringExact(-1, "STANDARD"));
  p1->SendMessage(WM_COMMAND, MAKEWPARAM(kBasAddPd, CBN_SELCHANGE), reinterpret_cast<LPARAM>(pd->GetSafeHwnd()));
  ASSERT_TRUE(On(p1, kBasAddAddNodes));
  td.Paste(p1->GetDlgItem(kBasAddName), "NEWSCHED");

  using N = CVrtCSBASAddNodeDlg;
  const auto selChange = [](CDialog& dlg) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(N::kNodes, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(N::kNodes)->GetSafeHwnd()));
  };
  td.ExpectModal(vrt::ModalMatch::Template(N::IDD), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "NEWSCHED - Add Node Associations");
    EXPECT_EQ(Text(&dlg, N::kPd), "STANDARD");
    EXPECT_EQ(Text(&dlg, N::kPattern), "*");
    EXPECT_FALSE(On(&dlg, N::kSelectAll));
    EXPECT_FALSE(On(&dlg, N::kDeselectAll));
    auto* lb = dynamic_cast<CListBox*>(dlg.GetDlgItem(N::kNodes));
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->GetCount(), 0);
    srv->clearReceived();
    td.Click(dlg.GetDlgItem(N::kInclude));
    const auto seq = Seq();
    ASSERT_EQ(seq.size(), 1u);
    EXPECT_EQ(std::get<0>(seq[0]), "Query Node * Domain=STANDARD");
    ASSERT_EQ(lb->GetCount(), 3);
    EXPECT_EQ(lb->GetText(0), "N1");  // sorted
    EXPECT_TRUE(On(&dlg, N::kSelectAll));
    EXPECT_FALSE(On(&dlg, N::kDeselectAll));
    // Pick N3, apply: it joins the list and is no longer picked.
    lb->SetSel(lb->FindStringExact(-1, "N3"), TRUE);
    selChange(dlg);
    EXPECT_TRUE(On(&dlg, N::kSelectAll));
    EXPECT_TRUE(On(&dlg, N::kDeselectAll));
    td.Click(dlg.GetDlgItem(N::kApply));
    EXPECT_EQ(vrt::sched::ListedNames(p1, kBasAddNodes), (std::vector<std::string>{"N3"}));
    EXPECT_EQ(lb->GetSelCount(), 0);
    EXPECT_FALSE(On(&dlg, N::kDeselectAll));
    // Every name, N3 again among them: listed once, at the end in order.
    td.Click(dlg.GetDlgItem(N::kSelectAll));
    EXPECT_EQ(lb->GetSelCount(), 3);
    EXPECT_FALSE(On(&dlg, N::kSelectAll));
    EXPECT_TRUE(On(&dlg, N::kDeselectAll));
    td.Click(dlg.GetDlgItem(N::kAdd));
  });
  td.Click(p1->GetDlgItem(kBasAddAddNodes));
  td.Pump();
  EXPECT_EQ(vrt::sched::ListedNames(p1, kBasAddNodes), (std::vector<std::string>{"N3", "N1", "N2"}));

  // Another pattern: "n1" is N1 already.
  td.ExpectModal(vrt::ModalMatch::Template(N::IDD), [&](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(N::kPattern), "N*");
    td.Click(dlg.GetDlgItem(N::kInclude));
    td.Click(dlg.GetDlgItem(N::kSelectAll));
    td.Click(dlg.GetDlgItem(N::kAdd));
  });
  td.Click(p1->GetDlgItem(kBasAddAddNodes));
  td.Pump();
  EXPECT_EQ(vrt::sched::ListedNames(p1, kBasAddNodes), (std::vector<std::string>{"N3", "N1", "N2", "N4"}));

  srv->clearReceived();
  td.Click(d->GetDlgItem(kAddOk));
  td.Pump();
  const auto assoc = SentLike("Define Association ");
  ASSERT_EQ(assoc.size(), 1u);
  EXPECT_EQ(std::get<0>(assoc[0]), "Define Association STANDARD NEWSCHED N3,N1,N2,N4 ");
  EXPECT_TRUE(Dialogs(kBasAddDlg).empty());
  EXPECT_TRUE(td.Failures().empty());
}

}  // namespace
}  // namespace schedtest
