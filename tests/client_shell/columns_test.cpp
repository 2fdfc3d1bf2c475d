// The list windows of the real program against the demo server, opened from
// the component tree: at their columns' default widths, scaled from the
// widths the windows were drawn for to the font the lists show, the demo's
// dates, paths, actions, names and day counts show whole.
#include <string>
#include <vector>

#include "kinds/allkinds.h"
#include "platform/listctrl.h"
#include "tests/client_list/kind_shell.h"
#include "tools/testserver/scenario.h"

namespace shelltest {
namespace {

class ColumnsTest : public KindShellTest {
 protected:
  void SetUp() override {
    KindShellTest::SetUp();
    RegisterAllKinds();  // as the program does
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

TEST_F(ColumnsTest, TheDemosTypicalContentShowsWholeAtTheDefaultWidths) {
  StartLoggedOn();
  ASSERT_FALSE(HasFatalFailure());
  const testserver::Scenario demo =
      testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  srv->update([&](testserver::Scenario& sc) { sc.rules = demo.rules; });

  const struct Case {
    const char* window;
    int component;
    int slot;
    std::vector<int> columns;  // those whose every cell shows whole
  } cases[] = {
      // Names, day counts ("<1" among them), locked, class.
      {"administrators", 0, kSlotAdm, {0, 1, 2, 3, 4}},
      // Names, actions, start dates and times.
      {"administrative schedules", 2, kSlotCSACS, {0, 1, 2, 3}},
      {"backup/archive schedules", 4, kSlotCSBAS, {0, 1, 2, 3}},
      // Scheduled and actual starts, names, status.
      {"administrative events", 3, kSlotCSACE, {0, 1, 2, 3}},
      {"backup/archive events", 5, kSlotCSBAE, {0, 1, 2, 3}},
      // Volume paths and their copies' states.
      {"database volumes", 7, kSlotDBV, {0, 1, 2, 3}},
      {"recovery log volumes", 9, kSlotDBRV, {0, 1, 2, 3}},
      // Names, node, platform, type, capacity, dates and day counts.
      {"file spaces", 10, kSlotFS, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    auto* v = OpenFromTree<CVrtListView>(c.component, c.slot);
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->m_listCtrl.GetItemCount(), 0);
    for (int col : c.columns) {
      ASSERT_LT(col, v->m_listCtrl.GetColumnCount());
      for (const std::string& cell : CutCells(v->m_listCtrl, col))
        ADD_FAILURE() << "column " << col << " \"" << v->m_listCtrl.GetColumnHeading(col) << "\" cuts " << cell;
    }
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

}  // namespace
}  // namespace shelltest
