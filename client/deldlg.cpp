/*
 * Builds the delete confirmation dialog: the window comes up with its list box enlarged where
 * needed, and both FillList overloads end in FillNameList, which adds the names and sets how far
 * the list scrolls sideways. The class reaches the list through GetList, whose null answer turns
 * filling and resizing into no-ops and ListedNames into an empty result.
 */
#include "client/deldlg.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/ddx.h"

namespace {

constexpr int kStaticObjects = 1946;
constexpr int kListObjects = 1947;
constexpr int kHelpDel = 1950;
constexpr int kCheckDiscard = 1951;

}  // namespace

CVrtDelDlg::CVrtDelDlg(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, kHelpDel) {
  m_helpMap.AddHelpId(kListObjects, 0x8000079B);
  m_helpMap.AddHelpId(kCheckDiscard, 0x8000079F);
  m_helpMap.AddHelpId(IDOK, 0x8000079C);
  m_helpMap.AddHelpId(IDCANCEL, 0x8000079D);
  m_helpMap.AddHelpId(kHelpDel, 0x8000079E);
}

// Children are placed in the dialog's client coordinates, hence the ScreenToClient calls, while
// the dialog frame itself is moved in screen coordinates.
void ShowItemsWhole(CDialog& dlg, CListBox& list, int items) {
  CRect box;
  list.GetWindowRect(&box);
  dlg.ScreenToClient(&box);
  const int grow = list.HeightOfItems(items) - box.Height();
  if (grow <= 0) return;
  for (CWnd* c : dlg.GetChildren()) {
    if (c == &list) continue;
    CRect r;
    c->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    // Here box still holds the list's old bounds. With a list from 30 to 100 that needs a height
    // of 110, grow is 40: a button at top 110 goes to 150, while a control beside the list at top
    // 90 stays.
    if (r.top >= box.bottom) c->MoveWindow(r.left, r.top + grow, r.Width(), r.Height());
  }
  list.MoveWindow(box.left, box.top, box.Width(), box.Height() + grow);
  CRect frame;
  dlg.GetWindowRect(&frame);
  dlg.MoveWindow(frame.left, frame.top, frame.Width(), frame.Height() + grow);
}

BOOL CVrtDelDlg::OnInitDialog() {
  const BOOL result = CVrtHelpDialog::OnInitDialog();
  if (CListBox* list = GetList()) ShowItemsWhole(*this, *list, kDelListItems);
  return result;
}

void CVrtDelDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kStaticObjects, m_strObjects);
  DDX_Check(pDX, kCheckDiscard, m_bDiscardData);
}

LRESULT CVrtDelDlg::OnHelpHitTest(WPARAM, LPARAM lParam) { return HelpHitTestAt(lParam); }

CListBox* CVrtDelDlg::GetList() const { return dynamic_cast<CListBox*>(GetDlgItem(kListObjects)); }

void FillNameList(CListBox& list, std::span<const std::string_view> names, std::span<const DWORD_PTR> data) {
  // The extent set after this never shrinks: with 300 already there, new names at most 220 wide
  // leave it at 300, so names from an earlier fill still scroll to their ends.
  list.AddStrings(names, data);
  // Names alike in their beginnings are told apart by their ends: the
  // widest can be scrolled into view whole.
  list.SetHorizontalExtent(std::max(list.GetHorizontalExtent(), list.GetTextExtent(names)));
}

void CVrtDelDlg::FillList(std::span<const std::string_view> names, std::span<const DWORD_PTR> data) {
  if (CListBox* list = GetList()) FillNameList(*list, names, data);
}

void CVrtDelDlg::FillList(const std::vector<std::string>& names, std::span<const DWORD_PTR> data) {
  // The views borrow the strings in names, so they are good only for this call.
  const std::vector<std::string_view> views(names.begin(), names.end());
  FillList(std::span<const std::string_view>(views), data);
}

std::vector<std::string> CVrtDelDlg::ListedNames() const {
  std::vector<std::string> out;
  CListBox* list = GetList();
  if (list == nullptr) return out;
  for (int i = 0; i < list->GetCount(); ++i) {
    out.push_back(list->GetText(i));
  }
  return out;
}

void CVrtDelDlg::ShowDiscardData(BOOL show) {
  if (CWnd* box = GetDlgItem(kCheckDiscard)) box->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
