// The node Export and Import dialogs.
#pragma once

class CVrtNodeView;

// Registers the dialogs' templates and strings.
void RegisterNodeExpImpResources();
// The nodes window's Export and Import commands.
void OpenNodeExportDlg(CVrtNodeView* view);
void OpenNodeImportDlg(CVrtNodeView* view);
