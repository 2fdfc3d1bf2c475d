/*
 * Checks the selection, focus, ordering and text rules of ListCore without any window. The tests
 * build lists whose data numbers record each item's first position, change them through the public
 * calls, and compare the outcome with expected values or with a simple model kept beside the list.
 * Where notifications matter, a recorder is attached after the setup, so that it holds only the
 * changes under test. The running selected count, the focus and the state bits are read
 * separately, since they must agree after every change.
 */
#include "platform/listctrl_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vrt {
namespace {

// The sink captures this, so a Recorder must stay at its address for as long as its list can still
// report a change.
struct Recorder {
  std::vector<ListStateChange> changes;
  void attach(ListCore& c) {
    c.setChangeSink([this](const ListStateChange& ch) { changes.push_back(ch); });
  }
};

// Each item's data is its index at creation. After a sort or reorder it therefore tells which item
// stands at a position.
ListCore makeList(int n) {
  ListCore c;
  for (int i = 0; i < n; ++i) {
    ListItem it;
    it.data = i;
    c.insert(c.size(), std::move(it));
  }
  return c;
}

std::vector<int> selectedItems(const ListCore& c) {
  std::vector<int> out;
  // nextWithState looks strictly after the index it is given, so -1 starts at item 0 and passing
  // back the last hit moves on. It answers -1 at the end.
  for (int i = c.nextWithState(-1, kLvisSelected); i != -1; i = c.nextWithState(i, kLvisSelected))
    out.push_back(i);
  return out;
}

TEST(ListCore, FocusIsKeptApartFromSelection) {
  ListCore c = makeList(5);
  Recorder r;
  r.attach(c);
  ASSERT_TRUE(c.setState(0, kLvisFocused, kLvisFocused));
  EXPECT_EQ(c.focused(), 0);
  EXPECT_EQ(c.selectedCount(), 0);
  EXPECT_EQ(c.nextWithState(-1, kLvisSelected), -1);
  EXPECT_EQ(c.nextWithState(-1, kLvisFocused), 0);
  // Focus moves: the old holder loses it, and both changes are told.
  c.setState(3, kLvisFocused | kLvisSelected, kLvisStateMask);
  EXPECT_EQ(c.focused(), 3);
  EXPECT_EQ(c.state(0, kLvisFocused), 0u);
  EXPECT_EQ(c.selectedCount(), 1);
  // One change from the first call and two from the second: item 0 losing the focus, then item 3
  // gaining focus and selection in a single change.
  ASSERT_EQ(r.changes.size(), 3u);
  EXPECT_EQ(r.changes[0].item, 0);
  EXPECT_EQ(r.changes[1].item, 0);
  EXPECT_EQ(r.changes[1].oldState, kLvisFocused);
  EXPECT_EQ(r.changes[1].newState, 0u);
  EXPECT_EQ(r.changes[2].item, 3);
  EXPECT_EQ(r.changes[2].newState, kLvisFocused | kLvisSelected);
  // Setting a state that is already there reports nothing.
  c.setState(3, kLvisSelected, kLvisSelected);
  EXPECT_EQ(r.changes.size(), 3u);
  EXPECT_FALSE(c.setState(9, kLvisSelected, kLvisSelected));
}

// Every state change of one item, against the rules written out plainly:
// the bits of the mask change, taking the focus moves it away from its
// holder (told first), nothing is told when nothing changes. The same
// change made in two steps (setSelectionUntold, then the caller telling
// it; setState for the rest), as the list control does, is the same.
TEST(ListCore, StateChangesOfOneItemFollowTheRules) {
  // The values with 0x8 carry a bit besides focus and selection. The rules below mask it away, so
  // alone it must neither change nor report anything.
  const unsigned values[] = {0u, kLvisFocused, kLvisSelected, kLvisStateMask, 0x8u, 0x8u | kLvisSelected};
  // 0 to 3 gives item 1 each combination of the focus and selection bits.
  for (unsigned start = 0; start < 4; ++start) {
    for (int holder : {-1, 0, 2}) {
      for (unsigned state : values) {
        for (unsigned mask : values) {
          SCOPED_TRACE(::testing::Message() << "start " << start << " holder " << holder << " state " << state
                                            << " mask " << mask);
          auto prepare = [&](ListCore& c) {
            // The holder is set before item 1. If start includes the focus, item 1 takes it here
            // and the holder keeps only its selection, which is why focusBefore is read after
            // prepare.
            if (holder >= 0) c.setState(holder, kLvisFocused | kLvisSelected, kLvisStateMask);
            c.setState(1, start, kLvisStateMask);
          };
          ListCore c = makeList(3);
          prepare(c);
          const int focusBefore = c.focused();
          const int countBefore = c.selectedCount();
          Recorder r;
          r.attach(c);
          ASSERT_TRUE(c.setState(1, state, mask));

          // The rules.
          const unsigned m = mask & kLvisStateMask;
          const unsigned old = start;
          // Bits outside the mask keep their old value. With old 0, state focused and selected,
          // and mask selected, only the selection is set.
          const unsigned now = (old & ~m) | (state & m);
          std::vector<ListStateChange> told;
          int focus = focusBefore;
          if ((now & kLvisFocused) && !(old & kLvisFocused) && focusBefore >= 0 && focusBefore != 1) {
            // prepare gave the holder both bits, so losing the focus leaves it selected. Its
            // change comes before that of item 1.
            told.push_back({focusBefore, kLvisFocused | kLvisSelected, kLvisSelected});
            focus = -1;
          }
          if (now != old) told.push_back({1, old, now});
          if (now & kLvisFocused) focus = 1;
          if (!(now & kLvisFocused) && (old & kLvisFocused)) focus = -1;
          // Only item 1 can move the count, because the holder stays selected when it loses the
          // focus.
          const int count = countBefore + ((now & kLvisSelected) ? 1 : 0) - ((old & kLvisSelected) ? 1 : 0);

          ASSERT_EQ(r.changes.size(), told.size());
          for (std::size_t k = 0; k < told.size(); ++k) {
            EXPECT_EQ(r.changes[k].item, told[k].item);
            EXPECT_EQ(r.changes[k].oldState, told[k].oldState);
            EXPECT_EQ(r.changes[k].newState, told[k].newState);
          }
          EXPECT_EQ(c.state(1, kLvisStateMask), now);
          EXPECT_EQ(c.focused(), focus);
          EXPECT_EQ(c.selectedCount(), count);

          // In two steps.
          ListCore d = makeList(3);
          prepare(d);
          Recorder rd;
          rd.attach(d);
          ListStateChange change{};
          // True must mean that the change is made and still has to be told, so the test records
          // it itself. False must leave the item untouched, or setState would then report a
          // different change or none.
          if (d.setSelectionUntold(1, state, mask, change))
            rd.changes.push_back(change);
          else
            ASSERT_TRUE(d.setState(1, state, mask));
          ASSERT_EQ(rd.changes.size(), r.changes.size());
          for (std::size_t k = 0; k < r.changes.size(); ++k) {
            EXPECT_EQ(rd.changes[k].item, r.changes[k].item);
            EXPECT_EQ(rd.changes[k].oldState, r.changes[k].oldState);
            EXPECT_EQ(rd.changes[k].newState, r.changes[k].newState);
          }
          // All bits are compared here, not only the masked ones, so a stray 0x8 stored by just
          // one of the two ways would show.
          for (int i = 0; i < 3; ++i) EXPECT_EQ(d.state(i, ~0u), c.state(i, ~0u));
          EXPECT_EQ(d.focused(), c.focused());
          EXPECT_EQ(d.selectedCount(), c.selectedCount());
        }
      }
    }
  }
  ListCore c = makeList(3);
  ListStateChange change{};
  // -1 means all items to setState, but setSelectionUntold refuses it like the other indexes
  // outside 0 to 2.
  for (int bad : {-2, -1, 3})
    EXPECT_FALSE(c.setSelectionUntold(bad, kLvisSelected, kLvisSelected, change));
  EXPECT_FALSE(c.setState(3, kLvisSelected, kLvisSelected));
  EXPECT_EQ(c.selectedCount(), 0);
}

TEST(ListCore, SelectedCountFollowsEveryChange) {
  ListCore c = makeList(10);
  for (int i : {1, 4, 7}) c.setState(i, kLvisSelected, kLvisSelected);
  EXPECT_EQ(c.selectedCount(), 3);
  EXPECT_EQ(selectedItems(c), (std::vector<int>{1, 4, 7}));
  // Erasing a selected item lowers the count, and the selected item behind it moves from 7 to 6.
  c.erase(4);
  EXPECT_EQ(c.selectedCount(), 2);
  EXPECT_EQ(selectedItems(c), (std::vector<int>{1, 6}));
  ListItem born;
  // An item may arrive already selected. The insert must count it, and being put at 0 it shifts 1
  // and 6 to 2 and 7.
  born.state = kLvisSelected;
  c.insert(0, std::move(born));
  EXPECT_EQ(c.selectedCount(), 3);
  EXPECT_EQ(selectedItems(c), (std::vector<int>{0, 2, 7}));
  Recorder r;
  r.attach(c);
  // Several items change here, so a single report with item -1 stands for them all. Three were
  // selected already and must not be counted twice.
  c.setState(-1, kLvisSelected, kLvisSelected);
  EXPECT_EQ(c.selectedCount(), c.size());
  ASSERT_EQ(r.changes.size(), 1u);
  EXPECT_EQ(r.changes[0].item, -1);
  c.setState(-1, 0, kLvisSelected);
  EXPECT_EQ(c.selectedCount(), 0);
  c.clear();
  EXPECT_EQ(c.selectedCount(), 0);
  EXPECT_EQ(c.focused(), -1);
}

TEST(ListCore, AllItemsFormReportsTheOneItemThatChanged) {
  ListCore c = makeList(4);
  c.setState(2, kLvisSelected, kLvisSelected);
  Recorder r;
  r.attach(c);
  // Only item 2 has anything to lose, so the report names it and its old state instead of using
  // -1.
  c.setState(-1, 0, kLvisSelected);
  ASSERT_EQ(r.changes.size(), 1u);
  EXPECT_EQ(r.changes[0].item, 2);
  EXPECT_EQ(r.changes[0].oldState, kLvisSelected);
  // "Focus every item" makes no sense and changes nothing.
  c.setState(-1, kLvisFocused, kLvisFocused);
  EXPECT_EQ(c.focused(), -1);
}

TEST(ListCore, SortIsStable) {
  ListCore c;
  for (int i = 0; i < 200; ++i) {
    ListItem it;
    it.data = i;
    c.insert(c.size(), std::move(it));
  }
  c.setState(150, kLvisFocused | kLvisSelected, kLvisStateMask);
  // Key = data % 3: ties must keep their original order.
  c.sort([](std::intptr_t a, std::intptr_t b) { return int(a % 3) - int(b % 3); });
  for (int i = 1; i < c.size(); ++i) {
    const auto a = c.item(i - 1).data, b = c.item(i).data;
    ASSERT_TRUE(a % 3 < b % 3 || (a % 3 == b % 3 && a < b)) << i;
  }
  // State travels with its item.
  const int f = c.focused();
  ASSERT_GE(f, 0);
  EXPECT_EQ(c.item(f).data, 150);
  EXPECT_EQ(selectedItems(c), std::vector<int>{f});
}

TEST(ListCore, SortSurvivesComparatorsThatAreNotAnOrder) {
  using Cmp = ListCore::Compare;
  // A fixed seed gives the same sequence on each run. The first comparator holds a reference to
  // rng, so rng must outlive the cases.
  std::mt19937 rng(7);
  // std::sort has undefined behaviour with such comparators; here the sort only has to end and
  // keep each item. In the last case 0 against 3 and 3 against 0 both give -1, so each is less
  // than the other.
  const std::vector<std::pair<const char*, Cmp>> cases = {
      {"random", [&rng](std::intptr_t, std::intptr_t) { return int(rng() % 3) - 1; }},
      {"always less", [](std::intptr_t, std::intptr_t) { return -1; }},
      {"always greater", [](std::intptr_t, std::intptr_t) { return 1; }},
      {"not transitive", [](std::intptr_t a, std::intptr_t b) { return int((a - b + 300) % 3) - 1; }},
  };
  for (const auto& [name, cmp] : cases) {
    for (int n : {0, 1, 2, 15, 16, 17, 1000}) {
      ListCore c = makeList(n);
      // With n = 0 there is no item 0 to select, hence the expected count of 0 below.
      c.setState(n / 2, kLvisSelected, kLvisSelected);
      c.sort(cmp);
      ASSERT_EQ(c.size(), n) << name;
      std::vector<std::intptr_t> seen;
      for (int i = 0; i < n; ++i) seen.push_back(c.item(i).data);
      // No particular order is expected. Sorting the data back to 0..n-1 shows that no item was
      // lost or doubled.
      std::sort(seen.begin(), seen.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(seen[size_t(i)], i) << name << " n=" << n;
      EXPECT_EQ(c.selectedCount(), n > 0 ? 1 : 0) << name;
    }
  }
}

// Reordering in place: every shape of permutation (none, one cycle, many
// short cycles, a random one) puts each item, with its state, image, data
// and stored texts, where the order says; an order that is not a
// permutation changes nothing.
TEST(ListCore, ReorderPutsEveryItemWhereTheOrderSays) {
  std::mt19937 rng(11);
  const auto shuffled = [&rng](int n) {
    std::vector<int> o(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) o[static_cast<std::size_t>(i)] = i;
    std::shuffle(o.begin(), o.end(), rng);
    return o;
  };
  const auto made = [](int n, int (*f)(int, int)) {
    std::vector<int> o;
    for (int i = 0; i < n; ++i) o.push_back(f(i, n));
    return o;
  };
  // order[k] is the old index of the item that lands at k. The pairs case needs an even n: i ^ 1
  // swaps 0 with 1 and 2 with 3, but would name an index past the end for the last item of an odd
  // list.
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"empty", {}},
      {"one", {0}},
      {"identity", made(9, [](int i, int) { return i; })},
      {"reversed", made(10, [](int i, int n) { return n - 1 - i; })},
      {"one cycle", made(11, [](int i, int n) { return (i + 1) % n; })},
      {"pairs swapped", made(12, [](int i, int) { return i ^ 1; })},
      {"random", shuffled(1000)},
  };
  for (const auto& [name, order] : cases) {
    SCOPED_TRACE(name);
    const int n = static_cast<int>(order.size());
    ListCore c = makeList(n);
    for (int i = 0; i < n; ++i) {
      // Image, text and selection follow different divisors, so a property left behind by its item
      // shows up. Old item 3, for example, has image 3 and a text but is not selected.
      c.setImage(i, i % 4);
      if (i % 3 == 0) c.setStoredText(i, 1, "text " + std::to_string(i));
      if (i % 5 == 0) c.setState(i, kLvisSelected, kLvisSelected);
    }
    if (n > 0) c.setState(n - 1, kLvisFocused, kLvisFocused);
    ASSERT_TRUE(c.reorder(order));
    ASSERT_EQ(c.size(), n);
    for (int k = 0; k < n; ++k) {
      const int was = order[static_cast<std::size_t>(k)];
      ASSERT_EQ(c.item(k).data, was) << k;
      EXPECT_EQ(c.item(k).image, was % 4);
      EXPECT_EQ(c.storedText(k, 1), was % 3 == 0 ? "text " + std::to_string(was) : "");
      EXPECT_EQ(c.state(k, kLvisSelected) != 0, was % 5 == 0);
    }
    // The selected items are the multiples of 5 below n, so n / 5 rounded up: for n = 11 these are
    // 0, 5 and 10, and (11 + 4) / 5 is 3.
    EXPECT_EQ(c.selectedCount(), (n + 4) / 5);
    // The focus was on old item n - 1, so it must now be where the order names that index:
    // position 0 in the reversed case.
    EXPECT_EQ(c.focused(), n > 0 ? int(std::find(order.begin(), order.end(), n - 1) - order.begin()) : -1);
  }
  // Not permutations: nothing moves.
  ListCore c = makeList(4);
  // In turn: too short, 1 twice with 2 left out, an index past the end, and a negative one. Each
  // must be refused before the first item moves.
  for (const std::vector<int>& bad : {std::vector<int>{0, 1, 2}, {0, 1, 1, 3}, {0, 1, 2, 4}, {-1, 0, 1, 2}}) {
    EXPECT_FALSE(c.reorder(bad));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.item(i).data, i);
  }
}

