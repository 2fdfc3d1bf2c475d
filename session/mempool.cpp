// Memory pools and tracked allocation.
#include "session/mempool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <utility>

#include "session/util.h"

#define HERE __FILE__, __LINE__

namespace {

// ---------------------------------------------------------------------------
// Pools

struct Chunk;

// A pool's chunks ordered by free space, least first; the key also holds the
// chunk's capacity modulo 8, so the chunks of one key need the same padding
// for a block of a given size (they fit it all or none). Among equal keys
// the chunk that changed last comes last. Read from the end, this is the
// pool's list: most free first.
//
// The chunk of the latest allocation (the current chunk) is held out of the
// index: it is the one that changed last, so its place in the order is
// known (last among its key), and the blocks that follow each other into it
// need no reordering. The index holds the others, which do not change while
// the current chunk serves.
using FreeKey = std::pair<int, int>;
using FreeIndex = std::multimap<FreeKey, Chunk*>;

struct Chunk {
  int number;
  int capacity;
  int freeBytes;
  bool inSlab = false;  // carved from one of the pool's slabs, freed with it
  FreeIndex::iterator pos;  // its entry in the pool's index (not for the current chunk)
};
// The data of a chunk starts this far into its allocation (16-aligned).
constexpr size_t kDataOffset = (sizeof(Chunk) + 15) / 16 * 16;

unsigned char* dataOf(Chunk* c) { return reinterpret_cast<unsigned char*>(c) + kDataOffset; }

FreeKey keyOf(const Chunk* c) { return FreeKey{c->freeBytes, c->capacity % 8}; }

struct Slot {
  int nextChunk = 0;
  int chunkSize = 0;  // usable size of a standard chunk; 0 = free slot
  int flags = 0;      // bit 0: a chunk allocation failed
  FreeIndex chunks;   // every chunk of the pool but the current one
  FreeKey indexMax{-1, 0};  // the largest key in the index ({-1, 0}: empty)
  Chunk* current = nullptr;
  FreeIndex::node_type currentNode;  // the current chunk's index entry, kept for its return
  // Standard chunks are carved from slabs of several, one allocation each:
  // a long reply's chunks then lie side by side and go back in few frees.
  struct Slab {
    Slab* next;
  };
  Slab* slabs = nullptr;
  unsigned char* slabNext = nullptr;  // the next standard chunk's place in the newest slab
  int slabLeft = 0;                   // standard chunks still to carve from it
  int slabChunks = 0;                 // chunks of the newest slab
};

Slot* g_table = nullptr;
bool g_anyFailed = false;

bool flagOn(int flag) { return utTraceOn(flag); }
bool generalOrMemory() { return flagOn(kUtFlagGeneral) || flagOn(kUtFlagMemory); }

Slot* slotOf(int h) {
  if (!g_table || h < 1 || h >= kMpMaxPools) return nullptr;
  return &g_table[h];
}

// Padding before a block of n bytes at offset `used` of a chunk: blocks are
// aligned to the largest power of two (at most 8) dividing n.
size_t padFor(size_t used, size_t n) { return (0 - used) & (mpBlockAlign(n) - 1); }

// The bytes of a chunk's data carved so far.
size_t usedOf(const Chunk* c) { return static_cast<size_t>(c->capacity - c->freeBytes); }

size_t needIn(const Chunk* c, size_t n) { return padFor(usedOf(c), n) + n; }

bool fits(const Chunk* c, size_t n) { return static_cast<size_t>(c->freeBytes) >= needIn(c, n); }

// Every chunk of a pool, most free first (the current chunk before the
// indexed ones of its key: it changed last).
template <class F>
void forEachMostFree(const Slot& s, F f) {
  bool done = s.current == nullptr;
  for (auto it = s.chunks.rbegin(); it != s.chunks.rend(); ++it) {
    if (!done && !(keyOf(s.current) < it->first)) {
      f(s.current);
      done = true;
    }
    f(it->second);
  }
  if (!done) f(s.current);
}

void noteIndexMax(Slot& s) { s.indexMax = s.chunks.empty() ? FreeKey{-1, 0} : s.chunks.rbegin()->first; }

// Enters a new chunk into its pool's index; false when there is no memory.
bool enterChunk(Slot& s, Chunk* c) {
  try {
    c->pos = s.chunks.emplace(keyOf(c), c);
  } catch (const std::bad_alloc&) {
    return false;
  }
  noteIndexMax(s);
  return true;
}

// A standard chunk from the pool's slabs, or nullptr when no slab can be
// had (the chunk is then allocated alone).
Chunk* slabChunk(Slot& s) {
  const size_t stride = (kDataOffset + static_cast<size_t>(s.chunkSize) + 15) / 16 * 16;
  if (s.slabLeft == 0) {
    // Slabs grow as the pool does, up to what the heap still serves from
    // its own memory rather than a mapping of its own.
    constexpr size_t kSlabMost = 96 * 1024;
    const int most = static_cast<int>(kSlabMost / stride);
    if (most < 2) return nullptr;
    const int want = s.slabChunks == 0 ? 2 : std::min(most, s.slabChunks * 2);
    constexpr size_t kHead = (sizeof(Slot::Slab) + 15) / 16 * 16;
    void* mem = vrtGlobalAlloc(HERE, kHead + stride * static_cast<size_t>(want));
    if (!mem) return nullptr;
    auto* slab = new (mem) Slot::Slab{s.slabs};
    s.slabs = slab;
    s.slabNext = static_cast<unsigned char*>(mem) + kHead;
    s.slabLeft = want;
    s.slabChunks = want;
  }
  Chunk* c = new (s.slabNext) Chunk{};
  c->inSlab = true;
  s.slabNext += stride;
  --s.slabLeft;
  return c;
}

Chunk* newChunk(Slot& s, int handle, size_t n) {
  size_t total;
  if (n > static_cast<size_t>(s.chunkSize))
    total = (n + kMpChunkHeader + 1023) / 1024 * 1024;
  else
    total = static_cast<size_t>(s.chunkSize) + kMpChunkHeader;
  Chunk* c = nullptr;
  if (n <= static_cast<size_t>(s.chunkSize)) c = slabChunk(s);
  if (!c && n <= kMpMaxRequest) {
    size_t capacity = total - kMpChunkHeader;
    if (void* mem = vrtGlobalAlloc(HERE, kDataOffset + capacity)) c = new (mem) Chunk{};
  }
  if (!c) {
    if (generalOrMemory()) {
      utTraceMsg(HERE, 11160, {static_cast<unsigned long>(total)});
      utTraceMsg(HERE, 11157, {handle, static_cast<unsigned long>(n)});
    }
    s.flags |= 1;
    g_anyFailed = true;
    return nullptr;
  }
  c->number = s.nextChunk++;
  c->capacity = static_cast<int>(total - kMpChunkHeader);
  c->freeBytes = c->capacity;
  if (!enterChunk(s, c)) {
    if (!c->inSlab) vrtGlobalFree(HERE, c);
    s.flags |= 1;
    g_anyFailed = true;
    return nullptr;
  }
  return c;
}

// Makes c (an indexed chunk, or the current one) the current chunk: the
// current one goes back into the index behind the chunks of its key.
void makeCurrent(Slot& s, Chunk* c) {
  if (s.current == c) return;
  if (s.current) {
    s.currentNode.key() = keyOf(s.current);
    s.current->pos = s.chunks.insert(std::move(s.currentNode));
  }
  s.currentNode = s.chunks.extract(c->pos);
  s.current = c;
  noteIndexMax(s);
}

// The chunk with the least free space that fits n bytes, or none; among
// chunks of equal free space the one that changed first.
Chunk* bestFit(Slot& s, size_t n) {
  if (n > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
  Chunk* cur = s.current;
  const bool curFits = cur && fits(cur, n);
  const FreeKey want{static_cast<int>(n), 0};
  // Most often no indexed chunk has room for n at all.
  if (s.indexMax < want) return curFits ? cur : nullptr;
  auto it = s.chunks.lower_bound(want);
  while (it != s.chunks.end()) {
    // The current chunk comes after every indexed chunk of its key.
    if (curFits && keyOf(cur) < it->first) return cur;
    if (fits(it->second, n)) return it->second;
    it = s.chunks.upper_bound(it->first);  // none of this key fits
  }
  return curFits ? cur : nullptr;
}
// ---------------------------------------------------------------------------
// Tracked allocation

constexpr uint8_t kLeadGuard[4] = {0x88, 0x99, 0xAA, 0xBB};
constexpr uint8_t kTrailGuard[4] = {0xCC, 0xDD, 0xEE, 0xFF};

struct Node {
  Node* next;
  void* block;
  size_t size;
  bool guarded;
  uint8_t listed;
  uint8_t reports;
  char file[32];
  int line;
};

Node* g_nodes = nullptr;
bool g_guard = false;
VrtMemCounters g_count{};
VrtNoMemHandler g_noMemHandler = nullptr;
VrtNoMemAction g_noMemAction = nullptr;

const char* baseName(const char* file) {
  if (!file) return "";
  const char* slash = std::strrchr(file, '/');
  return slash ? slash + 1 : file;
}

void traceCall(const char* what, size_t size, const void* block, const char* file, int line) {
  if (!flagOn(kUtFlagMemory)) return;
  utTraceText(HERE, utFormat("%s %lu bytes at %lx for %.8s(%4.4u)\n", what, static_cast<unsigned long>(size),
                             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(block)), baseName(file), static_cast<unsigned>(line)));
}

// Allocates with the out-of-memory handler's retries.
void* rawAlloc(size_t size, bool zero) {
  for (;;) {
    void* p = zero ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
    if (p) return p;
    if (!g_noMemHandler || size == 0) return nullptr;
    int answer = g_noMemHandler(size);
    if (answer == 1) return nullptr;
    if (answer == 2 && g_noMemAction) g_noMemAction();
  }
}

void writeGuards(uint8_t* raw, size_t size) {
  std::memcpy(raw, kLeadGuard, 4);
  std::memcpy(raw + 4 + size, kTrailGuard, 4);
}

void track(void* block, size_t size, bool guarded, const char* file, int line) {
  ++g_count.allocations;
  g_count.bytesAllocated += size;
  auto* n = static_cast<Node*>(std::malloc(sizeof(Node)));
  if (!n) return;  // the block stays untracked
  n->next = g_nodes;
  n->block = block;
  n->size = size;
  n->guarded = guarded;
  n->listed = 0;
  n->reports = 0;
  std::snprintf(n->file, sizeof n->file, "%s", baseName(file));
  n->line = line;
  g_nodes = n;
  ++g_count.held;
  if (guarded) g_count.bytesHeld += size;
}

// Unlinks the node of block; returns it (caller frees) or null.
Node* untrack(void* block) {
  Node** pp = &g_nodes;
  while (*pp && (*pp)->block != block) pp = &(*pp)->next;
  Node* n = *pp;
  if (!n) return nullptr;
  *pp = n->next;
  --g_count.held;
  if (n->guarded) g_count.bytesHeld -= n->size;
  return n;
}

void* allocTracked(const char* what, const char* file, int line, size_t size, bool zero) {
  if (g_guard) vrtMemCheck();
  bool guarded = g_guard;
  if (size > SIZE_MAX - 8) return nullptr;
  auto* raw = static_cast<uint8_t*>(rawAlloc(size + (guarded ? 8 : 0), zero));
  if (!raw) return nullptr;
  void* block = raw;
  if (guarded) {
    writeGuards(raw, size);
    block = raw + 4;
  }
  traceCall(what, size, block, file, line);
  track(block, size, guarded, file, line);
  return block;
}

void* rawOf(void* block, bool guarded) { return guarded ? static_cast<uint8_t*>(block) - 4 : block; }

}  // namespace

