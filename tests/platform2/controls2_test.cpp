// Tree, tab, combo, spin and status-bar controls, and the texts every
// control kind is given and gives back.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <memory>

#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/imagelist.h"
#include "platform/listctrl.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "platform/statusbar.h"
#include "platform/tabctrl.h"
#include "platform/treectrl.h"
#include "p2test.h"
#include "tests/namesof.h"

namespace {

using vrt::drive::TreeHitPart;

// Drives tree, tab, combo, spin and status-bar controls as a user would and from code, and
// compares their state with what their parent was told. Notifications are kept in host.notes and
// commands in host.commands; the two counters here tally them by code, which shows where a change
// from code must stay silent. The tree and tab fixtures build on this one and install their own
// notification handler, which both records and answers. Another group of tests passes texts with
// every byte value through the controls and expects the same bytes back. The last test makes the
// controls from a dialog template instead of by Create.
class Fixture : public p2::HostTest {
 protected:
  // Adds up the comparisons, true being 1. The sender is not looked at, so controls sharing the
  // host are counted together.
  int count(UINT code) const {
    int n = 0;
    for (const auto& x : host.notes) n += x.code == code;
    return n;
  }
  // A command is kept as a pair of control id and code; only the code is compared.
  int commandCount(UINT code) const {
    int n = 0;
    for (const auto& c : host.commands) n += c.second == code;
    return n;
  }
};

// ---- tree ----------------------------------------------------------------------

// Opens an item on a double-click on its icon, label or state icon, and
// keeps the tree's own double-click (expand/collapse) from running.
class OpeningTree : public CTreeCtrl {
 public:
  std::vector<std::string> opened;
  void OnLButtonDblClk(UINT, CPoint point) override {
    UINT flags = 0;
    HTREEITEM h = HitTest(point, &flags);
    // HitTest names the item for a point on its expand button too, so the flags have to decide.
    // The base class is not called, which is why the branch keeps its state and the parent gets no
    // NM_DBLCLK.
    if (h && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) opened.push_back(GetItemText(h));
  }
};

class TreeFixture : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    images.Create(32, 32, 0, 2, 0);
    QPixmap pm(32, 32);
    pm.fill(Qt::darkGreen);
    images.Add(pm);
    // Records the notification itself so that count sees it. While refuse is set, a result of 1
    // for TVN_SELCHANGING forbids the change of selection; true is returned only in that case,
    // where a result has been set.
    host.onNotify = [this](NMHDR* h, LRESULT* r) {
      host.notes.push_back({static_cast<UINT>(h->idFrom), h->code, {}});
      if (h->code == TVN_SELCHANGING && refuse) {
        *r = 1;
        return true;
      }
      return false;
    };
  }
  // Takes over a tree made with new, before the first check, so that it is freed even when Create
  // fails. The result is "Policy Domains" with the child "Policy Sets", and "Server" beside it at
  // the top level; a test that counts items relies on these three.
  void build(CTreeCtrl* tree, UINT id) {
    owned.reset(tree);
    ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                 TVS_SHOWSELALWAYS,
                             CRect(0, 0, 400, 400), &host, id));
    tree->SetImageList(&images, TVSIL_NORMAL);
    domains = tree->InsertItem("Policy Domains", 0, 0);
    sets = tree->InsertItem("Policy Sets", 0, 0, domains);
    server = tree->InsertItem("Server", 0, 0);
    tree->SetItemData(domains, 12);
    p2::Pump();
  }
  std::unique_ptr<CTreeCtrl> owned;  // outlives the host's window
  CImageList images;
  HTREEITEM domains = nullptr, sets = nullptr, server = nullptr;
  bool refuse = false;
};

// The points come from the driver for a named part, and HitTest must give back the same item with
// just that part's flag.
TEST_F(TreeFixture, HitTestTellsTheButtonFromIconAndLabel) {
  auto* tree = new CTreeCtrl;
  build(tree, 1000);
  struct Case {
    TreeHitPart part;
    UINT flags;
  } cases[] = {{TreeHitPart::Label, TVHT_ONITEMLABEL}, {TreeHitPart::Icon, TVHT_ONITEMICON},
               {TreeHitPart::Button, TVHT_ONITEMBUTTON}};
  for (const auto& c : cases) {
    CPoint pt;
    ASSERT_TRUE(vrt::drive::TreePartPoint(tree, domains, c.part, &pt));
    UINT flags = 0;
    EXPECT_EQ(tree->HitTest(pt, &flags), domains);
    EXPECT_EQ(flags, c.flags);
    // TVHT_ONITEM combines icon, label and state icon but not the button, so a test against it
    // alone would miss a click on the button.
    EXPECT_EQ(flags & TVHT_ONITEM ? 1 : 0, c.part == TreeHitPart::Button ? 0 : 1);
  }
  CPoint none;
  EXPECT_FALSE(vrt::drive::TreePartPoint(tree, server, TreeHitPart::Button, &none));  // no children
  UINT flags = 0;
  EXPECT_EQ(tree->HitTest(CPoint(200, 390), &flags), nullptr);
  EXPECT_EQ(flags, TVHT_NOWHERE);
  EXPECT_EQ(tree->GetItemData(domains), 12u);
  EXPECT_EQ(tree->GetParentItem(sets), domains);
  EXPECT_EQ(tree->GetNextSiblingItem(domains), server);
  EXPECT_EQ(tree->GetCount(), 3u);
  // Deleting a branch takes its child along, so the count drops from 3 to 1. The handle in sets is
  // now out of date, and reading its text must give an empty string.
  tree->DeleteItem(domains);
  EXPECT_EQ(tree->GetCount(), 1u);
  EXPECT_EQ(tree->GetItemText(sets), "");  // a stale handle is refused, not followed
}

