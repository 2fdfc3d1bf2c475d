// Sorted combo boxes, list boxes and tree branches filled one name at a
// time: each name's key is made once and the names wait in the order of
// names until the control takes them at once. What a control reports and
// holds must be exactly what placing each name as it came gives: after the
// items equal to it, the place told at once; items out of that order (put
// at a place of the program's, or given another text) place a name as
// each control always has.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/namefill.h"
#include "platform/qtbridge.h"
#include "platform/textsort.h"
#include "platform/treectrl.h"
#include "p2test.h"
#include "tests/namesof.h"

namespace {

using vrt::textsort::CompareNames;
using vrt::textsort::PendingNames;

// Names in random order: many equal or alike but for case or accents,
// sharing beginnings longer than a key's head, with letters beyond ASCII,
// the empty name among them.
std::vector<std::string> MixedNames(int n, unsigned seed) {
  static const char* const kStems[] = {
      "POOL",         "pool",       "Pool",           "\xC9T\xC9",  "\xE9t\xE9",     "ETE",       "\xD6STE",
      "\xF6ste",      "OSTE",       "STRA\xDF" "E",   "strasse",    "\x8A\x9F\xC4",  "\x9A\xFF\xE4", "ll\xB7",
      "ll-",          "c\xF4te",    "cot\xE9",        "_under",     "[bracket",      "~tilde",    "",
      "STORAGE-POOL-EAST-0001-", "storage-pool-east-0001-", "STORAGE-POOL-EAST-0001-\xC9"};
  std::mt19937 rng(seed);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    std::string name = kStems[rng() % std::size(kStems)];
    if (rng() % 3 != 0) name += std::to_string(rng() % 40);
    names.push_back(name);
  }
  return names;
}

std::string KeyOf(std::string_view text) {
  std::string key;
  vrt::textsort::Names().AppendKey(text, key);
  return key;
}

// The texts in the order of names, equal ones in the order given.
std::vector<std::string> Sorted(const std::vector<std::string>& texts) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  std::vector<std::string> out;
  for (const std::size_t i : vrt::textsort::SortedNames(views)) out.push_back(texts[i]);
  return out;
}

const char* const kLocales[] = {"C", "de_DE.UTF-8", "fr_CA.UTF-8", "hu_HU.UTF-8"};

// Each name waiting learns how many of those before it sort before it or
// with it, and they come out in the order of names, equal ones as they
// came, each with its text and item: in names' random order, in order
// and in reverse order, across many chunks.
TEST(PendingNames, KeepTheOrderOfNamesAndTellEachItsPlace) {
  for (const char* locale : kLocales) {
    const NamesOf namesOf(locale);
    const vrt::textsort::NameOrder& order = vrt::textsort::Names();
    const bool many = std::string_view(locale) == "C";
    std::vector<std::string> random = MixedNames(many ? 20000 : 1500, 7);
    std::vector<std::string> inOrder = Sorted(random);
    std::vector<std::string> reversed(inOrder.rbegin(), inOrder.rend());
    for (const std::vector<std::string>* names : {&random, &inOrder, &reversed}) {
      PendingNames pending;
      std::vector<std::string> keys;  // of the names so far, sorted
      for (std::size_t i = 0; i < names->size(); ++i) {
        const std::string& name = (*names)[i];
        const std::string_view key = pending.Keep(name, order, reinterpret_cast<void*>(i + 1));
        ASSERT_EQ(std::string(key), KeyOf(name)) << locale;
        const auto after = std::upper_bound(keys.begin(), keys.end(), std::string(key));
        ASSERT_EQ(pending.AddKept(), static_cast<std::size_t>(after - keys.begin())) << locale << " at " << i;
        keys.insert(after, std::string(key));
      }
      EXPECT_EQ(pending.Size(), names->size());
      EXPECT_EQ(pending.Order(), &order);
      for (const std::string& probe : {std::string(), KeyOf("POOL1"), KeyOf("\xF6ste"), keys.back() + "\xFF"}) {
        EXPECT_EQ(pending.CountUpTo(probe),
                  static_cast<std::size_t>(std::upper_bound(keys.begin(), keys.end(), probe) - keys.begin()));
      }
      std::vector<std::size_t> places(names->size());
      for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
      std::stable_sort(places.begin(), places.end(),
                       [&](std::size_t a, std::size_t b) { return CompareNames((*names)[a], (*names)[b]) < 0; });
      std::size_t k = 0;
      pending.ForEach([&](const PendingNames::Name& n) {
        ASSERT_LT(k, places.size());
        EXPECT_EQ(n.text, (*names)[places[k]]) << locale << " at " << k;
        EXPECT_EQ(n.key, KeyOf(n.text));
        EXPECT_EQ(reinterpret_cast<std::size_t>(n.item), places[k] + 1);
        ++k;
      });
      EXPECT_EQ(k, names->size());
      pending.Clear();
      EXPECT_TRUE(pending.Empty());
      EXPECT_EQ(pending.Order(), nullptr);
    }
  }
}

// Names waiting find their places among a control's items in order: how
// many items sort before each or with it, whether a few names go among
// many items (a search for each) or many names among a few (a walk along
// both, each item's key made once).
TEST(PendingNames, FindTheirPlacesAmongItemsInOrder) {
  const NamesOf namesOf("de_DE.UTF-8");
  const vrt::textsort::NameOrder& order = vrt::textsort::Names();
  const std::vector<std::string> all = MixedNames(3000, 11);
  for (const auto& [items, names] : {std::pair{2900, 5}, std::pair{100, 2000}, std::pair{0, 30}, std::pair{40, 0}}) {
    const std::vector<std::string> placed = Sorted(std::vector<std::string>(all.begin(), all.begin() + items));
    PendingNames pending;
    for (int i = 0; i < names; ++i) {
      pending.Keep(all[static_cast<std::size_t>(items + i)], order);
      pending.AddKept();
    }
    std::size_t keyed = 0;
    const std::vector<std::size_t> places =
        pending.PlacesAmong(placed.size(), [&](std::size_t row, std::string& key) {
          ++keyed;
          order.AppendKey(placed[row], key);
        });
    ASSERT_EQ(places.size(), static_cast<std::size_t>(names));
    std::size_t k = 0;
    pending.ForEach([&](const PendingNames::Name& n) {
      const auto after = std::upper_bound(placed.begin(), placed.end(), std::string(n.text),
                                          [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
      EXPECT_EQ(places[k], static_cast<std::size_t>(after - placed.begin())) << items << "/" << names << " at " << k;
      ++k;
    });
    EXPECT_LE(keyed, std::max<std::size_t>(placed.size(), 64 * static_cast<std::size_t>(names)));
  }
}

}  // namespace
