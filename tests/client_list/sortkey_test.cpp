// Sorting a long list on keys taken out of its cells once: the keys must
// order exactly as the compare rules order the cells, and the list must
// take an order worked out elsewhere only when it is a true permutation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "client/kindbase.h"
#include "client/sortpack.h"
#include "platform/listctrl_core.h"
#include "tests/namesof.h"

namespace {

using vrt::list::Cell;
using vrt::list::CompareRule;
using vrt::textsort::TextKey;

Cell Num(std::int64_t n) {
  Cell c;
  c.kind = Cell::Kind::Number;
  c.number = n;
  c.text = std::to_string(n);
  return c;
}
Cell Txt(const std::string& t) {
  Cell c;
  c.kind = Cell::Kind::Text;
  c.text = t;
  return c;
}
Cell Date(std::int64_t key, const std::string& shown) {
  Cell c;
  c.kind = Cell::Kind::Date;
  c.dateKey = key;
  c.text = shown;
  return c;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(SortKeys, OrderAsTheCompareRulesOrderTheCells) {
  const std::vector<Cell> cells = {
      Num(12),         Num(3),          Num(-7),          Num(0),          Txt("<1"),          Txt("alpha"),
      Txt("ALPHA"),    Txt("b"),        Txt(""),          Cell{},          Txt("4,094.7 MB"),  Txt("  12.5"),
      Txt("-3 days"),  Txt("none"),     Date(20261214102030, "12/14/2026  10:20:30"),
      Date(20251231235959, "12/31/2025  23:59:59"),       Date(20261214102030, "12/14/2026  10:20:30"),
      Txt("Zeta"),     Txt("zeta "),    Txt("No Limit"),  Txt("NO LIMIT"),   Txt("5 S"),         Txt("3.5 M"),
      Txt("10 M"),     Txt("3 K"),      Txt("3 k"),       Txt("3 KB/s"),     Txt(" 2 M"),
  };
  for (CompareRule rule : {CompareRule::None, CompareRule::TextNoCase, CompareRule::TextExact, CompareRule::NumberAsc,
                           CompareRule::NumberDesc, CompareRule::DateKey, CompareRule::DateKeyDesc,
                           CompareRule::DecimalDesc, CompareRule::LimitDesc, CompareRule::UnitDesc}) {
    for (const Cell& a : cells) {
      const vrt::list::SortKey ka = vrt::list::SortKeyOf(rule, a);
      for (const Cell& b : cells) {
        const vrt::list::SortKey kb = vrt::list::SortKeyOf(rule, b);
        EXPECT_EQ(Sign(vrt::list::CompareKeys(rule, ka, kb)), Sign(vrt::list::CompareCells(rule, a, b)))
            << "rule " << static_cast<int>(rule) << ": \"" << a.text << "\" against \"" << b.text << "\"";
      }
    }
  }
}

// "Case ignored" is the client's case-blind order for every rule that
// compares texts, whatever the locale: letters beyond ASCII alike but for
// case are equal, and sort among the others by their folded characters;
// the cells, their keys and their packed keys all say so.
TEST(SortKeys, TextsIgnoreTheCaseOfLettersBeyondAscii) {
  const struct {
    CompareRule rule;
    const char* a;
    const char* b;
    int want;
  } cases[] = {
      {CompareRule::TextNoCase, "POOL-\xD6STE-2", "pool-\xF6ste-1", 1},  // by the number, not the case
      {CompareRule::TextNoCase, "\x8A\x9F\xC4", "\x9A\xFF\xE4", 0},
      {CompareRule::TextNoCase, "\xD6", "\xD8", -1},
      {CompareRule::TextNoCase, "z", "\xC0", -1},
      {CompareRule::TextNoCase, "\xDF", "s", 1},  // not folded to "ss"
      {CompareRule::TextExact, "\xD6", "\xF6", -1},
      {CompareRule::NumberAsc, "\xC4x", "\xE4X", 0},
      {CompareRule::NumberDesc, "\xC4", "\xE5", 1},  // texts descending
      {CompareRule::DateKey, "\xC4", "\xE5", -1},
      {CompareRule::LimitDesc, "\xC4", "\xE5", 1},
      {CompareRule::UnitDesc, "3 \xC4", "3 \xE4", 0},
      {CompareRule::UnitDesc, "3 \xC4", "3 \xE5", -1},
  };
  for (const auto& c : cases) {
    const Cell a = Txt(c.a), b = Txt(c.b);
    const vrt::list::SortKey ka = vrt::list::SortKeyOf(c.rule, a), kb = vrt::list::SortKeyOf(c.rule, b);
    EXPECT_EQ(vrt::list::CompareCells(c.rule, a, b), c.want) << static_cast<int>(c.rule) << " " << c.a << " " << c.b;
    EXPECT_EQ(Sign(vrt::list::CompareKeys(c.rule, ka, kb)), c.want) << static_cast<int>(c.rule) << " " << c.a;
  }
}

// Packed keys of a rule order the cells of the table as the rule does.
template <CompareRule R>
void ExpectPackedOrderAsTheRule(const std::vector<Cell>& cells) {
  static_assert(vrt::list::Packs(R));
  // Places from the first to the last the key has room for.
  const int places[] = {0, 1, 77, (1 << 30) - 1};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& a = cells[i];
    const int place = places[i % std::size(places)];
    const vrt::list::PackedKey ka = vrt::list::PackKey<R>(vrt::list::SortKeyOf(R, a), place);
    EXPECT_EQ(ka.item(), place);
    for (const Cell& b : cells) {
      const vrt::list::PackedKey kb = vrt::list::PackKey<R>(vrt::list::SortKeyOf(R, b), (1 << 30) - 1 - place);
      EXPECT_EQ(vrt::list::PackedLess<R>(ka, kb), vrt::list::CompareCells(R, a, b) < 0)
          << "rule " << static_cast<int>(R) << ": \"" << a.text << "\" against \"" << b.text << "\"";
    }
  }
}

TEST(SortKeys, PackedKeysOrderAsTheCompareRulesOrderTheCells) {
  Cell nullCell;
  nullCell.kind = Cell::Kind::Null;
  const std::vector<Cell> cells = {
      Num(12),        Num(3),          Num(-7),        Num(0),          Num(7000000000000), Txt("<1"),
      Txt("alpha"),   Txt("ALPHA"),    Txt("b"),       Txt(""),         Cell{},             nullCell,
      Txt("4,094.7 MB"), Txt("  12.5"), Txt("-3 days"), Txt("none"),    Txt("0.0"),         Txt("-0"),
      Date(20261214102030, "12/14/2026  10:20:30"),    Date(20251231235959, "12/31/2025  23:59:59"),
      Date(20261214102030, "12/14/2026  10:20:30"),    Txt("Zeta"),     Txt("zeta "),       Txt("No Limit"),
      Txt("NO LIMIT"), Txt("no limit "), Txt("5 S"),   Txt("3.5 M"),    Txt("1,000"),       Txt("1000"),
      Txt("\xD6ste"),  Txt("\xF6STE"),    Txt("\xC4"),     Txt("\xE5"),
  };
  ExpectPackedOrderAsTheRule<CompareRule::TextNoCase>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::TextExact>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::NumberAsc>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::NumberDesc>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::DateKey>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::DateKeyDesc>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::DecimalDesc>(cells);
  ExpectPackedOrderAsTheRule<CompareRule::LimitDesc>(cells);
}

// A sort in a locale's order takes each text's key once (KeyTexts) and
// compares the keys: whole and packed keys so made order the cells as the
// rules do with the texts, in the case-blind order, in locales whose order
// a table makes and in one whose order the collator's keys make (fr_CA,
// its accents compared from the end).
TEST(SortKeys, KeysOfTheTextsOrderAsTheTexts) {
  Cell nullCell;
  nullCell.kind = Cell::Kind::Null;
  const std::vector<Cell> cells = {
      Num(12),          Num(3),           Num(0),           Txt("<1"),        Txt("<1"),        Txt(""),
      nullCell,
      Txt("alpha"),     Txt("ALPHA"),     Txt("b"),         Txt("\xC9" "A"),  Txt("EB"),        Txt("eb"),
      Txt("ZETA"),      Txt("\xD6LUND"),  Txt("\xF6lund"),   Txt("c\xF4te"),   Txt("cot\xE9"),    Txt("c\xF4t\xE9"),
      Txt("No Limit"),  Txt("no limit"),  Txt("5 S"),       Txt("3.5 M"),     Txt("3 \xC4"),    Txt("3 \xE4"),
      Txt("3 Z"),       Txt("2 \xC9T\xC9"), Txt("2 \xE9t\xE9s"), Txt("1 ll\xB7"),  Txt("1 ll-"),
      Date(20261214102030, "12/14/2026  10:20:30"), Date(20251231235959, "12/31/2025  23:59:59"),
  };
  const CompareRule rules[] = {CompareRule::TextNoCase, CompareRule::NumberAsc, CompareRule::NumberDesc,
                               CompareRule::DateKey,    CompareRule::DateKeyDesc, CompareRule::LimitDesc,
                               CompareRule::UnitDesc};
  for (const char* locale : {"C", "de_DE.UTF-8", "sv_SE.UTF-8", "fr_CA.UTF-8"}) {
    const NamesOf namesOf(locale);
    const vrt::textsort::NameOrder& names = vrt::textsort::Names();
    vrt::list::TextKeys keys;
    for (const CompareRule rule : rules) {
      ASSERT_TRUE(vrt::list::ComparesNames(rule));
      std::vector<vrt::list::SortKey> keyed;
      for (const Cell& c : cells) {
        keyed.push_back(vrt::list::SortKeyOf(rule, c));
        vrt::list::KeyTexts(rule, keyed.back(), keys, names);
      }
      for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
          EXPECT_EQ(Sign(vrt::list::CompareKeys<vrt::list::Texts::Keys>(rule, keyed[i], keyed[j])),
                    Sign(vrt::list::CompareCells(rule, cells[i], cells[j])))
              << locale << ", rule " << static_cast<int>(rule) << ": \"" << cells[i].text << "\" against \""
              << cells[j].text << "\"";
        }
      }
    }
    const auto packed = [&]<CompareRule R>() {
      for (const Cell& a : cells) {
        vrt::list::SortKey ka = vrt::list::SortKeyOf(R, a);
        vrt::list::KeyTexts(R, ka, keys, names);
        for (const Cell& b : cells) {
          vrt::list::SortKey kb = vrt::list::SortKeyOf(R, b);
          vrt::list::KeyTexts(R, kb, keys, names);
          EXPECT_EQ((vrt::list::PackedLess<R, vrt::list::Texts::Keys>(vrt::list::PackKey<R>(ka, 0),
                                                                      vrt::list::PackKey<R>(kb, 1))),
                    vrt::list::CompareCells(R, a, b) < 0)
              << locale << ", rule " << static_cast<int>(R) << ": \"" << a.text << "\" against \"" << b.text << "\"";
        }
      }
    };
    packed.operator()<CompareRule::TextNoCase>();
    packed.operator()<CompareRule::NumberAsc>();
    packed.operator()<CompareRule::NumberDesc>();
    packed.operator()<CompareRule::DateKey>();
    packed.operator()<CompareRule::DateKeyDesc>();
    packed.operator()<CompareRule::LimitDesc>();
  }
}

