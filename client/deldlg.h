// The delete confirmation base (template 150): the object kind above a list
// of the objects to delete, and a "Discard data" check box that derived
// dialogs may show. Derived dialogs fill the list, set the caption and send
// their delete commands in their OK handler before calling the base's.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/helpmap.h"

class CListBox;

// The least number of names the list of a Delete dialog shows whole.
inline constexpr int kDelListItems = 8;

// Makes a laid-out dialog's list box tall enough to show that many items
// whole, with its horizontal scroll bar when it has one: what stands below
// the list moves down and the dialog grows by as much. A list as tall
// already stays as it is.
void ShowItemsWhole(CDialog& dlg, CListBox& list, int items);

// Adds the names to a Delete dialog's list (sorted by the list itself), at
// once; with one value of data per name, each item's data. The list
// scrolls sideways as far as the widest name it holds.
void FillNameList(CListBox& list, std::span<const std::string_view> names, std::span<const DWORD_PTR> data = {});

class CVrtDelDlg : public CVrtHelpDialog {
 public:
  enum { IDD = 150 };
  explicit CVrtDelDlg(CWnd* pParent = nullptr);

  std::string m_strObjects;  // static 1946, such as "Nodes"
  int m_bDiscardData = 0;    // check box 1951, hidden unless shown

  // The list shows at least kDelListItems names whole.
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The context of the control under the pointer, or 0.
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;

  // The list box 1947 (once the window exists).
  CListBox* GetList() const;
  // Adds the names to the list (sorted by the list itself), at once; with
  // one value of data per name, each item's data. The list scrolls
  // sideways as far as the widest name it holds.
  void FillList(std::span<const std::string_view> names, std::span<const DWORD_PTR> data = {});
  void FillList(const std::vector<std::string>& names, std::span<const DWORD_PTR> data = {});
  // The names in the list, in list order.
  std::vector<std::string> ListedNames() const;
  // Shows or hides the "Discard data" check box.
  void ShowDiscardData(BOOL show);
};
