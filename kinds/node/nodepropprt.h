// Prints the properties of the node of an open Properties sheet, as its
// pages stand, to a text file.
#pragma once

#include <string>

#include "client/prtdlg.h"

class CNodePropDlg;

class CVrtNodePropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtNodePropPrtDlg(CNodePropDlg* pOwner);
  std::string m_strTitle;
  CNodePropDlg* m_pOwner;
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;
};
