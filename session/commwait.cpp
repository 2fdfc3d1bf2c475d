// Waiting for the server in slices, with the host's hook between them.
#include "session/commwait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

CommWaitHook g_hook;
std::thread::id g_hookThread;  // the hook serves only the thread that installed it
milliseconds g_connectBound = kCommDefaultConnectBound;
milliseconds g_slice = kCommDefaultWaitSlice;

// The episode of the calling thread.
struct Episode {
  int depth = 0;
  Clock::time_point start{};
  bool asked = false;      // the hook's `waiting` was asked
  Clock::time_point lastAsked{};
  bool cancelled = false;  // ... and answered Cancel
};
thread_local Episode t_episode;

bool hookServesThisThread() {
  return static_cast<bool>(g_hook.waiting) && g_hookThread == std::this_thread::get_id();
}

milliseconds remaining(Clock::time_point deadline) {
  return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

// Restores a socket's file status flags when it goes.
class NonBlocking {
 public:
  explicit NonBlocking(int fd) : fd_(fd), flags_(::fcntl(fd, F_GETFL)) {
    if (flags_ >= 0 && !(flags_ & O_NONBLOCK)) ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
  }
  ~NonBlocking() {
    if (flags_ >= 0 && !(flags_ & O_NONBLOCK)) ::fcntl(fd_, F_SETFL, flags_);
  }
  NonBlocking(const NonBlocking&) = delete;
  NonBlocking& operator=(const NonBlocking&) = delete;

 private:
  int fd_;
  int flags_;
};

}  // namespace

void commSetWaitHook(CommWaitHook hook) {
  g_hook = std::move(hook);
  g_hookThread = std::this_thread::get_id();
}

void commSetConnectBound(milliseconds bound) { g_connectBound = bound > milliseconds(0) ? bound : kCommDefaultConnectBound; }
milliseconds commConnectBound() { return g_connectBound; }
void commSetWaitSlice(milliseconds slice) { g_slice = slice > milliseconds(0) ? slice : kCommDefaultWaitSlice; }
milliseconds commWaitSlice() { return g_slice; }

CommWaitScope::CommWaitScope() {
  if (t_episode.depth++ == 0) {
    t_episode.start = Clock::now();
    t_episode.lastAsked = t_episode.start;
    t_episode.asked = false;
    t_episode.cancelled = false;
  }
}

CommWaitScope::~CommWaitScope() {
  if (--t_episode.depth != 0) return;
  const bool asked = t_episode.asked;
  t_episode.asked = false;
  t_episode.cancelled = false;
  if (asked && g_hook.done && g_hookThread == std::this_thread::get_id()) {
    const auto done = g_hook.done;  // the hook may be replaced while it runs
    done();
  }
}

bool CommWaitScope::Cancelled() const { return t_episode.cancelled; }

bool commKeepWaiting() {
  if (t_episode.cancelled) return false;
  if (t_episode.depth == 0 || !hookServesThisThread()) return true;
  t_episode.asked = true;
  const auto waiting = g_hook.waiting;
  const auto now = Clock::now();
  t_episode.lastAsked = now;
  const auto waited = std::chrono::duration_cast<milliseconds>(now - t_episode.start);
  if (waiting(waited) == CommWaitAnswer::Cancel) t_episode.cancelled = true;
  return !t_episode.cancelled;
}

// A server that sends a byte now and then never lets a slice pass idle: the
// hook is also asked when a slice has passed since its last question.
bool commPace() {
  if (t_episode.cancelled) return false;
  if (t_episode.depth == 0 || Clock::now() - t_episode.lastAsked < g_slice) return true;
  return commKeepWaiting();
}

int commWaitFd(int fd, short events, milliseconds limit) {
  CommWaitScope scope;
  if (!commPace()) {
    errno = ECANCELED;
    return -1;
  }
  const bool bounded = limit >= milliseconds(0);
  const auto deadline = bounded ? Clock::now() + limit : Clock::time_point::max();
  for (;;) {
    milliseconds slice = g_slice;
    if (bounded) slice = std::min(slice, remaining(deadline));
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    if (r > 0) return 1;  // ready, or an error the next call reports
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (bounded && Clock::now() >= deadline) {
      errno = ETIMEDOUT;
      return 0;
    }
    if (!commKeepWaiting()) {
      errno = ECANCELED;
      return -1;
    }
  }
}

int commConnect(int fd, const sockaddr* address, socklen_t length) {
  NonBlocking mode(fd);
  if (::connect(fd, address, length) == 0) return 0;
  if (errno != EINPROGRESS && errno != EINTR) return -1;
  // The connection goes on without us: wait for it and take its outcome.
  const int w = commWaitFd(fd, POLLOUT, g_connectBound);
  if (w <= 0) return -1;
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return -1;
  if (err != 0) {
    errno = err;
    return -1;
  }
  return 0;
}

int commSendAll(int fd, const std::uint8_t* data, std::size_t n) {
  CommWaitScope scope;
  while (n > 0) {
    if (!commPace()) {
      errno = ECANCELED;
      return -1;
    }
    const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) {
      data += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (commWaitFd(fd, POLLOUT) < 0) return -1;
      continue;
    }
    if (w == 0) errno = EPIPE;
    return -1;
  }
  return 0;
}

long commRecvSome(int fd, std::uint8_t* buffer, std::size_t n) {
  CommWaitScope scope;
  if (!commPace()) {
    errno = ECANCELED;
    return -1;
  }
  for (;;) {
    const ssize_t r = ::recv(fd, buffer, n, MSG_DONTWAIT);
    if (r >= 0) return static_cast<long>(r);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (commWaitFd(fd, POLLIN) < 0) return -1;
  }
}
