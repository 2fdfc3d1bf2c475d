// Showing the options under the CONFIG trace flag.
#include <string>

#include "session/options.h"
#include "session/secrets.h"
#include "session/util.h"

// Reports the option settings in the trace, section by section, as numbered repository messages.
// poShowOptions reads the options through one const reference and builds each section as a string:
// its line helper lays out a name and its value and passes the value through secShown, and
// utTraceMsg sends the finished block. The small functions before it turn codes, flags and byte
// arrays into words for those lines. Domains and include-exclude entries vary in number, so they
// go out one message per entry and call the gate themselves. Nothing is composed unless the CONFIG
// flag is on.
#define HERE __FILE__, __LINE__

// ---------------------------------------------------------------------------
// Showing the options (CONFIG trace). Each repository message takes one text
// insert: the lines of its section, composed here. PASSWORD and the DES
// settings are never shown; every value is shown through the gate, since a
// value the parser took may still hold a secret (an address written as
// "host;PASSWORD=x").

namespace {

// Any nonzero value counts as Yes. Options with more than two states are therefore compared with 1
// by the caller before they come here.
const char* yesNoWord(int v) { return v ? "Yes" : "No"; }

// A method code without a case shows as "Unknown", so a new kComm constant needs its own case here
// to be readable in the trace.
const char* commMethodName(int m) {
  switch (m) {
    case kCommTcpip: return "TCPIP";
    case kCommZakqelm: return "ZAKQELM";
    case kCommZorb: return "ZORB";
    case kCommQelm: return "QELM";
    case kCommTavok: return "TAVOK";
    case kCommNeska: return "NESKA4.7";
    case kCommIpxspx: return "IPXSPX";
    case kCommNetbios: return "NETBIOS";
    case kCommNamedPipes: return "NAMEDPIPES";
    case kCommQ7kcomm: return "Q7KCOMM";
    case kCommSharedMem: return "SHAREDMEM";
    case kCommMurve: return "MURVE";
    default: return "Unknown";
  }
}

// At or above kPoRetentionForever the save letter is dropped, since nothing is pruned. Below it,
// 30 with 'S' gives "30 days, saved", and 30 with any other letter, a small 's' included, gives
// "30 days, discarded".
std::string retentionText(int days, char save) {
  if (days >= kPoRetentionForever) return "No pruning";
  return utFormat("%d days, %s", days, save == 'S' ? "saved" : "discarded");
}

std::string hexText(const uint8_t* b, size_t n) { return utHexDumpText(b, n, kUtDumpHex); }

// A set none flag wins over the text. The result may point into cmd, so it must be used while cmd
// lives; the line helper takes it as a std::string, which copies it at once.
const char* cmdText(const std::string& cmd, bool none) { return none || cmd.empty() ? "None" : cmd.c_str(); }

}  // namespace

