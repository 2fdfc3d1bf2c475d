#include "client/rowpipe.h"

#include <chrono>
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
    m_state.notify_one();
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
  // Rows come in batches a few tens of microseconds apart while an answer
  // streams in. Waking a sleeping thread costs the waker a system call (on
  // a virtual machine, ten microseconds or more: a few milliseconds a long
  // answer, on the reading thread); so the thread watches for the next
  // batch a while before it sleeps, and the reader's notice finds nobody
  // to wake.
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (unsigned k = 1;; ++k) {
    if (m_state.load(std::memory_order_acquire) != state) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
    if (k % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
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