TEST_F(TreeFixture, DoubleClickOverrideKeepsBranchesAndOpensOnlyFromIconOrLabel) {
  auto* tree = new OpeningTree;
  build(tree, 1000);
  // The state before the clicks is the measure: two double-clicks that each toggled the branch
  // would cancel out here, so the check that NM_DBLCLK stays at 0 matters as well.
  const UINT expanded = tree->GetItemState(domains, TVIS_EXPANDED);
  ASSERT_TRUE(vrt::drive::DoubleClickTreeItem(tree, domains, TreeHitPart::Label));
  ASSERT_TRUE(vrt::drive::DoubleClickTreeItem(tree, domains, TreeHitPart::Icon));
  EXPECT_EQ(tree->opened, (std::vector<std::string>{"Policy Domains", "Policy Domains"}));
  EXPECT_EQ(tree->GetItemState(domains, TVIS_EXPANDED), expanded);
  EXPECT_EQ(count(NM_DBLCLK), 0);
  tree->opened.clear();
  ASSERT_TRUE(vrt::drive::DoubleClickTreeItem(tree, domains, TreeHitPart::Button));
  EXPECT_TRUE(tree->opened.empty());
  EXPECT_EQ(tree->GetSelectedItem(), domains);
}

TEST_F(TreeFixture, DefaultDoubleClickExpandsAndTellsTheParent) {
  auto* tree = new CTreeCtrl;
  build(tree, 1000);
  // Collapsed first, so that the expanded state found after the double-click can only be its
  // doing.
  tree->Expand(domains, TVE_COLLAPSE);
  ASSERT_TRUE(vrt::drive::DoubleClickTreeItem(tree, domains, TreeHitPart::Label));
  EXPECT_EQ(count(NM_DBLCLK), 1);
  EXPECT_EQ(tree->GetItemState(domains, TVIS_EXPANDED), TVIS_EXPANDED);
}

// Selecting from code notifies as well, one changing and one changed, unlike the tab and combo
// controls further down.
TEST_F(TreeFixture, FocusStateSelectionAndItsNotifications) {
  auto* tree = new CTreeCtrl;
  build(tree, 1000);
  ASSERT_TRUE(tree->SelectItem(server));
  EXPECT_EQ(tree->GetSelectedItem(), server);
  EXPECT_EQ(count(TVN_SELCHANGING), 1);
  EXPECT_EQ(count(TVN_SELCHANGED), 1);
  // The second argument is the mask: only the focus bit is touched, so domains has the focus mark
  // while server keeps the selection. The focus mark has a single holder, and giving it to server
  // takes it from domains.
  tree->SetItemState(domains, TVIS_FOCUSED, TVIS_FOCUSED);
  EXPECT_EQ(tree->GetItemState(domains, TVIS_FOCUSED | TVIS_SELECTED), TVIS_FOCUSED);
  EXPECT_EQ(tree->GetItemState(server, TVIS_FOCUSED | TVIS_SELECTED), TVIS_SELECTED);
  tree->SetItemState(server, TVIS_FOCUSED, TVIS_FOCUSED);  // one focus holder
  EXPECT_EQ(tree->GetItemState(domains, TVIS_FOCUSED), 0u);
  // The host now answers TVN_SELCHANGING with 1; SelectItem reports FALSE and the selection stays
  // on server.
  refuse = true;
  EXPECT_FALSE(tree->SelectItem(domains));
  EXPECT_EQ(tree->GetSelectedItem(), server);
  refuse = false;
  ASSERT_TRUE(vrt::drive::ClickTreeItem(tree, sets));
  EXPECT_EQ(tree->GetSelectedItem(), sets);
  // The focus mark goes with the caret, by the mouse and by code alike.
  EXPECT_EQ(tree->GetItemState(sets, TVIS_FOCUSED), TVIS_FOCUSED);
  EXPECT_EQ(tree->GetItemState(server, TVIS_FOCUSED), 0u);
  ASSERT_TRUE(tree->SelectItem(domains));
  EXPECT_EQ(tree->GetItemState(domains, TVIS_FOCUSED), TVIS_FOCUSED);
  EXPECT_EQ(tree->GetItemState(sets, TVIS_FOCUSED), 0u);
  tree->SetFocus();
  EXPECT_GE(count(NM_SETFOCUS), 1);
}

// ---- tab control with child pages ----------------------------------------------

constexpr UINT kPage1 = 801, kPage2 = 802, kTab = 1140;