// ---------------------------------------------------------------------------
// Pools

int mpCreate(int kilobytes) {
  if (!g_table) {
    g_table = new (std::nothrow) Slot[kMpMaxPools];
    if (!g_table) {
      utLogMsg(HERE, kUtFlagMemory, 11150);
      return -1;
    }
  }
  for (int h = 1; h < kMpMaxPools; ++h) {
    Slot& s = g_table[h];
    if (s.chunkSize != 0) continue;
    int k = kilobytes <= 1 ? 1 : kilobytes;
    if (k > static_cast<int>(kMpMaxRequest / 1024)) k = static_cast<int>(kMpMaxRequest / 1024);
    s.chunkSize = k * 1024 - kMpChunkHeader;
    s.chunks.clear();
    s.indexMax = FreeKey{-1, 0};
    s.current = nullptr;
    s.currentNode = FreeIndex::node_type();
    s.nextChunk = 0;
    s.flags = 0;
    if (flagOn(kUtFlagMemory)) utTraceMsg(HERE, 11151, {h, s.chunkSize});
    return h;
  }
  if (generalOrMemory()) utTraceMsg(HERE, 11152);
  return -1;
}

namespace {

// The trace of a carved block, apart from the carving: a pool hands out
// many small blocks, most of them with the trace off.
[[gnu::noinline]] void traceCarved(int handle, size_t bytes) {
  utTraceMsg(HERE, 11158, {static_cast<unsigned long>(bytes), handle});
}

// Carves a block of n bytes from c, the chosen chunk of the pool, at
// `used` bytes into its data and `pad` bytes on.
inline void* carveAt(Chunk* c, int handle, size_t bytes, size_t used, size_t pad) {
  void* block = dataOf(c) + used + pad;
  c->freeBytes -= static_cast<int>(pad + bytes);
  if (flagOn(kUtFlagMemory)) traceCarved(handle, bytes);
  return block;
}
inline void* carve(Chunk* c, int handle, size_t bytes) {
  const size_t used = usedOf(c);
  return carveAt(c, handle, bytes, used, padFor(used, bytes));
}

// A request with every check made and the best fit searched for.
[[gnu::noinline]] void* allocChecked(Slot* s, int handle, size_t bytes) {
  if (s && (s->flags & 1)) return nullptr;
  if (bytes == 0) {
    if (generalOrMemory()) utTraceMsg(HERE, 11155, {handle});
    return nullptr;
  }
  if (!s || s->chunkSize == 0) {
    if (generalOrMemory()) utTraceMsg(HERE, 11156, {handle});
    return nullptr;
  }
  Chunk* c = bestFit(*s, bytes);
  if (!c) {
    c = newChunk(*s, handle, bytes);
    if (!c) return nullptr;
  }
  makeCurrent(*s, c);
  return carve(c, handle, bytes);
}

}  // namespace

