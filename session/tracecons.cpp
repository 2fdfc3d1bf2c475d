// The trace console: a pipe to a viewer program that shows the trace in a
// window of its own. The viewer is named by an absolute path; without one
// the console cannot be chosen.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"

extern char** environ;

namespace {

struct Console {
  std::string viewer;
  int fd = -1;
  pid_t child = -1;
};

Console& con() {
  static Console c;
  return c;
}

void closeConsole() {
  Console& c = con();
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
  if (c.child > 0) ::waitpid(c.child, nullptr, WNOHANG);
  c.child = -1;
  ntSetConsole(nullptr, nullptr);
}

// Writes to the pipe with SIGPIPE held back, so a viewer that went away
// ends the console instead of the program.
int pipeWrite(const char* text, std::size_t len) {
  Console& c = con();
  if (c.fd < 0) return -1;
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  std::size_t done = 0;
  bool broken = false;
  while (done < len) {
    const ssize_t n = ::write(c.fd, text + done, len - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      broken = true;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (broken && errno == EPIPE) {
    const timespec zero{0, 0};
    sigtimedwait(&block, nullptr, &zero);  // drop the pending signal
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (broken) {
    closeConsole();
    return -1;
  }
  return static_cast<int>(done);
}

int writerHook(const char* text, std::size_t len) { return pipeWrite(text, len); }
void closerHook() { closeConsole(); }

}  // namespace

void trSetConsoleViewer(const char* path) { con().viewer = path ? path : ""; }

bool ntConsoleRunning() { return con().fd >= 0; }

int ntConsoleStart() {
  Console& c = con();
  if (c.fd >= 0) return 1;
  const std::string& viewer = c.viewer;
  struct stat sb{};
  if (viewer.empty() || viewer[0] != '/' || ::stat(viewer.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode) ||
      ::access(viewer.c_str(), X_OK) != 0)
    return 0;

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  char* const argv[] = {const_cast<char*>(viewer.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, viewer.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return 0;
  }
  c.fd = fds[1];
  c.child = pid;
  ntSetConsole(writerHook, closerHook);
  static const char kHello[] = "VORN Trace Started\r\n";
  return pipeWrite(kHello, sizeof kHello - 1) < 0 ? 0 : 1;
}

int ntConsoleWrite(const char* text, std::size_t len) { return pipeWrite(text, len); }

int ntConsolePrintf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The texts of its "%s" come from outside (session/secrets.h).
  std::string text = secFormatV(fmt, ap);
  va_end(ap);
  utCutLine(text, 1023);
  return pipeWrite(text.data(), text.size());
}
