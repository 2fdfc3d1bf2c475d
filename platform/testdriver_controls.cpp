// The test driver's functions for the controls, menus and MDI children
// (testdriver_controls.h). They reach a control through its widget and
// the toolkit's public interface, the Qt side the layer's headers show
// (the list and tree views, a status bar's parts) and the controls' own
// functions.
#include "platform/testdriver_controls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <functional>

#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/listctrl.h"
#include "platform/listctrl_view.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/menubar.h"
#include "platform/qtbridge.h"
#include "platform/spin.h"
#include "platform/statusbar_view.h"
#include "platform/tabctrl.h"
#include "platform/testdriver.h"
#include "platform/treectrl_view.h"

using vrt::gui::FromQ;

namespace vrt {

// ---- mouse ------------------------------------------------------------------------

namespace {

// Sends the events one after another and looks at the target again before each. A handler may
// delete the widget, for example when a click closes its dialog; the QPointer then turns null and
// the rest of the sequence is dropped. In a double-click the second press arrives as
// MouseButtonDblClick, the order in which Qt itself delivers it, so four events are sent and not
// five.
void MouseSequence(QWidget* target, const QPoint& pos, bool twice, Qt::KeyboardModifiers mods) {
  QPointer<QWidget> t = target;
  std::vector<QEvent::Type> seq = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (twice) {
    seq.push_back(QEvent::MouseButtonDblClick);
    seq.push_back(QEvent::MouseButtonRelease);
  }
  for (QEvent::Type type : seq) {
    if (!t) break;
    drive::SendMouse(t, pos, type, mods);
  }
}

}  // namespace

void drive::SendMouse(QWidget* target, const QPoint& pos, QEvent::Type type, Qt::KeyboardModifiers mods,
                      Qt::MouseButton button) {
  if (!target) return;
  // Qt reports in buttons() what is still held after the event. A release therefore carries
  // NoButton there, while button() still names the one let go.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent ev(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, mods);
  // sendEvent is synchronous: the handlers have run on return, and the target may be gone by then.
  QApplication::sendEvent(target, &ev);
}

void drive::SendClick(QWidget* target, const QPoint& pos, Qt::KeyboardModifiers mods) {
  MouseSequence(target, pos, false, mods);
}

void drive::SendDoubleClick(QWidget* target, const QPoint& pos) { MouseSequence(target, pos, true, Qt::NoModifier); }

// ---- combo boxes --------------------------------------------------------------------

namespace {

// Null for a null box and for one whose widget is missing or no QComboBox, so callers need only
// test the result before they use pCombo.
QComboBox* comboOf(CComboBox* pCombo) {
  if (pCombo == nullptr) return nullptr;
  // Any call of the box's puts the names added to a sorted box into its
  // list, as the loop the user acts in would.
  pCombo->GetCount();
  return dynamic_cast<QComboBox*>(pCombo->GetWidget());
}

}  // namespace

bool drive::ChooseComboEntry(CComboBox* pCombo, int nIndex) {
  QComboBox* w = comboOf(pCombo);
  // The range test reads the widget's own count, which is right only because comboOf has already
  // brought a sorted box's waiting names into the list.
  if (!w || nIndex < 0 || nIndex >= w->count()) return false;
  // What a pick from the drop-down does: the current entry, then the
  // notification of the user's choice.
  {
    // Keeps setCurrentIndex from sending its own change signals, so the choice is announced once,
    // by activated. The block has to end before the emit below, or that signal would be swallowed
    // as well.
    const QSignalBlocker block(w);
    w->setCurrentIndex(nIndex);
  }
  emit w->activated(nIndex);
  return true;
}

// Looks the text up as a whole entry, from the top of the list (-1), and leaves the choice itself
// to ChooseComboEntry. False when no entry has the text.
bool drive::ChooseComboText(CComboBox* pCombo, const std::string& text) {
  const int i = pCombo ? pCombo->FindStringExact(-1, text.c_str()) : CB_ERR;
  return i != CB_ERR && ChooseComboEntry(pCombo, i);
}

bool drive::TypeComboText(CComboBox* pCombo, const std::string& text) {
  QComboBox* box = comboOf(pCombo);
  if (box == nullptr || !box->isEditable()) return false;
  TestDriver& td = TestDriver::Get();
  pCombo->SetFocus();
  // Marks the whole text, so that the first key typed replaces it. An empty text has no keys to
  // type and would leave the old text standing, hence the Backspace on the selection.
  pCombo->SetEditSel(0, -1);
  if (text.empty())
    td.PressKey(pCombo, VK_BACK);
  else
    td.Type(pCombo, text);
  return true;
}

// ---- list controls ------------------------------------------------------------------

namespace {

ListView* listOf(CListCtrl* pList) { return pList != nullptr ? dynamic_cast<ListView*>(pList->GetWidget()) : nullptr; }

// Gives a point in viewport coordinates, so clicks on it must go to the viewport and not to the
// view. A number that is no valid item, -1 included, gives a point for empty space.
QPoint itemPoint(ListView* w, int nItem) {
  ListModel& model = w->listModel();
  const ListCore& core = w->listCore();
  // Rows appended on this turn of the loop reach the model only with the flush; without it their
  // index and rectangle could not be asked for.
  model.flush();
  if (nItem >= 0 && core.valid(nItem) && core.columnCount() > 0) {
    // Scrolling comes first, since visualRect depends on the scroll position.
    w->ensureItemVisible(nItem);
    return w->visualRect(model.index(nItem, 0)).center();
  }
  // Below the last item, or anywhere when there is none.
  QPoint p(5, w->viewport()->height() - 3);
  if (core.size() > 0 && core.columnCount() > 0) {
    const QRect last = w->visualRect(model.index(core.size() - 1, 0));
    // With a viewport 200 high, the starting point is y = 197. If the last row ends at 100, the
    // point moves up to 104, just below that row; if there is no room for this, y stays as it was.
    if (last.bottom() + 4 < w->viewport()->height()) p.setY(last.bottom() + 4);
  }
  return p;
}

}  // namespace

void drive::ClickListItem(CListCtrl* pList, int nItem, UINT modifiers) {
  ListView* w = listOf(pList);
  if (!w) return;
  SendClick(w->viewport(), itemPoint(w, nItem), gui::QtModifiers(modifiers));
}

void drive::SelectListItems(CListCtrl* pList, const std::vector<int>& items) {
  if (items.empty()) {
    ClickListItem(pList, -1);
    return;
  }
  // For {4, 7, 9}: a plain click on 4, which starts a new selection, then Ctrl+clicks on 7 and 9.
  // A number given twice is clicked twice.
  for (size_t k = 0; k < items.size(); ++k) ClickListItem(pList, items[k], k == 0 ? 0 : FCONTROL);
}

void drive::SetListFocusItem(CListCtrl* pList, int nItem) {
  if (pList == nullptr || pList->GetWidget() == nullptr || nItem < 0 || nItem >= pList->GetItemCount()) return;
  TestDriver& td = TestDriver::Get();
  auto focused = [pList] { return pList->GetNextItem(-1, LVNI_FOCUSED); };
  // With no focused item there is nothing to step from, so Ctrl+Home comes first.
  if (focused() < 0) td.PressKey(pList, VK_HOME, FCONTROL);
  // The focus is asked for again after each key. From item 2 to item 5 this takes three Ctrl+Down.
  // The guard allows as many keys as there are items, more than the longest way needs, and ends
  // the loop if the keys do not move the focus.
  for (int guard = pList->GetItemCount(); guard > 0 && focused() != nItem; --guard)
    td.PressKey(pList, focused() < nItem ? VK_DOWN : VK_UP, FCONTROL);
}

void drive::DoubleClickListItem(CListCtrl* pList, int nItem) {
  ListView* w = listOf(pList);
  if (!w) return;
  SendDoubleClick(w->viewport(), itemPoint(w, nItem));
}

void drive::ClickListHeader(CListCtrl* pList, int nCol) {
  ListView* w = listOf(pList);
  if (!w || nCol < 0 || nCol >= w->listCore().columnCount()) return;
  QHeaderView* h = w->header();
  // The section position already takes horizontal scrolling into account. A section at 80 that is
  // 50 wide is clicked at x = 105, away from the edges where a drag would resize it.
  const QPoint p(h->sectionViewportPosition(nCol) + h->sectionSize(nCol) / 2, h->height() / 2);
  SendClick(h->viewport(), p);
}

std::vector<std::string> drive::ListRowTexts(CListCtrl* pList, int nItem) {
  std::vector<std::string> out;
  ListView* w = listOf(pList);
  if (!w || !w->listCore().valid(nItem)) return out;
  const ListCore& core = w->listCore();
  // The loop runs over column positions, but GetItemText wants the subitem, which each column
  // names for itself; the two numbers need not agree.
  for (int c = 0; c < core.columnCount(); ++c) out.push_back(pList->GetItemText(nItem, core.column(c).subItem));
  return out;
}

std::string drive::ListHeaderShownText(CListCtrl* pList, int nCol) {
  ListView* w = listOf(pList);
  ListHeader* h = w != nullptr ? w->header() : nullptr;
  if (!h || nCol < 0 || nCol >= w->listCore().columnCount()) return {};
  return FromQ(h->shownText(nCol));
}

// An empty result can mean an empty cell as well as an item or column that does not exist.
std::string drive::ListCellShownText(CListCtrl* pList, int nItem, int nCol) {
  ListView* w = listOf(pList);
  if (!w) return {};
  const ListCore& core = w->listCore();
  if (!core.valid(nItem) || nCol < 0 || nCol >= core.columnCount()) return {};
  ListModel& model = w->listModel();
  model.flush();  // rows appended on this turn of the loop are shown too
  const QString shown = w->shownText(nItem, nCol);
  // A field shown whole shows the cell's text, its padding aside.
  if (shown == model.data(model.index(nItem, nCol), Qt::DisplayRole).toString())
    return pList->GetItemText(nItem, core.column(nCol).subItem);
  // Cut, the padding of a field shows as the blanks it stands for.
  return FromQ(QString(shown).replace(ListModel::kFigureSpace, u' '));
}

// ---- tree controls ------------------------------------------------------------------

namespace {

TreeView* treeOf(CTreeCtrl* pTree) { return pTree != nullptr ? dynamic_cast<TreeView*>(pTree->GetWidget()) : nullptr; }

// Translates the header's enum into the view's own, so that users of the header need not know the
// view. Label is also the fallback.
TreePart partOf(drive::TreeHitPart p) {
  switch (p) {
    case drive::TreeHitPart::Icon: return TreePart::Icon;
    case drive::TreeHitPart::StateIcon: return TreePart::StateIcon;
    case drive::TreeHitPart::Button: return TreePart::Button;
    default: return TreePart::Label;
  }
}

// Shared by the click functions and TreePartPoint. It scrolls before asking for the rectangle,
// which depends on the scroll position. An empty rectangle means the item has no such part; the
// result is then false and *out is left untouched.
bool viewportPoint(CTreeCtrl* tree, HTREEITEM h, drive::TreeHitPart part, QPoint* out) {
  TreeView* w = treeOf(tree);
  QTreeWidgetItem* it = w ? tree->ItemOfHandle(h) : nullptr;
  if (!it) return false;
  w->scrollToItem(it);
  const QRect r = w->partRect(it, partOf(part));
  if (r.isEmpty()) return false;
  *out = r.center();
  return true;
}

}  // namespace

bool drive::TreePartPoint(CTreeCtrl* pTree, HTREEITEM hItem, TreeHitPart part, CPoint* pt) {
  QPoint p;
  if (!pt || !viewportPoint(pTree, hItem, part, &p)) return false;
  TreeView* w = treeOf(pTree);
  // The point is relative to the viewport, which may sit inside a frame. With the viewport at (1,
  // 1) in the control, (20, 9) becomes (21, 10).
  const QPoint c = w->viewport()->mapTo(w, p);
  *pt = CPoint(c.x(), c.y());
  return true;
}

// True says that the part was found and the click sent, not that the selection changed.
bool drive::ClickTreeItem(CTreeCtrl* pTree, HTREEITEM hItem, TreeHitPart part) {
  QPoint p;
  if (!viewportPoint(pTree, hItem, part, &p)) return false;
  SendClick(treeOf(pTree)->viewport(), p);
  return true;
}

bool drive::DoubleClickTreeItem(CTreeCtrl* pTree, HTREEITEM hItem, TreeHitPart part) {
  QPoint p;
  if (!viewportPoint(pTree, hItem, part, &p)) return false;
  SendDoubleClick(treeOf(pTree)->viewport(), p);
  return true;
}

// ---- tabs, spin buttons, status bars ---------------------------------------------------

bool drive::SelectTab(CTabCtrl* pTab, int nItem) {
  QWidget* w = pTab != nullptr ? pTab->GetWidget() : nullptr;
  // Direct children only, so the tab bar of another tab control nested deeper is not taken by
  // mistake.
  auto* bar = w != nullptr ? w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!bar || nItem < 0 || nItem >= bar->count()) return false;
  SendClick(bar, bar->tabRect(nItem).center());
  // The click has been handled by now, so the current index already shows whether the parent let
  // the change through.
  return bar->currentIndex() == nItem;
}

