#pragma once
// Small routines shared by the whole session library and the client:
// text scanning for the options parser, case conversion, abbreviation and
// yes/no tests, hexadecimal conversion and dumps, big-endian field access,
// EBCDIC/ASCII translation, the formatted writer, path joining, the random
// step, the operating-system name sent at sign-on, the host's yield hook,
// and the diagnostic hooks through which the core modules reach the trace,
// the error log and the message printer (which sit above this library).

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Text scanning and tests

// Return code of utNextQuotedToken for a quote inside an unquoted word or a
// missing closing quote.
inline constexpr int kUtQuoteError = 177;

// Skips white space, copies the next run of non-white characters into word and
// advances cursor past it; word is empty at the end of the text.
void utNextToken(const char*& cursor, std::string& word);

// Skips white space; a word that begins with a single or double quote runs to
// the matching quote (consumed) and may hold blanks; an unquoted word ends at
// white space. Returns 0, or kUtQuoteError (word then holds what was read).
int utNextQuotedToken(const char*& cursor, std::string& word);

// 1 when word is not empty, no longer than keyword, at least minimum long and
// equal to the keyword's first characters (exact case); else 0.
int utIsAbbrev(std::string_view word, std::string_view keyword, size_t minimum);

// Value returned by utYesNo for a word in neither list.
inline constexpr int kUtYesNoBad = -9999;

// Upper-cases word in place; returns yesValue for a yes word ("YES", "Y",
// "TRUE", "ON", "1", ...), noValue for a no word ("NO", "N", "FALSE", "OFF",
// "0", ...), else kUtYesNoBad.
int utYesNo(std::string& word, int yesValue, int noValue);

// Change the ASCII letters in place; other characters are untouched.
char* utUpper(char* text);
char* utLower(char* text);
void utUpper(std::string& text);
void utLower(std::string& text);
void utUpperBuf(char* buffer, size_t length);
void utLowerBuf(char* buffer, size_t length);

// ---------------------------------------------------------------------------
// Numbers and bytes (big-endian wire fields)

// Inline: a long list reads a field of every row with it.
inline uint16_t utGetU16(const void* bytes) {
  auto* b = static_cast<const uint8_t*>(bytes);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}
uint32_t utGetU32(const void* bytes);
void utPutU16(void* bytes, uint16_t value);
void utPutU32(void* bytes, uint32_t value);

// True when text is not empty and every character is a decimal digit
// (utIsDigits) or a hexadecimal digit (utIsHexDigits).
bool utIsDigits(std::string_view text);
bool utIsHexDigits(std::string_view text);
// 0-15 for 0-9, a-f, A-F; else 0.
int utHexDigit(int c);
// The byte of two hex digits.
uint8_t utHexPair(int high, int low);
// Value of a hexadecimal text; -1 for an empty text, a non-digit, or a value
// that does not fit in a long.
long utHexToInt(std::string_view text);
// -1, 0, 1 comparing length characters by hex-digit value (a non-digit counts
// as 255).
int utHexCompare(const char* a, const char* b, size_t length);
// Compares two 64-bit values given as high and low halves: 1, -1, 0.
int utCompare64(uint32_t highA, uint32_t lowA, uint32_t highB, uint32_t lowB);
// One step of the minimal standard generator (16807, modulus 2^31 - 1); the
// seed is replaced by the result, which is also returned.
int32_t utRandom(int32_t& seed);

// ---------------------------------------------------------------------------
// EBCDIC / ASCII translation

// The code page of servers that speak EBCDIC; other code pages are ASCII.
inline constexpr int kUtCodePageEbcdic = 22;
// Wildcard marks in texts that travel to the server ("*" and "?"): the
// control bytes 24 and 25 (decimal), which both tables map to themselves,
// so skipping them keeps every other byte, "$" and "%" included, translated.
inline constexpr uint8_t kUtMarkAny = 24;
inline constexpr uint8_t kUtMarkOne = 25;

// With code page 22, translate every byte except the two wildcard marks in
// place; any other code page leaves the buffer alone. Returns the code page.
int utEbcdicToAscii(int codePage, void* buffer, size_t length);
int utAsciiToEbcdic(int codePage, void* buffer, size_t length);
// Replaces "*" by kUtMarkAny and "?" by kUtMarkOne.
void utMarkWildcards(void* buffer, size_t length);
// The two 256-byte tables (EBCDIC to ASCII and its inverse).
const uint8_t* utEbcdicToAsciiTable();
const uint8_t* utAsciiToEbcdicTable();

// ---------------------------------------------------------------------------
// Output

// Hex dump kinds.
inline constexpr int kUtDumpEbcdicChars = 0;  // EBCDIC translated, printable or "."
inline constexpr int kUtDumpChars = 1;        // printable as itself, else "." (also 4)
inline constexpr int kUtDumpHex = 2;          // "%.2X" per byte
inline constexpr int kUtDumpHexGrouped = 3;   // groups of four, 32 bytes a line

// The dump as text, and written to a stream.
std::string utHexDumpText(const void* bytes, size_t length, int kind);
void utHexDump(FILE* stream, const void* bytes, size_t length, int kind);

