// The nodes list window filled with 100,000 nodes streamed by the test
// server over loopback, offscreen, through the window's own machinery:
//
//   BareResponseRead: SendServerCmd + ReadServerResp of the node query the
//                     window sends, every row to a callback that does nothing
//   RefreshNodes:     Refresh Now in an open nodes window: the document's
//                     query, its rows, then the list control filled with
//                     texts on demand and laid out
//   OpenNodesWindow:  the nodes window opened from its template, as the
//                     component tree does, until its list is filled
//
// Each reports rows per second and the peak memory of the process
// (ru_maxrss, which only grows: the bare read runs first and also reports
// the peak before its first read). The window benchmarks also report what
// the filled window holds (memory in use with the list filled less that
// with the list empty).
//
// On a heap holding nothing else the bare read gives its pool's memory back
// to the system after every answer and takes it again for the next; where
// that is dear (virtual machines) it dominates the read. Running with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824
// keeps the heap and shows the read alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <malloc.h>

#include <array>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "bench/gui_bench.h"
#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/mainfrm.h"
#include "client/msgsvc.h"
#include "client/vrtdoc.h"
#include "client/vrtview.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/docview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/testdriver.h"
#include "session/mempool.h"
#include "tests/client_list/list_session.h"
#include "tools/testserver/server.h"

namespace {

constexpr int kRows = 100000;
constexpr UINT kMainMenu = 960;

// Every node query is answered with kRows generated nodes in the columns of
// the nodes list; "<1" and empty day counts are mixed in as the server sends them.
const char* kScenario = R"({
  "server": {"name": "BENCH", "level": "2.1", "authentication": true},
  "admins": [{"name": "ADMIN", "password": "ADMIN"}],
  "rules": [
    {"exact": "Show Time", "table": {"columns": [{"id": 999, "type": 12}], "rows": [["2026-12-14 10:00:00"]]}},
    {"prefix": "Query Node", "table": {"title": "Nodes",
       "columns": [{"id": 700, "type": 1}, {"id": 701, "type": 1}, {"id": 500, "type": 1},
                   {"id": 703, "type": 2}, {"id": 713, "type": 2}, {"id": 705, "type": 1}],
       "rows": [["NODE{n}", "Linux86", "STANDARD", "{n}", 30, "No"],
                ["DESK{n}", "WinNT", "ENGINEERING", {"type": 1, "id": 703, "value": "<1"}, "{n}", "No"],
                ["LAB{n}", "AIX", "FINANCE", null, 12, "Yes"],
                ["SRV{n}", "OS/2", "SERVERS", 7, null, "No"]],
       "repeat": 100000}}
  ]
})";

