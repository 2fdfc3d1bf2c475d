#include "platform/listctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <cstring>

#include "platform/imagelist.h"
#include "platform/listctrl_view.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "p2test.h"

namespace {

constexpr UINT kList = 1007;

struct Row {
  std::string cols[3];
};

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vrt::TestDriver::Get().Enable();
    ASSERT_TRUE(host.CreateHost());
    host.onNotify = [this](NMHDR* h, LRESULT*) {
      if (h->code == LVN_GETDISPINFO) {
        ++dispInfos;
        auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
        const Row* r = reinterpret_cast<const Row*>(di->item.lParam);
        if (r && di->item.iSubItem < 3) di->item.pszText = const_cast<char*>(r->cols[di->item.iSubItem].c_str());
        return true;
      }
      if (h->code == LVN_ITEMCHANGED) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
        changes.push_back({nm->iItem, static_cast<int>(nm->uOldState), static_cast<int>(nm->uNewState)});
        // The count is right while the parent hears of the change.
        countsSeen.push_back(static_cast<int>(list->GetSelectedCount()));
      }
      host.notes.push_back({static_cast<UINT>(h->idFrom), h->code, {}});
      if (h->code == LVN_COLUMNCLICK) columnsClicked.push_back(reinterpret_cast<NMLISTVIEW*>(h)->iSubItem);
      return false;
    };
    list = new CListCtrl;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 600, 400), &host, kList));
  }
  void TearDown() override {
    host.DestroyWindow();
    delete list;
    p2::Pump();
    EXPECT_TRUE(vrt::TestDriver::Get().Failures().empty());
  }
  void fill(int n) {
    rows.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      rows[size_t(i)].cols[0] = "ADMIN" + std::to_string(i);
      rows[size_t(i)].cols[1] = std::to_string(n - i);
      rows[size_t(i)].cols[2] = i % 2 ? "Yes" : "No";
      list->InsertItem(LVIF_TEXT | LVIF_PARAM, i, LPSTR_TEXTCALLBACK, 0, 0, 0,
                       reinterpret_cast<LPARAM>(&rows[size_t(i)]));
      list->SetItemText(i, 1, LPSTR_TEXTCALLBACK);
      list->SetItemText(i, 2, LPSTR_TEXTCALLBACK);
    }
    p2::Pump();
  }
  int noteCount(UINT code) const {
    int n = 0;
    for (const auto& x : host.notes) n += x.code == code;
    return n;
  }

  struct Change {
    int item, oldState, newState;
  };
  p2::HostWnd host;
  CListCtrl* list = nullptr;
  std::vector<Row> rows;
  std::vector<Change> changes;
  std::vector<int> countsSeen;
  std::vector<int> columnsClicked;
  int dispInfos = 0;
};

TEST_F(ListFixture, ItemsBeforeColumnsAndTextsOnDemand) {
  fill(3);  // no column yet
  EXPECT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(1, 0), "ADMIN1");
  list->InsertColumn(0, "Administrator Name", LVCFMT_LEFT, 150);
  list->InsertColumn(1, "Days", LVCFMT_RIGHT, 80);
  list->InsertColumn(2, "Locked", LVCFMT_LEFT, 80);
  EXPECT_EQ(list->GetColumnCount(), 3);
  EXPECT_EQ(list->GetColumnWidth(0), 150);
  EXPECT_EQ(vrt::drive::ListRowTexts(list, 2), (std::vector<std::string>{"ADMIN2", "1", "No"}));
  // A stored text wins over nothing; an item of stored texts asks no one.
  const int before = dispInfos;
  const int i = list->InsertItem(3, "PLAIN");
  list->SetItemText(i, 2, "x");
  EXPECT_EQ(vrt::drive::ListRowTexts(list, i), (std::vector<std::string>{"PLAIN", "", "x"}));
  EXPECT_EQ(dispInfos, before);
  char buf[4];
  EXPECT_EQ(list->GetItemText(0, 0, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "ADM");
  EXPECT_TRUE(list->DeleteColumn(1));
  EXPECT_EQ(list->GetColumnHeading(1), "Locked");
}

