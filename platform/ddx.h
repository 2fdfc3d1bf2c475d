// Dialog data exchange: moves values between a dialog's members and its
// controls (m_bSaveAndValidate FALSE: members to controls; TRUE: controls to
// members, with checks). A failed check calls Fail(), which ends the
// exchange: UpdateData returns FALSE and the control last prepared gets the
// focus (an edit control with its text selected).
#pragma once

#include <string>

#include "platform/wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;

  // The control with that id (must exist); remembered as the last control.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange as failed; does not return.
  [[noreturn]] void Fail();
};

// Thrown by Fail and caught by UpdateData; client code never sees it.
struct CUserException {};

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Check box state: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Radio group starting at nIDC (the control with the group start): index of
// the checked button, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Binds the control to a window object (once; later calls do nothing).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// List box: selected index / selected text.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, std::string& value);

// Limits the edit control (members to controls) or checks the length
// (controls to members; failure: message box, Fail).
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