class TabFixture : public Fixture {
 protected:
  // The templates are registered before the pages are created from them by id. The pages are
  // children of the host, not of the tab control, so showing and hiding them is left to the
  // notification handler.
  void SetUp() override {
    Fixture::SetUp();
    for (UINT id : {kPage1, kPage2}) {
      DlgTemplate t;
      t.id = id;
      t.style = WS_CHILD;
      DlgControl label;
      label.text = id == kPage1 ? "First page" : "Second page";
      t.controls.push_back(label);
      t.cx = 150;
      t.cy = 60;
      AfxRegisterDialogTemplate(t);
    }
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 300), &host, kTab));
    CPropertyPage* pages[] = {&page1, &page2};
    const char* labels[] = {"General", "Password"};
    for (int i = 0; i < 2; ++i) {
      // The tab's item data carries the pointer to its page, which lets the handler find the page
      // from the current index without a table of its own. The -1 means no image.
      tab.InsertItem(TCIF_TEXT | TCIF_PARAM, i, labels[i], -1, reinterpret_cast<LPARAM>(pages[i]));
      ASSERT_TRUE(pages[i]->Create(i == 0 ? kPage1 : kPage2, &host));
      pages[i]->SetWindowPos(nullptr, 30, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      pages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    }
    tab.SetCurSel(0);
    // The dialog's paging: hide the old page before, show the new after.
    host.onNotify = [this](NMHDR* h, LRESULT* r) {
      host.notes.push_back({static_cast<UINT>(h->idFrom), h->code, {}});
      if (h->idFrom != kTab) return false;
      // The same line finds two different pages: during TCN_SELCHANGING the current tab is still
      // the old one, and by TCN_SELCHANGE it is the new one.
      auto* page = reinterpret_cast<CWnd*>(tab.GetItemParam(tab.GetCurSel()));
      if (h->code == TCN_SELCHANGING) {
        // Answered before the page is touched, so a refused change leaves the old page shown and
        // enabled.
        if (keep) {
          *r = 1;
          return true;
        }
        page->ShowWindow(SW_HIDE);
        page->EnableWindow(FALSE);
      } else if (h->code == TCN_SELCHANGE) {
        page->EnableWindow(TRUE);
        page->ShowWindow(SW_SHOW);
      }
      *r = 0;
      return true;
    };
    p2::Pump();
  }
  // The pages' windows go while the host's window still exists; the base TearDown comes last.
  void TearDown() override {
    page1.DestroyWindow();
    page2.DestroyWindow();
    Fixture::TearDown();
  }
  CTabCtrl tab;
  CPropertyPage page1{kPage1}, page2{kPage2};
  bool keep = false;
};

// The user's way to tab 1 gives one notification of each kind and swaps the pages. SetCurSel
// returns the previous index, here 1, and leaves the count of TCN_SELCHANGE at 1.
TEST_F(TabFixture, PagesFollowTheTabs) {
  EXPECT_EQ(tab.GetItemCount(), 2);
  EXPECT_EQ(tab.GetItemText(1), "Password");
  EXPECT_TRUE(page1.IsWindowVisible());
  EXPECT_FALSE(page2.IsWindowVisible());
  ASSERT_TRUE(vrt::drive::SelectTab(&tab, 1));
  EXPECT_EQ(tab.GetCurSel(), 1);
  EXPECT_FALSE(page1.IsWindowVisible());
  EXPECT_FALSE(page1.IsWindowEnabled());
  EXPECT_TRUE(page2.IsWindowVisible());
  EXPECT_EQ(count(TCN_SELCHANGING), 1);
  EXPECT_EQ(count(TCN_SELCHANGE), 1);
  // From code: no notification, the dialog flips its pages itself.
  EXPECT_EQ(tab.SetCurSel(0), 1);
  EXPECT_EQ(count(TCN_SELCHANGE), 1);
  // The parent can keep the current tab.
  keep = true;
  EXPECT_FALSE(vrt::drive::SelectTab(&tab, 1));
  EXPECT_EQ(tab.GetCurSel(), 0);
  EXPECT_EQ(count(TCN_SELCHANGE), 1);
  RECT r{0, 0, 390, 290};
  // FALSE asks for the page area inside the given outer rectangle. The row of tabs takes its
  // height from the top, hence a value above 10.
  tab.AdjustRect(FALSE, &r);
  EXPECT_GT(r.top, 10);
  page2.SetModified();
  EXPECT_TRUE(page2.IsModified());
}

// ---- combo box -------------------------------------------------------------------

// A sorted combo box and a tree's sorted items take the order of names of
// the locale in force, as the list boxes and the header sorts do.
TEST_F(Fixture, SortedComboAndTreeTakeTheOrderOfNames) {
  // The literal is split after \xC9 because a hex escape takes as many hex digits as follow, and
  // the A would become part of it. The names are given unsorted, so that insertion order cannot
  // pass for the wanted order.
  const std::vector<std::string> pools = {"ZETA", "\xD6LUND", "FOX", "\xC9" "A", "oak", "EB", "eb"};
  const struct {
    const char* locale;
    std::vector<std::string> want;
  } cases[] = {
      {"C", {"EB", "eb", "FOX", "oak", "ZETA", "\xC9" "A", "\xD6LUND"}},
      {"de_DE.UTF-8", {"\xC9" "A", "EB", "eb", "FOX", "oak", "\xD6LUND", "ZETA"}},
      {"sv_SE.UTF-8", {"\xC9" "A", "EB", "eb", "FOX", "oak", "ZETA", "\xD6LUND"}},
  };
  for (const auto& c : cases) {
    // Puts the locale in force for one round. The controls are declared after it and are filled
    // and read while it holds. O with diaeresis sorts with O in German but after Z in Swedish, and
    // in the C locale the names starting with a byte above 127 come last.
    const NamesOf namesOf(c.locale);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 120), &host, 1124));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 130, 200, 300), &host, 1125));
    const HTREEITEM root = tree.InsertItem("Storage Pools");
    for (const std::string& p : pools) {
      combo.AddString(p.c_str());
      tree.InsertItem(p.c_str(), root, TVI_SORT);
    }
    std::vector<std::string> inCombo, inTree;
    for (int i = 0; i < combo.GetCount(); ++i) inCombo.push_back(combo.GetLBText(i));
    for (HTREEITEM h = tree.GetChildItem(root); h != nullptr; h = tree.GetNextSiblingItem(h)) {
      inTree.push_back(tree.GetItemText(h));
    }
    EXPECT_EQ(inCombo, c.want) << c.locale;
    EXPECT_EQ(inTree, c.want) << c.locale;
    combo.DestroyWindow();
    tree.DestroyWindow();
  }
}

