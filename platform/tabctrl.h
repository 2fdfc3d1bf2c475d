// CTabCtrl: a row of tabs over a display area. Items carry a text and a
// parameter (a property dialog keeps its page there). A user's change of
// tab sends TCN_SELCHANGING (nonzero keeps the current tab) and then
// TCN_SELCHANGE to the parent; SetCurSel from code sends nothing, as the
// platform's did.
//
// CPropertyPage: a page used as a child dialog of a dialog that shows and
// hides its pages itself from those notifications (no property sheet).
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

inline constexpr const char* WC_TABCONTROL = "SysTabControl32";

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCN_FIRST = static_cast<UINT>(-550);
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEM = 0x0006;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

struct TCHITTESTINFO {
  POINT pt;
  UINT flags = 0;
};

class CTabCtrl : public CWnd {
 public:
  CTabCtrl();
  ~CTabCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Returns the index of the new item, -1 on failure.
  int InsertItem(int nItem, const TCITEM* pTabCtrlItem);
  int InsertItem(int nItem, const char* lpszItem);
  int InsertItem(UINT nMask, int nItem, const char* lpszItem, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
  BOOL SetItem(int nItem, const TCITEM* pTabCtrlItem);
  std::string GetItemText(int nItem) const;
  LPARAM GetItemParam(int nItem) const;

  int GetCurSel() const;
  // Selects a tab without notifying; returns the previous one, or -1.
  int SetCurSel(int nItem);
  int GetCurFocus() const;
  void SetCurFocus(int nItem);

  // Tab rectangle in the control's client coordinates.
  BOOL GetItemRect(int nItem, RECT* lpRect) const;
  // bLarger FALSE: the display area inside a control rectangle; TRUE: the
  // control rectangle around a display area.
  void AdjustRect(BOOL bLarger, RECT* lpRect) const;
  int HitTest(TCHITTESTINFO* pHitTestInfo) const;

  // Moves to the next (delta 1) or previous (-1) tab, round the ends, as
  // the user does with Ctrl+Tab: TCN_SELCHANGING may keep the current tab,
  // else TCN_SELCHANGE follows. False when the tab stayed.
  BOOL StepSel(int delta);

  // Fits a sheet (the parent) around its pages, placed in it: the tab
  // control as large as the largest page with a margin and as wide as its
  // tabs, and no larger; the sheet as wide as it, its push buttons (below
  // it, at the right edge) and its caption; each page as wide as the tab
  // control holds, its fields running to its edge.
  void FitSheet(const std::vector<CWnd*>& pages);

  static void RegisterControlClass();

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};

class CPropertyPage : public CDialog {
 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  ~CPropertyPage() override;

  // The page's own modified flag (no sheet here to tell).
  void SetModified(BOOL bChanged = TRUE) { m_bModified = bChanged; }
  BOOL IsModified() const { return m_bModified; }
  virtual BOOL OnSetActive() { return TRUE; }
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }
  virtual BOOL OnApply() { SetModified(FALSE); return TRUE; }
  virtual void OnReset() {}
  const std::string& GetCaption() const { return m_strCaption; }

 protected:
  BOOL m_bModified = FALSE;
  std::string m_strCaption;
};
