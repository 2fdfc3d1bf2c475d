// Header sorts of long lists: a row's sort key of one column packed into
// 12 bytes for the rules whose key is a class and one value, a text
// rule's key with the text's head, the order of each rule on such keys,
// the sort of text keys by the bytes of their heads and the stable merge
// sort the other keys go through.
// Plain C++: the list view sorts with it, the tests check it against the
// compare rules.
#pragma once

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/kindbase.h"

namespace vrt::list {

// A row's sort key of one column in 12 bytes, for the rules whose key is a
// class and one value: what the sort moves about is small (a long list's
// first sort takes and touches less fresh memory, and merges move less).
// The class (0 to 3) and the row's place share one word.
#pragma pack(push, 4)
struct PackedKey {
  union {
    std::int64_t value;  // numbers, dates, limits
    double decimal;      // DecimalDesc
    const char* text;    // the texts of the text rules, and the text class of the others
  };
  std::uint32_t tag;  // class << 30 | place

  static constexpr int kClassShift = 30;
  int cls() const { return static_cast<int>(tag >> kClassShift); }
  int item() const { return static_cast<int>(tag & ((1u << kClassShift) - 1)); }
};
#pragma pack(pop)
static_assert(sizeof(PackedKey) == 12);

// Whether a rule's key packs into a PackedKey.
constexpr bool Packs(CompareRule r) { return r != CompareRule::UnitDesc && r != CompareRule::None; }

template <CompareRule R>
PackedKey PackKey(const vrt::list::SortKey& k, int item) {
  // Places beyond the tag's room (a billion rows) never come from a list.
  PackedKey p;
  p.value = 0;
  constexpr bool text = R == CompareRule::TextNoCase || R == CompareRule::TextExact;
  p.tag = static_cast<std::uint32_t>(text ? 0 : k.cls) << PackedKey::kClassShift | static_cast<std::uint32_t>(item);
  if constexpr (text) {
    p.text = k.text;
  } else if constexpr (R == CompareRule::DecimalDesc) {
    if (k.cls == 0) p.decimal = k.decimal;
  } else if constexpr (R == CompareRule::LimitDesc) {
    if (k.cls == 1) p.value = k.value;
    if (k.cls == 2) p.text = k.text;
  } else {  // numbers and dates
    if (k.cls == 0) p.value = k.value;
    if (k.cls == 1) p.text = k.text;
  }
  return p;
}

// "a before b" of a rule on packed keys: CompareKeys(R, a, b) < 0.
template <CompareRule R>
bool PackedLess(const PackedKey& a, const PackedKey& b) {
  if constexpr (R == CompareRule::TextNoCase) {
    return strcasecmp(a.text, b.text) < 0;
  } else if constexpr (R == CompareRule::TextExact) {
    return std::strcmp(a.text, b.text) < 0;
  } else {
    const int ca = a.cls(), cb = b.cls();
    if (ca != cb) return ca < cb;
    if constexpr (R == CompareRule::DecimalDesc) {
      return ca == 0 && b.decimal < a.decimal;
    } else if constexpr (R == CompareRule::LimitDesc) {
      if (ca == 1) return b.value < a.value;
      if (ca == 2) return strcasecmp(b.text, a.text) < 0;
      return false;
    } else {
      constexpr bool desc = R == CompareRule::NumberDesc || R == CompareRule::DateKeyDesc;
      if (ca == 0) return desc ? b.value < a.value : a.value < b.value;
      if (ca == 1) return R == CompareRule::NumberDesc ? strcasecmp(b.text, a.text) < 0 : strcasecmp(a.text, b.text) < 0;
      return false;
    }
  }
}

// A row's key of a text rule: 16 bytes of the text (each folded to lower
// case for TextNoCase) as two numbers that compare as the bytes do, and the
// text itself. The bytes are its first, or (SortTextKeys) those from where
// the texts it is sorted among part. The comparisons of a long list end
// within the keys, without reading the rows' texts scattered in memory.
#pragma pack(push, 4)
struct TextKey {
  std::uint64_t head[2];
  const char* text;
  std::uint32_t place;
  int item() const { return static_cast<int>(place); }
};
#pragma pack(pop)
static_assert(sizeof(TextKey) == 28);

constexpr bool IsTextRule(CompareRule r) { return r == CompareRule::TextNoCase || r == CompareRule::TextExact; }

// The folding of every byte to lower case that strcasecmp does (the C
// library's, by the locale in force), taken into a table once per sort:
// a long list's keys fold many bytes, and a call per byte would cost more
// than the rest of their making.
struct LowerBytes {
  unsigned char of[256];
  LowerBytes() {
    for (int c = 0; c < 256; ++c) of[c] = static_cast<unsigned char>(std::tolower(c));
  }
  // Whether two bytes are alike by the rule.
  template <CompareRule R>
  bool Alike(unsigned char a, unsigned char b) const {
    if constexpr (R == CompareRule::TextNoCase) {
      return a == b || of[a] == of[b];
    } else {
      return a == b;
    }
  }
};

// Sets a text key's head to its text's 16 bytes from `from` on, each
// folded to lower case for TextNoCase; the bytes after the text's end stay
// 0, which sorts before any byte of a longer text, as the end of a text
// does. The text must not end before `from`.
template <CompareRule R>
void SetTextHead(TextKey& k, std::size_t from, const LowerBytes& lower) {
  static_assert(IsTextRule(R));
  const char* text = k.text + from;
  unsigned char b[16] = {};
  for (std::size_t i = 0; i < sizeof b && text[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    b[i] = R == CompareRule::TextNoCase ? lower.of[c] : c;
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

template <CompareRule R>
TextKey MakeTextKey(const char* text, int item, const LowerBytes& lower) {
  static_assert(IsTextRule(R));
  TextKey k{{0, 0}, text != nullptr ? text : "", static_cast<std::uint32_t>(item)};
  SetTextHead<R>(k, 0, lower);
  return k;
}

// Whether a key's head holds the last of its text (its last byte is 0):
// keys alike that far then have equal texts.
inline bool TextEndsInHead(const TextKey& k) { return (k.head[1] & 0xff) == 0; }

// "a before b" of a text rule on keys made at the texts' first byte:
// strcasecmp (strcmp) < 0.
template <CompareRule R>
bool TextLess(const TextKey& a, const TextKey& b) {
  static_assert(IsTextRule(R));
  if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
  if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
  // Alike so far: equal when they ended within the 16 bytes, else their
  // rests decide.
  if (TextEndsInHead(a)) return false;
  if constexpr (R == CompareRule::TextNoCase) {
    return strcasecmp(a.text + 16, b.text + 16) < 0;
  } else {
    return std::strcmp(a.text + 16, b.text + 16) < 0;
  }
}

// How far the texts of n keys, alike by the rule before `from` and none
// ended before it, go on alike from `from`: the number of bytes, and
// whether the texts all end there (they are equal). Each text is read
// once, up to where it parts from the first.
struct SharedRun {
  std::size_t bytes = 0;
  bool equal = false;
};
template <CompareRule R>
SharedRun SharedFrom(const TextKey* k, std::size_t n, std::size_t from, const LowerBytes& lower) {
  static_assert(IsTextRule(R));
  const auto* first = reinterpret_cast<const unsigned char*>(k[0].text + from);
  std::size_t shared = static_cast<std::size_t>(-1);
  bool equal = true;
  for (std::size_t j = 1; j < n; ++j) {
    const auto* t = reinterpret_cast<const unsigned char*>(k[j].text + from);
    std::size_t i = 0;
    while (i < shared && first[i] != 0 && lower.Alike<R>(first[i], t[i])) ++i;
    shared = std::min(shared, i);
    // Stopped at the first text's end and this one's too: the two are equal.
    if (first[i] != 0 || t[i] != 0) equal = false;
  }
  return {n > 1 ? shared : 0, equal};
}

// A row's key of the other rules, whole.
struct WholeKey {
  vrt::list::SortKey key;
  int item;
};

// A stable merge sort: short runs by insertion, then merges of doubling
// width through a buffer of at most half the items (the shorter run of a
// merge goes there; runs already in order are left as they are).
template <typename T, typename Less>
void StableMergeSort(T* const a, const std::size_t n, std::vector<T>& buffer, Less less) {
  constexpr std::size_t kRun = 24;
  // Short runs by insertion: an item moves back only past larger ones.
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    const std::size_t hi = std::min(n, lo + kRun);
    for (std::size_t i = lo + 1; i < hi; ++i) {
      T x = a[i];
      std::size_t j = i;
      for (; j > lo && less(x, a[j - 1]); --j) a[j] = a[j - 1];
      a[j] = x;
    }
  }
  if (n <= kRun) return;
  if (buffer.size() < n / 2 + 1) buffer.resize(n / 2 + 1);
  T* const buf = buffer.data();
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t lo = 0; lo + width < n; lo += 2 * width) {
      const std::size_t mid = lo + width, hi = std::min(n, lo + 2 * width);
      if (!less(a[mid], a[mid - 1])) continue;  // in order already
      if (mid - lo <= hi - mid) {
        // The left run into the buffer, merged forwards; ties take the
        // left run's item first.
        const std::size_t left = mid - lo;
        std::copy(a + lo, a + mid, buf);
        // Which run gives the next item is chosen without a branch: in a
        // long list that choice is a toss-up, and a guess that fails costs
        // more than the choosing.
        std::size_t i = 0, j = mid, k = lo;
        while (i < left && j < hi) {
          const bool fromRight = less(a[j], buf[i]);
          a[k++] = *(fromRight ? a + j : buf + i);
          j += fromRight;
          i += !fromRight;
        }
        while (i < left) a[k++] = buf[i++];
      } else {
        // The right run into the buffer, merged backwards; ties put the
        // right run's item last.
        const std::size_t right = hi - mid;
        std::copy(a + mid, a + hi, buf);
        std::size_t i = mid, j = right, k = hi;
        while (i > lo && j > 0) {
          const bool fromLeft = less(buf[j - 1], a[i - 1]);
          a[--k] = *(fromLeft ? a + i - 1 : buf + j - 1);
          i -= fromLeft;
          j -= !fromLeft;
        }
        while (j > 0) a[--k] = buf[--j];
      }
    }
  }
}

template <typename T, typename Less>
void StableMergeSort(std::vector<T>& v, std::vector<T>& buffer, Less less) {
  StableMergeSort(v.data(), v.size(), buffer, less);
}

// Whether a key's head is before another's.
inline bool HeadLess(const TextKey& a, const TextKey& b) {
  return a.head[0] != b.head[0] ? a.head[0] < b.head[0] : a.head[1] < b.head[1];
}

// Byte b (0 the first) of a key's head.
inline unsigned HeadByte(const TextKey& k, std::size_t b) {
  const std::uint64_t word = b < 8 ? k.head[0] : k.head[1];
  return static_cast<unsigned>(word >> (56 - 8 * (b % 8))) & 0xff;
}

// Sorts n keys by their heads alone, keys of equal heads in the order they
// came (buffer: room for n keys): by the byte of the heads where they
// first differ (the bytes all of them share skipped at once), each group
// of keys alike in that byte then by the next, and so on; a group already
// in order, or of a few keys, is sorted without it. Each key is moved a
// few times, not once per halving of the list as a merge sort moves it.
inline void SortByHeads(TextKey* const a, const std::size_t n, TextKey* const buffer) {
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

// Sorts keys made by MakeTextKey into their texts' order by the rule
// (strcasecmp, strcmp), keys of equal texts in the order they came: by
// their heads first; then each run of keys alike in their heads whose
// texts go on is keyed again with the 16 bytes from where its texts part
// (the bytes they all share beyond the heads are skipped at once: texts
// equal to the end keep their order) and sorted in turn, and so on. Texts
// sharing a long beginning thus sort by the bytes where they part, each
// byte of a text read at most twice, texts never compared whole.
template <CompareRule R>
void SortTextKeys(std::vector<TextKey>& keys, std::vector<TextKey>& buffer, const LowerBytes& lower) {
  static_assert(IsTextRule(R));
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
      const SharedRun shared = SharedFrom<R>(k + r.lo, r.hi - r.lo, r.from, lower);
      if (shared.equal) continue;
      r.from += shared.bytes;
      for (std::size_t i = r.lo; i < r.hi; ++i) SetTextHead<R>(k[i], r.from, lower);
    }
    SortByHeads(k + r.lo, r.hi - r.lo, buffer.data());
    for (std::size_t i = r.lo, j = r.lo; i < r.hi; i = j) {
      j = i + 1;
      while (j < r.hi && k[j].head[0] == k[i].head[0] && k[j].head[1] == k[i].head[1]) ++j;
      if (j - i > 1 && !TextEndsInHead(k[i])) todo.push_back({i, j, r.from + 16});
    }
  }
}

}  // namespace vrt::list
