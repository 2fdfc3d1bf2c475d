// The main window of the administrator client, the frame of every document
// window and the MDI client area that shows the product picture.
//
// CMainFrame keeps two slot arrays through which the rest of the client
// finds the document template and the open list view of each object kind:
// slot 0 is the component tree, 1 to 21 the object lists (kSlot* below).
#pragma once

#include <array>

#include "client/helpmap.h"
#include "platform/mdi.h"
#include "platform/statusbar.h"

class CMultiDocTemplate;
class CView;

// Slots of CMainFrame::m_pTemplate and CMainFrame::m_pOpenView.
enum : int {
  kSlotTree = 0,
  kSlotAdm = 1,
  kSlotCSACS = 2,
  kSlotCSACE = 3,
  kSlotCSBAS = 4,
  kSlotCSBAE = 5,
  kSlotDBV = 6,
  kSlotDBRV = 7,
  kSlotFS = 8,
  kSlotNode = 9,
  kSlotNodeStg = 10,
  kSlotPD = 11,
  kSlotPS = 12,
  kSlotMC = 13,
  kSlotACG = 14,
  kSlotBCG = 15,
  kSlotSP = 16,
  kSlotSPV = 17,
  kSlotALog = 18,
  kSlotProc = 19,
  kSlotSess = 20,
  kSlotVHist = 21,
  kSlotCount = 22,
};

// Template resource id of each slot.
inline constexpr std::array<UINT, kSlotCount> kSlotResource = {
    130, 132, 134, 161, 163, 165, 136, 139, 142, 141, 158,
    144, 169, 171, 173, 175, 146, 197, 148, 180, 182, 185};

// Commands of the main frame's menu.
inline constexpr UINT ID_FILE_OPEN_TREE = 32800;
inline constexpr UINT ID_HELP_VIEW_BOOKS = 33127;
inline constexpr UINT ID_HELP_GENERAL_MAIN = 33183;
inline constexpr UINT ID_HELP_TASK_MAIN = 33184;

// Message asked before the main window closes.
inline constexpr unsigned kMsgConfirmExit = 8078;

// Paints bitmap 765 in the middle of the MDI client area.
class CVrtMDIClient : public CWnd {
 public:
  static constexpr UINT kPicture = 765;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  // Where the picture's top left corner goes in a client area of cx by cy
  // (negative when the area is smaller: clipped equally on both sides).
  static CPoint PicturePos(int cx, int cy);
};

class CChildFrame : public CMDIChildWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  std::array<CMultiDocTemplate*, kSlotCount> m_pTemplate{};
  std::array<CView*, kSlotCount> m_pOpenView{};
  // Set by the program's forced shut-down: close without asking.
  BOOL m_bNoCloseConfirm = FALSE;
  CVrtMDIClient m_wndMDIClient;
  CVrtHelpMap m_helpMap;
  CStatusBar m_wndStatusBar;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnClose() override;
  BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

  void OnFileOpenTree();
  void OnHelpUsing();
  void OnViewBooks();
  // The text shown when the View Books command line cannot be started
  // (result of the program start, 0 to 31); empty for a start (above 31).
  static std::string ViewBooksError(UINT result);
};

// The program's main frame, or nullptr.
CMainFrame* VrtMainFrame();
