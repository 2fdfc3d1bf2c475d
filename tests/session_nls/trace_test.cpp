// The trace: flags and groups, destinations (standard error, standard
// output, a plain or a wrapping file, the console pipe), and the logging
// routines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "session/datetime.h"
#include "session/errlog.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "tests/encodingof.h"
#include "tests/session_nls/nls_fixture.h"

namespace {

constexpr char kRepo[] = R"(
4740 Z "mm/dd/yyyy"
4745 Z "hh:mm:ss"
4749 Z "1,000.00"
4901 E "%s is not a valid trace flag or group.\n"
4904 T "Trace output goes to standard error.\n"
4905 T "Trace output goes to standard output.\n"
4906 T "Trace output goes to file %s.\n"
4908 T "Maximum trace file size: %lu KB.\n"
4909 E "The trace file %s could not be closed.\n"
4910 E "The trace file %s cannot be used; the trace goes to standard error.\n"
4911 T "Trace started %s\n"
4916 E "The trace file %s could not be written; the trace goes to standard error.\n"
11335 T "Trace library version %s.%s.%s\n"
25000 T "Entering %s\n"
5000 E "Client error %d\n"
10500 E "Library failure rc = %d\n"
)";

class TraceTest : public NlsTest {
 protected:
  void SetUp() override {
    NlsTest::SetUp();
    ASSERT_EQ(openRepository(kRepo), 0);
    trReset();
  }

  static std::vector<int> flagsOn() {
    std::vector<int> on;
    for (int f = 0; f < TR_NUM_FLAGS; ++f)
      if (trFlags[f]) on.push_back(f);
    return on;
  }
};

TEST_F(TraceTest, FlagListsAndGroups) {
  struct Case {
    const char* list;
    std::vector<int> off;  // every other flag is on ("ALL" cases)
  };
  const Case allCases[] = {
      {"ALL -COMM", {TR_COMM, TR_INSTR, TR_INSTR_CLIENT, TR_INSTR_VERBOSE, TR_INSTR_CLIENT_DETAIL}},
      {"service", {TR_NLS, TR_COMMDETAIL, TR_COMMFULL, TR_DIRDETAIL, TR_MEMORY, TR_MEMDETAIL, TR_INSTR,
                   TR_INSTR_CLIENT, TR_INSTR_VERBOSE, TR_INSTR_CLIENT_DETAIL}},
  };
  for (const Case& c : allCases) {
    trResetAll();
    ASSERT_EQ(trSetFlags(c.list), 0) << c.list;
    for (int f = 0; f < TR_NUM_FLAGS; ++f) {
      const bool expectOff = std::find(c.off.begin(), c.off.end(), f) != c.off.end();
      EXPECT_EQ(trFlags[f] == 0, expectOff) << c.list << ": " << trFlagName(f);
    }
  }

  trResetAll();
  ASSERT_EQ(trSetFlags("allproc"), 0);
  EXPECT_EQ(flagsOn(), (std::vector<int>{TR_DIROPS, TR_FILEOPS, TR_FIOATTRIBS, TR_INCR, TR_POLICY, TR_PREFIX,
                                         TR_SESSION, TR_SESSVERB, TR_TIMESTAMP, TR_TXN, TR_VERBADMIN, TR_VERBINFO}));
  ASSERT_EQ(trSetFlags("-ALLSESS"), 0);
  EXPECT_FALSE(trFlags[TR_SESSION] || trFlags[TR_VERBINFO] || trFlags[TR_SESSVERB] || trFlags[TR_VERBADMIN]);
  EXPECT_TRUE(trFlags[TR_TXN]);
  EXPECT_EQ(trCommFlag, 0);
  ASSERT_EQ(trSetFlags("ALLCOMM"), 0);
  EXPECT_EQ(trCommFlag, 1);
}

