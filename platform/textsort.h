// Stable sorts of long lists of texts by their bytes, as they are or each
// folded to lower case: every text keyed by 16 of its bytes packed into two
// numbers, and the texts tied in those keyed again from where they part,
// so that texts sharing a long beginning sort by the bytes where they
// differ, never compared whole. The list view's header sort and the list
// box filled at once both sort with them.
// Plain C++ (no toolkit).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vrt::textsort {

// Whether bytes compare as they are or each folded to lower case.
enum class Case { Exact, Folded };

// The folding of every byte to lower case a sort compares by, taken into a
// table once per sort: a long list's keys fold many bytes, and a call per
// byte would cost more than the rest of their making.
struct LowerBytes {
  unsigned char of[256];
  // The C library's tolower by the locale in force (strcasecmp's).
  static LowerBytes OfLocale();
  // A to Z to a to z, every other byte as it is (QString::compare's
  // folding of ASCII without regard to case).
  static LowerBytes Ascii();
  // Whether two bytes are alike by the case rule.
  template <Case C>
  bool Alike(unsigned char a, unsigned char b) const {
    if constexpr (C == Case::Folded) {
      return a == b || of[a] == of[b];
    } else {
      return a == b;
    }
  }
};

// A text's key: 16 bytes of the text (each folded for Case::Folded) as two
// numbers that compare as the bytes do, the text itself (read up to its
// first 0 byte) and its place in the list. The bytes are its first, or
// (SortTextKeys) those from where the texts it is sorted among part. The
// comparisons of a long list end within the keys, without reading the
// texts scattered in memory.
#pragma pack(push, 4)
struct TextKey {
  std::uint64_t head[2];
  const char* text;
  std::uint32_t place;
  int item() const { return static_cast<int>(place); }
};
#pragma pack(pop)
static_assert(sizeof(TextKey) == 28);