// The merge sort gives what std::stable_sort gives, on inputs that take
// each of its ways: short lists, runs already in order, merges through the
// left run and through the right one, many ties.
// Text keys order texts as the text rules do: texts alike in their first
// 16 bytes, or in all but case, ending within or past them, with bytes
// beyond ASCII.
TEST(SortKeys, TextKeysOrderAsTheTextRules) {
  std::vector<Cell> cells;
  for (const char* t : {"", "a", "A", "b", "abc", "ABD", "ab", "0123456789abcde", "0123456789ABCDE",
                        "0123456789abcdef", "0123456789ABCDEF", "0123456789abcdefg", "0123456789ABCDEFG",
                        "0123456789abcdefG", "0123456789abcdefgh", "0123456789abcdeg", "0123456789abcdef0",
                        "\xE9t\xE9", "\xC9T\xC9", "z", "\x7F", "\xFF\xFE", "~", "_", "[",
                        "NODE10000000000000", "NODE1000000000000", "node10000000000001"}) {
    cells.push_back(Txt(t));
  }
  const auto check = [&cells]<CompareRule R>() {
    constexpr vrt::textsort::Case C = vrt::list::CaseOf(R);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const vrt::textsort::TextKey ka =
          vrt::textsort::MakeTextKey<C>(cells[i].text.c_str(), static_cast<int>(i));
      EXPECT_EQ(ka.item(), static_cast<int>(i));
      for (const Cell& b : cells) {
        const vrt::textsort::TextKey kb = vrt::textsort::MakeTextKey<C>(b.text.c_str(), 0);
        EXPECT_EQ(vrt::textsort::TextLess<C>(ka, kb), vrt::list::CompareCells(R, cells[i], b) < 0)
            << "rule " << static_cast<int>(R) << ": \"" << cells[i].text << "\" against \"" << b.text << "\"";
      }
    }
  };
  check.operator()<CompareRule::TextNoCase>();
  check.operator()<CompareRule::TextExact>();
}

