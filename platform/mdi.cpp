#include "platform/mdi.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QStyle>
#include <QMdiSubWindow>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/wndimpl.h"

using vrt::gui::ToQ;

namespace {

// The MDI client area: its background is painted by whichever object the
// window is bound to now (WM_ERASEBKGND), so a program can draw a picture.
class MdiArea : public QMdiArea {
 public:
  explicit MdiArea(QWidget* parent) : QMdiArea(parent) {
    QPalette pal = palette();
    const COLORREF ws = GetSysColor(COLOR_APPWORKSPACE);
    pal.setColor(QPalette::Window, QColor(GetRValue(ws), GetGValue(ws), GetBValue(ws)));
    setPalette(pal);
    setBackground(pal.window());
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const HWND h = vrt::gui::HandleOf(this);
    if (!h) {
      QMdiArea::paintEvent(e);
      return;
    }
    QPainter painter(viewport());
    CDC dc(&painter);
    ::SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
  }
};

CMDIChildWnd* childOfSub(QMdiSubWindow* sub);

// A child frame's window in the MDI area. Closing goes through the
// window's messages; the normal rectangle is remembered for placements.
// Its show state and activation are those of a window inside the area.
class MdiSub : public QMdiSubWindow, public vrt::gui::InnerWindow {
 public:
  explicit MdiSub(QWidget* parent) : QMdiSubWindow(parent) {}
  QRect normal;
  bool closable = true;

  void ShowState(int nCmdShow) override {
    switch (nCmdShow) {
      case SW_HIDE: hide(); break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE: showMinimized(); break;
      case SW_SHOWMAXIMIZED: showMaximized(); break;
      case SW_RESTORE:
      case SW_SHOWNORMAL:
        if (isMinimized() || isMaximized()) {
          showNormal();
          if (normal.isValid()) setGeometry(normal);
        }
        show();
        break;
      default: show(); break;
    }
  }
  QRect NormalRect() const override { return normal.isValid() ? normal : geometry(); }
  void Place(const QRect* rect, int nCmdShow) override {
    if (rect) normal = *rect;
    ShowState(nCmdShow);
    if (!isMinimized() && !isMaximized() && normal.isValid()) setGeometry(normal);
  }
  void Activate() override {
    if (CMDIChildWnd* c = childOfSub(this)) c->MDIActivate();
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    const HWND h = vrt::gui::HandleOf(this);
    if (h && closable) ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  void moveEvent(QMoveEvent* e) override {
    QMdiSubWindow::moveEvent(e);
    remember();
  }
  void resizeEvent(QResizeEvent* e) override {
    QMdiSubWindow::resizeEvent(e);
    remember();
  }

 private:
  void remember() {
    if (!isMinimized() && !isMaximized() && !isHidden()) normal = geometry();
  }
};

// No toolkit logo in the title: a blank icon until the template's is set.
// One for every child: the toolkit keeps each picture it has drawn of an
// icon in its cache of pixmaps, so an icon of each child's own would stay
// there long after the child.
const QIcon& BlankIcon() {
  static const QIcon* const blank = [] {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    return new QIcon(pm);
  }();
  return *blank;
}

MdiSub* subOf(const CWnd* w) { return w ? dynamic_cast<MdiSub*>(w->GetWidget()) : nullptr; }

QMdiArea* areaOf(const CMDIFrameWnd* f) {
  return f ? qobject_cast<QMdiArea*>(vrt::gui::WidgetOf(f->m_hWndMDIClient)) : nullptr;
}

CMDIChildWnd* childOfSub(QMdiSubWindow* sub) {
  return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(vrt::gui::HandleOf(sub)));
}

// The Window menu lists this many children by number; More Windows...
// follows them.
constexpr size_t kListedChildren = 9;

// A child chosen in the Window menu: restored when minimised, activated.
void BringChildForward(CMDIFrameWnd& frame, CMDIChildWnd* child) {
  if (child->IsIconic()) child->MDIRestore();
  frame.MDIActivate(child);
}

// More Windows...: every child by its title, the active one selected.
class SelectWindowDlg : public CDialog {
 public:
  explicit SelectWindowDlg(CMDIFrameWnd& frame) : CDialog(vrt::kSelectWindowTemplate, &frame), m_frame(frame) {
    MapControl(LBN_DBLCLK, vrt::kSelectWindowList, [this] { OnOK(); });
  }
  HWND m_chosen = nullptr;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(vrt::kSelectWindowList));
    if (list == nullptr) return TRUE;
    CMDIChildWnd* active = m_frame.MDIGetActive();
    for (CMDIChildWnd* c : m_frame.GetMDIChildren()) {
      const int at = list->AddString(c->GetWindowText());
      list->SetItemData(at, reinterpret_cast<DWORD_PTR>(c->m_hWnd));
      if (c == active) list->SetCurSel(at);
    }
    if (list->GetCurSel() < 0) list->SetCurSel(0);
    return TRUE;
  }
  void OnOK() override {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(vrt::kSelectWindowList));
    const int at = list != nullptr ? list->GetCurSel() : -1;
    if (at >= 0) m_chosen = reinterpret_cast<HWND>(list->GetItemData(at));
    CDialog::OnOK();
  }

 private:
  CMDIFrameWnd& m_frame;
};

