/*
 * Tests a chunked memory pool reached through integer handles, and the tracked allocation calls
 * beside it. The pool tests allocate and then read back from the chunk listing how much room is
 * left, so they pin down exact sizes and not just success. Pools, allocation counters and handlers
 * belong to the whole process: the fixture destroys the pools around each test, and the tracked
 * tests compare counters by difference.
 */
#include "session/mempool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "session/util.h"

namespace {

// Destroying the pools first makes the handle numbers predictable: mpCreate starts again at 1,
// which HandlesRunOutAndAreReused relies on.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { mpDestroyAll(); }
  void TearDown() override { mpDestroyAll(); }

  // Cuts the list to the number mpChunks reports and gives an empty one when that is negative. The
  // 64 entries are enough for the small pools here; the test with hundreds of chunks brings its
  // own buffer.
  static std::vector<MpChunkInfo> chunks(int h) {
    std::vector<MpChunkInfo> v(64);
    int n = mpChunks(h, v.data(), static_cast<int>(v.size()));
    v.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return v;
  }
};

// A pool made with 1 has chunks of 1024 bytes, 16 of them not usable, which leaves 1008. Ten
// blocks of 100 take 1000 and leave 8, too few for another, so 100 blocks need exactly ten chunks.
TEST_F(PoolTest, HundredBlocksFillTenChunks) {
  int h = mpCreate(1);
  ASSERT_GE(h, 1);
  std::vector<char*> blocks;
  for (int i = 0; i < 100; ++i) {
    auto* p = static_cast<char*>(mpAlloc(h, 100));
    ASSERT_NE(p, nullptr);
    std::memset(p, i, 100);
    blocks.push_back(p);
  }
  auto list = chunks(h);
  ASSERT_EQ(list.size(), 10u);
  for (const auto& c : list) {
    EXPECT_EQ(c.capacity, 1008);
    EXPECT_EQ(c.freeBytes, 8);
  }
  // Blocks of one chunk lie back to back, in the order of the requests.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(blocks[i], blocks[i - 1] + 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(blocks[i][99], static_cast<char>(i));
  EXPECT_EQ(mpDestroy(h), 0);
}

// A long reply: thousands of blocks over hundreds of chunks, some requests
// larger than a chunk among them. Every chunk keeps its number and size,
// and no block overlaps another.
TEST_F(PoolTest, ManyChunksKeepTheirNumbersAndSizesAndTheirBlocksApart) {
  int h = mpCreate(2);
  ASSERT_GE(h, 1);
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  for (int i = 0; i < 3000; ++i) {
    // Sizes run from 200 to 499, with 5000 at each multiple of 97. For i below 3000 these are 0,
    // 97 and so on up to 2910, which makes 31.
    const size_t n = i % 97 == 0 ? 5000 : 200 + static_cast<size_t>(i % 300);
    auto* p = static_cast<unsigned char*>(mpAlloc(h, n));
    ASSERT_NE(p, nullptr) << i;
    std::memset(p, i & 0xff, n);
    blocks.emplace_back(p, n);
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t k = 0; k < blocks[i].second; ++k)
      ASSERT_EQ(blocks[i].first[k], static_cast<unsigned char>(i & 0xff)) << "block " << i;
  std::vector<MpChunkInfo> v(4096);
  const int n = mpChunks(h, v.data(), static_cast<int>(v.size()));
  ASSERT_GT(n, 200);
  std::vector<bool> seen(static_cast<size_t>(n));
  int large = 0;
  for (int k = 0; k < n; ++k) {
    const MpChunkInfo& c = v[static_cast<size_t>(k)];
    ASSERT_GE(c.number, 0);
    ASSERT_LT(c.number, n);
    EXPECT_FALSE(seen[static_cast<size_t>(c.number)]);
    seen[static_cast<size_t>(c.number)] = true;
    // 5000 bytes and the 16 of overhead make 5016, rounded up to 5120, the next multiple of 1024.
    // The other chunks have the pool's regular 2048.
    if (c.capacity == 5120 - 16)
      ++large;
    else
      EXPECT_EQ(c.capacity, 2048 - 16);
  }
  EXPECT_EQ(large, 31);  // one chunk of its own per request larger than a chunk
  EXPECT_EQ(mpDestroy(h), 0);
}

