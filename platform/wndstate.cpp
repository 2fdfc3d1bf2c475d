// CWnd: relations, state, geometry, dialog-item helpers.
#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

// Answers window calls by joining two sources: the record Rec finds for a handle, which holds the
// parent, owner, children, id and style bits, and the Qt widget, which holds visibility, enabling
// and geometry. Calls that change both keep them in step, as SetParent and ModifyStyle do. Text
// goes through Dispatch as messages, and the dialog-item helpers find the control by id and then
// use those same calls. Focus asked for on a hidden or disabled control is put off until
// ShowWindow or EnableWindow makes it possible. The four constants are markers that SetWindowPos
// compares by address, so a copy of one would not be recognised.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

// ---- relations ------------------------------------------------------------------------

CWnd* CWnd::GetParent() const {
  // The parent comes first and the owner only stands in for it; GetOwner looks at the same two
  // links in the opposite order.
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return nullptr;
  return FromHandle(r->parent ? r->parent : r->owner);
}

// Returns the former parent or owner. A window without a parent only gets a new owner and stays
// top-level, while a child is really moved, in the records as well as in Qt.
CWnd* CWnd::SetParent(CWnd* pNewParent) {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return nullptr;
  CWnd* old = GetParent();
  if (r->parent == nullptr) {
    r->owner = pNewParent ? pNewParent->m_hWnd : nullptr;
    return old;
  }
  // Checked before any link is touched: if the new parent or either widget is missing, null comes
  // back and the child stays where it was.
  WindowRec* np = RecOf(pNewParent);
  if (np == nullptr || !np->widget || !r->widget) return nullptr;
  if (WindowRec* op = Rec(r->parent)) {
    auto& c = op->children;
    // The old parent's list must lose the handle before the new one gains it, or the child would
    // be listed under two parents. The new entry goes to the end, which makes it last in tab order
    // too.
    c.erase(std::remove(c.begin(), c.end(), m_hWnd), c.end());
  }
  r->parent = np->h;
  np->children.push_back(m_hWnd);
  // Read before the move, because QWidget::setParent hides the widget; a child that was shown has
  // to be shown again afterwards.
  bool visible = !r->widget->isHidden();
  r->widget->setParent(ClientWidget(np));
  if (visible) r->widget->show();
  return old;
}

CWnd* CWnd::GetOwner() const {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return nullptr;
  return FromHandle(r->owner ? r->owner : r->parent);
}

void CWnd::SetOwner(CWnd* pOwner) {
  WindowRec* r = Rec(m_hWnd);
  if (r != nullptr) r->owner = pOwner ? pOwner->m_hWnd : nullptr;
}

// Climbs only while the window has WS_CHILD and a parent. Owners are not followed, so an owned
// dialog is its own top-level parent.
CWnd* CWnd::GetTopLevelParent() const {
  HWND h = m_hWnd;
  WindowRec* r = Rec(h);
  while (r != nullptr && (r->style & WS_CHILD) && r->parent != nullptr) {
    h = r->parent;
    r = Rec(h);
  }
  return FromHandle(h);
}

// Walks up from pWnd through parents, so grandchildren count as well. Ownership does not count,
// and a window is not its own child.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
  if (pWnd == nullptr) return FALSE;
  WindowRec* r = Rec(pWnd->m_hWnd);
  while (r != nullptr && r->parent != nullptr) {
    if (r->parent == m_hWnd) return TRUE;
    r = Rec(r->parent);
  }
  return FALSE;
}

std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> out;
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return out;
  for (HWND k : r->children)
    if (CWnd* w = FromHandle(k)) out.push_back(w);
  return out;
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return nullptr;
  // GW_CHILD and GW_OWNER need no sibling list and are answered first. The other commands look
  // along the parent's children, or along the top-level windows when there is no parent.
  if (nCmd == GW_CHILD) return r->children.empty() ? nullptr : FromHandle(r->children.front());
  if (nCmd == GW_OWNER) return FromHandle(r->owner);
  const std::vector<HWND>* sib = nullptr;
  // Declared outside the branch because sib may point to it until the switch below is done.
  std::vector<HWND> tops;
  if (WindowRec* p = Rec(r->parent)) {
    sib = &p->children;
  } else {
    tops = TopLevelHandles();
    sib = &tops;
  }
  auto it = std::find(sib->begin(), sib->end(), m_hWnd);
  if (it == sib->end() || sib->empty()) return nullptr;
  switch (nCmd) {
    case GW_HWNDFIRST:
      return FromHandle(sib->front());
    case GW_HWNDLAST:
      return FromHandle(sib->back());
    case GW_HWNDNEXT:
      return (it + 1) == sib->end() ? nullptr : FromHandle(*(it + 1));
    case GW_HWNDPREV:
      return it == sib->begin() ? nullptr : FromHandle(*(it - 1));
    default:
      return nullptr;
  }
}

