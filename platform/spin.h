// CSpinButtonCtrl: an up-down control, usually with a buddy edit control
// that shows its position as an integer (UDS_SETBUDDYINT). The up arrow
// moves towards the upper end of the range (which may be below the lower
// end: the default range is 100 to 0). Each step asks the parent with
// UDN_DELTAPOS (nonzero refuses it) and then sends it WM_VSCROLL (or
// WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION.
#pragma once

#include "platform/wnd.h"

inline constexpr const char* WC_UPDOWN = "msctls_updown32";

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_ENDSCROLL = 8;
constexpr UINT UDN_FIRST = static_cast<UINT>(-721);
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

class CSpinButtonCtrl : public CWnd {
 public:
  CSpinButtonCtrl();
  ~CSpinButtonCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  DWORD GetRange() const;  // MAKELONG(upper, lower)
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
  // Sets the position (clamped to the range) and the buddy's text.
  int SetPos(int nPos);
  // The position; with a buddy holding an integer, read from its text.
  // A text that is not a number in the range gives the last position
  // with a nonzero high word, as the platform's did.
  int GetPos() const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
  int SetBase(int nBase);
  int GetBase() const;

  // One step up (+1) or down (-1), as a click on an arrow.
  void Step(int direction);

  static void RegisterControlClass();

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};
