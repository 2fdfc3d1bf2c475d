// Options file and command-line options: defaults, the keyword table and
// its parser, the environment paths.
#include "session/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/codepage.h"
#include "session/datetime.h"
#include "session/des.h"
#include "session/secrets.h"
#include "session/util.h"

#define HERE __FILE__, __LINE__

namespace {

int g_clientType = kClientTypeDefault;
PoHooks g_hooks;

// Client-type masks (bit t for client type t).
constexpr unsigned kAll = 0x3F;
constexpr unsigned kT0 = 0x01;
constexpr unsigned kT02 = 0x05;
constexpr unsigned kT024 = 0x15;
constexpr unsigned kT0245 = 0x35;
constexpr unsigned kT045 = 0x31;
constexpr unsigned kT5 = 0x20;
constexpr unsigned kT2to5 = 0x3C;

// What a keyword's handler works on.
struct Ctx {
  const char* cur;       // the rest of the line
  std::string keyword;   // the keyword as the table spells it
  int line;              // options-file line, 0 for the command line
  PoOptions& o;
  bool secret = false;   // the value is a secret (DESKEY, DESIV)
};

using Handler = int (*)(Ctx&);

struct Keyword {
  const char* name;
  size_t min;
  unsigned types;
  Handler handle;
  // The value is a path or a command line the system itself reads: kept
  // in the system's bytes as given, whatever its characters.
  bool systemValue = false;
};

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const char* text) {
  std::string s(text ? text : "");
  size_t b = 0;
  while (b < s.size() && isWhite(s[b])) ++b;
  size_t e = s.size();
  while (e > b && isWhite(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A decimal number: an optional sign and digits; false for anything else or a
// value outside the int range.
bool toNumber(const std::string& word, long& value) {
  if (word.empty()) return false;
  size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (!utIsDigits(std::string_view(word).substr(i))) return false;
  errno = 0;
  long v = std::strtol(word.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = v;
  return true;
}

// --- value readers -----------------------------------------------------------

// A plain word of minLen..maxLen characters.
int word(Ctx& c, std::string& out, bool upper, size_t minLen, size_t maxLen) {
  std::string w;
  utNextToken(c.cur, w);
  if (w.size() < minLen || w.size() > maxLen) return kPoBadValue;
  if (upper) utUpper(w);
  out = std::move(w);
  return kPoOk;
}

// A quoted word (quotes optional) of minLen..maxLen characters.
int quoted(Ctx& c, std::string& out, int caseRule, size_t minLen, size_t maxLen) {
  std::string w;
  if (utNextQuotedToken(c.cur, w) != 0) return kPoQuoteError;
  if (w.size() < minLen || w.size() > maxLen) return kPoBadValue;
  if (caseRule > 0) utUpper(w);
  if (caseRule < 0) utLower(w);
  out = std::move(w);
  return kPoOk;
}

int number(Ctx& c, int& out, long lo, long hi, long scale = 1, bool digitsOnly = false) {
  std::string w;
  utNextToken(c.cur, w);
  long v = 0;
  if (digitsOnly && !utIsDigits(w)) return kPoBadValue;
  if (!toNumber(w, v) || v < lo || v > hi) return kPoBadValue;
  out = static_cast<int>(v * scale);
  return kPoOk;
}

int yesNo(Ctx& c, int& out, int yes = 1, int no = 0) {
  std::string w;
  utNextToken(c.cur, w);
  int v = utYesNo(w, yes, no);
  if (v == kUtYesNoBad) return kPoBadValue;
  out = v;
  return kPoOk;
}

// One of a list of (word, minimum, value), tried in order.
struct Choice {
  const char* name;
  size_t min;
  int value;
};
template <size_t N>
int choice(Ctx& c, int& out, const Choice (&choices)[N]) {
  std::string w;
  utNextToken(c.cur, w);
  utUpper(w);
  for (const Choice& ch : choices) {
    if (utIsAbbrev(w, ch.name, ch.min)) {
      out = ch.value;
      return kPoOk;
    }
  }
  return kPoBadValue;
}

int hexBytes(Ctx& c, uint8_t* out, size_t bytes) {
  std::string w;
  utNextToken(c.cur, w);
  if (c.secret) secRemember(w);
  utUpper(w);
  if (w.size() != bytes * 2 || !utIsHexDigits(w)) return kPoBadValue;
  for (size_t i = 0; i < bytes; ++i) out[i] = utHexPair(w[2 * i], w[2 * i + 1]);
  return kPoOk;
}

// ERRORLOGRETENTION, SCHEDLOGRETENTION: "N..." or days 0-9999, optionally
// followed (after a blank or a comma) by a word beginning with "S".
int retention(Ctx& c, int& days, char& save) {
  std::string rest(c.cur);
  if (auto comma = rest.find(','); comma != std::string::npos) rest[comma] = ' ';
  const char* cur = rest.c_str();
  std::string w;
  utNextToken(cur, w);
  if (!w.empty() && (w[0] == 'N' || w[0] == 'n')) {
    days = kPoRetentionForever;
    save = 'D';
    return kPoOk;
  }
  long v = 0;
  if (!toNumber(w, v) || v < 0 || v > 9999) return kPoBadValue;
  std::string s;
  utNextToken(cur, s);
  if (!s.empty() && s[0] != 'S' && s[0] != 's') return kPoBadValue;
  days = static_cast<int>(v);
  save = s.empty() ? 'D' : 'S';
  return kPoOk;
}

int format(Ctx& c, int which, int hi, int& code, bool& set) {
  int v = 0;
  if (int rc = number(c, v, 1, hi); rc) return rc;
  code = v;
  set = true;
  if (which < 2) dtSetFormats(which == 0 ? v : (dtDateFormat()), which == 1 ? v : dtTimeFormat());
  if (g_hooks.applyFormat) g_hooks.applyFormat(which, v);
  return kPoOk;
}

int ignoredWithNotice(Ctx& c) {
  utPrintMsg(4900, {c.keyword});
  return kPoOk;
}

// The repository file of a language code, in the repository directory.
std::string repositoryFile(const std::string& dir, const std::string& code) {
  std::string file = "vrc" + code + ".txt";
  utLower(file);
  return utPathJoin(dir, file);
}

int language(Ctx& c) {
  std::string v;
  if (int rc = quoted(c, v, -1, 1, kPoMaxName); rc) return rc;
  std::string code;
  if (v == "ameng") code = "ameng";
  else if (v == "german") code = "deu";
  else if (v == "swedish") code = "sve";
  else if (v == "french") code = "fra";
  else if (v == "spanish") code = "esp";
  else if (v == "italian") code = "ita";
  else if (v.rfind("japan", 0) == 0) code = "japan";
  else if (v.rfind("schin", 0) == 0) code = "sch";
  else return kPoBadValue;
  if (code != "ameng") {
    if (g_clientType == 0 || g_clientType == 2) return kPoBadValue;
    if (g_clientType != 4) code = "ameng";
  }
  c.o.language = code;
  c.o.repositoryPath = repositoryFile(c.o.vrtDir, code);
  return kPoOk;
}

int domain(Ctx& c) {
  for (;;) {
    std::string w;
    if (utNextQuotedToken(c.cur, w) != 0) return kPoQuoteError;
    if (w.empty()) return kPoOk;
    utUpper(w);
    if (w == "ALL-LOCAL") {
      c.o.allLocalDomain = true;
      continue;
    }
    if (w.size() != 2 || w[1] != ':') return kPoBadValue;
    if (poAddDomain(w.c_str()) != 0) return kPoNoMemory;
  }
}

int inclExcl(Ctx& c, int kind, int scope, bool withClass) {
  std::string pattern;
  if (int rc = quoted(c, pattern, 1, 1, kPoMaxPath); rc) return rc;
  std::string mgmtClass;
  if (withClass) {
    if (int rc = quoted(c, mgmtClass, 1, 0, kPoMaxName); rc) return rc;
  }
  if (int rc = poAddInclExcl(pattern.c_str(), kind, scope); rc) return rc;
  c.o.inclExcl.front().mgmtClass = mgmtClass;
  c.o.inclExcl.front().line = c.line;
  return kPoOk;
}

int scheduleCmd(Ctx& c, std::string& cmd, bool& none) {
  std::string v;
  if (int rc = quoted(c, v, 0, 0, kPoMaxLongPath); rc) return rc;
  none = v.empty();
  cmd = v;
  return kPoOk;
}

int traceFlags(Ctx& c) {
  std::string list = trimmed(c.cur);
  if (g_hooks.setTraceFlags && g_hooks.setTraceFlags(list.c_str()) != 0) return kPoBadValue;
  if (!c.o.traceFlags.empty() && !list.empty()) c.o.traceFlags += ' ';
  c.o.traceFlags += list;
  return kPoOk;
}

int bufferKb(Ctx& c, int& out, long hi) { return number(c, out, 1, hi, 1024); }

// The keyword table, in the order in which keywords are tried.
const Keyword kKeywords[] = {
    {"TRACEFLAGS", 7, kAll, traceFlags},
    {"TFLAGS", 2, kAll, traceFlags},
    {"TESTFLAGS", 2, kAll,
     [](Ctx& c) {
       std::string list = trimmed(c.cur);
       if (g_hooks.setTestFlags && g_hooks.setTestFlags(list.c_str()) != 0) return kPoBadValue;
       c.o.testFlags = list;
       return kPoOk;
     }},
    {"TRACEFILE", 7, kAll,
     [](Ctx& c) {
       std::string v = trimmed(c.cur);
       if (sysFromSystem(v).text.size() > kPoMaxTraceFile) return kPoBadValue;
       if (g_hooks.openTraceFile && g_hooks.openTraceFile(v.c_str()) != 0) return kPoBadValue;
       c.o.traceFile = v;
       return kPoOk;
     },
     true},
    {"COMMMETHOD", 4, kAll,
     [](Ctx& c) {
       static const Choice methods[] = {
           {"TCPIP", 3, kCommTcpip},     {"MURVE", 4, kCommMurve},        {"ZAKQELM", 3, kCommZakqelm},
           {"QELM", 4, kCommQelm},       {"ZORB", 4, kCommZorb},          {"TAVOK", 3, kCommTavok},
           {"NESKA4.7", 3, kCommNeska},  {"IPXSPX", 3, kCommIpxspx},      {"NETBIOS", 4, kCommNetbios},
           {"NAMEDPIPES", 4, kCommNamedPipes}, {"Q7KCOMM", 3, kCommQ7kcomm}, {"SHAREDMEM", 5, kCommSharedMem}};
       return choice(c, c.o.commMethod, methods);
     }},
    {"TCPPORT", 4, kAll, [](Ctx& c) { return number(c, c.o.tcpPort, 1000, 32767); }},
    {"TCPBUFFSIZE", 4, kAll,
     [](Ctx& c) {
       int kb = 0;
       if (int rc = number(c, kb, 1, c.o.commMethod == kCommMurve ? 512 : 32); rc) return rc;
       c.o.tcpBuffSize = kb == 32 ? 32767 : kb * 1024;
       return kPoOk;
     }},
    {"TCPWINDOWSIZE", 4, kAll, [](Ctx& c) { return bufferKb(c, c.o.tcpWindowSize, 2048); }},
    {"TCPDEBUG", 4, kAll, [](Ctx& c) { return yesNo(c, c.o.tcpDebug); }},
    {"ADMINPROMPTNL", 13, kAll, [](Ctx& c) { return yesNo(c, c.o.adminPromptNl); }},
    {"TCPNODELAY", 4, kAll, [](Ctx& c) { return yesNo(c, c.o.tcpNoDelay); }},
    {"TCPSERVERADDRESS", 4, kAll, [](Ctx& c) { return word(c, c.o.tcpServerAddress, true, 1, kPoMaxName); }},
    {"IPXSERVERADDRESS", 4, kAll, [](Ctx& c) { return hexBytes(c, c.o.ipxServerAddress, 10); }},
    {"IPXSOCKET", 5, kAll, [](Ctx& c) { return hexBytes(c, c.o.ipxSocket, 2); }},
    {"IPXBUFFERSIZE", 4, kAll, [](Ctx& c) { return bufferKb(c, c.o.ipxBufferSize, 16); }},
    {"SHMPORT", 4, kAll, [](Ctx& c) { return number(c, c.o.shmPort, 1000, 32767); }},
    {"SHMQUEUENAME", 4, kAll, [](Ctx& c) { return word(c, c.o.shmQueueName, true, 1, kPoMaxQueueName); }},
    {"SYMBOLICDESTINATION", 3, kAll,
     [](Ctx& c) {
       std::string v;
       if (int rc = word(c, v, false, 1, kPoMaxShortName); rc) return rc;
       v.resize(kPoMaxShortName, ' ');
       c.o.symbolicDestination = v;
       return kPoOk;
     }},
    {"PARTNERLUNAME", 3, kAll, [](Ctx& c) { return quoted(c, c.o.partnerLuName, 0, 1, kPoMaxName); }},
    {"TPNAME", 2, kAll, [](Ctx& c) { return word(c, c.o.tpName, false, 1, kPoMaxName); }},
    {"PLOXBUFFERSIZE", 2, kAll, [](Ctx& c) { return bufferKb(c, c.o.ploxBufferSize, 31); }},
    {"PLOXMODENAME", 6, kAll, [](Ctx& c) { return word(c, c.o.ploxModeName, true, 1, kPoMaxShortName); }},
    {"Q7KPARTNERLUNAME", 4, kAll, [](Ctx& c) { return quoted(c, c.o.q7kPartnerLuName, 0, 1, kPoMaxName); }},
    {"Q7KTPNAME", 4, kAll, [](Ctx& c) { return word(c, c.o.q7kTpName, false, 1, kPoMaxName); }},
    {"Q7KCOMMBUFFERBYTES", 4, kAll, [](Ctx& c) { return number(c, c.o.q7kCommBufferBytes, 271, 32767, 1, true); }},
    {"Q7KSENDBUFFERBYTES", 4, kAll, [](Ctx& c) { return number(c, c.o.q7kSendBufferBytes, 271, 32767, 1, true); }},
    {"SCHEDLOGRETENTION", 9, kAll, [](Ctx& c) { return retention(c, c.o.schedLogRetention, c.o.schedLogSave); }},
    {"ERRORLOGRETENTION", 9, kAll, [](Ctx& c) { return retention(c, c.o.errorLogRetention, c.o.errorLogSave); }},
    {"DATEFORMAT", 4, kAll, [](Ctx& c) { return format(c, 0, 5, c.o.dateFormat, c.o.dateFormatSet); }},
    {"NUMBERFORMAT", 3, kAll, [](Ctx& c) { return format(c, 2, 6, c.o.numberFormat, c.o.numberFormatSet); }},
    {"TIMEFORMAT", 4, kAll, [](Ctx& c) { return format(c, 1, 4, c.o.timeFormat, c.o.timeFormatSet); }},
    {"MACHINENAME", 4, kAll, [](Ctx& c) { return word(c, c.o.computerName, true, 1, kPoMaxName); }},
    {"NODENAME", 3, kAll, [](Ctx& c) { return word(c, c.o.computerName, true, 1, kPoMaxName); }},
    {"DOTDIRCHECK", 6, kT02, [](Ctx& c) { return yesNo(c, c.o.dotDirCheck); }},
    {"VRTCDEFAULTCOMMAND", 7, kT0, [](Ctx& c) { return word(c, c.o.vrtcDefaultCommand, true, 1, kPoMaxDefaultCmd); }},
    {"SERVERNAME", 2, kAll, [](Ctx& c) { return word(c, c.o.serverName, true, 1, kPoMaxName); }},
    {"ZAKHOSTNODE", 4, kAll, [](Ctx& c) { return word(c, c.o.zakHostNode, true, 1, kPoMaxShortName); }},
    {"ZAKGATEWAYNAME", 4, kAll, [](Ctx& c) { return word(c, c.o.zakGatewayName, true, 1, kPoMaxNetbiosName); }},
    {"NETBIOSNAME", 3, kAll, [](Ctx& c) { return word(c, c.o.netbiosName, true, 1, kPoMaxNetbiosName); }},
    {"NAMEDPIPENAME", 4, kAll, [](Ctx& c) { return word(c, c.o.namedPipeName, true, 1, kPoMaxPipeName); }},
    {"NETBIOSSERVERNAME", 8, kAll,
     [](Ctx& c) { return word(c, c.o.netbiosServerName, true, 1, kPoMaxNetbiosName); }},
    {"NETBIOSBUFFERSIZE", 8, kAll, [](Ctx& c) { return bufferKb(c, c.o.netbiosBufferSize, 31); }},
    {"NETBIOSTIMEOUT", 8, kAll, [](Ctx& c) { return number(c, c.o.netbiosTimeout, 0, 120); }},
    {"LANADAPTER", 4, kAll, [](Ctx& c) { return number(c, c.o.lanAdapter, 0, 1); }},
    {"ZORBBUFFERSIZE", 5, kAll,
     [](Ctx& c) {
       int v = 0;
       if (int rc = number(c, v, 0, 65508); rc) return rc;
       if (v != 0 && v < 512) return kPoBadValue;
       c.o.zorbBufferSize = v;
       return kPoOk;
     }},
    {"ZORBLOGICALTERMINALID", 5, kAll,
     [](Ctx& c) {
       std::string v;
       if (int rc = word(c, v, false, 1, 1); rc) return rc;
       if (!std::isalnum(static_cast<unsigned char>(v[0]))) return kPoBadValue;
       c.o.zorbLogicalTerminalId = v[0];
       return kPoOk;
     }},
    {"ZORBCHECKSUM", 5, kAll, [](Ctx& c) { return yesNo(c, c.o.zorbChecksum); }},
    {"ZORBHOSTTIMEOUT", 10, kAll,
     [](Ctx& c) {
       int v = 0;
       if (int rc = number(c, v, INT_MIN, INT_MAX); rc) return rc;
       if (v == 0) return kPoBadValue;
       c.o.zorbHostTimeout = v;
       return kPoOk;
     }},
    {"ZORBHOSTCMDPAUSE", 12, kAll, [](Ctx& c) { return number(c, c.o.zorbHostCmdPause, 0, 60, 1, true); }},
    {"ZORBHOSTCOMMAND", 10, kAll, [](Ctx& c) { return quoted(c, c.o.zorbHostCommand, 0, 0, kPoMaxLongPath); }},
    {"ZORBHOSTENDCOMMAND", 9, kAll,
     [](Ctx& c) { return quoted(c, c.o.zorbHostEndCommand, 0, 0, kPoMaxLongPath); }},
    {"RUNASSERVICE", 6, kT0, [](Ctx& c) { return yesNo(c, c.o.runAsService); }},
    {"EVENTLOGGING", 6, kT0, [](Ctx& c) { return yesNo(c, c.o.eventLogging); }},
    {"BACKUPREGISTRY", 9, kT024, [](Ctx& c) { return yesNo(c, c.o.backupRegistry); }},
    {"USEUNCNAMES", 6, kT024, [](Ctx& c) { return yesNo(c, c.o.useUncNames); }},
    {"REGBACKUPDIR", 10, kT024, [](Ctx& c) { return quoted(c, c.o.regBackupDir, 0, 0, kPoMaxPath); }, true},
    {"REGSAVEDIR", 8, kT024, [](Ctx& c) { return quoted(c, c.o.regSaveDir, 0, 0, kPoMaxPath); }, true},
    {"ZORBQUVIXOR", 11, kAll, [](Ctx& c) { return yesNo(c, c.o.zorbQuvixor); }},
    {"COMPRESSION", 4, kT0245, [](Ctx& c) { return yesNo(c, c.o.compression); }},
    {"COMPRESSALWAYS", 9, kT024, [](Ctx& c) { return yesNo(c, c.o.compressAlways); }},
    {"DIRMC", 4, kT024, [](Ctx& c) { return word(c, c.o.dirMc, false, 1, kPoMaxName); }},
    {"MAXCMDRETRIES", 7, kT024, [](Ctx& c) { return number(c, c.o.maxCmdRetries, 0, 9999); }},
    {"RETRYPERIOD", 6, kT024, [](Ctx& c) { return number(c, c.o.retryPeriod, 1, 9999); }},
    {"QUERYSCHEDPERIOD", 8, kT024, [](Ctx& c) { return number(c, c.o.querySchedPeriod, 1, 9999); }},
    {"PASSWORDDIR", 11, kAll, [](Ctx& c) { return word(c, c.o.passwordDir, false, 0, kPoMaxPath); }, true},
    {"PRESCHEDULECMD", 3, kT024, [](Ctx& c) { return scheduleCmd(c, c.o.preScheduleCmd, c.o.preScheduleNone); },
     true},
    {"PRENSCHEDULECMD", 4, kT024,
     [](Ctx& c) { return scheduleCmd(c, c.o.preNScheduleCmd, c.o.preNScheduleNone); }, true},
    {"POSTSCHEDULECMD", 4, kT024,
     [](Ctx& c) { return scheduleCmd(c, c.o.postScheduleCmd, c.o.postScheduleNone); }, true},
    {"POSTNSCHEDULECMD", 5, kT024,
     [](Ctx& c) { return scheduleCmd(c, c.o.postNScheduleCmd, c.o.postNScheduleNone); }, true},
    {"SCHEDLOGNAME", 8, kT024,
     [](Ctx& c) {
       std::string v;
       if (int rc = quoted(c, v, 0, 0, kPoMaxLongPath); rc) return rc;
       if (v.empty()) {
         utPrintMsg(4855);
         utPrintMsg(4856);
         return kPoOk;
       }
       c.o.schedLogName = v;
       return kPoOk;
     },
     true},
    {"SCHEDMODE", 8, kT024,
     [](Ctx& c) {
       static const Choice modes[] = {{"POLLING", 2, 1}, {"PROMPTED", 2, 2}};
       return choice(c, c.o.schedMode, modes);
     }},
    {"TCPCLIENTADDRESS", 10, kT024, [](Ctx& c) { return word(c, c.o.tcpClientAddress, false, 1, kPoMaxName); }},
    {"TCPCLIENTPORT", 10, kT024, [](Ctx& c) { return number(c, c.o.tcpClientPort, 1000, 32767); }},
    {"LANGUAGE", 4, kAll, language},
    {"QWFBACKUPMNTPNT", 6, kAll, ignoredWithNotice},
    {"QSFBACKUPMNTPNT", 4, kAll, ignoredWithNotice},
    {"QSFINCLEXCL", 4, kAll, ignoredWithNotice},
    {"INCLUDE", 2, kT0245, [](Ctx& c) { return inclExcl(c, kPoInclude, kPoScopeAll, true); }},
    {"INCLUDE.FILE", 9, kT0245, [](Ctx& c) { return inclExcl(c, kPoInclude, kPoScopeAll, true); }},
    {"EXCLUDE", 2, kT0245, [](Ctx& c) { return inclExcl(c, kPoExclude, kPoScopeAll, false); }},
    {"EXCLUDE.FILE", 10, kT0245, [](Ctx& c) { return inclExcl(c, kPoExclude, kPoScopeAll, false); }},
    {"EXCLUDE.FILE.BACKUP", 14, kT0245, [](Ctx& c) { return inclExcl(c, kPoExclude, kPoScopeBackup, false); }},
    {"EXCLUDE.BACKUP", 9, kT0245, [](Ctx& c) { return inclExcl(c, kPoExclude, kPoScopeBackup, false); }},
    {"EXCLUDE.FILE.SPACEMGMT", 14, kT0245,
     [](Ctx& c) { return inclExcl(c, kPoExclude, kPoScopeSpaceMgmt, false); }},
    {"EXCLUDE.SPACEMGMT", 9, kT0245, [](Ctx& c) { return inclExcl(c, kPoExclude, kPoScopeSpaceMgmt, false); }},
    {"EXCLUDE.DIR.BACKUP", 13, kAll, ignoredWithNotice},
    {"EXCLUDE.FS", 10, kAll, ignoredWithNotice},
    {"DOMAIN", 3, kT024, domain},
    {"FOLLOWSYMBOLIC", 3, kAll, [](Ctx& c) { return yesNo(c, c.o.followSymbolic, 1, 2); }},
    {"SUBDIR", 2, kT045, [](Ctx& c) { return yesNo(c, c.o.subdir, 1, 2); }},
    {"TAPEPROMPT", 5, kT0245, [](Ctx& c) { return yesNo(c, c.o.tapePrompt); }},
    {"GUIFILESYSINFO", 4, kAll,
     [](Ctx& c) {
       static const Choice kinds[] = {{"ALL", 1, 1}, {"LOCAL", 1, 2}};
       return choice(c, c.o.guiFileSysInfo, kinds);
     }},
    {"REPLACE", 3, kT0,
     [](Ctx& c) {
       std::string w;
       utNextToken(c.cur, w);
       int v = utYesNo(w, 2, 3);
       if (v == kUtYesNoBad) {
         if (utIsAbbrev(w, "PROMPT", 1)) v = 1;
         else if (utIsAbbrev(w, "ALL", 1)) v = 4;
         else return kPoBadValue;
       }
       c.o.replace = v;
       return kPoOk;
     }},
    {"VERBOSE", 1, kT045,
     [](Ctx& c) {
       c.o.verbose = 1;
       return kPoOk;
     }},
    {"QUIET", 1, kT045,
     [](Ctx& c) {
       c.o.verbose = 0;
       return kPoOk;
     }},
    {"OPTIONFORMAT", 7, kT5,
     [](Ctx& c) {
       static const Choice forms[] = {{"SHORT", 2, 2}, {"STANDARD", 2, 1}};
       return choice(c, c.o.optionFormat, forms);
     }},
    {"CLIENTUSE", 6, kAll, [](Ctx& c) { return word(c, c.o.clientUse, true, 0, kPoMaxPath); }},
    {"ENDTXNWAIT", 7, kT024, [](Ctx& c) { return number(c, c.o.endTxnWait, 0, INT_MAX); }},
    {"TXNBYTELIMIT", 4, kT024, [](Ctx& c) { return number(c, c.o.txnByteLimit, 300, 25600, 1024); }},
    {"CHANGINGRETRIES", 2, kT024, [](Ctx& c) { return number(c, c.o.changingRetries, 0, 4); }},
    {"TRACEMAX", 6, kAll,
     [](Ctx& c) {
       int kb = 0;
       if (int rc = number(c, kb, 0, 10000); rc) return rc;
       if (kb != 0 && kb < 10) return kPoBadValue;
       c.o.traceMax = kb * 1024;
       if (g_hooks.setTraceMax) g_hooks.setTraceMax(c.o.traceMax);
       return kPoOk;
     }},
    {"TRACECONSOLEVIEWER", 18, kAll,
     [](Ctx& c) {
       // A relative name would start whatever the current folder holds.
       std::string v;
       if (int rc = quoted(c, v, 0, 1, kPoMaxPath); rc) return rc;
       if (v[0] != '/') return kPoBadValue;
       if (g_hooks.setConsoleViewer) g_hooks.setConsoleViewer(v.c_str());
       c.o.traceConsoleViewer = v;
       return kPoOk;
     },
     true},
    {"PASSWORDACCESS", 9, kT02,
     [](Ctx& c) {
       static const Choice kinds[] = {{"PROMPT", 1, 1}, {"GENERATE", 1, 2}};
       return choice(c, c.o.passwordAccess, kinds);
     }},
    {"BOOKS", 5, kT2to5, [](Ctx& c) { return quoted(c, c.o.books, 0, 0, kPoMaxLongPath); }, true},
    {"PASSWORD", 3, kAll,
     [](Ctx& c) {
       std::string v;
       utNextToken(c.cur, v);
       secRemember(v);
       if (v.size() > kPoMaxName) v.resize(kPoMaxName);
       utUpper(v);
       c.o.password.swap(v);
       std::fill(v.begin(), v.end(), '\0');
       return kPoOk;
     }},
    {"SCROLLPROMPT", 3, kT0, [](Ctx& c) { return yesNo(c, c.o.scrollPrompt); }},
    {"SCROLLLINES", 7, kT0, [](Ctx& c) { return number(c, c.o.scrollLines, 1, 80); }},
    {"SLOWINCREMENTAL", 2, kAll, [](Ctx& c) { return yesNo(c, c.o.slowIncremental); }},
    {"MAKESPARSEFILE", 6, kAll, [](Ctx& c) { return yesNo(c, c.o.makeSparseFile); }},
    {"LOGO", 4, kAll, [](Ctx& c) { return yesNo(c, c.o.logo); }},
    {"COMMRESTARTDURATION", 12, kAll, [](Ctx& c) { return number(c, c.o.commRestartDuration, 0, 9999); }},
    {"COMMRESTARTINTERVAL", 12, kAll, [](Ctx& c) { return number(c, c.o.commRestartInterval, 0, 65535); }},
    {"DESKEY", 6, kAll,
     [](Ctx& c) {
       c.secret = true;
       if (int rc = hexBytes(c, c.o.desKey, 8); rc) return rc;
       c.o.desKeySet = true;
       return kPoOk;
     }},
    {"DESIV", 5, kAll,
     [](Ctx& c) {
       c.secret = true;
       if (int rc = hexBytes(c, c.o.desIv, 8); rc) return rc;
       c.o.desIvSet = true;
       return kPoOk;
     }},
};

// The keyword table's entry that a keyword word names, or none.
const Keyword* findKeyword(const std::string& kw) {
  for (const Keyword& k : kKeywords)
    if (utIsAbbrev(kw, k.name, k.min)) return &k;
  return nullptr;
}

bool isSecretOption(const Keyword& k) {
  const std::string_view name = k.name;
  return name == "PASSWORD" || name == "DESKEY" || name == "DESIV";
}

// A keyword fit for an error report: at most 64 characters, never what
// follows an "=" (a value written into the keyword word) nor the value of a
// secret, and shown with its unprintable bytes escaped. A keyword the
// parser knows holds no value (that came after it) and is shown whole.
std::string reportable(std::string keyword) {
  if (auto eq = keyword.find('='); eq != std::string::npos) keyword.resize(eq);
  if (findKeyword(keyword) != nullptr) return poShownText(std::string_view(keyword).substr(0, kPoMaxName));
  // The gate changes a text only by writing "****" for the end of it.
  const std::string shown = secShown(keyword, SecText::Argument);
  const bool hides = shown != keyword;
  const std::string_view open = std::string_view(shown).substr(0, hides ? shown.size() - 4 : shown.size());
  return poShownText(open.substr(0, kPoMaxName)) + (hides ? "****" : "");
}

// The first word of an options line and where the rest of the line begins.
// A NUL byte counts as a character of the word, so that a keyword holding
// one is never taken for the shorter keyword before it.
std::string firstWord(const std::string& line, size_t& rest) {
  size_t b = 0;
  while (b < line.size() && isWhite(line[b])) ++b;
  size_t e = b;
  while (e < line.size() && !isWhite(line[e])) ++e;
  rest = e;
  return line.substr(b, e - b);
}

// Opens the options file for reading. Only a regular file is read: a folder
// or a device, pipe or socket is refused without reading (and without
// waiting for a pipe's writer).
int openOptionsFile(const std::string& name, std::FILE*& file) {
  file = nullptr;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == EISDIR ? kPoIsFolder : kPoNoFile;
  struct stat st{};
  int rc = kPoOk;
  if (::fstat(fd, &st) != 0) rc = kPoNoFile;
  else if (S_ISDIR(st.st_mode)) rc = kPoIsFolder;
  else if (!S_ISREG(st.st_mode)) rc = kPoNotAFile;
  if (rc == kPoOk) file = ::fdopen(fd, "r");
  if (file == nullptr) {
    ::close(fd);
    return rc == kPoOk ? kPoNoFile : rc;
  }
  return kPoOk;
}

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Reads the options file line by line within its limits.
class OptionsReader {
 public:
  explicit OptionsReader(std::FILE* file) : file_(file) {}
  ~OptionsReader() { std::fclose(file_); }
  OptionsReader(const OptionsReader&) = delete;
  OptionsReader& operator=(const OptionsReader&) = delete;

  enum class Read { Line, End, TooBig };

  // The next line without its line end; a line longer than kPoMaxLine is
  // kept only in part (tooLong() tells) and the rest of it is skipped.
  Read next(std::string& line) {
    line.clear();
    long_ = false;
    bool any = false;
    for (;;) {
      const int c = std::getc(file_);
      if (c == EOF) break;
      any = true;
      if (++bytes_ > kPoMaxFileBytes) return Read::TooBig;
      if (c == '\n') break;
      // Room for a carriage return after the longest line.
      if (line.size() <= kPoMaxLine) line.push_back(static_cast<char>(c));
      else long_ = true;
    }
    if (!any) return Read::End;
    if (!long_ && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kPoMaxLine) long_ = true;
    return Read::Line;
  }
  bool tooLong() const { return long_; }

 private:
  std::FILE* file_;
  size_t bytes_ = 0;
  bool long_ = false;
};

// "VORN" followed by the process clock in hundredths of a second.
std::string defaultNetbiosName() {
  DtClock now;
  dtClock(&now);
  long long hundredths = static_cast<long long>(now.seconds) * 100 + now.micros / 10000;
  std::string name = "VORN" + std::to_string(hundredths);
  if (name.size() > kPoMaxNetbiosName) name.resize(kPoMaxNetbiosName);
  return name;
}

std::string withoutTrailingSep(std::string dir) {
  if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace

PoOptions& poOptions() {
  static PoOptions record;
  return record;
}

void poSetHooks(const PoHooks& hooks) { g_hooks = hooks; }
PoHooks poGetHooks() { return g_hooks; }

int poSetClientType(int type) {
  if (type < 0 || type > 5) return kPoBadClientType;
  g_clientType = type;
  return 0;
}

int poGetClientType() { return g_clientType; }

void poSetPaths() {
  PoOptions& o = poOptions();
  if (utTraceOn(kUtFlagConfig)) utTraceMsg(HERE, 11312);
  const char* dir = std::getenv("VRT_DIR");
  const char* log = std::getenv("VRT_LOG");
  std::string repoDir;
  if (dir && *dir) {
    if (utTraceOn(kUtFlagConfig)) utTraceMsg(HERE, 11314, {secShown(dir)});
    repoDir = withoutTrailingSep(dir);
  }
  o.vrtDir = repoDir;
  o.repositoryPath = repositoryFile(repoDir, "ameng");
  std::string logDir;
  if (log) {
    if (utTraceOn(kUtFlagConfig)) utTraceMsg(HERE, 11315, {secShown(log)});
    logDir = log;
  } else if (dir) {
    logDir = dir;
  }
  o.vrtLog = withoutTrailingSep(logDir);
  o.errorLogPath = utPathJoin(o.vrtLog, "vrterror.log");
}

void poSetDefaults() {
  PoOptions& o = poOptions();
  PoOptions fresh;
  // The environment paths outlive the defaults.
  fresh.vrtDir = o.vrtDir;
  fresh.vrtLog = o.vrtLog;
  fresh.repositoryPath = o.repositoryPath;
  fresh.errorLogPath = o.errorLogPath;
  fresh.computerName = osComputerName();
  fresh.netbiosName = defaultNetbiosName();
  if (g_clientType == 5) fresh.passwordAccess = 2;
  std::memcpy(fresh.desKey, kDesDefaultKey, sizeof fresh.desKey);
  std::memcpy(fresh.desIv, kDesDefaultIV, sizeof fresh.desIv);
  std::fill(o.password.begin(), o.password.end(), '\0');
  o = std::move(fresh);
}

namespace {

// Applies one option whose value the system gave (systemValue, its bytes)
// and the client read (value). A path or a command line is taken as the
// system gave it; any other value is the client's text, refused when the
// client cannot hold every character of it.
int parseOption(const char* value, std::string_view systemValue, const char* keyword, int lineNumber) {
  const std::string kw = keyword ? keyword : "";
  // Not a keyword of this library; callers skip it, and so does the parser.
  if (kw == "RESTOREMIGSTATE") return kPoOk;
  const Keyword* k = findKeyword(kw);
  if (k == nullptr) return kPoUnknownKeyword;
  if (!(k->types & (1u << g_clientType))) return kPoOk;  // not for this client type
  if (!k->systemValue && sysLostIn(systemValue) != 0) return kPoValueNotHeld;
  try {
    const std::string given(k->systemValue ? systemValue : std::string_view());
    Ctx c{k->systemValue ? given.c_str() : (value ? value : ""), k->name, lineNumber, poOptions()};
    return k->handle(c);
  } catch (const std::bad_alloc&) {
    return kPoNoMemory;
  }
}

}  // namespace

int poParseOption(const char* value, const char* keyword, int lineNumber) {
  std::string given = sysToSystem(value ? value : "");
  const int rc = parseOption(value, given, keyword, lineNumber);
  std::fill(given.begin(), given.end(), '\0');
  return rc;
}

namespace {

// Whether a character of the client's text shows as itself: printable
// ASCII; under a character set of the system also every printable
// character beyond it that the set has, but the no-break space and the
// soft hyphen, which would not be seen. Under C or POSIX the system's
// characters are ASCII alone.
bool showsAsItself(char ch, SysEncoding set) {
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 0x20 && c < 0x7F) return true;
  if (set.IsBytes() || c < 0x80 || c == 0xA0 || c == 0xAD) return false;
  // Not 81 8D 8F 90 9D, control characters.
  return sysCharOfByte(c) >= 0xA0 && sysLostOut(std::string_view(&ch, 1), set) == 0;
}

}  // namespace

std::string poShownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const SysEncoding set = sysEncoding();
  // A known secret is hidden before its bytes are escaped, or its escaped
  // form would be shown.
  const std::string unescaped = secMasked(text);
  std::string out;
  out.reserve(unescaped.size());
  for (const char ch : unescaped) {
    const auto c = static_cast<unsigned char>(ch);
    if (showsAsItself(ch, set)) {
      out.push_back(ch);
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string poShownPath(std::string_view path) { return poShownText(sysFromSystem(path).text); }

bool poIsPlainOption(std::string_view word) {
  const Keyword* k = findKeyword(std::string(word));
  return k != nullptr && !isSecretOption(*k);
}

bool poIsSecretOption(std::string_view word) {
  const Keyword* k = findKeyword(std::string(word));
  return k != nullptr && isSecretOption(*k);
}

int poParseArgument(const char* argument, std::string& keyword) {
  keyword.clear();
  // The argument as the client reads it, and as the system gave it.
  const std::string_view given = argument ? argument : "";
  SysText read = sysFromSystem(given);
  std::string& arg = read.text;
  if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) return kPoArgNoPrefix;
  if (arg.size() > kPoMaxArgument) return kPoArgTooLong;
  std::string value;
  std::string_view givenValue;
  std::string kw = arg.substr(1);
  if (auto eq = kw.find('='); eq != std::string::npos) {
    value = kw.substr(eq + 1);
    kw.resize(eq);
    // The first "=" is the same in both: no byte of a character beyond
    // ASCII is one, and a byte that is no character reads as "?".
    givenValue = given.substr(given.find('=') + 1);
  }
  utUpper(kw);
  keyword = reportable(kw);
  int rc = parseOption(value.c_str(), givenValue, kw.c_str(), 0);
  std::fill(value.begin(), value.end(), '\0');
  std::fill(arg.begin(), arg.end(), '\0');
  return rc;
}

int poProcOptions(int& lineNumber, std::string& keyword, std::string& fileName) {
  lineNumber = 0;
  keyword.clear();
  poSetDefaults();
  PoOptions& o = poOptions();
  if (utTraceOn(kUtFlagConfig)) {
    utTraceMsg(HERE, 11304);
    poShowOptions();
  }

  const char* config = std::getenv("VRT_CONFIG");
  if (g_clientType == 2) {
    if (config && fileName.empty()) fileName = config;
    else if (fileName.empty()) fileName = "vrt.opt";
  } else if (config) {
    if (utTraceOn(kUtFlagConfig)) utTraceMsg(HERE, 11305, {secShown(config)});
    fileName = config;
  } else {
    fileName = "vrt.opt";
  }

  std::FILE* file = nullptr;
  if (const int rc = openOptionsFile(fileName, file); rc != kPoOk) {
    if (rc == kPoNoFile && utTraceOn(kUtFlagConfig)) utTraceMsg(HERE, 11300, {secShown(fileName)});
    return rc;
  }
  OptionsReader in(file);

  // Each line as the file holds it (given) and as the client reads it.
  std::string given, line;
  const auto wipe = [&given, &line] {
    std::fill(given.begin(), given.end(), '\0');
    std::fill(line.begin(), line.end(), '\0');
  };
  // Every line passes the gate as it is read: the secrets it holds become
  // known before anything can show them, and a line may make the next one
  // a secret (a PASSWORD line without its value).
  SecReader secrets(SecText::Line);
  for (;;) {
    const OptionsReader::Read got = in.next(given);
    if (got == OptionsReader::Read::End) break;
    ++lineNumber;
    if (got == OptionsReader::Read::TooBig) {
      wipe();
      return kPoFileTooBig;
    }
    // Editors that write UTF-8 may put a byte-order mark before the text.
    if (lineNumber == 1 && given.compare(0, 3, kUtf8Bom) == 0) given.erase(0, 3);
    std::fill(line.begin(), line.end(), '\0');
    line = sysFromSystem(given).text;
    const bool isSecret = secrets.NextIsSecret();
    secrets.Read(line);
    size_t rest = 0, givenRest = 0;
    std::string kw = firstWord(line, rest);
    firstWord(given, givenRest);
    if (kw.empty() || kw[0] == '*') continue;
    utUpper(kw);
    int rc;
    if (in.tooLong()) rc = kPoLineTooLong;
    else if (kw.find('\0') != std::string::npos) rc = kPoUnknownKeyword;
    else if (line.find('\0', rest) != std::string::npos) rc = kPoBadValue;
    else rc = parseOption(line.c_str() + rest, std::string_view(given).substr(givenRest), kw.c_str(), lineNumber);
    // "TCPPORT=1600": the option is known, but its value is no value of the
    // file's form (keyword, blank, value).
    if (const auto eq = kw.find('='); rc == kPoUnknownKeyword && eq != std::string::npos && eq > 0 &&
                                      findKeyword(kw.substr(0, eq)) != nullptr)
      rc = kPoValueAfterEquals;
    wipe();
    if (rc != kPoOk) {
      keyword = isSecret ? "****" : reportable(kw);
      return rc;
    }
  }

  if ((g_clientType == 0 || g_clientType == 2 || g_clientType == 4) && o.domains.empty()) o.allLocalDomain = true;
  if (utTraceOn(kUtFlagConfig)) {
    utTraceMsg(HERE, 11306);
    poShowOptions();
  }
  return kPoOk;
}

int poAddDomain(const char* name) {
  try {
    auto& d = poOptions().domains;
    std::string n = name ? name : "";
    for (const auto& e : d)
      if (e == n) return 0;
    d.push_back(n);
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

int poAddInclExcl(const char* pattern, int kind, int scope) {
  try {
    PoInclExcl e;
    e.kind = kind;
    e.scope = scope;
    e.pattern = pattern ? pattern : "";
    if (g_hooks.compilePattern) {
      e.program.resize(kPoPatternCapacity);
      int length = 0;
      int rc = g_hooks.compilePattern(e.pattern.c_str(), e.program.data(), kPoPatternCapacity, &length);
      if (rc != 0) {
        utLogText(HERE, kUtFlagConfig, utFormat("Pattern compilation failed, mxCompile rc= %d\n", rc));
        if (rc >= 146 && rc <= 149) return kPoPattern + (rc - 146);
        utLogText(HERE, kUtFlagConfig, utFormat("Unknown error from mxCompile, rc = %d\n", rc));
        return kPoPattern;
      }
      e.program.resize(static_cast<size_t>(std::max(0, std::min(length, kPoPatternCapacity))));
    }
    auto& list = poOptions().inclExcl;
    list.insert(list.begin(), std::move(e));
    return 0;
  } catch (const std::bad_alloc&) {
    return kPoNoMemory;
  }
}

void poAddFsName(char drive, const char* label, std::vector<PoFsEntry>& list) {
  list.push_back(PoFsEntry{drive, label ? label : "", false});
}

int poChkDupFsName(char drive, const char* label, std::vector<PoFsEntry>& list) {
  const std::string l = label ? label : "";
  int found = 0;
  for (auto& e : list) {
    if (e.drive == drive || e.label != l) continue;
    e.duplicate = true;
    found = 1;
    if (utTraceOn(kUtFlagFs)) {
      utTraceText(HERE, "poChkDupFsName(): Duplicate Drive Labels Detected\n");
      // The labels come from outside; the trace takes the lines as shown.
      utTraceText(HERE, utFormat("                 %c: %s:\n", e.drive, secMasked(e.label).c_str()));
      utTraceText(HERE, utFormat("                 %c: %s:\n\n", drive, secMasked(l).c_str()));
    }
  }
  return found;
}

