// Start-up of the conversation: options file, command-line options and
// the message repository.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/conv.h"
#include "client/convsess.h"
#include "convtest.h"
#include "platform/ipcemu.h"
#include "session/matchx.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/trace.h"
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
};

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

// Values of refused arguments (a password, say) appear nowhere.
TEST_F(InitTest, RefusedArgumentIsLoggedWithoutItsValue) {
  EXPECT_EQ(Run({"/TCPPORT=1500", "/NOSUCHOPTION=hunter2"}), 12);
  EXPECT_TRUE(msgs.Recorded(5513));
  EXPECT_TRUE(msgs.Logged("29006 NOSUCHOPTION=****"));
  EXPECT_FALSE(Mentions("hunter2"));
  msgs.recorded.clear();
  msgs.logged.clear();
  EXPECT_EQ(Run({"secret=hunter2"}), 12);
  EXPECT_TRUE(msgs.Recorded(8015));
  EXPECT_FALSE(Mentions("hunter2"));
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

// A trace flag the trace does not know is refused like any bad value.
TEST_F(InitTest, UnknownTraceFlagInTheOptionsFileStopsTheStart) {
  WriteOptions("TRACEFLAGS NOSUCHFLAG\n");
  EXPECT_EQ(Run({}), 12);
  EXPECT_TRUE(msgs.Recorded(5503));
}

TEST_F(InitTest, MissingRepositoryEndsTheProgram) {
  ::setenv("VRT_DIR", dir.c_str(), 1);
  EXPECT_EQ(Run({}), 12);
  EXPECT_EQ(msgs.severe, 1);
}

}  // namespace
}  // namespace vrt::test
