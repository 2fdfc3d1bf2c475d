// Utilities shared by the session library and the client.
#include "session/util.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "session/secrets.h"

namespace {

// A fixed set of characters, so token splitting does not depend on the locale and a negative char
// is harmless.
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Entries of both lists must be in upper case, because utYesNo raises the word before it compares.
const char* const kYesWords[] = {"YES", "YE",  "Y",     "YUP",         "TRUE", "T",   "ON",
                                 "YOUBETCHA", "OUI", "SI", "JA", "1", "COOL", "AFFIRMATIVE",
                                 "10-4", "WAY", "EXCELLENT", "BODACIOUS", "SURE"};
const char* const kNoWords[] = {"NO",  "N",  "NOPE", "FALSE",  "F",        "OFF",  "OF",
                                "NOWAYMAN", "NON", "NEIN", "0", "UNCOOL", "NEGATIVE", "BOGUS"};

// EBCDIC (code page 1047 based) to ASCII.
constexpr uint8_t kE2A[256] = {
    0x00, 0x01, 0x02, 0x03, 0xCF, 0x09, 0xD3, 0x7F, 0xD4, 0xD5, 0xC3, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0xC7, 0xB4, 0x08, 0xC9, 0x18, 0x19, 0xCC, 0xCD, 0x83, 0x1D, 0xD2, 0x1F,
    0x81, 0x82, 0x1C, 0x84, 0x86, 0x0A, 0x17, 0x1B, 0x89, 0x91, 0x92, 0x95, 0xA2, 0x05, 0x06, 0x07,
    0xE0, 0xEE, 0x16, 0xE5, 0xD0, 0x1E, 0xEA, 0x04, 0x8A, 0xF6, 0xC6, 0xC2, 0x14, 0x15, 0xC1, 0x1A,
    0x20, 0xA6, 0xE1, 0x80, 0xEB, 0x90, 0x9F, 0xE2, 0xAB, 0x8B, 0x9B, 0x2E, 0x3C, 0x28, 0x2B, 0x7C,
    0x26, 0xA9, 0xAA, 0x9C, 0xDB, 0xA5, 0x99, 0xE3, 0xA8, 0x9E, 0x21, 0x24, 0x2A, 0x29, 0x3B, 0x5E,
    0x2D, 0x2F, 0xDF, 0xDC, 0x9A, 0xDD, 0xDE, 0x98, 0x9D, 0xAC, 0xBA, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0xD7, 0x88, 0x94, 0xB0, 0xB1, 0xB2, 0xFC, 0xD6, 0xFB, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0xF8, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x96, 0xA4, 0xF3, 0xAF, 0xAE, 0xC5,
    0x8C, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x97, 0x87, 0xCE, 0x93, 0xF1, 0xFE,
    0xC8, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xEF, 0xC0, 0xDA, 0x5B, 0xF2, 0xF9,
    0xB5, 0xB6, 0xFD, 0xB7, 0xB8, 0xB9, 0xE6, 0xBB, 0xBC, 0xBD, 0x8D, 0xD9, 0xBF, 0x5D, 0xD8, 0xC4,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xCB, 0xCA, 0xBE, 0xE8, 0xEC, 0xED,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xA1, 0xAD, 0xF5, 0xF4, 0xA3, 0x8F,
    0x5C, 0xE7, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xA0, 0x85, 0x8E, 0xE9, 0xE4, 0xD1,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xB3, 0xF7, 0xF0, 0xFA, 0xA7, 0xFF,
};

// The reverse table is computed from kE2A at compile time, so a change to kE2A carries over to
// both directions. A value that does not occur in kE2A would keep 0 here.
struct A2ETable {
  uint8_t t[256];
  constexpr A2ETable() : t{} {
    for (int i = 0; i < 256; ++i) t[kE2A[i]] = static_cast<uint8_t>(i);
  }
};
constexpr A2ETable kA2E;

// Works in place, one byte for one. The two mark bytes are passed over, so wildcards set by
// utMarkWildcards before the translation come through unchanged.
void translate(const uint8_t* table, void* buffer, size_t length) {
  auto* p = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < length; ++i) {
    if (p[i] == kUtMarkAny || p[i] == kUtMarkOne) continue;
    p[i] = table[p[i]];
  }
}

