// A benchmark's own work and the work it is measured against, timed side by
// side in every iteration.
//
// The long-list figures are ratios of two benchmarks' medians. On a machine
// whose speed drifts by a third or more from one half-minute to the next (a
// shared virtual machine), two benchmarks run seconds apart can meet it at
// different speeds, and their ratio tells more of the machine than of the
// code. A benchmark that also runs its baseline in every iteration, outside
// its own timing, reports the ratio of the two taken at one speed as the
// counter `paired_ratio`. The benchmarks' own times are unchanged by it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace vrtbench {

class Paired {
 public:
  // Runs a part of the benchmark's timed work; its result.
  template <class F>
  decltype(auto) Own(F&& f) {
    const Timer t{own_};
    return f();
  }
  // Runs the baseline; its result. Called while the benchmark's timing is
  // paused.
  template <class F>
  decltype(auto) Baseline(F&& f) {
    const Timer t{base_};
    return f();
  }
  // Adds a part of the benchmark's timed work measured by the caller (a
  // part that ends inside other code, such as a modal dialog's action).
  template <class Duration>
  void AddOwn(Duration d) {
    own_ += std::chrono::duration_cast<Clock::duration>(d);
  }
  // The own time over the baseline's, as `paired_ratio`.
  void Report(benchmark::State& state) const {
    if (base_.count() > 0) state.counters["paired_ratio"] = double(own_.count()) / double(base_.count());
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Timer {
    Clock::duration& into;
    Clock::time_point start = Clock::now();
    ~Timer() { into += Clock::now() - start; }
  };
  Clock::duration own_{};
  Clock::duration base_{};
};

}  // namespace vrtbench