// Looks at direct children only, and the first match wins when several share an id. The
// dialog-item helpers further down rely on this lookup, so they do not reach controls inside a
// nested page.
CWnd* CWnd::GetDlgItem(int nID) const {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return nullptr;
  for (HWND k : r->children) {
    WindowRec* kr = Rec(k);
    if (kr != nullptr && kr->id == nID) return kr->obj;
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const {
  WindowRec* r = Rec(m_hWnd);
  return r ? r->id : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return 0;
  int old = r->id;
  r->id = nID;
  return old;
}

namespace {

// Controls that take part in dialog navigation below a window, in tab order,
// descending into child dialogs (pages).
void CollectNav(HWND h, std::vector<HWND>& out) {
  WindowRec* r = Rec(h);
  if (r == nullptr) return;
  for (HWND k : r->children) {
    WindowRec* kr = Rec(k);
    if (kr == nullptr || !kr->widget) continue;
    if (kr->widget->isHidden()) continue;
    // A page or other control parent is not listed itself; its controls take its place in the
    // order. A hidden page has already been skipped above, together with all it contains.
    if (kr->className == WC_DIALOG || (kr->exStyle & WS_EX_CONTROLPARENT)) {
      CollectNav(k, out);
      continue;
    }
    out.push_back(k);
  }
}

// Hidden parents count here: isVisibleTo tests the chain up to the top-level window, but not
// whether that window itself is shown. So a dialog can be navigated before it appears.
bool Navigable(HWND h) {
  WindowRec* r = Rec(h);
  return r != nullptr && r->widget && r->widget->isVisibleTo(r->widget->window()) &&
         r->widget->isEnabled();
}

}  // namespace

CWnd* CWnd::GetNextDlgTabItem(CWnd* pCtl, BOOL bPrevious) const {
  std::vector<HWND> all;
  // The full list is kept beside the tab stops so that a current control without WS_TABSTOP still
  // has a position to search from.
  CollectNav(m_hWnd, all);
  std::vector<HWND> stops;
  for (HWND h : all)
    if ((Rec(h)->style & WS_TABSTOP) && Navigable(h)) stops.push_back(h);
  if (stops.empty()) return nullptr;
  HWND cur = pCtl ? pCtl->m_hWnd : nullptr;
  auto it = std::find(all.begin(), all.end(), cur);
  // With no current control, or one not in the list, the search starts at an end: the first stop
  // going forward, the last going back.
  if (it == all.end()) return FromHandle(bPrevious ? stops.back() : stops.front());
  size_t pos = static_cast<size_t>(it - all.begin());
  const size_t n = all.size();
  for (size_t step = 1; step <= n; ++step) {
    // Adding n before subtracting keeps the unsigned value from wrapping below zero. With n = 4
    // and pos = 0, the first step back gives (0 + 4 - 1) % 4 = 3, the last control. Step n arrives
    // at the current control again, so a lone tab stop returns itself.
    size_t i = bPrevious ? (pos + n - step) % n : (pos + step) % n;
    HWND h = all[i];
    if ((Rec(h)->style & WS_TABSTOP) && Navigable(h)) return FromHandle(h);
  }
  return pCtl;
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pCtl, BOOL bPrevious) const {
  if (pCtl == nullptr) return nullptr;
  WindowRec* cr = Rec(pCtl->m_hWnd);
  if (cr == nullptr) return nullptr;
  WindowRec* pr = Rec(cr->parent);
  if (pr == nullptr) return pCtl;
  const auto& sib = pr->children;
  auto it = std::find(sib.begin(), sib.end(), pCtl->m_hWnd);
  if (it == sib.end()) return pCtl;
  // The group: from its WS_GROUP start to before the next WS_GROUP.
  size_t pos = static_cast<size_t>(it - sib.begin());
  // Walks back to the nearest WS_GROUP, or to the first sibling if there is none. The search for
  // the end starts one past the current control, so that its own WS_GROUP does not close the
  // group.
  size_t first = pos;
  while (first > 0 && !(Rec(sib[first])->style & WS_GROUP)) --first;
  size_t last = pos + 1;
  while (last < sib.size() && !(Rec(sib[last])->style & WS_GROUP)) ++last;
  const size_t n = last - first;
  for (size_t step = 1; step < n; ++step) {
    // Wraps within the group. With WS_GROUP on siblings 1 and 4 and the current one at 3, first =
    // 1 and n = 3: the next is 1 + (2 + 1) % 3 = 1, the previous is 1 + (2 + 3 - 1) % 3 = 2.
    size_t i = bPrevious ? first + (pos - first + n - step) % n : first + (pos - first + step) % n;
    if (Navigable(sib[i])) return FromHandle(sib[i]);
  }
  return pCtl;
}

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::GetActiveWindow() {
  QWidget* aw = QApplication::activeWindow();
  HWND h = HandleOf(aw);
  if (h == nullptr) {
    // When Qt's active window gives no handle, the last visible and enabled window of the
    // top-level list stands in for it.
    auto tops = TopLevelHandles();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      WindowRec* r = Rec(*it);
      if (r && r->widget && r->widget->isVisible() && r->widget->isEnabled()) return r->obj;
    }
  }
  return FromHandle(h);
}

// Returns the window that had the focus before the call, also when the focus could not be moved
// yet.
CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr || !r->widget) return old;
  QWidget* top = r->widget->window();
  if (top && top->isVisible() && QApplication::activeWindow() != top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
  }
  // The policy stays changed afterwards: the widget can then take focus by a click, but is still
  // left out of Qt's own Tab chain.
  if (r->widget->focusPolicy() == Qt::NoFocus) r->widget->setFocusPolicy(Qt::ClickFocus);
  // A disabled or hidden widget cannot take the focus now, so the wish is noted. EnableWindow and
  // ShowWindow later call GiveAskedFocusWithin to fulfil it.
  if (top != nullptr && (!r->widget->isEnabled() || !r->widget->isVisibleTo(top))) {
    AskFocusWhenShown(r->widget);
    return old;
  }
  r->widget->setFocus(Qt::OtherFocusReason);
  return old;
}

