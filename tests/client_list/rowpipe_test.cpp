// Rows made on a thread of their own come out as they went in: in order,
// a row made null left out, every row pushed made before Finish returns
// (across the pipe's blocks, showings and wake-ups, in bursts or all at
// once), and
// after a row whose making threw the rest are not made and the failure is
// handed back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/conv.h"
#include "client/rowpipe.h"
#include "client/vrtobj.h"

namespace {

using vrt::list::Cell;

// Response rows standing for themselves: the pipe only passes their
// addresses on; the maker reads the index from the row's count.
std::vector<vrt::RespRow> Rows(std::size_t n) {
  std::vector<vrt::RespRow> rows(n);
  for (std::size_t i = 0; i < n; ++i) {
    rows[i].count = static_cast<std::uint16_t>(i % 65536);
    rows[i].reserved = static_cast<std::uint16_t>(i / 65536);
  }
  return rows;
}

std::size_t IndexOf(const vrt::RespRow& r) { return std::size_t(r.reserved) * 65536 + r.count; }

std::unique_ptr<CVrtRow> RowOf(std::size_t i, CVrtRowArena* arena) {
  Cell c;
  c.kind = Cell::Kind::Number;
  c.number = static_cast<std::int64_t>(i);
  c.text = std::to_string(i);
  return CVrtRow::Make(&c, 1, arena);
}

TEST(RowPipe, EveryRowComesOutInOrder) {
  // Sizes about the showing step (256), the wake-up step (1024) and a block
  // (4096 rows).
  for (std::size_t n : {0u, 1u, 255u, 256u, 257u, 1023u, 1024u, 1025u, 4095u, 4096u, 4097u, 20000u}) {
    const std::vector<vrt::RespRow> rows = Rows(n);
    CVrtRowArena arena;
    vrt::RowPipe pipe([&](const vrt::RespRow& r) { return RowOf(IndexOf(r), &arena); }, n / 2);
    for (const vrt::RespRow& r : rows) pipe.Push(&r);
    std::exception_ptr failure;
    std::vector<std::unique_ptr<CVrtRow>> made = pipe.Finish(failure);
    EXPECT_EQ(failure, nullptr);
    ASSERT_EQ(made.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(made[i]->View(0).number, static_cast<std::int64_t>(i)) << n;
      ASSERT_EQ(made[i]->Text(0), std::to_string(i)) << n;
    }
  }
}

// Rows pushed in bursts with pauses between them (as an answer comes from a
// slow server): the making thread, looking for rows and then sleeping until
// woken for a batch, makes every burst, whether the pause ends while it
// looks or after it has gone to sleep, and whether a burst ends before the
// next wake-up or past it.
TEST(RowPipe, RowsPushedInBurstsWithPausesAllComeOut) {
  for (const std::size_t burst : {300u, 1500u}) {
    for (const auto pause : {std::chrono::microseconds(20), std::chrono::microseconds(3000)}) {
      const std::vector<vrt::RespRow> rows = Rows(6 * burst);
      vrt::RowPipe pipe([&](const vrt::RespRow& r) { return RowOf(IndexOf(r), nullptr); }, 0);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        pipe.Push(&rows[i]);
        if (i % burst == burst - 1) std::this_thread::sleep_for(pause);
      }
      std::exception_ptr failure;
      std::vector<std::unique_ptr<CVrtRow>> made = pipe.Finish(failure);
      EXPECT_EQ(failure, nullptr);
      ASSERT_EQ(made.size(), rows.size());
      for (std::size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i]->View(0).number, static_cast<std::int64_t>(i));
    }
  }
}

TEST(RowPipe, NullRowsAreLeftOutAndAFailureStopsTheRest) {
  const std::vector<vrt::RespRow> rows = Rows(5000);
  vrt::RowPipe pipe(
      [](const vrt::RespRow& r) -> std::unique_ptr<CVrtRow> {
        const std::size_t i = IndexOf(r);
        if (i == 4500) throw std::runtime_error("row 4500");
        if (i % 3 == 1) return nullptr;
        return RowOf(i, nullptr);
      },
      0);
  for (const vrt::RespRow& r : rows) pipe.Push(&r);
  std::exception_ptr failure;
  std::vector<std::unique_ptr<CVrtRow>> made = pipe.Finish(failure);
  ASSERT_NE(failure, nullptr);
  EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
  std::vector<std::int64_t> want;
  for (std::size_t i = 0; i < 4500; ++i) {
    if (i % 3 != 1) want.push_back(static_cast<std::int64_t>(i));
  }
  std::vector<std::int64_t> got;
  for (const auto& r : made) got.push_back(r->View(0).number);
  EXPECT_EQ(got, want);
}

TEST(RowPipe, APipeLeftUnfinishedWaitsForItsRows) {
  const std::vector<vrt::RespRow> rows = Rows(3000);
  std::size_t made = 0;
  {
    vrt::RowPipe pipe([&](const vrt::RespRow& r) { ++made; return RowOf(IndexOf(r), nullptr); }, 0);
    for (const vrt::RespRow& r : rows) pipe.Push(&r);
  }
  EXPECT_EQ(made, 3000u);
}

}  // namespace
