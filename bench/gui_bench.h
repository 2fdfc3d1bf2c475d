// Shared pieces of the benchmarks that drive windows: the offscreen
// platform, the peak memory of the process, and a main() body.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace vrtbench {

// Peak resident memory of the process so far, in MiB.
inline double PeakMiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

// Runs the registered benchmarks on the offscreen platform (unless another
// is asked for), calls done() and prints the peak memory.
template <class Done>
int RunGuiBenchmarks(int argc, char** argv, Done done) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  done();
  std::printf("peak memory: %.1f MiB\n", PeakMiB());
  return 0;
}

}  // namespace vrtbench
