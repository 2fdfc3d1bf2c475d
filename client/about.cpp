// The product-information dialog.
#include "client/about.h"

// The dialog has no Help button of its own (id 0 names no control).
CAboutDlg::CAboutDlg(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, 0) {
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 4033);
}

LRESULT CAboutDlg::OnHelpHitTest(WPARAM, LPARAM lParam) { return HelpHitTestAt(lParam); }
