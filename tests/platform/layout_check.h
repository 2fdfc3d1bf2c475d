// Checks that a dialog lays out: every shown control inside the dialog's
// client area and not empty, its text (a label's, a button's) shown whole
// and a tab control's tabs within its width, no two shown controls on top
// of each other (a group box frames its controls and a tab control its
// pages, so they are left out of that check), a top-level dialog within a
// 1024x768 screen with its frame and as wide as its caption, and no spin
// button taller than the edit it stands against.
//
// With its template, also: what qualifies a field (a unit or range label
// after an edit or its spin button, a control marked `beside`) stands on
// the field's row, to its right.
//
// And for a list box: whether it shows a horizontal scroll bar, whether an
// item's text shows whole, its last character in sight, once the box is
// scrolled as far right as it goes, and how many items its room holds
// whole and whether a part of one more shows below them, and how far a
// click on its bar's arrow and the Left and Right keys scroll it sideways.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "platform/tabctrl.h"
#include "platform/testdriver.h"
#include "platform/wnd.h"

namespace layoutcheck {

// The screen the dialogs must fit, and what a window manager's frame adds
// to a window: borders and a title bar.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 34;

inline CRect ClientRectOf(CDialog& dlg, CWnd* c) {
  CRect r;
  c->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  return r;
}

// Whether a window of this client size fits the screen with its frame.
inline bool FitsScreen(int width, int height) {
  return width + kFrameWidth <= kScreenWidth && height + kFrameHeight <= kScreenHeight;
}

inline QListWidget* ListView(CWnd* list) {
  return list != nullptr ? qobject_cast<QListWidget*>(list->GetWidget()) : nullptr;
}

inline bool ShowsHorizontalBar(CWnd* list) {
  QListWidget* view = ListView(list);
  return view != nullptr && view->horizontalScrollBar()->isVisible();
}

// Scrolls the box as far right as it goes; then whether the row's text
// fits the room the style gives an item's text (narrower, it would be cut
// with an ellipsis) and that room ends in sight.
inline bool ShowsRowWholeScrolledRight(CWnd* list, int row) {
  QListWidget* view = ListView(list);
  if (view == nullptr || view->item(row) == nullptr) return false;
  view->doItemsLayout();
  QScrollBar* bar = view->horizontalScrollBar();
  bar->setValue(bar->maximum());
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const QRect room = view->visualRect(view->model()->index(row, 0)).adjusted(margin, 0, -margin, 0);
  const qreal width = QFontMetricsF(view->font()).horizontalAdvance(view->item(row)->text());
  return width <= room.width() && room.right() < view->viewport()->width();
}

// How a list box scrolls sideways, from its far left: how far one click on
// the right arrow of its bar moves the items, then how far the Right key
// moves them and the Left key after it (pressed through the test driver),
// the width of an average character of its font, and whether a key moved
// the caret.
struct SidewaysSteps {
  int click = 0, right = 0, left = 0, character = 0;
  bool caretMoved = false;
};
inline SidewaysSteps SidewaysStepsOf(CWnd* list) {
  SidewaysSteps s;
  QListWidget* view = ListView(list);
  if (view == nullptr) return s;
  view->doItemsLayout();
  QScrollBar* bar = view->horizontalScrollBar();
  s.character = QFontMetrics(view->font()).averageCharWidth();
  bar->setValue(bar->minimum());
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  s.click = bar->value() - bar->minimum();
  bar->setValue(bar->minimum());
  // The box takes the focus first (which may place the caret).
  list->SetFocus();
  const int caret = view->currentRow();
  vrt::TestDriver& td = vrt::TestDriver::Get();
  td.PressKey(list, VK_RIGHT);
  s.right = bar->value() - bar->minimum();
  const int before = bar->value();
  td.PressKey(list, VK_LEFT);
  s.left = before - bar->value();
  s.caretMoved = view->currentRow() != caret;
  return s;
}

// Whether a click, Right and Left each scroll by an average character
// (of more than two pixels) and no key moved the caret, as in a desktop
// list box; and the steps as a failure shows them.
inline bool ScrollsByACharacter(const SidewaysSteps& s) {
  return s.character > 2 && s.click == s.character && s.right == s.character && s.left == s.character &&
         !s.caretMoved;
}
inline std::string Described(const SidewaysSteps& s) {
  return "click " + std::to_string(s.click) + ", Right " + std::to_string(s.right) + ", Left " +
         std::to_string(s.left) + ", a character " + std::to_string(s.character) +
         (s.caretMoved ? ", the caret moved" : "");
}

// The room the box's items have, measured by the height of its first item
// as laid out.
struct ItemRoom {
  int whole = 0;       // items that show whole
  bool part = false;   // a part of one more item shows below them
};
inline ItemRoom ItemRoomOf(CWnd* list) {
  QListWidget* view = ListView(list);
  if (view == nullptr || view->count() == 0) return {};
  view->doItemsLayout();
  const int item = view->visualRect(view->model()->index(0, 0)).height();
  const int room = view->viewport()->height();
  if (item <= 0) return {};
  return {room / item, room % item != 0};
}

inline std::vector<std::string> LayoutFaults(CDialog& dlg) {
  std::vector<std::string> faults;
  CRect client;
  dlg.GetClientRect(&client);
  if ((dlg.GetStyle() & WS_CHILD) == 0) {
    if (!FitsScreen(client.Width(), client.Height()))
      faults.push_back("the dialog (" + std::to_string(client.Width()) + "x" + std::to_string(client.Height()) +
                       ") does not fit a 1024x768 screen");
    // The caption in the frame's bold font, beside the frame's icon and buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const std::string caption = dlg.GetWindowText();
    if (!caption.empty() && QFontMetrics(bold).horizontalAdvance(vrt::gui::ToQ(caption)) + 100 > client.Width())
      faults.push_back("the dialog is narrower than its caption (\"" + caption + "\")");
  }
  struct Placed {
    int id;
    CRect r;
    bool frame;
  };
  std::vector<Placed> placed;
  std::vector<CRect> edits;
  std::vector<std::pair<int, CRect>> spins;
  for (CWnd* c : dlg.GetChildren()) {
    if (!c->IsWindowVisible()) continue;
    const CRect r = ClientRectOf(dlg, c);
    const std::string what = std::to_string(c->GetDlgCtrlID());
    if (r.IsRectEmpty()) faults.push_back(what + " is empty");
    if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
      faults.push_back(what + " reaches out of the dialog");
    if (!vrt::TestDriver::ShowsTextWhole(c)) {
      faults.push_back(what + " does not show its text whole (\"" + vrt::TestDriver::Text(c) + "\")");
    }
    const bool frame = (c->GetClassName() == WC_BUTTON && (c->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX) ||
                       c->GetClassName() == WC_TABCONTROL;
    placed.push_back({c->GetDlgCtrlID(), r, frame});
    if (c->GetClassName() == WC_EDIT) edits.push_back(r);
    if (c->GetClassName() == WC_UPDOWN) spins.emplace_back(c->GetDlgCtrlID(), r);
  }
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[i].frame || placed[j].frame) continue;
      const CRect& a = placed[i].r;
      const CRect& b = placed[j].r;
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        faults.push_back(std::to_string(placed[i].id) + " and " + std::to_string(placed[j].id) + " overlap");
    }
  // A spin button stands against the edit it serves, no taller than it.
  for (const auto& [id, s] : spins) {
    const CRect* edit = nullptr;
    for (const CRect& e : edits) {
      const int mid = (s.top + s.bottom) / 2;
      if (mid >= e.top && mid < e.bottom && e.right <= s.left + 1 && s.left - e.right <= 8) edit = &e;
    }
    if (edit == nullptr) {
      faults.push_back("spin " + std::to_string(id) + " stands apart from any edit");
    } else if (s.Height() > edit->Height()) {
      faults.push_back("spin " + std::to_string(id) + " is taller (" + std::to_string(s.Height()) +
                       ") than its edit (" + std::to_string(edit->Height()) + ")");
    }
  }
  return faults;
}

