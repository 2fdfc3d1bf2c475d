/*
 * Holds the one driver pointer, null until set and not owned.
 */
#include "platform/driverhooks.h"

namespace vrt::gui {

namespace {
DriverHooks* g_driver = nullptr;
}  // namespace

DriverHooks* Driver() { return g_driver; }

void SetDriver(DriverHooks* hooks) { g_driver = hooks; }

}  // namespace vrt::gui
