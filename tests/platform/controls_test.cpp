// The basic controls: edit notifications, keystroke filters and pasting,
// buttons, list boxes.
#include <QApplication>
#include <QFontMetricsF>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/qtbridge.h"
#include "tests/platform/layout_check.h"

namespace {

constexpr UINT kCtl = 9101;

void RegisterTemplate() {
  AfxRegisterDialogTemplate(Tmpl(kCtl, "Controls",
                                 {
                                     Ctl(300, WC_STATIC, 0, "&Digits"),
                                     Ctl(301, WC_EDIT, ES_AUTOHSCROLL, ""),
                                     Ctl(302, WC_STATIC, 0, "&Free"),
                                     Ctl(303, WC_EDIT, ES_AUTOHSCROLL, ""),
                                     Ctl(304, WC_LISTBOX, LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL, ""),
                                     Ctl(305, WC_LISTBOX, LBS_NOTIFY, ""),
                                     Ctl(306, WC_STATIC, SS_NOPREFIX, "A && B & C"),
                                     Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK", true),
                                     Ctl(IDCANCEL, WC_BUTTON, 0, "Cancel"),
                                 }));
}

// A keystroke filter as the field classes build them: digits and control
// characters pass, anything else is dropped with a warning beep.
class DigitsEdit : public CEdit {
 public:
  void OnChar(UINT ch, UINT rep, UINT flags) override {
    if (ch < 32 || (ch >= '0' && ch <= '9'))
      CEdit::OnChar(ch, rep, flags);
    else
      MessageBeep(MB_ICONEXCLAMATION);
  }
};

class CtlDlg : public CDialog {
 public:
  CtlDlg() : CDialog(kCtl) {
    RegisterTemplate();
    MapControl(EN_UPDATE, 301, [this] { events.push_back("update:" + m_digits.GetWindowText()); });
    MapControl(EN_CHANGE, 301, [this] { events.push_back("change:" + m_digits.GetWindowText()); });
    MapControl(EN_CHANGE, 303, [this] { events.push_back("free:" + GetDlgItemText(303)); });
    MapControl(LBN_SELCHANGE, 305, [this] { events.push_back("sel"); });
    MapControl(LBN_SELCHANGE, 304, [this] { events.push_back("sel sorted"); });
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 301, m_digits);
    DDX_Control(pDX, 304, m_sorted);
  }
  DigitsEdit m_digits;
  CListBox m_sorted;
  std::vector<std::string> events;
};

using ControlsTest = GuiTest;

TEST_F(ControlsTest, SettingTextFromCodeNotifiesBeforeTheCallReturns) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.UpdateData(FALSE);
  dlg.events.clear();
  dlg.m_digits.SetWindowText("12");
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"update:12", "change:12"}));
  dlg.m_digits.SetWindowText("12");  // the same text notifies as well
  EXPECT_EQ(dlg.events.size(), 4u);
  dlg.events.clear();
  dlg.m_digits.SetSel(0, -1);
  dlg.m_digits.ReplaceSel("7");
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"update:7", "change:7"}));
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, KeystrokeFilterScreensTypingAndPasting) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.UpdateData(FALSE);  // binds the filter class to control 301
  EXPECT_EQ(CWnd::FromHandle(dlg.GetDlgItem(301)->m_hWnd), &dlg.m_digits);
  dlg.events.clear();
  td.Type(&dlg.m_digits, "1x2");
  EXPECT_EQ(dlg.m_digits.GetWindowText(), "12");
  EXPECT_EQ(td.beeps, 1);
  td.PressKey(&dlg.m_digits, VK_BACK);  // control characters pass
  EXPECT_EQ(dlg.m_digits.GetWindowText(), "1");
  dlg.events.clear();
  td.Paste(&dlg.m_digits, "4-5a6", false);
  EXPECT_EQ(dlg.m_digits.GetWindowText(), "1456");
  EXPECT_EQ(td.beeps, 3);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"update:1456", "change:1456"}));  // one change
  // Ctrl+V takes the same road (with an empty clipboard nothing changes).
  td.PressKey(&dlg.m_digits, 'V', FCONTROL);
  EXPECT_EQ(dlg.m_digits.GetWindowText(), "1456");
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, PlainEditPasteReplacesTheSelectionAsOneChange) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.SetDlgItemText(303, "abc");
  dlg.events.clear();
  td.Paste(dlg.GetDlgItem(303), "a b");
  EXPECT_EQ(dlg.GetDlgItemText(303), "a b");
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"free:a b"}));
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, ListBoxSortedSearchAndSelection) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.UpdateData(FALSE);
  CListBox& lb = dlg.m_sorted;
  for (const char* s : {"delta", "Alpha", "charlie", "bravo", "alpha"}) lb.AddString(s);
  ASSERT_EQ(lb.GetCount(), 5);
  std::vector<std::string> items;
  for (int i = 0; i < lb.GetCount(); ++i) items.push_back(lb.GetText(i));
  EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(lb.FindStringExact(-1, "CHARLIE"), 3);
  EXPECT_EQ(lb.FindStringExact(-1, "charl"), LB_ERR);
  EXPECT_EQ(lb.FindString(-1, "br"), 2);
  EXPECT_EQ(lb.FindStringExact(0, "alpha"), 1);  // starts after item 0
  EXPECT_EQ(lb.GetSelCount(), 0);
  lb.SetSel(1);
  lb.SetSel(4);
  EXPECT_EQ(lb.GetSelCount(), 2);
  EXPECT_EQ(lb.GetSelItems(), (std::vector<int>{1, 4}));
  EXPECT_EQ(lb.GetSel(4), 1);
  lb.SetSel(-1, FALSE);
  EXPECT_EQ(lb.GetSelCount(), 0);
  lb.SetItemData(2, 77);
  EXPECT_EQ(lb.GetItemData(2), 77u);
  EXPECT_EQ(lb.DeleteString(0), 4);

  auto* single = static_cast<CListBox*>(dlg.GetDlgItem(305));
  single->AddString("one");
  single->AddString("two");
  dlg.events.clear();
  EXPECT_EQ(single->SetCurSel(1), 1);  // from code: no notification
  EXPECT_TRUE(dlg.events.empty());
  EXPECT_EQ(single->GetCurSel(), 1);
  EXPECT_EQ(single->GetSelCount(), LB_ERR);  // single selection
  dlg.DestroyWindow();
}