CWnd* CWnd::SetActiveWindow() {
  CWnd* old = GetActiveWindow();
  if (QWidget* w = GetWidget()) {
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
  }
  return old;
}

// The result only says that the handle is a window, not that the desktop really activated it.
BOOL CWnd::SetForegroundWindow() {
  SetActiveWindow();
  return IsWindow(m_hWnd);
}

void CWnd::BringWindowToTop() {
  if (QWidget* w = GetWidget()) {
    if (InnerWindow* in = InnerWindowOf(w)) {
      in->Activate();
    } else if (w->isWindow()) {
      // A minimised window comes back as it was (normal or maximised), as
      // the desktop restores a window it is asked to activate.
      if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
      RaiseTop(w);
      MoveToTopOrder(m_hWnd);
    } else {
      w->raise();
    }
  }
}

// ---- state ------------------------------------------------------------------------------

BOOL CWnd::EnableWindow(BOOL bEnable) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = !OwnEnabled(w);
  // Must run before setEnabled, since Qt takes the focus away from a widget being disabled. The
  // wasDisabled test lets only a real change count: a second disable in a row does not overwrite
  // the focus kept by the first.
  if (w->isWindow() && !bEnable && !wasDisabled) KeepFocusWhileDisabled(w);
  w->setEnabled(bEnable != FALSE);
  if (w->isWindow() && bEnable && wasDisabled) GiveKeptFocusBack(w);
  if (!w->isWindow() && bEnable && wasDisabled) GiveAskedFocusWithin(w);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  QWidget* w = GetWidget();
  return w != nullptr && OwnEnabled(w);
}

