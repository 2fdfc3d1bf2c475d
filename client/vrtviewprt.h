// The print-to-file dialog of every list window: the kind's column table
// gives the labels (its print labels, else the column titles), the rows
// are the list's items in display order, all or the selected ones.
#pragma once

#include <string>
#include <vector>

#include "client/prtdlg.h"

class CVrtListView;

class CVrtListPrtDlg : public CVrtPrtDlg {
 public:
  static constexpr UINT kStrPrintToFile = 501;  // " - Print to File"

  explicit CVrtListPrtDlg(CVrtListView* pView, CWnd* pParent = nullptr);

  // The base's set-up; the kind's caption; all rows when every item is
  // selected (an empty list too), else the selected ones.
  BOOL OnInitDialog() override;
  std::int16_t PrintCNR(std::int16_t rows, FILE* file, const std::string& sep) override;

  // The labels and the texts of the printed items (1 all, 2 selected).
  std::vector<std::string> Labels() const;
  std::vector<std::vector<std::string>> Rows(std::int16_t rows) const;

 private:
  CVrtListView* m_pView;
  std::string m_strTitle;
};