// Sorts the texts by text keys in the given order and by std::stable_sort
// on the rule's compare of the cells, in several orders; the two must
// agree item by item (equal texts keep the order they came in).
template <CompareRule R>
void ExpectTextKeySortAsStableSort(const std::vector<Cell>& cells, int orders, std::mt19937& rng) {
  constexpr vrt::textsort::Case C = vrt::list::CaseOf(R);
  std::vector<int> places(cells.size());
  for (int shuffle = 0; shuffle < orders; ++shuffle) {
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = static_cast<int>(i);
    if (shuffle > 0) std::shuffle(places.begin(), places.end(), rng);
    // The keys in the list's order: key k is of cell places[k].
    std::vector<vrt::textsort::TextKey> keys, buffer;
    for (std::size_t k = 0; k < places.size(); ++k)
      keys.push_back(vrt::textsort::MakeTextKey<C>(cells[places[k]].text.c_str(), static_cast<int>(k)));
    vrt::textsort::SortTextKeys<C>(keys, buffer);
    std::vector<int> want(places.size());
    for (std::size_t k = 0; k < want.size(); ++k) want[k] = static_cast<int>(k);
    std::stable_sort(want.begin(), want.end(), [&](int a, int b) {
      return vrt::list::CompareCells(R, cells[places[a]], cells[places[b]]) < 0;
    });
    ASSERT_EQ(keys.size(), want.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
      ASSERT_EQ(keys[k].item(), want[k]) << "rule " << static_cast<int>(R) << ", order " << shuffle << ", at " << k
                                         << ": \"" << cells[places[keys[k].item()]].text << "\" where \""
                                         << cells[places[want[k]]].text << "\" belongs";
  }
}

// The texts, each also in upper and in lower case: equal texts under
// TextNoCase.
std::vector<Cell> WithCases(std::vector<std::string> texts) {
  for (std::size_t i = 0, n = texts.size(); i < n; ++i) {
    std::string upper = texts[i], lower = texts[i];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    texts.push_back(upper);
    texts.push_back(lower);
  }
  std::vector<Cell> cells;
  for (const std::string& t : texts) cells.push_back(Txt(t));
  return cells;
}

// Sorting text keys orders the texts exactly as a stable sort by the
// rule's compare of the cells does: texts that share 17, 32, 60 or more
// bytes (the volumes' paths), part in case or in a byte beyond ASCII only
// past the first 16, 32 or 48 bytes, end at those lengths or where others
// go on, or are equal to their end (which keep the order they came in),
// among short ones; in several orders.
TEST(SortKeys, TextKeySortOrdersAsTheRulesFullCompare) {
  const std::string p32 = "/vorn/db/db01.dsm/volumes/000000";  // 32 bytes
  const std::string p60 = "/vorn/database/primary/volumes/mirror/set01/group07/db01.dsm";  // 60 bytes
  const std::string p45 = p60.substr(0, 45);
  const std::vector<Cell> cells = WithCases({
      "/vorn/db/db01.dsm",  "/vorn/db/db01.dsm1",  "/vorn/db/db01.dsm10", "/vorn/db/db01.dsm2",
      "/vorn/db/db02.dsm1", "/vorn/db/db01.DSM1",  "/VORN/db/db01.dsm1",  "/vorn/db/db01.dsm1",
      "/vorn/log/log01.dsm7", "/vorn/db/db01.dsm\xE9", "/vorn/db/db01.dsm\xC9", "/vorn/db/db01.dsm\xFF",
      "/vorn/db/db01.ds",   "/vorn/db/db01.dsm_",  "/vorn/db/db01.dsm[",  "/vorn/db/db01.dsm~",
      p32,                  p32 + "a",           p32 + "A",           p32 + "b",
      p32 + "\xE9",         p32 + "\xC9",        p32 + "a" + p32,     p32 + "A" + p32,
      p32 + "a" + p32,      p32 + p32 + "z",     p32 + p32,           p32.substr(0, 16),
      p32.substr(0, 16) + "A", p32.substr(0, 15), "",                  "",
      "a",                  "A",                 "b",                 "V1",
      "v1",                 "V10",               "\xE9t\xE9",          "\xC9T\xC9",
      p60 + "1",            p60 + "1",           p60 + "10",          p60 + "2",
      p60 + "99999",        p60 + "100000",      p60,                 p60 + "1" + p60,
      p45,                  p45 + "\xE9",        p45 + "\xC9",        p45 + "_",
      p45 + "[",            p60.substr(0, 48),   p60.substr(0, 48) + "x", p60.substr(0, 47) + "X",
      "/vorn/database/primary/volumes/MIRROR/set01/group07/db01.dsm1",
      "/vorn/database/primary/volumes/mirror/set01/group07/db01.dsM1",
  });
  std::mt19937 rng(11);
  ExpectTextKeySortAsStableSort<CompareRule::TextNoCase>(cells, 8, rng);
  ExpectTextKeySortAsStableSort<CompareRule::TextExact>(cells, 8, rng);
}

// A long list of the volumes' paths: numbered after a beginning of 60
// bytes, and all alike to their 61st byte but for case, each with runs of
// ties that part only past several 16 bytes.
TEST(SortKeys, TextKeySortOfLongSharedBeginnings) {
  const std::string p60 = "/vorn/database/primary/volumes/mirror/set01/group07/db01.dsm";
  std::vector<std::string> numbered;
  for (int n = 1; n <= 1200; ++n) numbered.push_back(p60 + std::to_string(n % 400));
  std::vector<std::string> alike;
  for (int n = 0; n < 600; ++n) {
    std::string t = p60 + "1";
    if (n % 3 == 1) t[1 + n % 59] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[1 + n % 59])));
    if (n % 7 == 2) t += "x";
    alike.push_back(t);
  }
  std::mt19937 rng(23);
  for (const std::vector<std::string>* texts : {&numbered, &alike}) {
    std::vector<Cell> cells;
    for (const std::string& t : *texts) cells.push_back(Txt(t));
    ExpectTextKeySortAsStableSort<CompareRule::TextNoCase>(cells, 3, rng);
    ExpectTextKeySortAsStableSort<CompareRule::TextExact>(cells, 3, rng);
  }
}

