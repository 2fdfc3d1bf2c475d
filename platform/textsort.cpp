#include "platform/textsort.h"

#include <algorithm>
#include <bit>

namespace vrt::textsort {

namespace {

bool HeadLess(const TextKey& a, const TextKey& b) {
  return a.head[0] != b.head[0] ? a.head[0] < b.head[0] : a.head[1] < b.head[1];
}

// Byte b (0 the first) of a key's head.
unsigned HeadByte(const TextKey& k, std::size_t b) {
  const std::uint64_t word = b < 8 ? k.head[0] : k.head[1];
  return static_cast<unsigned>(word >> (56 - 8 * (b % 8))) & 0xff;
}

}  // namespace

void SortByHeads(TextKey* const a, const std::size_t n, TextKey* const buffer) {
  constexpr std::size_t kFew = 32;
  if (n <= kFew) {
    // By insertion: a key moves back only past larger ones.
    for (std::size_t i = 1; i < n; ++i) {
      const TextKey x = a[i];
      std::size_t j = i;
      for (; j > 0 && HeadLess(x, a[j - 1]); --j) a[j] = a[j - 1];
      a[j] = x;
    }
    return;
  }
  std::size_t i = 1;
  while (i < n && !HeadLess(a[i], a[i - 1])) ++i;
  if (i == n) return;  // in order already (heads all alike among them)
  // The first byte where any two heads differ.
  std::uint64_t apart[2] = {0, 0};
  for (std::size_t k = 1; k < n; ++k) {
    apart[0] |= a[k].head[0] ^ a[0].head[0];
    apart[1] |= a[k].head[1] ^ a[0].head[1];
  }
  const std::size_t b = apart[0] != 0 ? static_cast<std::size_t>(std::countl_zero(apart[0])) / 8
                                      : 8 + static_cast<std::size_t>(std::countl_zero(apart[1])) / 8;
  // The keys by that byte, in the order they came within each value.
  std::size_t count[256] = {};
  for (std::size_t k = 0; k < n; ++k) ++count[HeadByte(a[k], b)];
  std::size_t at[256];
  for (std::size_t c = 0, sum = 0; c < 256; ++c) {
    at[c] = sum;
    sum += count[c];
  }
  for (std::size_t k = 0; k < n; ++k) buffer[at[HeadByte(a[k], b)]++] = a[k];
  std::copy(buffer, buffer + n, a);
  if (b + 1 == sizeof(TextKey::head)) return;
  for (std::size_t c = 0, lo = 0; c < 256; lo += count[c++]) {
    if (count[c] > 1) SortByHeads(a + lo, count[c], buffer + lo);
  }
}

char* TextBlocks::Room(std::size_t bytes) {
  // Blocks well below the size from which the heap maps memory of the
  // system's for each: what a long list's texts took stays at hand for
  // what comes next.
  const std::size_t need = bytes + 1;
  if (m_left < need) {
    if (need <= kBlock && m_used < m_blocks.size()) {
      // A block kept from before.
    } else {
      const std::size_t size = std::max(kBlock, need);
      m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(m_used),
                      Block{std::make_unique_for_overwrite<char[]>(size), size});
    }
    Block& block = m_blocks[m_used++];
    m_free = block.bytes.get();
    m_left = block.size;
  }
  char* const at = m_free;
  at[bytes] = '\0';
  m_free += need;
  m_left -= need;
  return at;
}

void TextBlocks::Reuse() {
  // A block of a text larger than a block goes.
  std::erase_if(m_blocks, [](const Block& b) { return b.size != kBlock; });
  m_used = 0;
  m_free = nullptr;
  m_left = 0;
}

std::string_view TextBlocks::Keep(std::string_view text) {
  char* const at = Room(text.size());
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

std::string_view TextBlocks::KeepRanks(std::string_view text) {
  const std::size_t n = text.size();
  char* const at = Room(n);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const auto rank = [at, in](std::size_t i) { at[i] = static_cast<char>(kCaseBlindRank[in[i]]); };
  // Eight bytes a turn: a long list's texts are copied byte by byte, and
  // the loop's own steps would cost as much as the copying.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    rank(i);
    rank(i + 1);
    rank(i + 2);
    rank(i + 3);
    rank(i + 4);
    rank(i + 5);
    rank(i + 6);
    rank(i + 7);
  }
  for (; i < n; ++i) rank(i);
  return {at, n};
}

}  // namespace vrt::textsort
