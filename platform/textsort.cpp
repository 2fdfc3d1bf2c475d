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

namespace {

// The accents of a key after its letters: each accent that is not the
// plain letter's, after the number of plain ones before it (since the one
// before it). A longer run of plain accents sorts first, as a plain accent
// sorts before every other where the other text has one; so a run is a
// byte that falls as the run grows (kRunZero less its length, a long run in
// pieces of kRunPiece, each piece but the last a kRunZero - kRunPiece), and
// an accent a byte above every run's. The plain accents at the end are
// left out: a text whose accents are plain but where another's are not
// sorts first, as it does by the whole sequences.
constexpr unsigned kRunZero = 128, kRunPiece = 120, kAccentBase = 127;

// The whole pieces of a long run, leaving run shorter than a piece.
char* PutRunPieces(char* out, std::size_t& run) {
  for (; run >= kRunPiece; run -= kRunPiece) *out++ = static_cast<char>(kRunZero - kRunPiece);
  return out;
}

char* PutRun(char* out, std::size_t run) {
  out = PutRunPieces(out, run);
  *out++ = static_cast<char>(kRunZero - run);
  return out;
}

}  // namespace

NameOrder::NameOrder() : m_locale("C") {}

NameOrder::NameOrder(std::string locale, const Weights (&bytes)[256], std::vector<Pair> pairs)
    : m_locale(std::move(locale)), m_byRanks(false), m_pairs(std::move(pairs)) {
  for (int b = 0; b < 256; ++b) m_packed[b] = Pack(bytes[b]);
  for (const Pair& p : m_pairs) {
    m_packed[p.first].pairStart = true;
    m_packed[p.second].pairEnd = true;
    m_pairEnds[p.first][p.second >> 6] |= std::uint64_t{1} << (p.second & 63);
    m_pairsPacked.push_back(Pack(p.weights));
  }
  for (int b = 0; b < 256; ++b) {
    const Packed& p = m_packed[b];
    std::memcpy(&m_letterWord[b], p.letters, 4);
    const bool marked = !p.special() && p.markedAccents != 0;
    const int plainAccents = p.accentCount - (marked ? 1 : 0);
    m_step[b] = static_cast<std::uint8_t>(p.letterCount | plainAccents << 3 | (p.special() ? kSpecialStep : 0) |
                                          (marked ? kMarkedStep : 0));
    m_markedAccent[b] = marked ? static_cast<std::uint8_t>(kAccentBase + p.accents[p.accentCount - 1]) : 0;
    const bool plain = p.letterCount == 1 && p.accentCount == 1 && p.markedAccents == 0 && !p.special();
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
  // character's four letters are copied whole, the pointer then moved on
  // by as many as it has; the plain accents are only counted. A character
  // of other accents, or two bytes the locale joins, are the exceptions.
  std::size_t i = 0;
  char* letters = out;
  char* const accentsFrom = out + 4 * n + 1;
  char* accents = accentsFrom;
  std::size_t run = 0;  // plain accents since the last other one
  std::size_t paired = 0;  // the bytes before it may begin a pair
  // Whether bytes a and b are a pair, and its weights.
  const auto pairOf = [this](unsigned char a, unsigned char b) -> const Packed* {
    if ((m_pairEnds[a][b >> 6] >> (b & 63) & 1) == 0) return nullptr;
    for (std::size_t k = 0; k < m_pairs.size(); ++k) {
      if (m_pairs[k].first == a && m_pairs[k].second == b) return &m_pairsPacked[k];
    }
    return nullptr;
  };
  std::size_t byByte = 0;  // bytes before it are taken one at a time
  while (i < n) {
    if constexpr (std::endian::native == std::endian::little) {
      if (i + 8 <= n && i >= byByte) {
        // Eight bytes at a time by their letters as bytes of one letter of
        // the plain accent, the first byte the lowest of the word; the
        // letters written count up to the first that is not one (a 0).
        // (The letters never run into the accents' room: at most four a
        // byte before, and i + 8 <= n.)
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < 8; ++k) word |= std::uint64_t{m_plainLetter[t[i + k]]} << (8 * k);
        std::memcpy(letters, &word, 8);
        const std::uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        const std::size_t plain = zeros == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        letters += plain;
        run += plain;
        if (plain == 8) {
          i += 8;
          continue;
        }
        // The rest of the eight one at a time: bytes of other weights seldom
        // come alone.
        byByte = i + 8;
        i += plain;
      }
    }
    const unsigned char b = t[i];
    const std::uint8_t step = m_step[b];
    if ((step & kSpecialStep) != 0) [[unlikely]] {
      const Packed* p = &m_packed[b];
      std::size_t took = 1;
      if (p->markedAccents != 0 && p->pairStart && i + 1 < n) {
        // The first of a pair, special itself: the pair looked for here.
        if (const Packed* pair = pairOf(b, t[i + 1])) {
          p = pair;
          took = 2;
          paired = i + 2;
        }
      } else if (p->pairEnd && i > paired) {
        // The second of a pair whose first, a plain letter, was taken
        // alone: taken back, the pair instead.
        const unsigned char a = t[i - 1];
        const Packed& first = m_packed[a];
        if (first.markedAccents == 0) {
          if (const Packed* pair = pairOf(a, b)) {
            letters -= first.letterCount;
            run -= first.accentCount;
            p = pair;
            paired = i + 1;
          }
        }
      }
      std::memcpy(letters, p->letters, 4);
      letters += p->letterCount;
      for (std::size_t k = 0; k < p->accentCount; ++k) {
        if (p->accents[k] == kCommonAccent) {
          ++run;
        } else {
          accents = PutRun(accents, run);
          *accents++ = static_cast<char>(kAccentBase + p->accents[k]);
          run = 0;
        }
      }
      i += took;
      continue;
    }
    // A byte of plain accents, or of plain ones and then one other (an
    // accented letter), without a test of which: the run and the other
    // accent are written, and kept only where there is one.
    std::memcpy(letters, &m_letterWord[b], 4);
    letters += step & 7;
    run += (step >> 3) & 7;
    const bool marked = (step & kMarkedStep) != 0;
    if (run >= kRunPiece && marked) [[unlikely]] accents = PutRunPieces(accents, run);
    accents[0] = static_cast<char>(kRunZero - run);
    accents[1] = static_cast<char>(m_markedAccent[b]);
    accents += marked ? 2 : 0;
    run = marked ? 0 : run;
    ++i;
  }
  std::size_t length = static_cast<std::size_t>(letters - out);
  // Then the accents, after a 1 byte, which sorts before every letter: a
  // text whose letters begin another's sorts first, whatever the accents.
  if (accents != accentsFrom) {
    out[length++] = '\1';
    const std::size_t count = static_cast<std::size_t>(accents - accentsFrom);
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
