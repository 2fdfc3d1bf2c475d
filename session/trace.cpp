// The trace facility: flags and groups, the trace and logging routines,
// the time stamps and the hooks (the destination is in tracefile.cpp).
#include "session/trace.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "session/datetime.h"
#include "session/errlog.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/traceint.h"
#include "session/util.h"

// Turns trace and log calls into lines cut to TR_MAX_LINE, and keeps the switches that decide
// which are wanted. Text is formatted or expanded from the message repository, gets a source tag
// when PREFIX is on, and goes through write to the destination held in the shared TraceState; the
// log routines hand it to LogMsg as well. Flag lists are parsed into the global arrays here, and
// trSetFlags then derives trCommFlag from them. trInstallHooks connects the utility modules and
// the option parser to these routines, so it has to run before their diagnostics can arrive here.
unsigned char trFlags[TR_NUM_FLAGS] = {};
// Derived: 1 while at least one flag of kCommFlags is on. Code that writes those flags directly
// must call recomputeComm, or this value goes stale.
unsigned char trCommFlag = 0;
// Each entry pairs an on mark with the number given after the colon in the list, 0 when there was
// none.
TestFlagEntry trTestFlags[TF_NUM_FLAGS] = {};

namespace trace_internal {
TraceState& state() {
  // Built on the first call, so tracing works even when it is first used during the static
  // initialisation of another source file.
  static TraceState s;
  return s;
}
}  // namespace trace_internal

using namespace trace_internal;

