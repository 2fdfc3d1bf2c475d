// Message formatting and the national formats.
//
// A repository message (session/nlsrepo.h) is expanded with the caller's
// arguments and sent to standard output, a stream, standard error or a
// caller's buffer. Messages of severity W, E and S are also written to the
// error log (session/errlog.h).
//
// Message texts come from a file on disk, so they are never handed to the C
// library's printf as a format. They are expanded by a formatter of our own
// that accepts only the conversions d i u x X o c s f e g (with the flags
// "-+ #0", a width, a precision, "*" for either, and an "l" length) and "%%",
// refuses everything else (%n above all), and checks every conversion
// against the C++ type of the argument actually passed. Arguments travel as
// a typed list (NLArg); the variadic templates below only build that list.
// A message's text inserts come from outside, but for those marked as the
// client's own (NLOwn): every known secret in them is written "****"
// (session/secrets.h) before the message is put together, never in the
// message's own text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "session/nlargs.h"

struct DateRecord;

// Result of one expansion by the safe formatter.
struct NLFormatResult {
  std::size_t length = 0;  // characters written (without the terminator)
  bool refused = false;    // a conversion was refused or lacked its argument
  bool truncated = false;  // the output did not fit
};

// One conversion of a message text.
struct NLConversion {
  std::string flags;       // of "-+ #0"
  int width = -1;          // -1 none
  int precision = -1;      // -1 none
  bool widthStar = false;  // "*": taken from an argument
  bool precStar = false;
  bool isLong = false;     // "l"
  char conv = 0;           // one of d i u x X o c s f e g
};
// Parses the conversion whose "%" is at fmt[pos]; returns the index after
// it, or 0 when it is not a conversion the formatter accepts.
std::size_t NLParseConversion(std::string_view fmt, std::size_t pos, NLConversion& c);

// Expands a printf-style format with the typed arguments into out (cap bytes
// including the terminator; cap 0 writes nothing). A refused conversion is
// copied to the output as it stands and consumes no argument.
NLFormatResult NLFormat(char* out, std::size_t cap, std::string_view fmt, NLArgList args);

// Expands a stored message text (printf form or insert-table form) into out.
// Returns the length written.
int NLSubstArgs(char* out, std::size_t cap, std::string_view stored, NLArgList args);
// As NLSubstArgs, with the full result (refused conversions, damaged tables).
NLFormatResult NLSubstArgsEx(char* out, std::size_t cap, std::string_view stored, NLArgList args);

// ---- The print family (typed cores) ----------------------------------------
// Each returns the length of the expanded text after the prefix, or 0 with
// nothing written when the message is not found.

// Message to the module buffer, then standard output.
int NLVPrintMsg(unsigned num, NLArgList args);
// Message to the module buffer, then the stream.
int NLVFPrintMsg(std::FILE* stream, unsigned num, NLArgList args);
// Message to the module buffer, then standard error.
int NLVErrMsg(unsigned num, NLArgList args);
// Message into the caller's buffer of cap bytes.
int NLVSPrintMsg(char* buf, std::size_t cap, unsigned num, NLArgList args);
// Message into the module buffer, returned ("?????" when not found). The
// text stays valid until the next message call.
const char* NLVMsgStr(unsigned num, NLArgList args);

// Options of one expansion, for the trace and logging routines.
struct NLExpandOptions {
  bool withPrefix = true;  // copy the "KWSnnnnX " prefix when the message has one
  bool toErrorLog = true;  // write W, E and S messages to the error log
};
// Message into buf with explicit options; the severity (0-7) and the length
// of the prefix written are returned when asked for. Returns the length
// written (prefix included), or -1 when the message is not found.
int NLExpandMsg(char* buf, std::size_t cap, unsigned num, NLArgList args, const NLExpandOptions& opt,
                int* severity = nullptr, int* prefixWritten = nullptr);

// ---- The print family (as the rest of the client calls it) -----------------

template <class... A>
int NLPrintMsg(unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return NLVPrintMsg(num, list);
}
template <class... A>
int NLFPrintMsg(std::FILE* stream, unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return NLVFPrintMsg(stream, num, list);
}
template <class... A>
int NLErrMsg(unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return NLVErrMsg(num, list);
}
template <class... A>
int NLSPrintMsg(char* buf, std::size_t cap, unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return NLVSPrintMsg(buf, cap, num, list);
}
template <class... A>
const char* NLMsgStr(unsigned num, const A&... a) {
  const auto list = nl_detail::pack(a...);
  return NLVMsgStr(num, list);
}

// A message as a std::string (empty when not found).
std::string NLMsgString(unsigned num, NLArgList args);

// Response string of a message, or nullptr when it is not found.
const char* NLMsgResp(unsigned num);

// Copies a message as plain text (no control characters, no insert markers)
// into buf; returns buf.
char* NLPlainText(unsigned num, char* buf, std::size_t cap);

// ---- Schedule log switch ----------------------------------------------------
// While on, every printed message is copied to the schedule log. Off at start.
void NLSetSchedLogging(bool on);

// ---- National formats -------------------------------------------------------
inline constexpr std::size_t NL_DATE_TEXT = 11;    // descriptive text buffer sizes
inline constexpr std::size_t NL_TIME_TEXT = 13;
inline constexpr std::size_t NL_NUMBER_TEXT = 9;
inline constexpr std::size_t NL_DATE_BUF = 16;  // NLFormatDateTime buffer sizes
inline constexpr std::size_t NL_TIME_BUF = 16;

struct NLFormatSettings {
  int dateCode = 1;
  int timeCode = 1;
  int numberCode = 1;
  char dateText[NL_DATE_TEXT] = "";
  char timeText[NL_TIME_TEXT] = "";
  char numberText[NL_NUMBER_TEXT] = "";
  char dateSep = '/';
  char timeSep = ':';
  char thousandsSep = ',';
  char decimalSep = '.';
  bool dateSet = false;  // chosen by the options: NLInit leaves it alone
  bool timeSet = false;
  bool numberSet = false;
};

// The process-wide settings (read-only for callers).
const NLFormatSettings& NLFormats();

// Apply a format code: set the code, its descriptive text and separators;
// byOptions also sets the format's mark. 0, or 1 for an unknown code.
int NLApplyDateFormat(int code, bool byOptions);
int NLApplyTimeFormat(int code, bool byOptions);
int NLApplyNumberFormat(int code, bool byOptions);
// Forget the option marks (tests and a fresh start).
void NLResetFormatMarks();

// Writes the date (four-digit year; NL_DATE_BUF bytes) and/or the time (with
// seconds; NL_TIME_BUF bytes) by the active codes. Returns the length of the
// time text when a time buffer is given, else of the date text.
int NLFormatDateTime(const DateRecord* d, char* date, char* time);
// The same date, or time, text written straight at out (no NUL; never more
// than NL_DATE_BUF - 1, or NL_TIME_BUF - 1, characters). Returns its end.
char* NLPutDate(const DateRecord& d, char* out);
char* NLPutTime(const DateRecord& d, char* out);
// The date, sep and the time, as NLPutDate, sep and NLPutTime write them,
// in one call (a long list writes one per row).
char* NLPutDateTime(const DateRecord& d, const char* sep, char* out);
// Short forms (two-digit year as year - 1900, time without seconds).
void NLFormatDateTimeShort(const DateRecord* d, char* date, char* time);
