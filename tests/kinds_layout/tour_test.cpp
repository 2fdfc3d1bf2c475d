// The windows of the real program, opened as a user opens them against the
// demo server: the central scheduler, the database, recovery log and server
// windows, the schedules' property and add windows, the Include dialogs of
// the schedule, event, activity log and volume history lists, the extend
// and reduce dialogs, and the property sheets of the policy, pool and
// volume lists and their delete dialogs. Each window, on each of its tabs, fits a 1024x768 screen
// and lays out (tests/platform/layout_check.h).
//
// With VRT_TOUR_SHOTS naming a folder, each window's picture is written
// there and its size printed.
#include <QDir>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "client/treesheet.h"
#include "kinds/allkinds.h"
#include "kinds/sched/evview.h"
#include "platform/listctrl.h"
#include "platform/tabctrl.h"
#include "tests/client_list/kind_shell.h"
#include "tests/platform/layout_check.h"
#include "tools/testserver/scenario.h"

namespace tour {
namespace {

using namespace vrt::sched;
using namespace vrt::server;

class TourTest : public shelltest::KindShellTest {
 protected:
  void SetUp() override {
    KindShellTest::SetUp();
    // The kinds as the program registers them.
    RegisterAllKinds();
    if (const char* dir = std::getenv("VRT_TOUR_SHOTS")) {
      shots = dir;
      QDir().mkpath(QString::fromStdString(shots));
    }
  }

  void StartOnTheDemo() {
    StartLoggedOn();
    ASSERT_FALSE(HasFatalFailure());
    testserver::Scenario demo = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
    srv->update([&](testserver::Scenario& sc) { sc.rules = demo.rules; });
  }

  // Checks a dialog (each tab of a sheet) and keeps its picture.
  void Check(CWnd* w, const std::string& name) {
    SCOPED_TRACE(name);
    auto* dlg = dynamic_cast<CDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    CTabCtrl* tabs = nullptr;
    for (CWnd* c : dlg->GetChildren()) tabs = tabs != nullptr ? tabs : dynamic_cast<CTabCtrl*>(c);
    const int count = tabs != nullptr ? tabs->GetItemCount() : 1;
    for (int i = 0; i < count; ++i) {
      if (tabs != nullptr && tabs->GetCurSel() != i) {
        ASSERT_TRUE(vrt::drive::SelectTab(tabs, i));
      }
      td.Pump();
      for (const std::string& f : layoutcheck::LayoutFaults(*dlg)) ADD_FAILURE() << "tab " << i << ": " << f;
      for (CWnd* c : dlg->GetChildren()) {
        auto* page = dynamic_cast<CDialog*>(c);
        if (page == nullptr || !page->IsWindowVisible()) continue;
        const DlgTemplate* t = AfxFindDialogTemplate(static_cast<UINT>(page->GetDlgCtrlID()));
        if (t == nullptr) continue;
        for (const std::string& f : layoutcheck::LayoutFaults(*page)) ADD_FAILURE() << "tab " << i << ": " << f;
        for (const std::string& f : layoutcheck::TemplateFaults(*page, *t)) ADD_FAILURE() << "tab " << i << ": " << f;
      }
      if (!shots.empty()) {
        CRect r;
        dlg->GetWindowRect(&r);
        const std::string file = name + (count > 1 ? "_tab" + std::to_string(i) : "") + ".png";
        std::printf("SHOT %s %dx%d \"%s\"\n", file.c_str(), r.Width(), r.Height(), dlg->GetWindowText().c_str());
        dlg->GetWidget()->grab().toImage().save(QString::fromStdString(shots + "/" + file), "PNG");
      }
    }
  }

  // A list window opened from the tree, its first row selected.
  CVrtListView* List(int component, int slot) {
    auto* v = OpenFromTree<CVrtListView>(component, slot);
    if (v != nullptr && v->m_listCtrl.GetItemCount() > 0) vrt::drive::ClickListItem(&v->m_listCtrl, 0);
    return v;
  }

  // A modal dialog a command of a window opens, checked in its loop.
  void CheckModal(CWnd* owner, UINT command, UINT tmpl, const std::string& name) {
    bool came = false;
    td.ExpectModal(vrt::ModalMatch::Template(tmpl), [&](CDialog& d) {
      came = true;
      Check(&d, name);
      d.EndDialog(IDCANCEL);
    });
    td.InvokeCommand(owner, command);
    td.Pump();
    EXPECT_TRUE(came) << name;
  }

