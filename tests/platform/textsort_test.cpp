// The client's case-blind order and the sorts of long lists of texts: the
// ranks of the bytes must be the toolkit's order of their characters
// without regard to case, and the list box's order of any texts
// QString::compare's without regard to case, equal texts in the order
// given, whatever the texts share.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/namecollator.h"
#include "platform/nameorder.h"
#include "platform/qtbridge.h"
#include "platform/textsort.h"

namespace {

using vrt::textsort::CompareCaseBlind;
using vrt::textsort::kCaseBlindRank;
using vrt::textsort::NameOrder;

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The locales the orders are checked in: the case-blind order; languages
// whose accents sort after the letters; Swedish, whose \xC5, \xC4 and
// \xD6 come after Z; Czech, which joins c and h into one letter after h;
// Danish, which joins aa into \xE5 after Z; French of Canada, whose
// accents compare from the end of a text; Welsh and Albanian, which join
// ll into one letter, after which \xB7 is read as after l; Hungarian,
// which joins up to four letters (cs, dzs, ddzs); Breton, which joins c'h;
// Russian, Japanese, Greek and Croatian, whose scripts come first (Greek:
// before Latin, \xB5 among them); Chinese, whose tones sort before the
// plain letter.
const char* const kLocales[] = {"C",     "en_US", "de_DE", "sv_SE", "fr_FR", "cs_CZ", "da_DK", "fr_CA", "cy_GB",
                                "sq_AL", "hu_HU", "br_FR", "ru_RU", "ja_JP", "el_GR", "hr_HR", "zh_CN"};

const NameOrder& C() {
  static const NameOrder order;
  return order;
}

// The toolkit's collation of the locale without regard to case.
QCollator Collator(const char* locale) {
  QCollator c{QLocale(QString::fromLatin1(locale))};
  c.setCaseSensitivity(Qt::CaseInsensitive);
  return c;
}

// The toolkit's order of two of the client's texts without regard to case.
int ToolkitOrder(std::string_view a, std::string_view b) {
  return Sign(QString::compare(vrt::gui::ToQ(a), vrt::gui::ToQ(b), Qt::CaseInsensitive));
}

// The ranks worked out afresh: each byte's character folded by the toolkit,
// ranked among all bytes' folded characters from 1.
TEST(TextSort, CaseBlindRanksAreTheToolkitsFoldedCharactersInOrder) {
  std::map<char16_t, int> rankOf;
  char16_t folded[256];
  for (int b = 0; b < 256; ++b) {
    const QString c = vrt::gui::ToQ(std::string(1, static_cast<char>(b)));
    ASSERT_EQ(c.size(), 1);
    folded[b] = c[0].toCaseFolded().unicode();
    rankOf[folded[b]] = 0;
  }
  int next = 1;
  for (auto& [c, rank] : rankOf) rank = next++;
  for (int b = 0; b < 256; ++b) EXPECT_EQ(kCaseBlindRank[b], rankOf[folded[b]]) << "byte " << b;

  // Texts of one and two bytes, every byte against every other (the
  // second bytes drawn in turn from all of them): the ranks compare as the
  // toolkit does, also where the first bytes are alike but for case, and a
  // text that is the beginning of another sorts first.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      const std::string xx = x + static_cast<char>((a * 7 + b * 13) % 256);
      const std::string yy = y + static_cast<char>((a * 11 + b * 5 + 1) % 256);
      // With their lengths (a 0 byte is a character), and up to a 0 byte.
      for (const auto& [p, q] : {std::pair{&x, &y}, std::pair{&xx, &yy}, std::pair{&xx, &y}, std::pair{&x, &yy}}) {
        ASSERT_EQ(Sign(CompareCaseBlind(std::string_view(*p), std::string_view(*q))), ToolkitOrder(*p, *q))
            << a << " " << b;
        ASSERT_EQ(Sign(CompareCaseBlind(p->c_str(), q->c_str())), ToolkitOrder(p->c_str(), q->c_str()))
            << a << " " << b;
      }
    }
  }
}

// The places of the texts in the order AddString gives them one by one:
// the toolkit's collation of the locale without regard to case, equal ones
// in the order given.
std::vector<std::size_t> ReferenceOrder(const QCollator& collator, const std::vector<std::string>& texts) {
  std::vector<QString> q;
  for (const std::string& t : texts) q.push_back(vrt::gui::ToQ(t));
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return collator.compare(q[a], q[b]) < 0; });
  return order;
}

