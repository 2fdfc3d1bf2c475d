// Stable sorts of long lists of texts by their bytes, as they are or in the
// client's case-blind order: every text keyed by 16 of its bytes packed
// into two numbers, and the texts tied in those keyed again from where
// they part, so that texts sharing a long beginning sort by the bytes where
// they differ, never compared whole. The order of names (nameorder.h)
// sorts its texts' keys with them, as they are: the list view's header
// sort of text columns and the sorted list box filled at once. Copies of
// texts kept together in large blocks (TextBlocks).
// Plain C++ (no toolkit).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrt::textsort {

// The client's case-blind order of bytes: each byte's rank among the
// characters the bytes stand for (Windows-1252, its five unassigned bytes
// the control characters of the same value), each character folded as the
// toolkit folds it to compare texts without regard to case
// (QChar::toCaseFolded). A capital and its small letter share a rank, "\xD6"
// and "\xF6" as "A" and "a" do; a byte ranks below another when its folded
// character comes first. Texts compared rank by rank, a text that ends
// first first, are thus in the order of QString::compare without regard to
// case, whatever their bytes: the order of names under C, POSIX or a
// locale the toolkit does not know (nameorder.h). Byte 0 ranks 1, before every other byte: rank 0 is no byte's, and
// stands for the end of a text. Worked out once from the toolkit, which the
// platform's tests check it against.
inline constexpr unsigned char kCaseBlindRank[256] = {
    /* 00 */ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
    /* 10 */ 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
    /* 20 */ 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    /* 30 */ 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
    /* 40 */ 65, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
    /* 50 */ 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 66, 67, 68, 69, 70,
    /* 60 */ 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
    /* 70 */ 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102,
    /* 80 */ 195, 103, 184, 176, 187, 191, 188, 189, 177, 192, 174, 193, 173, 104, 175, 105,
    /* 90 */ 106, 182, 183, 185, 186, 190, 180, 181, 178, 196, 174, 194, 173, 107, 175, 172,
    /* A0 */ 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    /* B0 */ 124, 125, 126, 127, 128, 179, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138,
    /* C0 */ 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156,
    /* D0 */ 157, 158, 159, 160, 161, 162, 163, 139, 165, 166, 167, 168, 169, 170, 171, 140,
    /* E0 */ 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156,
    /* F0 */ 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172,
};

// Texts ended by a 0 byte in the case-blind order: negative, 0 or positive
// as a sorts before b, with it or after it.
inline int CompareCaseBlind(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    if (*x == *y) {
      if (*x == 0) return 0;
    } else if (kCaseBlindRank[*x] != kCaseBlindRank[*y]) {
      return kCaseBlindRank[*x] - kCaseBlindRank[*y];
    }
  }
}

// Texts of the lengths given (a 0 byte among their bytes is one more
// byte, before every other) in the case-blind order.
inline int CompareCaseBlind(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y && kCaseBlindRank[x] != kCaseBlindRank[y]) return kCaseBlindRank[x] - kCaseBlindRank[y];
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Whether bytes compare as they are or by their case-blind ranks.
enum class Case { Exact, Blind };

// What a byte compares by under a case rule.
template <Case C>
constexpr unsigned char KeyByte(unsigned char c) {
  return C == Case::Blind ? kCaseBlindRank[c] : c;
}
// Whether two bytes are alike by the case rule.
template <Case C>
constexpr bool Alike(unsigned char a, unsigned char b) {
  return a == b || KeyByte<C>(a) == KeyByte<C>(b);
}

// A text's key: 16 bytes of the text (each by its rank for Case::Blind) as two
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

// Sets a key's head to its text's 16 bytes from `from` on, each by its rank
// for Case::Blind; the bytes after the text's end stay 0, which sorts
// before any byte of a longer text, as the end of a text does. The text
// must not end before `from`.
template <Case C>
void SetTextHead(TextKey& k, std::size_t from) {
  const char* text = k.text + from;
  unsigned char b[16] = {};
  for (std::size_t i = 0; i < sizeof b && text[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    b[i] = KeyByte<C>(c);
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
TextKey MakeTextKey(const char* text, int place) {
  TextKey k{{0, 0}, text != nullptr ? text : "", static_cast<std::uint32_t>(place)};
  SetTextHead<C>(k, 0);
  return k;
}

// Whether a key's head holds the last of its text (its last byte is 0):
// keys alike that far then have equal texts.
inline bool TextEndsInHead(const TextKey& k) { return (k.head[1] & 0xff) == 0; }

// "a before b" on keys made at the texts' first byte: the texts' bytes
// (each by its rank for Case::Blind) compared in turn, a text that ends
// first first.
template <Case C>
bool TextLess(const TextKey& a, const TextKey& b) {
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
  // Alike so far: equal when they ended within the 16 bytes, else their
  // rests decide.
  if (TextEndsInHead(a)) return false;
  const auto* x = reinterpret_cast<const unsigned char*>(a.text + 16);
  const auto* y = reinterpret_cast<const unsigned char*>(b.text + 16);
  for (; *x != 0 && Alike<C>(*x, *y); ++x, ++y) {
  }
  return KeyByte<C>(*x) < KeyByte<C>(*y);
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
SharedRun SharedFrom(const TextKey* k, std::size_t n, std::size_t from) {
  const auto* first = reinterpret_cast<const unsigned char*>(k[0].text + from);
  std::size_t shared = static_cast<std::size_t>(-1);
  bool equal = true;
  for (std::size_t j = 1; j < n; ++j) {
    const auto* t = reinterpret_cast<const unsigned char*>(k[j].text + from);
    std::size_t i = 0;
    while (i < shared && first[i] != 0 && Alike<C>(first[i], t[i])) ++i;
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
void SortTextKeys(std::vector<TextKey>& keys, std::vector<TextKey>& buffer) {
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
      const SharedRun shared = SharedFrom<C>(k + r.lo, r.hi - r.lo, r.from);
      if (shared.equal) continue;
      r.from += shared.bytes;
      for (std::size_t i = r.lo; i < r.hi; ++i) SetTextHead<C>(k[i], r.from);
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
  // A copy of the text with each byte replaced by its case-blind rank
  // (none of them 0, a 0 byte of the text included): copies compared as
  // they are compare as the texts do in the case-blind order.
  std::string_view KeepRanks(std::string_view text);
  // A copy written in place: write(at) writes at most `most` bytes at `at`
  // and returns how many it wrote; what it did not take goes back.
  template <class Write>
  std::string_view KeepWritten(std::size_t most, Write&& write) {
    char* const at = Room(most);
    const std::size_t n = write(at);
    at[n] = '\0';
    m_free -= most - n;
    m_left += most - n;
    return {at, n};
  }
  // Forgets every copy (those kept so far must no longer be read) and
  // keeps the blocks for the copies to come: a sort made again takes no
  // fresh memory.
  void Reuse();

 private:
  static constexpr std::size_t kBlock = 256 * 1024;
  // Room for a copy of that many bytes and its 0 byte.
  char* Room(std::size_t bytes);

  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
  };
  std::vector<Block> m_blocks;  // the first m_used in use, the rest to reuse
  std::size_t m_used = 0;
  char* m_free = nullptr;  // in the last block in use
  std::size_t m_left = 0;  // bytes from there to its end
};

}  // namespace vrt::textsort
