// The trace facility.
//
// 47 named flags (TRACEFLAGS) decide which lines are written; TRACEFILE
// decides where: standard error (the default), "STDOUT", a file (with
// TRACEMAX a ring of fixed size with a header), or "NTCONSOLE", a pipe to a
// viewer program named by the options. The same module writes the logging
// lines of the error log and keeps simple timing statistics.
//
// Callers test their flag before building a trace line, so a disabled trace
// costs one byte test:
//
//   TRACE(TR_SESSION, "sessOpen: state %s\n", name);          // printf form
//   TRACE_NLS(TR_ADMIN, 25000, "CVrtApp::InitInstance");     // message form
//   TRLOG(TR_COMM, "TcpOpen: connect failed, errno %d\n", e);  // error log
//   TRLOG_NLS(TR_SESSION, 10028, rc);                          // error log
//
// The printf forms take formats written in our own code (checked by the
// compiler); repository messages go through the typed message formatter.
// Both hide every known secret (session/secrets.h) in the texts they are
// given for "%s" and in a message's inserts, never in the format or the
// message's own text; a line longer than TR_MAX_LINE is cut after that,
// keeping its line end.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "session/nlargs.h"
#include "session/util.h"

enum TraceFlag : int {
  TR_ZORBCOMM = 0,
  TR_ZORBERROR = 1,
  TR_ADMIN = 2,
  TR_API = 3,
  TR_AUDIT = 4,
  TR_COMM = 5,
  TR_COMMDETAIL = 6,
  TR_COMMFULL = 7,
  TR_COMPRESS = 8,
  TR_CONFIG = 9,
  TR_DIRDETAIL = 10,
  TR_DIROPS = 11,
  TR_OMRITAP = 12,
  TR_ENTER = 13,
  TR_ERROR = 14,
  TR_EXIT = 15,
  TR_FILELISTS = 16,
  TR_FILEOPS = 17,
  TR_FIOATTRIBS = 18,
  TR_FS = 19,
  TR_GENERAL = 20,
  TR_INCR = 21,
  TR_INSTR = 22,
  TR_INSTR_CLIENT = 23,
  TR_INSTR_VERBOSE = 24,
  TR_INSTR_CLIENT_DETAIL = 25,
  TR_LINK = 26,
  TR_MEMDETAIL = 27,
  TR_MEMORY = 28,
  TR_MESSAGES = 29,
  TR_NLS = 30,
  TR_NTREGISTRY = 31,
  TR_PID = 32,
  TR_POLICY = 33,
  TR_PREFIX = 34,
  TR_SESSION = 35,
  TR_SESSVERB = 36,
  TR_SM = 37,
  TR_SMSDEBUG = 38,
  TR_SMVERBOSE = 39,
  TR_TIMESTAMP = 40,
  TR_TRUSTED = 41,
  TR_TXN = 42,
  TR_VERBADMIN = 43,
  TR_VERBINFO = 44,
  TR_WINUAETRAP = 45,
  TR_INSTR_API = 46,
  TR_NUM_FLAGS = 47
};

// One byte per flag, indexed by flag number.
extern unsigned char trFlags[TR_NUM_FLAGS];
// Summary switch: on when any communication flag is on.
extern unsigned char trCommFlag;

inline bool trOn(int flag) { return flag >= 0 && flag < TR_NUM_FLAGS && trFlags[flag] != 0; }

// Test flags (TESTFLAGS): on byte and value, by number.
enum TestFlag : int {
  TF_NONE = 0, TF_NODATA, TF_BUMPDAYS, TF_DSTASTOP, TF_CLIENTSTOP, TF_RC2FILE, TF_ENDTXN,
  TF_NODETACH, TF_NUM_FLAGS
};
struct TestFlagEntry {
  unsigned char on;
  std::uint32_t value;
};
extern TestFlagEntry trTestFlags[TF_NUM_FLAGS];

inline constexpr std::size_t TR_MAX_LINE = 511;  // longest trace or log line
inline constexpr std::size_t TR_MAX_NAME = 95;   // longest TRACEFILE value

// The file name part of a source path, for the trace prefix.
constexpr const char* trSrcName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}
#define TRACE_SRC ::trSrcName(__FILE__), static_cast<unsigned>(__LINE__)

#define TRACE(flag, ...)                                    \
  do {                                                      \
    if (::trFlags[(flag)]) ::trPrintf(TRACE_SRC, __VA_ARGS__); \
  } while (0)
