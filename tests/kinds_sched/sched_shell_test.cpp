// The scheduling kinds in the real program: registered for their slots,
// their windows open from the component tree with their own menus, filled
// by the demo's rules.
#include "kinds/sched/evprop.h"
#include "kinds/sched/evview.h"
#include "kinds/sched/schedadd.h"
#include "kinds/sched/schedprop.h"
#include "kinds/sched/schedview.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::sched;

// Each test in this group registers the kinds, logs on and adds the demo's rules before it opens a
// list, because the rows it counts come from those rules.
TEST_F(KindShellTest, TheTreeOpensTheScheduleLists) {
  RegisterSchedKinds();
  StartLoggedOn();
  AddDemoRules({"demo_sched.rules.json"});
  auto* bas = OpenFromTree<CVrtSchedView>(4, kSlotCSBAS);
  ASSERT_NE(bas, nullptr);
  EXPECT_EQ(bas->GetParentFrame()->GetWindowText(), "Backup/Archive Schedules");
  ASSERT_EQ(bas->m_listCtrl.GetItemCount(), 4);
  EXPECT_EQ(bas->m_listCtrl.GetItemText(0, 1), "DAILY_INCR");
  // Copy needs a selection. The state is 0 while no row is selected and 1 once row 0 is, so the
  // order of these two checks around the selection matters.
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kBasCopy), 0);
  vrt::drive::SelectListItems(&bas->m_listCtrl, {0});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kBasCopy), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kBasOpen), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kBasAdd), 1);

  auto* acs = OpenFromTree<CVrtSchedView>(2, kSlotCSACS);
  ASSERT_NE(acs, nullptr);
  EXPECT_EQ(acs->GetParentFrame()->GetWindowText(), "Administrative Command Schedules");
  ASSERT_EQ(acs->m_listCtrl.GetItemCount(), 3);
  // Administrative schedules carry their name in column 0, while client schedules have it in
  // column 1. The start time keeps its trailing blank, which is part of the cell's text.
  EXPECT_EQ(acs->m_listCtrl.GetItemText(1, 0), "EXPIRE");
  EXPECT_EQ(acs->m_listCtrl.GetItemText(1, 1), "11/02/2026 05:00:00 ");
}

TEST_F(KindShellTest, TheTreeOpensTheEventListsAndTheirEvents) {
  RegisterSchedKinds();
  StartLoggedOn();
  AddDemoRules({"demo_sched.rules.json"});
  auto* bae = OpenFromTree<CVrtEventView>(5, kSlotCSBAE);
  ASSERT_NE(bae, nullptr);
  EXPECT_EQ(bae->GetParentFrame()->GetWindowText(), "Backup/Archive Events");
  ASSERT_EQ(bae->m_listCtrl.GetItemCount(), 4);
  EXPECT_EQ(bae->m_listCtrl.GetItemText(1, 1), " ");  // not started
  // Every listed event opens with its properties.
  for (int i = 0; i < 4; ++i) {
    // One event is selected at a time and no dialog is closed, so the document's entries grow by
    // one on each pass and reach 4 after the loop.
    vrt::drive::SelectListItems(&bae->m_listCtrl, {i});
    ASSERT_TRUE(td.InvokeCommand(frame, kBaeOpen));
    td.Pump();
  }
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(bae->GetListDoc()->m_dlgEntries.size(), 4u);

  auto* ace = OpenFromTree<CVrtEventView>(3, kSlotCSACE);
  ASSERT_NE(ace, nullptr);
  EXPECT_EQ(ace->GetParentFrame()->GetWindowText(), "Administrative Command Events");
  // The documents take their names from strings of their own: string 161
  // (a copy group tab label) is not theirs.
  EXPECT_EQ(AfxLoadString(161), "");
  // The document title ends in a number that the frame's window text above does not have, so the
  // two strings are checked separately.
  EXPECT_EQ(ace->GetDocument()->GetTitle(), "Administrative Command Events1");
  EXPECT_EQ(bae->GetDocument()->GetTitle(), "Backup/Archive Events1");
  ASSERT_EQ(ace->m_listCtrl.GetItemCount(), 2);
  // Here both rows are selected first and a single command opens them, which must still give one
  // entry for each event.
  vrt::drive::SelectListItems(&ace->m_listCtrl, {0, 1});
  ASSERT_TRUE(td.InvokeCommand(frame, kAceOpen));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(ace->GetListDoc()->m_dlgEntries.size(), 2u);
}

