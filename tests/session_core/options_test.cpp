/*
 * Tests the parsing of client options from single lines, an options file and command-line
 * arguments into one global record, and what the module shows of them. A test hands a value and a
 * keyword to the parser, compares the numeric code it returns and then reads the record. What the
 * module traces, logs or prints goes through a capturing diagnostics set into one text, where
 * tests look for messages and for secrets that must not appear. Environment, hooks, client type,
 * known secrets and the record are process-wide, so the fixture resets them before each test.
 */
#include "session/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "session/des.h"
#include "session/secrets.h"
#include "session/util.h"
#include "tests/encodingof.h"

namespace {

namespace fs = std::filesystem;

// Everything the options module traces, logs or prints, as text.
std::string g_diagText;
std::vector<int> g_printed;

// Appends one message as its number in brackets and each argument followed by a bar: message 7
// with the text a and the integer 5 becomes [7]a|5|. The brackets let a test search for a whole
// number, and the bars keep neighbouring arguments from running together.
void addArgs(int msg, UtArgs args) {
  g_diagText += "[" + std::to_string(msg) + "]";
  for (const UtArg& a : args) {
    switch (a.kind) {
      case UtArg::Kind::Text: g_diagText += a.s; break;
      case UtArg::Kind::Int: g_diagText += std::to_string(a.i); break;
      case UtArg::Kind::UInt: g_diagText += std::to_string(a.u); break;
      case UtArg::Kind::Double: g_diagText += std::to_string(a.d); break;
    }
    g_diagText += "|";
  }
}

// Builds a diagnostics set whose outputs end in g_diagText. The functions capture nothing and
// write to the globals, so the set stays usable after this function returns.
UtDiag capturingDiag() {
  UtDiag d;
  // With each flag reported as on, traces that depend on a flag reach the text too, and the
  // searches for secrets cover them.
  d.flagOn = [](int) { return true; };
  d.traceMsg = [](const char*, int, int msg, UtArgs args) { addArgs(msg, args); };
  d.traceText = [](const char*, int, std::string_view text) { g_diagText += text; };
  d.logText = [](const char*, int, int, std::string_view text) { g_diagText += text; };
  d.logMsg = [](const char*, int, int, int msg, UtArgs args) { addArgs(msg, args); };
  d.printMsg = [](int msg, UtArgs args) {
    g_printed.push_back(msg);
    addArgs(msg, args);
  };
  return d;
}

// Starts each test as an administrator client with the defaults, no hooks and no known secrets.
// bytes_ is a member, so it is set up before SetUp runs and lasts until after TearDown.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("VRT_CONFIG");
    unsetenv("VRT_DIR");
    unsetenv("VRT_LOG");
    g_diagText.clear();
    g_printed.clear();
    secForgetAll();
    utSetDiag(capturingDiag());
    poSetHooks(PoHooks{});
    poSetClientType(kClientTypeAdmin);
    // Reads VRT_DIR and VRT_LOG, so it comes after they are unset.
    poSetPaths();
    poSetDefaults();
    dir_ = fs::temp_directory_path() / ("vrt_opts_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    secForgetAll();
    utSetDiag(UtDiag{});
    poSetHooks(PoHooks{});
    unsetenv("VRT_CONFIG");
    unsetenv("VRT_DIR");
    unsetenv("VRT_LOG");
    poSetClientType(kClientTypeAdmin);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes text under dir_ and returns the full path. Binary mode keeps carriage returns and zero
  // bytes as given, and the temporary stream is closed at the end of its statement, so the file is
  // complete before the caller reads it.
  std::string writeFile(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }

  fs::path dir_;
  // The options as bytes, as under C: a byte beyond ASCII is shown escaped.
  // options_enc_test.cpp reads them under a UTF-8 locale.
  EncodingOf bytes_{"C"};
};

const PoOptions& O() { return poOptions(); }

// One option line: client type, keyword word (upper-cased, as the caller
// gives it), value, expected code and a check of the record.
struct LineCase {
  // The type decides whether and how a keyword takes effect: PASSWORDACCESS GENERATE gives 1 under
  // type 3 and 2 under type 2.
  int type;
  const char* keyword;
  const char* value;
  // In the table 13 stands for a keyword not accepted, 14 for a value refused and 26 for a quote
  // left open.
  int rc;
  // It is nullptr where the code alone is compared. Otherwise it must hold even for a refused
  // value, as in the viewer row that expects an empty path.
  std::function<bool(const PoOptions&)> check;
};

// Each row is one independent parse. Abbreviations have a least length: TCPP is taken as TCPPORT
// while TCP is refused, and letters beyond the full word, as in TCPPORTX, are refused too. Sizes
// given in units of 1024 are stored in bytes, so TRACEMAX 10 becomes 10240; TCPBUFFSIZE 32 would
// be 32768 and is held at 32767. A keyword belonging to another client type returns 0 and leaves
// its field as it was.
TEST_F(OptionsTest, KeywordTable) {
  // Pairs at the limit and one over it: 64 characters are accepted for an address and 65 refused,
  // and for the trace file 95 are accepted and 96 refused.
  const std::string name64(64, 'N'), name65(65, 'N');
  const std::string file95(95, 'f'), file96(96, 'f');
  // A password over the limit is cut to its first 64 characters and not refused, unlike the names
  // above.
  const std::string pw70(70, 'p');
  const LineCase cases[] = {
      // abbreviations
      {3, "TCPP", "1600", 0, [](auto& o) { return o.tcpPort == 1600; }},
      {3, "TCP", "1600", 13, nullptr},
      {3, "TCPPORTX", "1600", 13, nullptr},
      {3, "TRACEF", "x", 13, nullptr},
      {3, "TFL", "ALL", 0, [](auto& o) { return o.traceFlags == "ALL"; }},
      {3, "SE", "alpha", 0, [](auto& o) { return o.serverName == "ALPHA"; }},
      {3, "PAS", "secret", 0, [](auto& o) { return o.password == "SECRET"; }},
      {3, "NOSUCH", "1", 13, nullptr},
      // numbers and ranges
      {3, "TCPPORT", "999", 14, nullptr},
      {3, "TCPPORT", "32767", 0, [](auto& o) { return o.tcpPort == 32767; }},
      {3, "TCPPORT", "15x", 14, nullptr},
      {3, "TCPPORT", "", 14, nullptr},
      {3, "TCPPORT", "99999999999999999999", 14, nullptr},
      {3, "TCPBUFFSIZE", "32", 0, [](auto& o) { return o.tcpBuffSize == 32767; }},
      {3, "TCPBUFFSIZE", "1", 0, [](auto& o) { return o.tcpBuffSize == 1024; }},
      {3, "TCPBUFFSIZE", "33", 14, nullptr},
      {3, "TCPBUFFSIZE", "0", 14, nullptr},
      {3, "TCPWINDOWSIZE", "2048", 0, [](auto& o) { return o.tcpWindowSize == 2048 * 1024; }},
      {3, "TCPWINDOWSIZE", "2049", 14, nullptr},
      {3, "NETBIOSTIMEOUT", "0", 0, [](auto& o) { return o.netbiosTimeout == 0; }},
      {3, "NETBIOSTIMEOUT", "121", 14, nullptr},
      {3, "TRACEMAX", "5", 14, nullptr},
      {3, "TRACEMAX", "10", 0, [](auto& o) { return o.traceMax == 10240; }},
      {3, "TRACEMAX", "0", 0, [](auto& o) { return o.traceMax == 0; }},
      {3, "Q7KCOMMBUFFERBYTES", "+300", 14, nullptr},
      {3, "Q7KCOMMBUFFERBYTES", "300", 0, [](auto& o) { return o.q7kCommBufferBytes == 300; }},
      {3, "ZORBBUFFERSIZE", "100", 14, nullptr},
      {3, "ZORBHOSTTIMEOUT", "0", 14, nullptr},
      {3, "DATEFORMAT", "3", 0, [](auto& o) { return o.dateFormat == 3 && o.dateFormatSet; }},
      {3, "DATEFORMAT", "6", 14, nullptr},
      {3, "TIMEFORMAT", "4", 0, [](auto& o) { return o.timeFormat == 4 && o.timeFormatSet; }},
      {3, "NUMBERFORMAT", "6", 0, [](auto& o) { return o.numberFormat == 6; }},
      // choices
      {3, "COMMMETHOD", "NAMED", 0, [](auto& o) { return o.commMethod == kCommNamedPipes; }},
      {3, "COMMMETHOD", "NAM", 14, nullptr},
      {3, "COMMMETHOD", "tcp", 0, [](auto& o) { return o.commMethod == kCommTcpip; }},
      {3, "COMMMETHOD", "netb", 0, [](auto& o) { return o.commMethod == kCommNetbios; }},
      {3, "COMMMETHOD", "SHAR", 14, nullptr},
      {3, "COMMMETHOD", "ipx", 0, [](auto& o) { return o.commMethod == kCommIpxspx; }},
      {3, "GUIFILESYSINFO", "l", 0, [](auto& o) { return o.guiFileSysInfo == 2; }},
      // switches
      {3, "TCPNODELAY", "yes", 0, [](auto& o) { return o.tcpNoDelay == 1; }},
      {3, "TCPNODELAY", "maybe", 14, nullptr},
      {3, "FOLLOWSYMBOLIC", "y", 0, [](auto& o) { return o.followSymbolic == 1; }},
      {3, "LOGO", "off", 0, [](auto& o) { return o.logo == 0; }},
      // words, lengths and case
      {3, "TCPSERVERADDRESS", "host.example", 0, [](auto& o) { return o.tcpServerAddress == "HOST.EXAMPLE"; }},
      {3, "TCPSERVERADDRESS", name64.c_str(), 0, [](auto& o) { return o.tcpServerAddress.size() == 64; }},
      {3, "TCPSERVERADDRESS", name65.c_str(), 14, nullptr},
      {3, "TCPSERVERADDRESS", "", 14, nullptr},
      {3, "NETBIOSNAME", "ABCDEFGHIJKLMNOPQ", 14, nullptr},
      {3, "NAMEDPIPENAME", "\\pipe\\x", 0, [](auto& o) { return o.namedPipeName == "\\PIPE\\X"; }},
      {3, "NODENAME", "box1", 0, [](auto& o) { return o.computerName == "BOX1"; }},
      {3, "SYMBOLICDESTINATION", "abc", 0, [](auto& o) { return o.symbolicDestination == "abc     "; }},
      {3, "SYMBOLICDESTINATION", "abcdefghi", 14, nullptr},
      {3, "ZORBLOGICALTERMINALID", "BC", 14, nullptr},
      {3, "ZORBLOGICALTERMINALID", "7", 0, [](auto& o) { return o.zorbLogicalTerminalId == '7'; }},
      {3, "PASSWORD", pw70.c_str(), 0, [](auto& o) { return o.password == std::string(64, 'P'); }},
      {3, "TRACEFILE", file95.c_str(), 0, [](auto& o) { return o.traceFile.size() == 95; }},
      {3, "TRACEFILE", file96.c_str(), 14, nullptr},
      // the trace console's viewer: absolute paths only, never abbreviated
      {3, "TRACECONSOLEVIEWER", "/usr/bin/Viewer", 0,
       [](auto& o) { return o.traceConsoleViewer == "/usr/bin/Viewer"; }},
      {3, "TRACECONSOLEVIEWER", "\"/opt/vorn/trace viewer\"", 0,
       [](auto& o) { return o.traceConsoleViewer == "/opt/vorn/trace viewer"; }},
      {3, "TRACECONSOLEVIEWER", "viewer", 14, [](auto& o) { return o.traceConsoleViewer.empty(); }},
      {3, "TRACECONSOLEVIEWER", "./viewer", 14, nullptr},
      {3, "TRACECONSOLEVIEWER", "'../bin/viewer'", 14, nullptr},
      {3, "TRACECONSOLEVIEWER", "", 14, nullptr},
      {3, "TRACECONSOLEVIEWER", "'/open", 26, nullptr},
      {3, "TRACECONSOLEVIEWE", "/usr/bin/viewer", 13, nullptr},
      {3, "IPXSERVERADDRESS", "0102030405060708090a", 0,
       [](auto& o) { return o.ipxServerAddress[0] == 1 && o.ipxServerAddress[9] == 10; }},
      {3, "IPXSERVERADDRESS", "0102030405060708090", 14, nullptr},
      {3, "IPXSOCKET", "8523", 0, [](auto& o) { return o.ipxSocket[0] == 0x85 && o.ipxSocket[1] == 0x23; }},
      {3, "IPXSOCKET", "85G3", 14, nullptr},
      // quoted values
      {3, "PARTNERLUNAME", "'a b' c", 0, [](auto& o) { return o.partnerLuName == "a b"; }},
      {3, "PARTNERLUNAME", "a'b", 26, nullptr},
      {3, "PARTNERLUNAME", "'open", 26, nullptr},
      {3, "PARTNERLUNAME", "''", 14, nullptr},
      {3, "BOOKS", "\"view books.exe\"", 0, [](auto& o) { return o.books == "view books.exe"; }},
      // retention
      {3, "ERRORLOGRETENTION", "30 S", 0, [](auto& o) { return o.errorLogRetention == 30 && o.errorLogSave == 'S'; }},
      {3, "ERRORLOGRETENTION", "30,s", 0, [](auto& o) { return o.errorLogRetention == 30 && o.errorLogSave == 'S'; }},
      {3, "ERRORLOGRETENTION", "30", 0, [](auto& o) { return o.errorLogRetention == 30 && o.errorLogSave == 'D'; }},
      {3, "ERRORLOGRETENTION", "no", 0, [](auto& o) { return o.errorLogRetention == kPoRetentionForever; }},
      {3, "ERRORLOGRETENTION", "10000", 14, nullptr},
      {3, "ERRORLOGRETENTION", "30 X", 14, nullptr},
      {3, "SCHEDLOGRETENTION", "7,S", 0, [](auto& o) { return o.schedLogRetention == 7 && o.schedLogSave == 'S'; }},
      // language
      {3, "LANGUAGE", "german", 0,
       [](auto& o) { return o.language == "ameng" && o.repositoryPath == "vrcameng.txt"; }},
      {3, "LANGUAGE", "'klingon'", 14, nullptr},
      {0, "LANGUAGE", "german", 14, nullptr},
      {4, "LANGUAGE", "German", 0, [](auto& o) { return o.language == "deu" && o.repositoryPath == "vrcdeu.txt"; }},
      {4, "LANGUAGE", "japanese", 0, [](auto& o) { return o.repositoryPath == "vrcjapan.txt"; }},
      // keywords of other client types: accepted and ignored
      {3, "PASSWORDACCESS", "GENERATE", 0, [](auto& o) { return o.passwordAccess == 1; }},
      {2, "PASSWORDACCESS", "GENERATE", 0, [](auto& o) { return o.passwordAccess == 2; }},
      {2, "PASSWORDACCESS", "X", 14, nullptr},
      {3, "DOMAIN", "c: nonsense", 0, [](auto& o) { return o.domains.empty(); }},
      {2, "DOMAIN", "c: 'd:' c: all-local", 0,
       [](auto& o) { return o.domains == std::vector<std::string>{"C:", "D:"} && o.allLocalDomain; }},
      {2, "DOMAIN", "cd", 14, nullptr},
      {2, "DOMAIN", "c: 'd:", 26, nullptr},
      {3, "V", "", 0, [](auto& o) { return o.verbose == 1; }},
      {0, "QUIET", "", 0, [](auto& o) { return o.verbose == 0; }},
      {1, "BOOKS", "x", 0, [](auto& o) { return o.books.empty(); }},
      {0, "REPLACE", "all", 0, [](auto& o) { return o.replace == 4; }},
      {0, "REPLACE", "no", 0, [](auto& o) { return o.replace == 3; }},
      {2, "SCHEDLOGNAME", "''", 0, [](auto& o) { return o.schedLogName == "vrtsched.log"; }},
      {2, "PRESCHEDULECMD", "''", 0, [](auto& o) { return o.preScheduleNone; }},
      {2, "TXNBYTELIMIT", "300", 0, [](auto& o) { return o.txnByteLimit == 300 * 1024; }},
      {2, "INCLUDE", "'/home/*' mc1", 0,
       [](auto& o) {
         // The size is tested first, so an empty list fails the check before an element is read.
         // Pattern and class come back in upper case, the pattern without its quotes.
         return o.inclExcl.size() == 1 && o.inclExcl[0].pattern == "/HOME/*" && o.inclExcl[0].mgmtClass == "MC1" &&
                o.inclExcl[0].kind == kPoInclude;
       }},
      {2, "EXCLUDE.BACKUP", "x", 0, [](auto& o) { return o.inclExcl.at(0).scope == kPoScopeBackup; }},
      {5, "OPTIONFORMAT", "sh", 0, [](auto& o) { return o.optionFormat == 2; }},
      // not a keyword of this library: skipped
      {3, "RESTOREMIGSTATE", "yes", 0, nullptr},
      // the DES settings
      {3, "DESKEY", "0011223344556677", 0, [](auto& o) { return o.desKeySet && o.desKey[7] == 0x77; }},
      {3, "DESIV", "8899aabbccddeeff", 0, [](auto& o) { return o.desIvSet && o.desIv[0] == 0x88; }},
      {3, "DESKEY", "00112233", 14, nullptr},
      {3, "DESK", "0011223344556677", 13, nullptr},
  };
  for (const auto& c : cases) {
    // The type comes first and the defaults after it, so each row starts from a fresh record under
    // its own type and no earlier row's value can satisfy its check.
    poSetClientType(c.type);
    poSetDefaults();
    EXPECT_EQ(poParseOption(c.value, c.keyword, 1), c.rc) << "type " << c.type << ": " << c.keyword << " " << c.value;
    if (c.check) {
      EXPECT_TRUE(c.check(O())) << "type " << c.type << ": " << c.keyword << " " << c.value;
    }
  }
}

TEST_F(OptionsTest, DefaultsOfTheRecord) {
  EXPECT_EQ(O().commMethod, kCommTcpip);
  EXPECT_EQ(O().tcpPort, 1500);
  EXPECT_EQ(O().tcpBuffSize, 31744);
  EXPECT_EQ(O().tcpWindowSize, 32768);
  EXPECT_EQ(O().namedPipeName, "\\PIPE\\VRTSERV");
  EXPECT_EQ(O().netbiosServerName, "VORNSERV1");
  EXPECT_EQ(O().netbiosName.rfind("VORN", 0), 0u);
  EXPECT_LE(O().netbiosName.size(), kPoMaxNetbiosName);
  EXPECT_EQ(O().ipxSocket[0], 0x85);
  EXPECT_EQ(O().serverName, "VRTSERV");
  EXPECT_EQ(O().errorLogRetention, kPoRetentionForever);
  EXPECT_EQ(O().errorLogSave, 'D');
  EXPECT_EQ(O().commRestartInterval, 15);
  EXPECT_EQ(O().computerName, osComputerName());
  // The key bytes are filled in even when none is given, so desKeySet and not the bytes tells
  // whether an option set them.
  EXPECT_EQ(std::memcmp(O().desKey, kDesDefaultKey, 8), 0);
  EXPECT_EQ(std::memcmp(O().desIv, kDesDefaultIV, 8), 0);
  EXPECT_FALSE(O().desKeySet);
}

// Types 0 to 5 are in use; the numbers just outside that range are refused, and a refusal leaves
// the current type in place.
TEST_F(OptionsTest, ClientType) {
  EXPECT_EQ(poSetClientType(6), kPoBadClientType);
  EXPECT_EQ(poSetClientType(-1), kPoBadClientType);
  EXPECT_EQ(poGetClientType(), kClientTypeAdmin);
  EXPECT_EQ(poSetClientType(0), 0);
  EXPECT_EQ(poGetClientType(), 0);
}

// Both keywords are accepted with code 0, so only the printed message 4900, one for each, tells
// the user that they are ignored.
TEST_F(OptionsTest, IgnoredKeywordsPrintTheNotice) {
  EXPECT_EQ(poParseOption("x", "QSFINCLEXCL", 4), 0);
  EXPECT_EQ(poParseOption("x", "EXCLUDE.FS", 5), 0);
  EXPECT_EQ(g_printed, (std::vector<int>{4900, 4900}));
  EXPECT_NE(g_diagText.find("QSFINCLEXCL"), std::string::npos);
  EXPECT_NE(g_diagText.find("EXCLUDE.FS"), std::string::npos);
}

// The hooks carry settings out of the module. Each one here records what it is given in a static
// variable, which a function without captures can still reach.
TEST_F(OptionsTest, HooksApplySettingsAndRefuseBadOnes) {
  static std::string flags, file;
  static int maxBytes = -1;
  static std::vector<std::pair<int, int>> formats;
  PoHooks h;
  // Returns failure for BOGUS: the hook has then seen the list, but it is not added to the record,
  // which ends as ALL -COMM SESSION.
  h.setTraceFlags = [](const char* list) {
    flags += std::string(list) + ";";
    return std::strstr(list, "BOGUS") ? -1 : 0;
  };
  h.openTraceFile = [](const char* v) {
    file = v;
    return 0;
  };
  h.setTraceMax = [](int b) { maxBytes = b; };
  h.applyFormat = [](int which, int code) { formats.emplace_back(which, code); };
  // Plays the pattern compiler: it reports a program of 3 bytes, and 147 or 999 as errors for two
  // patterns. These are written in upper case because the parser changes the pattern before
  // compiling it.
  h.compilePattern = [](const char* p, uint8_t*, int, int* len) {
    *len = 3;
    return std::strcmp(p, "BAD[") == 0 ? 147 : std::strcmp(p, "ODD") == 0 ? 999 : 0;
  };
  poSetHooks(h);
  EXPECT_EQ(poParseOption("ALL -COMM", "TRACEFLAGS", 1), 0);
  EXPECT_EQ(poParseOption(" SESSION ", "TFLAGS", 2), 0);
  EXPECT_EQ(poParseOption("BOGUS", "TRACEFLAGS", 3), 14);
  EXPECT_EQ(O().traceFlags, "ALL -COMM SESSION");
  EXPECT_EQ(flags, "ALL -COMM;SESSION;BOGUS;");
  EXPECT_EQ(poParseOption("  /tmp/trace.out  ", "TRACEFILE", 4), 0);
  EXPECT_EQ(file, "/tmp/trace.out");
  EXPECT_EQ(poParseOption("20", "TRACEMAX", 5), 0);
  EXPECT_EQ(maxBytes, 20480);
  EXPECT_EQ(poParseOption("2", "DATEFORMAT", 6), 0);
  EXPECT_EQ(poParseOption("2", "NUMBERFORMAT", 7), 0);
  EXPECT_EQ(formats, (std::vector<std::pair<int, int>>{{0, 2}, {2, 2}}));
  static std::vector<std::string> viewers;
  h.setConsoleViewer = [](const char* path) { viewers.emplace_back(path); };
  poSetHooks(h);
  // A relative path is refused before the hook is called, so only the second path arrives.
  EXPECT_EQ(poParseOption("relative/viewer", "TRACECONSOLEVIEWER", 8), 14);
  EXPECT_EQ(poParseOption("/usr/bin/viewer", "TRACECONSOLEVIEWER", 8), 0);
  EXPECT_EQ(viewers, std::vector<std::string>{"/usr/bin/viewer"});

  poSetClientType(2);
  EXPECT_EQ(poParseOption("'ok'", "EXCLUDE", 8), 0);
  EXPECT_EQ(O().inclExcl.at(0).program.size(), 3u);
  // 147 from the compiler becomes 17 and the unknown 999 becomes 16. In both cases no entry is
  // added, so the list keeps its one element.
  EXPECT_EQ(poParseOption("'bad['", "EXCLUDE", 9), 17);
  EXPECT_EQ(poParseOption("odd", "EXCLUDE", 10), 16);
  EXPECT_NE(g_diagText.find("Pattern compilation failed, mxCompile rc= 147"), std::string::npos);
  EXPECT_NE(g_diagText.find("Unknown error from mxCompile, rc = 999"), std::string::npos);
  EXPECT_EQ(O().inclExcl.size(), 1u);
}

// A module fills its own hooks on top of the installed ones.
TEST_F(OptionsTest, HooksAreFilledOnTopOfTheInstalledOnes) {
  PoHooks h;
  h.setTraceMax = [](int) {};
  poSetHooks(h);
  // The copy carries what is already installed, so setting one more hook in it and installing it
  // again leaves setTraceMax in place.
  PoHooks more = poGetHooks();
  more.compilePattern = [](const char*, uint8_t*, int, int* len) {
    *len = 1;
    return 0;
  };
  poSetHooks(more);
  EXPECT_EQ(poGetHooks().setTraceMax, h.setTraceMax);
  EXPECT_NE(poGetHooks().compilePattern, nullptr);
}

// Without VRT_LOG the error log goes to the VRT_DIR directory, and without either both files are
// bare names. An empty VRT_DIR counts as not set. A slash is added only where the directory does
// not end in one, so /opt/vrt/ and /opt/vrt give the same path.
TEST_F(OptionsTest, EnvironmentPaths) {
  struct Case {
    const char* dir;
    const char* log;
    const char* repo;
    const char* errlog;
  } cases[] = {
      {nullptr, nullptr, "vrcameng.txt", "vrterror.log"},
      {"/opt/vrt/", nullptr, "/opt/vrt/vrcameng.txt", "/opt/vrt/vrterror.log"},
      {"/opt/vrt", "/var/log/vrt/", "/opt/vrt/vrcameng.txt", "/var/log/vrt/vrterror.log"},
      {"", "/logs", "vrcameng.txt", "/logs/vrterror.log"},
      {nullptr, "/logs", "vrcameng.txt", "/logs/vrterror.log"},
  };
  for (const auto& c : cases) {
    unsetenv("VRT_DIR");
    unsetenv("VRT_LOG");
    if (c.dir) setenv("VRT_DIR", c.dir, 1);
    if (c.log) setenv("VRT_LOG", c.log, 1);
    poSetPaths();
    EXPECT_EQ(O().repositoryPath, c.repo) << (c.dir ? c.dir : "-");
    EXPECT_EQ(O().errorLogPath, c.errlog) << (c.log ? c.log : "-");
  }
  // The paths survive the defaults, and LANGUAGE keeps the directory.
  setenv("VRT_DIR", "/opt/vrt", 1);
  poSetPaths();
  poSetDefaults();
  // Type 4 is needed here: under type 3 the keyword table shows LANGUAGE german leaving the
  // language at ameng.
  poSetClientType(4);
  EXPECT_EQ(poParseOption("french", "LANGUAGE", 1), 0);
  EXPECT_EQ(O().repositoryPath, "/opt/vrt/vrcfra.txt");
}

TEST_F(OptionsTest, ReadsTheFileNamedByVrtConfig) {
  // Eight lines with what the reader must step over: a comment, an empty line, one of blanks, a
  // comment directly before a keyword, a carriage return at a line's end and a keyword without
  // effect. Keywords are taken in any mixture of upper and lower case.
  std::string path = writeFile("admin.opt",
                               "* options of the administrator client\n"
                               "\n"
                               "   \n"
                               "*TCPPORT 99\n"
                               "commmethod tcpip\r\n"
                               "TCPServeraddress  server.example\n"
                               "RESTOREMIGSTATE yes\n"
                               "TCPPort 1600\n");
  setenv("VRT_CONFIG", path.c_str(), 1);
  poOptions().tcpPort = 4000;  // defaults come back first
  int line = -1;
  std::string keyword, file = "ignored.opt";
  EXPECT_EQ(poProcOptions(line, keyword, file), 0);
  EXPECT_EQ(file, path);
  // After success the number is that of the last line, with the skipped lines counted.
  EXPECT_EQ(line, 8);
  EXPECT_EQ(O().tcpServerAddress, "SERVER.EXAMPLE");
  EXPECT_EQ(O().tcpPort, 1600);
  EXPECT_FALSE(O().allLocalDomain);  // type 3 has no domains
}

TEST_F(OptionsTest, BadLineIsReportedByKeywordAndPositionOnly) {
  std::string path = writeFile("bad.opt",
                               "TCPSERVERADDRESS before\n"
                               "PASSWORD hush-hush\n"
                               "TCPPORT 99\n"
                               "SERVERNAME after\n");
  setenv("VRT_CONFIG", path.c_str(), 1);
  int line = 0;
  std::string keyword, file;
  EXPECT_EQ(poProcOptions(line, keyword, file), 14);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(keyword, "TCPPORT");
  EXPECT_EQ(O().tcpServerAddress, "BEFORE");  // applied before the bad line
  EXPECT_EQ(O().serverName, "VRTSERV");       // not reached
  // The password is stored in upper case, so both spellings are searched for in all that was
  // traced and logged.
  EXPECT_EQ(g_diagText.find("HUSH"), std::string::npos);
  EXPECT_EQ(g_diagText.find("hush"), std::string::npos);
}

// A known option joined to its value by "=" is told apart from an unknown
// one; either way the value is never handed back.
TEST_F(OptionsTest, ValueWrittenIntoTheKeywordIsNotReported) {
  // text is the whole file, and keyword is what comes back after upper-casing, masking and
  // escaping. In TCPPORT=1600 the part before the equals sign is a known keyword, hence
  // kPoValueAfterEquals; TCP=1600 is unknown because TCP is too short an abbreviation.
  struct Case {
    const char* text;
    int rc;
    int line;
    const char* keyword;
  } const cases[] = {
      {"PASSWORD=topsecret\n", kPoValueAfterEquals, 1, "PASSWORD"},
      {"SERVERNAME before\nTCPPORT=1600\n", kPoValueAfterEquals, 2, "TCPPORT"},
      {"tcpp= 1600\n", kPoValueAfterEquals, 1, "TCPP"},
      {"NOSUCHOPTION=topsecret\n", kPoUnknownKeyword, 1, "NOSUCHOPTION"},
      {"TCP=1600\n", kPoUnknownKeyword, 1, "TCP"},
      {"=topsecret\n", kPoUnknownKeyword, 1, ""},
      // A secret's value joined to its keyword by anything else is hidden.
      {"PASSWORD:hunter5q\n", kPoUnknownKeyword, 1, "PASSWORD:****"},
      {"DESIV:hunter5q\n", kPoUnknownKeyword, 1, "DESIV:****"},
      {"PASSWORDhunter5q\n", kPoUnknownKeyword, 1, "PASSWORD****"},
      {"DESKEY,hunter5q=x\n", kPoUnknownKeyword, 1, "DESKEY,****"},
      {"TCPPORT:1600\n", kPoUnknownKeyword, 1, "TCPPORT:1600"},
      // Whatever stands before the keyword, and letters that go on past
      // those a secret's keyword begins with.
      {"\xE2\x80\x93PASSWORD:hunter5q\n", kPoUnknownKeyword, 1, "\\xE2\\x80\\x93PASSWORD:****"},
      {"\x96password=hunter5q\n", kPoUnknownKeyword, 1, "\\x96PASSWORD"},
      {"\xC2\xA0PASSWORD:hunter5q\n", kPoUnknownKeyword, 1, "\\xC2\\xA0PASSWORD:****"},
      {"\xC3\xA9" "DESIV:hunter5q\n", kPoUnknownKeyword, 1, "\\xC3\\xA9DESIV:****"},
      {"PAS:hunter5q\n", kPoUnknownKeyword, 1, "PAS:****"},
      // A beginning the option table does not accept is no keyword.
      {"PA:hunter5q\n", kPoUnknownKeyword, 1, "PA:HUNTER5Q"},
      {"PAOptsecr50\n", kPoUnknownKeyword, 1, "PAOPTSECR50"},
      {"PASClsecr47 x\n", kPoUnknownKeyword, 1, "PASCLSECR47"},
      {"PARTNERLUNAME 'lu1\n", kPoQuoteError, 1, "PARTNERLUNAME"},
  };
  for (const Case& c : cases) {
    secForgetAll();  // each case's secrets its own
    setenv("VRT_CONFIG", writeFile("eq.opt", c.text).c_str(), 1);
    int line = 0;
    std::string keyword, file;
    EXPECT_EQ(poProcOptions(line, keyword, file), c.rc) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(keyword, c.keyword) << c.text;
    EXPECT_EQ(O().tcpPort, 1500) << c.text;
  }
}

// A line is at most 1023 characters; a longer one is refused as too long,
// whatever its value.
TEST_F(OptionsTest, OverlongLineIsRefused) {
  // The name and its blank are 17 characters, so at the limit of 1023 the value has 1006. That
  // line is read and then refused for its value; with one character more the line itself is
  // refused.
  const std::string key = "TCPSERVERADDRESS ";
  struct Case {
    std::string line;
    int rc;
    const char* keyword;
  } const cases[] = {
      {key + std::string(kPoMaxLine - key.size(), 'a'), kPoBadValue, "TCPSERVERADDRESS"},  // read; too long a name
      {key + std::string(kPoMaxLine - key.size() + 1, 'a'), kPoLineTooLong, "TCPSERVERADDRESS"},
      {key + std::string(1100, 'a'), kPoLineTooLong, "TCPSERVERADDRESS"},
      {"TCPPORT 1600" + std::string(kPoMaxLine, ' '), kPoLineTooLong, "TCPPORT"},
  };
  for (const Case& c : cases) {
    // The line feed added here does not count towards the limit, but trailing blanks do, as the
    // TCPPORT case shows.
    setenv("VRT_CONFIG", writeFile("long.opt", c.line + "\n").c_str(), 1);
    int line = 0;
    std::string keyword, file;
    EXPECT_EQ(poProcOptions(line, keyword, file), c.rc) << c.line.size();
    EXPECT_EQ(keyword, c.keyword) << c.line.size();
    EXPECT_EQ(O().tcpServerAddress, "");
  }
}

// Editors that write UTF-8 may begin the file with a byte-order mark: it is
// no part of the first keyword. Elsewhere it is an unknown keyword, shown.
TEST_F(OptionsTest, ByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  setenv("VRT_CONFIG", writeFile("bom.opt", bom + "COMMMETHOD TCPIP\nTCPPORT 1600\n").c_str(), 1);
  int line = 0;
  std::string keyword, file;
  EXPECT_EQ(poProcOptions(line, keyword, file), 0);
  EXPECT_EQ(O().tcpPort, 1600);
  setenv("VRT_CONFIG", writeFile("bom2.opt", bom + "* a comment\n" + bom + "TCPPORT 1600\n").c_str(), 1);
  EXPECT_EQ(poProcOptions(line, keyword, file), kPoUnknownKeyword);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(keyword, "\\xEF\\xBB\\xBFTCPPORT");
}

// Files that are no options file, or that never end, are refused with a
// code of their own, without waiting on a pipe and without holding more
// than a line; a keyword is handed back fit to show.
TEST_F(OptionsTest, RefusedOptionsFiles) {
  const std::string nul(1, '\0');
  const std::string folder = (dir_ / "folder.opt").string();
  fs::create_directories(folder);
  const std::string fifo = (dir_ / "fifo.opt").string();
  // A plain open for reading waits until a pipe has a writer, and this one never gets one, so the
  // test would hang if the reader opened it that way.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Comment lines up to the limit, then one more line.
  std::string big;
  while (big.size() <= kPoMaxFileBytes) big += "* " + std::string(97, 'x') + "\n";
  // Each comment line has 100 bytes: two for the star and blank, 97 letters and the line feed. The
  // limit is thus passed in line kPoMaxFileBytes / 100 + 1, and this option after it must not be
  // applied.
  big += "TCPPORT 1600\n";
  struct Case {
    std::string path;
    int rc;
    int line;
    std::string keyword;
  } const cases[] = {
      {folder, kPoIsFolder, 0, ""},
      {fifo, kPoNotAFile, 0, ""},
      {"/dev/zero", kPoNotAFile, 0, ""},
      {writeFile("big.opt", big), kPoFileTooBig, static_cast<int>(kPoMaxFileBytes / 100) + 1, ""},
      {writeFile("zeros.opt", std::string(kPoMaxFileBytes + 10, '\0')), kPoFileTooBig, 1, ""},
      {writeFile("oneline.opt", "TCPPORT " + std::string(3 * 1024 * 1024, '1')), kPoLineTooLong, 1, "TCPPORT"},
      {writeFile("esc.opt", "SERVERNAME first\n\x1b[2J\x7f" "tcpport\xc3\xa9 1600\n"), kPoUnknownKeyword, 2,
       "\\x1B[2J\\x7FTCPPORT\\xC3\\xA9"},
      {writeFile("nulkw.opt", "TCPPORT" + nul + "X 1600\n"), kPoUnknownKeyword, 1, "TCPPORT\\x00X"},
      {writeFile("nulvalue.opt", "TCPPORT 16" + nul + "00\n"), kPoBadValue, 1, "TCPPORT"},
  };
  for (const Case& c : cases) {
    setenv("VRT_CONFIG", c.path.c_str(), 1);
    // Start values that no case expects, so both must be written even when the path is refused
    // before a line is read.
    int line = -1;
    std::string keyword = "stale", file;
    EXPECT_EQ(poProcOptions(line, keyword, file), c.rc) << c.path;
    EXPECT_EQ(line, c.line) << c.path;
    EXPECT_EQ(keyword, c.keyword) << c.path;
    EXPECT_EQ(file, c.path);
    EXPECT_EQ(O().tcpPort, 1500) << c.path;  // nothing after the refusal applied
  }
}

// Every line passes the gate as it is read: a refused line shows no secret,
// a PASSWORD line without its value makes the next line that is not blank
// the secret, and the secrets read become known to the outputs.
TEST_F(OptionsTest, RefusedLinesShowNoSecret) {
  // In each case a word that is no keyword ends the reading, so the code is the same throughout
  // and only the line and the shown keyword differ. After a PASSWORD line without a value,
  // secret5x is taken as the secret and shown as four stars; where nothing marks it as one, it
  // comes back as SECRET5X.
  struct Case {
    std::string text;
    int line;
    std::string keyword;
  } const cases[] = {
      {"PASSWORD\nsecret5x\n", 2, "****"},
      {"PASSWORD\n\n   \nsecret5x\n", 4, "****"},
      {"PASSWORD \"two\nwords\"\n", 2, "****"},
      // Comment lines neither take the secret nor end the wait for it.
      {"PASSWORD\n* set below\n\nsecret5x\n", 4, "****"},
      {"PASSWORD   * set below\nsecret5x\n", 2, "****"},
      {"TCPPORT 1600\nPASSWORDac/dc99\n", 2, "PASSWORD****"},
      {"TCPPORT:1500/PASSWORD:hunter9e\n", 1, "TCPPORT:1500/PASSWORD:****"},
      // Nothing of a secret: named as given.
      {"TCPPORT 1600\nsecret5x\n", 2, "SECRET5X"},
      {"ETC/CONF.D/NET\n", 1, "ETC/CONF.D/NET"},
      {"PAOptsecr50\n", 1, "PAOPTSECR50"},
      {"* the password is set below\nsecret5x\n", 2, "SECRET5X"},
      {"TCPSERVERADDRESS vorn.example.de\nTCPPORTX 1500\n", 2, "TCPPORTX"},
      {"PASSWORDACCESS P\nsecret5x\n", 2, "SECRET5X"},
  };
  for (const Case& c : cases) {
    secForgetAll();  // each case's secrets its own
    setenv("VRT_CONFIG", writeFile("secret.opt", c.text).c_str(), 1);
    int line = 0;
    std::string keyword, file;
    EXPECT_EQ(poProcOptions(line, keyword, file), kPoUnknownKeyword) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(keyword, c.keyword) << c.text;
  }
  // The secret of the last line but one is known: the outputs hide it.
  setenv("VRT_CONFIG", writeFile("secret.opt", "PASSWORD\nsecret5x\n").c_str(), 1);
  int line = 0;
  std::string keyword, file;
  // Only the side effect counts here, so the code is not looked at: reading the file makes
  // secret5x known although its line was refused.
  poProcOptions(line, keyword, file);
  EXPECT_EQ(secMasked("a secret5x b"), "a **** b");
}

// The values of the secret options are known to the outputs once read.
TEST_F(OptionsTest, SecretOptionsValuesBecomeKnown) {
  EXPECT_EQ(poParseOption("Sesame1", "PASSWORD", 1), 0);
  EXPECT_EQ(poParseOption("0123456789abcdef", "DESKEY", 2), 0);
  EXPECT_EQ(poParseOption("fedcba9876543210", "DESIV", 3), 0);
  EXPECT_EQ(poParseOption("generate", "PASSWORDACCESS", 4), 0);
  // The password and the first key stand here in another case than they were given, and both are
  // still hidden. The value of PASSWORDACCESS is no secret and stays readable.
  EXPECT_EQ(secMasked("SESAME1 0123456789ABCDEF fedcba9876543210 GENERATE"), "**** **** **** GENERATE");
}

// Arguments of the command line hand back their keyword escaped as well.
TEST_F(OptionsTest, ShownTextEscapesUnprintableBytes) {
  EXPECT_EQ(poShownText("TCPPORT"), "TCPPORT");
  // The length 11 is given because the text has a zero byte inside. Printable characters and the
  // blank stay, while under the C locale 0x80 and 0xFF are escaped like control characters.
  EXPECT_EQ(poShownText(std::string("A\0B\n\t\x1b\x7f\x80\xff~ ", 11)), "A\\x00B\\x0A\\x09\\x1B\\x7F\\x80\\xFF~ ");
  std::string keyword;
  // The keyword ends at the equals sign, and its escape byte comes back as text that a terminal
  // does not act on.
  EXPECT_EQ(poParseArgument("/\x1b]0;TCPPORT=1600", keyword), kPoUnknownKeyword);
  EXPECT_EQ(keyword, "\\x1B]0;TCPPORT");
}

TEST_F(OptionsTest, ChoiceOfTheOptionsFile) {
  fs::path old = fs::current_path();
  // The default name vrt.opt is relative, so the test has to stand in its own folder, where no
  // such file exists yet.
  fs::current_path(dir_);
  int line = 0;
  std::string keyword, file = "given.opt";
  // Administrator client: VRT_CONFIG or "vrt.opt", never the given name.
  EXPECT_EQ(poProcOptions(line, keyword, file), 12);
  EXPECT_EQ(file, "vrt.opt");
  writeFile("vrt.opt", "SERVERNAME fromdefault\n");
  file.clear();
  EXPECT_EQ(poProcOptions(line, keyword, file), 0);
  EXPECT_EQ(O().serverName, "FROMDEFAULT");
  // Client type 2: the given name first, VRT_CONFIG when none is given.
  poSetClientType(2);
  writeFile("given.opt", "SERVERNAME given\n");
  std::string env = writeFile("env.opt", "SERVERNAME env\n");
  // The default file, the given file and this one each hold their own server name, so the name in
  // the record tells which was read.
  setenv("VRT_CONFIG", env.c_str(), 1);
  file = "given.opt";
  EXPECT_EQ(poProcOptions(line, keyword, file), 0);
  EXPECT_EQ(O().serverName, "GIVEN");
  EXPECT_TRUE(O().allLocalDomain);  // no DOMAIN given
  file.clear();
  EXPECT_EQ(poProcOptions(line, keyword, file), 0);
  EXPECT_EQ(file, env);
  EXPECT_EQ(O().serverName, "ENV");
  // The working folder is restored before TearDown deletes dir_, so later tests do not stand in a
  // removed folder.
  fs::current_path(old);
}

TEST_F(OptionsTest, CommandLineArguments) {
  // The argument is split at its first equals sign: /TCPPORT=1600=2 gives the value 1600=2, which
  // is no number, and /TCPPORT alone gives no value; both end in 14.
  struct Case {
    const char* arg;
    int rc;
    const char* keyword;
  } cases[] = {
      {"/TCPSERVERADDRESS=alpha", 0, "TCPSERVERADDRESS"},
      {"-tcpserveraddress=beta", 0, "TCPSERVERADDRESS"},
      {"TCPPORT=1600", kPoArgNoPrefix, ""},
      {"", kPoArgNoPrefix, ""},
      {"/TCPPORT", 14, "TCPPORT"},
      {"/TCPPORT=1600=2", 14, "TCPPORT"},
      {"/NOSUCH=1", 13, "NOSUCH"},
      {"-PASSWORD=abc", 0, "PASSWORD"},
      {"/RESTOREMIGSTATE=x", 0, "RESTOREMIGSTATE"},
  };
  // The record is not reset between the arguments, so beta replaces alpha and BETA is what
  // remains.
  for (const auto& c : cases) {
    std::string kw = "stale";
    EXPECT_EQ(poParseArgument(c.arg, kw), c.rc) << c.arg;
    EXPECT_EQ(kw, c.keyword) << c.arg;
  }
  EXPECT_EQ(O().tcpServerAddress, "BETA");
  EXPECT_EQ(O().password, "ABC");

  // The option name with its slash and equals sign has 12 characters, and 88 more make 100, the
  // longest argument that is read. At 101 the length of the argument decides before that of the
  // name, giving kPoArgTooLong and not 14.
  std::string hundred = "/SERVERNAME=" + std::string(88, 'S');
  ASSERT_EQ(hundred.size(), 100u);
  std::string kw;
  EXPECT_EQ(poParseArgument(hundred.c_str(), kw), 14);  // 88 characters: too long a name, but read
  std::string tooLong = hundred + "S";
  EXPECT_EQ(poParseArgument(tooLong.c_str(), kw), kPoArgTooLong);
  std::string ok = "/SERVERNAME=" + std::string(64, 's');
  EXPECT_EQ(poParseArgument(ok.c_str(), kw), 0);
}

TEST_F(OptionsTest, ShowingTheOptionsNeverShowsSecrets) {
  poParseOption("Sesame1", "PASSWORD", 1);
  poParseOption("0123456789abcdef", "DESKEY", 2);
  poParseOption("fedcba9876543210", "DESIV", 3);
  // Drops what the three parses left, so that only the output of poShowOptions is searched.
  g_diagText.clear();
  poShowOptions();
  // Shows that the listing was produced at all; without this the search for secrets would succeed
  // on an empty text.
  EXPECT_NE(g_diagText.find("TCPPORT"), std::string::npos);
  EXPECT_NE(g_diagText.find("[11320]"), std::string::npos);
  // The password is sought as given and in upper case, and the keys also by their first ten
  // digits, so that a shortened display is caught as well.
  for (const char* secret : {"SESAME1", "Sesame1", "0123456789", "FEDCBA9876", "0123456789ABCDEF"})
    EXPECT_EQ(g_diagText.find(secret), std::string::npos) << secret;
}

// The same label on another drive is a duplicate: the call returns 1, marks the entry already in
// the list and reports it. The same letter is the same drive and returns 0.
TEST_F(OptionsTest, DuplicateDriveLabels) {
  std::vector<PoFsEntry> list;
  poAddFsName('C', "DATA", list);
  poAddFsName('D', "SYSTEM", list);
  EXPECT_EQ(poChkDupFsName('C', "DATA", list), 0);  // same drive
  EXPECT_EQ(poChkDupFsName('E', "DATA", list), 1);
  EXPECT_TRUE(list[0].duplicate);
  EXPECT_FALSE(list[1].duplicate);
  EXPECT_NE(g_diagText.find("poChkDupFsName(): Duplicate Drive Labels Detected\n"), std::string::npos);
  EXPECT_NE(g_diagText.find("                 E: DATA:\n\n"), std::string::npos);
}

}  // namespace
