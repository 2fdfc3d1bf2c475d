// Sources above the window layer: the standard headers and the window
// layer's classes (no toolkit header reaches them).
#pragma once

#include "cmake/pch/std.h"

#include "platform/app.h"
#include "platform/cmdtarget.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/dialog.h"
#include "platform/docview.h"
#include "platform/listctrl.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/settings.h"
#include "platform/statusbar.h"
#include "platform/tabctrl.h"
#include "platform/winconst.h"
#include "platform/wintypes.h"
#include "platform/wnd.h"