void ChooseChild(CMDIFrameWnd& frame) {
  SelectWindowDlg dlg(frame);
  if (dlg.DoModal() != IDOK) return;
  if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(dlg.m_chosen))) BringChildForward(frame, child);
}

}  // namespace

// ---- MDI client -------------------------------------------------------------

QWidget* vrt::MdiClientWnd::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* area = new MdiArea(parentWidget);
  const Qt::ScrollBarPolicy policy = Qt::ScrollBarAsNeeded;
  if (cs.style & WS_HSCROLL) area->setHorizontalScrollBarPolicy(policy);
  if (cs.style & WS_VSCROLL) area->setVerticalScrollBarPolicy(policy);
  if (auto* mw = qobject_cast<QMainWindow*>(parentWidget)) mw->setCentralWidget(area);
  return area;
}

void vrt::MdiClientWnd::InitWidget() {
  auto* area = qobject_cast<QMdiArea*>(GetWidget());
  const HWND h = m_hWnd;
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [h](QMdiSubWindow* sub) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(::GetParent(h)));
    if (!frame) return;
    // Only a real change of the active child: the area also reports
    // "none" while its window is not active.
    if (sub) frame->OnChildActivated(childOfSub(sub));
  });
}

// ---- CMDIFrameWnd ------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() {
  MapCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
  MapCommand(ID_WINDOW_TILE_HORZ, [this] { MDITile(MDITILE_HORIZONTAL); });
  MapCommand(ID_WINDOW_TILE_VERT, [this] { MDITile(MDITILE_VERTICAL); });
  MapCommand(ID_WINDOW_ARRANGE, [this] { MDIIconArrange(); });
  MapCommandRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + kListedChildren, [this](UINT id) {
    const size_t i = id - AFX_IDM_FIRST_MDICHILD;
    if (i == kListedChildren) {
      ChooseChild(*this);
      return;
    }
    const auto listed = GetListedMDIChildren();
    if (i < listed.size()) BringChildForward(*this, listed[i]);
  });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) { return CreateClient(lpcs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpcs, CMenu*) {
  const DWORD scroll = lpcs ? lpcs->style & (WS_HSCROLL | WS_VSCROLL) : 0;
  if (!m_wndClient.Create(WC_MDICLIENT, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | scroll, CRect(0, 0, 0, 0),
                          this, AFX_IDW_PANE_FIRST))
    return FALSE;
  m_hWndMDIClient = m_wndClient.m_hWnd;
  return TRUE;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const {
  std::vector<CMDIChildWnd*> out;
  if (QMdiArea* area = areaOf(this))
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
      if (CMDIChildWnd* c = childOfSub(sub)) out.push_back(c);
  return out;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetListedMDIChildren() const {
  std::vector<CMDIChildWnd*> kids = GetMDIChildren();
  if (kids.size() <= kListedChildren) return kids;
  CMDIChildWnd* active = MDIGetActive();
  const bool activeLater = std::find(kids.begin() + kListedChildren, kids.end(), active) != kids.end();
  kids.resize(kListedChildren);
  if (activeLater) kids.back() = active;
  return kids;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  CMDIChildWnd* c = m_pActiveChild && IsWindow(m_hWndActiveChild) ? m_pActiveChild : nullptr;
  if (pbMaximized) *pbMaximized = c && c->IsZoomed();
  return c;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  auto* c = dynamic_cast<CMDIChildWnd*>(pWndActivate);
  if (!c || !IsWindow(c->m_hWnd)) return;
  OnChildActivated(c);
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* pNew) {
  if (m_bActivating) return;
  if (pNew && (!IsWindow(pNew->m_hWnd) || pNew->m_bDestroying)) pNew = nullptr;
  CMDIChildWnd* old = MDIGetActive();
  if (pNew == old) {
    if (pNew) areaOf(this)->setActiveSubWindow(subOf(pNew));
    return;
  }
  m_bActivating = true;
  CView* oldView = old ? old->GetActiveView() : nullptr;
  CView* newView = pNew ? pNew->GetActiveView() : nullptr;
  // 1. The old view hears of it while its menu is still the current one.
  if (oldView && IsWindow(oldView->m_hWnd)) oldView->OnActivateView(FALSE, newView, oldView);
  // 2. Menu and accelerators follow the new child.
  SetActiveChild(pNew);
  HMENU menu = (pNew && pNew->m_hMenuShared) ? pNew->m_hMenuShared : m_hMenuDefault;
  if (menu != m_hMenuShown) ShowMenu(menu);
  if (pNew) {
    if (MdiSub* sub = subOf(pNew)) {
      if (sub->isHidden()) sub->show();
      areaOf(this)->setActiveSubWindow(sub);
      sub->raise();
    }
  }
  // 3. The new view.
  if (newView && IsWindow(newView->m_hWnd) && m_pActiveChild == pNew)
    newView->OnActivateView(TRUE, newView, oldView);
  m_bActivating = false;
}

void CMDIFrameWnd::OnChildDestroying(CMDIChildWnd* pChild) {
  if (m_pActiveChild != pChild) return;
  // The next child in activation order takes over, or none; a child that
  // is itself on its way out (closed along with this one) is passed over.
  CMDIChildWnd* next = nullptr;
  if (QMdiArea* area = areaOf(this)) {
    const auto order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      CMDIChildWnd* c = childOfSub(*it);
      if (c && c != pChild && !c->m_bDestroying && IsWindow(c->m_hWnd) && !(*it)->isHidden()) {
        next = c;
        break;
      }
    }
  }
  OnChildActivated(next);
  if (m_pActiveChild == pChild) SetActiveChild(nullptr);
}

void CMDIFrameWnd::SetActiveChild(CMDIChildWnd* pChild) {
  m_pActiveChild = pChild;
  m_hWndActiveChild = pChild ? pChild->m_hWnd : nullptr;
}

void CMDIFrameWnd::MDICascade() {
  QMdiArea* a = areaOf(this);
  if (!a) return;
  // Each shown child restored at two thirds of the area (the size new
  // children get), one title bar further down and right than the one
  // below it, in their stacking order: the active one ends on top.
  const QSize vs = a->viewport()->size();
  const int step = a->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
  const QSize size(std::max(200, vs.width() * 2 / 3), std::max(150, vs.height() * 2 / 3));
  int k = 0;
  for (QMdiSubWindow* sub : a->subWindowList(QMdiArea::StackingOrder)) {
    if (sub->isHidden() || sub->isMinimized()) continue;
    if (sub->isMaximized()) sub->showNormal();
    if (k > 0 && (k * step + size.width() > vs.width() || k * step + size.height() > vs.height())) k = 0;
    sub->setGeometry(k * step, k * step, size.width(), size.height());
    sub->raise();
    ++k;
  }
}

void CMDIFrameWnd::MDITile(int) {
  if (QMdiArea* a = areaOf(this)) a->tileSubWindows();
}

void CMDIFrameWnd::MDIIconArrange() {
  QMdiArea* a = areaOf(this);
  if (!a) return;
  // Minimised children in a row along the bottom edge, left to right.
  int x = 0;
  const int bottom = a->viewport()->height();
  for (QMdiSubWindow* sub : a->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized() || sub->isHidden()) continue;
    sub->move(x, bottom - sub->height());
    x += sub->width();
  }
}

void CMDIFrameWnd::MDINext() {
  if (QMdiArea* a = areaOf(this)) {
    a->activateNextSubWindow();
    if (QMdiSubWindow* s = a->activeSubWindow()) OnChildActivated(childOfSub(s));
  }
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  if (auto* c = dynamic_cast<CMDIChildWnd*>(pWnd)) c->ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  if (auto* c = dynamic_cast<CMDIChildWnd*>(pWnd)) c->ShowWindow(SW_RESTORE);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  // The active child's view, document and frame first.
  if (CMDIChildWnd* c = MDIGetActive(); c && c->RouteCommand(nID, nCode, pExtra)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CMDIChildWnd* c = MDIGetActive()) {
    if (c->m_hAccelTable && TranslateFrameAccel(c->m_hAccelTable, pMsg)) return TRUE;
    // The MDI keys: Ctrl+F4 closes the active child, Ctrl+F6 moves on.
    if (pMsg->message == WM_KEYDOWN && vrt::KeyModifiersNow() == FCONTROL) {
      if (pMsg->wParam == VK_F4) {
        c->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
      }
      if (pMsg->wParam == VK_F6) {
        MDINext();
        return TRUE;
      }
    }
  }
  return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::AddPopupExtras(HMENU hPopup, std::vector<vrt::MenuEntry>& extra) {
  vrt::MenuData* m = vrt::MenuFromHandle(hPopup);
  if (!m) return;
  bool windowMenu = false;
  for (const vrt::MenuEntry& e : m->items)
    if (!e.popup && (e.id == ID_WINDOW_CASCADE || e.id == ID_WINDOW_TILE_HORZ || e.id == ID_WINDOW_ARRANGE))
      windowMenu = true;
  if (!windowMenu) return;
  const auto kids = GetListedMDIChildren();
  if (kids.empty()) return;
  vrt::MenuEntry sep;
  sep.flags = MF_SEPARATOR;
  extra.push_back(sep);
  CMDIChildWnd* active = MDIGetActive();
  for (size_t i = 0; i < kids.size(); ++i) {
    vrt::MenuEntry e;
    e.id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i);
    e.text = "&" + std::to_string(i + 1) + " " + kids[i]->GetWindowText();
    if (kids[i] == active) e.flags = MF_CHECKED;
    extra.push_back(e);
  }
  if (GetMDIChildren().size() > kListedChildren) {
    vrt::MenuEntry more;
    more.id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(kListedChildren);
    more.text = "&More Windows...";
    extra.push_back(more);
  }
}

// ---- CMDIChildWnd --------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() {
  if (m_hSysMenu) vrt::FreeMenu(m_hSysMenu);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (auto* f = dynamic_cast<CMDIFrameWnd*>(p)) return f;
  return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(pParentWnd ? pParentWnd : AfxGetMainWnd());
  if (!frame || !IsWindow(frame->m_hWndMDIClient)) return FALSE;
  m_nIDHelp = nIDResource;
  if (pContext && pContext->m_pNewDocTemplate) {
    m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
    m_hAccelTable = pContext->m_pNewDocTemplate->m_hAccelTable;
  } else {
    m_hAccelTable = LoadAccelerators(nIDResource);
  }
  m_hIcon = AfxLoadIcon(nIDResource);
  CWnd* client = CWnd::FromHandle(frame->m_hWndMDIClient);
  // Made hidden: ActivateFrame shows it once its view is ready.
  if (!CreateEx(0, "VrtMDIChild", m_strTitle, (dwDefaultStyle | WS_CHILD) & ~WS_VISIBLE, CRect(0, 0, 0, 0),
                client, 0, pContext))
    return FALSE;
  if (m_hIcon) SetIcon(m_hIcon, FALSE);
  return TRUE;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

QWidget* CMDIChildWnd::CreateWidget(CREATESTRUCT&, QWidget* parentWidget) {
  auto* area = qobject_cast<QMdiArea*>(parentWidget);
  auto* sub = new MdiSub(nullptr);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowIcon(BlankIcon());
  if (area) {
    area->addSubWindow(sub);
    // New children cascade from the top left corner, two thirds of the area.
    const int n = static_cast<int>(area->subWindowList().size()) - 1;
    const QSize vs = area->viewport()->size();
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    sub->setGeometry((n % 8) * step, (n % 8) * step, std::max(200, vs.width() * 2 / 3),
                     std::max(150, vs.height() * 2 / 3));
  }
  sub->hide();
  return sub;
}

void CMDIChildWnd::InitWidget() {
  // Nothing to connect: activation reaches the frame through the area.
}

void CMDIChildWnd::PlaceView(CWnd* pView) {
  MdiSub* sub = subOf(this);
  if (sub && pView && pView->GetWidget()) sub->setWidget(pView->GetWidget());
}

void CMDIChildWnd::ShowMenu(HMENU hMenu) {
  // A child frame has no menu bar: its template's menu is shown by the
  // main frame while the child is active.
  if (hMenu) m_hMenuShared = hMenu;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
  MDIActivate();
}

void CMDIChildWnd::MDIActivate() {
  if (CMDIFrameWnd* f = GetMDIFrame()) f->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }

void CMDIChildWnd::MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }

