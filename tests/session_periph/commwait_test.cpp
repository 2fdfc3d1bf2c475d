// Waiting for a server that does not answer, on every communication method:
// the wait hook is asked while the transport waits, its Cancel ends the
// wait as a broken connection, a connect to a port that never answers is
// bounded, and a server that trickles bytes still lets the host in.
//
// The hooks here answer by how often they were asked, not by how long the
// wait has taken: in a wait without a bound each question follows a slice
// of waiting in vain, so a slow, loaded machine asks the same questions,
// only later. (Near a bound the last slice is cut short, and questions are
// not counted there.) Times are checked from below only (a bound is not
// given up before it has passed), or, where a bound must end a wait, far
// above what it takes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ipcemu.h"
#include "platform/ipcemu_ipx.h"
#include "platform/ipcemu_nb.h"
#include "platform/ipcemu_np.h"
#include "session/commipx.h"
#include "session/commnb.h"
#include "session/commnp.h"
#include "session/commtcp.h"
#include "session/commwait.h"
#include "session/cuadmin.h"
#include "session/options.h"
#include "session/sess.h"
#include "session/util.h"
#include "tools/testserver/server.h"
#include "tools/testserver/transport.h"
#include "tests/session_periph/method_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* kScenario = R"({
  "server": {"name": "HOSTILE", "level": "2.1"},
  "admins": [{"name": "ADMIN", "password": "SECRET"}],
  "rules": [{"exact": "QUERY ADMIN", "messages": ["KWR0400I Fine."], "returnCode": 0}]
})";

// A hook that answers Cancel at its cancelAt-th question (never when 0),
// counts, and keeps the time each question was told.
struct CountingHook {
  explicit CountingHook(int cancelAt) : cancelAt(cancelAt) {}
  int cancelAt;
  int asked = 0;
  int done = 0;
  std::vector<std::chrono::milliseconds> waited;
  void install() {
    commSetWaitHook(CommWaitHook{[this](std::chrono::milliseconds w) {
                                   waited.push_back(w);
                                   return ++asked == cancelAt ? CommWaitAnswer::Cancel : CommWaitAnswer::Continue;
                                 },
                                 [this] { ++done; }});
  }
};

using periph::Method;

class WaitForServer : public periph::MethodServerTest {
 protected:
  void SetUp() override {
    StartServer(kScenario, {"\\PIPE\\VRTWAIT", "WAITCLIENT", "WAITSERV", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0x2B}, {0x85, 0x23}});
    if (HasFatalFailure()) return;
    poOptions().netbiosTimeout = 0;  // no time-out of its own: only the hook ends a wait
  }
  void TearDown() override {
    commSetWaitHook({});
    commSetWaitSlice(kCommDefaultWaitSlice);
    commSetConnectBound(kCommDefaultConnectBound);
    StopServer();
  }

  void SetFault(testserver::Reply reply, const char* name) {
    server_->update([&](testserver::Scenario& sc) {
      sc.faults = {};
      sc.faults[static_cast<size_t>(reply)] = testserver::faultFromName(name);
    });
  }
};

