// The client's side of a wait for the server: while the session library
// waits (session/commwait.h), the windows keep repainting, and once the
// wait has gone on for a while a small box says that the program is waiting
// for the server, with a Cancel. A cancelled wait ends as a lost
// connection, which the conversation layer handles as it always does (its
// message, and a re-logon on the next command or the logon dialog).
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
