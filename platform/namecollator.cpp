// The order of names of a locale, worked out from the toolkit's collation:
// the collator the toolkit makes for the locale (ICU's, with the toolkit's
// settings for a comparison without regard to case), read once for the
// weights of each of the client's 256 characters and of the pairs the
// locale joins into one letter. The table is checked against the collator
// itself on every text of up to two characters before it is used; a
// locale it cannot express sorts by the collator's own keys.
#include <QLocale>
#include <QString>

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/nameorder.h"
#include "platform/nametable.h"
#include "platform/qtbridge.h"

namespace vrt::textsort {

namespace {

using Weights = NameTable::Weights;

struct Closer {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::shared_ptr<UCollator>;

// One collation element: its letter (primary) and accent (secondary)
// weights as the collator has them.
struct Element {
  std::uint32_t letter = 0;
  std::uint32_t accent = 0;
};

// The client's texts in the collator's characters.
std::u16string Chars(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const QString q = vrt::gui::ToQ(text);
  for (const QChar c : q) out += c.unicode();
  return out;
}

// The collation elements of a text, as the collator reads it: each of the
// iterator's orders, a long one's second half joined to its first.
bool ElementsOf(UCollator* c, const std::u16string& text, std::vector<Element>& out) {
  out.clear();
  UErrorCode status = U_ZERO_ERROR;
  UCollationElements* it =
      ucol_openElements(c, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return false;
  for (;;) {
    const std::int32_t order = ucol_next(it, &status);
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
  ucol_closeElements(it);
  return U_SUCCESS(status);
}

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

// Whether the collator has settings a table of weights in text order
// cannot follow: accents compared from the end (French of Canada), case
// compared before the accents, scripts reordered.
bool BeyondTable(UCollator* c) {
  UErrorCode status = U_ZERO_ERROR;
  if (ucol_getAttribute(c, UCOL_FRENCH_COLLATION, &status) == UCOL_ON) return true;
  if (ucol_getAttribute(c, UCOL_CASE_LEVEL, &status) == UCOL_ON) return true;
  std::int32_t codes[8];
  const std::int32_t n = ucol_getReorderCodes(c, codes, 8, &status);
  return U_FAILURE(status) || n != 0;
}

// The pairs of the client's characters the locale joins (a contraction of
// two characters, or one the collator reads in the context of the one
// before it); false when it joins three or more of them.
bool JoinedPairs(UCollator* c, std::vector<std::pair<unsigned char, unsigned char>>& pairs) {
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
      unsigned char b = 0;
      ours = vrt::gui::ByteOf(s[k], &b);
      bytes += static_cast<char>(b);
    }
    if (!ours) continue;
    if (bytes.size() > 2) ok = false;
    else pairs.emplace_back(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
  }
  uset_close(joined);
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

// The table of the collator's weights, or null when it cannot be made.
std::shared_ptr<const NameOrder> ByTable(const std::string& locale, UCollator* c) {
  if (BeyondTable(c)) return nullptr;
  std::vector<std::pair<unsigned char, unsigned char>> joined;
  if (!JoinedPairs(c, joined)) return nullptr;
  std::vector<std::vector<Element>> bytes(256), pairs(joined.size());
  std::vector<std::uint32_t> letters, accents;
  const auto use = [&](const std::vector<Element>& els) {
    for (const Element& e : els) {
      if (e.letter != 0) letters.push_back(e.letter);
      if (e.accent != 0) accents.push_back(e.accent);
    }
    return els.size() <= 4;
  };
  for (int b = 0; b < 256; ++b) {
    if (!ElementsOf(c, Chars(std::string(1, static_cast<char>(b))), bytes[b]) || !use(bytes[b])) {
      return nullptr;
    }
  }
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const std::u16string two = Chars(std::string{static_cast<char>(joined[i].first), static_cast<char>(joined[i].second)});
    if (!ElementsOf(c, two, pairs[i]) || !use(pairs[i])) return nullptr;
  }
  // Every weight must fit a byte, and every other accent sort after the
  // plain letter's: the keys leave out plain accents at their end.
  const std::map<std::uint32_t, int> letterRank = Ranks(letters), accentRank = Ranks(accents);
  if (letterRank.size() > 250 || accentRank.size() + 1 > NameTable::kMaxAccent || accentRank.empty()) return nullptr;
  std::uint32_t plainAccent = 0;
  {
    std::vector<Element> a;
    if (!ElementsOf(c, u"a", a) || a.size() != 1) return nullptr;
    plainAccent = a[0].accent;
  }
  if (accentRank.begin()->first != plainAccent) return nullptr;
  const auto weightsOf = [&](const std::vector<Element>& els) {
    Weights w;
    w.count = static_cast<std::uint8_t>(els.size());
    for (std::size_t k = 0; k < els.size(); ++k) {
      w.letter[k] = els[k].letter != 0 ? static_cast<std::uint8_t>(letterRank.at(els[k].letter)) : 0;
      w.accent[k] = els[k].accent != 0 ? static_cast<std::uint8_t>(accentRank.at(els[k].accent)) : 0;
    }
    return w;
  };
  Weights table[256];
  for (int b = 0; b < 256; ++b) table[b] = weightsOf(bytes[b]);
  std::vector<NameTable::Pair> joinedWeights;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    joinedWeights.push_back({joined[i].first, joined[i].second, weightsOf(pairs[i])});
  }
  return std::make_shared<NameOrder>(locale, std::make_shared<NameTable>(table, std::move(joinedWeights)));
}

// Whether the table orders every text of up to two characters as the
// collator does: all of them in the table's order, each next to the one
// after it compared by the collator (which, its order being transitive,
// then agrees with the table on every two of them).
bool AgreesWithCollator(const NameOrder& order, UCollator* c) {
  std::vector<std::string> texts;
  texts.reserve(1 + 256 + 256 * 256);
  texts.emplace_back();
  for (int a = 0; a < 256; ++a) texts.emplace_back(1, static_cast<char>(a));
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) texts.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<std::size_t> sorted = SortedNames(views, order);
  std::u16string prev = Chars(texts[sorted[0]]);
  for (std::size_t k = 1; k < sorted.size(); ++k) {
    std::u16string next = Chars(texts[sorted[k]]);
    const int keys = order.Compare(texts[sorted[k - 1]], texts[sorted[k]]);
    if (CollatorCompare(c, prev, next) != (keys < 0 ? -1 : (keys > 0 ? 1 : 0))) return false;
    prev = std::move(next);
  }
  return true;
}

}  // namespace

std::shared_ptr<const NameOrder> NameOrderOf(std::string_view locale) {
  // "de_DE.UTF-8@euro": the locale without its character set and modifier.
  const std::string name(locale.substr(0, locale.find_first_of(".@")));
  if (name.empty() || name == "C" || name == "POSIX") return std::make_shared<NameOrder>();
  const QLocale q(QString::fromStdString(name));
  if (q.language() == QLocale::C) return std::make_shared<NameOrder>();
  std::string icuName = q.bcp47Name().toStdString();
  std::replace(icuName.begin(), icuName.end(), '-', '_');
  Collator c = OpenCollator(icuName);
  if (!c) return std::make_shared<NameOrder>();
  if (auto table = ByTable(name, c.get()); table && AgreesWithCollator(*table, c.get())) return table;
  return ByCollatorKeys(name, std::move(c));
}

}  // namespace vrt::textsort