std::vector<std::size_t> ListBoxOrder(const std::vector<std::string>& texts, const NameOrder& order = C()) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  return vrt::textsort::SortedNames(views, order);
}

// A to Z for a to z, whatever the locale.
std::string Upper(std::string t) {
  for (char& c : t) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return t;
}

// Each shape in the order made and in shuffled orders (rounds in all);
// the texts that end up out of place are named.
void ExpectReferenceOrder(const char* locale, const char* shape, std::vector<std::string> texts, int rounds = 3) {
  const std::shared_ptr<const NameOrder> order = vrt::textsort::NameOrderOf(locale);
  const QCollator collator = Collator(locale);
  std::mt19937 rng(17);
  for (int round = 0; round < rounds; ++round) {
    if (round > 0) std::shuffle(texts.begin(), texts.end(), rng);
    const std::vector<std::size_t> got = ListBoxOrder(texts, *order);
    const std::vector<std::size_t> want = ReferenceOrder(collator, texts);
    ASSERT_EQ(got.size(), want.size()) << shape;
    for (std::size_t k = 0; k < want.size(); ++k) {
      ASSERT_EQ(got[k], want[k]) << locale << ": " << shape << ", round " << round << ", at " << k << ": \""
                                 << texts[got[k]] << "\" where \"" << texts[want[k]] << "\" belongs";
    }
  }
}

// Random names of every byte mixed with ASCII signs, digits and letters;
// and names equal but for case or accents, each the beginning of others.
std::vector<std::string> RandomNames(int count, unsigned seed) {
  std::mt19937 rng(seed);
  const std::string ascii = " -_./:~!#$%&'()*+,;<=>?@[]^`{|}0123456789AaBbCcHhLlOoSsZz";
  std::vector<std::string> t;
  for (int n = 0; n < count; ++n) {
    std::string s;
    const int len = static_cast<int>(rng() % 9);
    for (int k = 0; k < len; ++k) {
      s += rng() % 2 == 0 ? static_cast<char>(rng() % 256) : ascii[rng() % ascii.size()];
    }
    t.push_back(s);
  }
  return t;
}

std::vector<std::string> EqualNamesAndBeginnings() {
  const char* words[] = {"strasse", "STRASSE", "stra\xDF" "e", "Stra\xDF" "e", "stras", "strasser", "",
                         "\xE9t\xE9", "ETE", "\xC9T\xC9", "ete", "et", "\xE9", "e", "E", "\xC6on", "aeon",
                         "AEON", "\xE6", "ae", "\x01", "\xAD", "a\xAD" "b", "ab", "chata", "hotel", "cha",
                         "aa", "\xE5", "\xC5", "AA", "l\xB7l", "L\xB7L", "ll", "l", "\xB7", "aaa", "aAaA", "a\xE5" "a",
                         "\xE1" "a", "l\xB7\xB7", "ll\xB7", "\xB7l\xB7", "chch", "cch", "hch", "LL\xB7", "Ll\xB7l",
                         "ll-", "lll\xB7", "cs", "Cs", "ccs", "cCS", "dz", "dzs", "ddzs", "DDZS", "ddz", "dzsz", "gyy",
                         "c'h", "C\x92H", "c'", "\xE0", "\xE1", "a\xE0", "\xB5", "m", "dj", "d\x9e", "lj", "nj"};
  std::vector<std::string> t;
  for (int n = 0; n < 1500; ++n) t.push_back(words[n % std::size(words)] + std::string(n % 3 == 0 ? "1" : ""));
  return t;
}

// Names of up to 400 letters alike but for a few accents (and case), the
// accents from none to a few hundred letters apart.
std::vector<std::string> AccentsFarApart() {
  std::mt19937 rng(41);
  const char accented[] = {'\xE9', '\xC9', '\xE4', '\xE6', '\xDF', '\xF1', '\xE5'};
  std::vector<std::string> t;
  for (int n = 0; n < 600; ++n) {
    std::string s(1 + rng() % 400, n % 2 == 0 ? 'e' : 'E');
    const int marks = static_cast<int>(rng() % 4);
    for (int k = 0; k < marks; ++k) s[rng() % s.size()] = accented[rng() % std::size(accented)];
    if (n % 5 == 0) s += "a";
    t.push_back(s);
  }
  return t;
}