void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  // The template's accelerators first, sent to the main frame and checked
  // against its current menu.
  if (CMDIFrameWnd* f = GetMDIFrame(); f && m_hAccelTable && f->TranslateFrameAccel(m_hAccelTable, pMsg))
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle) return;
  CDocument* doc = m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
  if (doc && GetWindowText() != doc->GetTitle()) SetWindowText(doc->GetTitle());
}

void CMDIChildWnd::OnDestroy() {
  m_bDestroying = true;
  if (CMDIFrameWnd* f = GetMDIFrame()) f->OnChildDestroying(this);
  CFrameWnd::OnDestroy();
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_CLOSE:
          // Without a Close entry in its system menu the child stays.
          if (HasSystemCommand(SC_CLOSE)) SendMessage(WM_CLOSE);
          return 0;
        case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(SW_RESTORE); return 0;
        case SC_NEXTWINDOW:
          if (CMDIFrameWnd* f = GetMDIFrame()) f->MDINext();
          return 0;
        default: return 0;
      }
    case WM_SETTEXT: {
      const LRESULT r = CFrameWnd::WindowProc(message, wParam, lParam);
      if (MdiSub* sub = subOf(this)) sub->setWindowTitle(ToQ(GetWindowText()));
      return r;
    }
    default:
      return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

