// The component tree.
#include "client/comptree.h"

#include <algorithm>

#include "client/mainfrm.h"
#include "client/treesheet.h"
#include "platform/app.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "session/options.h"

namespace {

// Siblings follow in index order.
constexpr ComponentInfo kComponents[kComponentCount] = {
    {-1, 61519, 132, kSlotAdm, false},    // Administrators
    {-1, 61497, 160, -1, false},          // Central Scheduler
    {1, 61492, 134, kSlotCSACS, false},   // Administrative Command Schedules
    {1, 61491, 161, kSlotCSACE, false},   // Administrative Command Events
    {1, 61493, 163, kSlotCSBAS, false},   // Backup/Archive Schedules
    {1, 61494, 165, kSlotCSBAE, false},   // Backup/Archive Events
    {-1, 61520, 166, -1, false},          // Database
    {6, 61521, 136, kSlotDBV, false},     // Database Volumes
    {-1, 61522, 168, -1, false},          // Database Recovery Log
    {8, 61523, 139, kSlotDBRV, false},    // Database Recovery Log Volumes
    {-1, 61524, 142, kSlotFS, true},      // File Spaces
    {-1, 61525, 141, kSlotNode, true},    // Nodes
    {-1, 232, 144, kSlotPD, false},       // Policy Domains
    {12, 233, 169, kSlotPS, false},       // Policy Sets
    {13, 231, 171, kSlotMC, false},       // Management Classes
    {14, 229, 173, kSlotACG, false},      // Archive Copy Groups
    {14, 230, 175, kSlotBCG, false},      // Backup Copy Groups
    {-1, 61526, 177, -1, false},          // Server
    {17, 61527, 148, kSlotALog, false},   // Activity Log
    {17, 493, 180, kSlotProc, false},     // Processes
    {17, 145, 182, kSlotSess, false},     // Sessions
    {17, 61528, 185, kSlotVHist, false},  // Sequential Volume History
    {-1, 61529, 146, kSlotSP, true},      // Storage Pools
    {22, 503, 197, kSlotSPV, true},       // Storage Pool Volumes
};

// The two administrative command items a down-level server does not have.
bool SkippedDownLevel(int k) { return k == 2 || k == 3; }

}  // namespace

// The index is not checked, so it must lie in 0 to kComponentCount - 1. The -1 that ComponentOf
// returns for "no component" must be filtered out before calling this.
const ComponentInfo& Component(int index) { return kComponents[index]; }

// ---- tree control -----------------------------------------------------------------

CVrtTreeCtrl::CVrtTreeCtrl() {
  MapReflectNotify(NM_SETFOCUS, [this](NMHDR*, LRESULT*) {
    if (HTREEITEM sel = GetSelectedItem()) SetItemState(sel, TVIS_FOCUSED, TVIS_FOCUSED);
    return FALSE;
  });
}

// The base handler is not called, which is what keeps the control from expanding or collapsing the
// branch. The message is posted, not sent, so the window opens only after this mouse message has
// been dealt with.
void CVrtTreeCtrl::OnLButtonDblClk(UINT, CPoint point) {
  // Only the icon, label or state icon open; the branch keeps its state.
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  if (item && (flags & TVHT_ONITEM) && m_pView) m_pView->PostMessage(WM_VRT_TREE_DBLCLK);
}

// The old selection is marked before the base handler runs, because that handler may move the
// selection to the clicked item.
void CVrtTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (HTREEITEM sel = GetSelectedItem())
    if (GetItemData(sel) != static_cast<DWORD_PTR>(-1)) SetItemState(sel, TVIS_FOCUSED, TVIS_FOCUSED);
  CTreeCtrl::OnLButtonDown(nFlags, point);
}

// ---- view -------------------------------------------------------------------------