// The range test comes first so that bytes from 0x80 up are refused whatever the locale says about
// them.
bool printable(uint8_t c) { return c < 0x80 && (std::isalnum(c) || std::ispunct(c) || c == ' '); }

// These hooks are process-wide and set without a lock. Code that uses one tests it first, so the
// utilities also work before anything is installed.
NtConsoleWriter g_consoleWriter = nullptr;
NtConsoleCloser g_consoleCloser = nullptr;
YieldHandler g_yield = nullptr;
UtDiag g_diag;

// Operating-system record, read once.
struct OsInfo {
  bool read = false;
  int major = 0;
  int minor = 0;
  int kind = kOsKindNT;
  char sysname[65] = "";
};
OsInfo g_os;

}  // namespace

// ---------------------------------------------------------------------------
// Text scanning

void utNextToken(const char*& cursor, std::string& word) {
  // The word is cleared first, so an empty word means that no token was left. The cursor stops at
  // the blank or the terminator after the token, ready for the next call.
  word.clear();
  if (!cursor) return;
  while (*cursor && isWhite(*cursor)) ++cursor;
  const char* start = cursor;
  while (*cursor && !isWhite(*cursor)) ++cursor;
  word.assign(start, cursor);
}

// Returns 0 or kUtQuoteError. Quotes of the other kind may stand inside a quoted word, but there
// is no escape for the same kind. An empty pair of quotes gives an empty word and 0, like the end
// of the text, though the cursor has moved past the quotes.
int utNextQuotedToken(const char*& cursor, std::string& word) {
  word.clear();
  if (!cursor) return 0;
  while (*cursor && isWhite(*cursor)) ++cursor;
  if (*cursor == '\'' || *cursor == '"') {
    const char quote = *cursor++;
    const char* start = cursor;
    while (*cursor && *cursor != quote) ++cursor;
    word.assign(start, cursor);
    // The closing quote is missing: word then holds the rest of the text and the cursor is at its
    // end.
    if (*cursor != quote) return kUtQuoteError;
    ++cursor;
    return 0;
  }
  const char* start = cursor;
  while (*cursor && !isWhite(*cursor)) {
    // A quote inside an unquoted word is an error. For ab"c the word is ab and the cursor stays on
    // the quote.
    if (*cursor == '\'' || *cursor == '"') {
      word.assign(start, cursor);
      return kUtQuoteError;
    }
    ++cursor;
  }
  word.assign(start, cursor);
  return 0;
}

// The comparison is case-sensitive, so both texts must be in the same case. With keyword
// INCREMENTAL and minimum 3, INC matches, IN is too short and INX differs. An empty word fails
// even with minimum 0.
int utIsAbbrev(std::string_view word, std::string_view keyword, size_t minimum) {
  if (word.empty() || word.size() > keyword.size() || word.size() < minimum) return 0;
  return keyword.substr(0, word.size()) == word ? 1 : 0;
}

// The caller's word is left in upper case. Only a whole word matches, without trimming, and
// anything in neither list gives kUtYesNoBad.
int utYesNo(std::string& word, int yesValue, int noValue) {
  utUpper(word);
  for (const char* w : kYesWords)
    if (word == w) return yesValue;
  for (const char* w : kNoWords)
    if (word == w) return noValue;
  return kUtYesNoBad;
}

char* utUpper(char* text) {
  if (text) utUpperBuf(text, std::strlen(text));
  return text;
}
char* utLower(char* text) {
  if (text) utLowerBuf(text, std::strlen(text));
  return text;
}
void utUpper(std::string& text) { utUpperBuf(text.data(), text.size()); }
void utLower(std::string& text) { utLowerBuf(text.data(), text.size()); }
// Only the letters a to z change, whatever the locale, so bytes of other alphabets or of multibyte
// characters stay intact.
void utUpperBuf(char* buffer, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = static_cast<char>(buffer[i] - 'a' + 'A');
}
void utLowerBuf(char* buffer, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (buffer[i] >= 'A' && buffer[i] <= 'Z') buffer[i] = static_cast<char>(buffer[i] - 'A' + 'a');
}