// Returns whether the window was shown before, judged by its own hidden flag: a child of a hidden
// parent still counts as shown unless it was hidden itself.
BOOL CWnd::ShowWindow(int nCmdShow) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  BOOL was = !w->isHidden();
  if (InnerWindow* in = InnerWindowOf(w)) {
    in->ShowState(nCmdShow);
    return was;
  }
  // Has to come before the switch below, which makes the window appear.
  if (w->isWindow() && nCmdShow != SW_HIDE) PlaceOnFirstShow(m_hWnd);
  switch (nCmdShow) {
    case SW_HIDE:
      if (w->isWindow() && w->isVisible() && ActiveTopLevel() == m_hWnd) {
        // The active window hidden: the activation passes on first, so
        // that the desktop never activates a window of its own choice.
        if (QWidget* nw = WidgetOf(SuccessorOf(m_hWnd))) RaiseTop(nw);
        w->hide();
        return was;
      }
      w->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      if (w->isWindow()) w->showMinimized(); else w->show();
      break;
    case SW_SHOWMAXIMIZED:
      if (w->isWindow()) w->showMaximized(); else w->show();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      if (w->isWindow()) w->showNormal(); else w->show();
      break;
    default:
      w->show();
      break;
  }
  // SW_SHOWNA and SW_SHOWNOACTIVATE show the window without bringing it forward. ModifyStyle
  // depends on this when it turns WS_VISIBLE on.
  if (w->isWindow() && nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE) RaiseTop(w);
  if (!w->isWindow() && nCmdShow != SW_HIDE) GiveAskedFocusWithin(w);
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  if (w->isWindow()) return w->isVisible();
  return !w->isHidden() && (w->window()->isVisible() || w->isVisibleTo(w->window()));
}

BOOL CWnd::IsIconic() const {
  QWidget* w = GetWidget();
  return w != nullptr && w->isMinimized();
}

BOOL CWnd::IsZoomed() const {
  QWidget* w = GetWidget();
  return w != nullptr && w->isMaximized();
}

void CWnd::SetWindowText(const std::string& text) {
  // The LPARAM carries a pointer into the caller's string, so a handler has to copy the text if it
  // needs it later.
  Dispatch(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string CWnd::GetWindowText() const {
  std::string out;
  // The LPARAM is the address of a std::string, not of a character buffer; a WM_GETTEXT handler
  // has to write to it as such.
  Dispatch(m_hWnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&out));
  return out;
}

// Fetches the whole text to measure it, and counts bytes, not characters.
int CWnd::GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }

DWORD CWnd::GetStyle() const {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return 0;
  DWORD s = r->style;
  // Visibility and enabling are read from the widget each time, so these two bits reflect its
  // present state and need no copy in the record.
  if (r->widget && !r->widget->isHidden()) s |= WS_VISIBLE;
  if (r->widget && !OwnEnabled(r->widget)) s |= WS_DISABLED;
  return s;
}

