// Fixture of the administrators list tests: the list-window fixture (main
// frame, message service, test server logged on to) with the
// administrators kind registered and the server answering its query.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/regcrit.h"
#include "kinds/admin/admdlgs.h"
#include "kinds/admin/admkind.h"
#include "tests/client_list/list_fixture.h"

namespace admtest {

using namespace admkind::ids;

// Rows of the administrators query: names out of order and of mixed case,
// text and null day counts.
inline const char* kAdmRows = R"([
  ["admin_b", 3, {"type": 1, "id": 713, "value": "<1"}, "No", "System"],
  ["ADMIN_C", {"type": 1, "id": 703, "value": "<1"}, null, "Yes", "Policy"],
  ["Admin_A", 12, 30, "No", "Analyst"],
  ["ADMIN_D", null, 5, "No", "Operator"]])";

inline std::string AdmScenario(const std::string& rows, const std::string& extraRules = "") {
  return R"({
  "server": {"name": "LISTSRV", "level": "2.1", "authentication": true},
  "admins": [{"name": "ADMIN", "password": "ADMIN"}],
  "rules": [)" + extraRules +
         R"(
    {"exact": "Show Time", "table": {"columns": [{"id": 999, "type": 12}], "rows": [["2026-12-14 10:00:00"]]}},
    {"prefix": "Query Admin", "table": {
       "columns": [{"id": 704, "type": 1}, {"id": 703, "type": 2}, {"id": 713, "type": 2},
                   {"id": 705, "type": 1}, {"id": 715, "type": 1}],
       "rows": )" + rows +
         R"(}}
  ]})";
}

// A command the server received: text, sequence number, last-command flag.
using Cmd = std::tuple<std::string, uint32_t, bool>;

// The columns of the query of one administrator (Format=gui), in the
// order the sheets read them.
inline const char* kAdmDetailColumns = R"("columns": [
      {"id": 704, "type": 1}, {"id": 702, "type": 12}, {"id": 721, "type": 3}, {"id": 712, "type": 12},
      {"id": 722, "type": 3}, {"id": 723, "type": 2}, {"id": 706, "type": 1}, {"id": 716, "type": 1},
      {"id": 727, "type": 2}, {"id": 717, "type": 1}, {"id": 728, "type": 2}, {"id": 718, "type": 1},
      {"id": 729, "type": 2}, {"id": 730, "type": 2}, {"id": 731, "type": 2}, {"id": 710, "type": 12},
      {"id": 711, "type": 1}])";

class AdmTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    admkind::RegisterAdminResources();
    Serve(kAdmRows);
    admTmpl = new CMultiDocTemplate(kTemplate, vrt::Make<CVrtAdmDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtAdmView>());
    app.AddDocTemplate(admTmpl);
  }

  // The server answers the query with these rows (and the extra rules first).
  void Serve(const std::string& rows, const std::string& extraRules = "") {
    srv->update([&](testserver::Scenario& sc) { sc = testserver::parseScenario(AdmScenario(rows, extraRules)); });
    srv->clearReceived();
  }

  CVrtAdmView* OpenAdm() { return OpenViewOf<CVrtAdmView>(admTmpl); }
  CVrtListDoc* Doc(CVrtAdmView* v) const { return v->GetListDoc(); }

  // Commands received since the last clear, Show Time left out.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const std::string& c : Commands()) {
      if (c != "Show Time") out.push_back(c);
    }
    return out;
  }
  // Commands received since the last clear with their numbering, Show Time left out.
  std::vector<Cmd> Seq() const {
    std::vector<Cmd> out;
    for (const auto& r : srv->commands()) {
      if (r.text != "Show Time") out.emplace_back(r.text, r.sequence, r.last);
    }
    return out;
  }
  std::vector<std::string> Names(CVrtAdmView* v) const { return Column(v, 0); }
  // The open dialogs of a template.
  std::vector<CWnd*> Dialogs(UINT templateId) const {
    std::vector<CWnd*> out;
    for (CWnd* w : td.TopLevelWindows()) {
      auto* d = dynamic_cast<CDialog*>(w);
      if (d != nullptr && d->GetSafeHwnd() != nullptr && d->GetTemplateId() == templateId) out.push_back(w);
    }
    return out;
  }

  CMultiDocTemplate* admTmpl = nullptr;
};

}  // namespace admtest