void* mpAlloc(int handle, size_t bytes) {
  Slot* s = slotOf(handle);
  // Most requests of a sound pool go on into the current chunk, when no
  // indexed chunk has room for them at all: that chunk is the best fit.
  if (s && (s->flags & 1) == 0 && bytes != 0 &&
      bytes <= static_cast<size_t>(std::numeric_limits<int>::max())) {
    if (Chunk* cur = s->current) {
      const size_t used = usedOf(cur);
      const size_t pad = padFor(used, bytes);
      if (static_cast<size_t>(cur->freeBytes) >= pad + bytes && s->indexMax < FreeKey{static_cast<int>(bytes), 0})
        return carveAt(cur, handle, bytes, used, pad);
    }
  }
  return allocChecked(s, handle, bytes);
}

char* mpStrdup(int handle, const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto* p = static_cast<char*>(mpAlloc(handle, n));
  if (!p) {
    if (generalOrMemory()) utTraceMsg(HERE, 11159, {text, handle});
    return nullptr;
  }
  std::memcpy(p, text, n);
  return p;
}

int mpDestroy(int handle) {
  Slot* s = slotOf(handle);
  if (!s) return -1;
  if (s->chunkSize == 0) {
    if (generalOrMemory()) utTraceMsg(HERE, 11153, {handle});
    return -1;
  }
  if (flagOn(kUtFlagMemory)) {
    utTraceMsg(HERE, 11154, {handle, 32});
    mpStats(handle);
  }
  forEachMostFree(*s, [](Chunk* c) {
    if (!c->inSlab) vrtGlobalFree(HERE, c);
    YieldHook(0);
  });
  for (Slot::Slab* b = s->slabs; b != nullptr;) {
    Slot::Slab* next = b->next;
    vrtGlobalFree(HERE, b);
    b = next;
  }
  // Only the destroyed pool forgets its failure: another pool that failed
  // keeps refusing until it is destroyed itself, so its reply is never
  // half-stored without notice. The process-wide mark stays while any pool
  // still has its failure bit.
  *s = Slot{};
  if (g_anyFailed) {
    g_anyFailed = false;
    for (int h = 1; h < kMpMaxPools; ++h)
      if (g_table[h].flags & 1) g_anyFailed = true;
  }
  return 0;
}

