// Fixture of the server lists' tests: the list tests' main frame, message
// service and test server, answering the process, session, activity log
// and volume history queries, and the four kinds' templates.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/server/srvdlgs.h"
#include "kinds/server/srvkinds.h"
#include "platform/spin.h"
#include "tests/client_list/list_fixture.h"

namespace srvtest {

using namespace vrt::server;

inline const char* kProcColumns = R"([{"id": 850, "type": 2}, {"id": 851, "type": 1}, {"id": 852, "type": 1}])";
// Out of order; a status ending in "~" and one with "~" inside; a number
// sent signed that means 4294967294; a null status.
inline const char* kProcRows = R"([
  [12, "Migration", "Running~"],
  [3, "expiration", "Wait~ing"],
  [{"type": 3, "id": 850, "value": -2}, "Backup Storage Pool", "Done"],
  [7, "Audit", null]])";

inline const char* kSessColumns = R"([{"id": 600, "type": 2}, {"id": 601, "type": 1}, {"id": 607, "type": 1},
  {"id": 602, "type": 1}, {"id": 603, "type": 2}, {"id": 604, "type": 1}, {"id": 605, "type": 1},
  {"id": 701, "type": 1}, {"id": 606, "type": 1}, {"id": 609, "type": 2}, {"id": 610, "type": 2},
  {"id": 611, "type": 2}, {"id": 612, "type": 2}, {"id": 613, "type": 2}, {"id": 739, "type": 1}])";
inline const char* kSessRows = R"([
  [17, "Tcp/Ip", "Run", "5 S", 200, "3 K", "Node", "Linux", "NODEA", 1, 2, 3, 4, 5, "alice"],
  [3, "Tcp/Ip", "IdleW", "2 M", 1000, "3000", "Admin", "AIX", "ADMIN", 0, 0, 0, 0, 0, "bob"],
  [12, "ShMem", "RecvW", "10 M", {"type": 3, "id": 603, "value": -1}, "10", "Node", "linux", "nodeb", 0, 0, 0, 0, 0, ""],
  [{"type": 3, "id": 600, "value": -5}, "Tcp/Ip", "Run", "3.5 M", 7, "3 K", "Admin", "Mac", "OPER", 0, 0, 0, 0, 0, "carol"]])";

inline const char* kALogColumns = R"([{"id": 900, "type": 12}, {"id": 910, "type": 1}])";
inline const char* kALogRows = R"([
  ["2026-12-14 09:05:00", "KWR0407I Session 17 started for node NODEA."],
  ["2026-12-13 23:59:59", "kwr2017I Administrator ADMIN issued command: QUERY ACTLOG"],
  ["2026-12-14 10:00:00", "KWR0405I Session 17 ended for node NODEA."]])";

inline const char* kVHistColumns = R"([{"id": 970, "type": 12}, {"id": 971, "type": 1}, {"id": 975, "type": 2},
  {"id": 976, "type": 2}, {"id": 972, "type": 2}, {"id": 973, "type": 1}, {"id": 974, "type": 1}])";
// A row without a series number (its operation number sent as 0).
inline const char* kVHistRows = R"([
  ["2026-12-01 08:00:00", "BACKUPFULL", 3, 1, 1, "TAPE", "VOL001"],
  ["2026-12-02 08:00:00", "STGNEW", null, 0, 2, "disk", "vol002"],
  ["2026-11-30 08:00:00", "EXPORT", 2, 4, 9, "TAPE", "VOL003"]])";

// A query rule: commands beginning with prefix answered by the table.
inline std::string TableRule(const std::string& prefix, const std::string& columns, const std::string& rows) {
  return R"({"prefix": ")" + prefix + R"(", "table": {"columns": )" + columns + R"(, "rows": )" + rows + "}},";
}
// A rule that fails with a server message (and code rc).
inline std::string FailRule(const std::string& prefix, const std::string& line, int rc = 11) {
  return R"({"prefix": ")" + prefix + R"(", "returnCode": )" + std::to_string(rc) + R"(, "messages": [")" + line +
         R"("]},)";
}
// The server's time.
inline std::string TimeRule(const std::string& when) {
  return R"({"exact": "Show Time", "table": {"columns": [{"id": 999, "type": 12}], "rows": [[")" + when + R"("]]}},)";
}

class SrvTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterServerResources();
    Serve("");
    procTmpl = Add(kProcTemplate, vrt::Make<CVrtProcDoc>(), vrt::Make<CVrtProcView>());
    sessTmpl = Add(kSessTemplate, vrt::Make<CVrtSessDoc>(), vrt::Make<CVrtSessView>());
    alogTmpl = Add(kALogTemplate, vrt::Make<CVrtALogDoc>(), vrt::Make<CVrtALogView>());
    vhistTmpl = Add(kVHistTemplate, vrt::Make<CVrtVHistDoc>(), vrt::Make<CVrtVHistView>());
  }
  void TearDown() override {
    vrt::SetProcViewRefresh(nullptr);
    listtest::ListTest::TearDown();
  }
  CMultiDocTemplate* Add(UINT id, CDocTemplate::DocFactory doc, CDocTemplate::ViewFactory view) {
    auto* t = new CMultiDocTemplate(id, std::move(doc), vrt::Make<p2::OwnTitleChild>(), std::move(view));
    app.AddDocTemplate(t);
    return t;
  }

  // The four lists' answers after the given rules (which come first).
  void Serve(const std::string& rules, const std::string& time = "2026-12-14 10:00:00") {
    const std::string all = rules + TimeRule(time) + TableRule("Query Process", kProcColumns, kProcRows) +
                            TableRule("Query Session", kSessColumns, kSessRows) +
                            TableRule("Query Actlog", kALogColumns, kALogRows);
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::QueryScenario("Query VolHistory", kVHistColumns, kVHistRows, all));
    });
    srv->clearReceived();
  }

  template <class View>
  View* OpenOf(CMultiDocTemplate* t) {
    View* v = OpenViewOf<View>(t);
    srv->clearReceived();
    return v;
  }
  // The commands received (the status bar's time queries left out).
  // Selects the rows whose first column is one of texts.
  static void SelectFirst(CVrtListView* v, const std::vector<std::string>& texts) {
    SelectItemsWhere(v, [&](int i) {
      return std::find(texts.begin(), texts.end(), v->m_listCtrl.GetItemText(i, 0)) != texts.end();
    });
  }
  // The column titles and widths, in the system font's pixels scaled to the
  // font shown (a heading wider than its width widens its column).
  static void ExpectTitles(CVrtListView* v, const std::vector<std::string>& titles, const std::vector<int>& widths) {
    ASSERT_EQ(v->m_listCtrl.GetColumnCount(), static_cast<int>(titles.size()));
    for (int c = 0; c < static_cast<int>(titles.size()); ++c) {
      const std::size_t i = static_cast<std::size_t>(c);
      EXPECT_EQ(v->m_listCtrl.GetColumnHeading(c), titles[i]);
      EXPECT_EQ(v->m_listCtrl.GetColumnWidth(c),
                std::max(ScaleColumnWidth(widths[i]), v->m_listCtrl.GetHeaderFitWidth(c)))
          << titles[i];
    }
  }
  // The one open modeless dialog of a template, or null.
  template <class D>
  D* Open(UINT tmpl) const {
    auto d = Dialogs(tmpl);
    return d.empty() ? nullptr : dynamic_cast<D*>(d.back());
  }

  CMultiDocTemplate* procTmpl = nullptr;
  CMultiDocTemplate* sessTmpl = nullptr;
  CMultiDocTemplate* alogTmpl = nullptr;
  CMultiDocTemplate* vhistTmpl = nullptr;
};

}  // namespace srvtest
