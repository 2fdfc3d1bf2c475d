/*
 * Implements a window built on a QMainWindow that holds a view, a menu bar and an optional status
 * bar, and sends commands to whoever handles them. LoadFrame collects title, menu, accelerators
 * and icon first, because OnCreate builds the client area and shows the loaded menu while CreateEx
 * is still running. From then on the code hangs on two fields: the active view, which gets
 * commands, focus and help requests first, and the shown menu handle, from which the bar is
 * rebuilt and accelerators are checked. Closing goes through the document, which may refuse, and
 * the object deletes itself once its window is gone.
 */
#include "platform/frame.h"

#include <QMainWindow>
#include <QMenuBar>

#include "platform/app.h"
#include "platform/mdi.h"
#include "platform/menubar.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/statusbar.h"

namespace vrt {

namespace {

class FrameWidget : public QMainWindow {
 public:
  FrameWidget() : QMainWindow(nullptr) {}
};

}  // namespace

}  // namespace vrt

using vrt::MenuData;
using vrt::MenuEntry;

CFrameWnd::CFrameWnd() {
  // A child frame has no bar of its own: the command is its main frame's.
  auto barFrame = [this]() -> CFrameWnd* {
    // The search starts at this frame and climbs, so the nearest frame with a bar wins. When none
    // has one, the command does nothing and its menu item is unchecked.
    for (CFrameWnd* f = this; f; f = AfxGetParentFrame(f))
      if (f->GetStatusBar()) return f;
    return nullptr;
  };
  MapCommand(ID_VIEW_STATUS_BAR, [barFrame] {
    if (CFrameWnd* f = barFrame()) f->ShowStatusBar(!f->IsStatusBarVisible());
  });
  MapUpdateUI(ID_VIEW_STATUS_BAR, [barFrame](CCmdUI* ui) {
    CFrameWnd* f = barFrame();
    ui->SetCheck(f && f->IsStatusBarVisible() ? 1 : 0);
  });
  MapCommand(ID_HELP, [this] { OnHelp(); });
  MapCommand(ID_CONTEXT_HELP, [this] { OnContextHelp(); });
  for (UINT id : {ID_DEFAULT_HELP, ID_HELP_FINDER, ID_HELP_INDEX}) MapCommand(id, [this] { OnHelpFinder(); });
}

CFrameWnd::~CFrameWnd() {
  // Must come before FreeMenu: the shown menu can be the default one, whose data is gone after
  // that call.
  if (MenuData* m = vrt::MenuFromHandle(m_hMenuShown)) m->onChange = nullptr;
  if (m_bOwnsDefaultMenu) vrt::FreeMenu(m_hMenuDefault);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  std::string title;
  // Only the first line of the string becomes the title: "Ledger\nSheet" gives "Ledger". Without a
  // newline, find returns npos and substr keeps the whole text.
  if (AfxLoadString(nIDResource, title)) title = title.substr(0, title.find('\n'));
  m_strTitle = title;
  CMenu menu;
  if (menu.LoadMenu(nIDResource)) {
    // Detach takes the handle away from the local CMenu, so the menu outlives this block. The flag
    // then makes the destructor free it.
    m_hMenuDefault = menu.Detach();
    m_bOwnsDefaultMenu = true;
  }
  m_hAccelTable = LoadAccelerators(nIDResource);
  m_hIcon = AfxLoadIcon(nIDResource);
  if (!CreateEx(0, "VrtFrame", m_strTitle, dwDefaultStyle, CRect(0, 0, 1024, 768), pParentWnd, 0, pContext))
    return FALSE;
  if (m_hIcon) SetIcon(m_hIcon, TRUE);
  return TRUE;
}