// AddString returns the sorted place at that moment: "beta" gets 0, "Alpha" also 0 and pushes beta
// to 1, "gamma" gets 2. An index kept from an earlier call may therefore be out of date after the
// next one.
TEST_F(Fixture, ComboSortedListFindAndSelect) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 120), &host, 1124));
  EXPECT_EQ(combo.AddString("beta"), 0);
  EXPECT_EQ(combo.AddString("Alpha"), 0);
  EXPECT_EQ(combo.AddString("gamma"), 2);
  EXPECT_EQ(combo.GetLBText(1), "beta");
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo.SelectString(-1, "GA"), 2);  // prefix, any case
  EXPECT_EQ(combo.GetCurSel(), 2);
  // A search without a match returns CB_ERR and leaves the selection at 2.
  EXPECT_EQ(combo.SelectString(-1, "zz"), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(combo.FindStringExact(-1, "BETA"), 1);
  EXPECT_EQ(combo.FindStringExact(-1, "bet"), CB_ERR);
  // The search starts after index 1, finds no match in "gamma" at 2, and goes on from the top to
  // "Alpha" at 0.
  EXPECT_EQ(combo.FindString(1, "a"), 0);  // wraps round after the start
  EXPECT_EQ(commandCount(CBN_SELCHANGE), 0);  // code changes are silent
  ASSERT_TRUE(vrt::drive::ChooseComboEntry(&combo, 0));
  EXPECT_EQ(commandCount(CBN_SELCHANGE), 1);
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(combo.GetWindowText(), "Alpha");
  combo.SetItemData(0, 77);
  EXPECT_EQ(combo.GetItemData(0), 77u);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  combo.DestroyWindow();
}

TEST_F(Fixture, ComboEditNotifiesOnlyForTyping) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 200, 120), &host, 1125));
  combo.AddString("one");
  combo.SetWindowText("typed by code");
  EXPECT_EQ(combo.GetWindowText(), "typed by code");
  EXPECT_EQ(commandCount(CBN_EDITCHANGE), 0);
  EXPECT_EQ(commandCount(CBN_EDITUPDATE), 0);
  // Empties the box from code, again without a command, so the two typed letters account for both
  // counts of 2.
  combo.SetWindowText("");
  td.Type(&combo, "ab");
  EXPECT_EQ(combo.GetWindowText(), "ab");
  EXPECT_EQ(commandCount(CBN_EDITUPDATE), 2);
  EXPECT_EQ(commandCount(CBN_EDITCHANGE), 2);
  combo.DestroyWindow();
}

// What the user does to an editable box holding ALPHA, BETA and TAPEPOOL
// with TAPEPOOL chosen, and what the box then holds and reports: typed
// text is the box's text and chooses the entry it equals (case and all, else but for case) or
// none; a key that moves to another entry, in the closed box or in the
// open list, is a choice as a mouse pick is.
TEST_F(Fixture, EditableComboTypingAndKeysDecideTheSelection) {
  CComboBox combo;
  CEdit other;
  struct Case {
    const char* what;
    std::function<void()> act;
    int sel;
    const char* text;
    std::vector<UINT> codes;  // CBN_* sent, in order
  };
  // Selects the whole text first, so the first letter replaces it in one edit. "NEW" thus gives
  // three pairs of update and change, one per letter, with no extra pair for removing the old
  // text.
  const auto typeOver = [&](const std::string& text) {
    combo.SetFocus();
    combo.SetEditSel(0, -1);
    td.Type(&combo, text);
  };
  const auto keys = [&](std::initializer_list<UINT> vks) {
    for (UINT vk : vks) td.PressKey(vk);
  };
  // The order of K and S differs by route. In the closed box and for a mouse pick, CBN_SELENDOK
  // comes before CBN_SELCHANGE; in the open list the keys send CBN_SELCHANGE as they move, and
  // Enter adds CBN_SELENDOK at the end.
  const UINT U = CBN_EDITUPDATE, C = CBN_EDITCHANGE, S = CBN_SELCHANGE, K = CBN_SELENDOK;
  const Case cases[] = {
      {"a name not in the list", [&] { typeOver("NEW"); }, CB_ERR, "NEW", {U, C, U, C, U, C}},
      {"a name in the list", [&] { typeOver("BETA"); }, 1, "BETA", {U, C, U, C, U, C, U, C}},
      {"a name in the list in other case", [&] { typeOver("beta"); }, 1, "beta", {U, C, U, C, U, C, U, C}},
      {"the text emptied",
       [&] {
         combo.SetFocus();
         combo.SetEditSel(0, -1);
         keys({VK_BACK});
       },
       CB_ERR, "", {U, C}},
      {"shortened, then typed back to an entry",
       [&] {
         combo.SetFocus();
         // Position 8 is the end of TAPEPOOL. Two backspaces leave TAPEPO, which equals no entry;
         // typing OL completes the name again and entry 2 is chosen, without a CBN_SELCHANGE.
         combo.SetEditSel(8, 8);
         keys({VK_BACK, VK_BACK});
         td.Type(&combo, "OL");
       },
       2, "TAPEPOOL", {U, C, U, C, U, C, U, C}},
      {"typed at the start: the caret stays where the typing is",
       [&] {
         combo.SetFocus();
         // The caret starts at 0 and must advance with the typing: if it jumped to the end after
         // X, or went back to 0, the text would not read XYTAPEPOOL.
         combo.SetEditSel(0, 0);
         td.Type(&combo, "XY");
       },
       CB_ERR, "XYTAPEPOOL", {U, C, U, C}},
      {"Up in the closed box", [&] { td.PressKey(&combo, VK_UP); }, 1, "BETA", {K, S}},
      {"Down in the closed box after typing", [&] { typeOver("Z"), keys({VK_DOWN}); }, 0, "ALPHA", {U, C, K, S}},
      {"Up in the open list, then Enter",
       [&] {
         combo.SetFocus();
         combo.ShowDropDown(TRUE);
         keys({VK_UP});
         EXPECT_EQ(combo.GetWindowText(), "BETA");
         keys({VK_RETURN});
       },
       1, "BETA", {S, K}},
      {"Up twice in the open list, then Escape",
       [&] {
         combo.SetFocus();
         combo.ShowDropDown(TRUE);
         // Two steps up lead from entry 2 to 0. Escape closes the list but does not take the
         // choice back, and no CBN_SELENDOK is sent.
         keys({VK_UP, VK_UP, VK_ESCAPE});
       },
       0, "ALPHA", {S, S}},
      {"a letter in the open list",
       [&] {
         combo.SetFocus();
         combo.ShowDropDown(TRUE);
         // The letter moves to the first entry beginning with it and leaves the list open, so the
         // list is closed from code before the checks.
         keys({'B'});
         EXPECT_TRUE(combo.GetDroppedState());
         combo.ShowDropDown(FALSE);
       },
       1, "BETA", {S}},
      {"a pick with the mouse", [&] { vrt::drive::ChooseComboEntry(&combo, 0); }, 0, "ALPHA", {K, S}},
      {"text from code", [&] { combo.SetWindowText("BETA"); }, 1, "BETA", {}},
      {"text from code not in the list", [&] { combo.SetWindowText("NEW"); }, CB_ERR, "NEW", {}},
      {"leaving the box after typing a name added later",
       [&] {
         // "NEW" matches nothing while it is typed. The entry added afterwards must not be picked
         // up when the focus leaves: that would show as an additional command after the three
         // typing pairs. Deleting it restores the list.
         typeOver("NEW");
         combo.AddString("NEW");
         other.SetFocus();
         combo.DeleteString(static_cast<UINT>(combo.FindStringExact(-1, "NEW")));
       },
       CB_ERR, "NEW", {U, C, U, C, U, C}},
  };
  // Both controls are made anew for each case, so no text, selection or focus carries over.
  // Sorting places ALPHA at 0, BETA at 1 and TAPEPOOL at 2, whatever the order of adding, and
  // SetCurSel(2) therefore chooses TAPEPOOL.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, CRect(0, 0, 200, 120),
                             &host, 1126));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 150, 200, 174), &host, 1127));
    for (const char* name : {"TAPEPOOL", "BETA", "ALPHA"}) combo.AddString(name);
    combo.SetCurSel(2);
    // Cleared after the set-up, so the codes compared come from the action alone.
    host.commands.clear();
    c.act();
    EXPECT_EQ(combo.GetCurSel(), c.sel);
    EXPECT_EQ(combo.GetWindowText(), c.text);
    std::vector<UINT> codes;
    // The edit beside the combo box reports to the same host; its commands are left out by id.
    for (const auto& [id, code] : host.commands)
      if (id == 1126) codes.push_back(code);
    EXPECT_EQ(codes, c.codes);
    combo.DestroyWindow();
    other.DestroyWindow();
    p2::Pump();
  }
}