DWORD CWnd::GetExStyle() const {
  WindowRec* r = Rec(m_hWnd);
  return r ? r->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return FALSE;
  DWORD before = GetStyle();
  // A bit given in both remove and add ends up set, because add is applied last.
  DWORD after = (before & ~remove) | add;
  // The two live bits are kept out of the record, or GetStyle would go on reporting them after the
  // widget had changed. They are carried out on the widget instead: removing WS_VISIBLE from a
  // shown window makes the bit differ between before and after, and so calls ShowWindow(SW_HIDE).
  r->style = after & ~(WS_VISIBLE | WS_DISABLED);
  if ((before ^ after) & WS_VISIBLE) ShowWindow((after & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  if ((before ^ after) & WS_DISABLED) EnableWindow((after & WS_DISABLED) == 0);
  return before != after;
}

// Changes the recorded bits only; the widget is not touched.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return FALSE;
  DWORD before = r->exStyle;
  r->exStyle = (before & ~remove) | add;
  return before != r->exStyle;
}

std::string CWnd::GetClassName() const {
  WindowRec* r = Rec(m_hWnd);
  return r ? r->className : std::string();
}

namespace {

// Maps both corners of a rectangle with a point mapping.
template <class MapPoint>
void MapCorners(RECT* pRect, MapPoint map) {
  if (pRect == nullptr) return;
  POINT a{pRect->left, pRect->top};
  POINT b{pRect->right, pRect->bottom};
  map(&a);
  map(&b);
  *pRect = RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

// ---- geometry ------------------------------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL) {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  QSize before = w->size();
  // A dialog (also a page) keeps the size it is given: the user cannot drag
  // it larger, code may change it.
  if (w->minimumSize() == w->maximumSize()) w->setFixedSize(std::max(nWidth, 0), std::max(nHeight, 0));
  if (w->isWindow()) {
    // A top-level window's position is its frame's (as GetWindowRect gives
    // it); one only made larger or smaller stays where it is, and is still
    // placed by the layer when first shown.
    if (QPoint(x, y) != w->pos()) w->move(x, y);
    w->resize(std::max(nWidth, 0), std::max(nHeight, 0));
  } else {
    w->setGeometry(x, y, std::max(nWidth, 0), std::max(nHeight, 0));
  }
  // Qt holds back the resize event of a hidden widget until it is shown, so WM_SIZE is sent from
  // here to let the layout follow at once. An unchanged size sends nothing.
  if (!w->isVisible() && before != w->size()) {
    const QSize size = ClientSize(Rec(m_hWnd), w->size());
    // The width goes in the low word and the height in the high word: 300 by 200 gives 200 * 65536
    // + 300 = 13107500.
    Dispatch(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
  }
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint) {
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  QRect g = w->geometry();
  if (!(nFlags & SWP_NOMOVE)) g.moveTo(x, y);
  if (!(nFlags & SWP_NOSIZE)) g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
  if (!(nFlags & (SWP_NOMOVE)) || !(nFlags & SWP_NOSIZE)) MoveWindow(g.x(), g.y(), g.width(), g.height());
  // A null pInsertAfter, wndTop and wndTopMost all raise the window, and wndBottom lowers it. Any
  // other window, wndNoTopMost included, leaves the order as it is.
  if (!(nFlags & SWP_NOZORDER)) {
    if (pInsertAfter == &wndBottom)
      w->lower();
    else if (pInsertAfter == nullptr || pInsertAfter == &wndTop || pInsertAfter == &wndTopMost)
      w->isWindow() ? RaiseTop(w) : w->raise();
  }
  if (nFlags & SWP_SHOWWINDOW) ShowWindow(SW_SHOWNA);
  // Comes after the show, so hiding wins if both flags are given.
  if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

// The origin is always 0,0, so right and bottom are the width and height. Without a widget the
// rectangle comes back empty, not unchanged.
void CWnd::GetClientRect(RECT* pRect) const {
  if (pRect == nullptr) return;
  const WindowRec* r = Rec(m_hWnd);
  QWidget* w = r != nullptr ? r->widget.data() : nullptr;
  *pRect = RECT{};
  if (w == nullptr) return;
  // Below a menu bar: the window less the bar (the area's own size may not
  // have followed a resize of a hidden window yet).
  const QSize size = ClientSize(r, w->size());
  pRect->right = size.width();
  pRect->bottom = size.height();
}

void CWnd::GetWindowRect(RECT* pRect) const {
  if (pRect == nullptr) return;
  QWidget* w = GetWidget();
  *pRect = RECT{};
  if (w == nullptr) return;
  // A child's pos() is relative to its parent, so its corner has to be mapped to the screen; a
  // top-level window's pos() is a screen position already.
  QPoint p = w->isWindow() ? w->pos() : w->mapToGlobal(QPoint(0, 0));
  pRect->left = p.x();
  pRect->top = p.y();
  pRect->right = p.x() + w->width();
  pRect->bottom = p.y() + w->height();
}

void CWnd::ClientToScreen(POINT* pPoint) const {
  // Maps from the client widget, the same one SetParent puts children into, so points and child
  // positions share an origin.
  QWidget* w = ClientWidget(Rec(m_hWnd));
  if (w == nullptr || pPoint == nullptr) return;
  QPoint p = w->mapToGlobal(QPoint(pPoint->x, pPoint->y));
  pPoint->x = p.x();
  pPoint->y = p.y();
}

void CWnd::ClientToScreen(RECT* pRect) const {
  MapCorners(pRect, [this](POINT* p) { ClientToScreen(p); });
}

void CWnd::ScreenToClient(POINT* pPoint) const {
  QWidget* w = ClientWidget(Rec(m_hWnd));
  if (w == nullptr || pPoint == nullptr) return;
  QPoint p = w->mapFromGlobal(QPoint(pPoint->x, pPoint->y));
  pPoint->x = p.x();
  pPoint->y = p.y();
}

void CWnd::ScreenToClient(RECT* pRect) const {
  MapCorners(pRect, [this](POINT* p) { ScreenToClient(p); });
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const {
  QWidget* w = GetWidget();
  if (w == nullptr || wp == nullptr) return FALSE;
  wp->showCmd = w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  const InnerWindow* in = InnerWindowOf(w);
  QRect n = in ? in->NormalRect() : w->isWindow() ? w->normalGeometry() : w->geometry();
  // Falls back to the current geometry when no valid normal rectangle is known.
  if (!n.isValid()) n = w->geometry();
  // Right and bottom lie one past the last pixel. They are added up from the size because
  // QRect::right() is one less: left 10 and width 100 must give 110, not 109.
  wp->rcNormalPosition = RECT{n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp) {
  QWidget* w = GetWidget();
  if (w == nullptr || wp == nullptr) return FALSE;
  const RECT& r = wp->rcNormalPosition;
  // A rectangle without area leaves position and size alone; only the show command is then
  // applied.
  const bool sized = r.right > r.left && r.bottom > r.top;
  if (InnerWindow* in = InnerWindowOf(w)) {
    const QRect normal(r.left, r.top, r.right - r.left, r.bottom - r.top);
    in->Place(sized ? &normal : nullptr, static_cast<int>(wp->showCmd));
    return TRUE;
  }
  if (sized) MoveWindow(r);
  ShowWindow(static_cast<int>(wp->showCmd));
  return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  QRect area;
  CWnd* owner = pAlternateOwner ? pAlternateOwner : GetOwner();
  // An owner that is not visible is ignored, and the window is centred on the free area of the
  // primary screen instead.
  if (owner && owner->GetWidget() && owner->GetWidget()->isVisible()) {
    QWidget* o = owner->GetWidget()->window();
    area = QRect(o->pos(), o->size());
  } else if (QScreen* s = QApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  if (!area.isValid()) return;
  // Only top-level windows are moved. With an area from x = 100 and 800 wide, a window 300 wide
  // goes to 100 + (800 - 300) / 2 = 350.
  if (w->isWindow())
    w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
}

void CWnd::Invalidate(BOOL) {
  if (QWidget* w = GetWidget()) w->update();
}

// Paints at once and in full, whether or not anything was invalidated; Invalidate only queues a
// paint for the event loop.
void CWnd::UpdateWindow() {
  if (QWidget* w = GetWidget()) {
    if (w->isVisible()) w->repaint();
  }
}

// The rectangle and region are ignored: the whole widget is redrawn, at once with RDW_UPDATENOW
// and otherwise queued.
BOOL CWnd::RedrawWindow(const RECT*, void*, UINT flags) {
  QWidget* w = GetWidget();
  if (w == nullptr) return FALSE;
  if (flags & RDW_UPDATENOW) {
    if (w->isVisible()) w->repaint();
  } else {
    w->update();
  }
  return TRUE;
}

// Nothing is painted while redraw is off, so turning it on again queues a full repaint to catch up
// with the changes made meanwhile.
void CWnd::SetRedraw(BOOL bRedraw) {
  if (QWidget* w = GetWidget()) {
    w->setUpdatesEnabled(bRedraw != FALSE);
    if (bRedraw) w->update();
  }
}

void CWnd::SetIcon(HICON hIcon, BOOL) {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  // The handle value is itself a resource id, not a pointer to an icon, and must not be
  // dereferenced. If no picture is found for it, the present icon stays.
  UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(hIcon));
  QPixmap pm = ResourcePixmap(id, 32, 32);
  if (!pm.isNull()) w->setWindowIcon(QIcon(pm));
}

CWnd* CWnd::ChildWindowFromPoint(POINT pt) const {
  WindowRec* r = Rec(m_hWnd);
  if (r == nullptr) return nullptr;
  // Searched from the end, so where children overlap the one later in the list wins. Only direct
  // children are tried; a point over none of them gives this window.
  for (auto it = r->children.rbegin(); it != r->children.rend(); ++it) {
    WindowRec* kr = Rec(*it);
    if (kr && kr->widget && !kr->widget->isHidden() && kr->widget->geometry().contains(QPoint(pt.x, pt.y)))
      return kr->obj;
  }
  return const_cast<CWnd*>(this);
}

// ---- dialog-item helpers ----------------------------------------------------------------

void CWnd::SetDlgItemText(int nID, const std::string& text) {
  if (CWnd* w = GetDlgItem(nID)) w->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int nID) const {
  CWnd* w = GetDlgItem(nID);
  return w ? w->GetWindowText() : std::string();
}

int CWnd::GetDlgItemText(int nID, std::string& text) const {
  text = GetDlgItemText(nID);
  return static_cast<int>(text.size());
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned) {
  // The same bits read differently by sign: 0xFFFFFFFF is written as "-1" when signed and as
  // "4294967295" otherwise.
  SetDlgItemText(nID, bSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value));
}

// Accepts blanks, digits and blanks, with a leading minus only when signed. Empty text, a plus
// sign or other characters fail. Failure returns 0, so only pTranslated tells it from a real zero.
UINT CWnd::GetDlgItemInt(int nID, BOOL* pTranslated, BOOL bSigned) const {
  std::string t = GetDlgItemText(nID);
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool neg = false;
  if (bSigned && i < t.size() && t[i] == '-') {
    neg = true;
    ++i;
  }
  size_t start = i;
  unsigned long long v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + static_cast<unsigned>(t[i] - '0');
    // Stops before v can overflow. The index stays on the digit, so the end-of-text test below
    // fails too.
    if (v > 0xFFFFFFFFull) break;
    ++i;
  }
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  // The signed range reaches one further below zero: "-2147483648" passes, while "2147483648"
  // passes only when unsigned.
  bool ok = i > start && i == t.size() && v <= (bSigned ? 0x7FFFFFFFull + (neg ? 1 : 0) : 0xFFFFFFFFull);
  if (pTranslated) *pTranslated = ok;
  if (!ok) return 0;
  // Negated in 64 bits, where even the lowest value fits, and then cut to 32 bits: "-5" gives
  // 4294967291, which the caller casts back to int.
  return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int nID, UINT nCheck) {
  if (CWnd* w = GetDlgItem(nID)) w->SendMessage(BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nID) const {
  CWnd* w = GetDlgItem(nID);
  return w ? static_cast<UINT>(w->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

// Both ends are included, and ids without a control are passed over. An nCheck outside the range
// clears the whole group.
void CWnd::CheckRadioButton(int nFirst, int nLast, int nCheck) {
  for (int id = nFirst; id <= nLast; ++id) CheckDlgButton(id, id == nCheck ? 1 : 0);
}

// Returns the first id with any nonzero check state, and 0 when there is none, so 0 cannot serve
// as a button id here.
int CWnd::GetCheckedRadioButton(int nFirst, int nLast) const {
  for (int id = nFirst; id <= nLast; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

// ---- help, boxes --------------------------------------------------------------------------

void CWnd::WinHelp(DWORD dwData, UINT nCmd) {
  // The application object handles help when there is one; only the fallback passes this window's
  // handle on.
  if (CWinApp* app = AfxGetApp())
    app->WinHelp(dwData, nCmd);
  else
    ::WinHelp(m_hWnd, std::string(), nCmd, dwData);
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT nType) {
  return ::MessageBox(m_hWnd, text, caption, nType);
}

QWidget* CWnd::GetWidget() const { return WidgetOf(m_hWnd); }

int GetWindowText(HWND hWnd, char* buffer, int maxCount) {
  CWnd* w = CWnd::FromHandle(hWnd);
  if (buffer == nullptr || maxCount <= 0) return 0;
  std::string t = w ? w->GetWindowText() : std::string();
  // One byte is kept for the terminator: with maxCount 10, a text of 12 bytes is cut to 9, and 9
  // is returned. An unknown window gives an empty string.
  size_t n = std::min(t.size(), static_cast<size_t>(maxCount - 1));
  t.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

int GetWindowTextLength(HWND hWnd) {
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->GetWindowTextLength() : 0;
}

BOOL SetWindowText(HWND hWnd, const char* text) {
  CWnd* w = CWnd::FromHandle(hWnd);
  if (w == nullptr) return FALSE;
  // A null text clears the window's text; building a std::string from a null pointer would be
  // undefined.
  w->SetWindowText(text ? text : "");
  return TRUE;
}