// The parent widget is ignored, so the new widget starts without a Qt parent.
QWidget* CFrameWnd::CreateWidget(CREATESTRUCT&, QWidget*) { return new vrt::FrameWidget; }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  if (!OnCreateClient(lpcs, ctx)) return -1;
  // An OnCreateClient override may already have shown a menu of its own; the default must not
  // replace it.
  if (m_hMenuDefault && !m_hMenuShown) ShowMenu(m_hMenuDefault);
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // Having no view class is not a failure: the frame is created with an empty client area. Only a
  // view that cannot be made stops the creation.
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  CView* view = pContext->m_pNewViewClass();
  if (!view) return nullptr;
  // The empty rectangle is enough, since the main window's layout sizes the view once PlaceView
  // makes it the central widget.
  if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
    // A view whose window never came up is still ours to delete.
    if (!IsWindow(view->m_hWnd)) delete view;
    return nullptr;
  }
  PlaceView(view);
  return view;
}

void CFrameWnd::PlaceView(CWnd* pView) {
  auto* mw = qobject_cast<QMainWindow*>(GetWidget());
  // QMainWindow takes ownership of its central widget and disposes of the one it replaces.
  if (mw && pView && pView->GetWidget()) mw->setCentralWidget(pView->GetWidget());
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (old == pViewNew) return;
  // Set before the notifications, so a handler that asks for the active view already gets the new
  // one.
  m_pViewActive = pViewNew;
  if (!bNotify) return;
  if (old) old->OnActivateView(FALSE, pViewNew, old);
  // The old view's handler may itself have switched views. The second test then skips this
  // activation, so a view that is no longer active is not told that it is.
  if (pViewNew && m_pViewActive == pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  // Goes through GetActiveFrame rather than m_pViewActive, so a frame with child frames answers
  // with the document of its active child.
  CView* v = GetActiveFrame() ? GetActiveFrame()->GetActiveView() : nullptr;
  return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* view = m_pViewActive;
  if (!view) {
    view = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    // Silent, because ActivateFrame below notifies the view when the frame is made visible.
    if (view) SetActiveView(view, FALSE);
  }
  // Initial update of every view of the frame.
  const HWND self = m_hWnd;
  for (CWnd* child : GetChildren())
    if (auto* v = dynamic_cast<CView*>(child); v && IsWindow(v->m_hWnd)) v->SendMessage(WM_INITIALUPDATE);
  // A view's handler may have closed the frame, which deletes this object. The handle saved in a
  // local can still be tested then, while a member could not be read. The same holds after
  // ActivateFrame.
  if (!IsWindow(self)) return;
  if (bMakeVisible) ActivateFrame(-1);
  if (!IsWindow(self)) return;
  (void)pDoc;
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
  BringWindowToTop();
  // The view is passed as both the new and the old one: the frame came to the front, but the
  // active view did not change.
  if (m_pViewActive && IsWindow(m_pViewActive->m_hWnd))
    m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle) return;
  CDocument* doc = GetActiveDocument();
  std::string text = m_strTitle;
  // Title "Ledger" and document "June" give "Ledger - June"; an empty frame title gives just
  // "June". m_strTitle itself stays untouched, so repeated updates do not pile up names.
  if (doc && !doc->GetTitle().empty()) text = m_strTitle.empty() ? doc->GetTitle() : m_strTitle + " - " + doc->GetTitle();
  if (GetWindowText() != text) SetWindowText(text);
}

// ---- commands -------------------------------------------------------------------

