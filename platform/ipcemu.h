#pragma once
// Shared parts of the emulated Windows transports (named pipes, NetBIOS,
// IPX/SPX) on POSIX: the private folder that holds their endpoints, the
// small endpoint tables that map a transport address to a loopback TCP
// port, loopback TCP helpers and a listening socket whose accept can be
// stopped from another thread. Plain C++, no Qt.
//
// Folder: $XDG_RUNTIME_DIR/vrt-ipc when that variable names a folder, else
// /tmp/vrt-ipc-<uid>. It is created owner-only (0700); a folder that
// belongs to another user or is open to others is refused (EACCES), so no
// other account can plant or read an endpoint.
//
// Tables: <folder>/<table>/<key>, one small file per entry holding the
// decimal loopback port. Keys are hexadecimal, so no name can reach outside
// its table.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ipcemu {

// The folder of the endpoints, and an override (tests; "" restores the
// default).
std::string baseDir();
void setBaseDir(const std::string& dir);

// Makes sure `dir` exists, belongs to this user and is open to nobody else.
// Returns 0 or an errno value.
int ensurePrivateDir(const std::string& dir);

// Upper-case hexadecimal of the bytes.
std::string hexKey(const void* bytes, std::size_t n);

// Endpoint tables. tablePut replaces an entry atomically; tableGet answers
// ENOENT for a missing entry; tableRemove removes the entry only while it
// still names `port` (a newer listener keeps its own).
int tablePut(const char* table, const std::string& key, std::uint16_t port);
int tableGet(const char* table, const std::string& key, std::uint16_t* port);
void tableRemove(const char* table, const std::string& key, std::uint16_t port);
// Enters `key` for a new listener on `port`: EADDRINUSE while the listener
// of an existing entry still answers (an entry left by a server that is
// gone is taken over), else as tablePut.
int tableClaim(const char* table, const std::string& key, std::uint16_t port);

// A listener on a loopback port entered in a table: the listening socket
// (or -1 with *err set) and its port.
int listenAndClaim(const char* table, const std::string& key, std::uint16_t* port, int* err);

// A TCP socket listening on 127.0.0.1 at a free port (stored in *port).
// Returns the socket or -1 with *err set.
int listenLoopbackTcp(std::uint16_t* port, int backlog, int* err);

// A client's waits (connect, a busy pipe) may be given a question asked
// between slices of kWaitSliceMs: false gives the wait up (ECANCELED).
using KeepWaiting = std::function<bool()>;
inline constexpr int kWaitSliceMs = 50;

// Connects `fd` (a TCP socket) to 127.0.0.1:port, waiting at most timeoutMs
// (0: as long as the system does). Returns 0, or -1 with *err set
// (ECONNREFUSED, ETIMEDOUT, ECANCELED...). The socket is left blocking.
int connectLoopbackTcp(int fd, std::uint16_t port, int timeoutMs, int* err, const KeepWaiting& keepWaiting = {});

// Waits until fd is readable (events POLLIN) or writable (POLLOUT) for at
// most timeoutMs (negative: no limit). 1 ready, 0 timed out, -1 error
// (errno ECANCELED when keepWaiting gave up).
int waitFd(int fd, short events, int timeoutMs, const KeepWaiting& keepWaiting = {});

// Writes all n bytes (no SIGPIPE). Returns true, or false with errno set.
bool writeAll(int fd, const void* data, std::size_t n);
// Reads exactly n bytes. 1 done, 0 end of stream before the first byte,
// -1 error or end of stream in the middle (errno set; ECONNRESET for the
// latter).
int readExact(int fd, void* data, std::size_t n);

// A listening socket whose accept() another thread may stop with close().
class Acceptor {
 public:
  explicit Acceptor(int listenFd);
  virtual ~Acceptor();
  Acceptor(const Acceptor&) = delete;
  Acceptor& operator=(const Acceptor&) = delete;

  // Waits for the next connection: a connected socket, or -1 once closed
  // (or on a failure, errno set).
  int acceptFd();
  // Stops acceptFd() from any thread; later calls return -1 at once.
  void close();
  bool closed() const { return closed_.load(); }

 private:
  int fd_;
  int wake_[2] = {-1, -1};
  std::atomic<bool> closed_{false};
};

}  // namespace ipcemu