TEST(SortKeys, MergeSortIsAStableSort) {
  std::mt19937 rng(5);
  struct Item {
    int key;
    int place;
  };
  const auto less = [](const Item& a, const Item& b) { return a.key < b.key; };
  std::vector<Item> buffer;
  for (int n : {0, 1, 2, 23, 24, 25, 48, 49, 73, 1000, 4099, 30001}) {
    for (const char* shape : {"random", "few keys", "sorted", "reversed", "sorted but the last"}) {
      std::vector<Item> v;
      for (int i = 0; i < n; ++i) {
        const std::string s = shape;
        const int key = s == "random"     ? int(rng() % 1000000)
                        : s == "few keys" ? int(rng() % 3)
                        : s == "reversed" ? n - i
                        : (s == "sorted but the last" && i == n - 1) ? -1
                                                                     : i / 2;
        v.push_back({key, i});
      }
      std::vector<Item> want = v;
      std::stable_sort(want.begin(), want.end(), less);
      vrt::list::StableMergeSort(v, buffer, less);
      ASSERT_EQ(v.size(), want.size());
      for (std::size_t k = 0; k < v.size(); ++k) {
        ASSERT_EQ(v[k].key, want[k].key) << shape << " n=" << n << " at " << k;
        ASSERT_EQ(v[k].place, want[k].place) << shape << " n=" << n << " at " << k;
      }
      EXPECT_LE(buffer.size(), static_cast<std::size_t>(n) / 2 + 1);
    }
  }
}

