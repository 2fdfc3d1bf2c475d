// The wildcard matcher on patterns that make plain backtracking explode:
// a run of "*" before a letter the name lacks, against names of growing
// length. The time grows with the pattern times the name, not with the
// number of ways the stars can split the name.
//
//   StarRun/<stars>/<name length>:  "*" x stars, then "z"; the name is all "a"
//   Include/<name length>:           a typical include pattern, a deep path
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "session/matchx.h"

namespace {

std::vector<std::uint8_t> compiled(const std::string& pattern, const WildcardSet& set) {
  std::vector<std::uint8_t> program(4096);
  std::size_t len = 0;
  if (mxCompile(pattern.c_str(), program.data(), program.size(), &len, set) != 0) return {};
  program.resize(len);
  return program;
}

void StarRun(benchmark::State& state) {
  WildcardSet set;
  mxInitPlatform(23, &set);
  const auto program = compiled(std::string(static_cast<std::size_t>(state.range(0)), '*') + "z", set);
  const std::string name(static_cast<std::size_t>(state.range(1)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(mxMatch(program.data(), name.c_str(), set));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}
BENCHMARK(StarRun)->Args({12, 26})->Args({64, 64})->Args({64, 1024})->Args({512, 1024});

void Include(benchmark::State& state) {
  WildcardSet set;
  mxInitPlatform(MX_PLATFORM_CLIENT, &set);
  const auto program = compiled("\\DATA\\...\\*.TXT", set);
  std::string name = "C:\\DATA";
  while (name.size() < static_cast<std::size_t>(state.range(0))) name += "\\DIR";
  name += "\\FILE.TXT";
  for (auto _ : state) benchmark::DoNotOptimize(mxMatch(program.data(), name.c_str(), set));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(name.size()));
}
BENCHMARK(Include)->Arg(32)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
