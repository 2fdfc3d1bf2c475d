#include "kinds/node/nodestg.h"

void RegisterNodeStgResources() {}

void OpenNodeStgView(CVrtNodeView*) {}