// Keys whose heads are given, each with its place.
std::vector<TextKey> Keys(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& heads) {
  std::vector<TextKey> keys;
  for (const auto& [h0, h1] : heads) keys.push_back({{h0, h1}, "", static_cast<std::uint32_t>(keys.size())});
  return keys;
}

// Sorting by heads is a stable sort, on keys that take each of its ways:
// a few keys, keys in order already, heads all alike or differing only in
// their second word or in their last byte, bytes above 0x7f, many groups
// of equal heads.
TEST(SortKeys, SortByHeadsIsAStableSort) {
  std::mt19937_64 rng(9);
  const auto less = [](const TextKey& a, const TextKey& b) {
    return a.head[0] != b.head[0] ? a.head[0] < b.head[0] : a.head[1] < b.head[1];
  };
  for (const std::size_t n : {0, 1, 2, 31, 32, 33, 200, 5000}) {
    for (const char* shape : {"random", "in order", "alike", "second word", "last byte", "high bytes", "few heads"}) {
      std::vector<std::pair<std::uint64_t, std::uint64_t>> heads;
      for (std::size_t i = 0; i < n; ++i) {
        const std::string s = shape;
        const std::uint64_t r = rng();
        heads.push_back(s == "random"        ? std::pair{r, rng()}
                        : s == "in order"    ? std::pair{std::uint64_t{i / 3}, std::uint64_t{0}}
                        : s == "alike"       ? std::pair{std::uint64_t{42}, std::uint64_t{7}}
                        : s == "second word" ? std::pair{std::uint64_t{42}, r % 50}
                        : s == "last byte"   ? std::pair{std::uint64_t{42}, (std::uint64_t{7} << 8) | (r & 0xff)}
                        : s == "high bytes"  ? std::pair{r | 0x8080808080808080, r % 5 << 63}
                                             : std::pair{r % 3 << 56, r % 2});
      }
      std::vector<TextKey> keys = Keys(heads);
      std::vector<TextKey> want = keys;
      std::stable_sort(want.begin(), want.end(), less);
      std::vector<TextKey> buffer(n);
      vrt::textsort::SortByHeads(keys.data(), n, buffer.data());
      for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(keys[k].place, want[k].place) << shape << " n=" << n << " at " << k;
    }
  }
}

