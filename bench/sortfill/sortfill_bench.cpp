// Sorted controls filled one name at a time, as the dialogs fill them from
// a query's rows: a combo box (CBS_SORT, AddString), a list box (LBS_SORT,
// AddString) and a tree's branch (InsertItem with TVI_SORT), each with
// 3,000 and 100,000 names (VRT_BENCH_NAMES="3000,100000" sets others,
// VRT_BENCH_ITERATIONS the passes of each), offscreen, in the order of
// names of the locale the environment names.
// Each is timed from the empty control until it answers for its first
// item (the names all in it), and beside it, outside its timing, the same
// fill of the same control unsorted (AddString, InsertItem with TVI_LAST):
// the sorted fill's time over the unsorted one's is `paired_ratio`, and
// the same of the processor time the thread took `paired_cpu_ratio` (what
// other work on a shared machine does not add to). Benchmarks are named
// "<control>/<shape>/<names>":
//   ServerOrder: pool names as the server lists them (by their bytes, in
//                capitals)
//   Shuffled:    the same names in random order, in capitals and small
//                letters
//   HighNames:   names with letters beyond ASCII ("\xD6STE", "\xE9t\xE9",
//                "\x8A\x9F\xC4"), alike but for case or accents among them,
//                in random order
// The first pass of each checks the order against a stable sort by the
// order of names (textsort::SortedNames). Each reports names per second,
// what the sorted control holds per name with its names in it and the
// unsorted control's (held_bytes_per_name, unsorted_bytes_per_name), what
// the sorted one holds per name with the names added, before it takes
// them in (waiting_bytes_per_name), and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/gui_bench.h"
#include "bench/paired.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/nameorder.h"
#include "platform/treectrl.h"

namespace {

std::vector<int> NameCounts() {
  std::vector<int> counts;
  const char* v = std::getenv("VRT_BENCH_NAMES");
  std::istringstream in(v != nullptr ? v : "3000,100000");
  std::string part;
  while (std::getline(in, part, ',')) {
    const long n = std::atol(part.c_str());
    if (n > 0) counts.push_back(static_cast<int>(n));
  }
  return counts;
}

// The passes of each benchmark: VRT_BENCH_ITERATIONS, or 10 of a few
// thousand names and 3 of more.
int Iterations(int names) {
  const char* v = std::getenv("VRT_BENCH_ITERATIONS");
  const long n = v != nullptr ? std::atol(v) : 0;
  return n > 0 ? static_cast<int>(n) : (names <= 10000 ? 10 : 3);
}

enum class Shape { ServerOrder, Shuffled, HighNames };

std::vector<std::string> Names(Shape shape, int n) {
  static const char* const kPools[] = {"ARCHIVE", "BACKUP", "COPY", "DISK", "OFFSITE", "SPACEMGMT", "TAPE"};
  static const char* const kHigh[] = {"\xD6STE", "\xF6ste", "\xC9T\xC9", "\xE9t\xE9", "ETE", "\x8A\x9F\xC4",
                                      "\x9A\xFF\xE4", "STRA\xDF" "E", "strasse", "\xC6GIR", "\xE6gir", "OLUND"};
  std::mt19937 rng(static_cast<unsigned>(n) * 3 + static_cast<unsigned>(shape));
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const unsigned r = rng();
    if (shape == Shape::HighNames) {
      names.push_back(std::string(kHigh[r % std::size(kHigh)]) + "-" + std::to_string(rng() % 1000000));
    } else {
      std::string name = std::string(kPools[r % std::size(kPools)]) + "POOL_" + std::to_string(rng() % 10000000);
      if (shape == Shape::Shuffled && r % 3 == 0) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      names.push_back(std::move(name));
    }
  }
  if (shape == Shape::ServerOrder) std::sort(names.begin(), names.end());
  return names;
}

// The processor time the thread has taken, in seconds: on a machine shared
// with other work, what the fills themselves take.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Memory allocated and not freed.
double InUseBytes() {
  const struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks + mi.hblkhd);
}

enum class Control { ComboBox, ListBox, Tree };

