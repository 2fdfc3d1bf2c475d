#include "platform/heaprest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <malloc.h>

namespace vrt::gui {

namespace {

// What the heap keeps at its top when it gives back.
constexpr std::size_t kMargin = std::size_t{64} << 20;

// A long list's window holds large blocks (its rows, items and layout).
// Given back to the system as it closes, they would be taken again page by
// page as the next one opens: a million-row dialog opened again pays for
// its memory twice over. So the heap gives nothing back as blocks are
// freed (blocks of 32 MB and more excepted, which are the system's own),
// and gives back all it holds free once the program has rested after a
// window went (HeapAfterWindowGone). The bounds are set from the start, so
// that they do not hang on which blocks the program happened to free
// first.
const struct HeapBounds {
  HeapBounds() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
  }
} heapBounds;

std::chrono::milliseconds g_rest{5000};

QTimer* RestTimer() {
  static QPointer<QTimer> timer;
  if (timer == nullptr && QCoreApplication::instance() != nullptr) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] { RestHeap(); });
  }
  return timer;
}

}  // namespace

void HeapAfterWindowGone() {
  if (QTimer* t = RestTimer()) t->start(g_rest);
}

void RestHeap() { malloc_trim(kMargin); }

std::chrono::milliseconds SetHeapRestTime(std::chrono::milliseconds rest) {
  const auto before = g_rest;
  g_rest = rest;
  return before;
}

}  // namespace vrt::gui
