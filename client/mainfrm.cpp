// The main frame, the child frame and the MDI client area.
#include "client/mainfrm.h"

#include "client/kindbase.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/progstart.h"
#include "platform/resource.h"
#include "session/options.h"
#include "session/trace.h"

namespace {

// Builds the client's MDI shell: a main frame with menu commands, context help and a status bar,
// child frames, and a client area with a centred picture. The frame's constructor lends its view
// slots to the list windows and sets a shut-down hook that points back to the frame; the
// destructor withdraws both. Commands arrive through MapCommand, and Exit goes through WM_CLOSE,
// so OnClose decides whether to ask first. Help requests look up the control id in m_helpMap
// before falling back to the base class.
constexpr DWORD kGeneralHelp = 0x18164;
constexpr DWORD kTaskHelp = 0x18166;

// The General Help and Task Help commands of every window menu.
constexpr UINT kGeneralHelpCmds[] = {33124, 33160, 33162, 33164, 33166, 33168, 33170, 33172, 33174,
                                     33176, 33178, 33180, 33182, 33183, 33185, 33187, 33189, 33191,
                                     33193, 33195, 33197, 33199, 33201, 33203, 33205, 33207, 33210};
// The ids follow no single odd or even pattern: Task Help is odd from 33161 to 33181, even from
// 33184 to 33208, then 33209 and 33211. Hence the explicit tables; a new window's two commands
// must be added to the matching ones.
constexpr UINT kTaskHelpCmds[] = {33126, 33161, 33163, 33165, 33167, 33169, 33171, 33173, 33175,
                                  33177, 33179, 33181, 33184, 33186, 33188, 33190, 33192, 33194,
                                  33196, 33198, 33200, 33202, 33204, 33206, 33208, 33209, 33211};

}  // namespace

// The cast gives nullptr both when there is no main window yet and when it is of another class, so
// callers must test the result.
CMainFrame* VrtMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// ---- MDI client -------------------------------------------------------------------

CPoint CVrtMDIClient::PicturePos(int cx, int cy) {
  const SIZE s = AfxGetImageSize(kPicture);
  // Half of the spare room goes on each side: a picture 200 wide in an area 800 wide starts at
  // 300, and in an area 100 wide at -50.
  return CPoint((cx - s.cx) / 2, (cy - s.cy) / 2);
}

void CVrtMDIClient::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The centre moves with every size change, so the whole area is erased and painted again;
  // repainting just the newly exposed strip would leave parts of the picture at its old place.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CVrtMDIClient::OnEraseBkgnd(CDC* pDC) {
  // The base erase must run before the picture is drawn, or it would paint over it.
  CWnd::OnEraseBkgnd(pDC);
  CRect r;
  GetClientRect(&r);
  const CPoint at = PicturePos(r.Width(), r.Height());
  // A missing picture leaves the background as the erase painted it.
  pDC->DrawImage(kPicture, at.x, at.y);
  return TRUE;
}

// ---- child frame ------------------------------------------------------------------

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
  // Without this style the framework does not add the document's name to the caption. It is
  // cleared after the base call, so nothing the base sets can bring it back.
  cs.style &= ~FWS_ADDTOTITLE;
  return TRUE;
}

// ---- main frame -------------------------------------------------------------------