TEST(ListCore, MouseAndKeySelectionRules) {
  ListCore c = makeList(10);
  c.userClick(2, false, false);
  EXPECT_EQ(selectedItems(c), std::vector<int>{2});
  c.userClick(5, true, false);  // ctrl adds
  EXPECT_EQ(selectedItems(c), (std::vector<int>{2, 5}));
  c.userClick(2, true, false);  // ctrl toggles off, focus still moves
  EXPECT_EQ(selectedItems(c), std::vector<int>{5});
  EXPECT_EQ(c.focused(), 2);
  c.userClick(8, false, true);  // shift: range from the anchor (2)
  EXPECT_EQ(selectedItems(c), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(c.focused(), 8);
  // 2 to 8 stay selected and 0 and 1 join them, which makes nine.
  c.userClick(0, true, true);  // ctrl+shift adds a range
  EXPECT_EQ(c.selectedCount(), 9);
  // The focus stays on item 0 although the selection goes.
  c.userClick(-1, false, false);  // empty space clears the selection
  EXPECT_EQ(c.selectedCount(), 0);
  EXPECT_EQ(c.focused(), 0);

  c.userClick(4, false, false);
  c.userMoveFocus(5, false, true);  // shift+down
  // The anchor stays at 4 while the focus moves on, so the second step gives 4 to 6 and not 5 to
  // 6.
  c.userMoveFocus(6, false, true);
  EXPECT_EQ(selectedItems(c), (std::vector<int>{4, 5, 6}));
  c.userMoveFocus(8, true, false);  // ctrl moves only the focus
  EXPECT_EQ(selectedItems(c), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(c.focused(), 8);
  // Acts on the focused item, 8, and keeps the others selected.
  c.userSpace(true);
  EXPECT_EQ(selectedItems(c), (std::vector<int>{4, 5, 6, 8}));
  c.userMoveFocus(1, false, false);
  EXPECT_EQ(selectedItems(c), std::vector<int>{1});
}

TEST(ListCore, ShiftWithoutAnAnchorStartsAtTheFocus) {
  // As after a list window's fill: the focus on item 0, nothing selected.
  ListCore c = makeList(6);
  c.setState(0, kLvisFocused, kLvisFocused);
  // The range has to start from the focus as it was before the move. Taken after it, only item 2
  // would be selected.
  c.userMoveFocus(2, false, true);
  EXPECT_EQ(selectedItems(c), (std::vector<int>{0, 1, 2}));
  ListCore d = makeList(6);
  d.setState(1, kLvisFocused, kLvisFocused);
  d.userClick(3, false, true);
  EXPECT_EQ(selectedItems(d), (std::vector<int>{1, 2, 3}));
}

// Stored texts stay with their items through inserts, erases (whose room
// later items take), sorts and reorders; callback items hold none.
TEST(ListCore, StoredTextsFollowTheirItems) {
  ListCore c;
  std::vector<std::vector<std::string>> expect;  // by item, as the core must answer
  // Four columns are asked of each item, also of those with fewer texts, which must answer an
  // empty string. A failing ASSERT leaves only this lambda, not the test.
  const auto check = [&] {
    ASSERT_EQ(c.size(), static_cast<int>(expect.size()));
    for (int i = 0; i < c.size(); ++i)
      for (int sub = 0; sub < 4; ++sub) {
        const auto& e = expect[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.storedText(i, sub), static_cast<std::size_t>(sub) < e.size() ? e[static_cast<std::size_t>(sub)] : "")
            << i << "/" << sub;
      }
  };
  const auto add = [&](int at, std::vector<std::string> texts) {
    ListItem it;
    it.data = static_cast<std::intptr_t>(expect.size()) * 7 % 11;
    // The index that insert answers is used from here on, not at: add(9, ...) on three items
    // appends at 3, where expect.begin() + 9 would lie past the end.
    const int i = c.insert(at, std::move(it));
    for (std::size_t sub = 0; sub < texts.size(); ++sub) c.setStoredText(i, static_cast<int>(sub), texts[sub]);
    expect.insert(expect.begin() + i, std::move(texts));
  };
  add(0, {"A", "a1"});
  add(1, {});
  add(0, {"B", "", "b2"});
  add(9, {"C"});
  add(2, {});
  check();
  // Each index refers to the list as the earlier erases left it. Items A and C remain.
  const int erased[] = {0, 2, 1};
  for (int k : erased) {
    c.erase(k);
    expect.erase(expect.begin() + k);
    check();
  }
  add(1, {"D", "d1", "d2", "d3"});
  add(0, {"E"});
  // Item 1 is A, which had two texts, so this write adds a third column instead of replacing one.
  ASSERT_TRUE(c.setStoredText(1, 2, "changed"));
  expect[1].resize(std::max<std::size_t>(expect[1].size(), 3));
  expect[1][2] = "changed";
  check();
  std::vector<std::intptr_t> data;
  for (int i = 0; i < c.size(); ++i) data.push_back(c.item(i).data);
  std::vector<int> order(static_cast<std::size_t>(c.size()));
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  // E and C both have data 10, so the model needs a stable sort too: E must stay ahead of C. The
  // expected order is A, D, E, C.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return data[size_t(x)] < data[size_t(y)]; });
  std::vector<std::vector<std::string>> sorted;
  for (int k : order) sorted.push_back(expect[static_cast<std::size_t>(k)]);
  c.sort([](std::intptr_t x, std::intptr_t y) { return x < y ? -1 : x > y ? 1 : 0; });
  expect = sorted;
  check();
  std::vector<int> reversed;
  for (int k = c.size() - 1; k >= 0; --k) reversed.push_back(k);
  ASSERT_TRUE(c.reorder(reversed));
  std::reverse(expect.begin(), expect.end());
  check();
  c.clear();
  expect.clear();
  // After clear the list must take new items, and the unset columns of F must not show texts of
  // earlier items.
  add(0, {"F", "f1"});
  check();
}

}  // namespace
}  // namespace vrt