TEST_F(ListFixture, AHeadingCutByANarrowColumnEndsInAnEllipsis) {
  list->InsertColumn(0, "Name", LVCFMT_LEFT, 150);
  list->InsertColumn(1, "Days Since Last Backup", LVCFMT_CENTER, 40);
  const int fit = list->GetHeaderFitWidth(1);
  EXPECT_GT(fit, 40);
  const struct {
    int width;
    const char* shown;  // nullptr: cut, the start kept
  } cases[] = {{fit, "Days Since Last Backup"}, {fit + 30, "Days Since Last Backup"}, {fit - 20, nullptr},
               {fit / 2, nullptr}};
  for (const auto& c : cases) {
    ASSERT_TRUE(list->SetColumnWidth(1, c.width));
    const std::string shown = vrt::drive::ListHeaderShownText(list, 1);
    if (c.shown != nullptr) {
      EXPECT_EQ(shown, c.shown) << c.width;
      continue;
    }
    ASSERT_GE(shown.size(), 2u) << c.width;
    EXPECT_EQ(shown.substr(0, 1), "D") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 1), "\x85") << shown;  // the ellipsis, in the client's character set
  }
}

// A cell's text is shown on one line, cut with an ellipsis when wider than
// its column, also where it could be broken (a blank, a "/"); the driver
// sees it as painted.
TEST_F(ListFixture, ACellTooNarrowForItsTextShowsItCut) {
  list->InsertColumn(0, "Name", LVCFMT_LEFT, 400);
  list->InsertColumn(1, "Value", LVCFMT_CENTER, 400);
  const char* const texts[] = {"12/24/2026 23:30:00", "/vorn/stg/backup/vol000123.dsm", "Wednesday"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    list->DeleteAllItems();
    list->InsertItem(0, text);
    list->SetItemText(0, 1, text);
    p2::Pump();
    for (int col : {0, 1}) {
      ASSERT_TRUE(list->SetColumnWidth(col, 400));
      EXPECT_EQ(vrt::drive::ListCellShownText(list, 0, col), text);
      // Narrower than the text: its start and an ellipsis.
      ASSERT_TRUE(list->SetColumnWidth(col, 60));
      const std::string shown = vrt::drive::ListCellShownText(list, 0, col);
      ASSERT_GE(shown.size(), 2u) << col;
      EXPECT_EQ(shown.substr(0, 1), std::string(text, 1)) << shown;
      EXPECT_EQ(shown.substr(shown.size() - 1), "\x85") << shown;
    }
  }
}

TEST_F(ListFixture, FocusIsNotSelection) {
  list->InsertColumn(0, "Name");
  fill(4);
  changes.clear();
  ASSERT_TRUE(list->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED));
  EXPECT_EQ(list->GetItemState(0, LVIS_FOCUSED | LVIS_SELECTED), LVIS_FOCUSED);
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), -1);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 0);
  // A change from code is told to the parent like one from the user.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, 0);
  EXPECT_EQ(changes[0].newState, int(LVIS_FOCUSED));
  list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list->GetSelectedCount(), 2u);
  EXPECT_EQ(countsSeen.back(), 2);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list->GetNextItem(2, LVNI_SELECTED), 3);
  EXPECT_EQ(list->GetNextItem(3, LVNI_SELECTED), -1);
  // Deselect all from code: one notification for the whole list.
  changes.clear();
  list->SetItemState(-1, 0, LVIS_SELECTED);
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, -1);
}

