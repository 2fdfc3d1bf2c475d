// Wildcard matching: pattern compiler and matcher.
#include "session/matchx.h"

#include "session/trace.h"
#include "session/util.h"

#include <algorithm>
#include <cstring>
#include <vector>


namespace {

void mxHostYield(int arg) { YieldHook(arg); }

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kClassBytes = 32;
constexpr std::size_t kMaxRun = 0xFFFF;

std::uint16_t getU16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void putU16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, sizeof v); }

// A count that does not fit keeps the largest value: the minimum length is
// only a quick refusal, so a smaller figure never refuses a match.
std::uint16_t clampU16(long v) { return static_cast<std::uint16_t>(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v)); }

// Writes the program, refusing every byte beyond the capacity.
class ProgramWriter {
 public:
  ProgramWriter(std::uint8_t* program, std::size_t capacity)
      : prog_(program), cap_(capacity) {}

  bool ok() const { return !overflow_; }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == kHeaderSize; }

  void header() {
    for (std::size_t i = 0; i < kHeaderSize; ++i) byte(0);
  }

  void literal(char c) {
    if (run_ == kNoRun || runLen_ == kMaxRun) {
      op(MX_LITERAL);
      run_ = len_;
      byte(0);
      byte(0);
      runLen_ = 0;
    }
    byte(static_cast<std::uint8_t>(c));
    ++runLen_;
    if (run_ + 2 <= cap_ && !overflow_) putU16(prog_ + run_, static_cast<std::uint16_t>(runLen_));
    lastChar_ = c;
  }

  void op(std::uint8_t code) {
    run_ = kNoRun;
    lastChar_ = 0;
    byte(code);
  }

  void classSet(const std::uint8_t (&bits)[kClassBytes]) {
    op(MX_CLASS);
    for (std::uint8_t b : bits) byte(b);
  }

  // The last operation written is a literal run that ends with `c`.
  bool lastLiteralEndsWith(char c) const { return run_ != kNoRun && runLen_ > 0 && lastChar_ == c; }

  void finish(std::uint16_t minLen, std::uint16_t points) {
    if (overflow_) return;
    putU16(prog_, minLen);
    putU16(prog_ + 2, points);
  }

 private:
  static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);

  void byte(std::uint8_t b) {
    if (len_ >= cap_) {
      overflow_ = true;
      return;
    }
    prog_[len_++] = b;
  }

  std::uint8_t* prog_;
  std::size_t cap_;
  std::size_t len_ = 0;
  bool overflow_ = false;
  std::size_t run_ = kNoRun;
  std::size_t runLen_ = 0;
  char lastChar_ = 0;
};

void setBit(std::uint8_t (&bits)[kClassBytes], unsigned char c) { bits[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8)); }
void clearBit(std::uint8_t (&bits)[kClassBytes], unsigned char c) {
  bits[c / 8] &= static_cast<std::uint8_t>(~(1u << (c % 8)));
}
bool testBit(const std::uint8_t* bits, unsigned char c) { return (bits[c / 8] >> (c % 8)) & 1u; }

bool isSet(char wanted, char c) { return wanted != 0 && c == wanted; }

// Index just past the class that opens at pattern[i] (the class-open
// character), or the end of the pattern when the class is left open.
std::size_t skipClass(const char* p, std::size_t i, const WildcardSet& set) {
  ++i;
  bool first = true;
  while (p[i] != 0) {
    if (!first && p[i] == set.classClose) return i + 1;
    if (isSet(set.classEscape, p[i]) && p[i + 1] != 0) ++i;
    ++i;
    first = false;
  }
  return i;
}

// Position of the drive separator that names the pattern's drive: the first
// drive separator outside a class that comes before any directory separator.
// Returns -1 when the pattern names no drive.
long findDrive(const char* p, const WildcardSet& set) {
  std::size_t i = 0;
  while (p[i] != 0) {
    if (isSet(set.classOpen, p[i])) {
      i = skipClass(p, i, set);
      continue;
    }
    if (isSet(set.dirSep, p[i])) return -1;
    if (isSet(set.driveSep, p[i])) return static_cast<long>(i);
    ++i;
  }
  return -1;
}

class Compiler {
 public:
  Compiler(const char* pattern, std::uint8_t* program, std::size_t capacity, const WildcardSet& set)
      : p_(pattern), w_(program, capacity), set_(set) {}