// ---- system menu ------------------------------------------------------------------

CMenu* CMDIChildWnd::GetSystemMenu(BOOL bRevert) {
  if (bRevert && m_hSysMenu) {
    vrt::FreeMenu(m_hSysMenu);
    m_hSysMenu = nullptr;
  }
  if (!vrt::MenuFromHandle(m_hSysMenu)) {
    m_hSysMenu = vrt::NewMenu(true);
    CMenu* m = CMenu::FromHandle(m_hSysMenu);
    m->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
    m->AppendMenu(MF_STRING, SC_MOVE, "&Move");
    m->AppendMenu(MF_STRING, SC_SIZE, "&Size");
    m->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    m->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    m->AppendMenu(MF_SEPARATOR);
    m->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    m->AppendMenu(MF_SEPARATOR);
    m->AppendMenu(MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    const HWND h = m_hWnd;
    vrt::MenuFromHandle(m_hSysMenu)->onChange = [h] {
      if (auto* c = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h))) c->ApplySystemMenu();
    };
  }
  ApplySystemMenu();
  return CMenu::FromHandle(m_hSysMenu);
}

BOOL CMDIChildWnd::HasSystemCommand(UINT nSysCmd) const {
  vrt::MenuData* m = vrt::MenuFromHandle(m_hSysMenu);
  if (!m) return TRUE;  // the standard menu has every entry
  return vrt::FindMenuCommand(m, nSysCmd) != nullptr;
}