CVrtTView::CVrtTView() {
  // The menu command, the posted double click and the Enter key in PreTranslateMessage all end in
  // OpenComponent, which works on the current selection.
  MapCommand(ID_TREE_OPEN, [this] { OpenComponent(); });
  MapCommand(ID_TREE_HELP_GENERAL, [this] { OnVrttypeHelpGeneral(); });
  MapCommand(ID_TREE_HELP_TASK, [this] { OnVrttypeHelpTask(); });
  MapMessage(WM_VRT_TREE_DBLCLK, [this](WPARAM, LPARAM) -> LRESULT {
    OpenComponent();
    return 0;
  });
}

CVrtTView::~CVrtTView() = default;

// The order matters: AddImgList stores each icon's index in m_objs, and AddTreeViewItems reads
// those indexes when it inserts the items. OnDestroy undoes the registration in m_pOpenView.
int CVrtTView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  if (CMainFrame* main = VrtMainFrame()) main->m_pOpenView[kSlotTree] = this;
  m_statusBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP, CRect(0, 0, 0, 0), this, kTreeStatusId);
  // A right edge of -1 stretches the single part to the end of the bar.
  const int edge[] = {-1};
  m_statusBar.SetParts(1, edge);
  m_treeCtrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS,
                    CRect(0, 0, 0, 0), this, kTreeCtrlId);
  m_treeCtrl.m_pView = this;
  m_imageList.Create(32, 32, 0, kComponentCount, 0);
  AddImgList();
  AddTreeViewItems(FALSE);
  return 0;
}

// Add returns the index the icon received, or -1 on failure. After one failure the later icons
// move down by one, so an image index need not equal the component index. If the count falls
// short, the tree gets no image list, but OnCreate still adds the items with their labels.
BOOL CVrtTView::AddImgList() {
  for (int k = 0; k < kComponentCount; ++k) m_objs[k].SetImage(m_imageList.Add(AfxLoadIcon(kComponents[k].icon)));
  if (m_imageList.GetImageCount() < kComponentCount) return FALSE;
  m_treeCtrl.SetImageList(&m_imageList, TVSIL_NORMAL);
  return TRUE;
}

// The same image serves the normal and the selected state, so selecting an item does not change
// its icon.
HTREEITEM CVrtTView::AddOneItem(HTREEITEM hParent, const std::string& text, HTREEITEM hInsertAfter, int image) {
  return m_treeCtrl.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text.c_str(), image, image, 0, 0, 0,
                               hParent, hInsertAfter);
}

// Relies on the table listing a parent before its children, since items[c.parent] must already be
// filled. Component 2 finds lastChild[1] empty and goes first under component 1; component 3 then
// follows it. With bDownLevel both are skipped and component 4 becomes the first child. A skipped
// component must have no children of its own.
BOOL CVrtTView::AddTreeViewItems(BOOL bDownLevel) {
  HTREEITEM items[kComponentCount] = {};
  HTREEITEM lastChild[kComponentCount] = {};
  HTREEITEM lastTop = TVI_FIRST;
  for (int k = 0; k < kComponentCount; ++k) {
    if (bDownLevel && SkippedDownLevel(k)) continue;
    const ComponentInfo& c = kComponents[k];
    const std::string text = AfxLoadString(c.label);
    if (c.parent < 0) {
      items[k] = AddOneItem(TVI_ROOT, text, lastTop, m_objs[k].GetImage());
      lastTop = items[k];
    } else {
      HTREEITEM after = lastChild[c.parent] ? lastChild[c.parent] : TVI_FIRST;
      items[k] = AddOneItem(items[c.parent], text, after, m_objs[k].GetImage());
      lastChild[c.parent] = items[k];
    }
    // The item holds a raw pointer into this view's m_objs array, so the array must stay in place
    // while the tree has items. ComponentOf turns the pointer back into an index.
    m_treeCtrl.SetItemData(items[k], reinterpret_cast<DWORD_PTR>(&m_objs[k]));
  }
  return TRUE;
}