// The parent, told of a change, may close the list or delete its object:
// SetItemState returns and tells nothing more.
TEST_F(ListFixture, TheParentMayCloseOrDeleteTheListWhileTold) {
  auto make = [this](UINT id, DWORD style) {
    auto* l = new CListCtrl;
    EXPECT_TRUE(l->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 200, 100), &host, id));
    l->InsertColumn(0, "Name");
    for (int i = 0; i < 3; ++i) l->InsertItem(i, "x");
    return l;
  };
  // A single-selection list first tells of the item leaving the selection.
  CListCtrl* single = make(kList + 1, LVS_SINGLESEL);
  ASSERT_TRUE(single->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  std::vector<int> told;
  host.onNotify = [&](NMHDR* h, LRESULT*) {
    if (h->code == LVN_ITEMCHANGED && h->idFrom == kList + 1) {
      told.push_back(reinterpret_cast<NMLISTVIEW*>(h)->iItem);
      single->DestroyWindow();
    }
    return false;
  };
  EXPECT_TRUE(single->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(told, std::vector<int>{0});
  EXPECT_FALSE(IsWindow(single->m_hWnd));
  delete single;

  CListCtrl* multi = make(kList + 2, 0);
  told.clear();
  host.onNotify = [&](NMHDR* h, LRESULT*) {
    if (h->code == LVN_ITEMCHANGED && h->idFrom == kList + 2) {
      told.push_back(reinterpret_cast<NMLISTVIEW*>(h)->iItem);
      delete multi;
      multi = nullptr;
    }
    return false;
  };
  CListCtrl* held = multi;
  EXPECT_TRUE(held->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(told, std::vector<int>{2});
  EXPECT_EQ(multi, nullptr);
  host.onNotify = nullptr;
  p2::Pump();
}

// Lists asked in turn each answer for themselves, and a list whose window
// has gone answers for nothing through a handle kept from it.
TEST_F(ListFixture, ListsAskedInTurnAnswerForThemselvesAndAGoneListForNothing) {
  auto make = [this](UINT id) {
    auto* l = new CListCtrl;
    EXPECT_TRUE(l->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &host, id));
    l->InsertColumn(0, "Name");
    for (int i = 0; i < 4; ++i) l->InsertItem(i, "x");
    return l;
  };
  CListCtrl* a = make(kList + 1);
  CListCtrl* b = make(kList + 2);
  std::vector<std::pair<UINT, UINT>> told;  // (id, count the parent read)
  host.onNotify = [&](NMHDR* h, LRESULT*) {
    if (h->code == LVN_ITEMCHANGED) {
      CListCtrl* from = h->idFrom == kList + 1 ? a : b;
      told.push_back({static_cast<UINT>(h->idFrom), from->GetSelectedCount()});
    }
    return false;
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(a->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED));
    if (i < 2) {
      EXPECT_TRUE(b->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED));
    }
  }
  using Told = std::vector<std::pair<UINT, UINT>>;
  EXPECT_EQ(told, (Told{{kList + 1, 1}, {kList + 2, 1}, {kList + 1, 2}, {kList + 2, 2}, {kList + 1, 3}}));
  EXPECT_EQ(a->GetSelectedCount(), 3u);
  EXPECT_EQ(b->GetSelectedCount(), 2u);

  // The list asked last goes; an object still holding its handle finds no
  // list, and the other list still answers.
  const HWND gone = a->m_hWnd;
  EXPECT_EQ(a->GetSelectedCount(), 3u);
  a->DestroyWindow();
  CListCtrl stale;
  stale.m_hWnd = gone;
  EXPECT_EQ(stale.GetSelectedCount(), 0u);
  EXPECT_FALSE(stale.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
  stale.m_hWnd = nullptr;
  EXPECT_EQ(b->GetSelectedCount(), 2u);
  told.clear();
  EXPECT_TRUE(b->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(told, (Told{{kList + 2, 3}}));
  host.onNotify = nullptr;
  delete a;
  delete b;
  p2::Pump();
}

TEST_F(ListFixture, MouseKeysAndHeader) {
  list->InsertColumn(0, "Name", LVCFMT_LEFT, 150);
  list->InsertColumn(1, "Days", LVCFMT_LEFT, 80);
  fill(20);
  vrt::drive::ClickListItem(list, 2);
  vrt::drive::ClickListItem(list, 5, FSHIFT);
  EXPECT_EQ(list->GetSelectedCount(), 4u);
  vrt::drive::ClickListItem(list, 3, FCONTROL);
  EXPECT_EQ(list->GetSelectedCount(), 3u);
  EXPECT_EQ(list->GetItemState(3, LVIS_SELECTED | LVIS_FOCUSED), LVIS_FOCUSED);
  vrt::drive::SelectListItems(list, {7, 9});
  EXPECT_EQ(list->GetSelectedCount(), 2u);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 7);
  // Keys through the window's messages: Shift+Down extends, Ctrl+Down
  // moves only the focus.
  vrt::TestDriver::Get().PressKey(list, VK_DOWN, FSHIFT);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 10);
  EXPECT_EQ(list->GetItemState(10, LVIS_SELECTED), LVIS_SELECTED);
  vrt::drive::SetListFocusItem(list, 15);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), 15);
  EXPECT_EQ(list->GetItemState(15, LVIS_SELECTED), 0u);
  vrt::drive::ClickListItem(list, -1);  // empty space below the items
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  vrt::drive::ClickListHeader(list, 1);
  EXPECT_EQ(columnsClicked, std::vector<int>{1});
}