int mpFailed(int handle) {
  Slot* s = slotOf(handle);
  return s && (s->flags & 1) ? -1 : 0;
}

bool mpAnyFailed() { return g_anyFailed; }

void mpDestroyAll() {
  if (!g_table) return;
  for (int h = 1; h < kMpMaxPools; ++h)
    if (g_table[h].chunkSize != 0) mpDestroy(h);
  delete[] g_table;
  g_table = nullptr;
  g_anyFailed = false;
}

void mpStats(int handle) {
  Slot* s = slotOf(handle);
  if (!s || s->chunkSize == 0 || !flagOn(kUtFlagMemory)) return;
  utTraceMsg(HERE, 11161, {s->chunkSize, 45});
  unsigned long system = 0, capacity = 0, freeBytes = 0;
  forEachMostFree(*s, [&](const Chunk* c) {
    utTraceMsg(HERE, 11162, {c->number, c->capacity, c->freeBytes});
    system += static_cast<unsigned long>(c->capacity) + kMpChunkHeader;
    capacity += static_cast<unsigned long>(c->capacity);
    freeBytes += static_cast<unsigned long>(c->freeBytes);
  });
  utTraceMsg(HERE, 11163, {system, capacity, freeBytes, capacity - freeBytes});
}

int mpChunks(int handle, MpChunkInfo* out, int max) {
  Slot* s = slotOf(handle);
  if (!s || s->chunkSize == 0) return -1;
  int n = 0;
  forEachMostFree(*s, [&](const Chunk* c) {
    if (out && n < max) out[n] = {c->number, c->capacity, c->freeBytes};
    ++n;
  });
  return n;
}

