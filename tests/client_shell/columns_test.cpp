// The list windows of the real program against the demo server, opened as
// the user opens them: at their columns' default widths, scaled from the
// widths the windows were drawn for to the font the lists show, every
// kind's dates, times, paths, names and numbers show whole, with the demo's
// data and with data of realistic length (volume paths, dates with their
// times, long names and large numbers). Only free text (a description, a
// message, a process's status) may be cut.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kinds/allkinds.h"
#include "platform/listctrl.h"
#include "tests/client_list/kind_shell.h"
#include "tools/testserver/scenario.h"

namespace shelltest {
namespace {

struct ListWindow;

class ColumnsTest : public KindShellTest {
 protected:
  void SetUp() override {
    KindShellTest::SetUp();
    RegisterAllKinds();  // as the program does
  }
  // Opens every list window in turn, with the demo's data and then with
  // data of realistic length, runs check on it and closes it.
  void ForEveryWindow(const std::function<void(const ListWindow&, CVrtListView&)>& check);
  // The storage usage of every node, from the nodes window as the user
  // asks for it (Ctrl+S, then the command).
  CVrtListView* OpenStorageUsage() {
    auto* nodes = OpenFromTree<CVrtListView>(11, kSlotNode);
    if (nodes == nullptr) return nullptr;
    td.PressKey(&nodes->m_listCtrl, 'S', FCONTROL);
    if (!td.InvokeCommand(frame, vrt::node::kCmdStgUse)) return nullptr;
    td.Pump();
    CMDIChildWnd* active = frame->MDIGetActive();
    return active != nullptr ? dynamic_cast<CVrtListView*>(active->GetActiveView()) : nullptr;
  }
};

// The cells of a column whose text the list cuts, each with its row.
std::vector<std::string> CutCells(CListCtrl& list, int col) {
  std::vector<std::string> cut;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    const std::string text = list.GetItemText(i, col);
    const std::string shown = vrt::drive::ListCellShownText(&list, i, col);
    if (shown != text) cut.push_back("row " + std::to_string(i) + ": \"" + text + "\" shown \"" + shown + "\"");
  }
  return cut;
}

// Every list window, with the columns that hold free text.
struct ListWindow {
  const char* name;
  int component;  // of the tree (-1: storage usage, from the nodes window)
  int slot;
  std::vector<int> freeText;
};
const ListWindow kWindows[] = {
    {"administrators", 0, kSlotAdm, {}},
    {"administrative command schedules", 2, kSlotCSACS, {}},
    {"administrative command events", 3, kSlotCSACE, {}},
    {"backup/archive schedules", 4, kSlotCSBAS, {}},
    {"backup/archive events", 5, kSlotCSBAE, {}},
    {"database volumes", 7, kSlotDBV, {}},
    {"recovery log volumes", 9, kSlotDBRV, {}},
    {"file spaces", 10, kSlotFS, {}},
    {"nodes", 11, kSlotNode, {}},
    {"node storage usage", -1, kSlotNodeStg, {}},
    {"policy domains", 12, kSlotPD, {4}},
    {"policy sets", 13, kSlotPS, {3}},
    {"management classes", 14, kSlotMC, {4}},
    {"archive copy groups", 15, kSlotACG, {}},
    {"backup copy groups", 16, kSlotBCG, {}},
    {"activity log", 18, kSlotALog, {1}},
    {"processes", 19, kSlotProc, {2}},
    {"sessions", 20, kSlotSess, {}},
    {"volume history", 21, kSlotVHist, {}},
    {"storage pools", 22, kSlotSP, {}},
    {"storage pool volumes", 23, kSlotSPV, {}},
};

void ColumnsTest::ForEveryWindow(const std::function<void(const ListWindow&, CVrtListView&)>& check) {
  StartLoggedOn();
  ASSERT_FALSE(HasFatalFailure());
  const testserver::Scenario demo =
      testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  srv->update([&](testserver::Scenario& sc) { sc.rules = demo.rules; });

  // The demo's data, then data of realistic length answering first.
  for (const char* data : {"demo", "long_lists.rules.json"}) {
    SCOPED_TRACE(data);
    if (std::string(data) != "demo") AddDemoRules({data});
    for (const ListWindow& w : kWindows) {
      SCOPED_TRACE(w.name);
      auto* v = w.component < 0 ? OpenStorageUsage() : OpenFromTree<CVrtListView>(w.component, w.slot);
      ASSERT_NE(v, nullptr);
      ASSERT_GT(v->m_listCtrl.GetItemCount(), 0);
      check(w, *v);
      // The window and (for storage usage) the nodes window it came from.
      while (CMDIChildWnd* child = frame->MDIGetActive()) {
        if (child->GetActiveView() == tree) break;
        child->DestroyWindow();
        td.Pump();
      }
    }
  }
}

TEST_F(ColumnsTest, EveryListShowsItsDataWholeAtTheDefaultWidths) {
  ForEveryWindow([](const ListWindow& w, CVrtListView& v) {
    CListCtrl& list = v.m_listCtrl;
    for (int col = 0; col < list.GetColumnCount(); ++col) {
      if (std::find(w.freeText.begin(), w.freeText.end(), col) != w.freeText.end()) continue;
      for (const std::string& cell : CutCells(list, col))
        ADD_FAILURE() << "column " << col << " \"" << list.GetColumnHeading(col) << "\" (width "
                      << list.GetColumnWidth(col) << ") cuts " << cell;
    }
  });
}

// A kind that names its rows otherwise than by their first column's text
// says so: a Delete dialog takes the names of a kind that does not from
// that text.
TEST_F(ColumnsTest, EveryListNamedByItsFirstColumnNamesEachRowSo) {
  ForEveryWindow([](const ListWindow&, CVrtListView& v) {
    const CVrtListDoc* doc = v.GetListDoc();
    ASSERT_NE(doc, nullptr);
    if (!doc->NamedByFirstColumn()) return;
    for (int i = 0; i < v.m_listCtrl.GetItemCount(); ++i) {
      const CVrtRow* row = v.RowOfItem(i);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(doc->RowKey(*row), row->Text(0)) << "row " << i;
      EXPECT_EQ(doc->RowNames(*row), std::vector<std::string>{row->Text(0)}) << "row " << i;
    }
  });
}

}  // namespace
}  // namespace shelltest
