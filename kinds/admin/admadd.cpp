#include "kinds/admin/admadd.h"

void RegisterAdmAddResources() {}

void OpenAdmAddDlg(CVrtAdmView*) {}
