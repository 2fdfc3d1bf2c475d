// The order of names of a locale, worked out from the toolkit's collation:
// the collator the toolkit makes for the locale (ICU's, with the toolkit's
// settings for a comparison without regard to case), read for the weights
// of each of the client's 256 characters and of the bytes the locale reads
// together. Before a table is used it is checked against the collator on
// every text of up to two characters and on every text the bytes read
// together make with one more character before or after them; a locale
// whose order a table cannot express sorts by the collator's own keys.
// What the check found is kept in the user's cache folder (namekept.h): a
// later run reads the texts read together and the weights afresh, takes
// the kept verdict only when the file is, to the letter, what it would
// write for them, and checks the table against the collator again on the
// texts of one character and those read together; else the whole check
// runs again.
#include <QLocale>
#include <QString>

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/namecollator.h"
#include "platform/namekept.h"
#include "platform/nametable.h"

namespace vrt::textsort {

namespace {

using Weights = NameTable::Weights;
using Joined = NameTable::Joined;
using TableParts = NameTable::Parts;

struct Closer {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::shared_ptr<UCollator>;

// The client's texts in the collator's characters: the characters of the
// 256 bytes (platform/codepage.h), as the toolkit has them (the tests of
// the order against the toolkit's collator read every byte).
std::u16string Chars(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char16_t>(sysCharOfByte(static_cast<unsigned char>(text[i])));
  }
  return out;
}

// One collation element: its letter (primary) and accent (secondary)
// weights as the collator has them.
struct Element {
  std::uint32_t letter = 0;
  std::uint32_t accent = 0;
  bool operator==(const Element&) const = default;
};
using Elements = std::vector<Element>;

// Reads texts' collation elements with one iterator.
class ElementReader {
 public:
  explicit ElementReader(UCollator* c) {
    UErrorCode status = U_ZERO_ERROR;
    m_it = ucol_openElements(c, nullptr, 0, &status);
    if (U_FAILURE(status)) m_it = nullptr;
  }
  ~ElementReader() {
    if (m_it != nullptr) ucol_closeElements(m_it);
  }
  ElementReader(const ElementReader&) = delete;
  ElementReader& operator=(const ElementReader&) = delete;

  // The elements of a text, as the collator reads it: each of the
  // iterator's orders, a long one's second half joined to its first.
  bool Read(std::string_view text, Elements& out) {
    out.clear();
    if (m_it == nullptr) return false;
    const std::u16string chars = Chars(text);
    UErrorCode status = U_ZERO_ERROR;
    ucol_setText(m_it, reinterpret_cast<const UChar*>(chars.data()), static_cast<int32_t>(chars.size()), &status);
    for (;;) {
      const std::int32_t order = ucol_next(m_it, &status);
      if (U_FAILURE(status) || order == UCOL_NULLORDER) break;
      const auto o = static_cast<std::uint32_t>(order);
      if ((o & 0xC0) == 0xC0 && !out.empty()) {
        // The second half of the previous element: its letter weight's low
        // 16 bits and its accent weight's low byte.
        out.back().letter |= o >> 16;
        out.back().accent |= (o >> 8) & 0xFF;
        continue;
      }
      out.push_back({o & 0xFFFF0000u, o & 0xFF00u});
    }
    return U_SUCCESS(status);
  }

