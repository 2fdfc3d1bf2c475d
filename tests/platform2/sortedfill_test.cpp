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
#include "platform/nameorder.h"
#include "platform/qtbridge.h"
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

// A sorted control of each kind, made in a host window, with the place
// its rule gives a name among texts as they stand.
class SortedControl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.CreateHost()); }
  void TearDown() override {
    host.DestroyWindow();
    p2::Pump();
  }
  // Where a sorted list box puts a text: after the last item that does not
  // sort after it, by a binary search of the items as they stand.
  static std::size_t ListBoxPlace(const std::vector<std::string>& items, const std::string& text) {
    std::size_t lo = 0, hi = items.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (CompareNames(items[mid], text) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  // Where a sorted combo box or a tree's sorted insert puts it: before the
  // first item from the top that sorts after it.
  static std::size_t WalkPlace(const std::vector<std::string>& items, const std::string& text) {
    std::size_t at = 0;
    while (at < items.size() && CompareNames(items[at], text) <= 0) ++at;
    return at;
  }
  static std::vector<std::string> Texts(CListBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.GetText(i));
    return out;
  }
  static std::vector<std::string> Texts(CComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.GetLBText(i));
    return out;
  }
  static std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM branch) {
    std::vector<std::string> out;
    for (HTREEITEM h = tree.GetChildItem(branch); h != nullptr; h = tree.GetNextSiblingItem(h)) {
      out.push_back(tree.GetItemText(h));
    }
    return out;
  }
  p2::HostWnd host;
};

// Names added one at a time, now and then with the control asked
// something between them (the names waiting then go in, and those after
// go among them): each name's place is told as placing it at once gives,
// and the control holds them all in the order of names.
TEST_F(SortedControl, NamesAddedOneAtATimeTakeThePlacesTheyWouldAtOnce) {
  for (const char* locale : kLocales) {
    const NamesOf namesOf(locale);
    const std::vector<std::string> names = MixedNames(900, 5);
    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_EXTENDEDSEL, CRect(0, 0, 200, 200), &host, 1));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(210, 0, 400, 200), &host, 2));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(410, 0, 600, 300), &host, 3));
    const HTREEITEM branch = tree.InsertItem("Storage Pools");
    std::vector<std::string> want;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      const std::size_t at = ListBoxPlace(want, name);
      ASSERT_EQ(at, WalkPlace(want, name));
      want.insert(want.begin() + static_cast<std::ptrdiff_t>(at), name);
      ASSERT_EQ(box.AddString(name), static_cast<int>(at)) << locale << " at " << i;
      ASSERT_EQ(combo.AddString(name.c_str()), static_cast<int>(at)) << locale << " at " << i;
      const HTREEITEM h = tree.InsertItem(name.c_str(), branch, TVI_SORT);
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(tree.GetItemText(h), name);
      if (i % 97 == 40) {
        EXPECT_EQ(box.GetCount(), static_cast<int>(want.size()));
        EXPECT_EQ(combo.GetLBText(static_cast<int>(at)), name);
        EXPECT_EQ(tree.GetParentItem(h), branch);
      }
    }
    EXPECT_EQ(Texts(box), want) << locale;
    EXPECT_EQ(Texts(combo), want) << locale;
    EXPECT_EQ(Texts(tree, branch), want) << locale;
    EXPECT_EQ(want, Sorted(names)) << locale;
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);  // adding selects nothing
    EXPECT_EQ(tree.GetCount(), names.size() + 1);
    box.DestroyWindow();
    combo.DestroyWindow();
    tree.DestroyWindow();
  }
}

// The names waiting go in when the program next waits for events, with
// no call of the control's: the toolkit's lists then show them all.
TEST_F(SortedControl, NamesWaitOnlyUntilTheProgramWaits) {
  const NamesOf namesOf("de_DE.UTF-8");
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(0, 0, 200, 200), &host, 1));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, CRect(210, 0, 400, 200), &host, 2));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(410, 0, 600, 300), &host, 3));
  combo.SetWindowText("typed");
  for (const char* name : {"ZETA", "\xD6LUND", "FOX", "\xC9" "A"}) {
    box.AddString(name);
    combo.AddString(name);
    tree.InsertItem(name, TVI_ROOT, TVI_SORT);
  }
  p2::Pump();
  const QStringList want = {vrt::gui::ToQ("\xC9" "A"), "FOX", vrt::gui::ToQ("\xD6LUND"), "ZETA"};
  auto* list = qobject_cast<QListWidget*>(box.GetWidget());
  auto* comboWidget = qobject_cast<QComboBox*>(combo.GetWidget());
  auto* treeWidget = qobject_cast<QTreeWidget*>(tree.GetWidget());
  ASSERT_TRUE(list != nullptr && comboWidget != nullptr && treeWidget != nullptr);
  QStringList inList, inCombo, inTree;
  for (int i = 0; i < list->count(); ++i) inList.push_back(list->item(i)->text());
  for (int i = 0; i < comboWidget->count(); ++i) inCombo.push_back(comboWidget->itemText(i));
  for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) inTree.push_back(treeWidget->topLevelItem(i)->text(0));
  EXPECT_EQ(inList, want);
  EXPECT_EQ(inCombo, want);
  EXPECT_EQ(inTree, want);
  // The edit text and the selection are left alone.
  EXPECT_EQ(combo.GetWindowText(), "typed");
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);

  // The test driver's choice right after names are added finds them in.
  CComboBox pools;
  ASSERT_TRUE(pools.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 210, 200, 400), &host, 4));
  for (const char* name : {"ZETA", "FOX", "\xC9" "A"}) pools.AddString(name);
  ASSERT_TRUE(vrt::drive::ChooseComboEntry(&pools, 1));
  EXPECT_EQ(pools.GetWindowText(), "FOX");
  pools.AddString("\xD6LUND");
  ASSERT_TRUE(vrt::drive::ChooseComboEntry(&pools, 2));
  EXPECT_EQ(pools.GetWindowText(), "\xD6LUND");
}