// A derived control sees the double-click first; the parent hears
// NM_DBLCLK only through the control's default handling.
class DblList : public CListCtrl {
 public:
  bool callDefault = true;
  std::vector<std::string>* log = nullptr;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override {
    log->push_back("control");
    if (callDefault) CListCtrl::OnLButtonDblClk(nFlags, point);
  }
};

TEST_F(ListFixture, DoubleClickReachesTheControlFirst) {
  std::vector<std::string> log;
  auto* dbl = new DblList;
  dbl->log = &log;
  ASSERT_TRUE(dbl->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 2000));
  dbl->InsertColumn(0, "Name");
  dbl->InsertItem(0, "one");
  p2::Pump();
  host.onNotify = [&](NMHDR* h, LRESULT*) {
    if (h->code == NM_DBLCLK && h->idFrom == 2000)
      log.push_back("parent " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(h)->iItem));
    return false;
  };
  vrt::drive::DoubleClickListItem(dbl, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"control", "parent 0"}));
  log.clear();
  dbl->callDefault = false;
  vrt::drive::DoubleClickListItem(dbl, 0);
  EXPECT_EQ(log, std::vector<std::string>{"control"});
  dbl->DestroyWindow();
  delete dbl;
}

int CompareCol0(LPARAM a, LPARAM b, LPARAM) {
  return std::strcmp(reinterpret_cast<const Row*>(a)->cols[0].c_str(), reinterpret_cast<const Row*>(b)->cols[0].c_str());
}
int Inconsistent(LPARAM a, LPARAM b, LPARAM) { return (a ^ b) & 1 ? -1 : 1; }

TEST_F(ListFixture, SortKeepsStatesAndSurvivesBadComparators) {
  list->InsertColumn(0, "Name");
  fill(50);
  list->SetItemState(7, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(list->SortItems(CompareCol0, 0));
  // "ADMIN0" < "ADMIN1" < "ADMIN10" ...: text order.
  EXPECT_EQ(list->GetItemText(0, 0), "ADMIN0");
  EXPECT_EQ(list->GetItemText(1, 0), "ADMIN1");
  EXPECT_EQ(list->GetItemText(2, 0), "ADMIN10");
  const int sel = list->GetNextItem(-1, LVNI_SELECTED);
  EXPECT_EQ(list->GetItemText(sel, 0), "ADMIN7");
  EXPECT_EQ(list->GetNextItem(-1, LVNI_FOCUSED), sel);
  ASSERT_TRUE(list->SortItems(Inconsistent, 0));
  EXPECT_EQ(list->GetItemCount(), 50);
  EXPECT_EQ(list->GetSelectedCount(), 1u);
  std::vector<bool> seen(50);
  for (int i = 0; i < 50; ++i) seen[size_t(reinterpret_cast<const Row*>(list->GetItemData(i)) - rows.data())] = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 50);
}