// ---------------------------------------------------------------------------
// Tracked allocation

void* vrtMalloc(const char* file, int line, size_t size) { return allocTracked("Malloc'ed", file, line, size, false); }

void* vrtCalloc(const char* file, int line, size_t count, size_t size) {
  if (count == 0) return nullptr;
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return allocTracked("Calloc'ed", file, line, count * size, true);
}

char* vrtStrdup(const char* file, int line, const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto* p = static_cast<char*>(allocTracked("Strdup'ed", file, line, n, false));
  if (p) std::memcpy(p, text, n);
  return p;
}

void* vrtRealloc(const char* file, int line, void* block, size_t size) {
  if (!block) return nullptr;
  if (g_guard) vrtMemCheck();
  if (size > SIZE_MAX - 8) return nullptr;
  Node* n = untrack(block);
  bool guarded = n ? n->guarded : g_guard;
  void* raw = rawOf(block, guarded);
  void* grown = std::realloc(raw, size + (guarded ? 8 : 0));
  if (!grown) {
    // The old block stays valid: keep tracking it.
    if (n) {
      n->next = g_nodes;
      g_nodes = n;
      ++g_count.held;
      if (n->guarded) g_count.bytesHeld += n->size;
    }
    return nullptr;
  }
  std::free(n);
  void* result = grown;
  if (guarded) {
    writeGuards(static_cast<uint8_t*>(grown), size);
    result = static_cast<uint8_t*>(grown) + 4;
  }
  traceCall("Realloc'ed", size, result, file, line);
  track(result, size, guarded, file, line);
  return result;
}

