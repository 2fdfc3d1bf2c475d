#include "kinds/node/nodeprop.h"

void RegisterNodePropResources() {}

CWnd* CreateNodePropDlg(CVrtNodeView*, CVrtRow&, int) { return nullptr; }

void OpenNodeAddDlg(CVrtNodeView*) {}