namespace {

// Names by number.
const char* const kFlagNames[TR_NUM_FLAGS] = {
    "ZORBCOMM", "ZORBERROR", "ADMIN",      "API",          "AUDIT",        "COMM",
    "COMMDETAIL", "COMMFULL", "COMPRESS",  "CONFIG",       "DIRDETAIL",    "DIROPS",
    "OMRITAP",  "ENTER",     "ERROR",      "EXIT",         "FILELISTS",    "FILEOPS",
    "FIOATTRIBS", "FS",      "GENERAL",    "INCR",         "INSTR",        "INSTR_CLIENT",
    "INSTR_VERBOSE", "INSTR_CLIENT_DETAIL", "LINK", "MEMDETAIL", "MEMORY", "MESSAGES",
    "NLS",      "NTREGISTRY", "PID",       "POLICY",       "PREFIX",       "SESSION",
    "SESSVERB", "SM",        "SMSDEBUG",   "SMVERBOSE",    "TIMESTAMP",    "TRUSTED",
    "TXN",      "VERBADMIN", "VERBINFO",   "WINUAETRAP",   "INSTR_API"};

// The order of lookup: every flag once.
const int kLookupOrder[] = {
    TR_ERROR,     TR_ADMIN,      TR_COMM,         TR_COMMDETAIL,        TR_COMMFULL,    TR_CONFIG,
    TR_DIROPS,    TR_FILEOPS,    TR_GENERAL,      TR_INCR,              TR_LINK,        TR_MEMORY,
    TR_SESSION,   TR_TXN,        TR_NLS,          TR_COMPRESS,          TR_FS,          TR_ENTER,
    TR_MESSAGES,  TR_FILELISTS,  TR_TRUSTED,      TR_MEMDETAIL,         TR_AUDIT,       TR_POLICY,
    TR_ZORBCOMM,  TR_OMRITAP,    TR_ZORBERROR,    TR_INSTR,             TR_API,         TR_INSTR_CLIENT,
    TR_INSTR_VERBOSE, TR_INSTR_CLIENT_DETAIL, TR_VERBADMIN, TR_VERBINFO, TR_TIMESTAMP, TR_PREFIX,
    TR_SESSVERB,  TR_FIOATTRIBS, TR_WINUAETRAP,   TR_EXIT,              TR_SM,          TR_SMSDEBUG,
    TR_SMVERBOSE, TR_NTREGISTRY, TR_DIRDETAIL,    TR_PID,               TR_INSTR_API};
// This compares counts. A new flag needs its own entry in the lookup order and its name at its own
// number in kFlagNames, which trListFlags and trShowFlags index directly.
static_assert(std::size(kLookupOrder) == TR_NUM_FLAGS, "every flag is looked up by its name");

const int kCommFlags[] = {TR_ZORBCOMM, TR_ZORBERROR, TR_COMM, TR_COMMDETAIL, TR_COMMFULL, TR_OMRITAP};

// The expansion is a list in the syntax of trParseFlags, so it may hold "-" words and other
// groups, as ALLPROC does. A group must not reach itself, because the parser expands by recursion
// without a depth limit.
struct Group {
  const char* name;
  const char* expansion;
};
// Order matters inside an expansion: SERVICE turns everything on with ALL first and then takes
// single flags away. With the "-" words in front, ALL would switch them on again.
const Group kGroups[] = {
    {"ALLCOMM", "COMM ZORBCOMM OMRITAP ZORBERROR"},
    {"ALLSESS", "SESSION VERBINFO SESSVERB VERBADMIN"},
    {"ALLFILE", "DIROPS FILEOPS FIOATTRIBS"},
    {"ALLBACK", "INCR TXN POLICY"},
    {"ALLPROC", "ALLBACK ALLFILE ALLSESS"},
    {"NETWARE", "SMSDEBUG"},
    {"SERVICE", "ALL -NLS -COMMDETAIL -COMMFULL -DIRDETAIL -MEMORY -MEMDETAIL"},
};

// The position is the test flag's number, so the order must follow the TF_ constants.
const char* const kTestFlagNames[TF_NUM_FLAGS] = {"NONE",       "NODATA",  "BUMPDAYS", "DSTASTOP",
                                                  "CLIENTSTOP", "RC2FILE", "ENDTXN",   "NODETACH"};


std::vector<std::string> words(const char* list) {
  std::vector<std::string> out;
  // A null list is read as an empty one and gives no words.
  const char* p = list ? list : "";
  std::string w;
  for (;;) {
    utNextToken(p, w);
    if (w.empty()) break;
    out.push_back(w);
  }
  return out;
}

// Compares exactly, so callers put the name in upper case first. An unknown name gives -1.
int lookupFlag(const std::string& name) {
  for (int f : kLookupOrder)
    if (name == kFlagNames[f]) return f;
  return -1;
}

void recomputeComm() {
  // Starting from 0 lets the summary fall again once the last communication flag is switched off.
  trCommFlag = 0;
  for (int f : kCommFlags)
    if (trFlags[f]) trCommFlag = 1;
}

// Formats printf-style into a line of at most TR_MAX_LINE characters: the
// texts of its "%s" come from outside, and a known secret in them is hidden
// before the line is cut (session/secrets.h).
std::string vformatLine(const char* fmt, va_list ap) {
  std::string text = secFormatV(fmt, ap);
  utCutLine(text, TR_MAX_LINE);
  return text;
}

// The source tag of a line: the caller's source file by its bare name,
// however the caller gave it (a whole path from __FILE__ included).
std::string tracePrefix(const char* file, unsigned line) {
  char buf[128];
  // A name shorter than ten characters is padded, so "trace.cpp" at 12 gives "trace.cpp (  12): ".
  // A null file leaves ten blanks, and a very long name is cut by the buffer.
  std::snprintf(buf, sizeof buf, "%-10s(%4u): ", file ? trSrcName(file) : "", line);
  return buf;
}

void cutLine(std::string& s) { utCutLine(s, TR_MAX_LINE); }

// A repository message, prefix and all, as a line of at most TR_MAX_LINE
// characters; -1 when the message is not found.
int expandLine(std::string& out, unsigned num, NLArgList args, const NLExpandOptions& opt) {
  char buf[NL_MODULE_BUF];
  const int len = NLExpandMsg(buf, sizeof buf, num, args, opt);
  // On failure out keeps what it held, so callers must test the result before using the text.
  if (len < 0) return len;
  out.assign(buf, static_cast<std::size_t>(len));
  cutLine(out);
  return static_cast<int>(out.size());
}

// One trace line as trPrintf writes it: the prefix (with the stamp) when
// PREFIX is on, then the text.
int traceLine(const char* file, unsigned line, const std::string& text) {
  if (trFlags[TR_PREFIX]) {
    const std::string p = tracePrefix(file, line);
    const int a = write(p.data(), p.size(), true);
    // The second write passes false because it continues the line the prefix began; with true the
    // stamp would land in the middle. The result is the sum of both writes.
    return a + write(text.data(), text.size(), false);
  }
  return write(text.data(), text.size(), true);
}

}  // namespace