// Names of pieces drawn at random, none to `most` of them; every other
// name begins with up to `sharedMost` pieces that the fifty names around
// it share.
std::vector<std::string> NamesOfPieces(std::span<const char* const> pieces, int count, int most, int sharedMost,
                                       unsigned seed) {
  std::mt19937 rng(seed);
  const auto some = [&](int upTo) {
    std::string s;
    for (int k = static_cast<int>(rng() % static_cast<unsigned>(upTo + 1)); k > 0; --k) s += pieces[rng() % pieces.size()];
    return s;
  };
  std::vector<std::string> t;
  std::string shared;
  for (int n = 0; n < count; ++n) {
    if (n % 50 == 0) shared = some(sharedMost);
    t.push_back((n % 2 == 0 ? shared : std::string()) + some(most));
  }
  return t;
}

// Names of the letters locales read together (Welsh, Hungarian, Czech,
// each in its cases), their accented letters and signs, from none to
// sixty pieces long: joined letters side by side, at every place of a run
// of eight bytes, across the runs' ends.
std::vector<std::string> JoinedLetterNames() {
  static const char* const pieces[] = {
      "ll", "LL", "Ll", "ng", "NG", "ch", "CH", "Ch", "cH", "dd", "DD", "ff", "rh", "th", "ph", "w", "y",
      "cs", "CS", "Cs", "gy", "GY", "sz", "SZ", "zs", "ZS", "ny", "NY", "dz", "dzs", "DZS", "ly", "ty", "ccs",
      "ssz", "ggy", "zzs", "ddzs", "nny", "a", "e", "o", "u", "k", "r", "s", "z", "c", "d", "g", "l", "n", "t",
      "\xE1", "\xC1", "\xE9", "\xED", "\xF3", "\xD6", "\xF6", "\xFA", "\xFC", "\xE2", "\xF4", "\xFB",
      "\x8A", "\x9A", "\x8E", "\x9E", "\xDD", "\xFD", "-", "'", "\x92", "\xB7", "0", "7", " "};
  return NamesOfPieces(pieces, 3000, 60, 30, 53);
}

// Names of long runs of accented letters and plain ones (a run of plain
// ones longer than the keys write in one byte among them), apart in their
// accents anywhere: the accents French of Canada compares from the end.
std::vector<std::string> AccentedRuns() {
  static const std::string plain(130, 'e');
  static const char* const pieces[] = {"e", "E", "\xE9", "\xC9", "\xE8", "\xEA", "\xF4", "\xE0", "\xE7", "o", "-",
                                       plain.c_str()};
  return NamesOfPieces(pieces, 1500, 200, 100, 59);
}

TEST(TextSort, ListBoxOrderIsTheCollatorsWithoutCaseInEveryLocale) {
  for (const char* locale : kLocales) {
    ExpectReferenceOrder(locale, "random names of every byte among ASCII signs, digits and letters",
                         RandomNames(4000, 23));
    ExpectReferenceOrder(locale, "names equal but for case or accents, each the beginning of others",
                         EqualNamesAndBeginnings());
    ExpectReferenceOrder(locale, "long names whose accents stand far apart", AccentsFarApart());
    ExpectReferenceOrder(locale, "names of joined letters and accents", JoinedLetterNames());
    ExpectReferenceOrder(locale, "long runs of accented letters", AccentedRuns());
  }
}

