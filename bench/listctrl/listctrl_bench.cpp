// Fills and sorts a 100,000-row report list (VRT_BENCH_ROWS sets another
// number) offscreen, the way a list window does: items with texts on
// demand, one shared icon per row, then a sort by a text column through
// the compare callback. Reports rows per
// second and the peak memory of the process. The test rows are made before
// any timing starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bench/gui_bench.h"
#include "bench/paired.h"
#include "bench/selectloop.h"
#include "platform/app.h"
#include "platform/imagelist.h"
#include "platform/listctrl.h"
#include "platform/resource.h"

namespace {

// The rows of the list: VRT_BENCH_ROWS, or 100,000.
int Rows() {
  const char* v = std::getenv("VRT_BENCH_ROWS");
  const long n = v != nullptr ? std::atol(v) : 0;
  return n > 0 ? static_cast<int>(n) : 100000;
}
const int kRows = Rows();
constexpr UINT kListId = 1007;

struct Row {
  std::string cols[5];
};

std::vector<Row>& rows() {
  static std::vector<Row> r = [] {
    std::vector<Row> v(kRows);
    unsigned x = 12345;
    for (int i = 0; i < kRows; ++i) {
      x = x * 1103515245u + 12345u;
      v[size_t(i)].cols[0] = "ADMIN" + std::to_string(x % 1000003);
      v[size_t(i)].cols[1] = std::to_string(x % 365);
      v[size_t(i)].cols[2] = std::to_string(i % 90);
      v[size_t(i)].cols[3] = (i % 7) ? "No" : "Yes";
      v[size_t(i)].cols[4] = (i % 3) ? "Policy" : "System";
    }
    return v;
  }();
  return r;
}

// The list's parent: answers the texts on demand from its rows.
class HostWnd : public CWnd {
 public:
  std::function<void()> onItemChanged;
  HostWnd() {
    MapNotify(LVN_ITEMCHANGED, kListId, [this](NMHDR*, LRESULT*) {
      if (onItemChanged) onItemChanged();
    });
    MapNotify(LVN_GETDISPINFO, kListId, [](NMHDR* h, LRESULT*) {
      auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
      const Row* r = reinterpret_cast<const Row*>(di->item.lParam);
      if (r && di->item.iSubItem >= 0 && di->item.iSubItem < 5)
        di->item.pszText = const_cast<char*>(r->cols[di->item.iSubItem].c_str());
    });
  }
};

int CompareNames(LPARAM a, LPARAM b, LPARAM) {
  return strcasecmp(reinterpret_cast<const Row*>(a)->cols[0].c_str(),
                    reinterpret_cast<const Row*>(b)->cols[0].c_str());
}

struct Window {
  HostWnd host;
  CListCtrl list;
  CImageList images;
  Window() {
    AfxEnsureGui();
    host.Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 800, 600),
                &host, kListId);
    const char* heads[] = {"Administrator Name", "Days Since Access", "Days Since Password Set",
                           "Locked", "Privilege Class"};
    for (int c = 0; c < 5; ++c) list.InsertColumn(c, heads[c], LVCFMT_LEFT, c == 0 ? 150 : 100);
    images.Create(32, 32, 0, kRows, 0);
  }
  ~Window() {
    list.DestroyWindow();
    host.DestroyWindow();
  }
  void fill() {
    images.Remove(-1);
    HICON icon = AfxLoadIcon(132);
    list.SetImageList(&images, LVSIL_SMALL);
    const auto& rs = rows();
    for (int i = 0; i < kRows; ++i) {
      const int img = images.Add(icon);
      list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i, LPSTR_TEXTCALLBACK, 0, 0, img,
                      reinterpret_cast<LPARAM>(&rs[size_t(i)]));
      for (int c = 1; c < 5; ++c) list.SetItemText(i, c, LPSTR_TEXTCALLBACK);
    }
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    AfxPumpMessages();  // the view learns of the rows and lays them out
  }
};

void BM_FillReportList(benchmark::State& state) {
  rows();
  Window w;
  for (auto _ : state) {
    w.list.DeleteAllItems();
    w.fill();
    benchmark::DoNotOptimize(w.list.GetItemCount());
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = vrtbench::PeakMiB();
}
BENCHMARK(BM_FillReportList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortReportList(benchmark::State& state) {
  rows();
  Window w;
  w.fill();
  for (auto _ : state) {
    w.list.SortItems(CompareNames, 0);
    state.PauseTiming();
    // Back to the filled order so every pass sorts the same input.
    w.list.DeleteAllItems();
    w.fill();
    state.ResumeTiming();
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = vrtbench::PeakMiB();
}
BENCHMARK(BM_SortReportList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Selecting every row from code, one item at a time, as a list window's
// Select All does: each change is told to the parent, which reads the
// selected count as a status bar would.
void BM_SelectAllOneByOne(benchmark::State& state) {
  rows();
  Window w;
  w.fill();
  long told = 0;
  w.host.onItemChanged = [&] {
    ++told;
    benchmark::DoNotOptimize(w.list.GetSelectedCount());
  };
  // BM_SelectLoopBaseline's loop, run beside the selection in every pass.
  const auto& rs = rows();
  long looped = 0;
  std::function<void(const Row&)> callback = [&looped](const Row&) { ++looped; };
  vrtbench::Paired paired;
  for (auto _ : state) {
    paired.Own([&] {
      for (int i = 0; i < kRows; ++i) w.list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    });
    state.PauseTiming();
    w.list.SetItemState(-1, 0, LVIS_SELECTED);
    paired.Baseline([&] { vrtbench::HandEveryRow(std::span<const Row>(rs), callback); });
    state.ResumeTiming();
  }
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["notifications"] = double(told);
  paired.Report(state);
}
BENCHMARK(BM_SelectAllOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// What Select All is measured against: a loop over the same rows that
// hands each row to a callback doing nothing.
void BM_SelectLoopBaseline(benchmark::State& state) {
  const auto& rs = rows();
  long told = 0;
  std::function<void(const Row&)> callback = [&told](const Row&) { ++told; };
  for (auto _ : state) vrtbench::HandEveryRow(std::span<const Row>(rs), callback);
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["notifications"] = double(told);
}
BENCHMARK(BM_SelectLoopBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return vrtbench::RunGuiBenchmarks(argc, argv, [] {});
}