// The checks that need the dialog's template: each unit or range label (a
// plain label right after an edit or its spin button that names no field
// of its own) and each control marked `beside` stands on its field's row,
// to its right.
inline std::vector<std::string> TemplateFaults(CDialog& dlg, const DlgTemplate& t) {
  std::vector<std::string> faults;
  // The controls were made in tab order: the numbered ones first.
  std::vector<std::size_t> order(t.controls.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int ta = t.controls[a].tab > 0 ? t.controls[a].tab : 1 << 20;
    const int tb = t.controls[b].tab > 0 ? t.controls[b].tab : 1 << 20;
    return ta < tb;
  });
  const std::vector<CWnd*> children = dlg.GetChildren();
  if (children.size() != order.size()) return {"the dialog's controls are not its template's"};
  std::vector<CWnd*> made(t.controls.size());
  for (std::size_t k = 0; k < order.size(); ++k) made[order[k]] = children[k];

  auto is = [&](std::size_t i, const char* kind) {
    return i < t.controls.size() && t.controls[i].kind != nullptr && std::string(t.controls[i].kind) == kind;
  };
  auto isField = [&](std::size_t i) {
    return i < t.controls.size() && !is(i, WC_STATIC) && !is(i, WC_BUTTON) && !is(i, WC_UPDOWN);
  };
  int field = -1;  // the edit whose row this is
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    const DlgControl& c = t.controls[i];
    if (c.cx != 0) {
      field = -1;
      continue;
    }
    const bool unit = is(i, WC_STATIC) && !c.group && !c.text.empty() && (c.style & SS_TYPEMASK) != SS_ICON &&
                      !isField(i + 1) && field >= 0;
    if ((unit || c.beside) && field >= 0 && made[i]->IsWindowVisible()) {
      const CRect f = ClientRectOf(dlg, made[static_cast<std::size_t>(field)]);
      const CRect u = ClientRectOf(dlg, made[i]);
      const int mid = (u.top + u.bottom) / 2;
      if (mid < f.top || mid >= f.bottom || u.left < f.right)
        faults.push_back("\"" + c.text + "\" does not stand right of its field " + std::to_string(t.controls[field].id) +
                         " on its row");
    }
    if (is(i, WC_EDIT)) {
      field = static_cast<int>(i);
    } else if (!(is(i, WC_UPDOWN) || unit || c.beside)) {
      field = -1;
    }
  }
  return faults;
}