// 3000 + 16 is rounded up to 3072, so 3056 bytes are usable and 56 stay free. The request of 50
// goes into that rest, leaving 6, and no second chunk appears.
TEST_F(PoolTest, LargeRequestGetsItsOwnChunkWhoseRestServesSmallOnes) {
  int h = mpCreate(1);
  ASSERT_NE(mpAlloc(h, 3000), nullptr);
  auto list = chunks(h);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].capacity, 3072 - 16);
  EXPECT_EQ(list[0].freeBytes, 56);
  ASSERT_NE(mpAlloc(h, 50), nullptr);
  list = chunks(h);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].freeBytes, 6);
}

// The listing is sorted by free space, most first, and not by chunk number, so the indexes below
// follow the free bytes noted beside the requests.
TEST_F(PoolTest, BestFitAndOrderByFreeSpace) {
  int h = mpCreate(1);  // 1008 usable
  mpAlloc(h, 1000);     // chunk 0: 8 free
  mpAlloc(h, 496);      // chunk 1: 512 free
  mpAlloc(h, 200);      // chunk 1 (the one that fits): 312 free
  mpAlloc(h, 800);      // chunk 2: 208 free
  auto list = chunks(h);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].freeBytes, 312);
  EXPECT_EQ(list[1].freeBytes, 208);
  EXPECT_EQ(list[2].freeBytes, 8);
  // 200 bytes fit both the 312 and the 208 chunk: the one with least free wins.
  mpAlloc(h, 200);
  list = chunks(h);
  EXPECT_EQ(list[0].freeBytes, 312);
  EXPECT_EQ(list[1].freeBytes, 8);
  EXPECT_EQ(list[2].freeBytes, 8);
  for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1].freeBytes, list[i].freeBytes);
}

// The odd sizes 3 and 1 push the fill position off the boundary, so the block after each is
// aligned only if the pool pads.
TEST_F(PoolTest, BlocksAreAlignedForTheirSize) {
  int h = mpCreate(4);
  ASSERT_NE(mpAlloc(h, 3), nullptr);
  auto* p = mpAlloc(h, 16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
  ASSERT_NE(mpAlloc(h, 1), nullptr);
  auto* q = mpAlloc(h, 12);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 4, 0u);
  // A block's alignment is the largest power of two, at most 8, that
  // divides its size (8 for 0).
  for (size_t n = 0; n <= 40; ++n) {
    size_t want = 8;
    while (want > 1 && n % want != 0) want /= 2;
    EXPECT_EQ(mpBlockAlign(n), want) << n;
  }
}

// Slot 0 is never handed out, so kMpMaxPools - 1 pools can exist at once. With all of them taken,
// freeing 200 leaves one slot, and the next mpCreate must return it.
TEST_F(PoolTest, HandlesRunOutAndAreReused) {
  std::vector<int> handles;
  for (int i = 1; i < kMpMaxPools; ++i) {
    int h = mpCreate(1);
    ASSERT_EQ(h, i);
    handles.push_back(h);
  }
  EXPECT_EQ(mpCreate(1), -1);
  EXPECT_EQ(mpDestroy(200), 0);
  EXPECT_EQ(mpCreate(1), 200);
}

TEST_F(PoolTest, BadRequestsAndHandles) {
  int h = mpCreate(0);
  EXPECT_EQ(mpAlloc(h, 0), nullptr);
  EXPECT_EQ(mpAlloc(h + 1, 10), nullptr);  // a free slot
  EXPECT_EQ(mpAlloc(0, 10), nullptr);
  EXPECT_EQ(mpAlloc(kMpMaxPools, 10), nullptr);
  EXPECT_EQ(mpDestroy(0), -1);
  EXPECT_EQ(mpDestroy(kMpMaxPools), -1);
  EXPECT_EQ(mpDestroy(h), 0);
  EXPECT_EQ(mpDestroy(h), -1);
  EXPECT_EQ(mpFailed(h), 0);
}

TEST_F(PoolTest, StrdupCopiesIntoThePool) {
  int h = mpCreate(1);
  char* s = mpStrdup(h, "hello");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "hello");
  EXPECT_EQ(mpStrdup(h, nullptr), nullptr);
}