// A change of selection is told alike whichever way SetItemState takes:
// the first change after the view caught up, changes made while the view
// waits to repaint, rows the view does not show yet, changes of nothing,
// of the focus, and a single-selection list. Every member of the
// notification, the parent's current message and the selected count it
// sees are as told before.
TEST_F(ListFixture, EverySelectionChangeIsToldInFull) {
  struct Told {
    int item;
    UINT oldState, newState;
    int count;  // the selected count the parent sees
  };
  std::vector<Told> told;
  CListCtrl* from = list;
  host.onNotify = [&](NMHDR* h, LRESULT*) {
    if (h->code != LVN_ITEMCHANGED) return false;
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(h);
    EXPECT_EQ(h->hwndFrom, from->m_hWnd);
    EXPECT_EQ(h->idFrom, UINT_PTR(from->GetDlgCtrlID()));
    EXPECT_EQ(nm->iSubItem, 0);
    EXPECT_EQ(nm->uChanged, LVIF_STATE);
    EXPECT_EQ(nm->ptAction.x, 0);
    EXPECT_EQ(nm->ptAction.y, 0);
    EXPECT_EQ(nm->lParam, nm->iItem >= 0 ? LPARAM(from->GetItemData(nm->iItem)) : 0);
    const MSG* m = host.GetCurrentMessage();
    EXPECT_TRUE(m != nullptr && m->hwnd == host.m_hWnd && m->message == WM_NOTIFY &&
                m->wParam == WPARAM(from->GetDlgCtrlID()) && m->lParam == reinterpret_cast<LPARAM>(h));
    told.push_back({nm->iItem, nm->uOldState, nm->uNewState, int(from->GetSelectedCount())});
    return false;
  };
  list->InsertColumn(0, "Name");
  fill(6);
  for (int i = 0; i < 6; ++i) list->SetItemData(i, DWORD_PTR(100 + i));
  constexpr UINT S = LVIS_SELECTED, F = LVIS_FOCUSED;
  struct Step {
    int item;
    UINT state, mask;
    bool pumpFirst;  // the view catches up before the change
    std::vector<Told> expected;
  };
  const std::vector<Step> steps = {
      {0, S, S, true, {{0, 0, S, 1}}},
      {1, S, S, false, {{1, 0, S, 2}}},
      {2, S, S | F, false, {{2, 0, S, 3}}},
      {1, 0, S, false, {{1, S, 0, 2}}},
      {2, S, S, false, {}},  // selected already: nothing to tell
      {3, F, F, false, {{3, 0, F, 2}}},
      {3, S, S, false, {{3, F, F | S, 3}}},
      {5, S, S, true, {{5, 0, S, 4}}},
      {4, S, S, false, {{4, 0, S, 5}}},
      {6, S, S, false, {}},  // no such row
  };
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    const Step& s = steps[k];
    if (s.pumpFirst) p2::Pump();
    told.clear();
    EXPECT_EQ(list->SetItemState(s.item, s.state, s.mask), s.item < 6);
    ASSERT_EQ(told.size(), s.expected.size());
    for (size_t t = 0; t < told.size(); ++t) {
      EXPECT_EQ(told[t].item, s.expected[t].item);
      EXPECT_EQ(told[t].oldState, s.expected[t].oldState);
      EXPECT_EQ(told[t].newState, s.expected[t].newState);
      EXPECT_EQ(told[t].count, s.expected[t].count);
    }
  }
  EXPECT_EQ(list->GetSelectedCount(), 5u);
  EXPECT_EQ(list->GetItemState(1, S | F), 0u);
  EXPECT_EQ(list->GetItemState(3, S | F), S | F);

  // Rows added after the view last caught up are told alike.
  told.clear();
  list->InsertItem(LVIF_TEXT | LVIF_PARAM, 6, LPSTR_TEXTCALLBACK, 0, 0, 0, 106);
  list->SetItemState(1, S, S);
  list->SetItemState(6, S, S);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].item, 6);
  EXPECT_EQ(told[1].newState, S);
  EXPECT_EQ(told[1].count, 7);

  // A single-selection list tells the row that leaves the selection first.
  auto* single = new CListCtrl;
  ASSERT_TRUE(single->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 200, 100), &host,
                             kList + 3));
  single->InsertColumn(0, "Name");
  for (int i = 0; i < 3; ++i) single->InsertItem(LVIF_TEXT | LVIF_PARAM, i, "x", 0, 0, 0, 200 + i);
  from = single;
  single->SetItemState(0, S, S);
  told.clear();
  single->SetItemState(2, S, S);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].item, 0);
  EXPECT_EQ(told[0].newState, 0u);
  EXPECT_EQ(told[1].item, 2);
  EXPECT_EQ(told[1].count, 1);
  host.onNotify = nullptr;
  single->DestroyWindow();
  delete single;
}

