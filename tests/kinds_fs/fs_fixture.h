// Fixture of the file spaces window tests: the list tests' main frame,
// message service and test server, with the kind's own template and its
// file space rows in front of the list tests' answers.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "kinds/node/fsdel.h"
#include "kinds/node/fsinc.h"
#include "kinds/node/fsren.h"
#include "kinds/node/fsview.h"
#include "session/nlmsg.h"
#include "tests/client_list/list_fixture.h"

namespace fstest {

using namespace vrt::fs;

// The columns of the file space query, in the server's order.
inline std::string FSTable(const std::string& rows) {
  return R"({"columns": [{"id": 700, "type": 1}, {"id": 200, "type": 1}, {"id": 701, "type": 1},
                 {"id": 201, "type": 1}, {"id": 418, "type": 1}, {"id": 1, "type": 1},
                 {"id": 202, "type": 12}, {"id": 203, "type": 2}, {"id": 204, "type": 12},
                 {"id": 205, "type": 2}],
     "rows": )" + rows + "}";
}

// Five file spaces: two named "/home" on different nodes, names with a
// blank, a colon and backslashes, a day count sent as text and one sent as
// 0, one file space never backed up.
inline const char* kFSRows = R"([
  ["NODEA", "/home", "Linux86", "EXT2", "2048.5", "61.2", "2026-12-13 22:15:00", 1, "2026-12-13 23:40:10", 1],
  ["NODEB", "\\\\nodeb\\c$", "WinNT", "NTFS", "10240.0", "9.8", "2025-01-02 08:00:00", 345, "2025-01-02 09:30:00", 345],
  ["NODEA", "/usr local", "Linux86", "EXT2", "512", "100.0", "2026-11-30 01:00:00",
   {"type": 1, "id": 203, "value": "<1"}, "2026-11-30 01:20:00", 0],
  ["NODEC", "/data:archive", "AIX", "JFS", "9.5", "0.0", null, null, null, null],
  ["NODEB", "/home", "WinNT", "NTFS", "2048.5", "75", "2026-12-01 12:00:00", 13, "2026-12-01 12:30:00", 13]])";

class FSTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterFSResources();
    SetRows(kFSRows);
    fsTmpl = new CMultiDocTemplate(kFSTemplate, vrt::Make<CVrtFSDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                   vrt::Make<CVrtFSView>());
    app.AddDocTemplate(fsTmpl);
  }
  void TearDown() override {
    NLApplyDateFormat(1, false);
    listtest::ListTest::TearDown();
  }

  // Answers the file space query with these rows (a JSON array), after the
  // given rules.
  void SetRows(const std::string& rows, const std::string& rules = "") {
    const std::string all =
        rules + R"({"prefix": "Query Filespace", "table": )" + FSTable(rows) + R"(},
        {"prefix": "Delete Filespace ", "returnCode": 0},
        {"prefix": "Rename Filespace ", "returnCode": 0},)";
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(listtest::Scenario(listtest::kRowsJson, all));
    });
  }

  CVrtFSView* OpenFS() { return OpenViewOf<CVrtFSView>(fsTmpl); }
  // The open Rename dialog of a file space of a node, or null.
  static CFSRenameDlg* RenameDlgOf(CVrtFSView* v, const std::string& node, const std::string& fs) {
    CVrtFSDlgEntry* e = v->GetFSDoc()->FindFSEntry(node, fs);
    return e == nullptr ? nullptr : dynamic_cast<CFSRenameDlg*>(e->m_pDlg2);
  }
  // Selects the items of these node and file space pairs.
  static void Select(CVrtFSView* v, const std::vector<std::pair<std::string, std::string>>& pairs) {
    SelectItemsWhere(v, [&](int i) {
      const std::pair<std::string, std::string> item{v->m_listCtrl.GetItemText(i, kColNode),
                                                     v->m_listCtrl.GetItemText(i, kColFS)};
      return std::find(pairs.begin(), pairs.end(), item) != pairs.end();
    });
  }
  // "node:file space" of every item, in list order.
  static std::vector<std::string> Pairs(CVrtFSView* v) {
    std::vector<std::string> out;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
      out.push_back(v->m_listCtrl.GetItemText(i, kColNode) + ":" + v->m_listCtrl.GetItemText(i, kColFS));
    }
    return out;
  }

  CMultiDocTemplate* fsTmpl = nullptr;
};

}  // namespace fstest
