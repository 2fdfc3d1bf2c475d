// The named-pipe, NetBIOS and IPX/SPX transports on their own, against
// small servers on the emulated transports.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/ipcemu.h"
#include "platform/ipcemu_ipx.h"
#include "platform/ipcemu_nb.h"
#include "platform/ipcemu_np.h"
#include "session/commipx.h"
#include "session/commnb.h"
#include "session/commnp.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "tests/testdirs.h"

namespace {

// Drives the named-pipe, NetBIOS and IPX/SPX transports directly through a session record, with
// the test itself playing the server on the emulated transports. Reading the server's socket shows
// which bytes have really left the client and which still wait in its buffer. The fixtures set the
// emulation's base folder and the options before a listener or an open uses them, and the derived
// ones apply their own values after the base has restored the defaults. A helper thread plays the
// server wherever the client call blocks until the other side acts.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Blocks until all n bytes have arrived; a connection that ends earlier gives the marker "<eof>",
// which then shows up in the failed comparison.
std::string readSome(int fd, std::size_t n) {
  std::string s(n, '\0');
  if (ipcemu::readExact(fd, s.data(), n) != 1) return "<eof>";
  return s;
}

class Transports : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrt-periph-tr-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Listeners and clients find each other through this folder, so it is set before either side
    // opens.
    ipcemu::setBaseDir(dir_ + "/ipc");
    poSetDefaults();
  }
  void TearDown() override {
    // Reached with a connection still open when a test stops at a failed assertion or does not
    // close; the method's own close function then releases it.
    if (s.comm) {
      const SessTransport* t = sessFindTransport(s.commMethod);
      if (t) t->close(s);
    }
    ipcemu::setBaseDir("");
    poSetDefaults();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
  SessRecord s;
};

// ---- named pipes ------------------------------------------------------------

TEST_F(Transports, PipeOpenFailures) {
  poOptions().namedPipeName = "\\PIPE\\NOBODY";
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(NpOpen(s), kNpFailed);
  poOptions().namedPipeName = "\\\\SERVER\\PIPE\\VRTSERV";
  EXPECT_EQ(NpOpen(s), kNpFailed);
  // Not after the busy wait: a bound far above what a loaded machine takes.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(ipcemu::kNpBusyWaitMs / 2));
  EXPECT_FALSE(s.comm);
}

TEST_F(Transports, PipeReadsAcrossMessagesAndSeesTheServerGo) {
  int err = 0;
  auto l = ipcemu::NpListener::open("\\PIPE\\VRTSERV", 2, &err);
  ASSERT_TRUE(l);
  // The open returns before the server has accepted, which is why one thread can play both sides
  // here.
  ASSERT_EQ(NpOpen(s), 0);  // the default name
  const int srv = l->acceptFd();
  ASSERT_GE(srv, 0);

  ASSERT_EQ(NpWrite(s, reinterpret_cast<const uint8_t*>("verb"), 4), 0);
  EXPECT_EQ(readSome(srv, 4), "verb");  // writes go straight to the pipe

  std::thread server([srv] {
    ipcemu::writeAll(srv, "first", 5);
    // The pause lets the two pieces arrive apart, so the single read must go on after 5 bytes
    // until it has all 11.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ipcemu::writeAll(srv, "second", 6);
  });
  uint8_t buf[11] = {};
  ASSERT_EQ(NpRead(s, buf, 11), 0);
  server.join();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 11), "firstsecond");

  ::close(srv);
  EXPECT_EQ(NpRead(s, buf, 1), kNpFailed);
  EXPECT_EQ(NpWrite(s, buf, 1), kNpFailed);  // a failure, not a signal
  // Closing still succeeds after the server has gone, and it clears the connection from the
  // record.
  EXPECT_EQ(NpClose(s), 0);
  EXPECT_FALSE(s.comm);
}

// ---- NetBIOS ------------------------------------------------------------------

