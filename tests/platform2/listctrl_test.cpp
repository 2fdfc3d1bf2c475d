#include "platform/listctrl.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <cstring>

#include "platform/imagelist.h"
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
    ASSERT_GE(shown.size(), 4u) << c.width;
    EXPECT_EQ(shown.substr(0, 1), "D") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6") << shown;  // the ellipsis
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

}  // namespace
