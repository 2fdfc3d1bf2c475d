// Prints the properties of the administrator of an open Properties sheet,
// as they stand on its pages, to a text file.
#pragma once

#include "client/prtdlg.h"

class CAdmPropDlg;

class CVrtAdmPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtAdmPropPrtDlg(CAdmPropDlg* pOwner);
  CAdmPropDlg* m_pOwner;
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;
};