  int run(std::size_t* programLen) {
    w_.header();
    const long drive = set_.driveSep != 0 ? findDrive(p_, set_) : -1;
    if (set_.driveSep != 0 && drive < 0) {
      // The pattern matches on every drive.
      w_.op(MX_ANY);
      ++points_;
      literal(set_.driveSep);
    }
    if (drive < 0 && set_.dirSep != 0 && set_.prefixRule == 1 && p_[0] != set_.dirSep) anyDirPrefix();

    std::size_t i = 0;
    while (p_[i] != 0) {
      const char c = p_[i];
      if (isSet(set_.any, c)) {
        w_.op(MX_ANY);
        ++points_;
        ++i;
      } else if (isSet(set_.single, c)) {
        w_.op(MX_ONE);
        ++minLen_;
        ++i;
      } else if (isSet(set_.classOpen, c)) {
        int rc = compileClass(i);
        if (rc != MX_RC_OK) return rc;
      } else if (isSet(set_.dot, c) && p_[i + 1] == c && p_[i + 2] == c) {
        const bool atStart = i == 0 && w_.empty() && set_.prefixRule == 0;
        if (!atStart) {
          if (!w_.lastLiteralEndsWith(set_.dirSep) || set_.dirSep == 0) return MX_RC_DIRS_NOSEP_BEFORE;
          --minLen_;
        }
        w_.op(MX_ANYDIRS);
        ++points_;
        i += 3;
        if (p_[i] == 0) return MX_RC_OPEN;
        if (p_[i] != set_.dirSep) return MX_RC_DIRS_NOSEP_AFTER;
      } else {
        literal(c);
        ++i;
        if (static_cast<long>(i) == drive + 1 && p_[i] != set_.dirSep) {
          // A drive-relative pattern matches in any directory of its drive.
          anyDirPrefix();
        }
      }
      if (!w_.ok()) return MX_RC_TOOBIG;
      mxHostYield(0);
    }
    w_.op(MX_END);
    if (!w_.ok()) return MX_RC_TOOBIG;
    w_.finish(clampU16(minLen_), clampU16(points_));
    *programLen = w_.size();
    return MX_RC_OK;
  }

 private:
  void literal(char c) {
    w_.literal(c);
    ++minLen_;
  }

  // Directory separator, any directories, directory separator.
  void anyDirPrefix() {
    literal(set_.dirSep);
    --minLen_;  // the separator before any-directories also serves after it
    w_.op(MX_ANYDIRS);
    ++points_;
    literal(set_.dirSep);
  }

  // Reads one class member at p_[i], honouring the escape character.
  // Returns false when the pattern ends instead.
  bool member(std::size_t& i, unsigned char& out) const {
    if (p_[i] == 0) return false;
    if (isSet(set_.classEscape, p_[i])) {
      ++i;
      if (p_[i] == 0) return false;
    }
    out = static_cast<unsigned char>(p_[i]);
    ++i;
    return true;
  }

  int compileClass(std::size_t& i) {
    std::uint8_t bits[kClassBytes] = {};
    ++i;  // class open
    bool first = true;
    for (;;) {
      if (p_[i] == 0) return MX_RC_OPEN;
      if (!first && p_[i] == set_.classClose) {
        ++i;
        break;
      }
      first = false;
      unsigned char lo = 0;
      if (!member(i, lo)) return MX_RC_OPEN;
      if (isSet(set_.classRange, p_[i]) && p_[i + 1] != set_.classClose) {
        ++i;
        unsigned char hi = 0;
        if (!member(i, hi)) return MX_RC_OPEN;
        for (unsigned c = lo; c <= hi; ++c) setBit(bits, static_cast<unsigned char>(c));
      } else {
        setBit(bits, lo);
      }
    }
    if (set_.dirSep != 0) clearBit(bits, static_cast<unsigned char>(set_.dirSep));
    if (set_.driveSep != 0) clearBit(bits, static_cast<unsigned char>(set_.driveSep));
    w_.classSet(bits);
    ++minLen_;
    return MX_RC_OK;
  }

  const char* p_;
  ProgramWriter w_;
  const WildcardSet& set_;
  long minLen_ = 0;
  long points_ = 0;
};

std::size_t opSize(const std::uint8_t* op) {
  switch (*op) {
    case MX_LITERAL: return 3 + getU16(op + 1);
    case MX_CLASS: return 1 + kClassBytes;
    default: return 1;
  }
}

// The positions of the text (0 to its length) from which the rest of the
// program is still to be matched; one byte each.
using Reach = std::vector<std::uint8_t>;

// One operation applied to the positions reached so far: `to` receives the
// positions reached after it. Answers false when none is reached.
bool step(const std::uint8_t* op, const char* text, std::size_t len, char sep, const Reach& from, Reach& to) {
  std::fill(to.begin(), to.end(), 0);
  bool any = false;
  auto mark = [&](std::size_t p) {
    to[p] = 1;
    any = true;
  };
  switch (*op) {
    case MX_LITERAL: {
      const std::size_t n = getU16(op + 1);
      if (n > len) return false;
      for (std::size_t p = 0; p + n <= len; ++p) {
        if (from[p] && std::memcmp(text + p, op + 3, n) == 0) mark(p + n);
      }
      break;
    }
    case MX_ONE:
      for (std::size_t p = 0; p < len; ++p) {
        if (from[p] && !(sep != 0 && text[p] == sep)) mark(p + 1);
      }
      break;
    case MX_CLASS:
      for (std::size_t p = 0; p < len; ++p) {
        if (from[p] && testBit(op + 1, static_cast<unsigned char>(text[p]))) mark(p + 1);
      }
      break;
    case MX_ANY: {
      // Any run of characters that holds no directory separator.
      bool open = false;
      for (std::size_t p = 0; p <= len; ++p) {
        if (from[p]) open = true;
        if (open) mark(p);
        if (p < len && sep != 0 && text[p] == sep) open = false;
      }
      break;
    }
    case MX_ANYDIRS: {
      // Any run at all; the separator just matched also serves the one
      // after zero levels, so the run may start on it.
      std::size_t first = len + 1;
      for (std::size_t p = 0; p <= len && first > len; ++p) {
        if (from[p]) first = (p > 0 && sep != 0 && text[p - 1] == sep) ? p - 1 : p;
      }
      for (std::size_t p = first; p <= len; ++p) mark(p);
      break;
    }
  }
  return any;
}

}  // namespace