TEST_P(WaitForServer, CancelEndsTheWaitAsABrokenConnection) {
  // The sign-on's first reply, then a later command's answer, each silent,
  // cut in half or trickled: the hook is asked until it cancels, each time
  // told the time since the episode began, and the transport reports a
  // broken connection. (A wait the cancel did not end would never end.)
  struct Case {
    testserver::Reply reply;
    const char* fault;
  };
  const Case cases[] = {
      {testserver::Reply::IdentifyResp, "silent"}, {testserver::Reply::IdentifyResp, "half"},
      {testserver::Reply::IdentifyResp, "trickle"}, {testserver::Reply::AdmCmdResp, "silent"},
      {testserver::Reply::AdmCmdResp, "half"},     {testserver::Reply::AdmCmdResp, "trickle"},
  };
  for (const Case& c : cases) {
    const bool signOn = c.reply == testserver::Reply::IdentifyResp;
    SCOPED_TRACE(c.fault + std::string(signOn ? " sign-on" : " command"));
    SetFault(c.reply, c.fault);
    SessRecord s;
    Prepare(s);
    ASSERT_EQ(sessInit(s), 0);
    // A command's wait is the only one the hook sees: the sign-on before it
    // is over when the hook comes.
    if (!signOn) {
      ASSERT_EQ(sessOpen(s), 0);
    }
    CountingHook hook(3);
    hook.install();
    int rc = 0;
    {
      CommWaitScope episode;  // as the client holds one around each piece of work
      if (signOn) {
        rc = sessOpen(s);
      } else {
        rc = cuAdmCmd(s, "QUERY ADMIN", 1, 0);
        const uint8_t* body = nullptr;
        size_t n = 0;
        if (rc == 0) rc = cuGetAdmCmdResp(s, body, n);
      }
    }
    commSetWaitHook({});
    EXPECT_LT(rc, 0) << "a cancelled wait is a broken connection";
    EXPECT_EQ(hook.asked, 3) << "asked until it cancels, and not after";
    EXPECT_EQ(hook.done, 1);
    // Told the time since the episode began, however the bytes came: each
    // question follows a slice waited in vain, so the third comes at least
    // three slices in.
    EXPECT_TRUE(std::is_sorted(hook.waited.begin(), hook.waited.end()));
    ASSERT_FALSE(hook.waited.empty());
    EXPECT_GE(hook.waited.back(), 3 * commWaitSlice());
    sessClose(s);
    sessTerminate(s);
  }
}

TEST_P(WaitForServer, AnEndpointThatNeverTakesTheConnectionIsGivenUp) {
  // TCP/IP and IPX/SPX reach a loopback port that never answers; a named
  // pipe has every instance busy; a NetBIOS call never gets its answer.
  PoOptions& o = poOptions();
  o.namedPipeName = "\\PIPE\\VRTHOLE";
  o.netbiosServerName = "HOLESERV";
  const uint8_t holeIpx[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0x2C};
  std::memcpy(o.ipxServerAddress, holeIpx, 10);
  std::string err;
  auto hole = testserver::TcpBlackhole::open(0, &err);
  ASSERT_TRUE(hole) << err;
  std::unique_ptr<ipcemu::NpListener> pipe;
  std::vector<int> pipeClients;
  switch (GetParam().commMethod) {
    case kCommNamedPipes: {
      int e = 0;
      pipe = ipcemu::NpListener::open(o.namedPipeName, 1, &e);
      ASSERT_TRUE(pipe) << e;
      for (int fd; pipeClients.size() < 16 && (fd = ipcemu::npOpen(o.namedPipeName, 0, &e)) >= 0;)
        pipeClients.push_back(fd);
      ASSERT_EQ(e, EAGAIN);
      break;
    }
    case kCommIpxspx: {
      ipcemu::SockaddrIpx a{};
      a.sa_family = ipcemu::kAfIpx;
      std::memcpy(a.sa_netnum, holeIpx, 4);
      std::memcpy(a.sa_nodenum, holeIpx + 4, 6);
      std::memcpy(a.sa_socket, o.ipxSocket, 2);
      ASSERT_EQ(ipcemu::tablePut("ipx", ipcemu::ipxTableKey(a), hole->port()), 0);
      break;
    }
    case kCommNetbios:
      ASSERT_EQ(ipcemu::tablePut("netbios", ipcemu::nbTableKey(o.netbiosServerName), hole->port()), 0);
      break;
    default:
      break;
  }
  // TCP/IP, IPX/SPX and the pipe are given up at the connect bound while a
  // hook waits on; a NetBIOS call, whose set-up has a longer bound of its
  // own, is given up when the hook cancels.
  const bool netbios = GetParam().commMethod == kCommNetbios;
  commSetConnectBound(300ms);
  CountingHook hook(netbios ? 3 : 0);
  hook.install();
  SessRecord s;
  Prepare(s);
  s.serverPort = hole->port();
  ASSERT_EQ(sessInit(s), 0);
  const auto start = Clock::now();
  int rc = 0;
  {
    CommWaitScope episode;
    rc = sessOpen(s);
  }
  const auto took = Clock::now() - start;
  EXPECT_LT(rc, 0);
  if (netbios) {
    EXPECT_EQ(hook.asked, 3);
  } else {
    // Not before the bound; and the bound set, not a longer one, ended it (a
    // limit far above what a loaded machine takes).
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 15s);
  }
  sessTerminate(s);
  for (int fd : pipeClients) ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, WaitForServer,
                         ::testing::Values(Method{kCommTcpip, "TcpIp"}, Method{kCommNamedPipes, "NamedPipes"},
                                           Method{kCommNetbios, "Netbios"}, Method{kCommIpxspx, "IpxSpx"}),
                         periph::MethodName);

