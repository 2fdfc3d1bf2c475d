// The product-information dialog (Help > Product Information...).
#pragma once

#include "client/helpmap.h"

class CAboutDlg : public CVrtHelpDialog {
 public:
  static constexpr UINT IDD = 100;
  explicit CAboutDlg(CWnd* pParent = nullptr);

  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;
};
