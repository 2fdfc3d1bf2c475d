// Every communication method end to end against the test server: sign-on
// with the DES challenge, a query answered with rows, and a connection the
// server drops. TCP/IP runs the same test as the reference.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ipcemu.h"
#include "session/commipx.h"
#include "session/commnb.h"
#include "session/commnp.h"
#include "session/cuadmin.h"
#include "session/options.h"
#include "session/sess.h"
#include "session/util.h"
#include "tools/testserver/server.h"
#include "tools/testserver/transport.h"
#include "tests/session_periph/method_fixture.h"

namespace {

const char* kScenario = R"({
  "server": {"name": "PERIPH", "level": "2.1", "authentication": true},
  "admins": [{"name": "ADMIN", "password": "SECRET"}],
  "dropAfterCommands": 2,
  "rules": [
    {"exact": "QUERY ADMIN",
     "table": {"title": "Administrators",
               "columns": [{"id": 1, "type": 1, "name": "Name"}, {"id": 2, "type": 2, "name": "Days"}],
               "rows": [["ADMIN", 1], ["HELPER", 2], ["OPERATOR", 3]]},
     "returnCode": 0}
  ]
})";

// What a query's response items held.
struct Answer {
  bool complete = false;
  bool bad = false;
  int rows = 0;
  std::vector<std::string> texts;  // type-1 cells, in order
  int returnCode = -1;
};

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Parses the response items gathered so far; incomplete input leaves
// complete false.
Answer parse(const std::vector<uint8_t>& b) {
  Answer a;
  size_t i = 0;
  auto need = [&](size_t n) { return i + n <= b.size(); };
  while (need(1)) {
    const uint8_t type = b[i++];
    if (type == 1) {
      if (!need(2)) return a;
      const size_t n = be16(&b[i]);
      if (!need(2 + n)) return a;
      i += 2 + n;
    } else if (type == 2) {
      if (!need(4)) return a;
      const size_t cols = be16(&b[i]);
      const size_t title = be16(&b[i + 2]);
      i += 4;
      if (!need(title)) return a;
      i += title;
      for (size_t c = 0; c < cols; ++c) {
        if (!need(5)) return a;
        const size_t name = be16(&b[i + 3]);
        i += 5;
        if (!need(name)) return a;
        i += name;
      }
      for (;;) {
        if (!need(6)) return a;
        if (b[i] == 255) {
          i += 6;
          break;
        }
        for (size_t c = 0; c < cols; ++c) {
          if (!need(6)) return a;
          const uint8_t cellType = b[i];
          const size_t len = be16(&b[i + 4]);
          i += 6;
          if (!need(len)) return a;
          if (cellType == 1) a.texts.emplace_back(reinterpret_cast<const char*>(&b[i]), len);
          i += len;
        }
        ++a.rows;
      }
    } else if (type == 255) {
      if (!need(6)) return a;
      a.returnCode = be16(&b[i]);
      a.complete = true;
      return a;
    } else if (type != 3) {
      a.bad = true;
      return a;
    }
  }
  return a;
}

// Sends a command and reads its whole answer; rc is the first failure.
int query(SessRecord& s, const char* text, Answer* out) {
  int rc = cuAdmCmd(s, text, 1, 0);
  if (rc != 0) return rc;
  std::vector<uint8_t> stream;
  for (int pieces = 0; pieces < 100; ++pieces) {
    const uint8_t* body = nullptr;
    size_t len = 0;
    rc = cuGetAdmCmdResp(s, body, len);
    if (rc != 0) return rc;
    stream.insert(stream.end(), body, body + len);
    *out = parse(stream);
    if (out->complete || out->bad) return 0;
  }
  return -1;
}

using periph::Method;

class TransportEndToEnd : public periph::MethodServerTest {
 protected:
  void SetUp() override {
    StartServer(kScenario, {"\\PIPE\\VRTE2E", "E2ECLIENT", "E2ESERV", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0x2A}, {0x85, 0x22}});
    if (HasFatalFailure()) return;
    poOptions().netbiosTimeout = 5;
    Prepare(s_);
    s_.clientType = 1;
  }
  void TearDown() override {
    sessClose(s_);
    sessTerminate(s_);
    StopServer();
  }

  SessRecord s_;
};

TEST_P(TransportEndToEnd, SignOnQueryAndDroppedConnection) {
  ASSERT_EQ(sessInit(s_), 0);
  ASSERT_EQ(sessOpen(s_), 0);
  EXPECT_EQ(s_.state, sSignedOn);
  EXPECT_TRUE(s_.encrypted);
  EXPECT_EQ(s_.serverName, "PERIPH");

  Answer a;
  ASSERT_EQ(query(s_, "QUERY ADMIN", &a), 0);
  ASSERT_TRUE(a.complete);
  EXPECT_EQ(a.returnCode, 0);
  EXPECT_EQ(a.rows, 3);
  EXPECT_EQ(a.texts, (std::vector<std::string>{"ADMIN", "HELPER", "OPERATOR"}));
  // The server has it at once; the limit only ends a failing test.
  ASSERT_TRUE(server_->waitForCommands(1, std::chrono::seconds(60)));
  EXPECT_EQ(server_->commands().at(0).text, "QUERY ADMIN");
  EXPECT_TRUE(server_->commands().at(0).encrypted);

  // The server drops the connection on the second command.
  const int rc = query(s_, "QUERY ADMIN", &a);
  EXPECT_LT(rc, 0) << "a lost connection is a transport failure";
  EXPECT_TRUE(s_.errorFlag);
  EXPECT_EQ(sessClose(s_), 0);

  // A new session over the same transport works again.
  ASSERT_EQ(sessOpen(s_), 0);
  ASSERT_EQ(query(s_, "QUERY ADMIN", &a), 0);
  EXPECT_EQ(a.rows, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, TransportEndToEnd,
                         ::testing::Values(Method{kCommTcpip, "TcpIp"}, Method{kCommNamedPipes, "NamedPipes"},
                                           Method{kCommNetbios, "Netbios"}, Method{kCommIpxspx, "IpxSpx"}),
                         periph::MethodName);

}  // namespace