CMainFrame::CMainFrame() {
  // The list windows record their views in this frame's slots, and the
  // program's forced shut-down closes it without asking.
  vrt::list::SetOpenViewSlots(m_pOpenView.data(), kSlotCount);
  // The hook captures this frame, so it must not outlive it; the destructor removes it.
  vrt::SetShutDownHook([this] { m_bNoCloseConfirm = TRUE; });
  m_helpMap.AddHelpId(static_cast<int>(ID_HELP_USING), kHelpCtlBase + 4037);
  m_helpMap.AddHelpId(ID_HELP_FINDER, kHelpCtlBase + 4036);
  m_helpMap.AddHelpId(ID_HELP_VIEW_BOOKS, 0x18167);
  m_helpMap.AddHelpId(ID_APP_ABOUT, kHelpCtlBase + 4038);
  for (UINT id : kGeneralHelpCmds) m_helpMap.AddHelpId(id, kGeneralHelp);
  for (UINT id : kTaskHelpCmds) m_helpMap.AddHelpId(id, kTaskHelp);

  MapCommand(ID_FILE_OPEN_TREE, [this] { OnFileOpenTree(); });
  MapCommand(ID_HELP_USING, [this] { OnHelpUsing(); });
  MapCommand(ID_HELP_VIEW_BOOKS, [this] { OnViewBooks(); });
  MapCommand(ID_APP_EXIT, [this] { SendMessage(WM_CLOSE); });
  MapCommand(ID_HELP_FINDER, [this] { WinHelp(0, HELP_FINDER); });
  MapCommand(ID_DEFAULT_HELP, [this] { WinHelp(0, HELP_FINDER); });
  MapCommand(ID_CONTEXT_HELP, [] { AfxEnterContextHelpMode(); });
  // F1: the help of the window with the focus, as its own WM_HELP asks.
  MapCommand(ID_HELP, [this] {
    // With no focus window the frame itself answers, so F1 still leads to OnHelpInfo.
    CWnd* focus = CWnd::GetFocus();
    CWnd* target = focus ? focus : this;
    HELPINFO hi;
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = target->GetDlgCtrlID();
    hi.hItemHandle = target->m_hWnd;
    // SendMessage returns after the message is handled, so the address of the local hi stays valid
    // throughout.
    target->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  });
}

CMainFrame::~CMainFrame() {
  // The slots are withdrawn if they still point into this frame; an array registered since by
  // someone else is left alone.
  if (vrt::list::OpenViewSlot(0) == &m_pOpenView[0]) vrt::list::SetOpenViewSlots(nullptr, 0);
  vrt::SetShutDownHook(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~FWS_ADDTOTITLE;
  cs.style |= WS_HSCROLL | WS_VSCROLL;
  return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.Create(this)) return -1;
  // The count must match the indicators array: the separator pane and the three key states.
  if (!m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
  // A failure here is reported but does not stop the start: the frame still opens, without the
  // picture.
  if (!m_wndMDIClient.SubclassWindow(m_hWndMDIClient)) AfxMessageBox("Could not subclass mdi client");
  return 0;
}

void CMainFrame::OnClose() {
  if (!m_bNoCloseConfirm) {
    const int answer =
        vrt::DisplayMsgs(nullptr, vrt::AppMsgRecord(), true, vrt::kTitleNone, 0x20101, TRACE_SRC, kMsgConfirmExit);
    // Any answer but IDOK, a dismissed box included, keeps the window open.
    if (answer != IDOK) return;
  }
  CMDIFrameWnd::OnClose();
}

BOOL CMainFrame::OnHelpInfo(HELPINFO* pHelpInfo) {
  std::uint32_t context = 0;
  // Ids without an entry in the map, and a null pHelpInfo, go to the base class.
  if (pHelpInfo && m_helpMap.LookupHelpId(pHelpInfo->iCtrlId, context)) {
    WinHelp(context, HELP_CONTEXT);
    BringWindowToTop();
    return TRUE;
  }
  return CMDIFrameWnd::OnHelpInfo(pHelpInfo);
}

void CMainFrame::OnFileOpenTree() {
  // A null path asks the template for a new, untitled document; while the tree's slot holds no
  // template the command does nothing.
  if (CMultiDocTemplate* t = m_pTemplate[kSlotTree]) t->OpenDocumentFile(nullptr);
}

void CMainFrame::OnHelpUsing() { WinHelp(kHelpCtlBase + 4037, HELP_CONTEXT); }

std::string CMainFrame::ViewBooksError(UINT result) {
  switch (result) {
    case 0: return "The system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 11: return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    // Start results above 31 mean success and give an empty text: 33 yields none, while 31 or an
    // unlisted code such as 5 yields the general error.
    default: return result > 31 ? std::string() : "Error running the View Book Command!";
  }
}

void CMainFrame::OnViewBooks() {
  // The command line is split into arguments and started without a shell.
  const UINT result = WinExec(poOptions().books.c_str(), SW_SHOWNORMAL);
  const std::string text = ViewBooksError(result);
  if (!text.empty()) AfxMessageBox(text, MB_OK);
}
