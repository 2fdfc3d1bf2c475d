#include "ps_fixture.h"