TEST(SortKeys, NumbersWithUnitsSortByUnitThenLargestFirst) {
  using vrt::list::CompareCells;
  const CompareRule u = CompareRule::UnitDesc;
  EXPECT_EQ(vrt::list::UnitOf("3.5 M"), "M");
  EXPECT_EQ(vrt::list::UnitOf("  12 KB/s"), "KB");
  EXPECT_EQ(vrt::list::UnitOf("200"), "");
  EXPECT_EQ(CompareCells(u, Txt("2 M"), Txt("5 S")), -1);   // units A to Z
  EXPECT_EQ(CompareCells(u, Txt("10 M"), Txt("3.5 M")), -1);  // then the larger first
  EXPECT_EQ(CompareCells(u, Txt("3 K"), Txt("3 k")), 0);     // equal values are a tie
  EXPECT_EQ(CompareCells(u, Txt("3 K"), Txt("3000")), -1);   // a unit before none
  EXPECT_EQ(CompareCells(u, Num(1000), Txt("200")), -1);     // no units: the larger first
  EXPECT_EQ(CompareCells(u, Num(7), Num(7)), 0);
  EXPECT_EQ(CompareCells(u, Txt(""), Num(0)), 1);            // empty last
  EXPECT_EQ(CompareCells(u, Cell{}, Txt("")), 0);
}

