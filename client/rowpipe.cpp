#include "client/rowpipe.h"

#include <utility>

namespace vrt {

RowPipe::RowPipe(Maker make, std::size_t expected) : m_make(std::move(make)) {
  m_out.reserve(expected);
  m_first = m_tail = new Block;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (...) {
    delete m_first;
    throw;
  }
}

RowPipe::~RowPipe() {
  if (!m_finished) {
    std::exception_ptr ignored;
    Finish(ignored);
  }
}

void RowPipe::Push(const RespRow* row) {
  if (m_inTail == kBlockRows) {
    // Linked before the count that covers its rows is shown.
    auto* b = new Block;
    m_tail->next = b;
    m_tail = b;
    m_inTail = 0;
  }
  m_tail->rows[m_inTail++] = row;
  // An answer of 2^31 rows would need far more memory than there is.
  if ((++m_pushed % kShowEvery) == 0) {
    m_state.store(m_pushed, std::memory_order_release);
    // A thread asleep is woken for a batch of rows at a time; one awake
    // sees them as they are shown.
    if (m_pushed % kWakeEvery == 0) m_state.notify_one();
  }
}

void RowPipe::Run() {
  Block* b = m_first;
  std::size_t at = 0;
  std::uint32_t done = 0;
  for (;;) {
    const std::uint32_t state = m_state.load(std::memory_order_acquire);
    const std::uint32_t shown = state & ~kClosed;
    for (; done < shown; ++done) {
      if (at == kBlockRows) {
        b = b->next;
        at = 0;
      }
      const RespRow* row = b->rows[at++];
      if (m_failure) continue;
      try {
        if (std::unique_ptr<CVrtRow> r = m_make(*row)) m_out.push_back(std::move(r));
      } catch (...) {
        m_failure = std::current_exception();
      }
    }
    if ((state & kClosed) != 0) return;
    AwaitMore(state);
  }
}

void RowPipe::AwaitMore(std::uint32_t state) {
  // The thread that makes the rows soon catches up with the reader, which
  // waits on the server, and then waits itself. Watching for the next rows
  // meanwhile would take a core the reader and the server need when there
  // are no more than two (the thread would watch for most of its time): it
  // looks a few times and sleeps. Waking it costs the waker a system call
  // (on a virtual machine, ten microseconds or more), so it is woken once
  // per kWakeEvery rows, not for every kShowEvery shown, and makes them at
  // a stretch.
  for (unsigned k = 0; k < kLooks; ++k) {
    if (m_state.load(std::memory_order_acquire) != state) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
  m_state.wait(state, std::memory_order_acquire);
}

std::vector<std::unique_ptr<CVrtRow>> RowPipe::Finish(std::exception_ptr& failure) {
  m_finished = true;
  m_state.store(m_pushed | kClosed, std::memory_order_release);
  m_state.notify_one();
  m_thread.join();
  for (Block* b = m_first; b != nullptr;) {
    Block* next = b->next;
    delete b;
    b = next;
  }
  m_first = m_tail = nullptr;
  failure = m_failure;
  return std::move(m_out);
}

}  // namespace vrt