int trVPrintf(const char* file, unsigned line, const char* fmt, va_list ap) {
  // Tested before formatting, so a switched-off trace costs no formatting and does not move the
  // time stamps on.
  if (state().dest == Dest::None) return 0;
  // With INSTR on, a line with the elapsed times goes out ahead of the traced line.
  if (trFlags[TR_INSTR]) trTimeStamp(0);
  return traceLine(file, line, vformatLine(fmt, ap));
}

// Takes finished text: a "%" in it is an ordinary character, since no formatting takes place here.
int trShown(const char* file, unsigned line, std::string_view text) {
  if (state().dest == Dest::None) return 0;
  if (trFlags[TR_INSTR]) trTimeStamp(0);
  std::string cut(text);
  cutLine(cut);
  return traceLine(file, line, cut);
}

int trPrintf(const char* file, unsigned line, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = trVPrintf(file, line, fmt, ap);
  va_end(ap);
  return n;
}

// Writes the text without source tag or stamp, so a caller can build up a line from several
// pieces.
int trPrintfRaw(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string text = vformatLine(fmt, ap);
  va_end(ap);
  return write(text.data(), text.size(), false);
}

int trNlsVPrintf(const char* file, unsigned line, unsigned num, NLArgList args) {
  if (trFlags[TR_INSTR]) trTimeStamp(1);
  std::string text;
  // A message that is missing or expands to nothing writes no line and gives 0, although the time
  // stamp above may already have gone out.
  if (expandLine(text, num, args, NLExpandOptions{}) <= 0) return 0;
  return traceLine(file, line, text);
}

// The error log gets the line in every case; the trace gets it when ERROR or the caller's own flag
// is on. The result is the length of the text as passed in, before the tag and the cut.
int trLogShown(const char* file, unsigned line, int flag, std::string_view text) {
  std::string full = trFlags[TR_PREFIX] ? tracePrefix(file, line) : std::string();
  full += text;
  cutLine(full);
  LogMsg(full.c_str());
  // The low fifteen bits are the flag number, so 0x8005 is looked up as flag 5. Without the mask a
  // caller's higher bit would reach trOn as part of the number.
  const int f = flag & 0x7FFF;
  if (trFlags[TR_ERROR] || trOn(f)) write(full.data(), full.size(), true);
  return static_cast<int>(text.size());
}

int trLogVPrintf(const char* file, unsigned line, int flag, const char* fmt, va_list ap) {
  return trLogShown(file, line, flag, vformatLine(fmt, ap));
}

int trLogPrintf(const char* file, unsigned line, int flag, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = trLogVPrintf(file, line, flag, fmt, ap);
  va_end(ap);
  return n;
}

namespace {

// A repository message written to the error log exactly once with its
// prefix, and traced when asked.
int logMessageOnce(const char* file, unsigned line, int flag, unsigned num, NLArgList args, bool echo) {
  NLExpandOptions opt;
  // The expansion must not log by itself, because LogMsg is called below; otherwise the message
  // would stand in the log twice.
  opt.toErrorLog = false;
  std::string text;
  const int len = expandLine(text, num, args, opt);
  if (len < 0) return 0;
  std::string full = trFlags[TR_PREFIX] ? tracePrefix(file, line) + text : text;
  // The text was cut on its own, and the source tag can push the line over the limit again.
  cutLine(full);
  const int rc = LogMsg(full.c_str());
  const int f = flag & 0x7FFF;
  if (trFlags[TR_ERROR] || trOn(f)) write(full.data(), full.size(), true);
  // The echo stream gets the bare text without the source tag, and the flush makes it appear at
  // once.
  if (echo && state().echo) {
    std::fputs(text.c_str(), state().echo);
    std::fflush(state().echo);
  }
  // A nonzero result of LogMsg comes back negated in place of the length; 0 is also what a missing
  // message gives, and then nothing was logged.
  return rc != 0 ? -rc : len;
}

}  // namespace

int trLogNlsPrintfList(const char* file, unsigned line, int flag, unsigned num, NLArgList args) {
  if (num >= 10000) return logMessageOnce(file, line, flag, num, args, false);
  // Below 10000 the formatting itself writes W, E and S to the error log.
  NLExpandOptions opt;
  // The trace line and the echo carry the message text without its own message prefix.
  opt.withPrefix = false;
  std::string text;
  const int len = expandLine(text, num, args, opt);
  if (len < 0) return 0;
  const int f = flag & 0x7FFF;
  // The flags decide about the trace alone; the echo below follows whenever a stream is set.
  if (trFlags[TR_ERROR] || trOn(f)) {
    if (trFlags[TR_INSTR]) trTimeStamp(0);
    traceLine(file, line, text);
  }
  if (state().echo) {
    std::fputs(text.c_str(), state().echo);
    std::fflush(state().echo);
  }
  return len;
}

