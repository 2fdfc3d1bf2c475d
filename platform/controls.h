// The basic controls: CEdit, CButton, CStatic, CListBox. Each notifies its
// parent with WM_COMMAND (MAKEWPARAM(id, code), handle): EN_SETFOCUS,
// EN_KILLFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT; BN_CLICKED; STN_CLICKED;
// LBN_SELCHANGE, LBN_DBLCLK.
//
// Edit controls: every change of the text, from typing, pasting or code
// (SetWindowText, ReplaceSel, SetSel+Clear), sends EN_UPDATE then EN_CHANGE
// synchronously, before the call returns; setting the same text again
// notifies too. Typed characters arrive as WM_CHAR (OnChar): a derived class
// filters them by not passing a character on to CEdit::OnChar. A paste
// (Ctrl+V, Shift+Ins, WM_PASTE) sends every pasted character through OnChar
// and inserts only the characters that passed, as one change.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wnd.h"

class CEdit : public CWnd {
 public:
  CEdit();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);  // MAKELONG(start, end); -1 end = all
  void GetSel(int& nStartChar, int& nEndChar) const;
  DWORD GetSel() const;
  void ReplaceSel(const std::string& text, BOOL bCanUndo = FALSE);
  void LimitText(int nChars = 0);  // 0: no limit of ours
  void SetLimitText(UINT nMax) { LimitText(static_cast<int>(nMax)); }
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  void SetPasswordChar(char ch);  // 0: shows the text
  int GetLineCount() const;
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  BOOL CanUndo() const;
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};

class CButton : public CWnd {
 public:
  CButton();
  BOOL Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID);
  int GetCheck() const;  // 0, 1, 2
  void SetCheck(int nCheck);
  UINT GetState() const;  // 0x0003 check bits, 0x0004 pushed, 0x0008 focus
  void SetState(BOOL bHighlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  HICON SetIcon(HICON hIcon);
  // Presses the button as a click does (BN_CLICKED to the parent).
  void Click();

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};

class CStatic : public CWnd {
 public:
  CStatic();
  BOOL Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID = 0xFFFF);
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};

class CListBox : public CWnd {
 public:
  CListBox();
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const;
  int AddString(const std::string& text);  // sorted lists insert in order; returns the index
  // AddString of each text in turn, in one change of the list where a
  // sorted list is empty or they all sort after its items (a long list
  // filled at once), with data[i] as the item data of texts[i] when data
  // has one value per text. The number of items.
  int AddStrings(std::span<const std::string_view> texts, std::span<const DWORD_PTR> data = {});
  int AddStrings(const std::vector<std::string>& texts, std::span<const DWORD_PTR> data = {});
  int InsertString(int nIndex, const std::string& text);  // -1: at the end
  int DeleteString(UINT nIndex);  // remaining count, or LB_ERR
  void ResetContent();
  int GetText(int nIndex, std::string& text) const;  // length, or LB_ERR
  std::string GetText(int nIndex) const;
  int GetTextLen(int nIndex) const;
  // Searches from after nStartAfter (-1: from the start), wrapping, without
  // regard to case. FindString matches a prefix.
  int FindString(int nStartAfter, const std::string& text) const;
  int FindStringExact(int nStartAfter, const std::string& text) const;
  int SelectString(int nStartAfter, const std::string& text);

  // Single selection
  int GetCurSel() const;  // LB_ERR when none
  int SetCurSel(int nSelect);  // -1 clears
  // Multiple selection
  int GetSel(int nIndex) const;  // >0 selected, 0 not, LB_ERR
  int SetSel(int nIndex, BOOL bSelect = TRUE);  // -1: every item
  int GetSelCount() const;
  int GetSelItems(int nMaxItems, int* rgIndex) const;
  std::vector<int> GetSelItems() const;
  int SelItemRange(BOOL bSelect, int nFirst, int nLast);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  int GetCaretIndex() const;
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR data);
  // The height in pixels of every item, whatever its text.
  int GetItemHeight(int nIndex) const;
  // The height in pixels of a box that shows nItems items whole: theirs,
  // the frame's and, with WS_HSCROLL, the horizontal scroll bar's.
  int HeightOfItems(int nItems) const;
  // The width in pixels across which a box with a horizontal scroll bar
  // (WS_HSCROLL) scrolls its items sideways (0, the start: none): a text
  // as wide as the extent can be scrolled into view whole. The bar shows
  // while the extent is wider than the box.
  void SetHorizontalExtent(int cxExtent);
  int GetHorizontalExtent() const;
  // The width in pixels of a text in the list's font.
  int GetTextExtent(const std::string& text) const;
  // The width in pixels of the widest of the texts in the list's font, in
  // time linear in their bytes: a few of a long list are measured, the
  // rest estimated from their characters' widths. Where more than a few
  // are as wide as the widest but in their kerning (names alike but in
  // their digits), a little more: their characters' widths and one more.
  int GetTextExtent(std::span<const std::string_view> texts) const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};