// A NetBIOS-over-TCP server written by hand, for framing the emulation's
// own server never sends.
class RawNbServer {
 public:
  // Listens on a loopback port and enters that port in the emulation's name table, which is how a
  // client calling this name gets here.
  explicit RawNbServer(const std::string& name) {
    int err = 0;
    listen_ = ipcemu::listenLoopbackTcp(&port_, 4, &err);
    ipcemu::tablePut("netbios", ipcemu::nbTableKey(name), port_);
  }
  ~RawNbServer() {
    if (conn_ >= 0) ::close(conn_);
    if (listen_ >= 0) ::close(listen_);
  }
  // Accepts the call and answers it positively.
  bool accept() {
    conn_ = ::accept(listen_, nullptr, nullptr);
    // A session request is 72 bytes: a 4-byte header and two encoded names of 34 bytes each. It is
    // read whole so that none of it is later taken for a message; 0x82 is the positive response.
    uint8_t req[72];
    if (conn_ < 0 || ipcemu::readExact(conn_, req, sizeof req) != 1) return false;
    const uint8_t ok[4] = {0x82, 0, 0, 0};
    return ipcemu::writeAll(conn_, ok, 4);
  }
  // Frames the data as a session message: type 0, flags 0 and a big-endian 16-bit length, so 3000
  // bytes give 0x0B, 0xB8. Data must stay below 65536 bytes.
  bool message(const std::string& data) {
    uint8_t h[4] = {0, 0, static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size())};
    return ipcemu::writeAll(conn_, h, 4) && ipcemu::writeAll(conn_, data.data(), data.size());
  }
  std::string nextMessage() {
    uint8_t h[4];
    if (ipcemu::readExact(conn_, h, 4) != 1) return "<eof>";
    // The length is in the last two header bytes: 0x01, 0xC4 gives 256 + 196 = 452.
    return readSome(conn_, static_cast<std::size_t>((h[2] << 8) | h[3]));
  }
  int conn() const { return conn_; }

 private:
  int listen_ = -1;
  int conn_ = -1;
  uint16_t port_ = 0;
};

class NetbiosTransport : public Transports {
 protected:
  void SetUp() override {
    // Comes first because the base restores the default options and would undo the values set
    // below.
    Transports::SetUp();
    s.commMethod = kCommNetbios;
    poOptions().netbiosName = "NBCLIENT";
    poOptions().netbiosServerName = "NBSERVER";
    // Small enough that the tests' 2500 and 3000-byte transfers need several buffers.
    poOptions().netbiosBufferSize = 1024;
    poOptions().netbiosTimeout = 5;
  }
  void TearDown() override {
    // The session is closed before the transport is ended, and both happen before the base removes
    // the folder.
    if (netbiosState(s) == kNbStateOpen) NetbiosClose(s);
    NetbiosTerm(s);
    Transports::TearDown();
  }
  int open(RawNbServer& srv) {
    int rc = -1;
    // The open waits for the server's positive answer, so the accept needs its own thread. The
    // join waits for that accept, so this helper suits only opens that reach srv.
    std::thread t([&] { srv.accept(); });
    rc = NetbiosOpen(s);
    t.join();
    return rc;
  }
};

TEST_F(NetbiosTransport, StatesAreChecked) {
  uint8_t b[4] = {};
  EXPECT_EQ(NetbiosOpen(s), kNbBadState);  // before Init
  EXPECT_EQ(NetbiosRead(s, b, 4), kNbBadState);
  EXPECT_EQ(NetbiosWrite(s, b, 4), kNbBadState);
  EXPECT_EQ(NetbiosFlush(s), kNbBadState);
  EXPECT_EQ(NetbiosClose(s), kNbBadState);
  ASSERT_EQ(NetbiosInit(s), 0);
  EXPECT_EQ(netbiosState(s), kNbStateReady);
  // Init alone is not enough for a read; the session must be open.
  EXPECT_EQ(NetbiosRead(s, b, 4), kNbBadState);
}

TEST_F(NetbiosTransport, NameProblemsAtOpen) {
  ASSERT_EQ(NetbiosInit(s), 0);
  EXPECT_EQ(NetbiosOpen(s), kNbNameProblem);  // no server of that name (20)
  // The local name is taken by a server elsewhere (22).
  int err = 0;
  // Held until the end of the test, so the client's own name stays taken during the next open.
  auto other = ipcemu::NbListener::open("NBCLIENT", &err);
  ASSERT_TRUE(other);
  EXPECT_EQ(NetbiosOpen(s), kNbNameProblem);
  // A failed open leaves the transport ready, so another open may follow without a new Init.
  EXPECT_EQ(netbiosState(s), kNbStateReady);
  poOptions().lanAdapter = 5;  // no such adapter: RESET fails
  EXPECT_EQ(NetbiosOpen(s), kNbFailed);
  EXPECT_FALSE(s.comm);
}

