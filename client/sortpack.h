// Header sorts of long lists: a row's sort key of one column packed into
// 12 bytes for the rules whose key is a class and one value and the order
// of each rule on such keys; the text rules' keys and their sort are
// platform/textsort.h's, each rule taking its case rule there.
// Plain C++: the list view sorts with it, the tests check it against the
// compare rules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/kindbase.h"
#include "platform/textsort.h"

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

// "a before b" of a rule on packed keys: CompareKeys<T>(R, a, b) < 0 (T:
// whether their texts are texts or their keys, KeyTexts).
template <CompareRule R, Texts T = Texts::Names>
bool PackedLess(const PackedKey& a, const PackedKey& b) {
  if constexpr (R == CompareRule::TextNoCase) {
    return CompareTexts<T>(a.text, b.text) < 0;
  } else if constexpr (R == CompareRule::TextExact) {
    return std::strcmp(a.text, b.text) < 0;
  } else {
    const int ca = a.cls(), cb = b.cls();
    if (ca != cb) return ca < cb;
    if constexpr (R == CompareRule::DecimalDesc) {
      return ca == 0 && b.decimal < a.decimal;
    } else if constexpr (R == CompareRule::LimitDesc) {
      if (ca == 1) return b.value < a.value;
      if (ca == 2) return CompareTexts<T>(b.text, a.text) < 0;
      return false;
    } else {
      constexpr bool desc = R == CompareRule::NumberDesc || R == CompareRule::DateKeyDesc;
      if (ca == 0) return desc ? b.value < a.value : a.value < b.value;
      if (ca == 1) {
        return R == CompareRule::NumberDesc ? CompareTexts<T>(b.text, a.text) < 0
                                            : CompareTexts<T>(a.text, b.text) < 0;
      }
      return false;
    }
  }
}

// Whether a rule compares texts (of every key or of a class of them) in
// the order of names: a sort by it in a locale's order takes the texts'
// keys once (KeyTexts) and compares those.
constexpr bool ComparesNames(CompareRule r) {
  return r != CompareRule::None && r != CompareRule::TextExact && r != CompareRule::DecimalDesc;
}

constexpr bool IsTextRule(CompareRule r) { return r == CompareRule::TextNoCase || r == CompareRule::TextExact; }

// How a text rule compares bytes when the order of names is the
// case-blind one: TextNoCase by their case-blind ranks, TextExact as they
// are (strcmp). In a locale's order TextNoCase sorts by the texts' keys.
constexpr textsort::Case CaseOf(CompareRule r) {
  return r == CompareRule::TextNoCase ? textsort::Case::Blind : textsort::Case::Exact;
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

}  // namespace vrt::list
