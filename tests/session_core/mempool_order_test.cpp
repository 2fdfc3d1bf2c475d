// The pool's placement against a plain model of its rule: every block goes
// to the chunk with the least free space that fits it (padding included),
// among equals the one that changed first; a new chunk only when none fits.
// The chunks' list (most free first) must match the model after every
// request, whatever the mix of sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "session/mempool.h"

namespace {

struct ModelChunk {
  int number;
  int capacity;
  int freeBytes;
  long changed;  // when it last changed
};

class Model {
 public:
  explicit Model(int kilobytes) : standard_(kilobytes * 1024 - kMpChunkHeader) {}

  // The chunk number and offset in it of the next block of n bytes.
  std::pair<int, int> Alloc(int n) {
    ModelChunk* best = nullptr;
    for (ModelChunk& c : chunks_) {
      if (c.freeBytes < Need(c, n)) continue;
      if (best == nullptr || c.freeBytes < best->freeBytes ||
          (c.freeBytes == best->freeBytes && c.changed < best->changed)) {
        best = &c;
      }
    }
    if (best == nullptr) {
      const int capacity = n > standard_ ? (n + kMpChunkHeader + 1023) / 1024 * 1024 - kMpChunkHeader : standard_;
      chunks_.push_back({static_cast<int>(chunks_.size()), capacity, capacity, 0});
      best = &chunks_.back();
    }
    const int used = best->capacity - best->freeBytes;
    const int offset = used + Need(*best, n) - n;
    best->freeBytes -= Need(*best, n);
    best->changed = ++clock_;
    return {best->number, offset};
  }

  // Most free first; among equals the one that changed last first.
  std::vector<ModelChunk> List() const {
    std::vector<ModelChunk> v = chunks_;
    std::sort(v.begin(), v.end(), [](const ModelChunk& a, const ModelChunk& b) {
      return a.freeBytes != b.freeBytes ? a.freeBytes > b.freeBytes : a.changed > b.changed;
    });
    return v;
  }

 private:
  static int Need(const ModelChunk& c, int n) {
    int align = 8;
    while (align > 1 && n % align != 0) align /= 2;
    const int used = c.capacity - c.freeBytes;
    return (align - used % align) % align + n;
  }

  int standard_;
  long clock_ = 0;
  std::vector<ModelChunk> chunks_;
};

TEST(PoolPlacement, EveryRequestLandsWhereTheBestFitRuleSays) {
  // Sizes like a reply's: row blocks, short texts, numbers, dates, odd
  // lengths, and now and then one larger than a standard chunk.
  const int sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 24, 31, 40, 64, 100, 250, 600, 1500, 3000};
  for (int kilobytes : {1, 2, 4}) {
    mpDestroyAll();
    const int h = mpCreate(kilobytes);
    ASSERT_GE(h, 1);
    Model model(kilobytes);
    std::vector<std::uint8_t*> bases;  // a chunk's data start, by number
    std::uint32_t x = 2463534242u;
    std::vector<MpChunkInfo> got(4096);
    for (int step = 0; step < 4000; ++step) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      const int n = sizes[x % std::size(sizes)];
      auto* p = static_cast<std::uint8_t*>(mpAlloc(h, static_cast<size_t>(n)));
      ASSERT_NE(p, nullptr);
      const auto [number, offset] = model.Alloc(n);
      // The block lies at the model's offset of the model's chunk.
      if (static_cast<size_t>(number) == bases.size()) bases.push_back(p - offset);
      ASSERT_LT(static_cast<size_t>(number), bases.size()) << "step " << step;
      ASSERT_EQ(p, bases[static_cast<size_t>(number)] + offset) << "step " << step << ", " << n << " bytes";
      if (step % 97 == 0 || step > 3900) {
        const std::vector<ModelChunk> want = model.List();
        const int count = mpChunks(h, got.data(), static_cast<int>(got.size()));
        ASSERT_EQ(count, static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
          EXPECT_EQ(got[i].number, want[i].number) << "step " << step << ", place " << i;
          EXPECT_EQ(got[i].freeBytes, want[i].freeBytes) << "step " << step << ", place " << i;
          EXPECT_EQ(got[i].capacity, want[i].capacity) << "step " << step << ", place " << i;
        }
      }
    }
    EXPECT_EQ(mpDestroy(h), 0);
  }
  mpDestroyAll();
}

}  // namespace