BOOL CFrameWnd::RouteCommand(UINT nID, int nCode, void* pExtra) {
  CView* view = m_pViewActive;
  if (view && IsWindow(view->m_hWnd) && view->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  // Calls the base version on purpose: this class's OnCmdMsg calls RouteCommand, so going through
  // it would recurse without end.
  return CWnd::OnCmdMsg(nID, nCode, pExtra);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (RouteCommand(nID, nCode, pExtra)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app ? app->OnCmdMsg(nID, nCode, pExtra) : FALSE;
}

BOOL CFrameWnd::TranslateFrameAccel(HACCEL hAccel, MSG* pMsg) {
  if (!hAccel || !pMsg || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)) return FALSE;
  const UINT cmd = vrt::FindAccelCommand(reinterpret_cast<const AccelTable*>(hAccel),
                                         static_cast<UINT>(pMsg->wParam), vrt::KeyModifiersNow());
  if (cmd == 0) return FALSE;
  // As when its menu opens, the command's state is brought up to date;
  // a grayed item swallows its key.
  const UINT st = vrt::gui::UpdateMenuCommand(this, m_hMenuShown, cmd, m_bAutoMenuEnable);
  // MF_ERROR is ruled out before the bits are read, so that result never counts as grayed and the
  // command is still sent. A grayed command returns TRUE, which keeps the key from being handled
  // further.
  if (st != MF_ERROR && (st & (MF_GRAYED | MF_DISABLED))) return TRUE;
  // The 1 in the high word marks the command as coming from an accelerator, as in Win32.
  SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 1), 0);
  return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_hAccelTable && TranslateFrameAccel(m_hAccelTable, pMsg)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- menus -------------------------------------------------------------------------

CMenu* CFrameWnd::GetMenu() const { return CMenu::FromHandle(m_hMenuShown); }

BOOL CFrameWnd::SetMenu(CMenu* pMenu) {
  // The frame does not take ownership of this menu: the destructor frees only m_hMenuDefault.
  ShowMenu(pMenu ? pMenu->m_hMenu : nullptr);
  return TRUE;
}

void CFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

void CFrameWnd::ShowMenu(HMENU hMenu) {
  // The old menu's callback is dropped before the handle changes. Showing the same menu again also
  // works, since the callback is set anew below.
  if (MenuData* old = vrt::MenuFromHandle(m_hMenuShown)) old->onChange = nullptr;
  m_hMenuShown = hMenu;
  if (MenuData* m = vrt::MenuFromHandle(hMenu)) {
    const HWND h = m_hWnd;
    // Captures the window handle, not the object, so the frame is looked up afresh at each change
    // and a failed lookup does nothing.
    m->onChange = [h] {
      if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(h))) f->RebuildMenuBar();
    };
  }
  RebuildMenuBar();
}

void CFrameWnd::RebuildMenuBar() {
  auto* mw = qobject_cast<QMainWindow*>(GetWidget());
  // Before the widget exists only the handle is recorded; OnCreate or a later call builds the bar.
  if (!mw) return;
  // The old bar goes later: this may run inside one of its own signals.
  auto* bar = new QMenuBar;
  mw->setMenuBar(bar);
  MenuData* m = vrt::MenuFromHandle(m_hMenuShown);
  if (!m) {
    // The empty bar is still installed, because that is what removes the previous menu's bar.
    bar->hide();
    return;
  }
  vrt::gui::FillMenuBar(bar, m_hWnd, *m);
  // Shown now, not when the layout gets round to it: the frame is laid out
  // once with the bar in place, not first without it and then again.
  if (mw->isVisible()) bar->show();
}

void CFrameWnd::AddPopupExtras(HMENU, std::vector<MenuEntry>&) {}

void CFrameWnd::UpdateMenuStates(HMENU hMenu) { vrt::gui::UpdateMenuStates(this, hMenu, m_bAutoMenuEnable); }

// ---- status bar ----------------------------------------------------------------------

CStatusBar* CFrameWnd::GetStatusBar() const {
  return dynamic_cast<CStatusBar*>(GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR)));
}

void CFrameWnd::ShowStatusBar(BOOL bShow) {
  if (CStatusBar* bar = GetStatusBar()) {
    bar->CWnd::ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    RecalcLayout();
  }
}

BOOL CFrameWnd::IsStatusBarVisible() const {
  CStatusBar* bar = GetStatusBar();
  return bar && bar->IsWindowVisible();
}

void CFrameWnd::SetMessageText(const std::string& text) {
  // Without a bar, or with a bar that has no panes, the text is dropped.
  if (CStatusBar* bar = GetStatusBar(); bar && bar->GetCount() > 0) bar->SetPaneText(0, text);
}