// With nothing chosen, the first Down (or Up) in the open list chooses the
// first entry, as on the desktop, in a drop-down list and an editable box
// alike; the next Down goes on from there.
TEST_F(Fixture, TheFirstKeyInAnOpenListWithNothingChosenChoosesTheFirstEntry) {
  // Runs four rounds, both kinds of box with both keys. Up chooses ALPHA as Down does, since there
  // is no current entry to move from.
  for (const DWORD kind : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
    for (const UINT first : {VK_DOWN, VK_UP}) {
      SCOPED_TRACE(std::string(kind == CBS_DROPDOWNLIST ? "drop-down list, " : "editable box, ") +
                   (first == VK_DOWN ? "Down" : "Up"));
      CComboBox combo;
      ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, CRect(0, 0, 200, 120), &host, 1130));
      for (const char* name : {"ALPHA", "BETA", "GAMMA"}) combo.AddString(name);
      combo.SetFocus();
      ASSERT_EQ(combo.GetCurSel(), CB_ERR);
      host.commands.clear();
      combo.ShowDropDown(TRUE);
      td.PressKey(first);
      EXPECT_EQ(combo.GetCurSel(), 0);
      EXPECT_EQ(combo.GetWindowText(), "ALPHA");
      td.PressKey(VK_DOWN);
      EXPECT_EQ(combo.GetCurSel(), 1);
      td.PressKey(VK_RETURN);
      EXPECT_FALSE(combo.GetDroppedState());
      EXPECT_EQ(combo.GetWindowText(), "BETA");
      // Two changes, one for ALPHA and one for BETA; Enter closes the list without a further
      // CBN_SELCHANGE.
      EXPECT_EQ(commandCount(CBN_SELCHANGE), 2);
      combo.DestroyWindow();
      p2::Pump();
    }
  }
}

// ---- texts byte for byte ------------------------------------------------------------

// Texts as the server may send them: every byte value, alone between ASCII
// letters and all together, runs of the bytes above 127, the bytes that
// Windows-1252 leaves unassigned, and a name in code page 21 ("HH" E9 FC FF).
std::vector<std::string> ServerTexts() {
  std::vector<std::string> out;
  std::string all;
  // Starts at 1 because many of the controls take the text as a C string, which a zero byte would
  // end. The letters around the byte show whether it was dropped, doubled or merged with its
  // neighbour.
  for (int b = 1; b < 256; ++b) {
    out.push_back(std::string("HH") + static_cast<char>(b) + "x");
    all += static_cast<char>(b);
  }
  out.push_back(all);
  out.push_back(std::string(all.rbegin(), all.rend()));
  std::string high;
  for (int b = 0x80; b < 0x100; ++b) high += static_cast<char>(b);
  out.push_back(high);
  out.push_back("\x81\x8D\x8F\x90\x9D");
  out.push_back("HH\xE9\xFC\xFF");
  out.push_back("\xC3\xA9 \xE2\x82\xAC \xED\xA0\x80 \xF4\x90\x80\x80");  // UTF-8 and near-UTF-8 bytes
  return out;
}

