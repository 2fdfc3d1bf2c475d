// The administrators' Export and Import dialogs.
#pragma once

class CVrtAdmView;

// Registers the dialogs' templates and strings.
void RegisterAdmExpImpResources();
// The list window's Export and Import commands.
void OpenAdmExportDlg(CVrtAdmView* view);
void OpenAdmImportDlg(CVrtAdmView* view);