// Every flag is known by its name, alone and in either case; NETWARE is the
// group of SMSDEBUG.
TEST_F(TraceTest, EveryFlagNameSetsThatFlag) {
  for (int f = 0; f < TR_NUM_FLAGS; ++f) {
    if (f == TR_PREFIX || f == TR_TIMESTAMP) continue;  // the first TRACEFLAGS sets them
    std::string lower = trFlagName(f);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string& name : {std::string(trFlagName(f)), lower}) {
      trResetAll();
      ASSERT_EQ(trSetFlags(name.c_str()), 0) << name;
      for (int g = 0; g < TR_NUM_FLAGS; ++g)
        EXPECT_EQ(trFlags[g] != 0, g == f || g == TR_PREFIX || g == TR_TIMESTAMP) << name << ": " << trFlagName(g);
    }
  }
  trResetAll();
  ASSERT_EQ(trSetFlags("NETWARE"), 0);
  EXPECT_EQ(flagsOn(), (std::vector<int>{TR_PREFIX, TR_SMSDEBUG, TR_TIMESTAMP}));
  ASSERT_EQ(trSetFlags("-netware"), 0);
  EXPECT_FALSE(trFlags[TR_SMSDEBUG]);
}

TEST_F(TraceTest, FirstTraceFlagsSwitchesPrefixAndTimestampOnce) {
  trResetAll();
  ASSERT_EQ(trSetFlags("NLS"), 0);
  EXPECT_TRUE(trFlags[TR_PREFIX] && trFlags[TR_TIMESTAMP]);
  ASSERT_EQ(trSetFlags("-PREFIX -TIMESTAMP"), 0);
  ASSERT_EQ(trSetFlags("ADMIN"), 0);
  EXPECT_FALSE(trFlags[TR_PREFIX] || trFlags[TR_TIMESTAMP]);
  // trReset keeps PREFIX and TIMESTAMP as they are and clears the rest.
  ASSERT_EQ(trSetFlags("PREFIX"), 0);
  trReset();
  EXPECT_EQ(flagsOn(), std::vector<int>{TR_PREFIX});
}

TEST_F(TraceTest, UnknownFlagKeepsTheEarlierOnes) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(trSetFlags("ADMIN BOGUS COMM"), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS4901E BOGUS is not a valid trace flag"), std::string::npos);
  EXPECT_TRUE(trFlags[TR_ADMIN]);
  EXPECT_FALSE(trFlags[TR_COMM]);
  EXPECT_STREQ(trFlagName(TR_INSTR_API), "INSTR_API");
  EXPECT_STREQ(trFlagName(47), "UNKNOWN");
}

TEST_F(TraceTest, TestFlags) {
  ASSERT_EQ(trSetTestFlags("nodata bumpdays:7"), 0);
  EXPECT_EQ(trTestFlags[TF_NODATA].on, 1);
  EXPECT_EQ(trTestFlags[TF_BUMPDAYS].value, 7u);
  ASSERT_EQ(trSetTestFlags("ALL:3"), 0);
  EXPECT_EQ(trTestFlags[TF_NONE].on, 0);
  EXPECT_EQ(trTestFlags[TF_NODETACH].value, 3u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(trSetTestFlags("NOSUCH"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Trace flag: 'NOSUCH' not a valid trace flag\n");
}

TEST_F(TraceTest, StandardErrorIsTheDefaultDestination) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  TRACE(TR_ADMIN, "not written %d\n", 1);
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  TRACE(TR_ADMIN, "written %d\n", 2);
  TRACE_NLS(TR_ADMIN, 25000, "CVrtApp::InitInstance");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "written 2\nEntering CVrtApp::InitInstance\n");
  EXPECT_EQ(out, "");

  trSetFlags("PREFIX");
  testing::internal::CaptureStderr();
  trPrintf("sess.cpp", 42, "with prefix\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sess.cpp  (  42): with prefix\n");
}

TEST_F(TraceTest, StdoutIgnoresTheMaximumSize) {
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  trSetMaxSize(10240);
  testing::internal::CaptureStdout();
  ASSERT_EQ(trOpenFile("STDOUT"), 0);
  TRACE(TR_ADMIN, "to stdout\n");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("to stdout\n"), std::string::npos);
  EXPECT_EQ(out.find("end of data"), std::string::npos);
  EXPECT_EQ(trGetMaxSize(), 0u);
}

// The header fields of a wrapping trace file.
struct Header {
  unsigned long pos, max;
};
Header header(const std::string& file) {
  const std::string h = file.substr(0, 35);
  return {std::strtoul(h.substr(12, 12).c_str(), nullptr, 10), std::strtoul(h.substr(24, 10).c_str(), nullptr, 10)};
}