void CFrameWnd::RecalcLayout(BOOL) {
  // The toolkit's main window lays out the menu bar, the status bar and
  // the client area itself.
}

// ---- help ---------------------------------------------------------------------------

void CFrameWnd::OnHelp() {
  CWnd* from = CWnd::GetFocus();
  // Focus outside this frame says nothing about it, so the search starts at the active view
  // instead, or at the active frame when that has no view.
  if (from == nullptr || (from != this && !IsChild(from))) {
    CFrameWnd* active = GetActiveFrame();
    from = active && active->GetActiveView() ? static_cast<CWnd*>(active->GetActiveView()) : active;
  }
  for (CWnd* w = from; w != nullptr; w = w->GetParent())
    if (w->SendMessage(WM_COMMANDHELP, 0, 0)) return;
  // Reached when no window up the parent chain answered; the constructor maps this command to
  // OnHelpFinder.
  SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
}

void CFrameWnd::OnContextHelp() { AfxEnterContextHelpMode(); }

void CFrameWnd::OnHelpFinder() { WinHelp(0, HELP_FINDER); }

BOOL CFrameWnd::OnHelpInfo(HELPINFO* pHelpInfo) {
  if (pHelpInfo && pHelpInfo->iContextType == HELPINFO_MENUITEM && pHelpInfo->iCtrlId != 0) {
    WinHelp(HID_BASE_COMMAND + static_cast<DWORD>(pHelpInfo->iCtrlId));
    return TRUE;
  }
  // GetKeyState is negative while a key is down, so the three tests let only an unmodified F1
  // through.
  if (!(GetStyle() & WS_CHILD) && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_MENU) >= 0) {
    CWnd* main = AfxGetMainWnd();
    (main ? main : this)->SendMessage(WM_COMMAND, ID_HELP);
    return TRUE;
  }
  return CWnd::OnHelpInfo(pHelpInfo);
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM) {
  return m_nIDHelp != 0 ? static_cast<LRESULT>(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
  DWORD context = static_cast<DWORD>(lParam);
  // A context given by the sender wins; the frame's own topic is used only for 0.
  if (context == 0 && m_nIDHelp != 0) context = HID_BASE_RESOURCE + m_nIDHelp;
  if (context == 0) return FALSE;
  WinHelp(context);
  return TRUE;
}

// ---- messages -------------------------------------------------------------------------

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  // The document can refuse, for example over unsaved changes, and then nothing has been closed
  // yet.
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // The main window takes every document along.
    for (CCmdTarget* t : app->GetDocTemplates()) {
      auto* tmpl = dynamic_cast<CDocTemplate*>(t);
      if (!tmpl) continue;
      // A copy, so the loop does not depend on the template's list while documents are closing.
      const std::vector<CDocument*> docs = tmpl->GetDocuments();
      for (CDocument* d : docs) d->OnCloseDocument();
    }
    if (IsWindow(m_hWnd)) DestroyWindow();
    return;
  }
  // With the document also shown in a second frame, only this window is destroyed and the document
  // stays open. When this is its last frame, the document is closed instead and the direct
  // DestroyWindow is skipped.
  if (doc && doc->m_bAutoDelete) {
    bool otherFrame = false;
    for (CView* v : doc->GetViews())
      if (v->GetParentFrame() != this) otherFrame = true;
    if (!otherFrame) {
      doc->OnCloseDocument();
      return;
    }
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // The main window takes the help window along.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) app->WinHelp(0, HELP_QUIT);
  if (MenuData* m = vrt::MenuFromHandle(m_hMenuShown)) m->onChange = nullptr;
  // Cleared so that commands and focus arriving during the teardown are not passed to the view.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // The frame hands the focus on to its view, so typing goes to the content.
  if (m_pViewActive && IsWindow(m_pViewActive->m_hWnd))
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMANDHELP) return OnCommandHelp(wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

// Frames must therefore be allocated with new, and no member may be used after this call.
void CFrameWnd::PostNcDestroy() { delete this; }
