#include "kinds/node/nodeexp.h"

void RegisterNodeExpImpResources() {}

void OpenNodeExportDlg(CVrtNodeView*) {}
void OpenNodeImportDlg(CVrtNodeView*) {}