TEST_F(TraceTest, WrappingFileKeepsItsRing) {
  const std::string path = dir.file("trace.out");
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  trSetMaxSize(10 * 1024);
  ASSERT_EQ(trOpenFile(path.c_str()), 0);
  std::string file = readFile(path);
  ASSERT_EQ(file.substr(0, 12), "VORN trace  ");
  EXPECT_EQ(header(file).max, 10240u);

  for (int i = 0; i < 400; ++i) {
    TRACE(TR_ADMIN, "line %04d of the wrapping trace, long enough to wrap soon\n", i);
    file = readFile(path);
    const Header h = header(file);
    ASSERT_LE(file.size(), 10240u) << i;
    ASSERT_GE(h.pos, 35u);
    char last[16];
    std::snprintf(last, sizeof last, "line %04d", i);
    const std::string line = std::string(last) + " of the wrapping trace, long enough to wrap soon\n";
    ASSERT_EQ(file.substr(h.pos - line.size(), line.size()), line) << i;
    ASSERT_EQ(file.substr(h.pos, 14), "\nend of data\n\n") << i;
  }
  const Header before = header(readFile(path));

  // A larger maximum keeps the file and its position: the reopened trace
  // goes on where it stopped.
  trSetMaxSize(20 * 1024);
  file = readFile(path);
  EXPECT_EQ(header(file).max, 20480u);
  EXPECT_EQ(file.substr(before.pos, 25), "Trace output goes to file");

  // A smaller one starts the file again.
  trSetMaxSize(10 * 1024);
  file = readFile(path);
  EXPECT_EQ(header(file).max, 10240u);
  EXPECT_LT(file.size(), 1024u);
}

