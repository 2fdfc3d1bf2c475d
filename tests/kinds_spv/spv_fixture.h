// Fixture of the storage pool volumes window tests: the list tests' main
// frame, message service and test server, answering the volume query with
// four volumes, and the kind's template.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/pool/spvdlgs.h"
#include "kinds/pool/spvview.h"
#include "platform/combobox.h"
#include "session/nlmsg.h"
#include "tests/client_list/list_fixture.h"

namespace spvtest {

using listtest::Refuse;

using namespace vrt::spv;

inline const char* kVolColumns = R"([
  {"id": 417, "type": 1}, {"id": 400, "type": 1}, {"id": 406, "type": 1}, {"id": 427, "type": 1},
  {"id": 1, "type": 1}, {"id": 419, "type": 1}, {"id": 451, "type": 2}, {"id": 404, "type": 1},
  {"id": 446, "type": 2}, {"id": 436, "type": 1}, {"id": 420, "type": 1}, {"id": 452, "type": 2},
  {"id": 437, "type": 1}, {"id": 453, "type": 2}, {"id": 438, "type": 2}, {"id": 439, "type": 2},
  {"id": 440, "type": 2}, {"id": 441, "type": 12}, {"id": 442, "type": 12}, {"id": 443, "type": 2},
  {"id": 444, "type": 2}])";

// Out of name order, a volume path with a blank, equal capacities, a
// volume without a reclaimable percentage and without dates, dates across
// a year's end (month/day order would put them the other way round).
inline const char* kVolRows = R"([
  ["/stg/vol b.dsm", "DISKPOOL", "DISK", "2,048.0", "50.0", "On-Line", 1, "Read/Write", 1, null, "No", 0,
   "No", 0, 1, 5, 2, "1997-01-02 10:00:00", "1996-12-31 23:59:59", 0, null],
  ["TAPE02", "tapepool", "LTO", "512.0", "50.0", "Filling", 1, "ReadOnly", 2, "12.5", "Yes", 1,
   "No", 0, 2, null, 1, "1996-12-31 23:59:59", null, 3, 1],
  ["tape01", "TAPEPOOL", "LTO", "2,048.0", "7.5", "Full", 1, "Offsite", 4, "3.0", "No", 0,
   "Yes", 1, null, 12, null, null, "1997-01-02 10:00:00", null, 4],
  ["OPT1", "OPTPOOL", "OPTICAL", "40.0", "100.0", "Off-Line", 2, "Unavailable", 3, "12.5", "No", 0,
   "No", 0, 2, 5, 3, "1996-12-31 23:59:58", "1996-12-31 23:59:59", 0, 0]])";

// The device classes: DISK random access, LTO tape, OPTICAL optical (no
// class for the volumes of "NOSUCH").
inline const char* kDevClassRule = R"({"prefix": "Query DevClass", "table": {"columns": [
    {"id": 406, "type": 1}, {"id": 491, "type": 2}, {"id": 425, "type": 1}],
    "rows": [["DISK", 0, "Random"], ["LTO", 5, "Sequential"], ["OPTICAL", 4, "Sequential"]]}},)";

inline std::string Process(const std::string& prefix, int number) {
  return R"({"prefix": ")" + prefix + R"(", "process": )" + std::to_string(number) + R"(, "messages": ["KWR0626I Process )" +
         std::to_string(number) + R"( started."]},)";
}

class SPVTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterSPVResources();
    Serve("");
    spvTmpl = new CMultiDocTemplate(kSPVTemplate, vrt::Make<CVrtSPVDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtSPVView>());
    app.AddDocTemplate(spvTmpl);
  }
  void TearDown() override {
    listtest::ListTest::TearDown();
    NLApplyDateFormat(1, false);
    NLResetFormatMarks();
  }

  // The volume list's rows, after the given rules and the device classes.
  void Serve(const std::string& rules, const std::string& rows = kVolRows,
             const std::string& classes = kDevClassRule) {
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::QueryScenario("Query Volume", kVolColumns, rows, rules + classes));
    });
    srv->clearReceived();
  }

  CVrtSPVView* OpenSPV() { return OpenViewOf<CVrtSPVView>(spvTmpl); }
  static void SelectNames(CVrtSPVView* v, const std::vector<std::string>& names) {
    SelectItemsWhere(v, [&](int i) {
      return std::find(names.begin(), names.end(), v->m_listCtrl.GetItemText(i, 0)) != names.end();
    });
  }
  CMultiDocTemplate* spvTmpl = nullptr;
};

}  // namespace spvtest