int trLogNlsVPrintf(const char* file, unsigned line, int flag, unsigned num, NLArgList args) {
  // The limit keeps the echo in step with trLogNlsPrintfList: message 9999 is echoed, 10000 is
  // not.
  return logMessageOnce(file, line, flag, num, args, num < 10000);
}

void trVerbDump(const char*, unsigned, int, const void*) {}

int trDump(const void* data, std::size_t length, int kind) {
  if (!data || state().dest == Dest::None) return 0;
  // The dump spans several lines and goes out as one block, so neither TR_MAX_LINE nor the source
  // tag is applied to it.
  const std::string text = utHexDumpText(data, length, kind);
  return write(text.data(), text.size(), false);
}

// ---- Time stamps ---------------------------------------------------------------

namespace {
// The base is the first stamp since a restart and gives the total time; last is the stamp before
// this one and gives the difference.
struct Stamps {
  bool started = false;
  DtClock base{};
  DtClock last{};
};
Stamps& stamps() {
  static Stamps s;
  return s;
}
}  // namespace

// Clearing the mark is enough: the next trTimeStamp sets a new base and reports zero for both
// times.
void trRestartStamps() { stamps().started = false; }

int trTimeStamp(int kind) {
  Stamps& s = stamps();
  DtClock now{};
  dtClock(&now);
  double sec = 0, diffMs = 0;
  if (!s.started) {
    s.started = true;
    s.base = now;
  } else {
    // Each call gets its own copy, so now reaches s.last unchanged whatever dtElapsed does with
    // its argument. The elapsed value counts microseconds: 2500000 gives 2.500 sec, and 1500 gives
    // 1.5 msec.
    DtClock a = now, b = now;
    sec = dtElapsed(&a, &s.base) / 1e6;
    diffMs = dtElapsed(&b, &s.last) / 1e3;
  }
  s.last = now;
  if (kind == 1) {
    char buf[TR_MAX_LINE + 1];
    // Without a text for the message nothing is written, but the stamp has already been taken, so
    // the next difference counts from here.
    if (NLSPrintMsg(buf, sizeof buf, 10279, sec, diffMs) == 0 && buf[0] == '\0') return 0;
    return write(buf, std::strlen(buf), false);
  }
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, "Time: %9.3f sec  Diff: %9.1f msec,\n", sec, diffMs);
  return write(buf, static_cast<std::size_t>(n), false);
}

// ---- Flags --------------------------------------------------------------------

int trParseFlags(const char* list, int on) {
  // Words take effect from left to right and a later one overrides an earlier one. An unknown word
  // ends the parse with -1, and the flags set before it stay set. trCommFlag is not touched here;
  // that is left to trSetFlags.
  for (std::string w : words(list)) {
    utUpper(w);
    int value = on;
    if (!w.empty() && w[0] == '-') {
      w.erase(0, 1);
      // A "-" always means off and does not invert on: when "-SERVICE" expands its list with on 0,
      // both "ALL" and "-NLS" switch off.
      value = 0;
    }
    if (w == "ALL") {
      for (int f = 0; f < TR_NUM_FLAGS; ++f)
        if (f != TR_PREFIX && f != TR_TIMESTAMP) trFlags[f] = static_cast<unsigned char>(value);
      // The four flags are cleared even when ALL switches on, so they must be named after it: "ALL
      // INSTR" leaves INSTR on, "INSTR ALL" leaves it off. PREFIX and TIMESTAMP keep their state.
      trFlags[TR_INSTR] = trFlags[TR_INSTR_CLIENT] = trFlags[TR_INSTR_VERBOSE] = trFlags[TR_INSTR_CLIENT_DETAIL] = 0;
      continue;
    }
    const Group* group = nullptr;
    for (const Group& g : kGroups)
      if (w == g.name) group = &g;
    if (group) {
      // The group inherits the word's own value, so "-ALLBACK" switches INCR, TXN and POLICY off.
      if (trParseFlags(group->expansion, value) != 0) return -1;
      continue;
    }
    const int f = lookupFlag(w);
    if (f < 0) {
      NLPrintMsg(4901, secShown(w));
      return -1;
    }
    trFlags[f] = static_cast<unsigned char>(value);
  }
  return 0;
}