// A file without the header becomes a wrapping trace file: it gets the
// header when it fits the maximum, else it is emptied first. What cannot
// be a file of ours (a folder) is refused.
TEST_F(TraceTest, WrappingTakesFilesWithoutTheHeader) {
  struct Case {
    const char* name;
    std::string before;
    bool recreated;
  } const cases[] = {
      {"empty.out", "", false},
      {"notes.txt", "somebody's notes\n", false},
      {"long.txt", std::string(10 * 1024 + 1, '#'), true},
  };
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  for (const Case& c : cases) {
    const std::string path = dir.file(c.name);
    writeFile(path, c.before);
    trSetMaxSize(10 * 1024);
    testing::internal::CaptureStdout();
    ASSERT_EQ(trOpenFile(path.c_str()), 0) << c.name;
    TRACE(TR_ADMIN, "into the ring\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
    EXPECT_NE(trGetFile(), stderr) << c.name;
    const std::string file = readFile(path);
    ASSERT_EQ(file.substr(0, 12), "VORN trace  ") << c.name;
    const Header h = header(file);
    EXPECT_EQ(h.max, 10240u) << c.name;
    EXPECT_EQ(file.substr(35, 25), "Trace output goes to file") << c.name;
    EXPECT_EQ(file.substr(h.pos - 14, 28), "into the ring\n\nend of data\n\n") << c.name;
    EXPECT_LE(file.size(), 10240u) << c.name;
    if (c.recreated) {
      EXPECT_EQ(file.find('#'), std::string::npos) << c.name;
    }
  }

  testing::internal::CaptureStdout();
  ASSERT_EQ(trOpenFile(dir.file("").c_str()), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS4910E The trace file"), std::string::npos);
  EXPECT_EQ(trGetFile(), stderr);
  // The refusal is kept for the program to tell its user, until a file is
  // in use again or the trace is reset.
  EXPECT_EQ(std::string(trRefusedFileName()), dir.file(""));
  ASSERT_EQ(trOpenFile(dir.file("good.out").c_str()), 0);
  EXPECT_STREQ(trRefusedFileName(), "");
  testing::internal::CaptureStdout();
  ASSERT_EQ(trOpenFile(dir.file("").c_str()), 0);
  testing::internal::GetCapturedStdout();
  trReset();
  EXPECT_STREQ(trRefusedFileName(), "");

  std::string tooLong(96, 'x');
  testing::internal::CaptureStdout();
  EXPECT_EQ(trOpenFile(tooLong.c_str()), -1);
  testing::internal::GetCapturedStdout();
}

// TRACEFILE and TRACEMAX give the same wrapping trace in either order: the
// plain trace that the file line starts takes the header when the size
// comes after it.
TEST_F(TraceTest, TracefileAndTracemaxInEitherOrder) {
  PoHooks hooks;
  trFillPoHooks(hooks);
  poSetHooks(hooks);
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  for (const bool fileFirst : {true, false}) {
    trReset();
    const std::string path = dir.file(fileFirst ? "first.out" : "second.out");
    testing::internal::CaptureStdout();
    if (fileFirst) {
      EXPECT_EQ(poParseOption(path.c_str(), "TRACEFILE", 1), 0);
      EXPECT_EQ(poParseOption("10", "TRACEMAX", 2), 0);
    } else {
      EXPECT_EQ(poParseOption("10", "TRACEMAX", 1), 0);
      EXPECT_EQ(poParseOption(path.c_str(), "TRACEFILE", 2), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << fileFirst;
    EXPECT_STREQ(trFileName(), path.c_str());
    EXPECT_EQ(trGetMaxSize(), 10240u);
    const std::string file = readFile(path);
    ASSERT_EQ(file.substr(0, 12), "VORN trace  ") << fileFirst;
    EXPECT_EQ(header(file).max, 10240u) << fileFirst;
    EXPECT_EQ(file.substr(35, 25), "Trace output goes to file") << fileFirst;
  }
  trReset();
  poSetHooks(PoHooks{});
}

// A trace file that cannot be opened or written sends the trace to
// standard error, as its message says: the flags stay as they were.
TEST_F(TraceTest, ATraceFileThatFailsLeavesTheTraceOnStandardError) {
  for (const char* name : {"folder", "/dev/full"}) {
    trReset();
    trSetFlags("ADMIN -PREFIX -TIMESTAMP");
    const std::string path = std::string(name) == "folder" ? dir.file("") : name;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(trOpenFile(path.c_str()), 0) << name;
    TRACE(TR_ADMIN, "still traced\n");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string(name) == "folder" ? "KWS4910E" : "KWS4916E"), std::string::npos) << name << out;
    EXPECT_EQ(trGetFile(), stderr) << name;
    EXPECT_TRUE(trOn(TR_ADMIN)) << name;
    EXPECT_NE(err.find("still traced\n"), std::string::npos) << name << err;
  }
}

// A trace file's name in the message that its close failed is the
// system's bytes read once: the message writes them back as they were,
// under UTF-8 and under ISO-8859-1 alike, never converted a second time.
TEST_F(TraceTest, AFailedClosesMessageNamesTheFileAsTheSystemHasIt) {
  for (const char* locale : {"de_DE.UTF-8", "de_DE.ISO-8859-1"}) {
    EncodingOf set(locale);
    const std::string path = dir.file(sysToSystem("j\xFCrgen.out"));
    trReset();
    trSetFlags("ADMIN -PREFIX -TIMESTAMP");
    testing::internal::CaptureStdout();
    ASSERT_EQ(trOpenFile(path.c_str()), 0) << locale;
    ASSERT_NE(trGetFile(), stderr) << locale;
    // The file's descriptor goes behind its back: the close fails.
    ::close(::fileno(trGetFile()));
    EXPECT_EQ(trClose(), -1) << locale;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("KWS4909E The trace file " + path + " could not be closed."), std::string::npos)
        << locale << out;
  }
}

// The trace's text lines hide every known secret in the text from outside
// they carry, not in the client's own words; a line cut to its length is
// cut after that and keeps its line end; its byte dumps keep the bytes as
// they were sent.
TEST_F(TraceTest, KnownSecretsAreHiddenFromTheTraceButNotFromItsDumps) {
  const std::string path = dir.file("secret.out");
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  ASSERT_EQ(trOpenFile(path.c_str()), 0);
  secRemember("Sesame42");
  secRemember("ZQXJ7Q4Z9");
  TRACE(TR_ADMIN, "line with %s in it\n", "SESAME42");
  TRACE(TR_ADMIN, "our own word Sesame42\n");
  // Cut before it was hidden, the line would show ZQXJ7Q4Z.
  TRACE(TR_ADMIN, "%s\n", (std::string(502, 'a') + " ZQXJ7Q4Z9").c_str());
  TRACE(TR_ADMIN, "%s\n", std::string(600, 'c').c_str());
  trDump("sesame42", 8, kUtDumpChars);
  secForgetAll();
  const std::string file = readFile(path);
  EXPECT_NE(file.find("line with **** in it\n"), std::string::npos) << file;
  EXPECT_NE(file.find("our own word Sesame42\n"), std::string::npos) << file;
  EXPECT_NE(file.find(std::string(502, 'a') + " ****\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("ZQXJ"), std::string::npos) << file;
  EXPECT_NE(file.find(std::string(510, 'c') + "\n"), std::string::npos) << file;
  EXPECT_NE(file.find("sesame42"), std::string::npos) << file;
  EXPECT_EQ(file.find("SESAME42"), std::string::npos) << file;
}

TEST_F(TraceTest, PlainFileAppends) {
  const std::string path = dir.file("plain.out");
  writeFile(path, "earlier run\n");
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  ASSERT_EQ(trOpenFile(path.c_str()), 0);
  TRACE(TR_ADMIN, "this run\n");
  const std::string file = readFile(path);
  EXPECT_EQ(file.rfind("earlier run\n", 0), 0u);
  EXPECT_NE(file.find("Trace output goes to file"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 9), "this run\n");
}

// Whatever the process's file-creation mask lets through, a trace file the
// program creates, plain or wrapping, is readable by its owner only.
TEST_F(TraceTest, CreatedTraceFilesAreTheOwnersOnly) {
  const mode_t mask = ::umask(0);
  const auto modeOf = [](const std::string& path) {
    struct stat sb{};
    return ::stat(path.c_str(), &sb) == 0 ? (sb.st_mode & 0777) : 0777u;
  };
  const std::string ring = dir.file("ring.out");
  trSetMaxSize(10 * 1024);
  const int ringRc = trOpenFile(ring.c_str());
  trClose();
  trSetMaxSize(0);
  const std::string plain = dir.file("plain.out");
  const int plainRc = trOpenFile(plain.c_str());
  ::umask(mask);
  ASSERT_EQ(plainRc, 0);
  ASSERT_EQ(ringRc, 0);
  EXPECT_EQ(readFile(ring).substr(0, 10), "VORN trace");
  EXPECT_EQ(modeOf(plain), 0600u);
  EXPECT_EQ(modeOf(ring), 0600u);
}

TEST_F(TraceTest, LoggingRoutinesWriteTheErrorLogOnce) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(trLogPrintf("f.cpp", 1, TR_COMM, "plain %d\n", 7), 8);
  const std::vector<NLArg> rc{12};
  EXPECT_GT(trLogNlsPrintf("f.cpp", 2, TR_SESSION, 10500, 3), 0);
  EXPECT_GT(trLogNlsPrintf("f.cpp", 3, TR_ADMIN, 5000, 4), 0);
  EXPECT_GT(trLogNlsVPrintf("f.cpp", 4, TR_ADMIN | 0x8000, 5000, rc), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // no flag on: nothing traced
  const auto lines = readLines(logPath());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(21), "plain 7");
  EXPECT_EQ(lines[1].substr(21), "KWS10500E Library failure rc = 3");
  EXPECT_EQ(lines[2].substr(21), "KWS5000E Client error 4");
  EXPECT_EQ(lines[3].substr(21), "KWS5000E Client error 12");

  trSetFlags("ERROR -PREFIX -TIMESTAMP");
  testing::internal::CaptureStderr();
  trLogPrintf("f.cpp", 5, TR_COMM, "traced too\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "traced too\n");
}

// The source tag of a logged line is the bare file name, however the
// caller gave it.
TEST_F(TraceTest, LoggedLinesNameTheirSourceFileBare) {
  trFlags[TR_PREFIX] = 1;
  trLogPrintf("/home/dev/build/../client/vrtapp.cpp", 203, TR_ADMIN, "whole path\n");
  trLogPrintf("C:\\src\\client\\logon.cpp", 12, TR_ADMIN, "backslashes\n");
  trLogPrintf("mainfrm.cpp", 7, TR_ADMIN, "bare\n");
  trLogNlsVPrintf("/x/y/msgsvc.cpp", 44, TR_ADMIN, 5000, std::vector<NLArg>{9});
  const auto lines = readLines(logPath());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(21), "vrtapp.cpp( 203): whole path");
  EXPECT_EQ(lines[1].substr(21), "logon.cpp (  12): backslashes");
  EXPECT_EQ(lines[2].substr(21), "mainfrm.cpp(   7): bare");
  EXPECT_EQ(lines.back().substr(21), "msgsvc.cpp(  44): KWS5000E Client error 9");
}

TEST_F(TraceTest, ConsoleNeedsAViewer) {
  trSetFlags("ADMIN -PREFIX -TIMESTAMP");
  testing::internal::CaptureStdout();
  ASSERT_EQ(trOpenFile("ntconsole"), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS4910E The trace file NTCONSOLE"), std::string::npos);
  EXPECT_EQ(trGetFile(), stderr);
  EXPECT_STREQ(trRefusedFileName(), "NTCONSOLE");

  // A viewer that copies the pipe to a file.
  const std::string out = dir.file("console.out");
  const std::string viewer = dir.file("viewer.sh");
  writeFile(viewer, "#!/bin/sh\nexec cat > '" + out + "'\n");
  ASSERT_EQ(::chmod(viewer.c_str(), 0755), 0);
  trSetConsoleViewer(viewer.c_str());
  ASSERT_EQ(trOpenFile("NTCONSOLE"), 0);
  ASSERT_TRUE(ntConsoleRunning());
  TRACE(TR_ADMIN, "through the pipe\n");
  ntFprintf(stderr, "%s", "and ntFprintf too\n");
  ntConsoleClose();
  // The viewer copies as it reads; the limit only ends a failing test.
  std::string got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (got.find("ntFprintf") == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = readFile(out);
  }
  EXPECT_EQ(got.rfind("VORN Trace Started\r\n", 0), 0u);
  EXPECT_NE(got.find("through the pipe\n"), std::string::npos);
  EXPECT_NE(got.find("and ntFprintf too\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(TraceTest, TimeStampsAndTimingStatistics) {
  testing::internal::CaptureStderr();
  trRestartStamps();
  trTimeStamp(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Time:     0.000 sec  Diff:       0.0 msec,\n");

  trSetFlags("INSTR_VERBOSE -PREFIX -TIMESTAMP");
  testing::internal::CaptureStderr();
  for (unsigned state = 0; state <= 5; ++state) trInstrClient(state);
  trInstrClient(6);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Entry\n"), std::string::npos);
  EXPECT_NE(out.find("Before Network Send: "), std::string::npos);
  EXPECT_NE(out.find("Final Instrumentation statistics"), std::string::npos);
  for (const char* section : {"Client  ", "Server  ", "Network Send  ", "Network Recv  "})
    EXPECT_NE(out.find(std::string("\n") + section), std::string::npos) << section;
  EXPECT_NE(out.find("wrong state: 6 for trace INSTR_CLIENT\n"), std::string::npos);
}

}  // namespace

namespace {

// The option parser reaches the trace and the national formats through the
// hooks the trace fills in.
TEST_F(TraceTest, OptionsApplyThroughTheHooks) {
  PoHooks hooks;
  trFillPoHooks(hooks);
  poSetHooks(hooks);
  EXPECT_EQ(poParseOption("ALL -COMM", "TRACEFLAGS", 1), 0);
  EXPECT_TRUE(trFlags[TR_ADMIN]);
  EXPECT_FALSE(trFlags[TR_COMM]);
  testing::internal::CaptureStdout();
  EXPECT_EQ(poParseOption("NOSUCHFLAG", "TRACEFLAGS", 2), kPoBadValue);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(poParseOption("3", "DATEFORMAT", 3), 0);
  EXPECT_EQ(NLFormats().dateCode, 3);
  EXPECT_TRUE(NLFormats().dateSet);
  EXPECT_EQ(dtDateFormat(), 3);
  EXPECT_EQ(ntConsoleStart(), 0);  // no viewer yet
  // A viewer that reads its input: one that ends at once may be gone before
  // the first line is written to it.
  EXPECT_EQ(poParseOption("/bin/cat", "TRACECONSOLEVIEWER", 4), 0);
  EXPECT_EQ(ntConsoleStart(), 1);
  ntConsoleClose();
  poSetHooks(PoHooks{});
}

}  // namespace
