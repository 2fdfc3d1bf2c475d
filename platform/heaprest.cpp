#include "platform/heaprest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace vrt::gui {

namespace {

// A long list's window holds large blocks (its rows, items and layout).
// Given back to the system as it closes, they would be taken again page by
// page as the next one opens: a million-row dialog opened again pays for
// its memory twice over. So the heap gives nothing back as blocks are
// freed (blocks of 32 MB and more excepted, which are the system's own),
// and gives back what it holds free once the program has rested after a
// window went (HeapAfterWindowGone), all but kKeptThroughRest of it: what
// the windows that went took, and so what the next such window takes, is
// then at hand after the rest too, up to the memory of a Delete dialog of
// a million rows (some 170-250 MB). The bounds are set from the start, so
// that they do not hang on which blocks the program happened to free
// first.
const struct HeapBounds {
  HeapBounds() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
  }
} heapBounds;

// The most of what the heap holds free that it keeps through a rest, taken
// in pieces of kKeptPiece: a piece is held while the heap gives back the
// rest, then freed again, its pages still the program's. The heap hands
// out a piece from the free blocks it holds (the smallest that fits)
// before it grows, and a piece this small fits in most of them.
constexpr std::size_t kKeptThroughRest = std::size_t{256} << 20;
constexpr std::size_t kKeptPiece = std::size_t{16} << 10;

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

void RestHeap() {
  const std::size_t held = mallinfo2().fordblks;
  // All of it kept: nothing to give back.
  if (held <= kKeptThroughRest) return;
  std::vector<void*> kept;
  kept.reserve(kKeptThroughRest / kKeptPiece);
  while (kept.size() < kKeptThroughRest / kKeptPiece) {
    void* piece = std::malloc(kKeptPiece);
    if (piece == nullptr) break;
    kept.push_back(piece);
  }
  malloc_trim(0);
  for (void* piece : kept) std::free(piece);
}

std::chrono::milliseconds SetHeapRestTime(std::chrono::milliseconds rest) {
  const auto before = g_rest;
  g_rest = rest;
  return before;
}

}  // namespace vrt::gui