int trSetFlags(const char* list) {
  TraceState& s = state();
  if (!s.flagsSeen) {
    s.flagsSeen = true;
    // The defaults are set before the list is read, so "-PREFIX" in the very first list still
    // works. Later calls skip this and keep what the user chose.
    trFlags[TR_PREFIX] = trFlags[TR_TIMESTAMP] = 1;
  }
  const int rc = trParseFlags(list, 1);
  // Done even when the parse failed, because the words ahead of the unknown one have already
  // changed flags.
  recomputeComm();
  return rc;
}

int trSetTestFlags(const char* list) {
  // Each call starts from nothing and so replaces the earlier test flags, whereas trSetFlags adds
  // to the flags already on.
  for (auto& t : trTestFlags) t = {0, 0};
  for (std::string w : words(list)) {
    utUpper(w);
    std::uint32_t value = 0;
    const auto colon = w.find(':');
    if (colon != std::string::npos) {
      // "BUMPDAYS:3" gives the value 3 and leaves "BUMPDAYS" as the name to look up. Text that is
      // no number after the colon gives 0.
      value = static_cast<std::uint32_t>(std::strtoul(w.c_str() + colon + 1, nullptr, 10));
      w.resize(colon);
    }
    if (w == "ALL") {
      // Starts at 1 because entry 0 is NONE, which ALL does not set.
      for (int i = 1; i < TF_NUM_FLAGS; ++i) trTestFlags[i] = {1, value};
      continue;
    }
    int found = -1;
    for (int i = 0; i < TF_NUM_FLAGS; ++i)
      if (w == kTestFlagNames[i]) found = i;
    if (found < 0) {
      ntFprintf(stderr, "Trace flag: '%s' not a valid trace flag\n", secShown(w).c_str());
      return -1;
    }
    trTestFlags[found] = {1, value};
  }
  return 0;
}

const char* trFlagName(int number) {
  return number >= 0 && number < TR_NUM_FLAGS ? kFlagNames[number] : "UNKNOWN";
}

// Ends the current trace but keeps the user's setup: PREFIX, TIMESTAMP, the test flags, the echo
// stream and the flagsSeen mark survive. trResetAll clears those too.
void trReset() {
  TraceState& s = state();
  for (int f = 0; f < TR_NUM_FLAGS; ++f) {
    if (f != TR_PREFIX && f != TR_TIMESTAMP) trFlags[f] = 0;
    YieldHook(0);
  }
  recomputeComm();
  closeFile();
  s.dest = Dest::Stderr;
  s.name.clear();
  s.maxSize = 0;
  s.refused.clear();
}

void trResetAll() {
  TraceState& s = state();
  closeFile();
  for (auto& f : trFlags) f = 0;
  for (auto& t : trTestFlags) t = {0, 0};
  trCommFlag = 0;
  s.dest = Dest::Stderr;
  s.name.clear();
  s.maxSize = 0;
  s.consoleChosen = false;
  s.echo = nullptr;
  // With the mark cleared, the next trSetFlags call switches PREFIX and TIMESTAMP on again as if
  // it were the first.
  s.flagsSeen = false;
  s.refused.clear();
  trRestartStamps();
}

void trListFlags() {
  std::string out = NLMsgString(4902, {});
  bool any = false;
  for (int f = 0; f < TR_NUM_FLAGS; ++f) {
    if (!trFlags[f]) continue;
    out += any ? ", " : "\n  ";
    out += kFlagNames[f];
    any = true;
  }
  // Replaces the heading built above instead of following it, so exactly one of the two messages
  // appears.
  if (!any) out = NLMsgString(4903, {});
  out += "\n\n";
  TraceState& s = state();
  if (s.dest == Dest::File) {
    const std::string shown = secShown(s.name);
    const NLArg a[] = {NLArg(shown)};
    out += NLMsgString(4906, a);
  } else {
    out += NLMsgString(s.dest == Dest::Stdout ? 4905 : 4904, {});
  }
  // The listing goes to the trace destination in one piece, unlike trShowFlags, which prints on
  // standard output.
  write(out.data(), out.size(), false);
}