void drive::ClickSpin(CSpinButtonCtrl* pSpin, int direction) {
  QWidget* w = pSpin != nullptr ? pSpin->GetWidget() : nullptr;
  if (!w) return;
  // The up arrow points up, or right in a horizontal spin button.
  for (QToolButton* b : w->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    const bool up = b->arrowType() == Qt::UpArrow || b->arrowType() == Qt::RightArrow;
    // Any direction above 0 takes the up or right arrow, 0 and below the other one. A disabled
    // button ignores click().
    if (up == (direction > 0)) {
      b->click();
      return;
    }
  }
}

namespace {

// Casts sideways from the widget to the StatusParts interface. A window whose widget does not
// implement it gives null, and the functions below then return empty results.
const StatusParts* partsOf(const CWnd* pBar) {
  return pBar != nullptr ? dynamic_cast<const StatusParts*>(pBar->GetWidget()) : nullptr;
}

}  // namespace

std::vector<std::string> drive::StatusBarTexts(const CWnd* pBar) {
  std::vector<std::string> out;
  if (const StatusParts* bar = partsOf(pBar))
    for (int i = 0; i < bar->partCount(); ++i) out.push_back(bar->partText(i));
  return out;
}

std::vector<std::string> drive::StatusBarShownTexts(const CWnd* pBar) {
  std::vector<std::string> out;
  if (const StatusParts* bar = partsOf(pBar))
    for (int i = 0; i < bar->partCount(); ++i) out.push_back(FromQ(bar->shownText(i)));
  return out;
}

