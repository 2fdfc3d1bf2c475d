// The TCP/IP transport on loopback: buffering in both directions, reads
// larger than the buffer, the peer closing mid-verb, bad addresses, and the
// data dumps that never show a password, nor a command marked secret.
#include "session/commtcp.h"
#include "session/cuadmin.h"
#include "session/cucommon.h"
#include "session/options.h"
#include "session/trace.h"
#include "session/verb.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A one-connection loopback peer running `script` on the accepted socket.
class Peer {
 public:
  // Binding and listening are done before the thread starts, so port() is valid as soon as the
  // constructor returns and a client may connect before accept is reached. The socket closes when
  // the script returns, which the client sees as the end of the stream.
  explicit Peer(std::function<void(int)> script) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    EXPECT_EQ(0, ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a));
    EXPECT_EQ(0, ::listen(listen_, 1));
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, script] {
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd >= 0) {
        script(fd);
        ::close(fd);
      }
    });
  }
  // A joinable std::thread must not be destroyed, and a test may have called join() already, hence
  // the check. Joining waits for accept and the script, so the test has to connect to the peer
  // first.
  ~Peer() {
    if (thread_.joinable()) thread_.join();
    ::close(listen_);
  }
  uint16_t port() const { return port_; }
  // Needed before a test reads anything the script writes, as the script runs on the other thread.
  void join() { thread_.join(); }

 private:
  int listen_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

// recv may deliver less than was asked for, so this loops until n bytes are in. It returns false
// when the stream ends or fails first.
bool readAll(int fd, uint8_t* p, size_t n) {
  while (n) {
    ssize_t r = ::recv(fd, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// Gives up quietly when the client is gone. MSG_NOSIGNAL turns that case into an error return,
// where SIGPIPE would end the whole test program.
void writeAll(int fd, const Bytes& b) {
  size_t done = 0;
  while (done < b.size()) {
    ssize_t r = ::send(fd, b.data() + done, b.size() - done, MSG_NOSIGNAL);
    if (r <= 0) return;
    done += static_cast<size_t>(r);
  }
}

// The buffer size is a process-wide option, so the fixture saves it and puts it back after each
// test.
class TcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = poOptions().tcpBuffSize;
    s.commMethod = kCommTcpip;
    s.serverAddress = "127.0.0.1";
  }
  void TearDown() override {
    sessClose(s);
    sessTerminate(s);
    poOptions().tcpBuffSize = saved_;
  }
  // Init and the transport's open only (no sign-on).
  int connect(uint16_t port) {
    s.serverPort = port;
    int rc = sessInit(s);
    if (rc) return rc;
    rc = TcpOpen(s);
    // sessOpen is bypassed here, so the state it would leave must be set by hand before verbs can
    // be sent.
    if (rc == 0) s.state = sOpened;
    return rc;
  }
  SessRecord s;
  int saved_ = 0;
};

TEST_F(TcpTest, LargeReadAndReadFlushesWrites) {
  poOptions().tcpBuffSize = 1024;
  Bytes big(5000);
  // The factor 13 is odd, so the pattern runs through all 256 byte values before repeating, and a
  // lost or doubled 700-byte piece shifts it visibly.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13);
  Bytes got(4);
  Peer peer([&](int fd) {
    readAll(fd, got.data(), 4);  // arrives only because the read flushed it
    Bytes v(4 + big.size());
    verbPutHeader(v.data(), kVerbAdmCmdResp, static_cast<uint32_t>(v.size()));
    std::memcpy(v.data() + 4, big.data(), big.size());
    // In small pieces, so the client needs many recv calls.
    for (size_t at = 0; at < v.size(); at += 700)
      writeAll(fd, Bytes(v.begin() + at, v.begin() + std::min(v.size(), at + 700)));
  });
  ASSERT_EQ(0, connect(peer.port()));
  uint8_t ping[4];
  verbPutHeader(ping, kVerbPing, 4);
  // The 4 bytes stay in the 1024-byte buffer. If the receive below did not push them out, the peer
  // would wait for the ping and the client for the answer, forever.
  ASSERT_EQ(0, sessSendVerb(s, ping));
  size_t len = 0;
  ASSERT_EQ(0, sessRecvVerb(s, &len));
  EXPECT_EQ(len, 5004u);
  EXPECT_EQ(Bytes(s.verbBuffer + 4, s.verbBuffer + len), big);
  peer.join();
  EXPECT_EQ(got, Bytes(ping, ping + 4));
}

TEST_F(TcpTest, WritesWaitUntilTheBufferFillsOrAFlush) {
  poOptions().tcpBuffSize = 512;
  std::vector<Bytes> chunks;
  // The loop stops at 1504 bytes, the large verb plus the ping. Waiting for the client to close
  // instead would hang peer.join(), since the session is closed only in TearDown.
  Peer peer([&](int fd) {
    uint8_t buf[4096];
    ssize_t n;
    size_t total = 0;
    while (total < 1500 + 4 && (n = ::recv(fd, buf, sizeof buf, 0)) > 0) total += static_cast<size_t>(n);
    chunks.push_back(Bytes(total));
  });
  ASSERT_EQ(0, connect(peer.port()));
  Bytes v(1500);
  verbPutHeader(v.data(), kVerbAdmCmd, 1500);
  ASSERT_EQ(0, sessSendVerb(s, v.data()));
  auto* a = dynamic_cast<TcpArea*>(s.comm.get());
  ASSERT_NE(a, nullptr);
  // 1500 bytes fill the 512-byte buffer twice and leave 476. The ping brings that to 480, still
  // below 512, so only the explicit flush can send the rest.
  EXPECT_EQ(a->sendUsed, 1500u - 1024u);  // two full buffers went out
  uint8_t ping[4];
  verbPutHeader(ping, kVerbPing, 4);
  ASSERT_EQ(0, sessSendVerb(s, ping));
  ASSERT_EQ(0, sessFlushVerb(s));
  EXPECT_EQ(a->sendUsed, 0u);
  peer.join();
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].size(), 1504u);
}

