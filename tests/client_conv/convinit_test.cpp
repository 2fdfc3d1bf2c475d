// Start-up of the conversation: options file, command-line options and
// the message repository.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

#include "client/conv.h"
#include "client/convsess.h"
#include "convtest.h"
#include "platform/ipcemu.h"
#include "session/matchx.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "tests/encodingof.h"
#include "tests/testdirs.h"
#include "tools/testserver/server.h"
#include "tools/testserver/transport.h"

namespace vrt::test {
namespace {

class InitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("conv_init_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The message repository is in the folder of the programs.
    ::setenv("VRT_DIR", testdirs::binDir().c_str(), 1);
    ::setenv("VRT_LOG", dir.c_str(), 1);
    WriteOptions("TCPSERVERADDRESS fromfile\nTCPPORT 1600\n");
    ::setenv("VRT_CONFIG", (dir / "vrt.opt").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VRT_CONFIG");
    trReset();
    trSetConsoleViewer("");
    ipcemu::setBaseDir("");
    std::filesystem::remove_all(dir);
  }
  void WriteOptions(const std::string& text) {
    std::ofstream(dir / "vrt.opt") << text;
  }
  short Run(std::vector<const char*> args) {
    args.insert(args.begin(), "vrtadmin");
    return admguiInit(static_cast<int>(args.size()), args.data(), nullptr, pr.rec);
  }
  bool Mentions(const std::string& secret) const {
    for (const auto& r : msgs.recorded) {
      if (r.find(secret) != std::string::npos) return true;
    }
    for (const auto& l : msgs.logged) {
      if (l.find(secret) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path dir;
  CaptureMsgs msgs;
  PooledRecord pr;
  // The arguments as bytes, as under C: a byte beyond ASCII is shown
  // escaped. A test of a UTF-8 locale names it.
  EncodingOf bytes_{"C"};
};

// An options file written by an editor that begins it with a UTF-8
// byte-order mark is read like any other.
TEST_F(InitTest, OptionsFileWithAByteOrderMarkIsRead) {
  WriteOptions("\xEF\xBB\xBFTCPSERVERADDRESS fromfile\nTCPPORT 1600\n");
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(poOptions().tcpServerAddress, "FROMFILE");
  EXPECT_TRUE(msgs.recorded.empty());
}

TEST_F(InitTest, CommandLineOverridesTheOptionsFile) {
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(poOptions().tcpServerAddress, "FROMFILE");
  EXPECT_EQ(poOptions().tcpPort, 1600);
  ASSERT_EQ(Run({"/TCPSERVERADDRESS=host.one"}), 0);
  EXPECT_EQ(poOptions().tcpServerAddress, "HOST.ONE");
  ASSERT_EQ(Run({"-tcpserveraddress=host.two", "/tcpport=1700"}), 0);
  EXPECT_EQ(poOptions().tcpServerAddress, "HOST.TWO");
  EXPECT_EQ(poOptions().tcpPort, 1700);
  EXPECT_EQ(msgs.severe, 0);
}

TEST_F(InitTest, ArgumentWithoutPrefixStopsTheStart) {
  EXPECT_EQ(Run({"TCPPORT=1600"}), 12);
  EXPECT_TRUE(msgs.Recorded(8015));
  EXPECT_TRUE(msgs.Recorded(8002));
  EXPECT_EQ(msgs.displays, (std::vector<unsigned>{kTitleStartup}));
  EXPECT_EQ(msgs.severe, 1);
}

TEST_F(InitTest, OverlongArgumentStopsTheStart) {
  const std::string arg = "/" + std::string(100, 'A');
  EXPECT_EQ(Run({arg.c_str()}), 12);
  EXPECT_TRUE(msgs.Recorded(5512));
}

// A refused argument is named as given in its message and in the log;
// only the value of a secret (a password, a key) appears nowhere.
TEST_F(InitTest, RefusedArgumentIsNamedAndOnlySecretsAreHidden) {
  const std::string hundredOne = "/SERVERNAME=" + std::string(89, 'S');
  struct Case {
    std::vector<const char*> args;
    std::string recorded, logged;
  } const cases[] = {
      {{"/TCPPORT=1500", "/NOSUCHOPTION=value"}, "5513 2 NOSUCHOPTION=value", "29006 NOSUCHOPTION=value"},
      {{"/TCPPORT=99"}, "5513 1 TCPPORT=99", "29006 TCPPORT=99"},
      {{"TCPPORT=1600"}, "8015 TCPPORT=1600", "29006 TCPPORT=1600"},
      {{"/TCPPORT=1600", ""}, "8015 ", "29006 "},
      {{hundredOne.c_str()}, "5512 1 " + hundredOne, "29006 " + hundredOne},
      {{"/DESKEY=hunter2"}, "5513 1 DESKEY=****", "29006 DESKEY=****"},
      {{"password=hunter2"}, "8015 password=****", "29006 password=****"},
      {{"/PAS hunter2"}, "5513 1 PAS ****", "29006 PAS ****"},
      // Joined by another separator, or by nothing; given as the next
      // argument after its keyword.
      {{"/PASSWORD:hunter2"}, "5513 1 PASSWORD:****", "29006 PASSWORD:****"},
      {{"/Passw:hunter2"}, "5513 1 Passw:****", "29006 Passw:****"},
      {{"/DESKEY:hunter2"}, "5513 1 DESKEY:****", "29006 DESKEY:****"},
      {{"/PASSWORD hunter2"}, "5513 1 PASSWORD ****", "29006 PASSWORD ****"},
      {{"-passwordhunter2"}, "5513 1 password****", "29006 password****"},
      {{"/PASSWORD", "hunter2"}, "8015 ****", "29006 ****"},
      {{"/PASSWORD=", "hunter2"}, "8015 ****", "29006 ****"},
      {{"/password", "/hunter2"}, "5513 2 ****", "29006 ****"},
      // Whatever stands before the keyword: refused for its first
      // character, or as an unknown option.
      {{"\xE2\x80\x93PASSWORD:hunter2"}, "8015 \\xE2\\x80\\x93PASSWORD:****", "29006 \\xE2\\x80\\x93PASSWORD:****"},
      {{"\x96PASSWORD:hunter2"}, "8015 \\x96PASSWORD:****", "29006 \\x96PASSWORD:****"},
      {{"/\xC2\xA0PASSWORD:hunter2"}, "5513 1 \\xC2\\xA0PASSWORD:****", "29006 \\xC2\\xA0PASSWORD:****"},
      {{"/\xC3\xA9PASSWORD:hunter2"}, "5513 1 \\xC3\\xA9PASSWORD:****", "29006 \\xC3\\xA9PASSWORD:****"},
      // Behind another option, or under another name.
      {{"/TCPPORT=1500/PASSWORD=hunter2"}, "5513 1 TCPPORT=1500/PASSWORD=****", "29006 TCPPORT=1500/PASSWORD=****"},
      {{"/DATEFORMAT=3,PASSWORD=hunter2"}, "5513 1 DATEFORMAT=3,PASSWORD=****", "29006 DATEFORMAT=3,PASSWORD=****"},
      {{"/ADMINPASSWORD=hunter2"}, "5513 1 ADMINPASSWORD=****", "29006 ADMINPASSWORD=****"},
      {{"/PWD:hunter2"}, "5513 1 PWD:****", "29006 PWD:****"},
      {{"/NODENAME=me,PASSWORD", "hunter2"}, "8015 ****", "29006 ****"},
      // An option of ours that holds no secret is named as given.
      {{"/PARTNERLUNAME"}, "5513 1 PARTNERLUNAME", "29006 PARTNERLUNAME"},
      {{"/PASSWORDDIR:x"}, "5513 1 PASSWORDDIR:x", "29006 PASSWORDDIR:x"},
      // A keyword with only the quote that opens its value: the value is
      // the next argument.
      {{"/PASSWORD=\"", "hunter2\""}, "8015 ****", "29006 ****"},
      {{"/PASSWORD=\"two", "hunter2\""}, "8015 ****", "29006 ****"},
      {{"/PASSWORD=\"\"", "hunter2"}, "8015 ****", "29006 ****"},
      // PASSWORD run into its value; a password's short names.
      {{"/PASSWORDhunter2"}, "5513 1 PASSWORD****", "29006 PASSWORD****"},
      {{"/PASSWORDAhunter2"}, "5513 1 PASSWORD****", "29006 PASSWORD****"},
      {{"/ADMINPW=hunter2"}, "5513 1 ADMINPW=****", "29006 ADMINPW=****"},
      {{"/TCPPORT=1500,PASSWORD2=hunter2"}, "5513 1 TCPPORT=1500,PASSWORD****", "29006 TCPPORT=1500,PASSWORD****"},
      {{"/TCPPORT=1500,PW.hunter2"}, "5513 1 TCPPORT=1500,PW.****", "29006 TCPPORT=1500,PW.****"},
      // Nothing secret: shown whole.
      {{"/SERVERNAME=denver", "/DATEFROMAT=3"}, "5513 2 DATEFROMAT=3", "29006 DATEFROMAT=3"},
      {{"./vrt.opt"}, "8015 ./vrt.opt", "29006 ./vrt.opt"},
      {{"/etc/conf.d/net"}, "5513 1 etc/conf.d/net", "29006 etc/conf.d/net"},
      // A beginning the option table does not accept is no keyword, nor a
      // shortened keyword with letters after it.
      {{"/PASWORD=value2"}, "5513 1 PASWORD=value2", "29006 PASWORD=value2"},
      {{"/PA=value2"}, "5513 1 PA=value2", "29006 PA=value2"},
      {{"/de=value2"}, "5513 1 de=value2", "29006 de=value2"},
      {{"/PAvalue2"}, "5513 1 PAvalue2", "29006 PAvalue2"},
      {{"/PASvalue2"}, "5513 1 PASvalue2", "29006 PASvalue2"},
      {{"/PWvalue2"}, "5513 1 PWvalue2", "29006 PWvalue2"},
      {{"/denver.example.com"}, "5513 1 denver.example.com", "29006 denver.example.com"},
      {{"/TCPSERVERADDRESS=vorn.example.de", "/TCPPORTX=1500"}, "5513 2 TCPPORTX=1500", "29006 TCPPORTX=1500"},
  };
  for (const Case& c : cases) {
    secForgetAll();  // each case's secrets its own
    msgs.recorded.clear();
    msgs.logged.clear();
    EXPECT_EQ(Run(c.args), 12) << c.recorded;
    ASSERT_EQ(msgs.recorded.size(), 2u) << c.recorded;
    EXPECT_EQ(msgs.recorded[0], "8002");
    EXPECT_EQ(msgs.recorded[1], c.recorded);
    EXPECT_TRUE(msgs.Logged(c.logged)) << c.logged;
    EXPECT_FALSE(Mentions("hunter2")) << c.recorded;
  }
}

// Under a UTF-8 locale an argument is shown in the characters the user
// wrote, and a secret's value stays hidden: also one the client refuses
// because it cannot hold a character of it (5520, which says so).
TEST_F(InitTest, SecretsAreHiddenInTheCharactersOfAUtf8Locale) {
  EncodingOf utf8("de_DE.UTF-8");
  struct Case {
    std::vector<const char*> args;
    std::string recorded, logged;
  } const cases[] = {
      {{"/FROB=M\xC3\xBCller"}, "5513 1 FROB=M\xFCller", "29006 FROB=M\xFCller"},
      {{"/SERVERNAME=\xD0\x96uk"}, "5520 1 SERVERNAME=?uk", "29006 SERVERNAME=?uk"},
      {{"/PASSWORD=\xD0\x96hunter2"}, "5520 1 PASSWORD=****", "29006 PASSWORD=****"},
      {{"\xE2\x80\x93PASSWORD:hunter2"}, "8015 \x96PASSWORD:****", "29006 \x96PASSWORD:****"},
      {{"/\xC3\xA9PASSWORD:hunter2"}, "5513 1 \xE9PASSWORD:****", "29006 \xE9PASSWORD:****"},
      {{"/\xC2\xA0PASSWORD:hunter2"}, "5513 1 \\xA0PASSWORD:****", "29006 \\xA0PASSWORD:****"},
      {{"/PASSWORD", "h\xC3\xBCnter2"}, "8015 ****", "29006 ****"},
  };
  for (const Case& c : cases) {
    msgs.recorded.clear();
    msgs.logged.clear();
    EXPECT_EQ(Run(c.args), 12) << c.recorded;
    ASSERT_EQ(msgs.recorded.size(), 2u) << c.recorded;
    EXPECT_EQ(msgs.recorded[1], c.recorded);
    EXPECT_TRUE(msgs.Logged(c.logged)) << c.logged;
    EXPECT_FALSE(Mentions("hunter2")) << c.recorded;
    EXPECT_FALSE(Mentions("h\xFCnter2")) << c.recorded;
  }
}

TEST_F(InitTest, BadOptionsFileStopsTheStart) {
  WriteOptions("NOSUCHKEYWORD yes\n");
  EXPECT_EQ(Run({}), 12);
  EXPECT_TRUE(msgs.Recorded(5502));
  EXPECT_TRUE(msgs.Logged("25065 admguiInit poProcOptions 13"));
}

// The start-up registers the transports beyond TCP/IP and installs the
// option parser's hooks: the trace flags of the options file take effect,
// and a sign-on over a named pipe reaches the server.
TEST_F(InitTest, StartUpInstallsTransportsAndOptionHooks) {
  ipcemu::setBaseDir((dir / "ipc").string());
  WriteOptions("COMMMETHOD NAMEDPIPES\nNAMEDPIPENAME \\PIPE\\CONVINIT\nTRACEFLAGS COMPRESS\n"
               "TRACECONSOLEVIEWER /bin/true\n");
  const char* argv[] = {"vrtadmin"};
  ASSERT_EQ(Init(1, argv), 0);
  EXPECT_TRUE(trOn(TR_COMPRESS));
  EXPECT_EQ(poOptions().traceConsoleViewer, "/bin/true");
  EXPECT_EQ(poGetHooks().compilePattern, &mxCompileOption);
  EXPECT_NE(poGetHooks().setTraceFlags, nullptr);

  testserver::TestServer srv(testserver::parseScenario(
      R"({"server": {"authentication": true}, "admins": [{"name": "ADMIN", "password": "SECRET"}]})"));
  std::string err;
  auto pipe = testserver::openPipeListener("\\PIPE\\CONVINIT", &err);
  ASSERT_NE(pipe, nullptr) << err;
  srv.addListener(std::move(pipe));
  SessRecordLink link;
  ConvSession s;
  s.link = &link;
  ASSERT_EQ(admguiLogon(s, "admin", "secret", pr.rec), 0);
  EXPECT_EQ(link.Record().commMethod, kCommNamedPipes);
  const auto got = srv.received();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[1].verb, "SignOn");
  EXPECT_EQ(got[1].outcome, "accepted");
  admguiLogoff(s, pr.rec);
  srv.stop();
}

// A trace flag the trace does not know is refused like any bad value; the
// NETWARE group and its flag SMSDEBUG are known.
TEST_F(InitTest, UnknownTraceFlagInTheOptionsFileStopsTheStart) {
  WriteOptions("TRACEFLAGS NETWARE\nTRACEFLAGS smsdebug\n");
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(trOn(TR_SMSDEBUG));
  WriteOptions("TRACEFLAGS NOSUCHFLAG\n");
  EXPECT_EQ(Run({}), 12);
  EXPECT_TRUE(msgs.Recorded(5503));
}

TEST_F(InitTest, MissingRepositoryEndsTheProgram) {
  ::setenv("VRT_DIR", dir.c_str(), 1);
  EXPECT_EQ(Run({}), 12);
  EXPECT_EQ(msgs.severe, 1);
}

// Options files that cannot be read, lines refused before their value is
// read, and keywords with bytes that are not printable end the start-up
// with a message that names them as they are.
TEST_F(InitTest, RefusedOptionsFilesAreNamedInTheirMessages) {
  const std::string folder = (dir / "folder.opt").string();
  std::filesystem::create_directories(folder);
  const std::string fifo = (dir / "fifo.opt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = (dir / "big.opt").string();
  std::ofstream(big) << std::string(kPoMaxFileBytes + 1, '\n');
  const std::string esc = (dir / "esc.opt").string();
  std::ofstream(esc) << "TCPPORT 1600\n\x1b[2Jtcpport 1600\n";
  const std::string missing = (dir / "missing.opt").string();
  const std::string joined = (dir / "joined.opt").string();
  std::ofstream(joined) << "COMMMETHOD TCPIP\nTCPPORT=1600\n";
  const std::string secretDir = (dir / "PASSWORD=x" / "vrt.opt").string();
  const std::string longLine = (dir / "longline.opt").string();
  std::ofstream(longLine) << "TCPSERVERADDRESS " << std::string(1100, 'a') << "\n";
  struct Case {
    std::string file;
    std::string message;
  } const cases[] = {
      {folder, "5514 " + folder},
      {fifo, "5515 " + fifo},
      {"/dev/zero", "5515 /dev/zero"},
      {big, "5516 " + big + " " + std::to_string(kPoMaxFileBytes) + " " + std::to_string(kPoMaxFileBytes + 1)},
      {esc, "5502 " + esc + " 2 \\x1B[2JTCPPORT"},
      {missing, "5501 " + missing},
      {secretDir, "5501 " + (dir / "PASSWORD=****").string()},
      {joined, "5517 " + joined + " 2 TCPPORT"},
      {longLine, "5518 " + longLine + " 1 TCPSERVERADDRESS 1023"},
  };
  for (const Case& c : cases) {
    ::setenv("VRT_CONFIG", c.file.c_str(), 1);
    msgs.recorded.clear();
    EXPECT_EQ(Run({}), 12) << c.file;
    ASSERT_EQ(msgs.recorded.size(), 2u) << c.file;
    EXPECT_EQ(msgs.recorded[0], "8002");
    EXPECT_EQ(msgs.recorded[1], c.message);
  }
  EXPECT_EQ(msgs.severe, static_cast<int>(std::size(cases)));
}

TEST_F(InitTest, UnprintableArgumentIsShownEscaped) {
  EXPECT_EQ(Run({"/\x1b[31mX=hidden"}), 12);
  EXPECT_TRUE(msgs.Recorded(5513));
  EXPECT_EQ(msgs.recorded.back(), "5513 1 \\x1B[31mX=hidden");
  EXPECT_TRUE(msgs.Logged("29006 \\x1B[31mX=hidden"));
}

// What the host's box was asked to show.
struct RepositoryBox {
  int calls = 0;
  unsigned stringId = 0;
  std::string path, reason;
};
RepositoryBox g_box;
bool CaptureBox(unsigned stringId, const std::string& path, const std::string& reason) {
  ++g_box.calls;
  g_box.stringId = stringId;
  g_box.path = path;
  g_box.reason = reason;
  return true;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A repository that is missing, a folder, cut short or damaged is found at
// start-up: the box shows the program's own text for the file and the
// reader's reason, the error log keeps both, and the program ends.
TEST_F(InitTest, UnusableRepositoriesAreNamedWithTheirReason) {
  const std::string good = ReadAll(std::filesystem::path(testdirs::binDir()) / "vrcameng.txt");
  ASSERT_GT(good.size(), 131134u + 64u);
  std::string badMagic = good;
  badMagic[0] = 'X';
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    unsigned stringId;
    const char* reason;
  } const cases[] = {
      {"missing", [](const std::filesystem::path&) {}, 140, "No such file or directory"},
      {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }, 140,
       "Is a directory"},
      {"empty", [](const std::filesystem::path& p) { std::ofstream(p) << ""; }, 147, "KWS0103E"},
      {"magic", [&](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << badMagic; }, 147,
       "KWS0113E"},
      {"index cut", [&](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << good.substr(0, 5000); },
       147, "KWS0105E ReadIndex: Error trying to read index for message 2469 "},
      {"messages cut",
       [&](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << good.substr(0, 131134 + 64); }, 147,
       "ReadMsg: Error trying to read"},
  };
  SetRepositoryFailureBox(&CaptureBox);
  for (const Case& c : cases) {
    const std::filesystem::path repoDir = dir / c.name;
    std::filesystem::create_directories(repoDir);
    const std::filesystem::path repo = repoDir / "vrcameng.txt";
    c.make(repo);
    ::setenv("VRT_DIR", repoDir.c_str(), 1);
    g_box = RepositoryBox{};
    const int severe = msgs.severe;
    EXPECT_EQ(Run({}), 12) << c.name;
    EXPECT_EQ(msgs.severe, severe + 1) << c.name;
    EXPECT_EQ(g_box.calls, 1) << c.name;
    EXPECT_EQ(g_box.stringId, c.stringId) << c.name;
    EXPECT_EQ(g_box.path, repo.string()) << c.name;
    EXPECT_NE(g_box.reason.find(c.reason), std::string::npos) << c.name << ": " << g_box.reason;
    EXPECT_NE(g_box.reason.find(repo.string()), std::string::npos) << c.name << ": " << g_box.reason;
    const std::string log = ReadAll(dir / "vrterror.log");
    EXPECT_NE(log.find(repo.string() + ". " + g_box.reason.substr(0, 20)), std::string::npos) << c.name << ": " << log;
  }
  SetRepositoryFailureBox(nullptr);
}

// A trace file that cannot be used does not stop the start; the error log
// says so. A trace file named before its size becomes the wrapping trace.
TEST_F(InitTest, TraceFileProblemsReachTheErrorLog) {
  const std::string folder = (dir / "folder.trc").string();
  std::filesystem::create_directories(folder);
  WriteOptions("TCPPORT 1600\nTRACEFILE " + folder + "\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(Run({}), 0);
  testing::internal::GetCapturedStdout();
  std::string log = ReadAll(dir / "vrterror.log");
  EXPECT_NE(log.find("KWS4910E The trace file " + folder), std::string::npos) << log;

  const std::string ring = (dir / "ring.trc").string();
  WriteOptions("TCPPORT 1600\nTRACEFILE " + ring + "\nTRACEMAX 10\n");
  ASSERT_EQ(Run({}), 0);
  EXPECT_STREQ(trFileName(), ring.c_str());
  EXPECT_EQ(ReadAll(ring).substr(0, 12), "VORN trace  ");
  log = ReadAll(dir / "vrterror.log");
  EXPECT_EQ(log.find("KWS4910E The trace file " + ring), std::string::npos) << log;
}

// A trace file that cannot be used sends the trace to standard error, as
// its message says, with the flags the options gave before or after it.
TEST_F(InitTest, ARefusedTraceFileLeavesTheTraceOnStandardError) {
  const std::string folder = (dir / "folder.trc").string();
  std::filesystem::create_directories(folder);
  struct Case {
    std::string options;
    std::vector<std::string> args;
  } const cases[] = {
      {"TRACEFLAGS ADMIN\nTRACEFILE " + folder + "\n", {}},
      {"TRACEFILE " + folder + "\nTRACEFLAGS ADMIN\n", {}},
      {"", {"/TRACEFLAGS=ADMIN", "/TRACEFILE=" + folder}},
      {"", {"/TRACEFILE=" + folder, "/TRACEFLAGS=ADMIN"}},
  };
  for (const Case& c : cases) {
    WriteOptions("TCPPORT 1600\n" + c.options);
    std::vector<const char*> args;
    for (const std::string& a : c.args) args.push_back(a.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run(args), 0) << c.options;
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("KWS4910E The trace file " + folder), std::string::npos) << out;
    EXPECT_TRUE(trOn(TR_ADMIN)) << c.options;
    EXPECT_EQ(trGetFile(), stderr);
    EXPECT_NE(err.find("Options processed, Initializing NLS message file."), std::string::npos) << c.options << err;
    trReset();
  }
}

}  // namespace
}  // namespace vrt::test
