#pragma once
// The byte streams the test server talks over. A listener hands out one
// Connection per client; the protocol handler only sees Connection, so any
// transport whose accept yields a Connection (TCP/IP here; emulated named
// pipes, NetBIOS or IPX elsewhere) feeds the same handler.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testserver {

class Connection {
 public:
  virtual ~Connection() = default;
  // Reads exactly n bytes; false on end of stream, error or time-out.
  virtual bool readExact(uint8_t* p, size_t n) = 0;
  // Writes all n bytes; false when the peer is gone.
  virtual bool writeAll(const uint8_t* p, size_t n) = 0;
  // Ends the stream at once; a blocked read or write returns false.
  // Safe to call from another thread and more than once.
  virtual void shutdown() = 0;
  // A short description of the peer for the record ("127.0.0.1:53422").
  virtual std::string peer() const = 0;
};

class Listener {
 public:
  virtual ~Listener() = default;
  // Waits for the next client; nullptr once the listener is closed.
  virtual std::unique_ptr<Connection> accept() = 0;
  // Stops accept() from any thread; later accepts return nullptr.
  virtual void close() = 0;
  // A short description of where it listens ("127.0.0.1:41234").
  virtual std::string where() const = 0;
};

// A connected stream socket as a Connection; it owns `fd`. idleSeconds
// bounds every read and write (0: no bound). TCP/IP and the emulated
// transports (loopback sockets underneath) share it.
std::unique_ptr<Connection> socketConnection(int fd, std::string peer, int idleSeconds);

// TCP/IP on the loopback interface (or `address`). Port 0 picks a free
// port; port() tells which. idleSeconds bounds every read of a connection
// (0: no bound). Returns nullptr with `error` set when the port cannot be
// bound.
class TcpListener : public Listener {
 public:
  static std::unique_ptr<TcpListener> open(uint16_t port, std::string* error, int idleSeconds = 0,
                                           const std::string& address = "127.0.0.1");
  ~TcpListener() override;
  std::unique_ptr<Connection> accept() override;
  void close() override;
  std::string where() const override;
  uint16_t port() const { return port_; }

 private:
  TcpListener(int fd, uint16_t port, int idleSeconds, std::string address);
  int fd_;
  int wakeRead_ = -1, wakeWrite_ = -1;  // a pipe that wakes accept() on close()
  uint16_t port_;
  int idle_;
  std::string address_;
};

// A loopback TCP port where a connect is never answered: it listens with
// the smallest backlog, fills that backlog with connections of its own and
// never accepts, so the system drops every further connection request and
// a client's connect waits. Port 0 picks a free port. nullptr with `error`
// set when it cannot be set up.
class TcpBlackhole {
 public:
  static std::unique_ptr<TcpBlackhole> open(uint16_t port, std::string* error);
  ~TcpBlackhole();
  TcpBlackhole(const TcpBlackhole&) = delete;
  TcpBlackhole& operator=(const TcpBlackhole&) = delete;
  uint16_t port() const { return port_; }

 private:
  TcpBlackhole(int fd, uint16_t port) : fd_(fd), port_(port) {}
  int fd_;
  uint16_t port_;
  std::vector<int> fillers_;
};

// The emulated transports (platform/ipcemu*.h): a named pipe
// ("\\PIPE\\VRTSERV"), a NetBIOS name ("VORNSERV1") or an IPX address
// (4-byte network and 6-byte node number) and socket. The client reaches
// them with COMMMETHOD NAMEDPIPES, NETBIOS or IPXSPX. Each returns nullptr
// with `error` set when the endpoint cannot be claimed (EADDRINUSE while
// another server holds it).
std::unique_ptr<Listener> openPipeListener(const std::string& pipeName, std::string* error, int idleSeconds = 0);
std::unique_ptr<Listener> openNetbiosListener(const std::string& name, std::string* error, int idleSeconds = 0);
std::unique_ptr<Listener> openIpxListener(const uint8_t address[10], const uint8_t socket[2], std::string* error,
                                          int idleSeconds = 0);

}  // namespace testserver