// Sets a key's head to its text's 16 bytes from `from` on, each folded for
// Case::Folded; the bytes after the text's end stay 0, which sorts before
// any byte of a longer text, as the end of a text does. The text must not
// end before `from`.
template <Case C>
void SetTextHead(TextKey& k, std::size_t from, const LowerBytes& lower) {
  const char* text = k.text + from;
  unsigned char b[16] = {};
  for (std::size_t i = 0; i < sizeof b && text[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    b[i] = C == Case::Folded ? lower.of[c] : c;
  }
  // The first byte the most significant.
  std::uint64_t h[2];
  std::memcpy(h, b, sizeof h);
  if constexpr (std::endian::native == std::endian::little) {
    h[0] = __builtin_bswap64(h[0]);
    h[1] = __builtin_bswap64(h[1]);
  }
  k.head[0] = h[0];
  k.head[1] = h[1];
}

template <Case C>
TextKey MakeTextKey(const char* text, int place, const LowerBytes& lower) {
  TextKey k{{0, 0}, text != nullptr ? text : "", static_cast<std::uint32_t>(place)};
  SetTextHead<C>(k, 0, lower);
  return k;
}

// Whether a key's head holds the last of its text (its last byte is 0):
// keys alike that far then have equal texts.
inline bool TextEndsInHead(const TextKey& k) { return (k.head[1] & 0xff) == 0; }

// "a before b" on keys made at the texts' first byte: the texts' bytes
// (each folded for Case::Folded) compared in turn, a text that ends first
// first.
template <Case C>
bool TextLess(const TextKey& a, const TextKey& b, const LowerBytes& lower) {
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
  // Alike so far: equal when they ended within the 16 bytes, else their
  // rests decide.
  if (TextEndsInHead(a)) return false;
  const auto* x = reinterpret_cast<const unsigned char*>(a.text + 16);
  const auto* y = reinterpret_cast<const unsigned char*>(b.text + 16);
  for (; *x != 0 && lower.Alike<C>(*x, *y); ++x, ++y) {
  }
  return C == Case::Folded ? lower.of[*x] < lower.of[*y] : *x < *y;
}

// How far the texts of n keys, alike by the case rule before `from` and
// none ended before it, go on alike from `from`: the number of bytes, and
// whether the texts all end there (they are equal). Each text is read
// once, up to where it parts from the first.
struct SharedRun {
  std::size_t bytes = 0;
  bool equal = false;
};
template <Case C>
SharedRun SharedFrom(const TextKey* k, std::size_t n, std::size_t from, const LowerBytes& lower) {
  const auto* first = reinterpret_cast<const unsigned char*>(k[0].text + from);
  std::size_t shared = static_cast<std::size_t>(-1);
  bool equal = true;
  for (std::size_t j = 1; j < n; ++j) {
    const auto* t = reinterpret_cast<const unsigned char*>(k[j].text + from);
    std::size_t i = 0;
    while (i < shared && first[i] != 0 && lower.Alike<C>(first[i], t[i])) ++i;
    shared = std::min(shared, i);
    // Stopped at the first text's end and this one's too: the two are equal.
    if (first[i] != 0 || t[i] != 0) equal = false;
  }
  return {n > 1 ? shared : 0, equal};
}

// Sorts n keys by their heads alone, keys of equal heads in the order they
// came (buffer: room for n keys): by the byte of the heads where they
// first differ (the bytes all of them share skipped at once), each group
// of keys alike in that byte then by the next, and so on; a group already
// in order, or of a few keys, is sorted without it. Each key is moved a
// few times, not once per halving of the list as a merge sort moves it.
void SortByHeads(TextKey* keys, std::size_t n, TextKey* buffer);

// Sorts keys made by MakeTextKey into their texts' order (TextLess), keys
// of equal texts in the order they came: by their heads first; then each
// run of keys alike in their heads whose texts go on is keyed again with
// the 16 bytes from where its texts part (the bytes they all share beyond
// the heads are skipped at once: texts equal to the end keep their order)
// and sorted in turn, and so on. Texts sharing a long beginning thus sort
// by the bytes where they part, each byte of a text read at most twice,
// texts never compared whole.
template <Case C>
void SortTextKeys(std::vector<TextKey>& keys, std::vector<TextKey>& buffer, const LowerBytes& lower) {
  if (buffer.size() < keys.size()) buffer.resize(keys.size());
  // Ranges of keys still to sort, with where in their texts their heads
  // are to be taken from (0: taken already).
  struct Range {
    std::size_t lo, hi, from;
  };
  std::vector<Range> todo{{0, keys.size(), 0}};
  TextKey* const k = keys.data();
  while (!todo.empty()) {
    Range r = todo.back();
    todo.pop_back();
    if (r.from != 0) {
      const SharedRun shared = SharedFrom<C>(k + r.lo, r.hi - r.lo, r.from, lower);
      if (shared.equal) continue;
      r.from += shared.bytes;
      for (std::size_t i = r.lo; i < r.hi; ++i) SetTextHead<C>(k[i], r.from, lower);
    }
    SortByHeads(k + r.lo, r.hi - r.lo, buffer.data());
    for (std::size_t i = r.lo, j = r.lo; i < r.hi; i = j) {
      j = i + 1;
      while (j < r.hi && k[j].head[0] == k[i].head[0] && k[j].head[1] == k[i].head[1]) ++j;
      if (j - i > 1 && !TextEndsInHead(k[i])) todo.push_back({i, j, r.from + 16});
    }
  }
}

// Copies of texts kept together in large blocks, not in a block of the
// heap each; each copy is followed by a 0 byte and stays where it is as
// long as the blocks are kept.
class TextBlocks {
 public:
  std::string_view Keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> m_blocks;
  char* m_free = nullptr;  // in the last block
  std::size_t m_left = 0;  // bytes from there to its end
};

// The places of texts of ASCII characters other than 0 in the order of
// QString::compare without regard to case (their bytes with A to Z taken
// as a to z, a text that is the beginning of another before it), equal
// ones in the order given.
std::vector<std::size_t> SortedAsciiNoCase(std::span<const std::string_view> texts);

}  // namespace vrt::textsort
