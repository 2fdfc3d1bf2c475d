// Rows of a long answer made on a thread of their own.
//
// The reader hands a document one response row after another; making the
// document's row of each (cells read, dates and numbers formatted, the row
// packed) costs more than reading it. A RowPipe takes the response rows as
// they come and makes the rows on a thread of its own while the reader
// reads on, so a long list is read about as fast as the server sends it.
// The rows come out in the order the response rows went in.
//
// The response rows must stay as they are until Finish returns (the
// answer's pool holds them), and the maker must touch nothing the reading
// thread touches meanwhile.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "client/vrtobj.h"

namespace vrt {

struct RespRow;

class RowPipe {
 public:
  using Maker = std::function<std::unique_ptr<CVrtRow>(const RespRow&)>;

  // Starts the thread (std::system_error when it cannot); expected rows
  // are made room for.
  RowPipe(Maker make, std::size_t expected);
  // Waits for the rows pushed, as Finish does, unless Finish ran.
  ~RowPipe();
  RowPipe(const RowPipe&) = delete;
  RowPipe& operator=(const RowPipe&) = delete;

  void Push(const RespRow* row);
  // Waits until every row pushed is made. The rows made, in order (a row
  // made null is left out). After a row whose making threw, the rows after
  // it are not made and failure holds what it threw.
  std::vector<std::unique_ptr<CVrtRow>> Finish(std::exception_ptr& failure);

 private:
  static constexpr std::size_t kBlockRows = 4096;
  static constexpr std::uint32_t kShowEvery = 256;    // rows pushed between two showings
  static constexpr std::uint32_t kWakeEvery = 1024;   // rows pushed between two wake-ups
  static constexpr std::uint32_t kClosed = 1u << 31;  // in state_: no rows will follow
  // How many times the making thread looks for more rows before it sleeps.
  static constexpr unsigned kLooks = 64;
  struct Block {
    const RespRow* rows[kBlockRows];
    Block* next = nullptr;
  };

  void Run();
  // Returns once the state is no longer the one given.
  void AwaitMore(std::uint32_t state);

  // What the two threads touch row by row lies on lines of its own: a line
  // one thread writes and the other reads would move between them for
  // every row.
  static constexpr std::size_t kLine = 64;

  // Written only before the rows go or after they are made: what the
  // making thread reads row by row, and the reading thread's own marks.
  Maker m_make;
  Block* m_first;
  std::thread m_thread;
  bool m_finished = false;
  // Written by the reading thread row by row.
  alignas(kLine) Block* m_tail;
  std::size_t m_inTail = 0;
  std::uint32_t m_pushed = 0;
  // The rows the thread may make, and kClosed once every row is pushed.
  alignas(kLine) std::atomic<std::uint32_t> m_state{0};
  // Written by the making thread row by row.
  alignas(kLine) std::vector<std::unique_ptr<CVrtRow>> m_out;
  std::exception_ptr m_failure;
};

}  // namespace vrt