std::string drive::StatusBarTip(const CWnd* pBar, int nPart) {
  const StatusParts* bar = partsOf(pBar);
  if (!bar || nPart < 0 || nPart >= bar->partCount()) return {};
  return FromQ(bar->tipOf(nPart));
}

// ---- menus and MDI children -------------------------------------------------------------

namespace {

using ItemAction = std::function<void(QMenu*, QAction*)>;

// Opens a popup (which fills it), looks for the command in it and in its
// popups and runs fn on the item found; the popups close again.
bool WithItemIn(QMenu* menu, UINT nID, const ItemAction& fn) {
  // Must come before the actions are read: opening the popup fills it and brings its items up to
  // date.
  menu->popup(QPoint(0, 0));
  bool found = false;
  // A copy of the list, so the loop holds even if fn or an opening popup changes the menu.
  const QList<QAction*> actions = menu->actions();
  for (QAction* a : actions) {
    if (a->menu() != nullptr) {
      // The submenu opens while its parent is still open, as for a user, and closes before the
      // parent does. An item that opens a submenu is never itself compared with nID.
      found = WithItemIn(a->menu(), nID, fn);
    } else if (!a->isSeparator() && a->data().toUInt() == nID) {
      // Runs while the popup is open, so fn can rely on the item's geometry and current state.
      fn(menu, a);
      found = true;
    }
    if (found) break;
  }
  menu->close();
  return found;
}

// Tries the bar's popups in order and stops at the first that holds the command. The popups before
// it are opened and closed too, with whatever their opening sets off.
bool WithBarItem(CWnd* pWnd, UINT nID, const ItemAction& fn) {
  QMenuBar* bar = pWnd != nullptr ? gui::MenuBarOf(pWnd->GetWidget()) : nullptr;
  if (bar == nullptr) return false;
  const QList<QAction*> tops = bar->actions();
  for (QAction* a : tops)
    if (a->menu() != nullptr && WithItemIn(a->menu(), nID, fn)) return true;
  return false;
}

}  // namespace

