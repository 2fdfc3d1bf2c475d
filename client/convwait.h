// The client's side of a wait for the server: while the session library
// waits (session/commwait.h), the windows keep repainting, and once the
// wait has gone on for a while a small box says that the program is waiting
// for the server, with a Cancel. A cancelled wait fails in the session
// library as a lost connection would; the conversation layer then ends the
// session, says that the answer was cancelled and signs on again with the
// next command (a cancelled logon brings the logon dialog back).
#pragma once

#include <chrono>

namespace vrt {

struct ServerWaitSettings {
  // How long a wait goes on before the box comes.
  std::chrono::milliseconds boxDelay{1000};
};

// Installs the wait hook of the windowed client (again: the same hook is
// put it back). The settings may be changed at any time.
void InstallServerWait();
void SetServerWaitSettings(const ServerWaitSettings& settings);
const ServerWaitSettings& GetServerWaitSettings();

}  // namespace vrt
