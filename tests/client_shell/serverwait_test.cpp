// The client against a server that accepts and then does not answer (or
// answers half a verb, or a byte now and then), and against a port that
// never takes the connection: the wait box comes, its Cancel ends the wait
// (a cancelled logon, or a cancelled answer whose session is ended), and
// nothing blocks.
#include <chrono>

#include "client/conv.h"
#include "client/convwait.h"
#include "client/msgsvc.h"
#include "platform/waitbox.h"
#include "session/commwait.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The box comes soon in a wait the server never ends; in a wait the server
// ends, however slowly a loaded machine lets it, it does not come at all
// (the fixture's delay).
constexpr auto kBoxSoon = 200ms;

class ServerWaitTest : public ShellTest {
 protected:
  void TearDown() override {
    vrt::SetServerWaitSettings({});
    commSetConnectBound(kCommDefaultConnectBound);
    ShellTest::TearDown();
  }
  void SetFault(testserver::Reply reply, const char* name) {
    srv->update([&](testserver::Scenario& sc) {
      sc.faults = {};
      sc.faults[static_cast<size_t>(reply)] = testserver::faultFromName(name);
    });
  }
  // The message of a connection lost at logon comes; the severe error's
  // shut-down that follows it is recorded instead of ending the test; the
  // logon reports its failure and the logon dialog that comes back is
  // cancelled.
  void ExpectLostAtLogon(std::string* shown, bool* shutDown) {
    td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [this, shown, shutDown](CDialog& dlg) {
      *shown = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      vrt::SetSevereErrorShutDown([shutDown] { *shutDown = true; });
      CWnd* button = dlg.GetDlgItem(IDOK);
      if (!vrt::TestDriver::Visible(button)) button = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(button);
    });
    ExpectMessage();  // the logon's own report of its failure
    td.ExpectModal(vrt::ModalMatch::Template(101), [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  }
  // The wait box comes; it says what the program waits for; Cancel is pressed.
  void ExpectWaitBoxAndCancel(int* seen) {
    td.ExpectModal(vrt::ModalMatch::Template(vrt::kServerWaitTemplate), [this, seen](CDialog& dlg) {
      ++*seen;
      EXPECT_TRUE(vrt::TestDriver::Visible(&dlg));
      EXPECT_NE(vrt::TestDriver::Text(dlg.GetDlgItem(9701)).find("server"), std::string::npos);
      td.Click(dlg.GetDlgItem(IDCANCEL));
    });
  }
};

// One command the server does not answer (or answers half, or a byte now
// and then): Cancel in the wait box ends that wait only. The message says
// the answer was cancelled (the server is not blamed, and the program does
// not end); nothing connects again until the next command, which signs on
// afresh and goes through.
TEST_F(ServerWaitTest, CancellingOneSlowAnswerEndsOnlyTheWait) {
  for (const char* fault : {"silent", "half", "trickle"}) {
    SCOPED_TRACE(fault);
    ShellTest::TearDown();
    SetUp();
    StartLoggedOn();
    bool shutDown = false;
    vrt::SetSevereErrorShutDown([&shutDown] { shutDown = true; });
    srv->update([&](testserver::Scenario& sc) {
      testserver::Rule slow;
      slow.command = "QUERY ADMIN";
      slow.answer.fault = testserver::faultFromName(fault);
      sc.rules.insert(sc.rules.begin(), slow);
    });
    const auto connections = srv->connections();
    int boxes = 0;
    ExpectWaitBoxAndCancel(&boxes);
    std::string shown;
    ExpectMessage(&shown);
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    const auto slowBox = vrt::GetServerWaitSettings();
    vrt::SetServerWaitSettings({.boxDelay = kBoxSoon});
    const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), "QUERY ADMIN", 1, 1, rec);
    vrt::SetServerWaitSettings(slowBox);
    EXPECT_EQ(rc, vrt::kConvFailed);
    EXPECT_EQ(boxes, 1);
    // The command's caller shows what the conversation recorded.
    vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone);
    td.Pump();
    EXPECT_NE(shown.find("KWS8094E"), std::string::npos) << shown;
    EXPECT_NE(shown.find("was cancelled"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("could not be re-established"), std::string::npos) << shown;
    EXPECT_FALSE(shutDown);
    EXPECT_EQ(srv->connections(), connections);
    // The next command signs on again, on a new connection, and goes through.
    EXPECT_EQ(vrt::SendAndReadServerCmd(vrt::AppConv(), "Show Time", 1, 1, rec), vrt::kConvOk);
    EXPECT_EQ(srv->connections(), connections + 1);
    EXPECT_FALSE(shutDown);
  }
}

TEST_F(ServerWaitTest, LogonCancelledWhileTheServerIsSilentBringsTheLogonDialogBack) {
  vrt::SetServerWaitSettings({.boxDelay = kBoxSoon});
  Serve();
  SetFault(testserver::Reply::IdentifyResp, "silent");
  bool shutDown = false;
  vrt::SetSevereErrorShutDown([&shutDown] { shutDown = true; });
  ExpectLogon("admin", "admin");
  int boxes = 0;
  ExpectWaitBoxAndCancel(&boxes);
  std::string shown;
  ExpectMessage(&shown);
  // The logon dialog comes back: the user may try again or give up.
  td.ExpectModal(vrt::ModalMatch::Template(101), [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  EXPECT_FALSE(Start());
  EXPECT_EQ(boxes, 1);
  EXPECT_NE(shown.find("cancelled while waiting for the server"), std::string::npos) << shown;
  EXPECT_FALSE(shutDown);
}

TEST_F(ServerWaitTest, LogonToAPortThatNeverTakesTheConnectionFailsInBoundedTime) {
  commSetConnectBound(300ms);
  Serve();
  std::unique_ptr<testserver::TcpBlackhole> hole;
  std::string err;
  for (unsigned i = 0; i < 200 && !hole; ++i)
    hole = testserver::TcpBlackhole::open(static_cast<uint16_t>(20000 + (srv->port() + 1 + i * 7919u) % 12000u), &err);
  ASSERT_TRUE(hole) << err;
  std::ofstream(dir + "/vrt.opt") << "COMMMETHOD TCPIP\nTCPSERVERADDRESS 127.0.0.1\nTCPPORT " << hole->port() << "\n";
  ExpectLogon("admin", "admin");
  std::string shown;
  bool shutDown = false;
  ExpectLostAtLogon(&shown, &shutDown);
  const auto start = Clock::now();
  EXPECT_FALSE(Start());
  // The bound set, not the default one of 30 s, ended it (a limit far above
  // what a loaded machine takes).
  EXPECT_LT(Clock::now() - start, 15s);
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(shutDown);
}

}  // namespace
}  // namespace shelltest
