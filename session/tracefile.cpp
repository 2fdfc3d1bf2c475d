// The trace destination: the standard streams, a plain or a wrapping file
// with its header, and the write of every trace text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "session/datetime.h"
#include "session/nlmsg.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/traceint.h"
#include "session/util.h"

using namespace trace_internal;

void trace_internal::closeFile() {
  TraceState& s = state();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

namespace {

constexpr unsigned long kHeaderLen = 35;  // "VORN trace  " + 12 + 10 + "\n"
constexpr char kMarker[] = "\nend of data\n\n";
constexpr unsigned long kMarkerLen = sizeof kMarker - 1;

// Creates (or empties, or opens to append) a trace file. A trace may hold
// names, commands and server data, so a file created here is readable by
// its owner only.
std::FILE* createFile(const std::string& name, bool append) {
  const int flags = O_CREAT | O_CLOEXEC | (append ? O_WRONLY | O_APPEND : O_RDWR | O_TRUNC);
  const int fd = ::open(name.c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, append ? "a" : "w+b");
  if (!f) ::close(fd);
  return f;
}

void writeHeader(std::FILE* f, unsigned long max) {
  std::fseek(f, 0, SEEK_SET);
  std::fprintf(f, "VORN trace  %-12lu%-10lu\n", kHeaderLen, max);
  std::fflush(f);
}

// Position after a text of n bytes, making room by wrapping to the start of
// the data when the text and the marker do not fit before the maximum size.
unsigned long wrapPos(std::FILE* f, unsigned long n, unsigned long max) {
  long c = std::ftell(f);
  if (c < static_cast<long>(kHeaderLen)) c = static_cast<long>(kHeaderLen);
  if (max < n + static_cast<unsigned long>(c) + kMarkerLen) {
    std::fseek(f, c, SEEK_SET);
    for (unsigned long i = static_cast<unsigned long>(c); i < max; ++i) {
      std::fputc(' ', f);
      YieldHook(0);
    }
    std::fflush(f);
    c = static_cast<long>(kHeaderLen);
  }
  const unsigned long end = static_cast<unsigned long>(c) + n;
  std::fseek(f, 12, SEEK_SET);
  std::fprintf(f, "%-12lu", end);
  std::fseek(f, c, SEEK_SET);
  return end;
}


// The trace goes to standard error instead of its file, as the messages
// that say so promise: the flags stay as they are, and so does the size a
// later file will wrap at.
void toStandardError() {
  TraceState& s = state();
  closeFile();
  s.dest = Dest::Stderr;
  s.name.clear();
}

void noteWriteFailure() {
  TraceState& s = state();
  const std::string name = s.name;
  toStandardError();
  s.name = name;
  NLPrintMsg(4916, poShownPath(secShown(name)));
}

// The trace file named cannot be opened: message 4910, standard error.
int refuseFile(const std::string& name) {
  NLPrintMsg(4910, poShownPath(secShown(name)));
  toStandardError();
  state().refused = name;
  return 0;
}

std::string nowText() {
  DateRecord now{};
  dtNow(&now);
  char date[NL_DATE_BUF] = "", time[NL_TIME_BUF] = "";
  NLFormatDateTime(&now, date, time);
  return std::string(date) + " " + time;
}

// Opens a wrapping trace file: a new file, or one without the header (a
// plain trace written before TRACEMAX came, say), gets a header, the file
// emptied first when it is longer than the maximum; a trace file keeps its
// ring when the new maximum allows it. Only a regular file is taken.
int openWrapping(const std::string& name, unsigned long max) {
  TraceState& s = state();
  std::FILE* f = std::fopen(name.c_str(), "r+b");
  unsigned long pos = kHeaderLen;
  if (!f) {
    if (errno != ENOENT) return refuseFile(name);
    f = createFile(name, false);
    if (!f) return refuseFile(name);
    writeHeader(f, max);
  } else {
    struct stat sb{};
    if (::fstat(::fileno(f), &sb) != 0 || !S_ISREG(sb.st_mode)) {
      std::fclose(f);
      return refuseFile(name);
    }
    const unsigned long size = static_cast<unsigned long>(sb.st_size);
    char head[kHeaderLen + 1] = "";
    const std::size_t got = std::fread(head, 1, kHeaderLen, f);
    const bool isTrace = got >= 34 && std::memcmp(head, "VORN trace", 10) == 0;
    if (!isTrace && max >= size) {
      writeHeader(f, max);
    } else if (!isTrace) {
      std::fclose(f);
      f = createFile(name, false);
      if (!f) return refuseFile(name);
      writeHeader(f, max);
    } else {
      const unsigned long storedMax = std::strtoul(std::string(head + 24, 10).c_str(), nullptr, 10);
      const unsigned long storedPos = std::strtoul(std::string(head + 12, 12).c_str(), nullptr, 10);
      if (max >= storedMax && storedMax >= 10240 && max >= size) {
        std::fseek(f, 24, SEEK_SET);
        std::fprintf(f, "%-10lu\n", max);
        std::fflush(f);
        pos = storedPos;
      } else {
        std::fclose(f);
        f = createFile(name, false);  // a trace file of ours: recreated
        if (!f) return refuseFile(name);
        writeHeader(f, max);
      }
    }
  }
  if (pos < kHeaderLen || pos + kMarkerLen > max) pos = kHeaderLen;
  std::fseek(f, static_cast<long>(pos), SEEK_SET);
  s.file = f;
  s.dest = Dest::File;
  return 1;
}

}  // namespace

// ---- Writing ------------------------------------------------------------------

int trace_internal::write(const char* text, std::size_t len, bool stamped) {
  TraceState& s = state();
  if (s.dest == Dest::None) return 0;
  std::string out;
  if (stamped && trFlags[TR_TIMESTAMP]) {
    DateRecord now{};
    dtNow(&now);
    char date[NL_DATE_BUF] = "", time[NL_TIME_BUF] = "";
    NLFormatDateTime(&now, date, time);
    if (char* blank = std::strchr(time, ' ')) *blank = '\0';
    DtClock clk{};
    dtClock(&clk);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%s %s.%04lu : ", date, time,
                  static_cast<unsigned long>(clk.micros / 1000));
    out = stamp;
  }
  out.append(text, len);

  if ((s.dest == Dest::Stderr) && s.consoleChosen && ntConsoleRunning()) {
    ntConsoleWrite(out.data(), out.size());
    return 0;
  }
  if (s.dest == Dest::Stderr || s.dest == Dest::Stdout) {
    std::FILE* f = s.dest == Dest::Stderr ? stderr : stdout;
    std::fwrite(out.data(), 1, out.size(), f);
    std::fflush(f);
    return static_cast<int>(out.size());
  }
  std::FILE* f = s.file;
  if (!f) return 0;
  bool ok;
  if (s.maxSize == 0) {
    ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  } else {
    // A text never crosses the maximum size: a text too long for the ring
    // is cut.
    const unsigned long room = s.maxSize > kHeaderLen + kMarkerLen ? s.maxSize - kHeaderLen - kMarkerLen : 0;
    if (out.size() > room) out.resize(room);
    const unsigned long p = wrapPos(f, out.size(), s.maxSize);
    ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = ok && std::fwrite(kMarker, 1, kMarkerLen, f) == kMarkerLen;
    ok = ok && std::fflush(f) == 0;
    std::fseek(f, static_cast<long>(p), SEEK_SET);
  }
  if (!ok || std::fflush(f) != 0) {
    noteWriteFailure();
    return 0;
  }
  return static_cast<int>(out.size());
}

