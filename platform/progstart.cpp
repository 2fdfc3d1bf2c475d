/*
 * Turns a command line into a running child process and reports the outcome as a small number. The
 * line is split into arguments, which go to the hook if one is set, and otherwise to a spawn call
 * whose error code is mapped to a result. The ids of started children are kept in a list shared
 * between calls, and each real start first collects those that have ended. The hook and the list
 * have no lock, so calls must not overlap.
 */
#include "platform/progstart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace {

vrt::sys::ProgramStartHook& Hook() {
  static vrt::sys::ProgramStartHook h;
  return h;
}

std::vector<pid_t>& Children() {
  static std::vector<pid_t> v;
  return v;
}

// Started programs run on by themselves; their exit status is collected
// here so they leave no zombie behind.
void ReapFinished() {
  auto& c = Children();
  for (auto it = c.begin(); it != c.end();) {
    int status = 0;
    pid_t r = waitpid(*it, &status, WNOHANG);
    // Still running gives 0 and stays listed. ECHILD means the status is no longer there to
    // collect, so the entry goes too, or it would be retried at every start.
    if (r == *it || (r < 0 && errno == ECHILD))
      it = c.erase(it);
    else
      ++it;
  }
}

bool IsDirectory(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

UINT ResultOf(int err, const std::string& program) {
  switch (err) {
    case ENOENT: {
      // A missing folder on the way is "path not found".
      size_t slash = program.rfind('/');
      // For "/prog" the slash is at 0 and the folder part would be empty, which stat rejects; the
      // test keeps that case at 2.
      if (slash != std::string::npos && slash > 0 && !IsDirectory(program.substr(0, slash))) return 3;
      return 2;
    }
    case ENOTDIR:
      return 3;
    case ENOEXEC:
    case EISDIR:
      return 11;
    case EACCES:
    case EPERM:
      return 5;
    case ENOMEM:
    case EAGAIN:
      return 0;
    // 31 is the highest value that still means failure.
    default:
      return 31;
  }
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false;
  bool quoted = false;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '\\') {
      size_t n = 0;
      while (i < line.size() && line[i] == '\\') {
        ++n;
        ++i;
      }
      // Three backslashes and a quote give one backslash and a literal quote. With two, the quote
      // is left unread, so the next pass toggles quoting.
      if (i < line.size() && line[i] == '"') {
        cur.append(n / 2, '\\');
        if (n % 2 == 1) {
          cur += '"';
          ++i;
        }
      } else {
        cur.append(n, '\\');
      }
      inArg = true;
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      // Set even when nothing is between the quotes, so "" yields an empty argument.
      inArg = true;
      ++i;
      continue;
    }
    if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) {
        args.push_back(cur);
        cur.clear();
        inArg = false;
      }
      ++i;
      continue;
    }
    cur += c;
    inArg = true;
    ++i;
  }
  if (inArg) args.push_back(cur);
  return args;
}

namespace vrt::sys {

void SetProgramStartHook(ProgramStartHook hook) { Hook() = std::move(hook); }

UINT StartProgram(const std::string& commandLine, int show, int* pid) {
  if (pid) *pid = 0;
  std::vector<std::string> args = SplitCommandLine(commandLine);
  // Comes before the empty check, so a hook sees empty lines too.
  if (Hook()) return Hook()(commandLine, args, show);
  if (args.empty() || args[0].empty()) return 0;
  ReapFinished();
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers reach into args, which must stay unchanged until the spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own session, default signal handling: the program is not tied to us.
  sigset_t none;
  // Blocked and ignored signals would otherwise be inherited by the program.
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The program gets the standard streams only: no socket or file of ours.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  pid_t child = 0;
  // A name without a slash is searched for along PATH.
  int err = args[0].find('/') != std::string::npos
                ? posix_spawn(&child, args[0].c_str(), &fa, &attr, argv.data(), environ)
                : posix_spawnp(&child, args[0].c_str(), &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return ResultOf(err, args[0]);
  Children().push_back(child);
  if (pid) *pid = child;
  return 33;
}

}  // namespace vrt::sys

UINT WinExec(const char* commandLine, UINT show) {
  return vrt::sys::StartProgram(commandLine ? commandLine : "", static_cast<int>(show));
}
