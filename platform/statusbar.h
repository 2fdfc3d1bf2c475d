// Status bars.
//
// CStatusBarCtrl: the status-bar control a window places itself (a list
// view puts one at its top): parts given by their right edges (-1: to the
// right border), a text per part. Unless CCS_NORESIZE, it sits at the top
// (CCS_TOP) or bottom of its parent's client area, full width, and
// follows the parent's size whenever it gets WM_SIZE.
//
// CStatusBar: the frame's bar at the bottom, with panes by id: the message
// pane (ID_SEPARATOR) and the Caps Lock, Num Lock and Scroll Lock
// indicators. Command 59393 (ID_VIEW_STATUS_BAR) of the frame shows and
// hides it.
#pragma once

#include <string>

#include "platform/wnd.h"

inline constexpr const char* WC_STATUSBAR = "msctls_statusbar32";

// Common-control placement styles.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// SetText kinds.
constexpr int SBT_NOBORDERS = 0x0100;
constexpr int SBT_POPOUT = 0x0200;

// Panes of the frame's bar.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr DWORD CBRS_BOTTOM = 0x8000;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBarCtrl : public CWnd {
 public:
  CStatusBarCtrl();
  ~CStatusBarCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Right edges of the parts in client coordinates; -1 runs to the right
  // border. Texts of parts that remain are kept.
  BOOL SetParts(int nParts, const int* pWidths);
  // Fills up to nParts edges; returns the number of parts.
  int GetParts(int nParts, int* pParts) const;
  BOOL SetText(const char* lpszText, int nPane, int nType = 0);
  std::string GetText(int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane) const;
  // Rectangle of a part in the bar's client coordinates.
  BOOL GetRect(int nPane, RECT* lpRect) const;
  // The width a part needs to show this text whole (its border counted).
  // A part narrower than its text shows it cut with an ellipsis and the
  // whole text as its tooltip.
  int GetPartWidthFor(const std::string& text) const;
  // Places the bar against its parent again (top or bottom, full width).
  void Reposition();

  void OnSize(UINT nType, int cx, int cy) override;
  static void RegisterControlClass();

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
};

class CStatusBar : public CWnd {
 public:
  CStatusBar();
  ~CStatusBar() override;

  // Made at the bottom of a frame, which then lays it out and shows or
  // hides it with ID_VIEW_STATUS_BAR.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id: ID_SEPARATOR a text pane (the first stretches), the
  // indicator ids their indicators. FALSE for an unknown indicator id.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int GetCount() const;
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  BOOL SetPaneText(int nIndex, const std::string& text, BOOL bUpdate = TRUE);
  std::string GetPaneText(int nIndex) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  // Rectangle of a pane in the bar's client coordinates.
  void GetItemRect(int nIndex, RECT* lpRect) const;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
};
