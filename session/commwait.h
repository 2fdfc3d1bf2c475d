#pragma once
// Waiting for the server.
//
// A transport never blocks in one long system call: it waits for its socket
// in short slices and, between slices, asks the host's wait hook whether to
// go on. A windowed host pumps its windows there and, after a while, offers
// the user a Cancel; a cancelled wait fails like a broken connection (the
// transport's failure code), so every caller's handling of a lost
// connection applies. Without a hook a transport waits as long as the
// server takes, except for connecting, which is bounded (commConnectBound).
//
// Waits are grouped into episodes: a CommWaitScope held around one piece of
// work for the user (a sign-on, a command, the reading of an answer) makes
// every wait inside it one episode, so the hook sees the time waited since
// the episode began, however the server spreads its bytes. A wait outside
// any scope is an episode of its own. Once the hook has cancelled, every
// later wait of the same episode that would have to wait fails at once; the
// next episode starts afresh.
//
// The hook and the scopes belong to the thread that talks to the server
// (the client's one thread).

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

enum class CommWaitAnswer { Continue, Cancel };

struct CommWaitHook {
  // Asked between slices while a wait goes on; waited: since the episode began.
  std::function<CommWaitAnswer(std::chrono::milliseconds waited)> waiting;
  // Called when an episode in which `waiting` was asked ends.
  std::function<void()> done;
};

// Installs the hook (an empty one removes it).
void commSetWaitHook(CommWaitHook hook);

// The longest wait for a connection to be made (default 30 s), and the
// length of one wait slice (default 50 ms).
inline constexpr std::chrono::milliseconds kCommDefaultConnectBound{30000};
inline constexpr std::chrono::milliseconds kCommDefaultWaitSlice{50};
void commSetConnectBound(std::chrono::milliseconds bound);
std::chrono::milliseconds commConnectBound();
void commSetWaitSlice(std::chrono::milliseconds slice);
std::chrono::milliseconds commWaitSlice();

// Makes the waits of its lifetime one episode (nests).
class CommWaitScope {
 public:
  CommWaitScope();
  ~CommWaitScope();
  CommWaitScope(const CommWaitScope&) = delete;
  CommWaitScope& operator=(const CommWaitScope&) = delete;
  // The user cancelled a wait of this episode.
  bool Cancelled() const;
};

// One slice has passed without the awaited event: asks the hook (inside a
// scope only; outside one there is no episode to ask about). False when the
// wait is to end (the user cancelled).
bool commKeepWaiting();
// Asks the hook only when a slice has passed since its last question in
// this episode, so that a server trickling bytes does not keep the host
// from its windows. False when the episode was cancelled.
bool commPace();

// Waits until fd is ready for events (POLLIN or POLLOUT), at most limit
// (negative: no limit). 1 ready, 0 the limit passed (errno ETIMEDOUT), -1 a
// failure or a cancel (errno ECANCELED).
int commWaitFd(int fd, short events, std::chrono::milliseconds limit = std::chrono::milliseconds(-1));

// Connects the stream socket, waiting at most commConnectBound(). 0, or -1
// with errno set (ETIMEDOUT, ECANCELED, ECONNREFUSED, ...). The socket's
// blocking mode is left as it was.
int commConnect(int fd, const sockaddr* address, socklen_t length);

// Sends all n bytes (no SIGPIPE). 0, or -1 with errno set (EPIPE when the
// peer is gone, ECANCELED).
int commSendAll(int fd, const std::uint8_t* data, std::size_t n);

// Receives up to n bytes once some have arrived: the count, 0 at the end of
// the stream, -1 with errno set (ECANCELED).
long commRecvSome(int fd, std::uint8_t* buffer, std::size_t n);