// A sheet made of its template and its pages as the program makes it: the
// pages placed where the sheet puts them and the sheet fitted around
// them. Checks each page shown in its turn, the sheet within the screen and
// its tab control no larger than its largest page (with its margin) needs.
inline std::vector<std::string> SheetFaults(UINT sheetId) {
  std::vector<std::string> faults;
  const DlgTemplate* t = AfxFindDialogTemplate(sheetId);
  if (t == nullptr) return {"no template"};
  CDialog sheet;
  if (!sheet.Create(sheetId, nullptr)) return {"not made"};
  CTabCtrl* tab = nullptr;
  for (CWnd* c : sheet.GetChildren()) tab = tab != nullptr ? tab : dynamic_cast<CTabCtrl*>(c);
  if (tab == nullptr) return {"no tab control"};
  std::vector<std::unique_ptr<CDialog>> pages;
  std::vector<CWnd*> pageWnds;
  for (UINT id : t->pages) {
    auto page = std::make_unique<CDialog>();
    if (!page->Create(id, &sheet)) {
      faults.push_back("page " + std::to_string(id) + " not made");
      continue;
    }
    page->SetWindowPos(nullptr, 30, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page->ShowWindow(SW_HIDE);
    tab->InsertItem(static_cast<int>(pageWnds.size()), ("Page " + std::to_string(pageWnds.size() + 1)).c_str());
    pageWnds.push_back(page.get());
    pages.push_back(std::move(page));
  }
  // What the sheet needs: its pages as laid out, its buttons, its caption.
  int pagesRight = 0;
  for (CWnd* p : pageWnds) pagesRight = std::max<int>(pagesRight, ClientRectOf(sheet, p).right);
  int buttonsW = 0;
  for (CWnd* c : sheet.GetChildren())
    if (c->GetClassName() == WC_BUTTON && (c->GetStyle() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)
      buttonsW += ClientRectOf(sheet, c).Width() + 6;
  tab->FitSheet(pageWnds);
  sheet.ShowWindow(SW_SHOW);
  CRect largest(0, 0, 0, 0);
  for (CWnd* p : pageWnds) {
    p->ShowWindow(SW_SHOW);
    for (const std::string& f : LayoutFaults(sheet)) faults.push_back("with page " + std::to_string(p->GetDlgCtrlID()) + ": " + f);
    const CRect r = ClientRectOf(sheet, p);
    largest.right = std::max(largest.right, r.right);
    largest.bottom = std::max(largest.bottom, r.bottom);
    p->ShowWindow(SW_HIDE);
  }
  const CRect tr = ClientRectOf(sheet, tab);
  constexpr int kRoom = 10 + 2;  // the sheet's margin around its pages, and a little
  RECT lastTab{};
  tab->GetItemRect(tab->GetItemCount() - 1, &lastTab);
  if (tr.bottom > largest.bottom + kRoom)
    faults.push_back("the tab control (" + std::to_string(tr.Height()) + " high) is taller than its largest page needs");
  CRect client;
  sheet.GetClientRect(&client);
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int captionW = QFontMetrics(bold).horizontalAdvance(vrt::gui::ToQ(sheet.GetWindowText())) + 130;
  const int need = std::max({pagesRight + kRoom + 11, static_cast<int>(tr.left + lastTab.right) + kRoom + 11,
                             buttonsW + 22, captionW});
  if (client.Width() > need)
    faults.push_back("the sheet (" + std::to_string(client.Width()) + " wide) is wider than its pages, tabs, buttons and caption need (" +
                     std::to_string(need) + ")");
  return faults;
}

}  // namespace layoutcheck
