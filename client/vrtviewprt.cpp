/*
 * Prints a list window's table to a file, driven by the columns of the kind's descriptor.
 * OnInitDialog sets the caption and the starting choice between all and selected rows; PrintCNR
 * gathers labels, cell texts and header-width flags and hands them to vrt::PrtWriteTable. All
 * three follow the descriptor's column order, so entry c of each belongs to column c.
 */
#include "client/vrtviewprt.h"

#include "client/vrtview.h"
#include "platform/resource.h"

CVrtListPrtDlg::CVrtListPrtDlg(CVrtListView* pView, CWnd* pParent) : CVrtPrtDlg(pParent), m_pView(pView) {}

BOOL CVrtListPrtDlg::OnInitDialog() {
  CVrtPrtDlg::OnInitDialog();
  const vrt::list::KindDesc& k = m_pView->Desc();
  // Without a caption of its own: the print title and " - Print to File".
  m_strTitle = k.printCaptionId != 0 ? AfxLoadString(k.printCaptionId)
                                     : AfxLoadString(k.printTitleId) + AfxLoadString(kStrPrintToFile);
  SetWindowText(m_strTitle);
  const CListCtrl& list = m_pView->m_listCtrl;
  // An empty list has both counts 0 and so starts as 1; 3 selected of 12 gives 2.
  m_nRows = static_cast<int>(list.GetSelectedCount()) == list.GetItemCount() ? 1 : 2;
  UpdateData(FALSE);
  return TRUE;
}

std::vector<std::string> CVrtListPrtDlg::Labels() const {
  std::vector<std::string> out;
  for (const vrt::list::ColumnDesc& c : m_pView->Desc().columns) {
    out.push_back(AfxLoadString(c.printLabelId != 0 ? c.printLabelId : c.titleId));
  }
  return out;
}

std::vector<std::vector<std::string>> CVrtListPrtDlg::Rows(std::int16_t rows) const {
  std::vector<std::vector<std::string>> out;
  const CListCtrl& list = m_pView->m_listCtrl;
  const std::size_t cols = m_pView->Desc().columns.size();
  for (int i = 0; i < list.GetItemCount(); ++i) {
    if (rows == 2 && (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    const CVrtRow* row = m_pView->RowOfItem(i);
    // An item without a row is left out, so the result can be shorter than the list.
    if (row == nullptr) continue;
    std::vector<std::string> texts;
    for (std::size_t c = 0; c < cols; ++c) texts.push_back(row->Text(c));
    out.push_back(std::move(texts));
  }
  return out;
}

std::int16_t CVrtListPrtDlg::PrintCNR(std::int16_t rows, FILE* file, const std::string& sep) {
  const UINT titleId = m_pView->Desc().printTitleId;
  std::vector<bool> headerWidth;
  for (const vrt::list::ColumnDesc& c : m_pView->Desc().columns) headerWidth.push_back(c.printHeaderWidth);
  vrt::PrtWriteTable(file, titleId != 0 ? AfxLoadString(titleId) : std::string(), Labels(), Rows(rows),
                     m_bFormatted != 0, sep, headerWidth);
  return 0;
}