void trShowFlags(char letter) {
  switch (letter) {
    case 'e':
    case 'f':
      NLPrintMsg(letter == 'e' ? 4760 : 4761);
      // One comparison serves both letters: for 'e' a flag that is on matches, for 'f' the two
      // sides are both false when the flag is off.
      for (int f = 0; f < TR_NUM_FLAGS; ++f)
        if ((trFlags[f] != 0) == (letter == 'e')) std::printf("          %s\n", kFlagNames[f]);
      break;
    case 'g':
      NLPrintMsg(4762);
      for (int f = 0; f < TR_NUM_FLAGS; ++f) {
        NLPrintMsg(trFlags[f] ? 4763 : 4764, kFlagNames[f]);
        // Two flags share a line. The count is odd, so the last flag stands alone and needs the
        // second condition to end its line.
        if (f % 2 == 1 || f == TR_NUM_FLAGS - 1) std::printf("\n");
      }
      break;
    default:
      break;
  }
  std::fflush(stdout);
}

// ---- Hooks -----------------------------------------------------------------------

namespace {

std::vector<NLArg> toNLArgs(UtArgs args) {
  std::vector<NLArg> out;
  out.reserve(args.size());
  for (const UtArg& a : args) {
    switch (a.kind) {
      case UtArg::Kind::Int: out.emplace_back(a.i); break;
      case UtArg::Kind::UInt: out.emplace_back(a.u); break;
      case UtArg::Kind::Double: out.emplace_back(a.d); break;
      case UtArg::Kind::Text: out.emplace_back(a.s); break;
    }
  }
  return out;
}

// A plain conversion would turn -1 into 4294967295 in the source tag; a negative line is shown as
// 0 instead.
unsigned lineOf(int line) { return line < 0 ? 0u : static_cast<unsigned>(line); }

}  // namespace

void trInstallHooks() {
  UtDiag d;
  d.flagOn = [](int flag) { return trOn(flag); };
  d.traceMsg = [](const char* file, int line, int num, UtArgs args) {
    // The list is a named variable so that the converted arguments live until the call below has
    // finished with them.
    const auto list = toNLArgs(args);
    trNlsVPrintf(file, lineOf(line), static_cast<unsigned>(num), list);
  };
  // The modules' texts are made fit to show where they are made.
  d.traceText = [](const char* file, int line, std::string_view text) { trShown(file, lineOf(line), text); };
  d.logText = [](const char* file, int line, int flag, std::string_view text) {
    trLogShown(file, lineOf(line), flag, text);
  };
  d.logMsg = [](const char* file, int line, int flag, int num, UtArgs args) {
    const auto list = toNLArgs(args);
    // Goes through trLogNlsPrintfList, so the split at message 10000 and its echo rule hold for
    // the modules' messages too.
    trLogNlsPrintfList(file, lineOf(line), flag, static_cast<unsigned>(num), list);
  };
  d.printMsg = [](int num, UtArgs args) {
    const auto list = toNLArgs(args);
    NLVPrintMsg(static_cast<unsigned>(num), list);
  };
  utSetDiag(d);
  // The option parser's trace and format hooks, leaving the others (the
  // pattern compiler) as they are.
  PoHooks h = poGetHooks();
  trFillPoHooks(h);
  poSetHooks(h);
}

// Fills its own members and leaves the rest of h alone, so a caller can add these hooks to a set
// that already holds others.
void trFillPoHooks(PoHooks& h) {
  h.setTraceFlags = [](const char* list) { return trSetFlags(list); };
  h.setTestFlags = [](const char* list) { return trSetTestFlags(list); };
  h.openTraceFile = [](const char* value) { return trOpenFile(value); };
  // A negative size becomes 0, the value trReset also sets; converted directly it would be an
  // enormous limit.
  h.setTraceMax = [](int bytes) { trSetMaxSize(bytes < 0 ? 0ul : static_cast<unsigned long>(bytes)); };
  h.applyFormat = [](int which, int code) {
    // The value 0 selects the date format and 1 the time format; any other value falls through to
    // the number format.
    if (which == 0) NLApplyDateFormat(code, true);
    else if (which == 1) NLApplyTimeFormat(code, true);
    else NLApplyNumberFormat(code, true);
  };
  h.setConsoleViewer = [](const char* path) { trSetConsoleViewer(path); };
}