// Memory the process has allocated and not freed (the resident size would
// keep what a freed list leaves with the allocator).
double InUseMiB() {
  const struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

class MainFrame : public CMDIFrameWnd {};

// Reads rows and does nothing with them.
class NoRows : public vrt::CVrtCallBack {
 public:
  short dataCallback(vrt::RespRow*, std::intptr_t) override { return 0; }
};

// The program's parts for the nodes window: test driver (a message box
// that would wait for a person ends at once and is reported), the session
// with the test server, the main window and the nodes kind's template.
struct Bench {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  std::unique_ptr<testserver::TestServer> srv;
  CWinApp app;
  MainFrame* frame = nullptr;
  std::array<CView*, kSlotCount> openViews{};
  CMultiDocTemplate* tmpl = nullptr;
  std::string error;

  Bench() {
    td.Enable();  // also a fresh settings store: the default criteria
    td.OnFailure = [](const std::string& what) { std::fprintf(stderr, "test driver: %s\n", what.c_str()); };
    error = listtest::ServeAndLogOn(srv, kScenario);
    if (!error.empty()) return;
    RegisterNodeResources();
    MenuItem exit;
    exit.id = 57665;
    exit.text = "E&xit";
    MenuItem file;
    file.text = "&File";
    file.children.push_back(exit);
    AfxRegisterMenuTemplate(MenuTemplate{kMainMenu, {file}});
    frame = listtest::MakeMainFrame<MainFrame>(app, kMainMenu, openViews);
    if (frame == nullptr) {
      error = "no main window";
      return;
    }
    tmpl = new CMultiDocTemplate(vrt::node::kNodeTemplate, vrt::Make<CVrtNodeDoc>(), vrt::Make<CChildFrame>(),
                                 vrt::Make<CVrtNodeView>());
    app.AddDocTemplate(tmpl);
  }
  ~Bench() {
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->DestroyWindow();
    td.Pump();
    vrt::list::SetOpenViewSlots(nullptr, 0);
    vrt::admguiLogoff(vrt::AppConv(), vrt::AppMsgRecord());
    if (srv) srv->stop();
    td.Disable();
  }

  CVrtNodeView* NodesView() const { return dynamic_cast<CVrtNodeView*>(openViews[kSlotNode]); }

  // Opens the nodes window and lets it lay out its list; its view.
  CVrtNodeView* Open() {
    tmpl->OpenDocumentFile(nullptr);
    td.Pump();
    return NodesView();
  }
  void Close() {
    if (CVrtNodeView* v = NodesView()) v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
};

// Made by the first benchmark, ended in main while the GUI still runs.
std::unique_ptr<Bench> g_bench;

Bench& B() {
  if (!g_bench) g_bench = std::make_unique<Bench>();
  return *g_bench;
}

void Report(benchmark::State& state) {
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = vrtbench::PeakMiB();
}

// The text of the node query the window sends with the default criteria,
// made by its document without a window (so the bare read's peak memory
// owes nothing to a filled list).
std::string NodeQueryText() {
  CVrtNodeDoc doc;
  doc.SetCriteria();
  std::string cmd;
  const vrt::QueryTemplate& q = vrt::GetQueryTemplate(vrt::QueryId::NodeList);
  if (vrt::BuildCommand(q.text, std::span<const vrt::CmdParam>(doc.m_params), cmd) != vrt::kBuildOk) return {};
  return cmd;
}

void BareResponseRead(benchmark::State& state) {
  Bench& b = B();
  const std::string cmd = b.error.empty() ? NodeQueryText() : std::string();
  if (cmd.empty()) {
    state.SkipWithError(b.error.empty() ? "no node query" : b.error.c_str());
    return;
  }
  const vrt::FieldId* fields = vrt::GetQueryTemplate(vrt::QueryId::NodeList).fields;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const auto read = [&] {
    const int pool = mpCreate(2);
    NoRows cb;
    const bool ok = vrt::SendServerCmd(vrt::AppConv(), cmd, 1, 1, rec) == vrt::kConvOk &&
                    vrt::ReadServerResp(vrt::AppConv(), fields, pool, &cb, 0, rec) == vrt::kConvOk;
    mpDestroy(pool);
    return ok;
  };
  const double peakBefore = vrtbench::PeakMiB();
  // One read first, as the window benchmarks open their window first.
  if (!read()) {
    state.SkipWithError("the node query failed");
    return;
  }
  for (auto _ : state) {
    if (!read()) {
      state.SkipWithError("the node query failed");
      break;
    }
  }
  Report(state);
  state.counters["peak_before_MiB"] = peakBefore;
}

void RefreshNodes(benchmark::State& state) {
  Bench& b = B();
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  b.srv->clearReceived();
  CVrtNodeView* v = b.Open();
  if (v == nullptr) {
    state.SkipWithError("the nodes window did not open");
    return;
  }
  // The bare read reads the answer to the very query the window sends.
  const std::string cmd = NodeQueryText();
  bool same = false;
  for (const testserver::Received& r : b.srv->commands()) same = same || r.text == cmd;
  if (!same) {
    state.SkipWithError("the window sent another node query than the bare read");
    b.Close();
    return;
  }
  double held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    v->m_listCtrl.DeleteAllItems();
    v->GetListDoc()->DeleteRows();
    b.td.Pump();
    const double before = InUseMiB();
    state.ResumeTiming();
    v->RefreshObject();
    b.td.Pump();  // the list lays out and asks the texts of the rows it shows
    state.PauseTiming();
    if (v->m_listCtrl.GetItemCount() != kRows) {
      state.SkipWithError("the list is not filled");
      break;
    }
    held = InUseMiB() - before;
    state.ResumeTiming();
  }
  Report(state);
  state.counters["held_MiB"] = held;
  b.Close();
}

void OpenNodesWindow(benchmark::State& state) {
  Bench& b = B();
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  double held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = InUseMiB();
    state.ResumeTiming();
    CVrtNodeView* v = b.Open();
    state.PauseTiming();
    if (v == nullptr || v->m_listCtrl.GetItemCount() != kRows) {
      state.SkipWithError("the nodes window is not filled");
      break;
    }
    held = InUseMiB() - before;
    b.Close();
    state.ResumeTiming();
  }
  Report(state);
  state.counters["held_MiB"] = held;
}

BENCHMARK(BareResponseRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RefreshNodes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(OpenNodesWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return vrtbench::RunGuiBenchmarks(argc, argv, [] { g_bench.reset(); });
}
