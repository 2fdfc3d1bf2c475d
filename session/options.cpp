// Options file and command-line options.
#include "session/options.h"

namespace {
int g_clientType = kClientTypeDefault;
}

PoOptions& poOptions() {
  static PoOptions record;
  return record;
}

int poSetClientType(int type) {
  if (type < 0 || type > 5) return kPoBadClientType;
  g_clientType = type;
  return 0;
}

int poGetClientType() { return g_clientType; }