// Items out of the order of names (inserted at a place of the program's,
// given another text through the toolkit, or sorted by another order of
// names) place a name as each control always has: a list box by a binary
// search of its items as they stand, a combo box and a tree before the
// first item from the top that sorts after it.
TEST_F(SortedControl, ItemsOutOfOrderPlaceANameAsBefore) {
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(0, 0, 200, 200), &host, 1));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(210, 0, 400, 200), &host, 2));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(410, 0, 600, 300), &host, 3));
  const HTREEITEM branch = tree.InsertItem("Pools");
  std::vector<std::string> inBox, inCombo, inTree;
  const auto add = [&](const std::string& name) {
    const std::size_t b = ListBoxPlace(inBox, name), c = WalkPlace(inCombo, name), t = WalkPlace(inTree, name);
    inBox.insert(inBox.begin() + static_cast<std::ptrdiff_t>(b), name);
    inCombo.insert(inCombo.begin() + static_cast<std::ptrdiff_t>(c), name);
    inTree.insert(inTree.begin() + static_cast<std::ptrdiff_t>(t), name);
    EXPECT_EQ(box.AddString(name), static_cast<int>(b)) << name;
    EXPECT_EQ(combo.AddString(name.c_str()), static_cast<int>(c)) << name;
    tree.InsertItem(name.c_str(), branch, TVI_SORT);
  };
  // In order, then items put where the program says: b, z, a, c.
  add("b");
  add("z");
  box.InsertString(-1, "a");
  combo.InsertString(-1, "a");
  tree.InsertItem("a", branch, TVI_LAST);
  box.InsertString(-1, "c");
  combo.InsertString(-1, "c");
  tree.InsertItem("c", branch, TVI_LAST);
  for (auto* v : {&inBox, &inCombo, &inTree}) {
    v->push_back("a");
    v->push_back("c");
  }
  add("d");  // the list box's search: after c; the walk: before z
  EXPECT_EQ(inBox, (std::vector<std::string>{"b", "z", "a", "c", "d"}));
  EXPECT_EQ(inCombo, (std::vector<std::string>{"b", "d", "z", "a", "c"}));
  for (const char* name : {"a", "y", "B", "zz"}) add(name);
  EXPECT_EQ(Texts(box), inBox);
  EXPECT_EQ(Texts(combo), inCombo);
  EXPECT_EQ(Texts(tree, branch), inTree);

  // An item put in at a place that keeps the order keeps the names waiting.
  box.ResetContent();
  inBox.clear();
  add("m");
  add("x");
  box.InsertString(1, "p");
  inBox.insert(inBox.begin() + 1, "p");
  for (const char* name : {"o", "q", "a", "z"}) add(name);
  EXPECT_EQ(Texts(box), (std::vector<std::string>{"a", "m", "o", "p", "q", "x", "z"}));

  // A text changed through the toolkit puts the list out of order.
  auto* list = qobject_cast<QListWidget*>(box.GetWidget());
  ASSERT_NE(list, nullptr);
  list->item(1)->setText("zed");
  inBox[1] = "zed";
  for (const char* name : {"n", "r", "b", "y", "zf", "s", "n"}) add(name);
  EXPECT_EQ(Texts(box), inBox);

  // Sorted by one order of names, out of another's.
  box.ResetContent();
  inBox.clear();
  for (const char* name : {"EB", "ZETA", "\xC9" "A"}) add(name);  // the case-blind order: \xC9 after Z
  {
    const NamesOf namesOf("de_DE.UTF-8");
    for (const char* name : {"F", "\xC9" "B", "AA"}) add(name);
    EXPECT_EQ(Texts(box), inBox);
  }
}

