#pragma once
// Emulated named pipes: a pipe name maps to a Unix-domain stream socket in
// the private endpoint folder (ipcemu.h): <folder>/pipe/<name>, where the
// name is the part after "\PIPE\", upper-cased (pipe names ignore case) and
// with every character outside A-Z 0-9 . _ - written as %XX.
//
// Accepted names: "\PIPE\<name>" and "\\.\PIPE\<name>" (the local machine).
// A pipe on another machine ("\\HOST\PIPE\<name>") is refused with
// EHOSTUNREACH: only local pipes exist here.
//
// A server's pending-connection queue stands for its pipe instances: when
// it is full every instance is busy, and the open waits for a free one for
// a bounded time, retrying the connect, as the system's wait for a named
// pipe would.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ipcemu.h"

namespace ipcemu {

// The socket path of a pipe name. Returns 0, EINVAL (not a pipe name),
// EHOSTUNREACH (a remote pipe) or ENAMETOOLONG.
int npSocketPath(const std::string& pipeName, std::string* path);

// How long npOpen waits for a busy pipe by default (the system's 20 s).
inline constexpr int kNpBusyWaitMs = 20000;

// Opens the pipe for reading and writing: a connected stream socket, or -1
// with *err set. A missing pipe (ENOENT) or one whose server is gone
// (ECONNREFUSED) fails at once; a busy pipe (EAGAIN) is retried until
// busyWaitMs have passed, or until keepWaiting, asked between the retries,
// gives up (ECANCELED).
int npOpen(const std::string& pipeName, int busyWaitMs, int* err, const KeepWaiting& keepWaiting = {});

// The server side: listens on a pipe name; acceptFd() hands out one
// connected stream per client. `instances` bounds the clients waiting to be
// accepted. The socket file is removed when the listener goes.
class NpListener : public Acceptor {
 public:
  static std::unique_ptr<NpListener> open(const std::string& pipeName, int instances, int* err);
  ~NpListener() override;
  const std::string& path() const { return path_; }

 private:
  NpListener(int fd, std::string path);
  std::string path_;
};

}  // namespace ipcemu
