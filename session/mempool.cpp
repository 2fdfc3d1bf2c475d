// Memory pools and tracked allocation.
#include "session/mempool.h"