// A list short enough to take its order in place and one gathered into a
// new array both take exactly the order given, each item with its data and
// states, the focus with its item.
TEST(ListReorder, ShortAndLongListsTakeTheOrderGiven) {
  std::mt19937 rng(17);
  for (const int n : {1, 2, 3, 1000, 50000}) {
    vrt::ListCore core;
    for (int i = 0; i < n; ++i) {
      vrt::ListItem it;
      it.data = 1000 + i;
      it.image = i % 7;
      core.insert(i, std::move(it));
    }
    const int focused = n / 3;
    core.setState(focused, vrt::kLvisFocused, vrt::kLvisFocused);
    for (int i = 0; i < n; i += 5) core.setState(i, vrt::kLvisSelected, vrt::kLvisSelected);
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int> order(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
      std::shuffle(order.begin(), order.end(), rng);
      std::vector<vrt::ListItem> was;
      for (int i = 0; i < n; ++i) was.push_back(core.item(i));
      ASSERT_TRUE(core.reorder(order));
      for (int k = 0; k < n; ++k) {
        const vrt::ListItem& want = was[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        ASSERT_EQ(core.item(k).data, want.data) << n << " at " << k;
        ASSERT_EQ(core.item(k).image, want.image);
        ASSERT_EQ(core.item(k).state, want.state);
        if ((want.state & vrt::kLvisFocused) != 0) {
          EXPECT_EQ(core.focused(), k);
        }
      }
    }
    EXPECT_EQ(core.selectedCount(), (n + 4) / 5);
  }
}

TEST(ListReorder, TakesOnlyAPermutationAndKeepsStatesWithTheirItems) {
  vrt::ListCore core;
  for (int i = 0; i < 4; ++i) {
    vrt::ListItem it;
    it.data = 100 + i;
    core.insert(i, std::move(it));
  }
  core.setState(1, vrt::kLvisFocused | vrt::kLvisSelected, vrt::kLvisStateMask);
  core.setState(3, vrt::kLvisSelected, vrt::kLvisSelected);

  // Not a permutation: wrong length, an index twice, one out of range.
  for (const std::vector<int>& bad : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 1, 1, 3},
                                      std::vector<int>{0, 1, 2, 4}, std::vector<int>{-1, 1, 2, 3}}) {
    EXPECT_FALSE(core.reorder(bad));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(core.item(i).data, 100 + i);
  }

  ASSERT_TRUE(core.reorder({3, 1, 0, 2}));
  const std::intptr_t want[] = {103, 101, 100, 102};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(core.item(i).data, want[i]);
  EXPECT_EQ(core.focused(), 1);
  EXPECT_EQ(core.selectedCount(), 2);
  EXPECT_EQ(core.nextWithState(-1, vrt::kLvisSelected), 0);
  EXPECT_EQ(core.nextWithState(0, vrt::kLvisSelected), 1);
  EXPECT_EQ(core.nextWithState(1, vrt::kLvisSelected), -1);
}

}  // namespace