// Formats, every known secret (session/secrets.h) in the texts of its
// "%s" written "****" (secFormatV), cuts the text to 1023 characters
// (utCutLine) and writes it as ntFputs does. Returns the length written.
int ntFprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ntVFprintf(FILE* stream, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
// Writes a text fit to show (the outside text in it masked where it was
// made) to the trace console when stream is standard error and a console
// writer is installed, else to the stream as it stands. Returns the length
// written.
int ntFputs(FILE* stream, std::string_view text);

// Cuts text to at most max characters; a text that ended a line still ends
// it.
void utCutLine(std::string& text, size_t max);

// The trace console (installed by the trace module): writer of text to the
// console pipe, and its closer. Either may be null.
using NtConsoleWriter = int (*)(const char* text, size_t length);
using NtConsoleCloser = void (*)();
void ntSetConsole(NtConsoleWriter writer, NtConsoleCloser closer);
void ntConsoleClose();

// ---------------------------------------------------------------------------
// Paths

// The separator this platform joins paths with.
inline constexpr std::string_view kUtPathSep = "/";

// directory, then separator when directory is not empty, then file name.
void utPathJoin(std::string_view directory, std::string_view fileName, std::string_view separator,
                std::string& out);
std::string utPathJoin(std::string_view directory, std::string_view fileName);

// ---------------------------------------------------------------------------
// Operating system

// Kinds of osGetVersion.
inline constexpr int kOsKindNT = 0;
inline constexpr int kOsKindWin3x = 1;
inline constexpr int kOsKindWin95 = 2;

// Reads the system version once (uname) and returns the kind; major and minor
// may be null. This platform counts as the NT family.
int osGetVersion(int* major, int* minor);
void osEnsureVersion();
// The platform name the sign-on sends: "WinNT", "Win95" or "Windows" (always
// "WinNT" here, as the server may rely on it).
const char* osName();
// The real system's name for display (uname: "Linux").
const char* osSystemName();
// "%s %d.%02d" (name, major, minor) into buffer; returns buffer.
char* osVersionText(char* buffer, size_t size);
int osIsWin95();
int osIsNT();
int osIsWin3x();
// The computer's name (host name up to the first ".", upper-cased, at most
// 64 characters); "" when the system gives none.
std::string osComputerName();

// ---------------------------------------------------------------------------
// The host's yield hook: called with 0 inside long loops and with 1 once per
// pass of a timed wait. It does nothing unless the host installs a handler.

using YieldHandler = void (*)(int);
void YieldHook(int value);
void utSetYieldHandler(YieldHandler handler);

// ---------------------------------------------------------------------------
// Diagnostics of the core modules.
//
// The trace, the error log and the message printer are modules above this
// library; they install these hooks at start-up (utSetDiag). Every hook may be
// null: the call then does nothing (and utTraceOn answers false).
//
// Numbered messages are passed with their inserts as UtArg values, in order;
// each insert keeps its real type.

// Trace flag numbers the core modules test (the trace module's numbering).
inline constexpr int kUtFlagConfig = 9;
inline constexpr int kUtFlagFs = 19;
inline constexpr int kUtFlagGeneral = 20;
inline constexpr int kUtFlagMemory = 28;

struct UtArg {
  enum class Kind { Int, UInt, Double, Text };
  Kind kind;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  const char* s = nullptr;

  UtArg(int v) : kind(Kind::Int), i(v) {}
  UtArg(long v) : kind(Kind::Int), i(v) {}
  UtArg(long long v) : kind(Kind::Int), i(v) {}
  UtArg(unsigned v) : kind(Kind::UInt), u(v) {}
  UtArg(unsigned long v) : kind(Kind::UInt), u(v) {}
  UtArg(unsigned long long v) : kind(Kind::UInt), u(v) {}
  UtArg(double v) : kind(Kind::Double), d(v) {}
  UtArg(const char* v) : kind(Kind::Text), s(v ? v : "") {}
  UtArg(const std::string& v) : kind(Kind::Text), s(v.c_str()) {}
};
using UtArgs = std::span<const UtArg>;

struct UtDiag {
  // Is the trace flag on?
  bool (*flagOn)(int flag) = nullptr;
  // A trace line of a repository message (the trace's trNlsPrintf).
  void (*traceMsg)(const char* file, int line, int msgNum, UtArgs args) = nullptr;
  // A plain trace line, fit to show as it is: a text from outside in it
  // has its known secrets hidden already (secMasked, session/secrets.h).
  void (*traceText)(const char* file, int line, std::string_view text) = nullptr;
  // A line for the error log, also traced when flag or ERROR is on, fit
  // to show as traceText's.
  void (*logText)(const char* file, int line, int flag, std::string_view text) = nullptr;
  // A repository message for the error log (trLogNlsPrintf).
  void (*logMsg)(const char* file, int line, int flag, int msgNum, UtArgs args) = nullptr;
  // A repository message to standard output (NLPrintMsg).
  void (*printMsg)(int msgNum, UtArgs args) = nullptr;
};

void utSetDiag(const UtDiag& diag);
const UtDiag& utDiag();

bool utTraceOn(int flag);
void utTraceMsg(const char* file, int line, int msgNum, std::initializer_list<UtArg> args = {});
void utTraceText(const char* file, int line, std::string_view text);
void utLogText(const char* file, int line, int flag, std::string_view text);
void utLogMsg(const char* file, int line, int flag, int msgNum, std::initializer_list<UtArg> args = {});
void utPrintMsg(int msgNum, std::initializer_list<UtArg> args = {});
// printf-style text formatted into a string (bounded only by memory).
std::string utFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