// An administrative command schedule is added in the demo.
TEST_F(KindShellTest, AnAdministrativeScheduleIsAdded) {
  RegisterSchedKinds();
  StartLoggedOn();
  AddDemoRules({"demo_sched.rules.json"});
  auto* v = OpenFromTree<CVrtSchedView>(2, kSlotCSACS);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kAcsAdd));
  td.Pump();
  // The add dialog is kept in m_others, not among the properties dialogs in m_dlgEntries. An empty
  // m_others after OK therefore means that the dialog has gone, and no pending modal means that no
  // message was left waiting.
  ASSERT_EQ(v->GetListDoc()->m_others.size(), 1u);
  auto* d = dynamic_cast<CCSACSAddDlg*>(v->GetListDoc()->m_others[0]);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  td.Paste(d->Page(0)->GetDlgItem(schedadd::ids::kAcsAddName), "NIGHTLY_AUDIT");
  td.Paste(d->Page(0)->GetDlgItem(schedadd::ids::kAcsAddCmd), "audit volume");
  td.Click(d->GetDlgItem(schedadd::ids::kAcsAddOk));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(v->GetListDoc()->m_others.empty());
}

// A schedule of the demo is opened, changed and shown again.
TEST_F(KindShellTest, AScheduleOpensChangesAndShowsAgain) {
  RegisterSchedKinds();
  StartLoggedOn();
  AddDemoRules({"demo_sched.rules.json"});
  for (const bool client : {true, false}) {
    SCOPED_TRACE(client ? "client" : "administrative");
    auto* v = client ? OpenFromTree<CVrtSchedView>(4, kSlotCSBAS) : OpenFromTree<CVrtSchedView>(2, kSlotCSACS);
    ASSERT_NE(v, nullptr);
    vrt::drive::SelectListItems(&v->m_listCtrl, {0});
    ASSERT_TRUE(td.InvokeCommand(frame, client ? kBasOpen : kAcsOpen));
    td.Pump();
    auto* d = dynamic_cast<CSchedPropDlg*>(v->GetListDoc()->m_dlgEntries.empty()
                                               ? nullptr
                                               : v->GetListDoc()->m_dlgEntries[0]->m_pPropDlg);
    // With no entry the cast above is given a null pointer, so a dialog that failed to open ends
    // the test here and does not index an empty list.
    ASSERT_NE(d, nullptr);
    const std::string name = v->m_listCtrl.GetItemText(0, client ? 1 : 0);
    EXPECT_EQ(d->GetWindowText(), name + " - Properties");
    CWnd* desc = d->Page(0)->GetDlgItem(client ? schedprop::ids::kBasDesc : schedprop::ids::kAcsDesc);
    const std::string before = vrt::TestDriver::Text(desc);
    // The first text must not be empty. Otherwise the later comparison with it could not tell a
    // description that was read again from a blank field.
    EXPECT_FALSE(before.empty());
    td.Paste(desc, "changed in the demo");
    td.Click(d->GetDlgItem(schedprop::ids::kApply));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // Read again: the demo's answer is shown, nothing is left to apply.
    EXPECT_EQ(vrt::TestDriver::Text(desc), before);
    EXPECT_FALSE(d->AnyModified());
    EXPECT_TRUE(d->IsWindowVisible());
    // The sheet stays open after Apply, so it is closed here before the next pass opens the other
    // list.
    d->SendMessage(WM_CLOSE);
    td.Pump();
  }
}

}  // namespace
}  // namespace shelltest
