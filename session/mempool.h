#pragma once
// Memory pools and tracked allocation.
//
// Pools give many small blocks that are all released together: a server
// reply, a message record's texts. Blocks are carved from chunks one after
// the other; a block is never freed alone. A pool that failed once refuses
// every later request until it is destroyed (mpFailed tells it), so a reply
// is never half-stored without notice.
//
// Blocks are aligned to the largest power of two (at most 8) that divides
// their size, so an array of any type of alignment up to 8 may live in a
// pool; blocks whose sizes are multiples of 4 lie back to back.
//
// Tracked allocation wraps the C++ allocator for the library's long-lived
// objects: every block is recorded with the source file and line that asked
// for it; in guard mode each block is framed by guard words checked on every
// tracked call. Use the VRT_MALLOC family of macros to pass file and line.

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Pools

inline constexpr int kMpMaxPools = 512;  // handles 1-511
inline constexpr int kMpChunkHeader = 16;
// Requests above this size fail as a chunk allocation failure would.
inline constexpr size_t kMpMaxRequest = size_t(1) << 30;

// The alignment of a block of n bytes: the largest power of two (at most 8)
// dividing n. A caller that carves one block into several values may place
// each at this alignment of its own size, as separate blocks would lie.
inline constexpr unsigned char kMpAlignOfLow3[8] = {8, 1, 2, 1, 4, 1, 2, 1};  // by n % 8
inline constexpr size_t mpBlockAlign(size_t n) { return kMpAlignOfLow3[n & 7]; }

// Standard chunk of kilobytes * 1024 - 16 usable bytes (0 and 1 give 1008).
// Returns the handle 1-511, or -1.
int mpCreate(int kilobytes);
// A block of bytes from the pool, or nullptr (0 bytes, unknown handle, failed
// pool, allocation failure).
void* mpAlloc(int handle, size_t bytes);
// A copy of text in the pool, or nullptr.
char* mpStrdup(int handle, const char* text);
// 0, or -1 for an unknown handle.
int mpDestroy(int handle);
// -1 when a chunk allocation of the pool has failed, else 0.
int mpFailed(int handle);
// True while any pool has failed and not yet been destroyed.
bool mpAnyFailed();
// Destroys every pool and frees the table.
void mpDestroyAll();
// Traces the pool's chunks under the MEMORY flag.
void mpStats(int handle);

// A view of a pool's chunks, most free first (for statistics and tests).
struct MpChunkInfo {
  int number;
  int capacity;
  int freeBytes;
};
// Fills at most max entries; returns the number of chunks (-1 unknown handle).
int mpChunks(int handle, MpChunkInfo* out, int max);

// ---------------------------------------------------------------------------
// Tracked allocation

void* vrtMalloc(const char* file, int line, size_t size);
void* vrtCalloc(const char* file, int line, size_t count, size_t size);
char* vrtStrdup(const char* file, int line, const char* text);
void* vrtRealloc(const char* file, int line, void* block, size_t size);
void vrtFree(const char* file, int line, void* block);

#define VRT_MALLOC(size) vrtMalloc(__FILE__, __LINE__, (size))
#define VRT_CALLOC(count, size) vrtCalloc(__FILE__, __LINE__, (count), (size))
#define VRT_STRDUP(text) vrtStrdup(__FILE__, __LINE__, (text))
#define VRT_REALLOC(block, size) vrtRealloc(__FILE__, __LINE__, (block), (size))
#define VRT_FREE(block) vrtFree(__FILE__, __LINE__, (block))

// Number of corrupted blocks found (guard mode only, else 0).
int vrtMemCheck();
// Reports a corrupted block to the error log.
void vrtDebugBreak(const void* block);
// Switches guard mode on (blocks allocated before keep their own framing).
void vrtMemDebugOn();
// Traces the counters (and, in guard mode, the blocks held).
void vrtMemStats();
// Frees every tracked block.
void vrtMemFreeAll();

// Out-of-memory hooks: the handler's answer 2 runs the action and tries
// again, 1 gives up, anything else tries again.
using VrtNoMemHandler = int (*)(size_t size);
using VrtNoMemAction = void (*)();
void vrtSetNoMemHandler(VrtNoMemHandler handler);
void vrtSetNoMemAction(VrtNoMemAction action);

struct VrtMemCounters {
  long held;          // blocks held now
  long allocations;   // allocations made
  unsigned long long bytesAllocated;
  long frees;
  unsigned long long bytesHeld;  // guard mode only
};
VrtMemCounters vrtMemCounters();

// The system's fixed-memory allocation (not tracked); a null block is ignored.
void* vrtGlobalAlloc(const char* file, int line, size_t bytes);
void* vrtGlobalCalloc(const char* file, int line, size_t count, size_t size);
void vrtGlobalFree(const char* file, int line, void* block);
