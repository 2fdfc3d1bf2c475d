// Shared parts of the emulated transports: private folder, endpoint
// tables, loopback TCP helpers and the stoppable acceptor.
#include "platform/ipcemu.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace ipcemu {
namespace {

std::mutex& dirMutex() {
  static std::mutex m;
  return m;
}
std::string& dirOverride() {
  static std::string d;
  return d;
}

std::string tableDir(const char* table) { return baseDir() + "/" + table; }

}  // namespace

std::string baseDir() {
  {
    std::lock_guard<std::mutex> lock(dirMutex());
    // Copied under the lock, as another thread may be changing the override.
    if (!dirOverride().empty()) return dirOverride();
  }
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  // A relative path or one that is not a folder is passed over for the folder under /tmp, whose
  // name carries the user id to keep users apart.
  if (xdg != nullptr && xdg[0] == '/') {
    struct stat st {};
    if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) return std::string(xdg) + "/vrt-ipc";
  }
  return "/tmp/vrt-ipc-" + std::to_string(::getuid());
}

void setBaseDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(dirMutex());
  dirOverride() = dir;
}

int ensurePrivateDir(const std::string& dir) {
  // A folder already there goes on to the checks below. Only the last part of the path is made, so
  // its parent must exist.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place ends as ENOTDIR wherever
  // it leads.
  if (::lstat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Any right for group or others refuses the folder: 0750 leaves 050 under the mask.
  if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) return EACCES;
  return 0;
}

std::string hexKey(const void* bytes, std::size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  const auto* b = static_cast<const unsigned char*>(bytes);
  std::string s;
  s.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    s.push_back(kDigits[b[i] >> 4]);
    s.push_back(kDigits[b[i] & 15]);
  }
  return s;
}

int tablePut(const char* table, const std::string& key, std::uint16_t port) {
  int rc = ensurePrivateDir(baseDir());
  if (rc == 0) rc = ensurePrivateDir(tableDir(table));
  if (rc != 0) return rc;
  const std::string path = tableDir(table) + "/" + key;
  // The entry is written beside its final place and renamed over it, so a reader finds the old
  // port or the new one but no half-written file. The process id keeps two processes from sharing
  // the temporary name.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  const std::string text = std::to_string(port) + "\n";
  const bool ok = writeAll(fd, text.data(), text.size());
  // errno is saved before close, which may change it.
  rc = ok ? 0 : errno;
  ::close(fd);
  if (rc == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) rc = errno;
  if (rc != 0) ::unlink(tmp.c_str());
  return rc;
}

int tableGet(const char* table, const std::string& key, std::uint16_t* port) {
  // Only the base folder is checked here; a table folder not made yet shows up as ENOENT from
  // open, just like a missing entry.
  int rc = ensurePrivateDir(baseDir());
  if (rc != 0) return rc;
  const std::string path = tableDir(table) + "/" + key;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  char buf[16] = {};
  // One byte is left unread so that the text stays zero-terminated for strtol.
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return EINVAL;
  char* end = nullptr;
  const long v = std::strtol(buf, &end, 10);
  if (end == buf || v <= 0 || v > 65535) return EINVAL;
  *port = static_cast<std::uint16_t>(v);
  return 0;
}

void tableRemove(const char* table, const std::string& key, std::uint16_t port) {
  std::uint16_t current = 0;
  if (tableGet(table, key, &current) == 0 && current == port) {
    ::unlink((tableDir(table) + "/" + key).c_str());
  }
}

int tableClaim(const char* table, const std::string& key, std::uint16_t port) {
  std::uint16_t old = 0;
  // An entry that already names this port is written again without a probe, which would only reach
  // the caller's own listener.
  if (tableGet(table, key, &old) == 0 && old != port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int e = 0;
    // Only a connection made within a second counts as a living listener; after a refusal or a
    // timeout the entry is replaced.
    const bool live = probe >= 0 && connectLoopbackTcp(probe, old, 1000, &e) == 0;
    if (probe >= 0) ::close(probe);
    if (live) return EADDRINUSE;
  }
  return tablePut(table, key, port);
}

int listenAndClaim(const char* table, const std::string& key, std::uint16_t* port, int* err) {
  // Listening starts before the port is entered, so a client that finds the entry can connect at
  // once.
  const int fd = listenLoopbackTcp(port, 16, err);
  if (fd < 0) return -1;
  const int rc = tableClaim(table, key, *port);
  if (rc != 0) {
    ::close(fd);
    *err = rc;
    return -1;
  }
  return fd;
}

