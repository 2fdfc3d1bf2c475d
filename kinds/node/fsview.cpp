#include "kinds/node/fsview.h"

void RegisterFSKind() {}