  std::string shots;
};

TEST_F(TourTest, TheWindowsOfTheRealProgramFitTheScreenAndLayOut) {
  StartOnTheDemo();
  ASSERT_FALSE(HasFatalFailure());

  // The windows the tree holds, and the database's and the log's dialogs.
  const struct {
    int component;
    CWnd* CVrtTView::*held;
    const char* name;
  } held[] = {{1, &CVrtTView::m_pCSPropDlg, "central_scheduler"},
              {6, &CVrtTView::m_pDBPropDlg, "database"},
              {8, &CVrtTView::m_pDBRPropDlg, "recovery_log"},
              {17, &CVrtTView::m_pSEPropDlg, "server"}};
  for (const auto& h : held) {
    tree->m_treeCtrl.SelectItem(tree->ItemOf(h.component));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    ASSERT_NE(tree->*h.held, nullptr) << h.name;
    Check(tree->*h.held, h.name);
  }
  using namespace dblog::ids;
  CheckModal(tree->m_pDBPropDlg, kCmdExtend, 188, "database_extend");
  CheckModal(tree->m_pDBPropDlg, kCmdReduce, 187, "database_reduce");
  CheckModal(tree->m_pDBRPropDlg, kCmdLogExtend, 213, "recovery_log_extend");
  CheckModal(tree->m_pDBRPropDlg, kCmdLogReduce, 204, "recovery_log_reduce");

  // The schedules: properties (with the timing page), add and include.
  for (const auto& s : {std::tuple{4, kSlotCSBAS, kBasOpen, kBasAdd, kBasInclude, "client_schedule"},
                        std::tuple{2, kSlotCSACS, kAcsOpen, kAcsAdd, kAcsInclude, "admin_schedule"}}) {
    const auto& [component, slot, open, add, include, name] = s;
    CVrtListView* v = List(component, slot);
    ASSERT_NE(v, nullptr) << name;
    ASSERT_GT(v->m_listCtrl.GetItemCount(), 0) << name;
    CWnd* w = Opened([&] { td.InvokeCommand(frame, open); });
    ASSERT_NE(w, nullptr) << name;
    Check(w, std::string(name) + "_properties");
    w = Opened([&] { td.InvokeCommand(frame, add); });
    ASSERT_NE(w, nullptr) << name;
    Check(w, std::string(name) + "_add");
    w = Opened([&] { td.InvokeCommand(frame, include); });
    ASSERT_NE(w, nullptr) << name;
    Check(w, std::string(name) + "_include");
  }

  // The Include dialogs of the event, activity log and volume history
  // lists; the volume history's Delete and Backup windows.
  for (const auto& s : {std::tuple{5, kSlotCSBAE, kBaeInclude, "client_event_include"},
                        std::tuple{3, kSlotCSACE, kAceInclude, "admin_event_include"},
                        std::tuple{18, kSlotALog, kCmdALogInclude, "activity_log_include"},
                        std::tuple{21, kSlotVHist, kCmdVHistInclude, "volume_history_include"}}) {
    const auto& [component, slot, include, name] = s;
    ASSERT_NE(List(component, slot), nullptr) << name;
    CWnd* w = Opened([&] { td.InvokeCommand(frame, include); });
    ASSERT_NE(w, nullptr) << name;
    Check(w, name);
  }
  for (const auto& [command, name] : {std::pair{kCmdVHistDelete, "volume_history_delete"},
                                      std::pair{kCmdVHistBackup, "volume_history_backup"}}) {
    CWnd* w = Opened([&] { td.InvokeCommand(frame, command); });
    ASSERT_NE(w, nullptr) << name;
    Check(w, name);
  }

  // The property sheets of the policy, pool and volume lists, opened by a
  // double click on their first row.
  for (const auto& s : {std::tuple{12, kSlotPD, "policy_domain"}, std::tuple{13, kSlotPS, "policy_set"},
                        std::tuple{14, kSlotMC, "management_class"}, std::tuple{15, kSlotACG, "archive_copy_group"},
                        std::tuple{16, kSlotBCG, "backup_copy_group"}, std::tuple{22, kSlotSP, "storage_pool"},
                        std::tuple{23, kSlotSPV, "storage_pool_volume"}, std::tuple{7, kSlotDBV, "database_volume"},
                        std::tuple{9, kSlotDBRV, "recovery_log_volume"}}) {
    const auto& [component, slot, name] = s;
    CVrtListView* v = List(component, slot);
    ASSERT_NE(v, nullptr) << name;
    ASSERT_GT(v->m_listCtrl.GetItemCount(), 0) << name;
    CWnd* w = Opened([&] { vrt::drive::DoubleClickListItem(&v->m_listCtrl, 0); });
    ASSERT_NE(w, nullptr) << name;
    Check(w, std::string(name) + "_properties");
  }
  // The delete dialogs of the pool and volume lists: their captions, set
  // when they open, show whole.
  ASSERT_NE(List(22, kSlotSP), nullptr);
  CheckModal(frame, vrt::pool::kCmdDelete, 150, "storage_pool_delete");
  ASSERT_NE(List(23, kSlotSPV), nullptr);
  CheckModal(frame, vrt::spv::kCmdDelete, 150, "storage_pool_volume_delete");
}

}  // namespace
}  // namespace tour
