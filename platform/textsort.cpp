#include "platform/textsort.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <mutex>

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
  constexpr std::size_t kBlock = 256 * 1024;
  const std::size_t need = bytes + 1;
  if (m_left < need) {
    m_left = std::max(kBlock, need);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_left));
    m_free = m_blocks.back().get();
  }
  char* const at = m_free;
  at[bytes] = '\0';
  m_free += need;
  m_left -= need;
  return at;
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

std::string_view TextBlocks::KeepKey(std::string_view text, const NameOrder& order) {
  if (order.ByRanks()) return KeepRanks(text);
  if (!order.ByTable()) {
    thread_local std::string key;
    key.clear();
    order.AppendKey(text, key);
    return Keep(key);
  }
  // Written in place, in room for the longest key such a text can have;
  // what it does not take goes back.
  const std::size_t most = NameOrder::MaxTableKey(text.size());
  char* const at = Room(most);
  const std::size_t n = order.WriteTableKey(text, at);
  at[n] = '\0';
  m_free -= most - n;
  m_left += most - n;
  return {at, n};
}

// ---- the order of names ---------------------------------------------------------

NameOrder::NameOrder() : m_locale("C") {}

NameOrder::NameOrder(std::string locale, const Weights (&bytes)[256], std::vector<Pair> pairs)
    : m_locale(std::move(locale)), m_byRanks(false), m_pairs(std::move(pairs)) {
  std::copy(std::begin(bytes), std::end(bytes), std::begin(m_bytes));
  for (int b = 0; b < 256; ++b) m_packed[b] = Pack(m_bytes[b]);
  for (const Pair& p : m_pairs) {
    m_packed[p.first].pairStart = true;
    m_pairsPacked.push_back(Pack(p.weights));
  }
  for (int b = 0; b < 256; ++b) {
    const Packed& p = m_packed[b];
    const bool plain = p.letterCount == 1 && p.accentCount == 1 && p.markedAccents == 0 && !p.pairStart;
    m_plainLetter[b] = plain ? p.letters[0] : 0;
  }
}

NameOrder::NameOrder(std::string locale, KeyMaker keys)
    : m_locale(std::move(locale)), m_byRanks(false), m_keys(std::move(keys)) {}

NameOrder::Packed NameOrder::Pack(const Weights& w) {
  Packed p;
  for (std::size_t k = 0; k < w.count && k < 4; ++k) {
    if (w.letter[k] != 0) p.letters[p.letterCount++] = w.letter[k];
    if (w.accent[k] != 0) {
      p.accents[p.accentCount++] = w.accent[k];
      if (w.accent[k] != kCommonAccent) p.markedAccents = p.accentCount;
    }
  }
  return p;
}

std::size_t NameOrder::WriteTableKey(std::string_view text, char* const out) const {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // The letters' weights of the whole text from out on; its accents' after
  // room for the most letters, moved to their place at the end. Each
  // character's four of each are copied whole, the pointer then moved on by
  // as many as it has: no test per weight.
  // The bytes of one letter of the plain accent each, as far as they go,
  // by their letters' weights alone; their accents are plain ones.
  std::size_t i = 0;
  for (; i < n; ++i) {
    const std::uint8_t letter = m_plainLetter[t[i]];
    if (letter == 0) break;
    out[i] = static_cast<char>(letter);
  }
  if (i == n) return n;
  char* letters = out + i;
  char* const accentsFrom = out + 4 * n + 1;
  char* accents = accentsFrom;
  char* marked = accentsFrom;  // after the last accent not the plain one's
  // Plain accents of the bytes before count only when a marked one comes
  // after them.
  std::memset(accents, kCommonAccent, i);
  accents += i;
  while (i < n) {
    const Packed* p = &m_packed[t[i]];
    std::size_t took = 1;
    if (p->pairStart && i + 1 < n) {
      for (std::size_t k = 0; k < m_pairs.size(); ++k) {
        if (m_pairs[k].first == t[i] && m_pairs[k].second == t[i + 1]) {
          p = &m_pairsPacked[k];
          took = 2;
          break;
        }
      }
    }
    std::memcpy(letters, p->letters, 4);
    letters += p->letterCount;
    std::memcpy(accents, p->accents, 4);
    if (p->markedAccents != 0) marked = accents + p->markedAccents;
    accents += p->accentCount;
    i += took;
  }
  std::size_t length = static_cast<std::size_t>(letters - out);
  // Then the accents, after a 1 byte, which sorts before every letter: a
  // text whose letters begin another's sorts first, whatever the accents.
  // The plain ones at the end are left out (a text of plain accents has
  // none), as every other accent sorts after the plain one: the keys then
  // compare as the whole sequences of accents do.
  if (marked != accentsFrom) {
    out[length++] = '\1';
    const std::size_t count = static_cast<std::size_t>(marked - accentsFrom);
    std::memmove(out + length, accentsFrom, count);
    length += count;
  } else if (length == 0 && n > 0) {
    // A text of characters the collation passes over still sorts after
    // the empty text, as the toolkit's comparison has it.
    out[length++] = '\1';
  }
  return length;
}

void NameOrder::AppendKey(std::string_view text, std::string& key) const {
  if (m_byRanks) {
    for (const char c : text) key += static_cast<char>(kCaseBlindRank[static_cast<unsigned char>(c)]);
  } else if (m_keys) {
    if (!text.empty()) m_keys(text, key);
  } else {
    const std::size_t at = key.size();
    key.resize(at + MaxTableKey(text.size()));
    key.resize(at + WriteTableKey(text, key.data() + at));
  }
}

int NameOrder::CompareByKeys(std::string_view a, std::string_view b) const {
  thread_local std::string ka, kb;
  ka.clear();
  kb.clear();
  AppendKey(a, ka);
  AppendKey(b, kb);
  const int c = ka.compare(kb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace detail {

std::atomic<const NameOrder*> g_names{nullptr};

namespace {
std::mutex g_namesLock;
std::vector<std::shared_ptr<const NameOrder>>& KeptNames() {
  static std::vector<std::shared_ptr<const NameOrder>> kept;
  return kept;
}
}  // namespace

const NameOrder& FirstNames() {
  std::lock_guard lock(g_namesLock);
  if (const NameOrder* n = g_names.load(std::memory_order_acquire)) return *n;
  std::shared_ptr<const NameOrder> order = NameOrderOf(CollationLocaleOfEnvironment());
  if (!order) order = std::make_shared<NameOrder>();
  KeptNames().push_back(order);
  g_names.store(order.get(), std::memory_order_release);
  return *order;
}

}  // namespace detail

void UseNames(std::shared_ptr<const NameOrder> order) {
  if (!order) order = std::make_shared<NameOrder>();
  std::lock_guard lock(detail::g_namesLock);
  // Orders put aside stay: a sort still running may be reading one.
  detail::KeptNames().push_back(order);
  detail::g_names.store(order.get(), std::memory_order_release);
}

std::string CollationLocaleOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

std::vector<std::size_t> SortedNames(std::span<const std::string_view> texts, const NameOrder& order) {
  // The keys read copies of the texts' keys, where they lie together, each
  // ended by a 0 byte, whatever held the texts before: the copies sort by
  // their bytes as they are.
  TextBlocks copies;
  std::vector<TextKey> keys(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    keys[i] = MakeTextKey<Case::Exact>(copies.KeepKey(texts[i], order).data(), static_cast<int>(i));
  }
  std::vector<TextKey> buffer;
  SortTextKeys<Case::Exact>(keys, buffer);
  std::vector<std::size_t> places(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) places[k] = keys[k].place;
  return places;
}

}  // namespace vrt::textsort