// One request above kMpMaxRequest marks the pool as failed, and from then on even a small request
// gets nullptr.
TEST_F(PoolTest, FailedPoolRefusesUntilDestroyed) {
  int a = mpCreate(1);
  int b = mpCreate(1);
  ASSERT_NE(mpAlloc(a, 10), nullptr);
  EXPECT_EQ(mpAlloc(a, kMpMaxRequest + 1), nullptr);
  EXPECT_EQ(mpFailed(a), -1);
  EXPECT_TRUE(mpAnyFailed());
  EXPECT_EQ(mpAlloc(a, 10), nullptr);
  // Another pool is unaffected, and destroying it does not revive the failed one.
  EXPECT_NE(mpAlloc(b, 10), nullptr);
  EXPECT_EQ(mpDestroy(b), 0);
  EXPECT_EQ(mpFailed(a), -1);
  EXPECT_EQ(mpAlloc(a, 10), nullptr);
  EXPECT_TRUE(mpAnyFailed());
  EXPECT_EQ(mpDestroy(a), 0);
  EXPECT_FALSE(mpAnyFailed());
  int c = mpCreate(1);
  EXPECT_EQ(mpFailed(c), 0);
  EXPECT_NE(mpAlloc(c, 10), nullptr);
}

TEST(TrackedAlloc, CountsAndEdgeCases) {
  VrtMemCounters before = vrtMemCounters();
  void* p = VRT_MALLOC(40);
  ASSERT_NE(p, nullptr);
  auto* z = static_cast<uint8_t*>(VRT_CALLOC(4, 8));
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(z[i], 0);
  char* s = VRT_STRDUP("text");
  EXPECT_STREQ(s, "text");
  s = static_cast<char*>(VRT_REALLOC(s, 100));
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "text");
  VrtMemCounters mid = vrtMemCounters();
  // Malloc, calloc, strdup and realloc are four allocations, but realloc replaces the strdup
  // block, so three blocks are held.
  EXPECT_EQ(mid.held - before.held, 3);
  EXPECT_EQ(mid.allocations - before.allocations, 4);
  VRT_FREE(p);
  VRT_FREE(z);
  VRT_FREE(s);
  VRT_FREE(nullptr);
  VrtMemCounters after = vrtMemCounters();
  EXPECT_EQ(after.held, before.held);
  EXPECT_EQ(after.frees - before.frees, 3);
  EXPECT_EQ(VRT_CALLOC(0, 8), nullptr);
  EXPECT_EQ(VRT_STRDUP(nullptr), nullptr);
  EXPECT_EQ(VRT_REALLOC(nullptr, 8), nullptr);
}

int g_handlerCalls = 0;
int g_actionCalls = 0;

TEST(TrackedAlloc, NoMemoryHandlerRetriesAndGivesUp) {
  // Returning 2 asks for another try and 1 gives up, so the handler runs twice and the action
  // once.
  vrtSetNoMemHandler([](size_t) { return ++g_handlerCalls == 1 ? 2 : 1; });
  vrtSetNoMemAction([] { ++g_actionCalls; });
  // A request of 2 to the power of 62 bytes cannot be met, so the handler is sure to run.
  void* p = vrtMalloc(__FILE__, __LINE__, size_t(1) << 62);
  vrtSetNoMemHandler(nullptr);
  vrtSetNoMemAction(nullptr);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(g_handlerCalls, 2);
  EXPECT_EQ(g_actionCalls, 1);
}

std::string g_log;

TEST(TrackedAlloc, GuardModeReportsAWritePastTheBlock) {
  UtDiag diag;
  diag.logText = [](const char*, int, int, std::string_view text) { g_log += text; };
  utSetDiag(diag);
  void* plain = VRT_MALLOC(8);  // made before guard mode: keeps its own framing
  vrtMemDebugOn();
  auto* p = static_cast<char*>(VRT_MALLOC(10));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(vrtMemCheck(), 0);
  p[10] = 'x';  // one byte past the block, onto the trailing guard
  void* q = VRT_MALLOC(4);  // the next tracked call checks every block
  EXPECT_NE(g_log.find("is corrupted"), std::string::npos);
  // The check gives 1 while the damaged block exists and 0 again once p is freed.
  EXPECT_EQ(vrtMemCheck(), 1);
  VRT_FREE(p);
  VRT_FREE(q);
  VRT_FREE(plain);
  EXPECT_EQ(vrtMemCheck(), 0);
  utSetDiag(UtDiag{});
}

}  // namespace
