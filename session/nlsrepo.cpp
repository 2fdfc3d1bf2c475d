// The message repository reader: control record, index, chained pieces and
// the cache ring of recently used messages.
#include "session/nlsrepo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "session/nlmsg.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"

namespace {

// Longest chain of pieces a message may have; a damaged file cannot make
// the reader loop beyond it.
constexpr int kMaxPieces = 256;

// The one state shared by every routine here. The cache is a circular doubly linked ring: head is
// the entry used last and head->prev the one unused longest.
struct RepoState {
  std::string path;
  std::string shownPath;  // the path as the reports show it (session/secrets.h)
  std::string errorLogPath;
  std::FILE* stream = nullptr;
  int cacheSize = 10;
  MsgCacheEntry* head = nullptr;
  char buffer[NL_MODULE_BUF] = "";
  std::string failure;  // the last report
};

RepoState& repo() {
  static RepoState s;
  return s;
}

// Formats a failure into the module buffer and writes it to standard output
// (in the system's bytes, the repository's path as given, a known secret in
// its inserts hidden); with the NLS flag on it also goes to the trace. The
// failure kept for the messages is the client's text, read in the system's
// encoding.
void report(const char* file, unsigned line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// The text is fully expanded before the module buffer is touched, so an insert that points into
// that buffer is still read intact. Whatever the buffer held before is lost, and text beyond
// NL_MODULE_BUF - 1 bytes is cut.
void report(const char* file, unsigned line, const char* fmt, ...) {
  char* buf = repo().buffer;
  va_list ap;
  va_start(ap, fmt);
  const std::string text = secFormatV(fmt, ap);
  va_end(ap);
  std::snprintf(buf, NL_MODULE_BUF, "%s", text.c_str());
  std::fputs(buf, stdout);
  std::fflush(stdout);
  repo().failure = sysFromSystem(buf).text;
  while (!repo().failure.empty() && repo().failure.back() == '\n') repo().failure.pop_back();
  if (trFlags[TR_NLS]) trShown(file, line, buf);
}
// TRACE_SRC supplies both the file and the line argument, so the trace names the place that failed
// and not report itself.
#define REPORT(...) report(TRACE_SRC, __VA_ARGS__)

// Leaves the stream just after the bytes read, where readNext goes on. A short read counts as
// failure, though out may then be partly filled.
bool readAt(long offset, void* out, std::size_t n) {
  std::FILE* f = repo().stream;
  if (!f || offset < 0) return false;
  if (std::fseek(f, offset, SEEK_SET) != 0) return false;
  return std::fread(out, 1, n, f) == n;
}

bool readNext(void* out, std::size_t n) {
  std::FILE* f = repo().stream;
  if (!f) return false;
  return n == 0 || std::fread(out, 1, n, f) == n;
}

// Opens the repository for binary reading. Only a regular file is taken:
// a folder, device or pipe fails as an unopenable file does (errno tells
// which), and a pipe is never waited on.
std::FILE* openRepository(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st{};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (!S_ISREG(st.st_mode)) err = ENODEV;
  // On success the stream takes over the descriptor and fclose closes both; on failure the
  // descriptor is still ours to close.
  std::FILE* f = err == 0 ? ::fdopen(fd, "rb") : nullptr;
  if (f == nullptr) {
    if (err == 0) err = errno;
    ::close(fd);
    // close may change errno, so the saved reason is put back for NLInit to print.
    errno = err;
  }
  return f;
}

// Low byte first, whatever the machine's own order: bytes 34 12 (hex) give 0x1234.
unsigned le16(const unsigned char* b) { return static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8); }

}  // namespace

char* NLModuleBuffer() { return repo().buffer; }
const char* NLRepositoryPath() { return repo().path.c_str(); }
const char* NLErrorLogPath() { return repo().errorLogPath.c_str(); }