class WaitForTcpServer : public WaitForServer {};

TEST_P(WaitForTcpServer, ATrickleFasterThanASliceStillAsksTheHook) {
  // Bytes arrive more often than a slice passes idle: the hook is still
  // asked once a slice has gone by, and can end the wait.
  commSetWaitSlice(400ms);
  SetFault(testserver::Reply::IdentifyResp, "trickle");
  CountingHook hook(1);
  hook.install();
  SessRecord s;
  Prepare(s);
  ASSERT_EQ(sessInit(s), 0);
  int rc = 0;
  {
    CommWaitScope episode;
    rc = sessOpen(s);
  }
  EXPECT_EQ(rc, kTcpFailed);
  ASSERT_EQ(hook.asked, 1);
  EXPECT_GE(hook.waited[0], 400ms);
  EXPECT_EQ(hook.done, 1);
  sessClose(s);
  sessTerminate(s);
}

TEST_P(WaitForTcpServer, ConnectingToAPortThatNeverAnswersIsBounded) {
  // The bound ends the connect whether a hook waits or not; a hook is asked
  // while the connect goes on, and its cancel ends it before the bound.
  std::string err;
  auto hole = testserver::TcpBlackhole::open(0, &err);
  ASSERT_TRUE(hole) << err;
  struct Case {
    const char* what;
    bool hook;
    int cancelAt;
    std::chrono::milliseconds bound;
  };
  const Case cases[] = {{"no hook", false, 0, 300ms},
                        {"a hook that waits", true, 0, 300ms},
                        {"a hook that cancels", true, 2, kCommDefaultConnectBound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commSetConnectBound(c.bound);
    CountingHook hook(c.cancelAt);
    if (c.hook) hook.install();
    SessRecord s;
    Prepare(s);
    s.serverPort = hole->port();
    ASSERT_EQ(sessInit(s), 0);
    const auto start = Clock::now();
    EXPECT_EQ(sessOpen(s), kTcpFailed);
    const auto took = Clock::now() - start;
    if (c.cancelAt == 0) {
      // Not given up before the bound; and the bound set, not the default
      // one, ended it (far below 30 s, far above what a loaded machine takes).
      EXPECT_GE(took, c.bound);
      EXPECT_LT(took, 15s);
    } else {
      EXPECT_EQ(hook.asked, c.cancelAt);
    }
    sessTerminate(s);
    commSetWaitHook({});
  }
}

INSTANTIATE_TEST_SUITE_P(Tcp, WaitForTcpServer, ::testing::Values(Method{kCommTcpip, "TcpIp"}),
                         periph::MethodName);

TEST(CommWait, ACancelHoldsForTheRestOfItsEpisodeOnly) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  int asked = 0, done = 0;
  commSetWaitHook(CommWaitHook{[&](std::chrono::milliseconds) {
                                 ++asked;
                                 return CommWaitAnswer::Cancel;
                               },
                               [&] { ++done; }});
  std::uint8_t b = 0;
  {
    CommWaitScope episode;
    errno = 0;
    EXPECT_EQ(commRecvSome(sv[0], &b, 1), -1);  // nothing comes: asked, cancelled
    EXPECT_EQ(errno, ECANCELED);
    EXPECT_EQ(asked, 1);
    // Later in the same episode nothing waits any more, even what is ready.
    EXPECT_EQ(commWaitFd(sv[0], POLLOUT), -1);
    EXPECT_EQ(commSendAll(sv[0], &b, 1), -1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(done, 0);
  }
  EXPECT_EQ(done, 1);
  // A new episode starts afresh; one that never had to wait is not reported.
  EXPECT_EQ(commWaitFd(sv[0], POLLOUT), 1);
  EXPECT_EQ(commSendAll(sv[1], &b, 1), 0);
  EXPECT_EQ(commRecvSome(sv[0], &b, 1), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(done, 1);
  commSetWaitHook({});
  ::close(sv[0]);
  ::close(sv[1]);
}

}  // namespace