// Works on the conversion alone, without a control, and so can include byte 0. The mapping must be
// one to one in both directions: 256 bytes give 256 characters, and each leads back to its byte.
TEST(TextBytes, EveryByteHasOneCharacterAndBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString shown = vrt::gui::ToQ(all);
  ASSERT_EQ(shown.size(), 256);
  EXPECT_EQ(vrt::gui::FromQ(shown), all);
  for (int i = 0; i < 256; ++i) {
    // indexOf finds the first occurrence, so a result other than i means that an earlier byte
    // already maps to the same character.
    EXPECT_EQ(shown.indexOf(shown[i]), i) << "byte " << i << " shares its character";
    unsigned char b = 0;
    EXPECT_TRUE(vrt::gui::ByteOf(shown[i].unicode(), &b));
    EXPECT_EQ(b, i);
  }
  // What the bytes show: the letters of Latin-1 and Windows-1252.
  EXPECT_EQ(vrt::gui::ToQ("HH\xE9\xFC\xFF"), QString::fromUtf8("HH\xC3\xA9\xC3\xBC\xC3\xBF"));
  // Bytes 80, 85 and 99 show as the euro sign, the ellipsis and the trade mark sign, their
  // Windows-1252 characters.
  EXPECT_EQ(vrt::gui::ToQ("\x80\x85\x99"), QString::fromUtf8("\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2"));
  // Characters without a byte: none passes for another.
  for (const char* utf8 : {"\xE2\x86\x92", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xC2\x80", "\xC2\x9F"}) {
    // The last two are the control characters U+0080 and U+009F. Bytes 80 and 9F stand for other
    // characters, so these have no byte of their own and must turn into "?" like the arrow and the
    // emoji.
    const QString c = QString::fromUtf8(utf8);
    EXPECT_FALSE(vrt::gui::AllBytes(c)) << utf8;
    EXPECT_EQ(vrt::gui::FromQ(c), "?") << utf8;
  }
}

// The controls are created once and refilled for each text. Each is read back through its own
// getter; for the label, the report list and the host's title, the text held on the Qt side is
// compared as well.
TEST_F(Fixture, ServerTextsComeBackFromEveryControlByteForByte) {
  CListBox listBox;
  ASSERT_TRUE(listBox.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_EXTENDEDSEL, CRect(0, 0, 200, 100), &host, 1300));
  CComboBox dropList, dropDown;
  ASSERT_TRUE(dropList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 110, 200, 200), &host, 1301));
  ASSERT_TRUE(dropDown.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 140, 200, 240), &host, 1302));
  CEdit edit, readOnly;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(210, 0, 400, 24), &host, 1303));
  ASSERT_TRUE(readOnly.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(210, 30, 400, 54), &host, 1304));
  CEdit multi;
  ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(210, 100, 400, 200), &host, 1309));
  CStatic label;
  // SS_NOPREFIX keeps "&" an ordinary character; otherwise it would mark the next letter as a
  // shortcut, and the texts do contain it.
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, CRect(210, 60, 400, 80), &host, 1305));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 250, 300, 400), &host, 1306));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "Other", LVCFMT_LEFT, 100);
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(310, 250, 500, 400), &host, 1307));
  CTabCtrl tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(410, 0, 630, 100), &host, 1308));
  auto* listView = qobject_cast<QAbstractItemView*>(vrt::gui::WidgetOf(list.m_hWnd));
  ASSERT_NE(listView, nullptr);

  for (const std::string& text : ServerTexts()) {
    SCOPED_TRACE(::testing::PrintToString(text));
    listBox.ResetContent();
    // A second entry gives the sorted list something to order the text against, so the index from
    // AddString may be 0 or 1 and has to be used as returned.
    listBox.AddString("M");
    const int at = listBox.AddString(text);
    EXPECT_EQ(listBox.GetText(at), text);
    EXPECT_EQ(listBox.FindStringExact(-1, text), at);

    dropList.ResetContent();
    const int entry = dropList.AddString(text.c_str());
    EXPECT_EQ(dropList.GetLBText(entry), text);
    dropList.SetCurSel(entry);
    EXPECT_EQ(dropList.GetWindowText(), text);
    dropDown.SetWindowText(text);
    EXPECT_EQ(dropDown.GetWindowText(), text);

    edit.SetWindowText(text);
    EXPECT_EQ(edit.GetWindowText(), text);
    readOnly.SetWindowText(text);
    EXPECT_EQ(readOnly.GetWindowText(), text);
    // A multi-line edit (the message text) keeps every byte; its line
    // breaks, whichever way a text writes them, read as "\n".
    if (text.find_first_of("\r\n") == std::string::npos) {
      multi.SetWindowText(text);
      EXPECT_EQ(multi.GetWindowText(), text);
    }

    label.SetWindowText(text);
    EXPECT_EQ(vrt::gui::FromQ(qobject_cast<QLabel*>(vrt::gui::WidgetOf(label.m_hWnd))->text()), text);

    list.DeleteAllItems();
    list.InsertItem(0, text.c_str());
    list.SetItemText(0, 1, text.c_str());
    EXPECT_EQ(list.GetItemText(0, 0), text);
    EXPECT_EQ(list.GetItemText(0, 1), text);
    p2::Pump();  // the view takes the new row
    for (int col = 0; col < 2; ++col) {
      // Asks the view's model for what it displays, which would reveal a text altered on its way
      // to the screen even where GetItemText returns it intact.
      const QVariant shown = listView->model()->data(listView->model()->index(0, col), Qt::DisplayRole);
      EXPECT_EQ(vrt::gui::FromQ(shown.toString()), text) << "column " << col;
    }

    tree.DeleteAllItems();
    HTREEITEM item = tree.InsertItem(text.c_str());
    EXPECT_EQ(tree.GetItemText(item), text);
    tree.SetItemText(item, (text + "2").c_str());
    EXPECT_EQ(tree.GetItemText(item), text + "2");

    tab.DeleteAllItems();
    tab.InsertItem(0, text.c_str());
    EXPECT_EQ(tab.GetItemText(0), text);

    host.SetWindowText(text);
    EXPECT_EQ(host.GetWindowText(), text);
    EXPECT_EQ(vrt::gui::FromQ(vrt::gui::WidgetOf(host.m_hWnd)->windowTitle()), text);
  }
}

