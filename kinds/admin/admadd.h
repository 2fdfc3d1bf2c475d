// The Add Administrator sheet.
#pragma once

class CVrtAdmView;

// Registers the sheet's dialog templates and strings.
void RegisterAdmAddResources();
// The list window's Add command: opens the sheet, empty or modelled on the
// selected administrator.
void OpenAdmAddDlg(CVrtAdmView* view);