void vrtFree(const char* file, int line, void* block) {
  if (!block) return;
  if (g_guard) vrtMemCheck();
  Node* n = untrack(block);
  bool guarded = n ? n->guarded : g_guard;
  std::free(n);
  if (flagOn(kUtFlagMemory))
    utTraceText(HERE, utFormat("Free'ed block at %lx for %.8s(%4.4u)\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(block)),
                               baseName(file), static_cast<unsigned>(line)));
  ++g_count.frees;
  std::free(rawOf(block, guarded));
}

int vrtMemCheck() {
  int bad = 0;
  for (Node* n = g_nodes; n; n = n->next) {
    if (!n->guarded) continue;
    auto* b = static_cast<uint8_t*>(n->block);
    if (std::memcmp(b - 4, kLeadGuard, 4) != 0 || std::memcmp(b + n->size, kTrailGuard, 4) != 0) {
      vrtDebugBreak(n->block);
      ++bad;
    }
  }
  return bad;
}

void vrtDebugBreak(const void* block) {
  utLogText(HERE, kUtFlagMemory,
            utFormat("vrtDebugBreak(): Memory block %lx is corrupted\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(block))));
}

void vrtMemDebugOn() { g_guard = true; }

void vrtMemStats() {
  if (!flagOn(kUtFlagMemory)) return;
  long held = g_count.held;
  utTraceMsg(HERE, 10511, {held});
  utTraceMsg(HERE, 10512, {8});
  utTraceMsg(HERE, 10513, {held * 8});
  utTraceMsg(HERE, 10514,
             {g_count.allocations ? static_cast<unsigned long long>(g_count.bytesAllocated / g_count.allocations) : 0ULL});
  utTraceMsg(HERE, 10515, {g_count.allocations});
  utTraceMsg(HERE, 10516, {g_count.bytesAllocated});
  utTraceMsg(HERE, 10517, {g_count.frees});
  if (!g_guard) return;
  utTraceMsg(HERE, 10519, {g_count.bytesHeld});
  for (Node* n = g_nodes; n; n = n->next) {
    if (!n->guarded) continue;
    if (!n->listed) {
      n->listed = 1;
      utTraceMsg(HERE, 11410);
    } else {
      utTraceMsg(HERE, 11411, {static_cast<unsigned>(++n->reports)});
    }
    utTraceMsg(HERE, 11412, {static_cast<unsigned long>(reinterpret_cast<uintptr_t>(n->block))});
    utTraceMsg(HERE, 11413, {static_cast<unsigned long>(n->size)});
    utTraceMsg(HERE, 11414, {n->file});
    utTraceMsg(HERE, 11415, {n->line});
  }
  utTraceMsg(HERE, 11416);
}

void vrtMemFreeAll() {
  while (g_nodes) {
    Node* n = g_nodes;
    g_nodes = n->next;
    std::free(rawOf(n->block, n->guarded));
    ++g_count.frees;
    std::free(n);
  }
  g_count.held = 0;
  g_count.bytesHeld = 0;
}

void vrtSetNoMemHandler(VrtNoMemHandler handler) { g_noMemHandler = handler; }
void vrtSetNoMemAction(VrtNoMemAction action) { g_noMemAction = action; }

VrtMemCounters vrtMemCounters() { return g_count; }

void* vrtGlobalAlloc(const char*, int, size_t bytes) { return ::operator new(bytes ? bytes : 1, std::nothrow); }

void* vrtGlobalCalloc(const char*, int, size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  size_t n = count * size;
  void* p = ::operator new(n ? n : 1, std::nothrow);
  if (p) std::memset(p, 0, n);
  return p;
}

void vrtGlobalFree(const char*, int, void* block) {
  if (block) ::operator delete(block);
}
