// Fixture of the database and recovery log volume windows: the list tests'
// main frame, message service and test server, answering both volume
// queries with the same sets, and the templates of both twins.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/dblog/dbvview.h"
#include "tests/client_list/list_fixture.h"

namespace dbvtest {

using namespace vrt::dbv;

inline const char* kVolColumns = R"([
  {"id": 300, "type": 1}, {"id": 303, "type": 1}, {"id": 301, "type": 1}, {"id": 304, "type": 1},
  {"id": 302, "type": 1}, {"id": 305, "type": 1}, {"id": 309, "type": 2}, {"id": 310, "type": 2},
  {"id": 311, "type": 2}, {"id": 306, "type": 2}, {"id": 307, "type": 2}, {"id": 308, "type": 2}])";

// Sets with one, two and three copies, one whose copy 3 is defined while
// copy 2 is not, one with an empty copy 2 status, out of name order.
inline const char* kVolRows = R"([
  ["vol10", "Sync'd", "vol10b", "Sync'd", "vol10c", "Sync'd", 100, 80, 20, 0, 0, 0],
  ["VOL2", "Sync'd", "", "Undefined", "", "Undefined", 50, 50, 0, 0, 23, 23],
  ["/db/vol 3.dsm", "Sync'd", "/db/vol3b.dsm", "Off-Line", "", "Undefined", 60, 10, 50, 0, 1, 23],
  ["odd", "Sync'd", "", "Undefined", "oddc", "Sync'd", 10, 10, 0, 0, 23, 0],
  ["empty2", "Sync'd", "e2", "", "", "Undefined", 10, 10, 0, 0, 0, 23]])";

inline std::string Refuse(const std::string& prefix, const std::string& line, int rc = 4) {
  return R"({"prefix": ")" + prefix + R"(", "returnCode": )" + std::to_string(rc) + R"(, "messages": [")" + line +
         R"("]},)";
}
inline std::string Process(const std::string& prefix, int number) {
  return R"({"prefix": ")" + prefix + R"(", "process": )" + std::to_string(number) +
         R"(, "messages": ["KWR0626I Process )" + std::to_string(number) + R"( started."]},)";
}

inline const VolTwin& TwinOf(bool log) { return log ? DBRVTwin() : DBVTwin(); }

class DBVTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterDBVResources();
    Serve("");
    dbvTmpl = new CMultiDocTemplate(136, vrt::Make<CVrtDBVDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtDBVView>());
    app.AddDocTemplate(dbvTmpl);
    dbrvTmpl = new CMultiDocTemplate(139, vrt::Make<CVrtDBRVDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                     vrt::Make<CVrtDBRVView>());
    app.AddDocTemplate(dbrvTmpl);
  }

  // Both volume queries answer with rows, after the given rules.
  void Serve(const std::string& rules, const std::string& rows = kVolRows) {
    srv->update([&](testserver::Scenario& sc) {
      const std::string log = R"({"prefix": "Query LogVolume", "table": {"columns": )" + std::string(kVolColumns) +
                              R"(, "rows": )" + rows + "}},";
      sc = testserver::parseScenario(listtest::QueryScenario("Query DBVolume", kVolColumns, rows, rules + log));
    });
    srv->clearReceived();
  }

  CVrtDBVolView* Open(bool log) {
    return log ? static_cast<CVrtDBVolView*>(OpenViewOf<CVrtDBRVView>(dbrvTmpl))
               : static_cast<CVrtDBVolView*>(OpenViewOf<CVrtDBVView>(dbvTmpl));
  }
  static void SelectNames(CVrtDBVolView* v, const std::vector<std::string>& names) {
    SelectItemsWhere(v, [&](int i) {
      return std::find(names.begin(), names.end(), v->m_listCtrl.GetItemText(i, 0)) != names.end();
    });
  }
  CMultiDocTemplate* dbvTmpl = nullptr;
  CMultiDocTemplate* dbrvTmpl = nullptr;
};

}  // namespace dbvtest