bool drive::ClickMenuItem(CWnd* pWnd, UINT nID) {
  return WithBarItem(pWnd, nID, [](QMenu* menu, QAction* a) { SendClick(menu, menu->actionGeometry(a).center()); });
}

int drive::MenuBarItemState(CWnd* pWnd, UINT nID) {
  int state = -1;
  // If the command is not found the lambda does not run and state keeps its -1.
  WithBarItem(pWnd, nID, [&state](QMenu*, QAction* a) { state = a->isEnabled() ? 1 : 0; });
  return state;
}

int drive::MenuItemState(CFrameWnd* pFrame, UINT nID) {
  if (!pFrame) return -1;
  HMENU h = pFrame->GetMenuHandle();
  if (!FindMenuCommand(MenuFromHandle(h), nID)) return -1;
  // The update handlers run before the state is read, otherwise it would be the one from the last
  // update.
  pFrame->UpdateMenuStates(h);
  const UINT st = CMenu::FromHandle(h)->GetMenuState(nID, MF_BYCOMMAND);
  // Tested before the flags, because the error value is no set of flags and must not be read as
  // grayed.
  if (st == MF_ERROR) return -1;
  return (st & (MF_GRAYED | MF_DISABLED)) ? 0 : 1;
}

bool drive::MenuItemChecked(CFrameWnd* pFrame, UINT nID) {
  // Called for its side effect too: it runs the update handlers, so the check mark read below is
  // current.
  if (MenuItemState(pFrame, nID) < 0) return false;
  CMenu* m = pFrame->GetMenu();
  return m && m->GetMenuState(nID, MF_BYCOMMAND) != MF_ERROR && (m->GetMenuState(nID, MF_BYCOMMAND) & MF_CHECKED);
}

bool drive::PressF1OnMenuItem(CFrameWnd* pFrame, UINT nID) {
  return WithBarItem(pFrame, nID, [](QMenu* menu, QAction* a) {
    // The key goes to the menu as a whole; the active action tells it which item is meant.
    menu->setActiveAction(a);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
  });
}

void drive::ActivateMdiChild(CMDIChildWnd* pChild) {
  auto* sub = pChild != nullptr ? dynamic_cast<QMdiSubWindow*>(pChild->GetWidget()) : nullptr;
  if (!sub) return;
  // As a click on the child: its area makes it the active one.
  if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  // Told directly, so the frame hears of it even when the child was already the area's active one.
  if (CMDIFrameWnd* f = pChild->GetMDIFrame()) f->OnChildActivated(pChild);
  // Lets posted messages run, so the caller finds the activation settled.
  AfxPumpMessages();
}

void drive::CloseMdiChild(CMDIChildWnd* pChild) { TestDriver::Get().Close(pChild); }

}  // namespace vrt