// Whole ranges are selected and cleared in one change each, and read back
// in list order whatever ranges made the selection.
TEST_F(ControlsTest, ListBoxRangesSelectAndReadBackInListOrder) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.UpdateData(FALSE);
  CListBox& lb = dlg.m_sorted;
  for (const char* s : {"a", "b", "c", "d", "e", "f"}) lb.AddString(s);
  dlg.events.clear();
  lb.SetSel(-1, TRUE);
  EXPECT_EQ(lb.GetSelItems(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(lb.GetSelCount(), 6);
  lb.SetSel(2, FALSE);
  EXPECT_EQ(lb.GetSelItems(), (std::vector<int>{0, 1, 3, 4, 5}));
  EXPECT_EQ(lb.SelItemRange(FALSE, 4, 9), LB_OKAY);  // past the end: to the last
  EXPECT_EQ(lb.GetSelItems(), (std::vector<int>{0, 1, 3}));
  lb.SelItemRange(TRUE, 1, 2);  // over a selected item
  EXPECT_EQ(lb.GetSelItems(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(lb.GetSel(2), 1);
  EXPECT_EQ(lb.GetSel(4), 0);
  lb.SetSel(5);
  EXPECT_EQ(lb.DeleteString(1), 5);  // the items after it move up, selection and all
  EXPECT_EQ(lb.GetSelItems(), (std::vector<int>{0, 1, 2, 4}));
  lb.SetSel(-1, FALSE);
  EXPECT_EQ(lb.GetSelCount(), 0);
  EXPECT_TRUE(lb.GetSelItems().empty());
  EXPECT_TRUE(dlg.events.empty()) << "selection from code is not notified";

  // A long list: every item selected and read back.
  lb.ResetContent();
  for (int i = 0; i < 20000; ++i) lb.InsertString(-1, "item" + std::to_string(i));
  lb.SetSel(-1, TRUE);
  const std::vector<int> all = lb.GetSelItems();
  ASSERT_EQ(all.size(), 20000u);
  EXPECT_EQ(all.front(), 0);
  EXPECT_EQ(all.back(), 19999);
  EXPECT_EQ(lb.GetSelCount(), 20000);
  dlg.DestroyWindow();
}

// Many strings added at once end where AddString one by one puts them:
// a sorted list sorts them without regard to case, equal texts in the
// order given, among or after the items already there; an unsorted list
// appends them.
TEST_F(ControlsTest, ListBoxAddsManyStringsAsOneByOne) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.UpdateData(FALSE);
  const auto texts = [](const CListBox& lb) {
    std::vector<std::string> out;
    for (int i = 0; i < lb.GetCount(); ++i) out.push_back(lb.GetText(i));
    return out;
  };
  CListBox& sorted = dlg.m_sorted;
  const std::vector<std::string> first = {"delta", "Bravo", "alpha", "BRAVO", "charlie", "bravo"};
  EXPECT_EQ(sorted.AddStrings(first), 6);
  EXPECT_EQ(texts(sorted), (std::vector<std::string>{"alpha", "Bravo", "BRAVO", "bravo", "charlie", "delta"}));
  // After the items there (an equal one goes after them)...
  sorted.AddStrings({"echo", "Delta"});
  EXPECT_EQ(texts(sorted).back(), "echo");
  EXPECT_EQ(texts(sorted)[6], "Delta");
  // ...and among them.
  sorted.AddStrings({"beta", "zulu"});
  EXPECT_EQ(texts(sorted), (std::vector<std::string>{"alpha", "beta", "Bravo", "BRAVO", "bravo", "charlie", "delta",
                                                     "Delta", "echo", "zulu"}));
  EXPECT_EQ(sorted.GetSelCount(), 0);

  // Letters beyond ASCII, texts that differ in case only, one a prefix of
  // another, and texts with characters beyond the first plane: in the
  // order AddString gives them one by one.
  const std::vector<std::string> mixed = {
      "\xC3\xA9mile", "Zeta", "\xC3\x89MILE", "zeta", "ze", "Ze", "z\xC3\xA8" "bre", "\xF0\x9F\x98\x80 smile",
      "\xF0\x9F\x98\x80 Smile", "\xCE\xA3igma", "\xCF\x83igma", "", "a\xF0\x9F\x98\x80", "A\xF0\x9F\x98\x80", "ab"};
  // ASCII texts alike beyond their first 16 characters but for case, or
  // parting there in signs that sort between the cases' letters, one the
  // beginning of another, with and without a blank or a control
  // character at the end.
  const std::string path = "/vorn/database/primary/volumes/mirror";
  const std::vector<std::string> ascii = {
      path + "/a",  path + "/A",   path,          path + "/",   path + "/_", path + "/[", path + "/b",
      "/vorn/database/primary/Volumes/mirror/a", path.substr(0, 16), path.substr(0, 16) + "A",
      path.substr(0, 15) + "~", path + " ", path + "\x01", "a", "A", "", "_", "[", "~", "Z", "z",
      path + "/a" + path, path + "/A" + path + "x"};
  // Long lists: names sharing 44 bytes, equal names of 61 bytes, names
  // alike but for case, names that end inside the run others share, and
  // the same with texts beyond ASCII, alike but for their case, or with a
  // 0 byte among them.
  const std::string node44 = "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-";
  const std::string equal61 = "/vorn/database/primary/volumes/mirror/set01/group07/db01.dsm1";
  std::vector<std::string> longAscii;
  for (int n = 0; n < 400; ++n) {
    std::string alike = equal61;
    char& c = alike[20 + n % 40];
    if (n % 3 == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    longAscii.push_back(node44 + "DCBA"[n % 4] + std::to_string(n * 37 % 101));
    longAscii.push_back(n % 2 == 0 ? equal61 : alike);
    longAscii.push_back(node44.substr(0, 17 + n % 28));
  }
  std::vector<std::string> longWithHigh = longAscii, longWithZero = longAscii;
  longWithHigh[300] = node44 + "\xC9" + "1";
  longWithHigh[303] = node44 + "\xE9" + "1";
  longWithHigh[304] = node44.substr(0, 20) + "\xD6STE";
  longWithHigh[305] = node44.substr(0, 20) + "\xF6ste";
  longWithZero[301] = node44 + std::string(1, '\0') + "1";
  longWithZero[302] = node44;
  using Texts = std::vector<std::string>;
  for (const Texts* list :
       std::initializer_list<const Texts*>{&mixed, &ascii, &longAscii, &longWithHigh, &longWithZero}) {
    sorted.ResetContent();
    for (const std::string& t : *list) sorted.AddString(t);
    const std::vector<std::string> oneByOne = texts(sorted);
    sorted.ResetContent();
    sorted.AddStrings(*list);
    EXPECT_EQ(texts(sorted), oneByOne);
  }

  // Each text keeps its own data through the sort, whichever way it goes in.
  const std::vector<DWORD_PTR> data = {10, 11, 12, 13, 14, 15};
  for (const bool among : {false, true}) {
    sorted.ResetContent();
    if (among) sorted.AddString("a0");  // "alpha" then sorts after it, "delta" before "zz"
    if (among) sorted.AddString("zz");
    sorted.AddStrings(first, data);
    ASSERT_EQ(sorted.GetCount(), among ? 8 : 6);
    for (int i = 0; i < sorted.GetCount(); ++i) {
      const std::string t = sorted.GetText(i);
      if (t == "a0" || t == "zz") continue;
      std::size_t k = 0;
      while (k < first.size() && first[k] != t) ++k;
      ASSERT_LT(k, first.size()) << t;
      EXPECT_EQ(sorted.GetItemData(i), data[k]) << t;
    }
  }

  // Items filled at once take new data, and are found, selected and
  // deleted as any.
  sorted.ResetContent();
  sorted.AddStrings(first, data);
  ASSERT_EQ(sorted.SetItemData(0, 99), LB_OKAY);
  EXPECT_EQ(sorted.GetItemData(0), 99u);
  EXPECT_EQ(sorted.GetText(0), "alpha");
  EXPECT_EQ(sorted.FindStringExact(-1, "CHARLIE"), 4);
  sorted.SetSel(-1, TRUE);
  EXPECT_EQ(sorted.GetSelCount(), 6);
  EXPECT_EQ(sorted.DeleteString(0), 5);
  EXPECT_EQ(sorted.GetText(0), "Bravo");
  EXPECT_EQ(sorted.GetItemData(0), data[1]);
  sorted.SetSel(-1, FALSE);
  // A copy of such an item has its text and data; a text set later is the
  // item's from then on, and its copy's.
  auto* widget = qobject_cast<QListWidget*>(sorted.GetWidget());
  ASSERT_NE(widget, nullptr);
  const std::unique_ptr<QListWidgetItem> copy(widget->item(0)->clone());
  EXPECT_EQ(copy->text(), QString("Bravo"));
  EXPECT_EQ(copy->data(Qt::UserRole).toULongLong(), data[1]);
  widget->item(1)->setText(QString("Zed"));
  EXPECT_EQ(sorted.GetText(1), "Zed");
  EXPECT_EQ(std::unique_ptr<QListWidgetItem>(widget->item(1)->clone())->text(), QString("Zed"));
  EXPECT_EQ(sorted.GetItemData(1), data[3]);

  auto* unsorted = static_cast<CListBox*>(dlg.GetDlgItem(305));
  unsorted->AddString("one");
  EXPECT_EQ(unsorted->AddStrings({"two", "Three", "four"}), 4);
  EXPECT_EQ(texts(*unsorted), (std::vector<std::string>{"one", "two", "Three", "four"}));
  EXPECT_TRUE(dlg.events.empty());
  dlg.DestroyWindow();
}

// A list box with a horizontal scroll bar scrolls sideways across its
// horizontal extent, as the desktop's: the bar shows only while the extent
// is wider than the box, and then a line as wide as the extent can be
// scrolled into view whole, wherever it stands in the list.
TEST_F(ControlsTest, ListBoxScrollsSidewaysAcrossItsExtent) {
  const std::string wide(60, 'W');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int extent;  // -1: the widest line's
    bool bar;
  };
  const Case cases[] = {
      {"a long line among short ones", {"a", wide, "b"}, -1, true},
      {"short lines", {"a", "bb", "ccc"}, -1, false},
      {"long lines, no extent", {"a", wide}, 0, false},
      {"long lines, an extent below the box's width", {"a", wide}, 50, false},
      {"short lines, an extent wider than the box", {"a", "b"}, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, "VrtTest", "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CListBox lb;
    ASSERT_TRUE(lb.Create(WS_HSCROLL | WS_VSCROLL | WS_BORDER | WS_VISIBLE, CRect(10, 10, 210, 160), &parent, 1));
    for (const std::string& line : c.lines) lb.AddString(line);
    EXPECT_EQ(lb.GetHorizontalExtent(), 0);
    const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    const int extent = c.extent >= 0 ? c.extent : lb.GetTextExtent(views);
    lb.SetHorizontalExtent(extent);
    EXPECT_EQ(lb.GetHorizontalExtent(), extent);
    td.Pump();
    EXPECT_EQ(layoutcheck::ShowsHorizontalBar(&lb), c.bar);
    if (c.extent < 0) {
      for (int row = 0; row < lb.GetCount(); ++row) {
        EXPECT_TRUE(layoutcheck::ShowsRowWholeScrolledRight(&lb, row)) << row;
      }
    }
  }
}

// In a list box wider in its items than itself, a click on the bar's arrow
// and the Left and Right keys scroll sideways by an average character of
// its font (the font it has now), in every selection style, and leave the
// caret and the selection alone.
TEST_F(ControlsTest, ListBoxScrollsSidewaysACharacterAtATime) {
  struct Case {
    const char* what;
    DWORD style;
  };
  const Case cases[] = {
      {"single", 0},
      {"multiple", LBS_MULTIPLESEL},
      {"extended", LBS_EXTENDEDSEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, "VrtTest", "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    CListBox lb;
    ASSERT_TRUE(lb.Create(c.style | WS_HSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                          CRect(10, 10, 210, 160), &parent, 1));
    const std::vector<std::string> lines = {"first", std::string(80, 'n') + " the end", "last"};
    for (const std::string& line : lines) lb.AddString(line);
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    lb.SetHorizontalExtent(lb.GetTextExtent(views));
    lb.SetCurSel(1);
    if (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) lb.SetSel(1, TRUE);
    td.Pump();
    auto* view = qobject_cast<QListWidget*>(lb.GetWidget());
    ASSERT_NE(view, nullptr);
    for (const int points : {0, 14}) {
      SCOPED_TRACE(points);
      if (points > 0) {
        QFont f = view->font();
        f.setPointSize(points);
        view->setFont(f);
        td.Pump();
      }
      const layoutcheck::SidewaysSteps steps = layoutcheck::SidewaysStepsOf(&lb);
      EXPECT_EQ(steps.character, QFontMetrics(view->font()).averageCharWidth());
      EXPECT_EQ(steps.click, steps.character);
      EXPECT_EQ(steps.right, steps.character);
      EXPECT_EQ(steps.left, steps.character);
      EXPECT_FALSE(steps.caretMoved);
      EXPECT_EQ(lb.GetCurSel(), 1);
      if (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        EXPECT_EQ(lb.GetSelItems(), std::vector<int>{1});
      }
    }
    // At the left edge Left stays there; so does Right at the right edge.
    QScrollBar* bar = view->horizontalScrollBar();
    bar->setValue(bar->minimum());
    td.PressKey(&lb, VK_LEFT);
    EXPECT_EQ(bar->value(), bar->minimum());
    bar->setValue(bar->maximum());
    td.PressKey(&lb, VK_RIGHT);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(lb.GetCaretIndex(), 1);
  }
}

// A list box is as tall as a whole number of items, as the desktop's: from
// the height it is given it shrinks to its last item that shows whole, its
// frame and its horizontal scroll bar counted while the bar shows, by less
// than an item. Given a new height, it fits that one; its bar going and
// coming back fits the height it was given, not the one it took, so that
// it does not shrink item by item. LBS_NOINTEGRALHEIGHT keeps the height
// given. A box as tall as HeightOfItems(n) shows n items whole.
TEST_F(ControlsTest, ListBoxShowsWholeItems) {
  struct Case {
    const char* what;
    DWORD style;
    bool bar;
  };
  const Case cases[] = {
      {"plain", 0, false},
      {"sideways, the bar hidden", WS_HSCROLL, false},
      {"sideways, the bar shown", WS_HSCROLL, true},
      {"any height, plain", LBS_NOINTEGRALHEIGHT, false},
      {"any height, the bar shown", LBS_NOINTEGRALHEIGHT | WS_HSCROLL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool integral = (c.style & LBS_NOINTEGRALHEIGHT) == 0;
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, "VrtTest", "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
    CListBox lb;
    ASSERT_TRUE(lb.Create(c.style | WS_VSCROLL | WS_BORDER | WS_VISIBLE, CRect(10, 10, 210, 100), &parent, 1));
    for (int i = 0; i < 30; ++i) lb.AddString("item " + std::to_string(100 + i));
    if (c.bar) lb.SetHorizontalExtent(1000);
    const int item = lb.GetItemHeight(0);
    ASSERT_GT(item, 0);
    const auto heightOf = [&] {
      CRect r;
      lb.GetWindowRect(&r);
      return r.Height();
    };
    const int five = lb.HeightOfItems(5);
    for (const int asked : {five, five + 1, five + item / 2, five + item - 1, five + 3 * item + 1}) {
      SCOPED_TRACE(asked);
      lb.MoveWindow(10, 10, 200, asked);
      td.Pump();
      ASSERT_EQ(layoutcheck::ShowsHorizontalBar(&lb), c.bar);
      const layoutcheck::ItemRoom room = layoutcheck::ItemRoomOf(&lb);
      if (integral) {
        EXPECT_FALSE(room.part);
        EXPECT_LE(heightOf(), asked);
        EXPECT_GT(heightOf(), asked - item);
        EXPECT_GE(room.whole, 5);
      } else {
        EXPECT_EQ(heightOf(), asked);
      }
    }
    if (!c.bar) continue;
    // The bar goes, then comes back.
    const int asked = five + item - 1;
    lb.MoveWindow(10, 10, 200, asked);
    td.Pump();
    const int withBar = layoutcheck::ItemRoomOf(&lb).whole;
    lb.SetHorizontalExtent(0);
    td.Pump();
    ASSERT_FALSE(layoutcheck::ShowsHorizontalBar(&lb));
    EXPECT_FALSE(layoutcheck::ItemRoomOf(&lb).part && integral);
    EXPECT_GT(heightOf(), asked - item);
    EXPECT_GT(layoutcheck::ItemRoomOf(&lb).whole, withBar);
    lb.SetHorizontalExtent(1000);
    td.Pump();
    ASSERT_TRUE(layoutcheck::ShowsHorizontalBar(&lb));
    EXPECT_EQ(layoutcheck::ItemRoomOf(&lb).whole, withBar);
    EXPECT_GT(heightOf(), asked - item);
  }
}

// The width of the widest of many texts, found without measuring each:
// that of the widest itself where it stands out; where many are alike but
// in their digits, at least that, and no more than the widths of its
// characters one by one (kerning draws some closer) and one character.
// Accented letters, wide ones and the bytes of the single-byte character
// set above 0x7F are measured as shown.
TEST_F(ControlsTest, ListBoxWidestTextExtent) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  auto* lb = static_cast<CListBox*>(dlg.GetDlgItem(305));
  auto* view = qobject_cast<QListWidget*>(lb->GetWidget());
  ASSERT_NE(view, nullptr);
  const QFontMetricsF fm(view->font());
  std::array<qreal, 256> charWidths{};
  for (std::size_t b = 0; b < charWidths.size(); ++b) {
    charWidths[b] = fm.horizontalAdvance(vrt::gui::ToQ(std::string(1, static_cast<char>(b))));
  }
  const std::string alike = "HELPDESK-ANALYST-REGION-NORTH-";
  std::vector<std::string> standsOut, allAlike;
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(10000 + i);
    standsOut.push_back(alike + n + (i == 1234 ? "-WMWM" : "-iiii"));
    allAlike.push_back(alike + n + "-WMWM");
  }
  struct Case {
    const char* what;
    std::vector<std::string> texts;
    bool exact;
  };
  const Case cases[] = {
      {"none", {}, true},
      {"an empty text", {""}, true},
      {"narrow and wide letters", {"iiiiiiii", "WWWWWWWW", "MMMMMMMM", "llllllllllll"}, true},
      {"accented letters", {"ETE-AASE", "\xC9T\xC9-\xC5\xC6S\xD8", "OEUVRE-WM", "\x8C""UVRE-\x80\x8A\x99"}, true},
      {"one of 2,000 alike stands out", standsOut, true},
      {"2,000 alike but in their digits", allAlike, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qreal widest = 0, widestByCharacters = 0;
    for (const std::string& t : c.texts) {
      widest = std::max(widest, fm.horizontalAdvance(vrt::gui::ToQ(t)));
      qreal byCharacters = 0;
      for (const char ch : t) byCharacters += charWidths[static_cast<unsigned char>(ch)];
      widestByCharacters = std::max(widestByCharacters, byCharacters);
    }
    const std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    const int extent = lb->GetTextExtent(views);
    if (c.exact) {
      EXPECT_EQ(extent, static_cast<int>(std::ceil(widest)));
    } else {
      EXPECT_GE(extent, widest);
      EXPECT_LE(extent, widestByCharacters + fm.averageCharWidth() + 1);
    }
  }
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, LabelsKeepTheirTextAndShowWithoutMarks) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  EXPECT_EQ(dlg.GetDlgItemText(300), "&Digits");
  EXPECT_EQ(dlg.GetDlgItemText(306), "A && B & C");
  EXPECT_EQ(dlg.GetDlgItem(300)->GetClassName(), WC_STATIC);
  dlg.DestroyWindow();
}

TEST_F(ControlsTest, RadioGroupsAndNonAutomaticButtons) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "VrtTest", "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  CButton a;
  CButton b;
  CButton c;  // a second group
  CButton manual;
  ASSERT_TRUE(a.Create("A", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 1));
  ASSERT_TRUE(b.Create("B", BS_AUTORADIOBUTTON | WS_VISIBLE, CRect(0, 20, 80, 40), &parent, 2));
  ASSERT_TRUE(c.Create("C", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, CRect(0, 40, 80, 60), &parent, 3));
  ASSERT_TRUE(manual.Create("M", BS_CHECKBOX | WS_GROUP | WS_VISIBLE, CRect(0, 60, 80, 80), &parent, 4));
  c.SetCheck(1);
  td.Click(&a);
  td.Click(&b);
  EXPECT_EQ(a.GetCheck(), 0);
  EXPECT_EQ(b.GetCheck(), 1);
  EXPECT_EQ(c.GetCheck(), 1);  // other group untouched
  td.Click(&manual);
  EXPECT_EQ(manual.GetCheck(), 0);  // the owner decides
  parent.CheckDlgButton(4, 1);
  EXPECT_EQ(parent.IsDlgButtonChecked(4), 1u);
  // A hidden or disabled control cannot be clicked.
  CollectFailures();
  a.EnableWindow(FALSE);
  td.Click(&a);
  EXPECT_EQ(a.GetCheck(), 0);
  EXPECT_EQ(td.Failures().size(), 1u);
  td.ClearFailures();
  parent.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(ControlsTest, ListBoxClicksNotifyTheParent) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.ShowWindow(SW_SHOW);
  auto* lb = static_cast<CListBox*>(dlg.GetDlgItem(305));
  lb->AddString("one");
  lb->AddString("two");
  dlg.events.clear();
  td.ClickAt(lb, 10, 5);  // the first row
  EXPECT_EQ(lb->GetCurSel(), 0);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"sel"}));
  EXPECT_TRUE(td.Focused(lb));
  dlg.events.clear();
  td.PressKey(VK_DOWN);  // keys the control handles itself
  EXPECT_EQ(lb->GetCurSel(), 1);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"sel"}));
  dlg.DestroyWindow();
}