// Can be called again to switch repositories. Returns 0 or the NL_RC_ code of the first step that
// failed. A failure after the open leaves the stream open until NLTerm or the next NLInit closes
// it.
int NLInit(const char* path, int cacheSize, const char* errorLogPath) {
  RepoState& s = repo();
  trInstallHooks();
  s.path = path ? path : "";
  s.shownPath = secShown(s.path);
  s.cacheSize = cacheSize < 1 ? 1 : cacheSize;
  s.errorLogPath = errorLogPath ? errorLogPath : "";

  // Cached entries are found by message number alone, so those of the previous repository must go
  // before another one is read.
  NLFlushCache();
  if (s.stream) {
    std::fclose(s.stream);
    s.stream = nullptr;
  }

  s.failure.clear();
  s.stream = openRepository(s.path);
  if (!s.stream) {
    // Saved first, because the output done by REPORT may change errno.
    const int err = errno;
    REPORT("KWS0101E NLInit: Unable to open message repository '%s'.\n", s.shownPath.c_str());
    std::fprintf(stderr, "NLInit: %s\n", std::strerror(err));
    // REPORT has just set failure to its own line; the system's reason is added as a second line,
    // so this must come after it.
    s.failure += "\nNLInit: " + sysFromSystem(std::strerror(err)).text;
    ntFputs(stderr, "NLInit: Make sure VRT_DIR was set up correctly,\n");
    ntFputs(stderr, "NLInit: or LANGUAGE specified in option is supported.\n");
    return NL_RC_OPEN;
  }

  unsigned char control[NL_BLOCK];
  if (!readAt(0, control, sizeof control)) {
    REPORT("KWS0103E NLInit: Error trying to read header record from message repository '%s'.\n", s.shownPath.c_str());
    return NL_RC_HEADER;
  }
  if (std::memcmp(control, "CGSM", 4) != 0) {
    REPORT("KWS0113E NLInit: Message repository '%s' has an invalid control record.\n", s.shownPath.c_str());
    return NL_RC_MAGIC;
  }

  const NLFormatSettings& f = NLFormats();
  // The format codes are read as signed bytes: 0xFF becomes -1, not 255.
  const int dateCode = static_cast<signed char>(control[20]);
  const int timeCode = static_cast<signed char>(control[21]);
  const int numberCode = static_cast<signed char>(control[22]);
  // A format already chosen by the options skips the file's code altogether, so even an unknown
  // code there is no error. Passing false leaves the mark unset, and a later NLInit can apply its
  // own repository's default.
  if (!f.dateSet && NLApplyDateFormat(dateCode, false) != 0) {
    REPORT("%s", "KWS0117E NLInit: Invalid default date format.\n");
    return NL_RC_DATEFMT;
  }
  if (!f.timeSet && NLApplyTimeFormat(timeCode, false) != 0) {
    REPORT("%s", "KWS0111E NLInit: Invalid default time format.\n");
    return NL_RC_TIMEFMT;
  }
  if (!f.numberSet && NLApplyNumberFormat(numberCode, false) != 0) {
    REPORT("%s", "KWS0112E NLInit: Invalid default number format.\n");
    return NL_RC_NUMBERFMT;
  }
  return 0;
}

// Reads every indexed message past the cache, which stays as it was, and stops at the first one
// that cannot be read. Without an open stream it returns NL_RC_OPEN and reports nothing.
int NLCheckRepository() {
  RepoState& s = repo();
  s.failure.clear();
  if (!s.stream) return NL_RC_OPEN;
  // The index holds an entry for every message number 1-65535.
  constexpr unsigned kLast = 0xFFFF;
  // Matches the offset in ReadIndex: 62 + 2 * 1 = 64 for message 1.
  constexpr long kIndexStart = 64;
  std::vector<unsigned char> index(2 * kLast);
  if (!readAt(kIndexStart, index.data(), index.size())) {
    // Name the first entry the file does not hold, as a look-up would.
    struct stat st{};
    const long size = ::fstat(::fileno(s.stream), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    // Counts the whole entries present. A file of 1064 bytes holds (1064 - 64) / 2 = 500, so
    // message 501 is the first one missing.
    const long held = size > kIndexStart ? (size - kIndexStart) / 2 : 0;
    // Called only for the report it makes. Should it succeed after all, failure is still empty and
    // the general report below takes its place.
    ReadIndex(static_cast<unsigned>(std::min<long>(held + 1, kLast)));
    if (s.failure.empty()) REPORT("KWS0105E ReadIndex: Error trying to read index for message %u from repository '%s'.\n", kLast, s.shownPath.c_str());
    return NL_RC_DAMAGED;
  }
  for (unsigned n = 1; n <= kLast; ++n) {
    const unsigned k = le16(&index[2 * (n - 1)]);
    // A zero entry means the number has no message, which is not damage.
    if (k == 0) continue;
    MsgCacheEntry* e = ReadMsg(n, k);
    if (e == nullptr) return NL_RC_DAMAGED;
    delete e;
  }
  return 0;
}

const std::string& NLFailure() { return repo().failure; }

// May be called twice. With the stream null, later reads fail instead of using a closed file.
void NLTerm() {
  RepoState& s = repo();
  NLFlushCache();
  if (s.stream) std::fclose(s.stream);
  s.stream = nullptr;
}

// Returns the message's block number, counted from 1; 0 stands for every failure, each already
// reported.
std::uint16_t ReadIndex(unsigned n) {
  RepoState& s = repo();
  const long offset = 62L + 2L * static_cast<long>(n);
  if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "ReadIndex: indexOffset = %ld\n", offset);
  // Number 0 would give offset 62, just before the first entry.
  if (n == 0 || n > 0xFFFF) {
    REPORT("KWS0106E ReadIndex: Message index not found for message %u.\n", n);
    return 0;
  }
  unsigned char b[2];
  if (!readAt(offset, b, 2)) {
    REPORT("KWS0105E ReadIndex: Error trying to read index for message %u from repository '%s'.\n", n,
           s.shownPath.c_str());
    return 0;
  }
  const unsigned k = le16(b);
  if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "ReadIndex: msgIndex = %u\n", k);
  if (k == 0) {
    REPORT("KWS0106E ReadIndex: Message index not found for message %u.\n", n);
    return 0;
  }
  return static_cast<std::uint16_t>(k);
}