TEST_F(NetbiosTransport, WriteKeepsUnreadReceivedBytes) {
  RawNbServer srv("NBSERVER");
  ASSERT_EQ(NetbiosInit(s), 0);
  ASSERT_EQ(open(srv), 0);
  EXPECT_EQ(netbiosState(s), kNbStateOpen);

  // One 8-byte message is read in two halves, leaving "BBBB" in the client while the write below
  // is buffered.
  ASSERT_TRUE(srv.message("AAAABBBB"));
  uint8_t b[8] = {};
  ASSERT_EQ(NetbiosRead(s, b, 4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "AAAA");
  ASSERT_EQ(NetbiosWrite(s, reinterpret_cast<const uint8_t*>("zz"), 2), 0);  // waits in the buffer
  ASSERT_EQ(NetbiosRead(s, b, 4), 0);                                         // flushes first
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), "BBBB");
  EXPECT_EQ(srv.nextMessage(), "zz");

  // A write larger than the buffer goes out as full buffers.
  const std::string big(2500, 'q');
  // 2500 bytes are 1024 + 1024 + 452; the last part stays in the buffer until the flush.
  ASSERT_EQ(NetbiosWrite(s, reinterpret_cast<const uint8_t*>(big.data()), big.size()), 0);
  ASSERT_EQ(NetbiosFlush(s), 0);
  EXPECT_EQ(srv.nextMessage(), std::string(1024, 'q'));
  EXPECT_EQ(srv.nextMessage(), std::string(1024, 'q'));
  EXPECT_EQ(srv.nextMessage(), std::string(452, 'q'));

  // A read longer than one message takes the next one too.
  ASSERT_TRUE(srv.message("12"));
  ASSERT_TRUE(srv.message("345"));
  ASSERT_EQ(NetbiosRead(s, b, 5), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 5), "12345");

  // An empty message is refused; so is a session the server ended.
  ASSERT_TRUE(srv.message(""));
  EXPECT_EQ(NetbiosRead(s, b, 1), kNbBadState);
  ::shutdown(srv.conn(), SHUT_RDWR);
  EXPECT_EQ(NetbiosRead(s, b, 1), kNbBadState);
  // The refused reads did not close the session: the close is still accepted and brings the state
  // back to ready.
  EXPECT_EQ(NetbiosClose(s), 0);
  EXPECT_EQ(netbiosState(s), kNbStateReady);
}