// ---- the extended selection ---------------------------------------------------

// One thing the user does to a list box: a click on an entry (or below
// the entries, row -1), a drag from one entry to another, a key, or a
// typed letter.
struct BoxStep {
  enum Kind { kClick, kDrag, kKey, kType } kind;
  int row = 0;
  UINT vkOrTo = 0;  // the key, or the row a drag ends on
  UINT mods = 0;    // FSHIFT, FCONTROL
};
BoxStep Click(int row, UINT mods = 0) { return {BoxStep::kClick, row, 0, mods}; }
BoxStep Drag(int from, int to, UINT mods = 0) { return {BoxStep::kDrag, from, static_cast<UINT>(to), mods}; }
BoxStep Key(UINT vk, UINT mods = 0) { return {BoxStep::kKey, 0, vk, mods}; }
BoxStep Type(char c) { return {BoxStep::kType, 0, static_cast<UINT>(c), 0}; }

constexpr UINT kBoxes = 9102;
constexpr int kExtended = 310, kMultiple = 311;

class BoxDlg : public CDialog {
 public:
  BoxDlg() : CDialog(kBoxes) {
    DlgControl ext = Ctl(kExtended, WC_LISTBOX, LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, "");
    DlgControl mul = Ctl(kMultiple, WC_LISTBOX, LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, "");
    for (DlgControl* c : {&ext, &mul}) {
      c->cx = 80;
      c->cy = 120;  // the entries and room below them
    }
    AfxRegisterDialogTemplate(Tmpl(kBoxes, "Boxes", {ext, mul}));
    MapControl(LBN_SELCHANGE, kExtended, [this] { ++changes; });
    MapControl(LBN_SELCHANGE, kMultiple, [this] { ++changes; });
  }
  CListBox* Box(int id) { return static_cast<CListBox*>(GetDlgItem(id)); }
  int changes = 0;
};