// A long append goes to the list in batches: every item keeps its own
// data and image across the batches' edges, and the list answers the
// index of the first item of the call.
TEST_F(ListFixture, ItemsAppendedInOneLongCallKeepTheirOrderAcrossBatches) {
  fill(1);
  const struct {
    int count;
    int firstImage;  // negative: no image
  } cases[] = {{511, 3}, {512, 0}, {513, 7}, {1500, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.firstImage);
    list->DeleteAllItems();
    list->InsertItem(LVIF_TEXT | LVIF_PARAM, 0, "OLD", 0, 0, 0, 0);
    const LPARAM base = 1000;
    const int first = list->AppendCallbackItemsOf(c.count, 3, c.firstImage, [&](int k) { return base + k; });
    EXPECT_EQ(first, 1);
    ASSERT_EQ(list->GetItemCount(), c.count + 1);
    for (int k = 0; k < c.count; ++k) {
      LVITEM it{};
      it.mask = LVIF_IMAGE | LVIF_PARAM;
      it.iItem = first + k;
      ASSERT_TRUE(list->GetItem(&it));
      ASSERT_EQ(it.lParam, base + k) << k;
      ASSERT_EQ(it.iImage, c.firstImage < 0 ? -1 : c.firstImage + k) << k;
    }
  }
  // No items, and a bad count.
  EXPECT_EQ(list->AppendCallbackItemsOf(0, 3, 0, [](int) { return LPARAM{0}; }), list->GetItemCount());
  EXPECT_EQ(list->AppendCallbackItemsOf(-1, 3, 0, [](int) { return LPARAM{0}; }), -1);
}

// Items appended in one call are the items InsertItem (callback text,
// image, data) and SetSubItemTextCallbacks make one by one: same texts,
// images, data and state, no notification, the focus left where it was.
TEST_F(ListFixture, ItemsAppendedInOneCallAreThoseInsertedOneByOne) {
  fill(6);
  for (int c = 0; c < 3; ++c) list->InsertColumn(c, "C" + std::to_string(c), LVCFMT_LEFT, 80);
  CListCtrl* other = new CListCtrl;
  ASSERT_TRUE(other->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                            CRect(0, 0, 600, 400), &host, kList + 1));
  for (int c = 0; c < 3; ++c) other->InsertColumn(c, "C" + std::to_string(c), LVCFMT_LEFT, 80);
  const struct {
    int before;   // items already listed (the first one focused)
    int count;
    int subItems;
    int firstImage;  // negative: no image
  } cases[] = {{0, 5, 3, 0}, {2, 4, 1, 7}, {0, 3, 0, -1}, {1, 0, 3, 0}, {3, 2, 40, 2}, {0, 6, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.count << " " << c.subItems << " " << c.firstImage);
    for (CListCtrl* l : {list, other}) {
      l->DeleteAllItems();
      for (int i = 0; i < c.before; ++i)
        l->InsertItem(LVIF_TEXT | LVIF_PARAM, i, "OLD", 0, 0, 0, reinterpret_cast<LPARAM>(&rows[5]));
      if (c.before > 0) l->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    const std::size_t notes = host.notes.size();
    for (int k = 0; k < c.count; ++k) {
      LVITEM it;
      it.mask = LVIF_TEXT | LVIF_PARAM | (c.firstImage >= 0 ? LVIF_IMAGE : 0u);
      it.iItem = c.before + k;
      it.pszText = LPSTR_TEXTCALLBACK;
      it.iImage = c.firstImage + k;
      it.lParam = reinterpret_cast<LPARAM>(&rows[size_t(k)]);
      const int at = list->InsertItem(&it);
      ASSERT_EQ(at, c.before + k);
      ASSERT_TRUE(list->SetSubItemTextCallbacks(at, c.subItems));
    }
    const int first = other->AppendCallbackItems(c.count, c.subItems, c.firstImage, [this](int k) {
      return reinterpret_cast<LPARAM>(&rows[size_t(k)]);
    });
    EXPECT_EQ(first, c.before);
    EXPECT_EQ(host.notes.size(), notes);  // neither path tells the parent
    p2::Pump();
    ASSERT_EQ(other->GetItemCount(), list->GetItemCount());
    EXPECT_EQ(other->GetNextItem(-1, LVNI_FOCUSED), list->GetNextItem(-1, LVNI_FOCUSED));
    for (int i = 0; i < list->GetItemCount(); ++i) {
      LVITEM a{}, b{};
      a.mask = b.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
      a.iItem = b.iItem = i;
      a.stateMask = b.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
      ASSERT_TRUE(list->GetItem(&a));
      ASSERT_TRUE(other->GetItem(&b));
      EXPECT_EQ(b.iImage, a.iImage) << i;
      EXPECT_EQ(b.lParam, a.lParam) << i;
      EXPECT_EQ(b.state, a.state) << i;
      for (int sub = 0; sub < 4; ++sub) EXPECT_EQ(other->GetItemText(i, sub), list->GetItemText(i, sub)) << i << "/" << sub;
      EXPECT_EQ(vrt::drive::ListRowTexts(other, i), vrt::drive::ListRowTexts(list, i)) << i;
    }
  }
  other->DestroyWindow();
  delete other;
}