TEST(TextSort, ListBoxOrderIsQStringCompareWithoutCase) {
  const std::string node44 = "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-";
  const std::string path56 = "/vorn/database/primary/volumes/mirror/set01/group07/db01";
  const std::string equal61 = path56 + ".dsm1";
  const struct {
    const char* shape;
    std::vector<std::string> (*make)(const std::string& node44, const std::string& path56, const std::string& equal61);
  } shapes[] = {
      {"a shared beginning of 44 bytes, then a letter and a number",
       [](const std::string& node44, const std::string&, const std::string&) {
         std::vector<std::string> t;
         for (int n = 1; n <= 3000; ++n) t.push_back(node44 + "ABCD"[n % 4] + std::to_string(n));
         return t;
       }},
      {"a shared beginning of 56 bytes, numbers of every length, some equal",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 1; n <= 3000; ++n) t.push_back(path56 + std::to_string(n % 1700) + ".dsm");
         return t;
       }},
      {"equal names of 61 bytes",
       [](const std::string&, const std::string&, const std::string& equal61) {
         return std::vector<std::string>(2000, equal61);
       }},
      {"names alike but for case, in several places past the first 16 bytes",
       [](const std::string&, const std::string&, const std::string& equal61) {
         std::vector<std::string> t;
         for (int n = 0; n < 2000; ++n) {
           std::string s = equal61;
           if (n % 3 == 1) s[17 + n % 40] = Upper(s.substr(17 + n % 40, 1))[0];
           if (n % 5 == 2) s = Upper(s);
           if (n % 7 == 3) s += "x";
           t.push_back(s);
         }
         return t;
       }},
      {"names that end inside a run they share with longer ones",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 2000; ++n) t.push_back(path56.substr(0, 16 + n % 41) + (n % 9 == 0 ? "/" : ""));
         return t;
       }},
      {"signs that sort between the capitals and the small letters, and control characters",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         const char* ends[] = {"a", "A", "_", "[", "`", "~", "z", "Z", "\x01", "\x7f", " ", ""};
         for (int n = 0; n < 1200; ++n) t.push_back(path56.substr(0, 20 + n % 3) + ends[n % 12] + ends[n / 12 % 12]);
         return t;
       }},
      {"short names, each a beginning of others",
       [](const std::string&, const std::string&, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 3000; ++n) t.push_back(std::string(n % 17, "aAbB"[n % 4]) + (n % 2 != 0 ? "" : "0"));
         return t;
       }},
      {"volume paths numbered in six digits",
       [](const std::string&, const std::string&, const std::string&) {
         std::vector<std::string> t;
         for (int n = 1; n <= 3000; ++n) {
           char buf[64];
           std::snprintf(buf, sizeof buf, "/vorn/stg/backup/vol%06d.dsm", n * 7919 % 1000000);
           t.push_back(buf);
         }
         return t;
       }},
      {"every byte from 0x80 to 0xFF after a shared beginning, with ASCII before and after it",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 3000; ++n) {
           const char high = static_cast<char>(0x80 + n * 37 % 128);
           t.push_back(path56.substr(0, 12 + n % 9) + "aAzZ_"[n % 5] + high + "aA~"[n / 5 % 3] + std::to_string(n % 7));
         }
         return t;
       }},
      {"names alike but for the case of letters beyond ASCII, past the first 16 bytes",
       [](const std::string&, const std::string&, const std::string&) {
         // Storage pools named in both cases: "\xD6STE" is "\xF6ste", "\x8A" is
         // "\x9A", "\x9F" is "\xFF", "\xC4" is "\xE4".
         const char* words[] = {"\xD6STE", "\xF6ste", "\x8A\x9F\xC4", "\x9A\xFF\xE4", "\xD6sTE", "OSTE", "\xD8STE"};
         std::vector<std::string> t;
         for (int n = 0; n < 3000; ++n) {
           const std::string pool = n % 2 == 0 ? "BACKUP-STORAGE-POOL-" : "backup-storage-pool-";
           t.push_back(pool + words[n % 7] + "-" + std::to_string(n % 400));
         }
         return t;
       }},
      {"0 bytes inside texts, before every other byte and after the end of a text",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 1200; ++n) {
           std::string s = path56.substr(0, 10 + n % 12);
           if (n % 3 != 0) s += std::string(1, '\0');
           if (n % 4 != 0) s += "\x01" "aA\xE9\xC9"[n % 5];
           t.push_back(s);
         }
         return t;
       }},
  };
  for (const char* locale : {"C", "de_DE"}) {
    for (const auto& s : shapes) ExpectReferenceOrder(locale, s.shape, s.make(node44, path56, equal61));
  }
  EXPECT_TRUE(ListBoxOrder({}).empty());
  EXPECT_EQ(ListBoxOrder({"only"}), std::vector<std::size_t>{0});
}