// Data given with names filled among a sorted box's items stays with its
// name; items keep their data, are found, selected and deleted as any;
// a box emptied takes a fill afresh.
TEST_F(SortedControl, DataStaysWithItsNames) {
  const NamesOf namesOf("de_DE.UTF-8");
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_EXTENDEDSEL, CRect(0, 0, 200, 200), &host, 1));
  for (const char* name : {"b", "d", "f"}) box.AddString(name);
  const std::vector<std::string> texts = {"e", "\xE4", "g", "c", "a"};
  const std::vector<DWORD_PTR> data = {5, 1, 7, 3, 11};
  EXPECT_EQ(box.AddStrings(texts, data), 8);
  EXPECT_EQ(Texts(box), (std::vector<std::string>{"a", "\xE4", "b", "c", "d", "e", "f", "g"}));
  const DWORD_PTR want[] = {11, 1, 0, 3, 0, 5, 0, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(box.GetItemData(i), want[i]) << i;
  box.SetSel(-1, TRUE);
  EXPECT_EQ(box.AddString("ca"), 4);
  EXPECT_EQ(box.GetSelCount(), 8);
  EXPECT_EQ(box.GetSel(4), 0);
  EXPECT_EQ(box.FindStringExact(-1, "CA"), 4);
  EXPECT_EQ(box.DeleteString(0), 8);
  EXPECT_EQ(box.GetItemData(0), 1u);
  EXPECT_EQ(box.AddString("a"), 0);
  box.ResetContent();
  EXPECT_EQ(box.AddString("z"), 0);
  EXPECT_EQ(box.AddString("y"), 0);
  EXPECT_EQ(Texts(box), (std::vector<std::string>{"y", "z"}));

  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(210, 0, 400, 200), &host, 2));
  for (const char* name : {"b", "d"}) combo.AddString(name);
  combo.SetItemData(1, 44);
  combo.SetCurSel(1);
  EXPECT_EQ(combo.AddString("a"), 0);
  EXPECT_EQ(combo.AddString("c"), 2);
  EXPECT_EQ(combo.GetCurSel(), 3);
  EXPECT_EQ(combo.GetItemData(3), 44u);
  EXPECT_EQ(combo.GetLBText(3), "d");
  EXPECT_EQ(combo.DeleteString(0), 3);
  EXPECT_EQ(combo.AddString("bb"), 1);
  EXPECT_EQ(Texts(combo), (std::vector<std::string>{"b", "bb", "c", "d"}));
}

// A tree's items waiting for their branch: a sorted insert into another
// branch, an item inserted at a place of the program's, a branch deleted
// or the tree destroyed first all find each item where it belongs, and
// the handles stay good.
TEST_F(SortedControl, TreeItemsWaitingGoWhereTheyBelong) {
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 300, 300), &host, 1));
  const HTREEITEM pools = tree.InsertItem("Pools");
  const HTREEITEM nodes = tree.InsertItem("Nodes");
  const HTREEITEM b = tree.InsertItem("b", pools, TVI_SORT);
  const HTREEITEM a = tree.InsertItem("a", pools, TVI_SORT);
  const HTREEITEM y = tree.InsertItem("y", nodes, TVI_SORT);
  const HTREEITEM x = tree.InsertItem("x", nodes, TVI_SORT);
  const HTREEITEM c = tree.InsertItem("c", pools, TVI_SORT);
  const HTREEITEM first = tree.InsertItem("zz", pools, TVI_FIRST);
  const HTREEITEM under = tree.InsertItem("under a", a, TVI_SORT);
  EXPECT_EQ(Texts(tree, pools), (std::vector<std::string>{"zz", "a", "b", "c"}));
  EXPECT_EQ(Texts(tree, nodes), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(tree.GetParentItem(under), a);
  EXPECT_EQ(tree.GetParentItem(b), pools);
  EXPECT_EQ(tree.GetNextSiblingItem(first), a);
  EXPECT_EQ(tree.GetPrevSiblingItem(y), x);
  EXPECT_EQ(tree.GetNextSiblingItem(b), c);
  // Out of order: "b2" goes before the first that sorts after it, "zz".
  tree.InsertItem("b2", pools, TVI_SORT);
  EXPECT_EQ(Texts(tree, pools), (std::vector<std::string>{"b2", "zz", "a", "b", "c"}));

  // A text changed puts its branch out of order: "f" goes before "zz".
  const HTREEITEM letters = tree.InsertItem("Letters");
  HTREEITEM b2 = nullptr;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    const HTREEITEM h = tree.InsertItem(name, letters, TVI_SORT);
    if (std::string_view(name) == "b") b2 = h;
  }
  EXPECT_TRUE(tree.SetItemText(b2, "zz"));
  tree.InsertItem("f", letters, TVI_SORT);
  EXPECT_EQ(Texts(tree, letters), (std::vector<std::string>{"a", "f", "zz", "c", "d", "e"}));
  EXPECT_TRUE(tree.DeleteItem(letters));

  tree.InsertItem("w", nodes, TVI_SORT);
  EXPECT_TRUE(tree.DeleteItem(nodes));
  EXPECT_EQ(tree.GetCount(), 7u);
  tree.InsertItem("q", pools, TVI_SORT);
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
  // Items still waiting when the tree goes are freed with it.
  const HTREEITEM again = tree.InsertItem("Pools");
  for (const char* name : {"k", "j", "l"}) tree.InsertItem(name, again, TVI_SORT);
  tree.DestroyWindow();
}

}  // namespace