TEST_F(TcpTest, PeerClosingMidVerbIsMinus50AndClosesTheSession) {
  // The header declares 0x0020 = 32 bytes, but only 7 are sent before the close.
  Peer peer([](int fd) { writeAll(fd, {0x00, 0x20, 0xF1, 0xA5, 1, 2, 3}); });
  ASSERT_EQ(0, connect(peer.port()));
  EXPECT_EQ(kTcpFailed, sessRecvVerb(s));
  EXPECT_TRUE(s.errorFlag);
  EXPECT_EQ(s.state, sInit);
  EXPECT_EQ(s.comm, nullptr);
  uint8_t ping[4];
  verbPutHeader(ping, kVerbPing, 4);
  // With the transport released and the state back at sInit, a later send is refused as a protocol
  // error and not tried on a null area.
  EXPECT_EQ(kSessProtocol, sessSendVerb(s, ping));
}

TEST_F(TcpTest, WritingToAClosedPeerFailsWithoutASignal) {
  Peer peer([](int) {});
  ASSERT_EQ(0, connect(peer.port()));
  // Makes sure the peer's end is closed before the first write.
  peer.join();
  Bytes v(20000);
  verbPutHeader(v.data(), kVerbAdmCmd, 20000);
  int rc = 0;
  // The kernel may still accept the first writes to a closed peer, as the reset comes back later,
  // so several tries are allowed. The loop stops at the first failure, because one more send on
  // the closed session would replace kTcpFailed with another code.
  for (int i = 0; i < 50 && rc == 0; ++i) {
    rc = sessSendVerb(s, v.data());
    if (rc == 0) rc = sessFlushVerb(s);
  }
  EXPECT_EQ(rc, kTcpFailed);
  EXPECT_EQ(s.comm, nullptr);
}