// Every text of one character against every other, and texts of two
// (the second characters drawn in turn from all of them), in every
// locale: the order of names compares as the toolkit's collation does.
TEST(NameOrder, EveryCharacterComparesAsTheCollatorInEveryLocale) {
  for (const char* locale : kLocales) {
    const std::shared_ptr<const NameOrder> order = vrt::textsort::NameOrderOf(locale);
    const QCollator collator = Collator(locale);
    QString q[256];
    for (int b = 0; b < 256; ++b) q[b] = vrt::gui::ToQ(std::string(1, static_cast<char>(b)));
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
        ASSERT_EQ(Sign(order->Compare(x, y)), Sign(collator.compare(q[a], q[b]))) << locale << " " << a << " " << b;
        const std::string xx = x + static_cast<char>((a * 7 + b * 13) % 256);
        const std::string yy = y + static_cast<char>((a * 11 + b * 5 + 1) % 256);
        ASSERT_EQ(Sign(order->Compare(xx, yy)), Sign(collator.compare(vrt::gui::ToQ(xx), vrt::gui::ToQ(yy))))
            << locale << " " << a << " " << b;
      }
    }
  }
}

// Every text a locale reads together (two to four characters it joins,
// a character read after another), alone and with one more character
// before or after it, in every locale: in the toolkit's order.
TEST(NameOrder, TextsReadTogetherSortAsTheCollatorWithOneMoreCharacter) {
  for (const char* locale : kLocales) {
    std::vector<std::string> texts;
    for (const std::string& t : vrt::textsort::TextsReadTogether(locale)) {
      texts.push_back(t);
      for (int x = 0; x < 256; ++x) {
        texts.push_back(static_cast<char>(x) + t);
        texts.push_back(t + static_cast<char>(x));
      }
      // Inside longer names, at every place of a run of eight letters.
      for (int before = 0; before < 10; ++before) {
        texts.push_back(std::string(static_cast<std::size_t>(before), "aE\xE9"[before % 3]) + t + "zZ\xF6Zz" + t);
      }
    }
    // Every locale reads "\xB7" after "l" as after l.
    ASSERT_EQ(texts.empty(), std::string_view(locale) == "C") << locale;
    ExpectReferenceOrder(locale, "texts read together with one more character", texts, 1);
  }
}