int CVrtTView::ComponentOf(HTREEITEM hItem) const {
  if (!hItem) return -1;
  const auto* obj = reinterpret_cast<const CVrtTObj*>(m_treeCtrl.GetItemData(hItem));
  // The object's place in the array names the component, whatever image
  // the icon list gave it.
  for (int k = 0; k < kComponentCount; ++k)
    if (&m_objs[k] == obj) return k;
  return -1;
}

namespace {
// Depth-first search: the item itself, then its whole subtree, then the next sibling. A component
// left out of the tree yields null.
HTREEITEM FindItem(const CTreeCtrl& tree, HTREEITEM from, const CVrtTView& view, int component) {
  for (HTREEITEM h = from; h; h = tree.GetNextSiblingItem(h)) {
    if (view.ComponentOf(h) == component) return h;
    if (HTREEITEM in = FindItem(tree, tree.GetChildItem(h), view, component)) return in;
  }
  return nullptr;
}
}  // namespace

HTREEITEM CVrtTView::ItemOf(int component) const {
  return FindItem(m_treeCtrl, m_treeCtrl.GetRootItem(), *this, component);
}

void CVrtTView::OpenComponent() {
  const int k = ComponentOf(m_treeCtrl.GetSelectedItem());
  if (k < 0) return;
  CMainFrame* main = VrtMainFrame();
  if (!main) return;
  const ComponentInfo& c = kComponents[k];
  // Components 1, 6, 8 and 17 have no slot. 17 takes the final alternative, so another entry
  // without a slot would share m_pSEPropDlg unless it gets its own case.
  if (c.slot < 0) {
    // The single server objects: their property windows, held here.
    CWnd** held = k == 1 ? &m_pCSPropDlg : k == 6 ? &m_pDBPropDlg : k == 8 ? &m_pDBRPropDlg : &m_pSEPropDlg;
    OpenTreeSheet(k, held);
    return;
  }
  // A filled slot means a view of this kind is already open. Its frame is restored from a
  // minimized or maximized state and activated instead of a second one being created.
  if (CView* view = main->m_pOpenView[c.slot]) {
    if (CFrameWnd* frame = view->GetParentFrame()) {
      WINDOWPLACEMENT wp;
      frame->GetWindowPlacement(&wp);
      wp.showCmd = SW_SHOWNORMAL;
      frame->SetWindowPlacement(&wp);
      frame->BringWindowToTop();
      if (auto* child = dynamic_cast<CMDIChildWnd*>(frame)) child->MDIActivate();
    }
    return;
  }
  CMultiDocTemplate* t = main->m_pTemplate[c.slot];
  if (!t) return;  // the kind is not built yet
  // The wait cursor lasts as long as the local object, so the document must be opened inside the
  // same block.
  if (c.wait) {
    CWaitCursor wait;
    t->OpenDocumentFile(nullptr);
  } else {
    t->OpenDocumentFile(nullptr);
  }
}

// Help contexts for commands are the command id plus 0x10000, the usual MFC numbering.
void CVrtTView::OnVrttypeHelpGeneral() { WinHelp(0x10000 + ID_TREE_HELP_GENERAL, HELP_CONTEXT); }
void CVrtTView::OnVrttypeHelpTask() { WinHelp(0x10000 + ID_TREE_HELP_TASK, HELP_CONTEXT); }