// A sorted control and an unsorted one of a kind, in a window of their own.
class Controls {
 public:
  explicit Controls(Control kind) : m_kind(kind) {
    AfxEnsureGui();
    m_host.Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    const CRect left(0, 0, 290, 380), right(300, 0, 590, 380);
    switch (kind) {
      case Control::ComboBox:
        m_combo[0].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, left, &m_host, 101);
        m_combo[1].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, right, &m_host, 102);
        break;
      case Control::ListBox:
        m_list[0].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, left, &m_host, 101);
        m_list[1].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, right, &m_host, 102);
        break;
      case Control::Tree:
        for (int i = 0; i < 2; ++i) {
          m_tree[i].Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT,
                           i == 0 ? left : right, &m_host, 101 + i);
        }
        break;
    }
    AfxPumpMessages();
  }
  ~Controls() { m_host.DestroyWindow(); }

  // Empties control `which` (0 sorted, 1 unsorted); a tree keeps one
  // expanded branch to fill.
  void Empty(int which) {
    switch (m_kind) {
      case Control::ComboBox:
        m_combo[which].ResetContent();
        break;
      case Control::ListBox:
        m_list[which].ResetContent();
        break;
      case Control::Tree:
        m_tree[which].DeleteAllItems();
        m_branch[which] = m_tree[which].InsertItem("Storage Pools");
        m_tree[which].Expand(m_branch[which], TVE_EXPAND);
        break;
    }
  }
  // Adds the names one at a time; then asks for the first item.
  void Fill(int which, const std::vector<std::string>& names) {
    Add(which, names);
    Ask(which);
  }
  void Add(int which, const std::vector<std::string>& names) {
    switch (m_kind) {
      case Control::ComboBox:
        for (const std::string& n : names) m_combo[which].AddString(n.c_str());
        break;
      case Control::ListBox:
        for (const std::string& n : names) m_list[which].AddString(n);
        break;
      case Control::Tree: {
        const HTREEITEM after = which == 0 ? TVI_SORT : TVI_LAST;
        for (const std::string& n : names) m_tree[which].InsertItem(n.c_str(), m_branch[which], after);
        break;
      }
    }
  }
  void Ask(int which) {
    switch (m_kind) {
      case Control::ComboBox:
        benchmark::DoNotOptimize(m_combo[which].GetLBText(0));
        break;
      case Control::ListBox:
        benchmark::DoNotOptimize(m_list[which].GetText(0));
        break;
      case Control::Tree:
        benchmark::DoNotOptimize(m_tree[which].GetItemText(m_tree[which].GetChildItem(m_branch[which])));
        break;
    }
  }
  std::vector<std::string> Texts(int which) {
    std::vector<std::string> out;
    switch (m_kind) {
      case Control::ComboBox:
        for (int i = 0; i < m_combo[which].GetCount(); ++i) out.push_back(m_combo[which].GetLBText(i));
        break;
      case Control::ListBox:
        for (int i = 0; i < m_list[which].GetCount(); ++i) out.push_back(m_list[which].GetText(i));
        break;
      case Control::Tree:
        for (HTREEITEM h = m_tree[which].GetChildItem(m_branch[which]); h != nullptr;
             h = m_tree[which].GetNextSiblingItem(h)) {
          out.push_back(m_tree[which].GetItemText(h));
        }
        break;
    }
    return out;
  }

 private:
  Control m_kind;
  CWnd m_host;
  CComboBox m_combo[2];
  CListBox m_list[2];
  CTreeCtrl m_tree[2];
  HTREEITEM m_branch[2] = {nullptr, nullptr};
};

void FillSorted(benchmark::State& state, Control kind, Shape shape) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> names = Names(shape, n);
  Controls controls(kind);
  // What a sorted control holds per name with the names in it, and with
  // them added, before it takes them in; an unsorted one with them in it.
  double held[2] = {0, 0};
  double waiting = 0;
  for (int which = 0; which < 2; ++which) {
    controls.Empty(which);
    AfxPumpMessages();
    const double before = InUseBytes();
    controls.Add(which, names);
    if (which == 0) waiting = (InUseBytes() - before) / n;
    controls.Ask(which);
    AfxPumpMessages();
    held[which] = (InUseBytes() - before) / n;
  }
  // The order wanted: a stable sort by the order of names.
  const std::vector<std::string_view> views(names.begin(), names.end());
  std::vector<std::string> want;
  for (const std::size_t i : vrt::textsort::SortedNames(views)) want.push_back(names[i]);
  if (controls.Texts(0) != want) {
    state.SkipWithError("the sorted control's order is not the order of names");
    return;
  }
  vrtbench::Paired paired;
  double cpu[2] = {0, 0};  // the sorted fills' processor time, the unsorted's
  const auto timed = [&cpu, &controls, &names](int which) {
    const double start = ThreadSeconds();
    controls.Fill(which, names);
    cpu[which] += ThreadSeconds() - start;
  };
  for (auto _ : state) {
    state.PauseTiming();
    controls.Empty(0);
    controls.Empty(1);
    AfxPumpMessages();
    paired.Baseline([&] { timed(1); });
    state.ResumeTiming();
    paired.Own([&] { timed(0); });
    state.PauseTiming();
    AfxPumpMessages();  // the views lay the names out, untimed
    state.ResumeTiming();
  }
  state.counters["names_per_second"] =
      benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["held_bytes_per_name"] = held[0];
  state.counters["waiting_bytes_per_name"] = waiting;
  state.counters["unsorted_bytes_per_name"] = held[1];
  state.counters["peak_MiB"] = vrtbench::PeakMiB();
  if (cpu[1] > 0) state.counters["paired_cpu_ratio"] = cpu[0] / cpu[1];
  paired.Report(state);
}

void Register() {
  const struct {
    const char* name;
    Control kind;
  } controls[] = {{"ComboBox", Control::ComboBox}, {"ListBox", Control::ListBox}, {"Tree", Control::Tree}};
  const struct {
    const char* name;
    Shape shape;
  } shapes[] = {{"ServerOrder", Shape::ServerOrder}, {"Shuffled", Shape::Shuffled}, {"HighNames", Shape::HighNames}};
  for (const auto& c : controls) {
    for (const auto& s : shapes) {
      for (const int n : NameCounts()) {
        const Control kind = c.kind;
        const Shape shape = s.shape;
        benchmark::RegisterBenchmark((std::string(c.name) + "/" + s.name).c_str(),
                                     [kind, shape](benchmark::State& st) { FillSorted(st, kind, shape); })
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(Iterations(n));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::AddCustomContext("order_of_names", vrt::textsort::Names().Locale());
  return vrtbench::RunGuiBenchmarks(argc, argv, [] {});
}