TEST_F(TcpTest, AddressesAndRefusedConnections) {
  uint32_t a = 0;
  EXPECT_EQ(0, GetHostnameOrNumber("127.0.0.1", a));
  EXPECT_EQ(a, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(0, GetHostnameOrNumber("localhost", a));
  EXPECT_EQ(-1, GetHostnameOrNumber("", a));
  // The .invalid domain is reserved, so no resolver should find this name.
  s.serverAddress = "no-such-host.invalid";
  ASSERT_EQ(0, sessInit(s));
  EXPECT_EQ(kTcpBadAddress, sessOpen(s));
  EXPECT_EQ(s.comm, nullptr);
  EXPECT_EQ(s.state, sInit);

  // A port with nobody listening.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 in the zeroed struct, so bind picks a free one. Once the probe is closed,
  // that number refuses connections.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  socklen_t len = sizeof sa;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(probe);
  s.serverAddress = "127.0.0.1";
  s.serverPort = ntohs(sa.sin_port);
  // No new sessInit is needed, because the failed open above left the session in sInit.
  EXPECT_EQ(kTcpFailed, sessOpen(s));
  EXPECT_EQ(s.comm, nullptr);
}

TEST_F(TcpTest, DumpsShowHeadersOnlyOfSecretVerbs) {
  TraceCapture cap({TR_COMMDETAIL, TR_COMMFULL, TR_VERBADMIN, TR_VERBINFO, TR_SESSVERB});
  Bytes received;
  Peer peer([&](int fd) {
    uint8_t buf[256];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) received.insert(received.end(), buf, buf + n);
  });
  ASSERT_EQ(0, connect(peer.port()));
  const char* pw = "PLAINPW1NEWPW22";
  // A 12-byte fixed part and the two passwords, 8 and 7 bytes long.
  Bytes v(12 + 15);
  verbPutHeader(v.data(), kVerbVerUpd, static_cast<uint32_t>(v.size()));
  std::memcpy(v.data() + 12, pw, 15);
  ASSERT_EQ(0, sessSendVerb(s, v.data()));
  // An ordinary command serves as the counter-check: its text must appear, or the missing
  // passwords would prove nothing.
  AdmCmdFields cmd{"Q STATUS", 1, 0};
  Bytes c(64);
  c.resize(verbEncodeAdmCmd(cmd, kCodePageAscii, nullptr, c.data(), c.size()));
  ASSERT_EQ(0, sessSendVerb(s, c.data()));
  // A command that carries a password (on a session without the challenge,
  // so not enciphered): neither traced nor dumped beyond its header.
  const std::string secret = "Reg A J SECRETPW";
  ASSERT_EQ(0, cuAdmCmd(s, secret, 1, 0, true));
  // The order matters: the peer reads until the client closes, so closing must come before join,
  // and join before received is examined.
  sessClose(s);
  peer.join();
  const std::string text = cap.text();
  EXPECT_EQ(text.find("PLAINPW1"), std::string::npos) << text;
  EXPECT_EQ(text.find("NEWPW"), std::string::npos) << text;
  EXPECT_EQ(text.find("SECRETPW"), std::string::npos) << text;
  EXPECT_EQ(text.find("Reg A"), std::string::npos) << text;
  EXPECT_NE(text.find("Q STATUS"), std::string::npos) << text;
  // The size is still traced: 10 bytes of fixed part and 16 of text make 26, of which the 22 after
  // the header are withheld.
  EXPECT_NE(text.find("TcpWrite: " + std::to_string(10 + secret.size()) + " bytes"), std::string::npos) << text;
  // Of the command's verb only its 4-byte header is dumped.
  EXPECT_NE(text.find("TcpWrite: " + std::to_string(6 + secret.size()) + " bytes not shown"), std::string::npos)
      << text;
  const std::string sent(received.begin(), received.end());
  EXPECT_NE(sent.find(secret), std::string::npos);  // the server gets it all
  // 27 bytes for the password change, 18 for the query, 26 for the secret command and 4 for the
  // closing verb.
  EXPECT_EQ(received.size(), v.size() + c.size() + 10 + secret.size() + 4);  // and SignOff
}

}  // namespace
