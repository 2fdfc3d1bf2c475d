// The error log with its pruning, and the schedule log.
#include "session/errlog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "session/datetime.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"

namespace {

struct LogState {
  bool logging = true;
  bool pruned = false;
  bool openReported = false;
  bool schedEndedLine = true;
};

LogState& st() {
  static LogState s;
  return s;
}

constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

std::string bareName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirPart(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Opens path (or, failing that, its bare name in the current directory);
// the path actually opened is returned in used. -1 when both fail. A log
// created here is readable by its owner only: it holds names and commands.
int openWithFallback(const std::string& path, int flags, std::string& used) {
  int fd = ::open(path.c_str(), flags, 0600);
  used = path;
  if (fd < 0) {
    const std::string bare = bareName(path);
    if (bare != path) {
      fd = ::open(bare.c_str(), flags, 0600);
      used = bare;
    }
  }
  return fd;
}

// Opens the log and takes the lock (shared to append, exclusive to prune).
// A pruner may replace the file while we wait for the lock: then the file we
// hold is no longer the one at the path, and we open it again.
int openLocked(const std::string& path, int flags, int lockOp, std::string& used) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = openWithFallback(path, flags, used);
    if (fd < 0) return -1;
    if (::flock(fd, lockOp) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat held{}, named{};
    if (::fstat(fd, &held) == 0 && ::lstat(used.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// "date time " by the active formats.
std::string stampNow() {
  DateRecord now{};
  dtNow(&now);
  char date[NL_DATE_BUF] = "", time[NL_TIME_BUF] = "";
  NLFormatDateTime(&now, date, time);
  return std::string(date) + " " + time;
}

// Reports on standard output. Not through the module buffer: the message
// being formatted into it may be the one this line was written for. The
// log's name comes from outside: the gate and the known secrets pass it.
void reportOpenFailure(const char* what, const char* routine, const std::string& bare, int err) {
  char buf[NL_MODULE_BUF];
  std::snprintf(buf, sizeof buf, what, secMasked(secShown(bare)).c_str());
  std::fputs(buf, stdout);
  std::fprintf(stdout, "%s: %s\n", routine, std::strerror(err));
  std::fflush(stdout);
  if (trFlags[TR_NLS]) trShown(TRACE_SRC, buf);
}

}  // namespace

void NLSetLogging(int on) { st().logging = on != 0; }
int NLGetLogging() { return st().logging ? 1 : 0; }

void NLResetLogState() {
  st().pruned = false;
  st().openReported = false;
  st().schedEndedLine = true;
}

std::uint32_t NLYearDay(const DateRecord* d) { return d ? dtDayNumber(d) : 0; }

int LogMsg(const char* text) {
  LogState& s = st();
  if (!s.logging) return 0;
  const std::string path = NLErrorLogPath();
  if (path.empty()) return LOG_RC_NOPATH;

  std::string used;
  int fd = openWithFallback(path, kOpenFlags, used);
  if (fd < 0) {
    if (!s.openReported) {
      s.openReported = true;
      reportOpenFailure("\nKWS0110E LogMsg: Unable to open error log file '%s' for output.\n", "LogMsg",
                        bareName(path), errno);
    }
    return LOG_RC_OPEN;
  }
  ::close(fd);

  if (!s.pruned) {
    if (poOptions().errorLogRetention >= kPoRetentionForever) {
      s.pruned = true;
      TRACE(TR_GENERAL, "Error log not pruned: errorlogret set to no pruning\n");
    } else if (PruneErrorLog() != 0) {
      return LOG_RC_OPEN;
    }
  }

  fd = openLocked(path, kOpenFlags, LOCK_SH, used);
  if (fd < 0) {
    TRACE(TR_GENERAL, "Couldn't open <%s> for logging after pruning.\n", path.c_str());
    return LOG_RC_OPEN;
  }
  // The text is fit to show: the outside text in it was masked where the
  // line was made (session/secrets.h).
  std::string line = stampNow() + " " + (text ? text : "");
  if (line.empty() || line.back() != '\n') line += '\n';
  // One write of the whole line, so lines of several processes never mix;
  // in the system's encoding, as people read it.
  const bool ok = writeAll(fd, sysToSystem(line));
  ::close(fd);
  return ok ? 0 : LOG_RC_WRITE;
}

int NLCheckErrorLog(std::string* folder) {
  const std::string path = NLErrorLogPath();
  const auto slash = path.find_last_of("/\\");
  // The folder without its closing slash ("/" itself stays).
  const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  if (folder != nullptr) *folder = dir;
  if (path.empty()) return 0;
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
  }
  if (errno != ENOENT) return errno;
  // No log yet: the first line makes it in its folder.
  if (::stat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  return ::access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int PruneErrorLog() {
  LogState& s = st();
  s.pruned = true;
  const int retention = poOptions().errorLogRetention;
  const bool save = poOptions().errorLogSave == 'S';
  TRACE(TR_GENERAL, "Error Log Pruner started.\n");
  TRACE(TR_GENERAL, "Error Log Retention Days = %u.\n", static_cast<unsigned>(retention));

  const std::string path = NLErrorLogPath();
  std::string used;
  const int fd = openLocked(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, LOCK_EX, used);
  if (fd < 0) {
    TRACE(TR_GENERAL, "Couldn't open <%s> for pruning.\n", path.c_str());
    return -1;
  }
  std::FILE* log = ::fdopen(fd, "r");
  if (!log) {
    ::close(fd);
    TRACE(TR_GENERAL, "Couldn't open <%s> for pruning.\n", path.c_str());
    return -1;
  }

  const std::string dir = dirPart(used);
  std::string tempPath = dir + "vrtprune.log.XXXXXX";
  const std::string savePath = dir + "vrterlog.pru";

  std::FILE* saveFile = nullptr;
  if (save) {
    const int sfd = ::open(savePath.c_str(), kOpenFlags, 0600);
    saveFile = sfd >= 0 ? ::fdopen(sfd, "a") : nullptr;
    if (!saveFile) {
      if (sfd >= 0) ::close(sfd);
      TRACE(TR_GENERAL, "Couldn't open save file <%s> to save pruned error log entries.\n", savePath.c_str());
      std::fclose(log);
      return 0;
    }
  }
  const int tfd = ::mkstemp(tempPath.data());
  std::FILE* temp = tfd >= 0 ? ::fdopen(tfd, "w") : nullptr;
  if (!temp) {
    if (tfd >= 0) {
      ::close(tfd);
      ::unlink(tempPath.c_str());
    }
    TRACE(TR_GENERAL, "Couldn't open temp file <%s> for pruning.\n", tempPath.c_str());
    if (saveFile) std::fclose(saveFile);
    std::fclose(log);
    return 0;
  }
  TRACE(TR_GENERAL, "Error log file <%s> opened for pruning.\n", used.c_str());
  TRACE(TR_GENERAL, "Temporary error file <%s> opened for pruning.\n", tempPath.c_str());

  DateRecord today{};
  dtNow(&today);
  unsigned long lines = 0, prunedLines = 0;
  bool keeping = false;
  bool writeFailed = false;
  char* line = nullptr;
  std::size_t lineCap = 0;
  ssize_t n;
  while ((n = ::getline(&line, &lineCap, log)) > 0) {
    const std::string text(line, static_cast<std::size_t>(n));
    const std::string dateText = text.size() < 10 ? std::string("NotADate") : text.substr(0, 10);
    DateRecord when{};
    bool keep;
    if (dtParseDate(dateText.c_str(), &when) == 0) {
      const std::uint32_t age = dtDiffDays(&today, &when);
      keep = age < static_cast<std::uint32_t>(retention);
      if (keep) keeping = true;
    } else {
      keep = keeping;
    }
    if (keep) {
      writeFailed |= std::fwrite(text.data(), 1, text.size(), temp) != text.size();
    } else {
      if (saveFile) std::fwrite(text.data(), 1, text.size(), saveFile);
      ++prunedLines;
    }
    ++lines;
    YieldHook(0);
  }
  std::free(line);

  // The kept lines must be safely on disk before they replace the log.
  struct stat logStat{};
  if (::fstat(fd, &logStat) == 0) ::fchmod(::fileno(temp), logStat.st_mode & 07777);
  writeFailed |= std::fflush(temp) != 0 || ::fsync(::fileno(temp)) != 0;
  writeFailed |= std::fclose(temp) != 0;

  if (saveFile) {
    std::fflush(saveFile);
    struct stat ss{};
    const bool small = ::fstat(::fileno(saveFile), &ss) == 0 && ss.st_size < 8;
    std::fclose(saveFile);
    if (small) {
      if (::unlink(savePath.c_str()) == 0)
        TRACE(TR_GENERAL, "Empty prune log deleted from directory\n");
      else
        TRACE(TR_GENERAL, "Couldn't remove empty pruned error log.  rc = %d\n", errno);
    }
  }

  if (writeFailed) {
    // The old log stays as it was; the partial copy goes.
    ::unlink(tempPath.c_str());
    TRACE(TR_GENERAL, "Couldn't rename temp error log to %s.  rc = %d\n", used.c_str(), EIO);
  } else if (::rename(tempPath.c_str(), used.c_str()) != 0) {
    TRACE(TR_GENERAL, "Couldn't rename temp error log to %s.  rc = %d\n", used.c_str(), errno);
  } else {
    TRACE(TR_GENERAL, "Error Log Pruner: %lu lines processed.  %lu lines pruned.\n", lines, prunedLines);
    TRACE(TR_GENERAL, "Error Log Pruner finished.\n");
  }
  std::fclose(log);  // releases the lock
  return 0;
}

int LogSchedMsg(const char* text) {
  LogState& s = st();
  if (!s.logging) return 0;
  const std::string path = poOptions().schedLogName.empty() ? std::string("vrtsched.log") : poOptions().schedLogName;
  std::string used;
  const int fd = openLocked(path, kOpenFlags, LOCK_SH, used);
  if (fd < 0) {
    reportOpenFailure("KWS0118E LogSchedMsg: Unable to open schedule log file '%s' for output.\n", "LogSchedMsg",
                      bareName(path), errno);
    return 1;
  }
  std::string out;
  if (s.schedEndedLine) out = stampNow();
  const std::string body = text ? text : "";
  out += body;
  s.schedEndedLine = !body.empty() && body.back() == '\n';
  writeAll(fd, sysToSystem(out));
  ::close(fd);
  return 0;
}
