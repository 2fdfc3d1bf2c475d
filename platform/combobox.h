// CComboBox: a drop-down list (CBS_DROPDOWNLIST) or an editable combo box
// (CBS_DROPDOWN), optionally sorted (CBS_SORT: AddString keeps the list in
// the order of names in force, nameorder.h; names added one at a time wait
// until the box is next asked anything, handles an event or the program
// waits for events, and then go in at once). The user's choice of an entry
// sends CBN_SELCHANGE: a pick with the mouse, Up, Down, Page Up and Page
// Down in the closed box, and every key that moves the selection of the
// open list (the box shows the entry at once). The user's typing in the
// edit part sends CBN_EDITUPDATE and then CBN_EDITCHANGE. In an editable
// box the edit text is the box's text, and it decides the selection: the
// entry equal to it (case and all, else but for case), else none (CB_ERR);
// typed text is never hidden behind an older choice. Text set from code
// does the same. Changes from code (SetCurSel, SelectString,
// SetWindowText) send nothing, as the platform's did.
#pragma once

#include <string>

#include "platform/wnd.h"

inline constexpr const char* WC_COMBOBOX = "ComboBox";

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;

class CComboBox : public CWnd {
 public:
  CComboBox();
  ~CComboBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Returns the index of the new entry.
  int AddString(const char* lpszString);
  int InsertString(int nIndex, const char* lpszString);
  // Returns the number of entries left, or CB_ERR.
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // -1 clears the selection (and the edit text); CB_ERR for a bad index.
  int SetCurSel(int nSelect);
  // The first entry after nStartAfter (-1: from the top, wrapping) that
  // begins with the text, ignoring case; selects it and returns its index.
  int SelectString(int nStartAfter, const char* lpszString);
  int FindString(int nStartAfter, const char* lpszString) const;
  // The first entry equal to the text, ignoring case.
  int FindStringExact(int nIndexStart, const char* lpszFind) const;
  int GetLBText(int nIndex, std::string& rString) const;
  std::string GetLBText(int nIndex) const;
  int GetLBTextLen(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  DWORD_PTR GetItemData(int nIndex) const;
  BOOL LimitText(int nMaxChars);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int nStartChar, int nEndChar);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;

  // The window text is the edit part's (or the selected entry's).
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  static void RegisterControlClass();

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};