 private:
  UCollationElements* m_it = nullptr;
};

// The toolkit's comparison: an empty text before every other, the
// collator's for the rest.
int CollatorCompare(UCollator* c, const std::u16string& a, const std::u16string& b) {
  if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
  const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                          reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// The locale's collator as the toolkit sets it up to compare without
// regard to case.
Collator OpenCollator(const std::string& icuName) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open(icuName.c_str(), &status);
  if (U_FAILURE(status) || c == nullptr) return nullptr;
  Collator kept(c, Closer{});
  ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
  ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
  ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  return U_SUCCESS(status) ? kept : nullptr;
}

// The order by the collator's own keys.
std::shared_ptr<const NameOrder> ByCollatorKeys(const std::string& locale, Collator c) {
  return std::make_shared<NameOrder>(locale, [c](std::string_view text, std::string& key) {
    const std::u16string chars = Chars(text);
    const std::size_t at = key.size();
    key.resize(at + 16 + 4 * chars.size());
    for (;;) {
      const std::int32_t room = static_cast<std::int32_t>(key.size() - at);
      const std::int32_t n = ucol_getSortKey(c.get(), reinterpret_cast<const UChar*>(chars.data()),
                                             static_cast<int32_t>(chars.size()),
                                             reinterpret_cast<std::uint8_t*>(key.data() + at), room);
      if (n <= room) {
        // Without its ending 0 byte.
        key.resize(at + static_cast<std::size_t>(std::max(n, 1) - 1));
        return;
      }
      key.resize(at + static_cast<std::size_t>(n));
    }
  });
}

// The texts of the client's characters the collator reads together: the
// contractions it knows and the characters it reads in the context of the
// one before (a text of the context and the character); those of more
// than NameTable::kMostJoined characters make it false.
bool ReadTogether(UCollator* c, std::vector<std::string>& together) {
  UErrorCode status = U_ZERO_ERROR;
  USet* joined = uset_openEmpty();
  ucol_getContractionsAndExpansions(c, joined, nullptr, true, &status);
  bool ok = U_SUCCESS(status);
  const std::int32_t items = uset_getItemCount(joined);
  for (std::int32_t i = 0; ok && i < items; ++i) {
    UChar32 first = 0, last = 0;
    UChar s[64];
    UErrorCode st = U_ZERO_ERROR;
    const std::int32_t len = uset_getItem(joined, i, &first, &last, s, 64, &st);
    if (len <= 1) continue;  // a range of single characters, or a single one
    std::string bytes;
    bool ours = U_SUCCESS(st);
    for (std::int32_t k = 0; ours && k < len; ++k) {
      unsigned char byte = 0;
      ours = sysByteOfChar(s[k], &byte);
      bytes += static_cast<char>(byte);
    }
    if (!ours) continue;
    if (bytes.size() > NameTable::kMostJoined) ok = false;
    else together.push_back(bytes);
  }
  uset_close(joined);
  std::sort(together.begin(), together.end());
  return ok;
}

// Ranks from 2 up for the weights in use, in their order.
std::map<std::uint32_t, int> Ranks(const std::vector<std::uint32_t>& used) {
  std::map<std::uint32_t, int> ranks;
  for (const std::uint32_t w : used) ranks[w] = 0;
  int next = 2;
  for (auto& [w, rank] : ranks) rank = next++;
  return ranks;
}

// The letter weights as the collator orders them: a script reordering of
// the locale moves whole lead bytes of them (the first byte of a weight),
// learnt from the keys of the texts whose first weight has each (a lead
// byte between two learnt ones that moved alike moves with them). False
// when a lead byte moves to two places, or one in use is not learnt.
bool Reorder(UCollator* c, const std::vector<std::string>& together, std::vector<Elements>& bytes,
             std::vector<Elements>& joined) {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t codes[16];
  if (ucol_getReorderCodes(c, codes, 16, &status) == 0 && U_SUCCESS(status)) return true;
  if (U_FAILURE(status)) return false;
  std::array<int, 256> lead;
  lead.fill(-1);
  const auto learn = [&](std::string_view text, const Elements& els) {
    if (els.empty() || els[0].letter == 0) return true;
    const std::u16string chars = Chars(text);
    std::uint8_t key[256];
    const std::int32_t n = ucol_getSortKey(c, reinterpret_cast<const UChar*>(chars.data()),
                                           static_cast<int32_t>(chars.size()), key, sizeof key);
    if (n < 1 || n > static_cast<std::int32_t>(sizeof key)) return false;
    const int from = static_cast<int>(els[0].letter >> 24);
    if (lead[from] != -1 && lead[from] != key[0]) return false;
    lead[from] = key[0];
    return true;
  };
  for (int b = 0; b < 256; ++b) {
    if (!learn(std::string(1, static_cast<char>(b)), bytes[b])) return false;
  }
  for (std::size_t i = 0; i < together.size(); ++i) {
    if (!learn(together[i], joined[i])) return false;
  }
  for (int from = 0, below = -1; from < 256; ++from) {
    if (lead[from] == -1) continue;
    if (below >= 0 && lead[from] - from == lead[below] - below) {
      for (int l = below + 1; l < from; ++l) lead[l] = l + lead[from] - from;
    }
    below = from;
  }
  for (std::vector<Elements>* all : {&bytes, &joined}) {
    for (Elements& els : *all) {
      for (Element& e : els) {
        if (e.letter == 0) continue;
        const int to = lead[e.letter >> 24];
        if (to < 0) return false;
        e.letter = static_cast<std::uint32_t>(to) << 24 | (e.letter & 0xFFFFFFu);
      }
    }
  }
  return true;
}

// The parts of the collator's table, with the texts read together given;
// false, with why, when they cannot be a table's.
bool ReadParts(UCollator* c, const std::vector<std::string>& together, TableParts& parts, std::string& why) {
  UErrorCode status = U_ZERO_ERROR;
  if (ucol_getAttribute(c, UCOL_CASE_LEVEL, &status) == UCOL_ON) {
    why = "case compared before the accents";
    return false;
  }
  parts.accentsFromEnd = ucol_getAttribute(c, UCOL_FRENCH_COLLATION, &status) == UCOL_ON;
  if (U_FAILURE(status)) {
    why = "settings unreadable";
    return false;
  }
  ElementReader reader(c);
  std::vector<Elements> bytes(256), joined(together.size());
  for (int b = 0; b < 256; ++b) {
    if (!reader.Read(std::string(1, static_cast<char>(b)), bytes[b])) {
      why = "elements unreadable";
      return false;
    }
  }
  for (std::size_t i = 0; i < together.size(); ++i) {
    if (!reader.Read(together[i], joined[i])) {
      why = "elements unreadable";
      return false;
    }
  }
  if (!Reorder(c, together, bytes, joined)) {
    why = "a script reordering moves the characters' letters apart";
    return false;
  }
  // Two characters whose elements are those of the first and more are the
  // second read after the first: the more are the second's.
  std::vector<bool> inContext(together.size());
  for (std::size_t i = 0; i < together.size(); ++i) {
    const Elements& first = bytes[static_cast<unsigned char>(together[i][0])];
    if (together[i].size() == 2 && joined[i].size() > first.size() &&
        std::equal(first.begin(), first.end(), joined[i].begin())) {
      inContext[i] = true;
      joined[i].erase(joined[i].begin(), joined[i].begin() + static_cast<std::ptrdiff_t>(first.size()));
    }
  }
  std::vector<std::uint32_t> letters, accents;
  for (const std::vector<Elements>* all : {&bytes, &joined}) {
    for (const Elements& els : *all) {
      if (els.size() > 4) {
        why = "a character of more than four elements";
        return false;
      }
      for (const Element& e : els) {
        if (e.letter != 0) letters.push_back(e.letter);
        if (e.accent != 0) accents.push_back(e.accent);
      }
    }
  }
  // Every weight must fit a byte, and every other accent sort after the
  // plain letter's: the keys leave out plain accents at their end.
  const std::map<std::uint32_t, int> letterRank = Ranks(letters), accentRank = Ranks(accents);
  Elements a;
  if (letterRank.size() > 250 || accentRank.size() + 1 > NameTable::kMaxAccent) {
    why = "more weights than a byte holds";
    return false;
  }
  if (accentRank.empty() || !reader.Read("a", a) || a.size() != 1 || accentRank.count(a[0].accent) == 0) {
    why = "no plain accent";
    return false;
  }
  // Accents that sort before the plain letter's (Chinese tones): every
  // accent is written.
  parts.accentsWhole = accentRank.begin()->first != a[0].accent;
  const auto weightsOf = [&](const Elements& els) {
    Weights w;
    w.count = static_cast<std::uint8_t>(els.size());
    for (std::size_t k = 0; k < els.size(); ++k) {
      w.letter[k] = els[k].letter != 0 ? static_cast<std::uint8_t>(letterRank.at(els[k].letter)) : 0;
      w.accent[k] = els[k].accent != 0 ? static_cast<std::uint8_t>(accentRank.at(els[k].accent)) : 0;
    }
    return w;
  };
  for (int b = 0; b < 256; ++b) parts.bytes[b] = weightsOf(bytes[b]);
  parts.joined.clear();
  for (std::size_t i = 0; i < together.size(); ++i) parts.joined.push_back({together[i], inContext[i], weightsOf(joined[i])});
  return true;
}

// Whether the table orders the texts as the collator does: all of them in
// the table's order, each next to the one after it compared by the
// collator (which, its order being transitive, then agrees with the table
// on every two of them). Stops, false, when stop is set.
bool OrdersAsCollator(const NameOrder& order, UCollator* c, const std::vector<std::string>& texts,
                      const std::atomic<bool>* stop, std::string& why) {
  std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<std::size_t> sorted = SortedNames(views, order);
  if (sorted.empty()) return true;
  std::u16string prev = Chars(texts[sorted[0]]);
  for (std::size_t k = 1; k < sorted.size(); ++k) {
    if (k % 4096 == 0 && stop != nullptr && stop->load(std::memory_order_relaxed)) {
      why = "stopped";
      return false;
    }
    std::u16string next = Chars(texts[sorted[k]]);
    const int keys = order.Compare(texts[sorted[k - 1]], texts[sorted[k]]);
    if (CollatorCompare(c, prev, next) != (keys < 0 ? -1 : (keys > 0 ? 1 : 0))) {
      why = "the table orders two texts apart from the collator";
      return false;
    }
    prev = std::move(next);
  }
  return true;
}

// The texts the check reads: the empty text, every text of one or two
// characters, and every text read together, alone and with one more
// character before or after it. Without whole, only the texts of one
// character and those read together.
std::vector<std::string> CheckedTexts(const std::vector<std::string>& together, bool whole) {
  std::vector<std::string> texts;
  texts.reserve(1 + 256 + (whole ? 256 * 256 + together.size() * 513 : together.size()));
  texts.emplace_back();
  for (int a = 0; a < 256; ++a) texts.emplace_back(1, static_cast<char>(a));
  if (whole) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
  }
  for (const std::string& t : together) {
    texts.push_back(t);
    if (!whole) continue;
    for (int x = 0; x < 256; ++x) {
      texts.push_back(static_cast<char>(x) + t);
      texts.push_back(t + static_cast<char>(x));
    }
  }
  return texts;
}

// The collator's version, as the kept file names it.
std::string CollatorVersion(UCollator* c) {
  UVersionInfo collator;
  ucol_getVersion(c, collator);
  char version[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(collator, version);
  return version;
}

// The table of the collator's parts, or null.
std::shared_ptr<const NameOrder> TableOrder(const std::string& locale, const TableParts& parts) {
  if (auto made = NameTable::Make(parts)) return std::make_shared<NameOrder>(locale, std::move(made));
  return nullptr;
}

}  // namespace

NameOrderRequest ResolveNameOrder(std::string_view locale, std::string cacheFolder) {
  NameOrderRequest request;
  // "de_DE.UTF-8@euro": the locale without its character set and modifier.
  request.locale = std::string(locale.substr(0, locale.find_first_of(".@")));
  if (request.locale.empty() || request.locale == "C" || request.locale == "POSIX") return request;
  const QLocale q(QString::fromStdString(request.locale));
  if (q.language() == QLocale::C) return request;
  request.collatorName = q.bcp47Name().toStdString();
  std::replace(request.collatorName.begin(), request.collatorName.end(), '-', '_');
  request.cacheFolder = std::move(cacheFolder);
  return request;
}

std::shared_ptr<const NameOrder> MakeNameOrder(const NameOrderRequest& request, const std::atomic<bool>* stop,
                                               NameOrderNote* note) {
  NameOrderNote ignored;
  NameOrderNote& how = note != nullptr ? *note : ignored;
  how = {};
  if (request.collatorName.empty()) return std::make_shared<NameOrder>();
  Collator c = OpenCollator(request.collatorName);
  if (!c) return std::make_shared<NameOrder>();
  const std::string& name = request.locale;
  // The texts read together and the weights as the collator has them now.
  std::vector<std::string> together;
  const bool fewJoined = ReadTogether(c.get(), together);
  TableParts parts;
  std::string why;
  const bool readParts = fewJoined && ReadParts(c.get(), together, parts, why);
  if (!fewJoined) why = "characters read together beyond " + std::to_string(NameTable::kMostJoined);
  const std::string head = KeptHead(CollatorVersion(c.get()), request.collatorName);
  const KeptFile file(request.cacheFolder, request.collatorName);
  // What an earlier run found, if it is kept, to the letter, as this run
  // would write it for what it read: the texts of one character and those
  // read together are then checked again.
  if (std::string kept; file.Read(64 * 1024, kept)) {
    if (kept == KeptText(head, together, nullptr)) {
      how = {true, "kept"};
      return ByCollatorKeys(name, std::move(c));
    }
    if (readParts && kept == KeptText(head, together, &parts)) {
      std::string ignoredWhy;
      if (auto order = TableOrder(name, parts);
          order && OrdersAsCollator(*order, c.get(), CheckedTexts(together, false), stop, ignoredWhy)) {
        how = {true, ""};
        return order;
      }
    }
  }
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return nullptr;
  std::shared_ptr<const NameOrder> order;
  if (readParts) {
    order = TableOrder(name, parts);
    if (!order) why = "weights beyond a table";
    else if (!OrdersAsCollator(*order, c.get(), CheckedTexts(together, true), stop, why)) order = nullptr;
  }
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return nullptr;
  file.Write(KeptText(head, together, order ? &parts : nullptr));
  how.whyKeys = order ? "" : why;
  return order ? order : ByCollatorKeys(name, std::move(c));
}

std::string KeptTableText(const NameOrderRequest& request, const std::vector<std::string>& together) {
  Collator c = request.collatorName.empty() ? nullptr : OpenCollator(request.collatorName);
  TableParts parts;
  std::string why;
  if (!c || !ReadParts(c.get(), together, parts, why)) return {};
  return KeptText(KeptHead(CollatorVersion(c.get()), request.collatorName), together, &parts);
}

std::vector<std::string> TextsReadTogether(std::string_view locale) {
  std::vector<std::string> together;
  const NameOrderRequest request = ResolveNameOrder(locale, {});
  if (request.collatorName.empty()) return together;
  if (Collator c = OpenCollator(request.collatorName)) ReadTogether(c.get(), together);
  return together;
}

std::shared_ptr<const NameOrder> NameOrderOf(std::string_view locale) {
  return MakeNameOrder(ResolveNameOrder(locale, {}), nullptr);
}

}  // namespace vrt::textsort