#define TRACE_NLS(flag, num, ...)                                               \
  do {                                                                          \
    if (::trFlags[(flag)]) ::trNlsPrintf(TRACE_SRC, (num) __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)
#define TRLOG(flag, ...) ::trLogPrintf(TRACE_SRC, (flag), __VA_ARGS__)
#define TRLOG_NLS(flag, num, ...) ::trLogNlsPrintf(TRACE_SRC, (flag), (num) __VA_OPT__(, ) __VA_ARGS__)

// ---- Output -----------------------------------------------------------------
// All return the count written, or 0 when there is no trace stream.

int trPrintf(const char* file, unsigned line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int trVPrintf(const char* file, unsigned line, const char* fmt, va_list ap) __attribute__((format(printf, 3, 0)));
int trPrintfRaw(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A text already fit to show (the outside text in it masked where it was
// made) as a trace line.
int trShown(const char* file, unsigned line, std::string_view text);

// A repository message as a trace line (W, E and S messages also reach the
// error log, once).
int trNlsVPrintf(const char* file, unsigned line, unsigned num, NLArgList args);
template <class... A>
int trNlsPrintf(const char* file, unsigned line, unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return trNlsVPrintf(file, line, num, list);
}

// A line always written to the error log, and to the trace when the ERROR
// flag or the given flag is on (bit 15 of flag is ignored). Returns the text
// length.
int trLogPrintf(const char* file, unsigned line, int flag, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
int trLogVPrintf(const char* file, unsigned line, int flag, const char* fmt, va_list ap)
    __attribute__((format(printf, 4, 0)));
// The same line from a text already fit to show (a message shown in a box).
int trLogShown(const char* file, unsigned line, int flag, std::string_view text);

// A repository message as a logging line: written to the error log exactly
// once; to the trace when ERROR or flag is on. Returns the text length, or
// the negated error-log code when the log write failed.
//
// trLogNlsPrintf: numbers of 10000 and above as trLogPrintf with the message
// (prefix included) as text; below 10000 the message without its prefix is
// traced, and only the formatting writes it to the error log (W, E, S).
// trLogNlsVPrintf (the message service's form): every message goes to the
// error log once, with its prefix.
int trLogNlsPrintfList(const char* file, unsigned line, int flag, unsigned num, NLArgList args);
int trLogNlsVPrintf(const char* file, unsigned line, int flag, unsigned num, NLArgList args);
template <class... A>
int trLogNlsPrintf(const char* file, unsigned line, int flag, unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return trLogNlsPrintfList(file, line, flag, num, list);
}

// Hook of the verb code; writes nothing.
void trVerbDump(const char* file, unsigned line, int flag, const void* verb);
// Hex and character dump (utHexDump kinds) into the trace.
int trDump(const void* data, std::size_t length, int kind);
// Time-stamp line: kind 0 plain text, kind 1 message 10279.
int trTimeStamp(int kind);
// Restart the time stamps (the next trTimeStamp prints zero).
void trRestartStamps();

// ---- Control ----------------------------------------------------------------
int trSetFlags(const char* list);          // TRACEFLAGS: 0 or -1
int trParseFlags(const char* list, int on);
int trSetTestFlags(const char* list);      // TESTFLAGS: 0 or -1
int trOpenFile(const char* value);         // TRACEFILE: 0 or -1 (too long)
void trSetMaxSize(unsigned long bytes);    // TRACEMAX in bytes (0 = no ring)
unsigned long trGetMaxSize();
void trReset();
int trReopen();
void trListFlags();
void trShowFlags(char letter);
const char* trFlagName(int number);
std::FILE* trGetFile();
void trSetFile(std::FILE* stream);
void trSetEchoFile(std::FILE* stream);
int trClose();
const char* trFileName();  // "" for the standard streams
// The trace file last named (TRACEFILE) that could not be used, its trace
// gone to standard error instead (message 4910); "" when none was refused
// or a later one is in use.
const char* trRefusedFileName();

// Fills the option parser's hooks for TRACEFLAGS, TESTFLAGS, TRACEFILE,
// TRACEMAX, TRACECONSOLEVIEWER and the national formats (other members are
// left as they are); trInstallHooks hands them to the parser.
struct PoHooks;
void trFillPoHooks(PoHooks& hooks);

// Installs the trace, error-log and message routines as the diagnostic hooks
// of the core modules (utSetDiag), the console writer (ntSetConsole) and the
// option parser's trace and format hooks (trFillPoHooks, keeping the parser's
// other hooks). NLInit calls it; calling it again does no harm.
void trInstallHooks();

// Forget everything (flags, first-TRACEFLAGS mark, destination): tests.
void trResetAll();

// ---- Timing statistics -------------------------------------------------------
void trInstrClient(unsigned state);
void trInstrClientDetail(unsigned state);
void trInstrApi(unsigned state);

// ---- Trace console ------------------------------------------------------------
// The viewer program (absolute path) that NTCONSOLE starts; "" = none, and
// then NTCONSOLE is refused.
void trSetConsoleViewer(const char* path);
int ntConsoleStart();                       // 1 started, 0 failed
int ntConsolePrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int ntConsoleWrite(const char* text, std::size_t len);  // count or -1
bool ntConsoleRunning();
// ntConsoleClose() (session/util.h) closes the pipe.
