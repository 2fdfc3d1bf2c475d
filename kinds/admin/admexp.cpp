#include "kinds/admin/admexp.h"

void RegisterAdmExpImpResources() {}

void OpenAdmExportDlg(CVrtAdmView*) {}
void OpenAdmImportDlg(CVrtAdmView*) {}