// The names of the user's language in its order: accents after the
// letters, signs before digits and letters; Swedish letters after Z; the
// case-blind order by the characters' numbers.
TEST(NameOrder, NamesSortInTheOrderOfTheLocale) {
  const std::vector<std::string> pools = {"ZETA", "\xD6LUND", "FOX", "\xC9" "A", "OAK", "EB", "zulu", "~TILDE"};
  const struct {
    const char* locale;
    std::vector<std::string> want;
  } cases[] = {
      {"de_DE.UTF-8", {"~TILDE", "\xC9" "A", "EB", "FOX", "OAK", "\xD6LUND", "ZETA", "zulu"}},
      {"en_US", {"~TILDE", "\xC9" "A", "EB", "FOX", "OAK", "\xD6LUND", "ZETA", "zulu"}},
      {"sv_SE.UTF-8", {"~TILDE", "\xC9" "A", "EB", "FOX", "OAK", "ZETA", "zulu", "\xD6LUND"}},
      {"ru_RU.UTF-8", {"~TILDE", "\xC9" "A", "EB", "FOX", "OAK", "\xD6LUND", "ZETA", "zulu"}},
      {"ja_JP.UTF-8", {"~TILDE", "\xC9" "A", "EB", "FOX", "OAK", "\xD6LUND", "ZETA", "zulu"}},
      {"C", {"EB", "FOX", "OAK", "ZETA", "zulu", "~TILDE", "\xC9" "A", "\xD6LUND"}},
      {"POSIX", {"EB", "FOX", "OAK", "ZETA", "zulu", "~TILDE", "\xC9" "A", "\xD6LUND"}},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<const NameOrder> order = vrt::textsort::NameOrderOf(c.locale);
    std::vector<std::string> got;
    for (const std::size_t i : ListBoxOrder(pools, *order)) got.push_back(pools[i]);
    EXPECT_EQ(got, c.want) << c.locale;
  }
  // Letters a locale joins: Czech ch after h, Danish aa after z.
  const std::shared_ptr<const NameOrder> cs = vrt::textsort::NameOrderOf("cs_CZ.UTF-8");
  EXPECT_LT(cs->Compare("hotel", "chata"), 0);
  EXPECT_LT(cs->Compare("chata", "ilona"), 0);
  const std::shared_ptr<const NameOrder> da = vrt::textsort::NameOrderOf("da_DK");
  EXPECT_LT(da->Compare("zulu", "aase"), 0);
  EXPECT_EQ(da->Compare("aase", "\xE5se"), 0);
  // Equal but for case, or for a character passed over: equal. A letter
  // that expands sorts as its letters, after them.
  const std::shared_ptr<const NameOrder> de = vrt::textsort::NameOrderOf("de_DE");
  EXPECT_GT(de->Compare("stra\xDF" "e", "STRASSE"), 0);
  EXPECT_LT(de->Compare("stra\xDF" "e", "strasses"), 0);
  EXPECT_EQ(de->Compare("Stra\xDF" "e", "stra\xDF" "E"), 0);
  EXPECT_EQ(de->Compare("a\xAD" "b", "AB"), 0);
  EXPECT_LT(de->Compare("", "\x01"), 0);
  EXPECT_LT(de->Compare("ab", "\xE4" "b"), 0);
  EXPECT_LT(de->Compare("\xE4" "b", "ac"), 0);
  EXPECT_GT(de->Compare("\xB5", "a"), 0);
  // Welsh and Albanian ll after l, "\xB7" after it read as after l:
  // straight after ll.
  for (const char* locale : {"cy_GB", "sq_AL"}) {
    const std::shared_ptr<const NameOrder> ll = vrt::textsort::NameOrderOf(locale);
    EXPECT_LT(ll->Compare("lzz", "llan"), 0) << locale;
    EXPECT_LT(ll->Compare("ll", "ll\xB7"), 0) << locale;
    EXPECT_LT(ll->Compare("ll\xB7", "ll-"), 0) << locale;
    EXPECT_EQ(ll->Compare("LL\xB7", "ll\xB7"), 0) << locale;
  }
  // Hungarian cs after c, dz and dzs after d, a doubled letter as two.
  const std::shared_ptr<const NameOrder> hu = vrt::textsort::NameOrderOf("hu_HU");
  EXPECT_LT(hu->Compare("czar", "csak"), 0);
  EXPECT_LT(hu->Compare("csak", "dzz"), 0);
  EXPECT_LT(hu->Compare("dzz", "dzsem"), 0);
  EXPECT_EQ(hu->Compare("ddzs", "dzsdzs"), 0);
  EXPECT_EQ(hu->Compare("ccs", "CSCS"), 0);
  // Breton c'h after ch; the accents of Canadian French from the end;
  // Greek first in Greek, micro sign among it; the tones of Chinese
  // before the plain letter.
  const std::shared_ptr<const NameOrder> br = vrt::textsort::NameOrderOf("br_FR");
  EXPECT_LT(br->Compare("chug", "c'hoant"), 0);
  EXPECT_LT(br->Compare("c'hoant", "dor"), 0);
  const std::shared_ptr<const NameOrder> frCA = vrt::textsort::NameOrderOf("fr_CA");
  EXPECT_LT(frCA->Compare("cote", "c\xF4te"), 0);
  EXPECT_LT(frCA->Compare("c\xF4te", "cot\xE9"), 0);
  EXPECT_LT(frCA->Compare("cot\xE9", "c\xF4t\xE9"), 0);
  EXPECT_LT(vrt::textsort::NameOrderOf("el_GR")->Compare("\xB5", "a"), 0);
  const std::shared_ptr<const NameOrder> zh = vrt::textsort::NameOrderOf("zh_CN");
  EXPECT_LT(zh->Compare("\xE1", "\xE0"), 0);
  EXPECT_LT(zh->Compare("\xE0", "a"), 0);
  EXPECT_LT(zh->Compare("a", "\xE4"), 0);
}

// A table serves every locale checked here (the collator's own keys,
// slower, would serve one it cannot express), and keys are bytes other
// than 0, ended by a 0 byte where they are kept.
TEST(NameOrder, LocalesSortByTheirTable) {
  for (const char* locale : kLocales) {
    const std::shared_ptr<const NameOrder> order = vrt::textsort::NameOrderOf(locale);
    EXPECT_EQ(order->ByTable(), std::string_view(locale) != "C") << locale;
    EXPECT_EQ(order->ByRanks(), std::string_view(locale) == "C") << locale;
  }
  vrt::textsort::TextBlocks blocks;
  for (const char* locale : {"C", "de_DE", "fr_CA", "hu_HU", "zh_CN"}) {
    const std::shared_ptr<const NameOrder> order = vrt::textsort::NameOrderOf(locale);
    for (const std::string& t : RandomNames(300, 5)) {
      const std::string_view key = order->KeepKey(t, blocks);
      ASSERT_EQ(key.find('\0'), std::string_view::npos) << locale;
      ASSERT_EQ(key.data()[key.size()], '\0') << locale;
      ASSERT_EQ(key.empty(), t.empty()) << locale;
    }
  }
}