void poShowOptions() {
  if (!utTraceOn(kUtFlagConfig)) return;
  const PoOptions& o = poOptions();
  auto line = [](std::string& s, const char* name, const std::string& value) {
    // Only the value goes through the gate; the names are literals. The name is padded to 20
    // characters, so "TCPPORT" gets 13 blanks and the values line up. The string secShown returns
    // lives until the end of this statement, long enough for its c_str().
    s += utFormat("  %-20s %s\n", name, secShown(value).c_str());
  };
  auto num = [](int v) { return std::to_string(v); };

  std::string general;
  line(general, "Client type", num(poGetClientType()));
  line(general, "COMMMETHOD", commMethodName(o.commMethod));
  line(general, "SERVERNAME", o.serverName);
  line(general, "NODENAME", o.computerName);
  line(general, "TCPSERVERADDRESS", o.tcpServerAddress);
  line(general, "TCPPORT", num(o.tcpPort));
  line(general, "TCPBUFFSIZE", num(o.tcpBuffSize));
  line(general, "TCPWINDOWSIZE", num(o.tcpWindowSize));
  line(general, "TCPNODELAY", yesNoWord(o.tcpNoDelay));
  line(general, "TCPDEBUG", yesNoWord(o.tcpDebug));
  line(general, "COMMRESTARTDURATION", num(o.commRestartDuration));
  line(general, "COMMRESTARTINTERVAL", num(o.commRestartInterval));
  utTraceMsg(HERE, poGetClientType() == 5 ? 11339 : 11320, {general});

  std::string transports;
  line(transports, "NAMEDPIPENAME", o.namedPipeName);
  line(transports, "NETBIOSNAME", o.netbiosName);
  line(transports, "NETBIOSSERVERNAME", o.netbiosServerName);
  line(transports, "NETBIOSBUFFERSIZE", num(o.netbiosBufferSize));
  line(transports, "NETBIOSTIMEOUT", num(o.netbiosTimeout));
  line(transports, "LANADAPTER", num(o.lanAdapter));
  // The address is raw bytes, not text, so it is shown in hex. sizeof gives the full length only
  // while the field is an array; with a pointer it would count the pointer's own bytes.
  line(transports, "IPXSERVERADDRESS", hexText(o.ipxServerAddress, sizeof o.ipxServerAddress));
  line(transports, "IPXSOCKET", hexText(o.ipxSocket, sizeof o.ipxSocket));
  line(transports, "IPXBUFFERSIZE", num(o.ipxBufferSize));
  line(transports, "SHMPORT", num(o.shmPort));
  line(transports, "SHMQUEUENAME", o.shmQueueName);
  utTraceMsg(HERE, 11336, {transports});

  std::string logs;
  line(logs, "ERRORLOGRETENTION", retentionText(o.errorLogRetention, o.errorLogSave));
  line(logs, "SCHEDLOGRETENTION", retentionText(o.schedLogRetention, o.schedLogSave));
  line(logs, "SCHEDLOGNAME", o.schedLogName);
  line(logs, "SCHEDMODE", o.schedMode == 1 ? "Polling" : o.schedMode == 2 ? "Prompted" : "???");
  line(logs, "Error log", o.errorLogPath);
  utTraceMsg(HERE, 11321, {logs});

  std::string nls;
  line(nls, "LANGUAGE", o.language);
  line(nls, "Repository", o.repositoryPath);
  // The number is shown only when its Set flag is on; otherwise the line says "default", whatever
  // the field holds. The next two formats follow the same rule.
  line(nls, "DATEFORMAT", o.dateFormatSet ? num(o.dateFormat) : "default");
  line(nls, "TIMEFORMAT", o.timeFormatSet ? num(o.timeFormat) : "default");
  line(nls, "NUMBERFORMAT", o.numberFormatSet ? num(o.numberFormat) : "default");
  utTraceMsg(HERE, 11334, {nls});

  std::string client;
  line(client, "PASSWORDACCESS", o.passwordAccess == 1 ? "Prompt" : o.passwordAccess == 2 ? "Generate" : "Unknown");
  line(client, "PASSWORDDIR", o.passwordDir);
  line(client, "REPLACE",
       o.replace == 1 ? "Prompt" : o.replace == 2 ? "Yes" : o.replace == 3 ? "No" : o.replace == 4 ? "All" : "???");
  // Compared with 1 because yesNoWord takes any nonzero value as Yes: a 2 here must show as No.
  line(client, "SUBDIR", yesNoWord(o.subdir == 1));
  line(client, "Output", o.verbose ? "Verbose" : "Quiet");
  line(client, "COMPRESSION", yesNoWord(o.compression));
  line(client, "COMPRESSALWAYS", yesNoWord(o.compressAlways));
  line(client, "DIRMC", o.dirMc.empty() ? "DEFAULT" : o.dirMc);
  line(client, "MAXCMDRETRIES", num(o.maxCmdRetries));
  line(client, "RETRYPERIOD", num(o.retryPeriod));
  line(client, "QUERYSCHEDPERIOD", num(o.querySchedPeriod));
  line(client, "TXNBYTELIMIT", num(o.txnByteLimit));
  line(client, "CHANGINGRETRIES", num(o.changingRetries));
  line(client, "FOLLOWSYMBOLIC", yesNoWord(o.followSymbolic == 1));
  line(client, "TAPEPROMPT", yesNoWord(o.tapePrompt));
  utTraceMsg(HERE, 11323, {client});

  // Sent even when the flag is off, then with an empty insert, so the domain entries that follow
  // always come after this message.
  utTraceMsg(HERE, 11324, {o.allLocalDomain ? "ALL-LOCAL" : ""});
  for (const auto& d : o.domains) utTraceMsg(HERE, 11333, {secShown(d)});

  std::string sched;
  line(sched, "PRESCHEDULECMD", cmdText(o.preScheduleCmd, o.preScheduleNone));
  line(sched, "PRENSCHEDULECMD", cmdText(o.preNScheduleCmd, o.preNScheduleNone));
  line(sched, "POSTSCHEDULECMD", cmdText(o.postScheduleCmd, o.postScheduleNone));
  line(sched, "POSTNSCHEDULECMD", cmdText(o.postNScheduleCmd, o.postNScheduleNone));
  utTraceMsg(HERE, 11325, {sched});

  std::string trace;
  line(trace, "TRACEFILE", o.traceFile.empty() ? "standard error" : o.traceFile);
  line(trace, "TRACEMAX", num(o.traceMax));
  line(trace, "TESTFLAGS", o.testFlags);
  line(trace, "TRACECONSOLEVIEWER", o.traceConsoleViewer);
  utTraceMsg(HERE, 11329, {trace});

  std::string other;
  line(other, "BOOKS", o.books);
  line(other, "CLIENTUSE", o.clientUse);
  line(other, "GUIFILESYSINFO", o.guiFileSysInfo == 1 ? "All" : "Local");
  line(other, "SLOWINCREMENTAL", yesNoWord(o.slowIncremental));
  line(other, "MAKESPARSEFILE", yesNoWord(o.makeSparseFile));
  line(other, "LOGO", yesNoWord(o.logo));
  utTraceMsg(HERE, 11340, {other});

  utTraceMsg(HERE, 11332);
  for (const auto& e : o.inclExcl) {
    // These lines do not pass through the line helper, so pattern and class are gated here one by
    // one. A kind other than include reads "Exclude", and a scope other than the two named reads
    // "All".
    utTraceMsg(HERE, 11333,
               {utFormat("%s %s %s %s", e.kind == kPoInclude ? "Include" : "Exclude",
                         e.scope == kPoScopeBackup ? "Backup" : e.scope == kPoScopeSpaceMgmt ? "SpaceMgmt" : "All",
                         secShown(e.pattern).c_str(), secShown(e.mgmtClass).c_str())});
  }
  // Uses the message number of the trace section again and repeats the line helper's layout by
  // hand, with the gate applied to the flags.
  utTraceMsg(HERE, 11329, {utFormat("  %-20s %s\n", "TRACEFLAGS", secShown(o.traceFlags).c_str())});
}