QPoint RowPoint(QListWidget* l, int row) {
  if (row < 0) {  // below the last entry
    const QRect last = l->visualItemRect(l->item(l->count() - 1));
    return QPoint(last.center().x(), last.bottom() + last.height());
  }
  return l->visualItemRect(l->item(row)).center();
}

void Do(vrt::TestDriver& td, CListBox* box, const BoxStep& step) {
  auto* l = qobject_cast<QListWidget*>(box->GetWidget());
  ASSERT_NE(l, nullptr);
  const Qt::KeyboardModifiers mods = vrt::gui::QtModifiers(step.mods);
  switch (step.kind) {
    case BoxStep::kClick:
      box->SetFocus();
      vrt::drive::SendClick(l->viewport(), RowPoint(l, step.row), mods);
      break;
    case BoxStep::kDrag: {
      box->SetFocus();
      vrt::drive::SendMouse(l->viewport(), RowPoint(l, step.row), QEvent::MouseButtonPress, mods);
      const QPoint to = RowPoint(l, static_cast<int>(step.vkOrTo));
      QMouseEvent move(QEvent::MouseMove, to, l->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, mods);
      QApplication::sendEvent(l->viewport(), &move);
      vrt::drive::SendMouse(l->viewport(), to, QEvent::MouseButtonRelease, mods);
      break;
    }
    case BoxStep::kKey:
      td.PressKey(box, step.vkOrTo, step.mods);
      break;
    case BoxStep::kType:
      td.Type(box, std::string(1, static_cast<char>(step.vkOrTo)));
      break;
  }
}