// ---------------------------------------------------------------------------
// Numbers and bytes

uint32_t utGetU32(const void* bytes) {
  // The most significant byte comes first on any machine, and the bytes need no alignment: 00 00
  // 01 02 gives 258. Each byte is widened before the shift so that a high first byte does not
  // reach the sign bit of an int.
  auto* b = static_cast<const uint8_t*>(bytes);
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}
void utPutU16(void* bytes, uint16_t value) {
  auto* b = static_cast<uint8_t*>(bytes);
  // The high byte goes first, so 258 is stored as 01 02.
  b[0] = static_cast<uint8_t>(value >> 8);
  b[1] = static_cast<uint8_t>(value);
}
void utPutU32(void* bytes, uint32_t value) {
  auto* b = static_cast<uint8_t*>(bytes);
  b[0] = static_cast<uint8_t>(value >> 24);
  b[1] = static_cast<uint8_t>(value >> 16);
  b[2] = static_cast<uint8_t>(value >> 8);
  b[3] = static_cast<uint8_t>(value);
}

// No sign or blank is accepted, and an empty text is not a number.
bool utIsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool utIsHexDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A character that is not a hex digit gives 0, the same as '0', so callers that must tell them
// apart check with utIsHexDigits first.
int utHexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

uint8_t utHexPair(int high, int low) { return static_cast<uint8_t>(utHexDigit(high) * 16 + utHexDigit(low)); }

// Returns -1 for an empty text, for a character that is not a hex digit and for a value too large
// for long. For "1F" the value goes from 1 to 1 * 16 + 15 = 31.
long utHexToInt(std::string_view text) {
  if (!utIsHexDigits(text)) return -1;
  long value = 0;
  for (char c : text) {
    // Tested before multiplying: up to this limit, value * 16 + 15 still fits in a long.
    if (value > (LONG_MAX - 15) / 16) return -1;
    value = value * 16 + utHexDigit(c);
  }
  return value;
}