// Builds a new entry that the caller owns and that is not yet in the ring, or reports and returns
// null. The pieces lie one after another from the block's start, so nothing may move the stream
// while the loop runs.
MsgCacheEntry* ReadMsg(unsigned n, unsigned block) {
  RepoState& s = repo();
  const long recOffset = (static_cast<long>(block) - 1) * static_cast<long>(NL_BLOCK);
  if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "ReadMsg: recOffset = %ld (%lX)\n", recOffset, static_cast<unsigned long>(recOffset));
  // Block 1 starts at offset 0; block 0 would give a negative offset.
  if (block == 0 || !s.stream || std::fseek(s.stream, recOffset, SEEK_SET) != 0) {
    REPORT("KWS0107E ReadMsg: Error trying to read header for message %u from repository '%s'.\n", n, s.shownPath.c_str());
    return nullptr;
  }

  std::string text;
  char response[8] = "";
  unsigned severity = 0;
  bool prefixDone = false;
  bool hasPrefix = false;
  std::size_t prefixLen = 0;
  bool more = true;
  for (int piece = 0; more; ++piece) {
    unsigned char hb[2];
    if (piece >= kMaxPieces || !readNext(hb, 2)) {
      REPORT("KWS0107E ReadMsg: Error trying to read header for message %u from repository '%s'.\n", n,
             s.shownPath.c_str());
      return nullptr;
    }
    const unsigned hdr = le16(hb);
    // Bits 0-8 hold the text length, 9-11 the response length, 12-14 the severity, and bit 15 says
    // another piece follows. For example 0xB405 means 5 text bytes, 2 response bytes, severity 3
    // and more to come.
    const unsigned textLen = hdr & 0x1FF;
    const unsigned respLen = (hdr >> 9) & 0x7;
    // Each piece overwrites the severity, so the entry keeps the last one's, while the prefix
    // letter comes from the first piece above 2.
    severity = (hdr >> 12) & 0x7;
    more = (hdr & 0x8000) != 0;
    if (trFlags[TR_NLS]) {
      trPrintf(TRACE_SRC, "ReadMsg: Msg hdr = %04X : %.2X%.2X\n", hdr, hb[0], hb[1]);
      trPrintf(TRACE_SRC, "ReadMsg: Severity = %X, Length = %u, resplen= %u\n", severity, textLen, respLen);
    }
    if (respLen != 0) {
      char resp[8] = "";
      if (!readNext(resp, respLen)) {
        REPORT("KWS0119E ReadMsg: Error trying to read response string for message %u from repository '%s'.\n", n,
               s.shownPath.c_str());
        return nullptr;
      }
      resp[respLen] = '\0';
      // A later non-empty response replaces an earlier one. Copying all 8 bytes, zeros included,
      // leaves no tail of a longer one.
      std::memcpy(response, resp, sizeof response);
    }
    if (severity > 2 && !prefixDone) {
      char prefix[16];
      const int len = std::snprintf(prefix, sizeof prefix, "KWS%04u%c ", n, NL_SEVERITY_LETTERS[severity]);
      if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "ReadMsg: prefixLen = %d\n", len);
      // The prefix counts as one only at the very start. If earlier pieces of severity 0-2 already
      // gave text, it lands in the middle and prefixLen stays 0.
      hasPrefix = text.empty();
      if (hasPrefix) prefixLen = static_cast<std::size_t>(len);
      prefixDone = true;
      text.append(prefix, static_cast<std::size_t>(len));
    }
    // The prefix and all texts together hold at most NL_MAX_TEXT characters;
    // a longer chain is a damaged file.
    char piece_text[512];
    // textLen is at most 511, so it fits piece_text; text already includes the prefix when the
    // total is checked.
    if (text.size() + textLen > NL_MAX_TEXT || !readNext(piece_text, textLen)) {
      REPORT("KWS0108E ReadMsg: Error trying to read text for message %u from repository '%s'.\n", n, s.shownPath.c_str());
      return nullptr;
    }
    text.append(piece_text, textLen);
  }

  auto* e = new (std::nothrow) MsgCacheEntry;
  if (!e) {
    REPORT("%s", "KWS0109E ReadMsg: Insufficient memory for allocation of message structure.\n");
    return nullptr;
  }
  e->number = static_cast<std::uint16_t>(n);
  e->severity = static_cast<std::uint8_t>(severity);
  e->hasPrefix = hasPrefix;
  e->prefixLen = static_cast<std::uint8_t>(prefixLen);
  std::memcpy(e->response, response, sizeof response);
  e->text = std::move(text);
  return e;
}