// Images kept as runs of one pixmap answer every index as a list of one
// image per index does, whatever adds (one by one or many at once),
// removals, replacements and counts made them.
TEST(ImageList, RunsOfOnePixmapAnswerAsOneImagePerIndex) {
  vrt::TestDriver::Get().Enable();
  const auto tile = [](const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill=")") +
           colour + R"("/></svg>)";
  };
  AfxRegisterImage(9301, 32, 32, tile("#2a5db0"));
  AfxRegisterImage(9302, 32, 32, tile("#b0652a"));
  const HICON a = AfxLoadIcon(9301), b = AfxLoadIcon(9302);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  QPixmap red(32, 32), green(32, 32);
  red.fill(Qt::red);
  green.fill(Qt::green);
  // The image each icon shows, from a list of its own.
  const auto imageOf = [](HICON icon) {
    CImageList one;
    one.Create(32, 32, 0, 1, 0);
    one.Add(icon);
    return one.pixmap(0).toImage();
  };
  const QImage imgA = imageOf(a), imgB = imageOf(b);
  ASSERT_FALSE(imgA.isNull());
  enum Op { AddIcon, AddIcons, AddPixmap, Remove, Replace, SetCount };
  const struct Step {
    Op op;
    HICON icon;
    int n;  // a count, or an index
  } steps[] = {{AddIcons, a, 4},         {AddIcon, a, 0},          {AddIcons, b, 3},        {AddPixmap, nullptr, 0},
               {AddIcons, a, 2},         {Remove, nullptr, 5},     {Remove, nullptr, 0},    {Replace, nullptr, 2},
               {Remove, nullptr, 3},     {AddIcons, b, 0},         {AddIcons, nullptr, 3},  {SetCount, nullptr, 14},
               {Replace, nullptr, 13},   {AddIcon, b, 0},          {SetCount, nullptr, 6},  {Remove, nullptr, 5},
               {AddIcons, b, 1},         {Remove, nullptr, 20},    {Replace, nullptr, 0},   {Remove, nullptr, 1},
               {SetCount, nullptr, 0},   {AddIcons, a, 3},         {Remove, nullptr, -1},   {AddIcons, b, 2}};
  CImageList images;
  ASSERT_TRUE(images.Create(32, 32, 0, 1, 0));
  std::vector<QImage> expect;  // a null image: the index shows nothing
  for (std::size_t s = 0; s < std::size(steps); ++s) {
    const Step& st = steps[s];
    SCOPED_TRACE(s);
    const int count = static_cast<int>(expect.size());
    switch (st.op) {
      case AddIcon:
        EXPECT_EQ(images.Add(st.icon), count);
        expect.push_back(st.icon == a ? imgA : imgB);
        break;
      case AddIcons: {
        const bool adds = st.icon != nullptr && st.n > 0;
        EXPECT_EQ(images.Add(st.icon, st.n), adds ? count : -1);
        if (adds) expect.insert(expect.end(), static_cast<std::size_t>(st.n), st.icon == a ? imgA : imgB);
        break;
      }
      case AddPixmap:
        EXPECT_EQ(images.Add(red), count);
        expect.push_back(red.toImage());
        break;
      case Remove: {
        const bool valid = st.n == -1 || (st.n >= 0 && st.n < count);
        EXPECT_EQ(images.Remove(st.n), valid);
        if (st.n == -1)
          expect.clear();
        else if (valid)
          expect.erase(expect.begin() + st.n);
        break;
      }
      case Replace: {
        const bool valid = st.n >= 0 && st.n < count;
        EXPECT_EQ(images.Replace(st.n, green), valid);
        if (valid) expect[static_cast<std::size_t>(st.n)] = green.toImage();
        break;
      }
      case SetCount:
        EXPECT_TRUE(images.SetImageCount(st.n));
        expect.resize(static_cast<std::size_t>(st.n));
        break;
    }
    ASSERT_EQ(images.GetImageCount(), static_cast<int>(expect.size()));
    EXPECT_TRUE(images.pixmap(-1).isNull());
    EXPECT_TRUE(images.pixmap(images.GetImageCount()).isNull());
    for (int i = 0; i < images.GetImageCount(); ++i) {
      const QImage& want = expect[static_cast<std::size_t>(i)];
      const QPixmap got = images.pixmap(i);
      ASSERT_EQ(got.isNull(), want.isNull()) << i;
      if (!want.isNull()) {
        EXPECT_EQ(got.toImage().convertToFormat(want.format()), want) << i;
      }
    }
  }
  EXPECT_LE(images.distinctPixmaps(), 2);
}