void CVrtTView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  CFrameWnd* child = GetParentFrame();
  CMainFrame* main = VrtMainFrame();
  // Kept in a member because OnActivateView puts it back in the main window's title whenever this
  // view becomes active.
  m_strCaption = AfxLoadString(129);
  if (child) child->SetWindowText(AfxLoadString(131));
  if (main) main->SetWindowText(m_strCaption);
  if (child && main) {
    // Before the frame is first shown its MDI area has no size yet; the
    // frame's client area stands in for it then.
    CRect area;
    if (CWnd* client = CWnd::FromHandle(main->m_hWndMDIClient)) client->GetClientRect(&area);
    if (area.Width() <= 0 || area.Height() <= 0) main->GetClientRect(&area);
    // An area of 1000 by 700 gives a window of 360 by 570. In one of 300 by 100 the height would
    // be -30, so the full 100 is used.
    const int cx = std::min(360, static_cast<int>(area.Width()));
    int cy = area.Height() - 130;
    if (cy < 0) cy = area.Height();
    child->SetWindowPos(&CWnd::wndTop, 0, 0, cx, cy, SWP_SHOWWINDOW);
  }
  if (poOptions().books.empty() && main) {
    // Grayed in the main frame's menu and in the tree windows' own.
    if (CMenu* menu = CMenu::FromHandle(main->m_hMenuDefault)) menu->EnableMenuItem(ID_HELP_VIEW_BOOKS, MF_GRAYED);
    if (CDocument* doc = GetDocument())
      if (CDocTemplate* t = doc->GetDocTemplate())
        if (CMenu* menu = CMenu::FromHandle(t->m_hMenuShared)) menu->EnableMenuItem(ID_HELP_VIEW_BOOKS, MF_GRAYED);
  }
  // The tree window cannot be closed: no Close entry in its system menu.
  if (auto* mdiChild = dynamic_cast<CMDIChildWnd*>(child)) {
    // With FALSE the call returns this window's own copy of the system menu, so other windows keep
    // their entries.
    if (CMenu* sys = mdiChild->GetSystemMenu(FALSE)) {
      // Positions count from 0, and in the standard MDI child menu 6 is Close. Once it is removed
      // the separator behind it moves up to 6, so the second, identical call takes that away.
      sys->RemoveMenu(6, MF_BYPOSITION);
      sys->RemoveMenu(6, MF_BYPOSITION);
    }
  }
}

void CVrtTView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  if (bActivate)
    if (CMainFrame* main = VrtMainFrame()) main->SetWindowText(m_strCaption);
}

void CVrtTView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A size message can arrive before OnCreate has made both child windows.
  if (!IsWindow(m_statusBar.m_hWnd) || !IsWindow(m_treeCtrl.m_hWnd)) return;
  m_statusBar.Reposition();
  const int edge[] = {-1};
  m_statusBar.SetParts(1, edge);
  CRect r;
  m_statusBar.GetWindowRect(&r);
  // The tree gets what the bar leaves: with a height of 300 and a bar of 20 it starts at 20 and is
  // 280 high. The lower bound of 0 covers a view shorter than the bar.
  const int top = r.Height();
  m_treeCtrl.MoveWindow(0, top, cx, std::max(0, cy - top));
}

void CVrtTView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  // The view passes the focus on so that keys reach the tree.
  if (IsWindow(m_treeCtrl.m_hWnd)) m_treeCtrl.SetFocus();
}

void CVrtTView::OnDestroy() {
  // The tree closes its windows without asking about unapplied changes.
  for (CWnd* dlg : {m_pCSPropDlg, m_pDBPropDlg, m_pDBRPropDlg, m_pSEPropDlg}) {
    // Skips property windows that were never opened or are already gone.
    if (dlg == nullptr || !IsWindow(dlg->m_hWnd)) continue;
    if (auto* sheet = dynamic_cast<CVrtTreeSheet*>(dlg)) {
      sheet->CloseQuietly();
    } else {
      dlg->SendMessage(WM_CLOSE);
    }
  }
  // The slot is cleared only if it still names this view, so another view's registration survives.
  if (CMainFrame* main = VrtMainFrame())
    if (main->m_pOpenView[kSlotTree] == this) main->m_pOpenView[kSlotTree] = nullptr;
  CView::OnDestroy();
}

// Enter is caught before it is dispatched, and TRUE marks it as handled, so the tree control never
// receives the key.
BOOL CVrtTView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OpenComponent();
    return TRUE;
  }
  return CView::PreTranslateMessage(pMsg);
}