// Links e between the last entry and the head, then makes it the head. With A, B in the ring,
// inserting C gives C, A, B. The entry must not be linked already.
void NLCacheInsert(MsgCacheEntry* e) {
  RepoState& s = repo();
  if (!s.head) {
    e->next = e->prev = e;
  } else {
    e->next = s.head;
    e->prev = s.head->prev;
    s.head->prev->next = e;
    s.head->prev = e;
  }
  s.head = e;
}

// Only unlinks; the entry must be in the ring, and the caller then deletes or reinserts it. An
// entry that is its own neighbour is the last one, so the ring becomes empty.
void NLCacheRemove(MsgCacheEntry* e) {
  RepoState& s = repo();
  if (e->next == e) {
    s.head = nullptr;
  } else {
    e->prev->next = e->next;
    e->next->prev = e->prev;
    if (s.head == e) s.head = e->next;
  }
  e->next = e->prev = nullptr;
}

// Forgets the ring without unlinking or deleting its entries, unlike NLFlushCache.
void NLCacheReset() { repo().head = nullptr; }

// Deletes every entry, so pointers got from NLGetMsg are no longer valid afterwards.
void NLFlushCache() {
  RepoState& s = repo();
  while (s.head) {
    MsgCacheEntry* e = s.head;
    if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "Flushing cache entry for message: %d\n", e->number);
    NLCacheRemove(e);
    delete e;
  }
}

int NLCacheCount() {
  const MsgCacheEntry* head = repo().head;
  if (!head) return 0;
  int count = 1;
  for (const MsgCacheEntry* e = head->next; e != head; e = e->next) ++count;
  return count;
}

const MsgCacheEntry* NLCacheHead() { return repo().head; }

// The entry returned still belongs to the cache: callers must not delete it, and a later miss or a
// flush may.
MsgCacheEntry* NLGetMsg(unsigned n) {
  RepoState& s = repo();
  if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "Searching for message number: %u\n", n);
  int count = 0;
  if (s.head) {
    MsgCacheEntry* e = s.head;
    do {
      ++count;
      if (e->number == n) {
        if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "Found message: %u in cache.\n", n);
        // Taking the entry out and putting it back makes it the head, which keeps the ring in
        // order of use.
        NLCacheRemove(e);
        NLCacheInsert(e);
        return e;
      }
      e = e->next;
    } while (e != s.head);
  }

  const unsigned k = ReadIndex(n);
  if (k == 0) return nullptr;
  // Read before anything is evicted, so a failed read leaves the cache unchanged.
  MsgCacheEntry* fresh = ReadMsg(n, k);
  if (!fresh) return nullptr;

  // After a miss the search has gone round the whole ring, so count is its size. With cacheSize 10
  // and ten entries, the oldest goes and the new one makes ten again.
  if (count >= s.cacheSize && s.head) {
    MsgCacheEntry* lru = s.head->prev;
    if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "Deleting message: %d from the cache.\n", lru->number);
    NLCacheRemove(lru);
    delete lru;
  }
  if (trFlags[TR_NLS]) trPrintf(TRACE_SRC, "Adding message: %u to the cache.\n", n);
  NLCacheInsert(fresh);
  return fresh;
}
