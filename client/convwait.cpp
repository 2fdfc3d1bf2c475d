// The windowed client's wait hook: pump, box, cancel.
#include "client/convwait.h"

#include "platform/waitbox.h"
#include "session/commwait.h"

namespace vrt {

namespace {

ServerWaitSettings g_settings;

// Never destroyed: the box's window is gone once each wait ends, and the
// object must not outlive the window layer's own teardown order.
ServerWaitBox& Box() {
  static ServerWaitBox* box = new ServerWaitBox;
  return *box;
}

CommWaitAnswer Waiting(std::chrono::milliseconds waited) {
  static int depth = 0;
  // A wait started from inside the pump (it runs timers) only waits.
  if (depth > 0) return CommWaitAnswer::Continue;
  ++depth;
  ServerWaitBox& box = Box();
  if (!box.Shown() && waited >= g_settings.boxDelay) box.Show();
  box.Pump();
  const bool cancelled = box.Cancelled();
  if (cancelled) box.Close();
  --depth;
  return cancelled ? CommWaitAnswer::Cancel : CommWaitAnswer::Continue;
}

void Done() { Box().Reset(); }

}  // namespace

void InstallServerWait() { commSetWaitHook(CommWaitHook{Waiting, Done}); }

void SetServerWaitSettings(const ServerWaitSettings& settings) { g_settings = settings; }

const ServerWaitSettings& GetServerWaitSettings() { return g_settings; }

}  // namespace vrt