TEST_F(Fixture, TypedCharactersWithoutAByteAreRefused) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 300, 24), &host, 1310));
  // The driver's count may not start at zero, so the difference is checked: two of the four
  // characters have no byte, and each of them beeps once.
  const int beeps = td.beeps;
  edit.SendMessage(WM_CHAR, 0xE9, 0);    // é: byte E9
  edit.SendMessage(WM_CHAR, 0x20AC, 0);  // €: byte 80
  edit.SendMessage(WM_CHAR, 0x65E5, 0);  // 日: none
  edit.SendMessage(WM_CHAR, 0x1F600, 0);  // none, beyond 16 bits
  EXPECT_EQ(edit.GetWindowText(), "\xE9\x80");
  EXPECT_EQ(td.beeps, beeps + 2);
  std::string pasted = "A\xE9";
  // The paste replaces the two characters typed before, leaving just the new text.
  td.Paste(&edit, pasted, true);
  EXPECT_EQ(edit.GetWindowText(), "A\xE9");
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 30, 200, 130), &host, 1311));
  td.Type(&combo, "N\xE9");
  EXPECT_EQ(combo.GetWindowText(), "N\xE9");
  QLineEdit* line = qobject_cast<QComboBox*>(vrt::gui::WidgetOf(combo.m_hWnd))->lineEdit();
  // Goes straight into the Qt line edit, past WM_CHAR, to show that the box refuses such a
  // character by this route as well.
  line->insert(QString::fromUtf8("\xE6\x97\xA5"));
  EXPECT_EQ(combo.GetWindowText(), "N\xE9");
}

// ---- spin button -------------------------------------------------------------------

class ScrollHost : public p2::HostWnd {
 public:
  int scrolls = 0;
  // Counts the thumb-position code in the low word of wParam, so other scroll messages do not
  // disturb the number. The message is passed on to the host in any case.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION) ++scrolls;
    return p2::HostWnd::WindowProc(message, wParam, lParam);
  }
};

// A plain test without the fixture, so it enables the driver, creates its host and destroys it by
// itself. The number is held by the edit beside the spin button, and the steps below check both
// sides after each change.
TEST(Spin, BuddyHoldsTheInteger) {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  td.Enable();
  ScrollHost host;
  ASSERT_TRUE(host.CreateHost());
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &host, 1200));
  CSpinButtonCtrl spin;
  // UDS_AUTOBUDDY takes the window created just before as the partner, so the edit has to be
  // created first.
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY,
                          CRect(0, 0, 16, 24), &host, 1201));
  EXPECT_EQ(spin.GetBuddy(), &edit);
  int lo = 0, hi = 0;
  spin.GetRange(lo, hi);
  // Until a range is set it runs from 100 down to 0, which is reversed: "up" would lower the
  // number.
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 0);
  spin.SetRange(0, 10);
  spin.SetPos(5);
  EXPECT_EQ(edit.GetWindowText(), "5");
  vrt::drive::ClickSpin(&spin, +1);
  EXPECT_EQ(spin.GetPos(), 6);
  EXPECT_EQ(edit.GetWindowText(), "6");
  EXPECT_EQ(host.scrolls, 1);
  // The step starts from the text as it stands, not from the last position 6: 9 becomes 10. The
  // next click stays at 10, the upper limit.
  edit.SetWindowText("9");
  vrt::drive::ClickSpin(&spin, +1);
  EXPECT_EQ(edit.GetWindowText(), "10");
  vrt::drive::ClickSpin(&spin, +1);  // at the end of the range
  EXPECT_EQ(spin.GetPos(), 10);
  edit.SetWindowText("42");
  // GetPos puts an error mark in the high word when the text is no number in the range, here 42
  // and then "x". The low word still gives the last good position, 10, so a caller has to look at
  // the high word first.
  EXPECT_NE(HIWORD(static_cast<DWORD>(spin.GetPos())), 0);  // not in the range
  edit.SetWindowText("x");
  EXPECT_NE(HIWORD(static_cast<DWORD>(spin.GetPos())), 0);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(spin.GetPos())), 10);
  spin.SetRange(10, 0);  // reversed: "up" goes down
  spin.SetPos(4);
  vrt::drive::ClickSpin(&spin, +1);
  EXPECT_EQ(spin.GetPos(), 3);
  host.DestroyWindow();
  p2::Pump();
}

// ---- status bar control ------------------------------------------------------------