// A message longer than the transfer buffer comes in several RECEIVEs, all
// but the last "incomplete": that is no failure, and the error log stays
// empty; a session the server ended is logged.
TEST_F(NetbiosTransport, IncompleteReceivesAreNotLoggedAsFailures) {
  const std::string log = dir_ + "/vrterror.log";
  const std::string repository = vrt::testdirs::binDir() + "/vrcameng.txt";
  ASSERT_EQ(NLInit(repository.c_str(), 10, log.c_str()), 0);
  RawNbServer srv("NBSERVER");
  ASSERT_EQ(NetbiosInit(s), 0);
  ASSERT_EQ(open(srv), 0);
  // With the 1024-byte buffer this arrives as 1024 + 1024 + 952, so the first two RECEIVEs are
  // incomplete.
  const std::string answer(3000, 'm');
  ASSERT_TRUE(srv.message(answer));
  std::string got(answer.size(), '\0');
  ASSERT_EQ(NetbiosRead(s, reinterpret_cast<uint8_t*>(got.data()), got.size()), 0);
  EXPECT_EQ(got, answer);
  // readAll also gives "" for a file that does not exist, so a log that was never created passes
  // too.
  EXPECT_EQ(readAll(log), "");

  ::shutdown(srv.conn(), SHUT_RDWR);
  uint8_t b[1];
  EXPECT_EQ(NetbiosRead(s, b, 1), kNbBadState);
  const std::string logged = readAll(log);
  EXPECT_NE(logged.find("osNetbios(): netbios command failed"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("incomplete"), std::string::npos) << logged;
  // The log's folder goes with the test.
  NLInit(repository.c_str(), 10, "");
  NLTerm();
}

TEST_F(NetbiosTransport, SilentServerTimesOutAfterNineteenReceives) {
  poOptions().netbiosTimeout = 1;  // each RECEIVE waits one second
  // Lives to the end of the test and keeps the connection open without sending, so the read meets
  // silence and not an ended session.
  RawNbServer srv("NBSERVER");
  ASSERT_EQ(NetbiosInit(s), 0);
  ASSERT_EQ(open(srv), 0);
  uint8_t b[1];
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(NetbiosRead(s, b, 1), kNbTimedOut);
  const auto waited = std::chrono::steady_clock::now() - t0;
  // Nineteen waits of one second take about 19 seconds. Eighteen would end near 18 and fall short
  // of this bound; the upper one is wide to allow for a loaded machine.
  EXPECT_GE(waited, std::chrono::milliseconds(18500));
  EXPECT_LT(waited, std::chrono::seconds(40));
}

TEST(NetbiosText, ErrorTexts) {
  EXPECT_STREQ(NetbiosErrorText(0), "The operation succeeded.");
  EXPECT_STREQ(NetbiosErrorText(20), "The system did not find the name that was called.");
  EXPECT_STREQ(NetbiosErrorText(255), "An asynchronous operation is not yet finished.");
  // A code without a text of its own gets the fallback text.
  EXPECT_STREQ(NetbiosErrorText(2), "Unknown netbios error.");
}

// ---- IPX/SPX --------------------------------------------------------------------

class IpxTransport : public Transports {
 protected:
  void SetUp() override {
    Transports::SetUp();
    s.commMethod = kCommIpxspx;
    const uint8_t addr[10] = {0, 0, 0, 2, 0, 0, 0, 0, 0, 7};
    std::memcpy(poOptions().ipxServerAddress, addr, 10);
    // Kept tiny so that a few letters are enough to fill the buffer.
    poOptions().ipxBufferSize = 16;
    // The 10-byte address is 4 bytes of network (0,0,0,2) followed by 6 of node (0,0,0,0,0,7).
    // Listener and client options take the same bytes and the same socket, so that they meet.
    std::memcpy(a_.sa_netnum, addr, 4);
    std::memcpy(a_.sa_nodenum, addr + 4, 6);
    std::memcpy(a_.sa_socket, poOptions().ipxSocket, 2);
    a_.sa_family = ipcemu::kAfIpx;
  }
  ipcemu::SockaddrIpx a_{};
};

TEST_F(IpxTransport, ConnectFailures) {
  ASSERT_EQ(IpxInit(s), 0);
  // Nobody has entered this address in the table yet, so there is no port to connect to.
  EXPECT_EQ(IpxOpen(s), kIpxUnreachable);
  int err = 0;
  auto l = ipcemu::IpxListener::open(a_, &err);
  ASSERT_TRUE(l);
  const uint16_t port = l->port();
  l.reset();
  // The listener is gone but its old port is entered again by hand: the address resolves, nothing
  // listens there, and the open reports a refusal instead of an unreachable address.
  ASSERT_EQ(ipcemu::tablePut("ipx", ipcemu::ipxTableKey(a_), port), 0);
  EXPECT_EQ(IpxOpen(s), kIpxRefused);
  EXPECT_FALSE(s.comm);
  EXPECT_EQ(IpxEnd(s), 0);
}

TEST_F(IpxTransport, BufferingAndReads) {
  int err = 0;
  auto l = ipcemu::IpxListener::open(a_, &err);
  ASSERT_TRUE(l);
  ASSERT_EQ(IpxInit(s), 0);
  ASSERT_EQ(IpxOpen(s), 0);
  const int srv = l->acceptFd();
  ASSERT_GE(srv, 0);

  // Nothing leaves before the buffer fills, a flush or a read.
  ASSERT_EQ(IpxWrite(s, reinterpret_cast<const uint8_t*>("hello"), 5), 0);
  // A result of 0 means that nothing became readable within the 100 ms.
  EXPECT_EQ(ipcemu::waitFd(srv, POLLIN, 100), 0);
  // 5 + 20 bytes: one full buffer of 16 goes out, 9 wait.
  ASSERT_EQ(IpxWrite(s, reinterpret_cast<const uint8_t*>("abcdefghijklmnopqrst"), 20), 0);
  // "hello" and the first 11 letters make up the 16 bytes; "lmnopqrst" stays behind.
  EXPECT_EQ(readSome(srv, 16), "helloabcdefghijk");
  EXPECT_EQ(ipcemu::waitFd(srv, POLLIN, 100), 0);

  // The read blocks until all 5 bytes are there, so the server runs beside it. It answers only
  // after receiving the 9 waiting bytes, which proves that the read flushes before it waits; the
  // pause splits the answer into 2 + 3 bytes.
  std::thread server([srv] {
    std::string got = readSome(srv, 9);  // the read flushed it first
    if (got == "lmnopqrst") {
      ipcemu::writeAll(srv, "ab", 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ipcemu::writeAll(srv, "cde", 3);
    }
  });
  uint8_t b[5] = {};
  ASSERT_EQ(IpxRead(s, b, 5), 0);
  server.join();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 5), "abcde");

  ::close(srv);
  // The server's end is closed, so a read that still needs a byte fails instead of waiting.
  EXPECT_EQ(IpxRead(s, b, 1), kIpxFailed);
  EXPECT_EQ(IpxClose(s), 0);
  EXPECT_FALSE(s.comm);
}

TEST(PeriphTransports, RegisteredInTableOrder) {
  commRegisterPeriphTransports();
  // Registering again must leave the lookups below correct, since a process that runs several
  // fixtures may register more than once.
  commRegisterPeriphTransports();
  ASSERT_NE(sessFindTransport(kCommNamedPipes), nullptr);
  EXPECT_EQ(sessFindTransport(kCommNamedPipes)->open, &NpOpen);
  EXPECT_EQ(sessFindTransport(kCommNetbios)->read, &NetbiosRead);
  EXPECT_EQ(sessFindTransport(kCommIpxspx)->term, &IpxEnd);
  // Adding the other methods must leave TCP/IP findable under its own number.
  EXPECT_EQ(sessFindTransport(kCommTcpip)->method, kCommTcpip);
}

}  // namespace
