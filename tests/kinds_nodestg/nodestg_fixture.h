// Fixture of the storage usage window tests: the nodes window of the node
// tests with the storage window's template beside it, and rules that answer
// the storage query.
#pragma once

#include <string>
#include <vector>

#include "client/vrtapp.h"
#include "kinds/node/nodestg.h"
#include "tests/kinds_node/node_fixture.h"

namespace stgtest {

using namespace vrt::nodestg;

// The storage table: node name and four unsigned numbers per row.
inline std::string StgTable(const std::string& rows) {
  return R"({"columns": [{"id": 700, "type": 1}, {"id": 350, "type": 2}, {"id": 351, "type": 2},
                         {"id": 383, "type": 2}, {"id": 356, "type": 2}], "rows": )" +
         rows + "}";
}
// A rule answering the storage commands that match regex with these rows.
inline std::string StgRule(const std::string& regex, const std::string& rows) {
  return R"({"regex": ")" + regex + R"(", "table": )" + StgTable(rows) + "},";
}
// A rule answering them with a server message and a return code.
inline std::string StgFailRule(const std::string& regex, int rc, const std::string& text) {
  return R"({"regex": ")" + regex + R"(", "returnCode": )" + std::to_string(rc) +
         R"(, "messages": [{"number": 2034, "severity": "E", "text": ")" + text + R"("}]},)";
}

// Storage rows of the four nodes of the node tests.
inline const char* kStgRows = R"([["nodeb", 5, 10, 7, 22], ["NODEA", 300, 1, 0, 301],
                                  ["NODEC", 20, 200, 15, 235], ["NODED", 0, 0, 0, 0]])";

class StgTest : public nodetest::NodeTest {
 protected:
  void SetUp() override {
    nodetest::NodeTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterNodeStgResources();
    stgTmpl = new CMultiDocTemplate(kStgTemplate, vrt::Make<CVrtNodeStgDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtNodeStgView>());
    app.AddDocTemplate(stgTmpl);
    SetStgRules(StgRule("Query AuditOccupancy .*", kStgRows));
  }
  void TearDown() override {
    nodetest::NodeTest::TearDown();
    ClearKindClasses();
  }

  // The node query answers its four rows; the storage query these rules.
  void SetStgRules(const std::string& rules) { SetRows(listtest::kRowsJson, rules); }

  // The storage commands received, in order.
  std::vector<testserver::Received> StgCommands() const {
    std::vector<testserver::Received> out;
    for (const testserver::Received& r : srv->commands()) {
      if (r.text.rfind("Query AuditOccupancy", 0) == 0) out.push_back(r);
    }
    return out;
  }
  // The storage windows open now, oldest first.
  std::vector<CVrtNodeStgView*> StgViews() const {
    std::vector<CVrtNodeStgView*> out;
    for (CDocument* d : stgTmpl->GetDocuments()) {
      for (CView* v : d->GetViews()) {
        if (auto* s = dynamic_cast<CVrtNodeStgView*>(v)) out.push_back(s);
      }
    }
    return out;
  }
  // Show Storage Usage in the nodes window; the window it opened, or null.
  CVrtNodeStgView* ShowStorage(CVrtNodeView* nodes) {
    const std::size_t before = StgViews().size();
    if (auto* child = dynamic_cast<CMDIChildWnd*>(nodes->GetParentFrame())) vrt::drive::ActivateMdiChild(child);
    if (!td.InvokeCommand(frame, vrt::node::kCmdStgUse)) return nullptr;
    td.Pump();
    const std::vector<CVrtNodeStgView*> now = StgViews();
    return now.size() == before + 1 ? now.back() : nullptr;
  }

  // Opens the nodes window (into nodes) and a storage window for "nodeb"
  // (answered with the four rows of kStgRows); null when either fails.
  CVrtNodeStgView* OpenForOneNode() {
    nodes = OpenNodes();
    if (nodes == nullptr) return nullptr;
    SelectNames(nodes, {"nodeb"});
    return ShowStorage(nodes);
  }

  CMultiDocTemplate* stgTmpl = nullptr;
  CVrtNodeView* nodes = nullptr;
};

}  // namespace stgtest