void CMDIChildWnd::ApplySystemMenu() {
  MdiSub* sub = subOf(this);
  vrt::MenuData* m = vrt::MenuFromHandle(m_hSysMenu);
  if (!sub || !m) return;
  sub->closable = HasSystemCommand(SC_CLOSE);
  // Without Close the title bar shows no close button (the application's
  // style leaves it out).
  sub->setProperty(vrt::gui::kNoCloseButton, !sub->closable);
  sub->update();
  // The title bar's menu shows the entries that are left.
  auto* qm = new QMenu(sub);
  const HWND h = m_hWnd;
  for (const vrt::MenuEntry& e : m->items) {
    if (e.flags & MF_SEPARATOR) {
      qm->addSeparator();
      continue;
    }
    QAction* a = qm->addAction(ToQ(e.text));
    a->setEnabled(!(e.flags & (MF_GRAYED | MF_DISABLED)));
    const UINT id = e.id;
    QObject::connect(a, &QAction::triggered, a, [h, id] { ::PostMessage(h, WM_SYSCOMMAND, id, 0); });
  }
  sub->setSystemMenu(qm);  // the area deletes the menu it replaces
  const bool visible = !sub->isHidden();
  Qt::WindowFlags flags = sub->windowFlags();
  const Qt::WindowFlags want =
      sub->closable ? (flags | Qt::WindowCloseButtonHint) : (flags & ~Qt::WindowCloseButtonHint);
  if (want != flags) {
    sub->setWindowFlags(want);
    if (visible) sub->show();
  }
}