// Upper and lower case digits compare equal. Other characters all count as 255, so they sort after
// every digit and equal each other. There is no stop at a terminator: both texts must have length
// characters.
int utHexCompare(const char* a, const char* b, size_t length) {
  auto val = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) ? utHexDigit(c) : 255; };
  for (size_t i = 0; i < length; ++i) {
    int x = val(a[i]), y = val(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The high halves decide first; the low halves matter only when those are equal.
int utCompare64(uint32_t highA, uint32_t lowA, uint32_t highB, uint32_t lowB) {
  if (highA != highB) return highA > highB ? 1 : -1;
  if (lowA != lowB) return lowA > lowB ? 1 : -1;
  return 0;
}

int32_t utRandom(int32_t& seed) {
  // Schrage's method keeps every product inside 32 bits.
  constexpr int32_t a = 16807, m = 2147483647, q = m / a, r = m % a;
  // The seed must lie between 1 and 2147483646; from 0 or 2147483647 the result is 2147483647 on
  // every call. With q = 127773 and r = 2836, seed 1 gives hi 0, lo 1 and so 16807. When the
  // difference is not positive, adding m brings it back into range.
  int32_t s = seed;
  int32_t hi = s / q, lo = s % q;
  int32_t t = a * lo - r * hi;
  seed = t > 0 ? t : t + m;
  return seed;
}

// ---------------------------------------------------------------------------
// Translation

int utEbcdicToAscii(int codePage, void* buffer, size_t length) {
  // With any other code page, or a null buffer, the data stays as it is. The code page is returned
  // in either case, so the result does not tell whether a translation took place.
  if (codePage == kUtCodePageEbcdic && buffer) translate(kE2A, buffer, length);
  return codePage;
}

int utAsciiToEbcdic(int codePage, void* buffer, size_t length) {
  if (codePage == kUtCodePageEbcdic && buffer) translate(kA2E.t, buffer, length);
  return codePage;
}

// Must run before the translation: an unmarked '*' or '?' would be translated like any other
// character.
void utMarkWildcards(void* buffer, size_t length) {
  auto* p = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < length; ++i) {
    if (p[i] == '*') p[i] = kUtMarkAny;
    else if (p[i] == '?') p[i] = kUtMarkOne;
  }
}

const uint8_t* utEbcdicToAsciiTable() { return kE2A; }
const uint8_t* utAsciiToEbcdicTable() { return kA2E.t; }

// ---------------------------------------------------------------------------
// Output

std::string utHexDumpText(const void* bytes, size_t length, int kind) {
  auto* b = static_cast<const uint8_t*>(bytes);
  std::string out;
  static const char kHex[] = "0123456789ABCDEF";
  int blanks = 0;
  for (size_t i = 0; i < length; ++i) {
    uint8_t c = b[i];
    switch (kind) {
      case kUtDumpEbcdicChars:
        // Unlike the in-place translation, the dump looks up every byte, the wildcard marks
        // included.
        c = kE2A[c];
        out += printable(c) ? static_cast<char>(c) : '.';
        break;
      case kUtDumpHex:
        out += kHex[c >> 4];
        out += kHex[c & 15];
        break;
      case kUtDumpHexGrouped:
        // The blank goes before every fourth byte except the first, so five bytes 01 to 05 give
        // "01020304 05". Every eighth blank is followed by a line end, which puts 32 bytes on a
        // line; the last line gets no line end.
        if (i > 0 && i % 4 == 0) {
          out += ' ';
          if (++blanks % 8 == 0) out += '\n';
        }
        out += kHex[c >> 4];
        out += kHex[c & 15];
        break;
      default:
        out += printable(c) ? static_cast<char>(c) : '.';
        break;
    }
  }
  return out;
}

void utHexDump(FILE* stream, const void* bytes, size_t length, int kind) {
  if (!stream) return;
  std::string text = utHexDumpText(bytes, length, kind);
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The result is exactly max characters, with the line end taking the place of the last one:
// "abcdef\n" cut to 4 becomes "abc\n". An empty text leaves at the first test, so back() has a
// character to read.
void utCutLine(std::string& text, size_t max) {
  if (text.size() <= max) return;
  const bool ended = text.back() == '\n';
  text.resize(max);
  if (ended && max > 0) text.back() = '\n';
}

int ntFputs(FILE* stream, std::string_view text) {
  // While a console writer is set, text meant for standard error goes to it instead, and its
  // return value is passed on. The trace console's writer returns -1 when its pipe breaks.
  if (stream == stderr && g_consoleWriter) return g_consoleWriter(text.data(), text.size());
  if (!stream) return 0;
  return static_cast<int>(std::fwrite(text.data(), 1, text.size(), stream));
}

int ntVFprintf(FILE* stream, const char* format, va_list args) {
  // The texts of the format's "%s" come from outside: a known secret in
  // them is hidden before the text is cut.
  std::string text = secFormatV(format, args);
  utCutLine(text, 1023);
  return ntFputs(stream, text);
}

int ntFprintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = ntVFprintf(stream, format, args);
  va_end(args);
  return n;
}

// Writer and closer belong together and are replaced as a pair; two nulls send the text back to
// standard error.
void ntSetConsole(NtConsoleWriter writer, NtConsoleCloser closer) {
  g_consoleWriter = writer;
  g_consoleCloser = closer;
}

void ntConsoleClose() {
  // The closer runs while the hooks are still set and may clear them itself, as the trace
  // console's does. Clearing them again here makes a second call do nothing.
  if (g_consoleCloser) g_consoleCloser();
  g_consoleWriter = nullptr;
  g_consoleCloser = nullptr;
}

// ---------------------------------------------------------------------------
// Paths

void utPathJoin(std::string_view directory, std::string_view fileName, std::string_view separator,
                std::string& out) {
  // The path is built apart from out, so directory or fileName may refer to the text of out
  // itself. The separator is added after any directory that is not empty, without a look at its
  // last character.
  std::string path(directory);
  if (!directory.empty()) path += separator;
  path += fileName;
  out = std::move(path);
}

std::string utPathJoin(std::string_view directory, std::string_view fileName) {
  std::string out;
  utPathJoin(directory, fileName, kUtPathSep, out);
  return out;
}

// ---------------------------------------------------------------------------
// Operating system

void osEnsureVersion() {
  if (g_os.read) return;
  // Set before the call, so a failed uname is not tried again: the version then stays 0.0 and the
  // system name empty.
  g_os.read = true;
  struct utsname u;
  if (uname(&u) != 0) return;
  std::snprintf(g_os.sysname, sizeof g_os.sysname, "%s", u.sysname);
  // "6.1.0-13-amd64" -> 6, 1
  char* end = nullptr;
  g_os.major = static_cast<int>(std::strtol(u.release, &end, 10));
  // The first strtol leaves end at the character it could not read. Without a dot there, the minor
  // number stays 0.
  if (end && *end == '.') g_os.minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  g_os.kind = kOsKindNT;
}

int osGetVersion(int* major, int* minor) {
  osEnsureVersion();
  if (major) *major = g_os.major;
  if (minor) *minor = g_os.minor;
  return g_os.kind;
}

const char* osName() {
  osEnsureVersion();
  switch (g_os.kind) {
    case kOsKindWin95: return "Win95";
    case kOsKindWin3x: return "Windows";
    default: return "WinNT";
  }
}

const char* osSystemName() {
  osEnsureVersion();
  // The name uname reported, or the osName text when there is none.
  return g_os.sysname[0] ? g_os.sysname : osName();
}

char* osVersionText(char* buffer, size_t size) {
  osEnsureVersion();
  // Release 6.1.0 gives "WinNT 6.01", since the minor number is padded to two digits. A text too
  // long for size is cut and still terminated.
  if (buffer && size) std::snprintf(buffer, size, "%s %d.%02d", osName(), g_os.major, g_os.minor);
  return buffer;
}

int osIsWin95() { return osGetVersion(nullptr, nullptr) == kOsKindWin95; }
int osIsNT() { return osGetVersion(nullptr, nullptr) == kOsKindNT; }
int osIsWin3x() { return osGetVersion(nullptr, nullptr) == kOsKindWin3x; }

std::string osComputerName() {
  char host[256] = {};
  // The last byte of the zeroed array is kept out of the call, so the name is terminated even if
  // it was cut. On failure the result is empty.
  if (gethostname(host, sizeof host - 1) != 0) return {};
  std::string name(host);
  // Only the host part is kept, so "node7.local" becomes "NODE7".
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (name.size() > 64) name.resize(64);
  utUpper(name);
  return name;
}

// ---------------------------------------------------------------------------
// Yield hook

void YieldHook(int value) {
  // Called from inside loops, such as the one that blanks the end of a trace ring, so a handler
  // should be quick.
  if (g_yield) g_yield(value);
}

void utSetYieldHandler(YieldHandler handler) { g_yield = handler; }

// ---------------------------------------------------------------------------
// Diagnostics

void utSetDiag(const UtDiag& diag) { g_diag = diag; }
const UtDiag& utDiag() { return g_diag; }

bool utTraceOn(int flag) { return g_diag.flagOn && g_diag.flagOn(flag); }

void utTraceMsg(const char* file, int line, int msgNum, std::initializer_list<UtArg> args) {
  // The array behind args lives only as long as the calling expression, so a hook must copy
  // whatever it wants to keep.
  if (g_diag.traceMsg) g_diag.traceMsg(file, line, msgNum, UtArgs(args.begin(), args.size()));
}

void utTraceText(const char* file, int line, std::string_view text) {
  if (g_diag.traceText) g_diag.traceText(file, line, text);
}

void utLogText(const char* file, int line, int flag, std::string_view text) {
  if (g_diag.logText) g_diag.logText(file, line, flag, text);
}

void utLogMsg(const char* file, int line, int flag, int msgNum, std::initializer_list<UtArg> args) {
  if (g_diag.logMsg) g_diag.logMsg(file, line, flag, msgNum, UtArgs(args.begin(), args.size()));
}

void utPrintMsg(int msgNum, std::initializer_list<UtArg> args) {
  if (g_diag.printMsg) g_diag.printMsg(msgNum, UtArgs(args.begin(), args.size()));
}

std::string utFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring uses up an argument list, so the first pass works on a copy and the second on the
  // original.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    // The extra byte is for the terminator, which lands on the string's own. A format that yields
    // nothing or fails gives an empty string. Known secrets are not hidden here, unlike in
    // ntVFprintf.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}