// ---- Destination -------------------------------------------------------------

int trOpenFile(const char* value) {
  TraceState& s = state();
  const std::string v = value ? value : "";
  if (v.size() > TR_MAX_NAME) {
    NLPrintMsg(4907);
    return -1;
  }
  s.refused.clear();
  const char* cursor = v.c_str();
  std::string name;
  utNextToken(cursor, name);
  std::string upper = name;
  utUpper(upper);
  if (upper == "NTCONSOLE") {
    if (ntConsoleStart()) {
      s.consoleChosen = true;
    } else {
      // No viewer configured or it would not start: the trace stays on
      // standard error.
      NLPrintMsg(4910, secShown(upper));
      s.refused = upper;
    }
    name.clear();
  }

  if (name == "STDOUT") {
    closeFile();
    s.maxSize = 0;
    s.dest = Dest::Stdout;
    s.name.clear();
    trNlsPrintf(TRACE_SRC, 4905);
  } else if (!name.empty()) {
    closeFile();
    s.dest = Dest::None;
    if (s.maxSize == 0) {
      std::FILE* f = createFile(name, true);
      if (!f) return refuseFile(name);
      s.file = f;
      s.dest = Dest::File;
    } else if (!openWrapping(name, s.maxSize)) {
      return 0;
    }
    s.name = name;
    trNlsPrintf(TRACE_SRC, 4906, secShown(name));
    trNlsPrintf(TRACE_SRC, 4908, s.maxSize / 1024);
    trNlsPrintf(TRACE_SRC, 4911, nowText());
  } else {
    closeFile();
    s.dest = Dest::Stderr;
    s.name.clear();
    trNlsPrintf(TRACE_SRC, 4904);
  }
  trNlsPrintf(TRACE_SRC, 11335, "2", "1", "0.6");
  return 0;
}

void trSetMaxSize(unsigned long bytes) {
  state().maxSize = bytes;
  if (bytes != 0) trReopen();
}

unsigned long trGetMaxSize() { return state().maxSize; }

int trReopen() {
  TraceState& s = state();
  if (s.dest != Dest::File || s.name.empty()) return 0;
  const std::string name = s.name;
  return trOpenFile(name.c_str());
}

std::FILE* trGetFile() {
  TraceState& s = state();
  switch (s.dest) {
    case Dest::Stderr: return stderr;
    case Dest::Stdout: return stdout;
    case Dest::File: return s.file;
    default: return nullptr;
  }
}

void trSetFile(std::FILE* stream) {
  TraceState& s = state();
  closeFile();
  s.name.clear();
  s.maxSize = 0;
  if (stream == stderr) {
    s.dest = Dest::Stderr;
  } else if (stream == stdout) {
    s.dest = Dest::Stdout;
  } else if (stream) {
    s.dest = Dest::File;
    s.file = stream;
  } else {
    s.dest = Dest::None;
  }
}

void trSetEchoFile(std::FILE* stream) { state().echo = stream; }

const char* trFileName() { return state().name.c_str(); }

const char* trRefusedFileName() { return state().refused.c_str(); }

int trClose() {
  TraceState& s = state();
  if (s.dest != Dest::File || !s.file) return 0;
  if (s.maxSize) {
    static const char kEnd[] = "end of data - close\n\n";
    std::fwrite(kEnd, 1, sizeof kEnd - 1, s.file);
  }
  std::fflush(s.file);
  const int rc = std::fclose(s.file);
  s.file = nullptr;
  s.dest = Dest::Stderr;
  if (rc != 0) NLPrintMsg(4909, poShownPath(secShown(s.name)));
  s.name.clear();
  return rc == 0 ? 0 : -1;
}
