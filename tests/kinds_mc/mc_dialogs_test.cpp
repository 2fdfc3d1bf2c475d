#include "mc_fixture.h"
