// CListCtrl: the list control, in report mode (columns with a header).
//
// - Items may be inserted before any column exists. Their texts are either
//   stored, or supplied on demand (LPSTR_TEXTCALLBACK): the control then
//   asks its parent with LVN_GETDISPINFO each time it needs a text, and the
//   parent may point pszText at its own text or copy into the buffer.
//   Only painted cells are asked for, so long lists fill fast.
// - Selection (LVIS_SELECTED) and focus (LVIS_FOCUSED) are separate: one
//   item at most has the focus, with or without being selected.
// - Every change of an item's state, from the user or from code, sends
//   LVN_ITEMCHANGED (NMLISTVIEW: item, old and new state, uChanged
//   LVIF_STATE) to the parent. A change of many items at once (SetItemState
//   with -1, a click that clears a selection of several) is told once with
//   iItem -1.
// - GetSelectedCount is O(1); SortItems is a stable sort that stays safe
//   with a compare function that is not a consistent order.
// - Mouse: click, Ctrl+click (toggle), Shift+click (range); keys: arrows,
//   Home, End, Page Up/Down with Shift (range) or Ctrl (focus only),
//   Space/Ctrl+Space; every key is told first with LVN_KEYDOWN, focus
//   changes with NM_SETFOCUS/NM_KILLFOCUS. A header click sends
//   LVN_COLUMNCLICK. A double-click
//   reaches the control's own OnLButtonDblClk first; its default sends
//   NM_DBLCLK to the parent.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/wnd.h"

class CImageList;

inline constexpr const char* WC_LISTVIEW = "SysListView32";

// Styles.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Item masks, states and search flags.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

// Columns.
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

// Hit test.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL;

// GetItemRect.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;

// Notifications (WM_NOTIFY codes).
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

// The text of an item that its parent supplies on demand.
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list control: the item under the
// mouse (-1 for none) comes with the header.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  POINT ptAction;
};

using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

class CListCtrl : public CWnd {
 public:
  CListCtrl();
  ~CListCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ---- columns -------------------------------------------------------------
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, const std::string& heading, int nFormat = LVCFMT_LEFT,
                   int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL SetColumnWidth(int nCol, int cx);
  int GetColumnWidth(int nCol) const;
  // The width at which the column's header shows its heading whole (a
  // narrower column cuts it and ends it in an ellipsis).
  int GetHeaderFitWidth(int nCol) const;
  // The column's texts are numbers right-aligned in nPlaces places ("%8d"
  // for 8): each shows as a field that many digit widths wide, placed as
  // the column aligns it, so a text of another length ("<1") ends where the
  // numbers end. Blanks before a text are the field's; a text longer than
  // the field shows as it is. 0: plain texts (the default).
  BOOL SetColumnPlaces(int nCol, int nPlaces);
  int GetColumnPlaces(int nCol) const;
  int GetColumnCount() const;
  std::string GetColumnHeading(int nCol) const;

  // ---- items -----------------------------------------------------------------
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, const char* lpszItem);
  int InsertItem(int nItem, const char* lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, const char* lpszItem, UINT nState, UINT nStateMask,
                 int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  // Prepares the list for that many items (inserting them stays with the
  // caller); a long list then fills without growing as it goes.
  void SetItemCount(int nItems);
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItemText(int nItem, int nSubItem, const char* lpszText);
  // Sub-items 1 to nSubItems - 1 of an item take their texts from the
  // parent on demand: SetItemText with LPSTR_TEXTCALLBACK for each, in one
  // call (a long list is filled row by row).
  BOOL SetSubItemTextCallbacks(int nItem, int nSubItems);
  // Appends nItems items whose texts, sub-items 0 to nSubItems - 1, all
  // come from the parent on demand, the k-th with the item data dataOf(k)
  // and the image nFirstImage + k (none for all when nFirstImage is
  // negative): what InsertItem (LVIF_TEXT | LVIF_IMAGE
  // | LVIF_PARAM, LPSTR_TEXTCALLBACK) at the end and SetSubItemTextCallbacks
  // do for each, in one call (a long list filled at once). The index of the
  // first, or -1.
  int AppendCallbackItems(int nItems, int nSubItems, int nFirstImage, const std::function<LPARAM(int)>& dataOf);
  // The same, with dataOf called in the caller's own code: a long list is
  // filled without a call per item.
  template <class F>
  int AppendCallbackItemsOf(int nItems, int nSubItems, int nFirstImage, F&& dataOf);
  // The same for one item per element of data, data[k] the k-th's.
  int AppendCallbackItems(std::span<const LPARAM> data, int nSubItems, int nFirstImage);
  // The text as shown: stored, or asked from the parent for callback items.
  std::string GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, char* lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL SetItemImage(int nItem, int nImage);
  // Next item after nItem (-1: from the start) with the LVNI_* state
  // bits; -1 when none.
  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  // Puts the items in an order the caller worked out (as SortItems would
  // leave them): order[k] is the present index of the item that goes to
  // place k. FALSE, and nothing moves, unless it is a permutation.
  BOOL ReorderItems(const std::vector<int>& order);
  // The item data of every item, in the list's order (one call where a
  // long list would ask GetItemData item by item).
  std::vector<DWORD_PTR> GetAllItemData() const;
  // The same into a vector given (its room is used again).
  void GetAllItemData(std::vector<DWORD_PTR>& out) const;

  // ---- looks -------------------------------------------------------------------
  // The control does not own the list; the old one is returned.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL RedrawItems(int nFirst, int nLast);
  // Client coordinates of the control.
  BOOL GetItemRect(int nItem, RECT* lpRect, UINT nCode) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;

  static void RegisterControlClass();

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};

template <class F>
int CListCtrl::AppendCallbackItemsOf(int nItems, int nSubItems, int nFirstImage, F&& dataOf) {
  if (nItems < 0) return -1;
  // The data go to the list a batch at a time from the stack: no call per
  // item, and no buffer as long as the list.
  constexpr int kBatch = 512;
  LPARAM batch[kBatch];
  int first = -1;
  int k = 0;
  do {
    const int m = std::min(kBatch, nItems - k);
    for (int j = 0; j < m; ++j) batch[j] = dataOf(k + j);
    const int at = AppendCallbackItems(std::span<const LPARAM>(batch, static_cast<std::size_t>(m)), nSubItems,
                                       nFirstImage < 0 ? -1 : nFirstImage + k);
    if (at < 0) return -1;
    if (k == 0) first = at;
    k += m;
  } while (k < nItems);
  return first;
}

// A column width in pixels of the system font the program's lists were
// laid out for, in pixels of the font the lists show here: scaled by the
// ratio of the two fonts' average character widths, as dialog units are.
int ScaleColumnWidth(int cx);

// Makes the common controls (list, tree, tab, combo box, spin button and
// status bar) known to dialog templates by their window class names.
// Harmless to call more than once.
void InitCommonControls();
