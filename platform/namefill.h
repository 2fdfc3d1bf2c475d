// Names added one at a time to a sorted control (a sorted combo box or
// list box, a tree's branch filled with TVI_SORT), in the order of names:
// each name's key is made once, and the names wait in the order of their
// keys until the control takes them into its list at once, among the items
// it has. A control's toolkit list takes an item in its middle in time of
// the length of the list: taken one at a time, a long fill would take time
// of the square of its length. Plain C++ (no toolkit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nameorder.h"
#include "platform/textsort.h"

namespace vrt::textsort {

// Names waiting to go into a sorted control, kept in the order of their
// keys, names of equal keys in the order they came: a name goes after the
// names equal to it, as a sorted control places a name after the items
// equal to it. Each name learns at once how many of the others sort before
// it or with it (a sorted control tells where a name went).
class PendingNames {
 public:
  // A name waiting: its text, its key and what the control keeps of it.
  struct Name {
    std::string_view text;
    std::string_view key;
    void* item;
  };

  // The order of the names' keys; nullptr while none waits.
  const NameOrder* Order() const { return m_size != 0 ? m_order : nullptr; }
  bool Empty() const { return m_size == 0; }
  std::size_t Size() const { return m_size; }

  // Makes a name's key in `order` (that of every name waiting) and keeps it
  // with the name's text and `item` (what the control keeps of it) until
  // Clear. Returns the key.
  std::string_view Keep(std::string_view text, const NameOrder& order, void* item = nullptr);
  // Adds the name kept last (Keep). Returns how many names waiting sort
  // before it or with it: its place among them.
  std::size_t AddKept();
  // How many names waiting sort before the key or with it.
  std::size_t CountUpTo(std::string_view key) const;

  // Calls f(const Name&) for each name waiting, in their order.
  template <class F>
  void ForEach(F&& f) const {
    for (const Chunk& c : m_chunks) {
      for (const Entry& e : c) f(NameOf(e));
    }
  }

  // For the names waiting in their order, how many of the control's n
  // items sort before each or with it, the items in the order of names
  // (keyOf(i, key) appends item i's key in the names' order to key): a
  // binary search for each name among the items after the last name's
  // place, or a walk along both when there are many names, each item's key
  // made once.
  template <class KeyOf>
  std::vector<std::size_t> PlacesAmong(std::size_t n, KeyOf keyOf) const;

  // Forgets the names, their texts and keys; the memory they took goes
  // back unless it is small.
  void Clear();

 private:
  // A key's first 16 bytes as two numbers, the first byte the most
  // significant (0 past the key's end, which a key's bytes never are):
  // keys whose heads differ compare as their heads, without the key read
  // where it lies.
  struct Head {
    std::uint64_t word[2];
  };
  // A name: its key's head, and where its key and its text lie (before
  // the text, what the control keeps of it).
  struct Entry {
    Head head;
    const char* key;
    const char* text;
    std::uint32_t keyLength;
    std::uint32_t textLength;
  };
  static_assert(sizeof(Entry) == 40);
  static Name NameOf(const Entry& e);
  using Chunk = std::vector<Entry>;
  // Chunks of at most kChunk names: a name goes into its chunk, not into
  // one array of them all; the sizes of kGroup chunks are also kept
  // summed, for a name's place.
  static constexpr std::size_t kChunk = 128;
  static constexpr std::size_t kGroup = 64;

  static Head HeadOf(std::string_view key);
  // Whether a key sorts after another whose head is given.
  static bool After(const Head& a, const char* aKey, std::size_t aLength, const Head& b, std::string_view bKey);
  static bool After(const Entry& e, const Head& head, std::string_view key) {
    return After(e.head, e.key, e.keyLength, head, key);
  }
  // The chunk and the place in it after the last entry that does not sort
  // after the key.
  std::pair<std::size_t, std::size_t> UpperBound(const Head& head, std::string_view key) const;
  // The number of names in the chunks before the one given.
  std::size_t Before(std::size_t chunk) const;

  const NameOrder* m_order = nullptr;
  std::vector<Chunk> m_chunks;
  // Of each chunk, side by side: the number of its names (summed for a
  // name's place) and the head of its last (searched for a name's chunk);
  // the numbers of names of each kGroup chunks.
  std::vector<std::uint32_t> m_sizes;
  std::vector<Head> m_lastHeads;
  std::vector<std::uint32_t> m_groupSizes;
  Entry m_kept{};   // the name Keep kept last
  std::string m_scratch;
  std::size_t m_size = 0;
  TextBlocks m_bytes;  // the names' keys, texts and items
  std::size_t m_keptBytes = 0;  // since Clear
};

// Whether n items are in the order of names (each not after the next):
// keyOf(i, key) appends item i's key to key. Each item's key made once.
template <class KeyOf>
bool InOrderOfNames(std::size_t n, KeyOf keyOf) {
  std::string previous, current;
  for (std::size_t i = 0; i < n; ++i) {
    current.clear();
    keyOf(i, current);
    if (i > 0 && previous.compare(current) > 0) return false;
    previous.swap(current);
  }
  return true;
}

// The place among n items in the order of names after the last that does
// not sort after the key (keyOf(i, key) appends item i's key): a binary
// search, as a sorted list box places a name.
template <class KeyOf>
std::size_t PlaceAfterEqual(std::size_t n, std::string_view key, KeyOf keyOf, std::size_t from = 0) {
  std::string probe;
  std::size_t lo = from, hi = n;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    probe.clear();
    keyOf(mid, probe);
    if (std::string_view(probe).compare(key) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

template <class KeyOf>
std::vector<std::size_t> PendingNames::PlacesAmong(std::size_t n, KeyOf keyOf) const {
  std::vector<std::size_t> places;
  places.reserve(m_size);
  std::size_t bits = 1;
  while ((std::size_t{1} << bits) < n) ++bits;
  if (m_size * bits < n) {
    // Few names among many items.
    std::size_t from = 0;
    ForEach([&](const Name& name) {
      from = PlaceAfterEqual(n, name.key, keyOf, from);
      places.push_back(from);
    });
    return places;
  }
  std::string item;
  std::size_t at = 0;
  bool keyed = false;  // item holds the key of item `at`
  ForEach([&](const Name& name) {
    for (; at < n; ++at, keyed = false) {
      if (!keyed) {
        item.clear();
        keyOf(at, item);
        keyed = true;
      }
      if (std::string_view(item).compare(name.key) > 0) break;
    }
    places.push_back(at);
  });
  return places;
}

}  // namespace vrt::textsort
