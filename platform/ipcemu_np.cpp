// Emulated named pipes over Unix-domain stream sockets.
#include "platform/ipcemu_np.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace ipcemu {
namespace {

// Maps pipe names to Unix-domain sockets, for clients and servers alike. npSocketPath turns a name
// into a path, and both npOpen and NpListener::open start from it, so the two sides meet at the
// same file. tryConnect makes one attempt that does not block: npOpen repeats it while the pipe is
// busy, and NpListener::open uses it to learn whether an existing socket still has a server.
constexpr const char* kPipeTable = "pipe";
constexpr int kRetryStepMs = 50;

// prefix must be in capitals, as only s is converted.
bool startsWithNoCase(const std::string& s, std::size_t at, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != 0; ++i) {
    if (at + i >= s.size()) return false;
    if (std::toupper(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
  }
  return true;
}

bool fillAddress(const std::string& path, sockaddr_un* a) {
  std::memset(a, 0, sizeof *a);
  a->sun_family = AF_UNIX;
  // The path needs room for its final zero. npSocketPath applies the same limit, so callers that
  // went through it ignore the result.
  if (path.size() >= sizeof a->sun_path) return false;
  std::memcpy(a->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// One connect attempt on a fresh non-blocking socket: the connected socket
// (made blocking again) or -1 with *err set.
int tryConnect(const sockaddr_un& a, int* err) {
  // Non-blocking, so a full queue gives EAGAIN at once instead of holding connect past the
  // caller's deadline.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *err = errno;
    return -1;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    *err = errno;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int npSocketPath(const std::string& pipeName, std::string* path) {
  std::size_t at = 0;
  if (pipeName.size() >= 2 && pipeName[0] == '\\' && pipeName[1] == '\\') {
    // "\\server\PIPE\name": only the local machine "." is reachable.
    const std::size_t end = pipeName.find('\\', 2);
    if (end == std::string::npos) return EINVAL;
    if (pipeName.compare(2, end - 2, ".") != 0) return EHOSTUNREACH;
    // Keeps the backslash that begins "\PIPE\": in "\\.\PIPE\x" end is 3 and the name starts at 9.
    at = end;
  }
  if (!startsWithNoCase(pipeName, at, "\\PIPE\\")) return EINVAL;
  at += 6;
  if (at >= pipeName.size()) return EINVAL;
  std::string name;
  for (std::size_t i = at; i < pipeName.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(pipeName[i])));
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
      name.push_back(static_cast<char>(c));
    } else {
      // "a b" becomes "A%20B". A slash is encoded too, so a name cannot reach into another folder,
      // and so is "%" itself.
      name.push_back('%');
      name += hexKey(&c, 1);
    }
  }
  // As they stand, these would mean the folder itself or its parent.
  if (name == "." || name == "..") name = hexKey(name.data(), name.size());
  std::string p = baseDir() + "/" + kPipeTable + "/" + name;
  if (p.size() >= sizeof(sockaddr_un{}.sun_path)) return ENAMETOOLONG;
  *path = std::move(p);
  return 0;
}

int npOpen(const std::string& pipeName, int busyWaitMs, int* err, const KeepWaiting& keepWaiting) {
  std::string path;
  int rc = npSocketPath(pipeName, &path);
  if (rc == 0) rc = ensurePrivateDir(baseDir());
  if (rc != 0) {
    *err = rc;
    return -1;
  }
  sockaddr_un a{};
  fillAddress(path, &a);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyWaitMs);
  for (;;) {
    const int fd = tryConnect(a, err);
    if (fd >= 0) return fd;
    // Tested after the attempt, so a wait of 0 still tries once. Errors other than EAGAIN are not
    // retried.
    if (*err != EAGAIN || std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryStepMs));
    if (keepWaiting && !keepWaiting()) {
      *err = ECANCELED;
      return -1;
    }
  }
}

NpListener::NpListener(int fd, std::string path) : Acceptor(fd), path_(std::move(path)) {}

NpListener::~NpListener() {
  close();
  ::unlink(path_.c_str());
}

std::unique_ptr<NpListener> NpListener::open(const std::string& pipeName, int instances, int* err) {
  std::string path;
  int rc = npSocketPath(pipeName, &path);
  if (rc == 0) rc = ensurePrivateDir(baseDir());
  if (rc == 0) rc = ensurePrivateDir(baseDir() + "/" + kPipeTable);
  if (rc != 0) {
    *err = rc;
    return nullptr;
  }
  sockaddr_un a{};
  fillAddress(path, &a);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link counts as something other than a socket and
  // is left alone with EEXIST.
  if (::lstat(path.c_str(), &st) == 0) {
    // A socket left behind by a server that is gone is taken over; a live
    // server keeps its pipe.
    int e = 0;
    const int probe = S_ISSOCK(st.st_mode) ? tryConnect(a, &e) : -1;
    // EAGAIN also proves a live server: its queue is merely full. A probe that connects shows up
    // there as a client that leaves at once.
    if (probe >= 0 || (S_ISSOCK(st.st_mode) && e == EAGAIN)) {
      if (probe >= 0) ::close(probe);
      *err = EADDRINUSE;
      return nullptr;
    }
    if (!S_ISSOCK(st.st_mode)) {
      *err = EEXIST;
      return nullptr;
    }
    ::unlink(path.c_str());
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *err = errno;
    return nullptr;
  }
  // bind creates the file and fails if one exists, hence the removal above. An instances value of
  // 0 or less gives a queue of 1.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(fd, instances > 0 ? instances : 1) != 0) {
    *err = errno;
    ::close(fd);
    return nullptr;
  }
  ::chmod(path.c_str(), 0600);
  return std::unique_ptr<NpListener>(new NpListener(fd, std::move(path)));
}

}  // namespace ipcemu