int mxInitPlatform(int platform, WildcardSet* set) {
  WildcardSet s;
  s.classOpen = '[';
  s.classRange = '-';
  s.classClose = ']';
  s.classEscape = '\\';
  s.any = '*';
  switch (platform) {
    case 11:
    case 21:
      s.single = '%';
      break;
    case 12:
      s.single = '?';
      s.dirSep = '/';
      s.dot = '.';
      s.prefixRule = 1;
      break;
    case 13:
    case 14:
    case 20:
    case 22:
      s.single = '?';
      s.dirSep = '\\';
      s.driveSep = ':';
      s.dot = '.';
      s.prefixRule = 1;
      break;
    case 18:
      s.single = '?';
      s.dirSep = ':';
      s.dot = '.';
      break;
    case 23:
      s.single = '?';
      s.dirSep = '/';
      s.dot = '.';
      break;
    default:
      return MX_RC_BADPLATFORM;
  }
  *set = s;
  return MX_RC_OK;
}

int mxCompile(const char* pattern, std::uint8_t* program, std::size_t capacity,
              std::size_t* programLen, const WildcardSet& set) {
  Compiler c(pattern, program, capacity, set);
  return c.run(programLen);
}

int matchto(const char* text, std::size_t offset, const std::uint8_t* operation, int kind,
            const WildcardSet& set) {
  const char* start = text + offset;
  const char sep = set.dirSep;
  if (kind != MX_ANY && kind != MX_ANYDIRS) {
    TRLOG(TR_GENERAL, "matchto: We cannot be here (in matchto)\n");
    return -1;
  }
  const bool withinLevel = kind == MX_ANY;
  switch (*operation) {
    case MX_LITERAL:
    case MX_CLASS: {
      // The first character where the operation can start; an any-sequence
      // wildcard does not get past a directory separator.
      for (const char* t = start; *t != 0; ++t) {
        const bool fits = *operation == MX_LITERAL ? *t == static_cast<char>(operation[3])
                                                   : testBit(operation + 1, static_cast<unsigned char>(*t));
        if (fits) return static_cast<int>(t - start);
        if (withinLevel && sep != 0 && *t == sep) return -1;
      }
      return -1;
    }
    case MX_END: {
      std::size_t n = std::strlen(start);
      if (withinLevel && sep != 0 && std::memchr(start, sep, n) != nullptr) return -1;
      return static_cast<int>(n);
    }
    case MX_ONE:
    case MX_ANY:
    case MX_ANYDIRS:
      // Tried first right here; backtracking moves on one character at a time.
      return 0;
    default:
      TRLOG(TR_GENERAL, "matchto: We cannot be here (in matchto)\n");
      return -1;
  }
}

// Every operation moves the set of positions reached so far, so a match
// costs the length of the program times the length of the text, however
// many wildcards the pattern has.
int mxMatch(const std::uint8_t* program, const char* text, const WildcardSet& set) {
  const std::size_t len = std::strlen(text);
  if (len < getU16(program)) return 0;
  Reach reach(len + 1, 0), next(len + 1, 0);
  reach[0] = 1;
  for (const std::uint8_t* pc = program + kHeaderSize;; pc += opSize(pc)) {
    switch (*pc) {
      case MX_END:
        return reach[len];
      case MX_LITERAL:
      case MX_ONE:
      case MX_CLASS:
      case MX_ANY:
      case MX_ANYDIRS:
        if (!step(pc, text, len, set.dirSep, reach, next)) return 0;
        reach.swap(next);
        break;
      default:
        TRLOG(TR_GENERAL, "mxCompile: We cannot be here -- flagbyte = %.2X\n", *pc);
        return 0;
    }
  }
}

namespace {
WildcardSet& processSet() {
  static WildcardSet set = [] {
    WildcardSet s;
    mxInitPlatform(MX_PLATFORM_CLIENT, &s);
    return s;
  }();
  return set;
}
}  // namespace

int mxSetPlatform(int platform) {
  WildcardSet s;
  const int rc = mxInitPlatform(platform, &s);
  if (rc == MX_RC_OK) processSet() = s;
  return rc;
}

const WildcardSet& mxPlatformSet() { return processSet(); }

int mxCompileOption(const char* pattern, std::uint8_t* program, int capacity, int* length) {
  std::size_t len = 0;
  const int rc = mxCompile(pattern, program, capacity > 0 ? static_cast<std::size_t>(capacity) : 0, &len,
                           processSet());
  if (rc == MX_RC_OK) *length = static_cast<int>(len);
  return rc;
}