// The locale is the one LC_ALL names, else LC_COLLATE, else LANG; its
// character set and modifier do not count; C, POSIX, none and a locale the
// toolkit does not know give the case-blind order.
TEST(NameOrder, TheEnvironmentNamesTheLocale) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"LC_ALL", "", false}, {"LC_COLLATE", "", false}, {"LANG", "", false}};
  for (Saved& s : saved) {
    if (const char* v = std::getenv(s.name)) s = {s.name, v, true};
  }
  const struct {
    const char* all;
    const char* collate;
    const char* lang;
    const char* want;
  } cases[] = {
      {"de_DE.UTF-8", "sv_SE", "fr_FR", "de_DE.UTF-8"},
      {"", "sv_SE.UTF-8", "fr_FR", "sv_SE.UTF-8"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
      {"", "", "", "C"},
      {nullptr, nullptr, nullptr, "C"},
  };
  for (const auto& c : cases) {
    const char* values[] = {c.all, c.collate, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) setenv(saved[i].name, values[i], 1);
      else unsetenv(saved[i].name);
    }
    EXPECT_EQ(vrt::textsort::CollationLocaleOfEnvironment(), c.want);
  }
  for (const Saved& s : saved) {
    if (s.set) setenv(s.name, s.value.c_str(), 1);
    else unsetenv(s.name);
  }
  for (const char* locale : {"C", "C.UTF-8", "POSIX", "", "xx_YY", "de_DE.UTF-8@euro", "sv_SE.ISO-8859-1"}) {
    const std::shared_ptr<const NameOrder> order = vrt::textsort::NameOrderOf(locale);
    const bool caseBlind = std::string_view(locale).substr(0, 2) != "de" && std::string_view(locale).substr(0, 2) != "sv";
    EXPECT_EQ(order->ByRanks(), caseBlind) << locale;
  }
}

// Kept copies are the texts, each followed by a 0 byte, and stay where
// they are while more are kept, also one larger than a block.
TEST(TextSort, KeptTextsStayWhereTheyAre) {
  vrt::textsort::TextBlocks blocks;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  for (int n = 0; n < 20000; ++n) {
    texts.push_back(n == 5000 ? std::string(600000, 'x') : "text " + std::to_string(n) + std::string(n % 30, '.'));
    kept.push_back(blocks.Keep(texts.back()));
  }
  kept.push_back(blocks.Keep(""));
  texts.emplace_back();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(kept[i], texts[i]) << i;
    ASSERT_EQ(kept[i].data()[kept[i].size()], '\0') << i;
  }
  // A copy in ranks: each byte's rank, none 0, and its 0 byte after it.
  const std::string_view ranks = blocks.KeepRanks(std::string_view("a\0A\xD6\xF6", 5));
  EXPECT_EQ(ranks, (std::string{char(kCaseBlindRank['a']), char(kCaseBlindRank[0]), char(kCaseBlindRank['a']),
                                char(kCaseBlindRank[0xF6]), char(kCaseBlindRank[0xF6])}));
  EXPECT_EQ(ranks.find('\0'), std::string_view::npos);
  EXPECT_EQ(ranks.data()[ranks.size()], '\0');
  // Kept again after Reuse: in the blocks from before, from the first on,
  // also past a text larger than a block.
  blocks.Reuse();
  const std::string_view first = blocks.Keep("again");
  EXPECT_EQ(first.data(), kept[0].data());
  EXPECT_EQ(first, "again");
  std::vector<std::string_view> again;
  for (int n = 0; n < 20000; ++n) again.push_back(blocks.Keep(texts[static_cast<std::size_t>(n)]));
  for (int n = 0; n < 20000; ++n) ASSERT_EQ(again[static_cast<std::size_t>(n)], texts[static_cast<std::size_t>(n)]) << n;
}

}  // namespace