TEST_F(ListFixture, RowsKeepTheirHeightWhereverTheListIsScrolled) {
  // Rows whose icon stands in the first column and whose other cells are
  // lines of text: filled again (a refresh) while the first column is
  // scrolled out of view, the rows stay as high as the icons.
  QPixmap icon(32, 32);
  icon.fill(Qt::darkGreen);
  CImageList images;
  ASSERT_TRUE(images.Create(32, 32, 0, 1, 0));
  images.Add(icon);
  list->SetImageList(&images, LVSIL_SMALL);
  for (int c = 0; c < 12; ++c) list->InsertColumn(c, "Column " + std::to_string(c), LVCFMT_LEFT, 150);
  auto* view = static_cast<vrt::ListView*>(list->GetWidget());
  auto refill = [&] {
    list->DeleteAllItems();
    for (int i = 0; i < 5; ++i) list->InsertItem(i, ("POOL" + std::to_string(i)).c_str(), 0);
    p2::Pump();
  };
  refill();
  const int height = view->rowHeight();
  ASSERT_GE(height, 32);
  const struct {
    const char* name;
    int scroll;  // -1: to the far right
  } cases[] = {{"scrolled a little", 60}, {"scrolled past the icon column", 400}, {"scrolled to the end", -1},
               {"back at the start", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QScrollBar* bar = view->horizontalScrollBar();
    bar->setValue(c.scroll < 0 ? bar->maximum() : c.scroll);
    p2::Pump();
    refill();
    EXPECT_EQ(view->rowHeight(), height);
  }
  list->SetImageList(nullptr, LVSIL_SMALL);
}

TEST(ImageList, OnePixmapPerIcon) {
  vrt::TestDriver::Get().Enable();
  CImageList images;
  ASSERT_TRUE(images.Create(32, 32, 0, 1, 0));
  QPixmap pm(16, 16);
  pm.fill(Qt::blue);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(images.Add(pm), i);
  EXPECT_EQ(images.GetImageCount(), 1000);
  EXPECT_EQ(images.distinctPixmaps(), 1);
  EXPECT_EQ(images.pixmap(999).size(), QSize(32, 32));  // scaled once to the list's size
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(images.GetImageCount(), 999);
  EXPECT_TRUE(images.pixmap(5000).isNull());
  CImageList none;
  EXPECT_EQ(none.Add(pm), -1);
}

// A column's width from the dialog units of the application's font, as
// the font stands when it is asked: the same as measuring every width anew.
TEST_F(ListFixture, ColumnWidthsAreScaledByTheFontInForce) {
  const QFont before = QApplication::font();
  for (const int points : {before.pointSize(), before.pointSize() + 5, before.pointSize()}) {
    QFont f = before;
    f.setPointSize(points);
    QApplication::setFont(f);
    for (const int cx : {-1, 0, 1, 7, 100, 150, 650, 1550}) {
      EXPECT_EQ(ScaleColumnWidth(cx), cx <= 0 ? cx : (vrt::gui::DluX(4 * cx) + 3) / 6) << points << " " << cx;
    }
  }
  QApplication::setFont(before);
}

}  // namespace