// An extended-selection box chooses as the desktop's does: a click or an
// arrow key selects one entry alone, Ctrl+click and Ctrl+Space toggle,
// Shift+click and Shift+arrows select from the anchor, Ctrl+arrows move
// the caret only; each change is one LBN_SELCHANGE.
TEST_F(ControlsTest, AnExtendedSelectionChoosesAsTheDesktopsDoes) {
  struct Case {
    const char* what;
    std::vector<BoxStep> steps;
    std::vector<int> selected;
    int caret;
    int changes;
  };
  const Case cases[] = {
      {"a click selects its entry alone", {Click(2)}, {2}, 2, 1},
      {"Ctrl+click toggles", {Click(1), Click(3, FCONTROL), Click(5, FCONTROL), Click(3, FCONTROL)}, {1, 5}, 3, 4},
      {"Shift+click selects from the anchor alone", {Click(2), Click(6, FCONTROL), Click(4, FSHIFT)}, {4, 5, 6}, 4, 3},
      {"Shift+click keeps the anchor", {Click(2), Click(5, FSHIFT), Click(0, FSHIFT)}, {0, 1, 2}, 0, 3},
      {"Ctrl+Shift+click adds the range", {Click(0), Click(4, FCONTROL), Click(6, FCONTROL | FSHIFT)}, {0, 4, 5, 6}, 6, 3},
      {"an arrow selects its entry alone", {Click(2), Click(3, FSHIFT), Key(VK_DOWN), Key(VK_DOWN)}, {5}, 5, 4},
      {"Shift+arrows extend from the anchor", {Click(3), Key(VK_DOWN, FSHIFT), Key(VK_UP, FSHIFT), Key(VK_UP, FSHIFT)},
       {2, 3}, 2, 4},
      {"Shift+End and Shift+Home reach the ends", {Click(3), Key(VK_END, FSHIFT), Key(VK_HOME, FSHIFT)}, {0, 1, 2, 3}, 0, 3},
      {"Ctrl+arrows move the caret only, Ctrl+Space toggles",
       {Click(1), Key(VK_DOWN, FCONTROL), Key(VK_DOWN, FCONTROL), Key(VK_SPACE, FCONTROL)}, {1, 3}, 3, 2},
      {"Ctrl+Space makes the anchor", {Click(1), Key(VK_DOWN, FCONTROL), Key(VK_SPACE, FCONTROL), Key(VK_DOWN, FSHIFT)},
       {2, 3}, 3, 3},
      {"Space selects the caret's entry alone", {Click(1), Click(3, FCONTROL), Key(VK_DOWN, FCONTROL), Key(VK_SPACE)},
       {4}, 4, 3},
      {"a drag selects from where it began", {Drag(1, 4)}, {1, 2, 3, 4}, 4, 2},
      {"a Ctrl+drag adds", {Click(6), Drag(1, 3, FCONTROL)}, {1, 2, 3, 6}, 3, 3},
      {"a click below the entries changes nothing", {Click(2), Click(-1)}, {2}, 2, 1},
      {"a typed name selects its entry alone and anchors", {Click(1), Type('e'), Key(VK_DOWN, FSHIFT)}, {4, 5}, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxDlg dlg;
    ASSERT_TRUE(dlg.Create(kBoxes, nullptr));
    CListBox* box = dlg.Box(kExtended);
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g", "h"}) box->AddString(s);
    dlg.ShowWindow(SW_SHOW);
    td.Pump();
    box->SetSel(-1, TRUE);  // as the dialogs open them: all chosen
    dlg.changes = 0;
    for (const BoxStep& step : c.steps) Do(td, box, step);
    EXPECT_EQ(box->GetSelItems(), c.selected);
    EXPECT_EQ(box->GetCaretIndex(), c.caret);
    EXPECT_EQ(dlg.changes, c.changes);
    dlg.DestroyWindow();
  }
}

// A multiple-selection box stays as it was: a click toggles its entry,
// Shift+arrows move the caret only.
TEST_F(ControlsTest, AMultipleSelectionTogglesWhatIsClicked) {
  BoxDlg dlg;
  ASSERT_TRUE(dlg.Create(kBoxes, nullptr));
  CListBox* box = dlg.Box(kMultiple);
  for (const char* s : {"a", "b", "c", "d"}) box->AddString(s);
  dlg.ShowWindow(SW_SHOW);
  td.Pump();
  for (const BoxStep& step : {Click(1), Click(3), Click(2, FSHIFT), Click(1), Key(VK_DOWN, FSHIFT)}) Do(td, box, step);
  EXPECT_EQ(box->GetSelItems(), (std::vector<int>{2, 3}));
  EXPECT_EQ(box->GetCaretIndex(), 2);
  EXPECT_EQ(dlg.changes, 4);
  dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(ControlsTest, TypingStopsAtTheLimitAndDeleteRemoves) {
  CtlDlg dlg;
  ASSERT_TRUE(dlg.Create(kCtl, nullptr));
  dlg.ShowWindow(SW_SHOW);
  auto* free = static_cast<CEdit*>(dlg.GetDlgItem(303));
  free->LimitText(3);
  td.Type(free, "abcd");
  EXPECT_EQ(free->GetWindowText(), "abc");
  free->SetSel(0, 0);
  td.PressKey(free, VK_DELETE);
  EXPECT_EQ(free->GetWindowText(), "bc");
  td.PressKey(free, VK_END);
  td.PressKey(free, VK_BACK);
  EXPECT_EQ(free->GetWindowText(), "b");
  free->SetReadOnly(TRUE);
  td.Type(free, "z");
  EXPECT_EQ(free->GetWindowText(), "b");
  dlg.DestroyWindow();
}

}  // namespace
