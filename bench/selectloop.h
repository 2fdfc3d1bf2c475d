// What Select All is measured against: a loop over the rows that hands
// each row to a callback doing nothing. One function for the list
// control's benchmark and the list windows'.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <span>

namespace vrtbench {

template <class Row>
void HandEveryRow(std::span<const Row> rows, const std::function<void(const Row&)>& callback) {
  for (const Row& r : rows) callback(r);
  benchmark::ClobberMemory();
}

}  // namespace vrtbench