int listenLoopbackTcp(std::uint16_t* port, int backlog, int* err) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *err = errno;
    return -1;
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    *err = errno;
    ::close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

int connectLoopbackTcp(int fd, std::uint16_t port, int timeoutMs, int* err, const KeepWaiting& keepWaiting) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const int flags = ::fcntl(fd, F_GETFL);
  // A time limit needs a connect that returns at once and is then waited for. With timeoutMs 0 the
  // connect blocks, and keepWaiting is not asked.
  if (timeoutMs > 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int e = rc == 0 ? 0 : errno;
  if (rc != 0 && timeoutMs > 0 && e == EINPROGRESS) {
    const int w = waitFd(fd, POLLOUT, timeoutMs, keepWaiting);
    if (w == 0) {
      e = ETIMEDOUT;
    } else if (w < 0) {
      e = errno;
    } else {
      socklen_t len = sizeof e;
      // Writable only means that the attempt has ended; SO_ERROR tells how, with 0 for connected.
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &len) != 0) e = errno;
    }
  }
  // The caller's flags come back on failure as well as on success.
  if (timeoutMs > 0) ::fcntl(fd, F_SETFL, flags);
  if (e != 0) {
    *err = e;
    return -1;
  }
  // Small writes go out at once instead of being held back to be sent together.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return 0;
}

int waitFd(int fd, short events, int timeoutMs, const KeepWaiting& keepWaiting) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  pollfd p{fd, events, 0};
  for (;;) {
    int slice = timeoutMs;
    if (keepWaiting) {
      slice = kWaitSliceMs;
      if (timeoutMs >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A limit of 120 ms is waited for in slices of about 50, 50 and 20. Time left below zero
        // is raised to 0, because poll takes a negative time as no limit.
        slice = static_cast<int>(std::clamp<long long>(left, 0, kWaitSliceMs));
      }
    }
    const int rc = ::poll(&p, 1, slice);
    if (rc < 0 && errno == EINTR) continue;
    if (rc != 0 || !keepWaiting) return rc < 0 ? -1 : (rc == 0 ? 0 : 1);
    // The deadline is looked at before the question is asked, so a wait that has run out reports a
    // timeout and not ECANCELED.
    if (timeoutMs >= 0 && Clock::now() >= deadline) return 0;
    if (!keepWaiting()) {
      errno = ECANCELED;
      return -1;
    }
  }
}

bool writeAll(int fd, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    // tablePut writes to a plain file, which send refuses with ENOTSOCK; write takes over there.
    // Sockets stay with send for its MSG_NOSIGNAL.
    if (w < 0 && errno == ENOTSOCK) {
      const ssize_t v = ::write(fd, p, n);
      if (v < 0 && errno == EINTR) continue;
      if (v <= 0) return false;
      p += v;
      n -= static_cast<std::size_t>(v);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    // Either call may take only part of the data, so the loop goes on with the rest.
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

int readExact(int fd, void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, p + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) {
      if (got == 0) return 0;
      errno = ECONNRESET;
      return -1;
    }
    got += static_cast<std::size_t>(r);
  }
  return 1;
}

Acceptor::Acceptor(int listenFd) : fd_(listenFd) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

Acceptor::~Acceptor() {
  // This is the member close, which marks the acceptor closed and wakes acceptFd; the descriptors
  // go after it. It does not wait for a thread inside acceptFd, so that thread must have returned
  // before the object is destroyed.
  close();
  if (fd_ >= 0) ::close(fd_);
  if (wake_[0] >= 0) ::close(wake_[0]);
  if (wake_[1] >= 0) ::close(wake_[1]);
}

int Acceptor::acceptFd() {
  for (;;) {
    if (closed_.load()) return -1;
    // Waits on the listening socket and the wake pipe together, without a time limit, so that a
    // byte from close can end the wait.
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int rc = ::poll(p, wake_[0] >= 0 ? 2 : 1, -1);
    if (rc < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // Asked again because close may be what ended the poll. The byte stays unread in the pipe, so
    // it wakes any other waiting thread too.
    if (closed_.load()) return -1;
    if ((p[0].revents & POLLIN) == 0) continue;
    const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c >= 0) return c;
    // A connection that went away between poll and accept is no failure of the listener, so the
    // wait starts over.
    if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
    return -1;
  }
}

void Acceptor::close() {
  // Only the first call writes to the pipe, so the destructor may close again after the owner has.
  if (closed_.exchange(true)) return;
  if (wake_[1] >= 0) {
    const char b = 1;
    (void)!::write(wake_[1], &b, 1);
  }
}

}  // namespace ipcemu