TEST_F(Fixture, StatusBarControlPartsAtTheTop) {
  CStatusBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP, CRect(0, 0, 0, 0), &host, 2001));
  CRect client;
  host.GetClientRect(&client);
  // The values are right edges in pixels, not widths, and -1 stretches the last part to the end of
  // the bar. Part 1 thus reaches from three fifths to five sixths of the client width.
  const int edges[] = {client.Width() * 3 / 5, client.Width() * 5 / 6, -1};
  ASSERT_TRUE(bar.SetParts(3, edges));
  bar.SetText("Server: ALPHA", 0, 0);
  bar.SetText("Filter criteria in effect", 1, 0);
  bar.SetText("3 of 12 selected", 2, 0);
  RECT r;
  ASSERT_TRUE(bar.GetRect(1, &r));
  EXPECT_EQ(r.left, client.Width() * 3 / 5);
  EXPECT_EQ(r.right, client.Width() * 5 / 6);
  ASSERT_TRUE(bar.GetRect(2, &r));
  EXPECT_EQ(r.right, client.Width());
  CRect w;
  bar.GetWindowRect(&w);
  EXPECT_EQ(w.Width(), client.Width());
  EXPECT_EQ(vrt::drive::StatusBarTexts(&bar),
            (std::vector<std::string>{"Server: ALPHA", "Filter criteria in effect", "3 of 12 selected"}));
  EXPECT_EQ(bar.GetText(2), "3 of 12 selected");
  int got[3] = {};
  EXPECT_EQ(bar.GetParts(3, got), 3);
  // The edge comes back as it was set, -1, while GetRect above gives the pixel position it stands
  // for.
  EXPECT_EQ(got[2], -1);
  // The parent grows; the bar follows on its WM_SIZE.
  host.MoveWindow(0, 0, 800, 480);
  // The message carries no size, so the bar has to take the new width from its parent.
  bar.SendMessage(WM_SIZE, SIZE_RESTORED, 0);
  host.GetClientRect(&client);
  bar.GetWindowRect(&w);
  EXPECT_EQ(w.Width(), client.Width());
  bar.DestroyWindow();
}

// A part too narrow for its text shows it cut with an ellipsis and the
// whole text as its tooltip; one wide enough shows it whole, without.
TEST_F(Fixture, StatusBarPartsCutTheirTextsAndShowThemWholeAsTooltips) {
  CStatusBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP, CRect(0, 0, 0, 0), &host, 2001));
  const std::string server = "Server: DEMO. As of 12/14/2026  10:00:00 (12/14/2026  10:00:09)";
  // The width the bar itself asks for serves as the limit: at exactly this edge the text must show
  // whole, and 40 pixels less must cut it.
  const int need = bar.GetPartWidthFor(server);
  for (const int edge : {need, need - 40}) {
    SCOPED_TRACE(edge);
    const int edges[] = {edge, -1};
    ASSERT_TRUE(bar.SetParts(2, edges));
    bar.SetText(server.c_str(), 0);
    bar.SetText("3 of 12 selected", 1);
    const auto shown = vrt::drive::StatusBarShownTexts(&bar);
    // StatusBarTexts returns the text as set in both rounds; only the shown text is cut.
    EXPECT_EQ(vrt::drive::StatusBarTexts(&bar)[0], server);
    EXPECT_EQ(shown[1], "3 of 12 selected");
    EXPECT_EQ(vrt::drive::StatusBarTip(&bar, 1), "");
    if (edge == need) {
      EXPECT_EQ(shown[0], server);
      EXPECT_EQ(vrt::drive::StatusBarTip(&bar, 0), "");
    } else {
      EXPECT_LT(shown[0].size(), server.size());
      // The first 12 characters are "Server: DEMO", so the cut takes from the end and leaves the
      // start readable.
      EXPECT_EQ(shown[0].substr(0, 12), server.substr(0, 12));
      // Shown texts come back as the program's own bytes: the ellipsis is 0x85.
      EXPECT_EQ(shown[0].back(), '\x85');
      EXPECT_EQ(vrt::drive::StatusBarTip(&bar, 0), server);
    }
  }
  bar.DestroyWindow();
}

}  // namespace

namespace {

// Dialog templates name the common controls by their window classes.
TEST_F(Fixture, TemplatesMakeTheCommonControls) {
  InitCommonControls();
  DlgTemplate t;
  t.id = 820;
  t.caption = "Controls";
  // Appends to the template in the order of the calls, and that order counts: the edit 1200 is
  // added directly before the up-down 1201, which takes it as its partner.
  auto add = [&](int id, const char* kind, DWORD style, int x, int y, int cx, int cy) {
    DlgControl c;
    c.id = id;
    c.kind = kind;
    c.style = style | WS_TABSTOP;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    t.controls.push_back(c);
  };
  add(1140, WC_TABCONTROL, 0, 4, 4, 200, 100);
  add(1007, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS, 4, 110, 200, 60);
  add(1124, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 4, 175, 100, 60);
  add(1200, WC_EDIT, 0, 110, 175, 40, 12);
  add(1201, WC_UPDOWN, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 150, 175, 10, 12);
  add(1000, WC_TREEVIEW, TVS_HASBUTTONS, 4, 190, 100, 40);
  t.cx = 220;
  t.cy = 240;
  AfxRegisterDialogTemplate(t);
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(820, nullptr));
  // The casts check the class of the object behind the id, so a window class mapped to a plain
  // CWnd would not pass.
  EXPECT_NE(dynamic_cast<CTabCtrl*>(dlg.GetDlgItem(1140)), nullptr);
  auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(1007));
  ASSERT_NE(list, nullptr);
  list->InsertColumn(0, "Name");
  list->InsertItem(0, "x");
  EXPECT_EQ(list->GetItemText(0, 0), "x");
  auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1124));
  ASSERT_NE(combo, nullptr);
  combo->AddString("b");
  EXPECT_EQ(combo->AddString("a"), 0);  // the template's sort style holds
  auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1201));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->GetBuddy(), dlg.GetDlgItem(1200));
  EXPECT_NE(dynamic_cast<CTreeCtrl*>(dlg.GetDlgItem(1000)), nullptr);
  dlg.DestroyWindow();
}

}  // namespace
