/*
 * Provides the TCP side of the server: blocking connections, a listener whose wait can be
 * interrupted, and a port that leaves clients hanging in connect. TcpListener::open() prepares the
 * socket and a wake pipe, accept() polls both and wraps each new descriptor through
 * socketConnection(), and close() writes to the pipe from another thread. Descriptors belong to
 * the objects and are released in their destructors, so an object must outlive the threads using
 * it.
 */
#include "tools/testserver/transport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testserver {

namespace {

// Owns the descriptor. Reads and writes block until the full count is done; shutdown() from
// another thread makes a blocked call return, which is how a waiting handler is released.
class SocketConnection : public Connection {
 public:
  SocketConnection(int fd, std::string peer) : fd_(fd), peer_(std::move(peer)) {}
  ~SocketConnection() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool readExact(uint8_t* p, size_t n) override {
    while (n > 0) {
      ssize_t got = ::recv(fd_, p, n, 0);
      if (got < 0 && errno == EINTR) continue;
      // Zero means the peer has ended its side; a negative value covers errors and an expired idle
      // limit. Bytes read before that stay in the buffer, so after false its content is
      // incomplete.
      if (got <= 0) return false;
      p += got;
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  bool writeAll(const uint8_t* p, size_t n) override {
    while (n > 0) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
      // by default end the whole process.
      ssize_t put = ::send(fd_, p, n, MSG_NOSIGNAL);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      p += put;
      n -= static_cast<size_t>(put);
    }
    return true;
  }

  // shutdown() rather than close(): the descriptor stays ours until the
  // destructor, so another thread can never hit a reused number.
  void shutdown() override { ::shutdown(fd_, SHUT_RDWR); }

  std::string peer() const override { return peer_; }

 private:
  int fd_;
  std::string peer_;
};

std::string endpoint(const sockaddr_in& a) {
  char host[INET_ADDRSTRLEN] = "?";
  ::inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
  // The port is stored in network byte order: bytes 1F 90 become 8080.
  return std::string(host) + ":" + std::to_string(ntohs(a.sin_port));
}

}  // namespace

std::unique_ptr<Connection> socketConnection(int fd, std::string peer, int idleSeconds) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // harmless failure off TCP
  // The limit applies to each recv or send call, not to a whole message: with 5 seconds, a client
  // sending one byte every 4 seconds stays connected.
  if (idleSeconds > 0) {
    timeval tv{idleSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  return std::make_unique<SocketConnection>(fd, std::move(peer));
}

std::unique_ptr<TcpListener> TcpListener::open(uint16_t port, std::string* error, int idleSeconds,
                                               const std::string& address) {
  auto failWith = [&](const char* what, int fd) -> std::unique_ptr<TcpListener> {
    // The error text is built before close(), which could change errno.
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return nullptr;
  };
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) {
    // inet_pton returns 0 for malformed text without setting errno, so a value is set for the
    // message.
    errno = EINVAL;
    return failWith("listen address", -1);
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return failWith("socket", -1);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return failWith("bind", fd);
  if (::listen(fd, 64) != 0) return failWith("listen", fd);
  socklen_t len = sizeof a;
  // Reads back the bound address, since with port 0 the system has picked the number.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return failWith("getsockname", fd);
  std::unique_ptr<TcpListener> l(new TcpListener(fd, ntohs(a.sin_port), idleSeconds, address));
  int pipeFds[2];
  // From here the listener object owns fd, so a failure passes -1 and leaves the closing to its
  // destructor.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return failWith("pipe", -1);
  l->wakeRead_ = pipeFds[0];
  l->wakeWrite_ = pipeFds[1];
  return l;
}

std::unique_ptr<TcpBlackhole> TcpBlackhole::open(uint16_t port, std::string* error) {
  auto failWith = [&](const char* what, int fd) -> std::unique_ptr<TcpBlackhole> {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return nullptr;
  };
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return failWith("socket", -1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return failWith("bind", fd);
  // Nothing ever accepts from this socket, so its smallest queue stays full once the fillers
  // occupy it.
  if (::listen(fd, 0) != 0) return failWith("listen", fd);
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return failWith("getsockname", fd);
  std::unique_ptr<TcpBlackhole> b(new TcpBlackhole(fd, ntohs(a.sin_port)));
  // Connect until one connection is not completed: the backlog is full.
  for (int i = 0; i < 16; ++i) {
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (c < 0) return failWith("socket", -1);
    // Stored before connecting, so the destructor closes it on every later return.
    b->fillers_.push_back(c);
    if (::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS)
      return failWith("connect", -1);
    pollfd p{c, POLLOUT, 0};
    // A timeout means this connect is still pending. If the first filler completes and the second
    // does not, open() returns after about 200 ms with both held.
    if (::poll(&p, 1, 200) == 0) return b;
  }
  // The last poll did not fail, so errno is set to give the message a defined reason.
  errno = EAGAIN;
  return failWith("backlog never filled", -1);
}

TcpBlackhole::~TcpBlackhole() {
  for (int c : fillers_) ::close(c);
  ::close(fd_);
}

TcpListener::TcpListener(int fd, uint16_t port, int idleSeconds, std::string address)
    : fd_(fd), port_(port), idle_(idleSeconds), address_(std::move(address)) {}

TcpListener::~TcpListener() {
  ::close(fd_);
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

std::unique_ptr<Connection> TcpListener::accept() {
  for (;;) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int n = ::poll(p, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    // The wake pipe is checked first, so after close() waiting clients are no longer accepted. The
    // byte is never read, which makes later calls return null too.
    if (n < 0 || (p[1].revents & (POLLIN | POLLHUP | POLLERR))) return nullptr;
    if (!(p[0].revents & POLLIN)) continue;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    int c = ::accept4(fd_, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
    if (c < 0) {
      // These concern one attempt, such as a client that gave up before being accepted, so the
      // listener goes on.
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      return nullptr;
    }
    return socketConnection(c, endpoint(a), idle_);
  }
}

// Only wakes accept(); the descriptors stay open until the destructor, so a thread still polling
// them cannot meet a reused number.
void TcpListener::close() {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  if (wakeWrite_ >= 0) {
    uint8_t b = 1;
    ssize_t r = ::write(wakeWrite_, &b, 1);
    (void)r;
  }
}

std::string TcpListener::where() const { return address_ + ":" + std::to_string(port_); }

}  // namespace testserver
