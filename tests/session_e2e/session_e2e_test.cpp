// The client's session layer against the test server over loopback TCP/IP:
// sign-on with and without the DES challenge in ASCII and EBCDIC,
// enciphered administrative commands and their answers, the password
// change, and every fault the server can put on a reply.

#include "tools/testserver/server.h"

#include "session/cuadmin.h"
#include "session/cucommon.h"
#include "session/cutxn.h"
#include "session/sess.h"
#include "session/verb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace testserver;
using namespace std::chrono_literals;

namespace {

// Each account stands for one sign-on outcome: ADMIN signs on plainly, AGED is refused until its
// password is changed, and STUCK has every change voted down with reason 0. The rules give a short
// answer to compare byte for byte, a 50000-row answer in which {n} becomes the row number, and a
// command that fails with 11. The tests quote these values, so a change here must be made there
// too.
const char* kScenario = R"({
  "server": {"name": "E2E", "level": "2.1"},
  "admins": [
    {"name": "ADMIN", "password": "ADMIN"},
    {"name": "AGED", "password": "OLDPASS", "expired": true},
    {"name": "STUCK", "password": "PW", "passwordChangeAnswer": {"vote": 2, "reason": 0}}
  ],
  "rules": [
    {"exact": "QUERY ADMIN", "messages": [{"number": 1, "severity": "I", "text": "Admins: *?[]"}],
     "table": {"title": "Administrators", "columns": [{"id": 1, "type": 1, "name": "Name"}, {"id": 2, "type": 2}],
               "rows": [["ADMIN", 1], ["OTHER", 2]]}, "returnCode": 0},
    {"exact": "BIG", "table": {"columns": [{"id": 1, "type": 1}], "rows": [["row {n} of many"]], "repeat": 50000}},
    {"prefix": "FAIL", "messages": [{"number": 2034, "severity": "E", "text": "FAIL: no match."}], "returnCode": 11}
  ]
})";

struct Client {
  SessRecord s;
  std::string password;
  explicit Client(uint16_t port, const std::string& name = "admin", const std::string& pw = "admin",
                  uint8_t type = kSessTypeAdminGeneral)
      : password(pw) {
    s.serverAddress = "127.0.0.1";
    s.serverPort = port;
    s.name = name;
    s.platform = "Linux";
    s.repositoryPath = "vrc";
    s.sessionType = type;
    // The callback reads the password member at each sign-on, so a test may assign a new one
    // before opening again. It captures this, so a copied or moved Client would still point at the
    // old object.
    s.passwordCallback = [this](SessRecord&, char* buf) {
      std::strncpy(buf, password.c_str(), kSessPasswordBuffer - 1);
      return 0;
    };
  }
  // Runs after a failed ASSERT too, so a test may leave at any point and still release its
  // connection.
  ~Client() {
    sessClose(s);
    sessTerminate(s);
  }
  // A nonzero code from sessInit is returned at once and sessOpen is not tried. After sessClose
  // and sessTerminate the same Client can be opened again.
  int open() {
    int rc = sessInit(s);
    return rc ? rc : sessOpen(s);
  }
  // Sends a command and reads AdmCmdResp bodies until the stream ends with
  // an end record. Returns the first failing code, else 0.
  int command(const std::string& text, std::vector<uint8_t>& stream, uint8_t last = 1) {
    stream.clear();
    int rc = cuAdmCmd(s, text, last, 0);
    while (rc == 0) {
      const uint8_t* body = nullptr;
      size_t n = 0;
      rc = cuGetAdmCmdResp(s, body, n);
      if (rc != 0) break;
      stream.insert(stream.end(), body, body + n);
      // The end record is seven bytes long and starts with its kind. The test looks at the
      // collected stream, not at the last body, so a record split over two bodies is still found.
      // A result of 0 means the answer came in whole; the server's return code is inside the
      // record and may be nonzero.
      if (stream.size() >= 7 && stream[stream.size() - 7] == kRespEnd) break;
    }
    return rc;
  }
};

class E2E : public ::testing::Test {
 protected:
  // Each call parses the scenario afresh and replaces the server, so changes made by an earlier
  // pass, such as a new password, are gone. The change runs before the server is built; later
  // changes go through update().
  void start(const std::function<void(Scenario&)>& change = {}) {
    Scenario sc = parseScenario(kScenario);
    if (change) change(sc);
    srv = std::make_unique<TestServer>(std::move(sc));
    std::string err;
    // Port 0 lets the system choose a free port; clients ask srv->port() for it.
    ASSERT_TRUE(srv->start(0, &err)) << err;
  }
  // The verbs the server recorded, with their outcomes, for failure output.
  std::string log() const {
    std::string out;
    for (const auto& r : srv->received()) out += toJsonLine(r) + "\n";
    return out;
  }
  std::unique_ptr<TestServer> srv;
};

// ---- sign-on and commands -------------------------------------------------

struct Mode {
  bool auth;
  int codePage;
};

class SignOnModes : public E2E, public ::testing::WithParamInterface<Mode> {};

TEST_P(SignOnModes, SignOnCommandsAndSignOff) {
  Mode m = GetParam();
  start([&](Scenario& sc) {
    sc.server.authentication = m.auth;
    sc.server.codePage = static_cast<uint8_t>(m.codePage);
  });
  Client c(srv->port());
  ASSERT_EQ(c.open(), 0) << log();
  EXPECT_EQ(c.s.state, sSignedOn);
  EXPECT_EQ(c.s.serverName, "E2E");
  // The scenario's level "2.1" comes back as version 2 and release 1, whichever code page the
  // server uses.
  EXPECT_EQ(c.s.serverCodePage, m.codePage);
  EXPECT_EQ(c.s.serverVersion, 2);
  EXPECT_EQ(c.s.serverRelease, 1);
  EXPECT_EQ(c.s.encrypted, m.auth);

  // A sequence of two commands; the server reads them deciphered and in
  // ASCII, with their numbers and last flags.
  std::vector<uint8_t> stream;
  // The last flag 0 leaves the sequence open, so the commit below is its second command and
  // carries the default flag 1.
  ASSERT_EQ(c.command("QUERY ADMIN", stream, 0), 0);
  VerbResponseBuilder expect(m.codePage);
  expect.message("KWR0001I Admins: *?[]")
      .beginTable("Administrators", {{1, 1, "Name"}, {2, 2, ""}})
      .textCell(1, "ADMIN")
      .unsignedCell(2, 1)
      .textCell(1, "OTHER")
      .unsignedCell(2, 2)
      .endTable()
      .end(0);
  EXPECT_EQ(stream, expect.bytes());
  ASSERT_EQ(c.command("commit", stream), 0);

  auto cmds = srv->commands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].text, "QUERY ADMIN");
  EXPECT_EQ(cmds[0].sequence, 1u);
  EXPECT_FALSE(cmds[0].last);
  EXPECT_EQ(cmds[0].encrypted, m.auth);
  EXPECT_EQ(cmds[1].text, "commit");
  EXPECT_EQ(cmds[1].sequence, 2u);
  EXPECT_TRUE(cmds[1].last);

  EXPECT_EQ(sessClose(c.s), 0);
  // The sign-off is there at once; the limit only ends a failing test.
  EXPECT_TRUE(srv->waitFor([](const std::vector<Received>& rs) { return !rs.empty() && rs.back().verb == "SignOff"; },
                           60s))
      << log();
}

INSTANTIATE_TEST_SUITE_P(AuthAndCodePage, SignOnModes,
                         ::testing::Values(Mode{false, kCodePageAscii}, Mode{true, kCodePageAscii},
                                           Mode{false, kCodePageEbcdic}, Mode{true, kCodePageEbcdic}),
                         [](const auto& i) {
                           // Gives names such as AuthEbcdic; the test framework needs each to be
                           // unique and free of blanks and punctuation.
                           return std::string(i.param.auth ? "Auth" : "NoAuth") +
                                  (i.param.codePage == kCodePageEbcdic ? "Ebcdic" : "Ascii");
                         });

TEST_F(E2E, SignOnRefusals) {
  start([](Scenario& sc) { sc.server.authentication = true; });
  {
    Client c(srv->port(), "nobody");
    EXPECT_EQ(c.open(), kSessSignOnRefusedBase + 1);
  }
  {
    Client c(srv->port(), "aged", "oldpass");
    EXPECT_EQ(c.open(), kSessSignOnRefusedBase + 2);  // password expired
  }
  {
    Client c(srv->port(), "admin", "wrong");
    // The code differs from the refusals above because the client itself ends this sign-on.
    EXPECT_EQ(c.open(), kSessServerProof);
    EXPECT_NE(c.s.state, sSignedOn);
    EXPECT_EQ(cuAdmCmd(c.s, "QUERY ADMIN", 1, 0), kSessProtocol);
  }
  // The wrong password: the server's proof did not match, so the client
  // never answered the server's challenge.
  size_t answers = 0;
  // Sums over all three clients so far; it must run before the bad-proof client below adds its own
  // verbs.
  for (const auto& r : srv->received()) answers += r.verb == "SignOnAuth" && r.outcome != "challenge answered";
  EXPECT_EQ(answers, 0u) << log();
  {  // a server that proves itself wrongly is not answered either
    srv->update([](Scenario& sc) { sc.badProof = true; });
    Client c(srv->port());
    EXPECT_EQ(c.open(), kSessServerProof);
  }
}

TEST_F(E2E, ExpiredPasswordIsChanged) {
  for (bool auth : {false, true}) {
    SCOPED_TRACE(auth ? "with authentication" : "without authentication");
    start([auth](Scenario& sc) { sc.server.authentication = auth; });
    {
      Client c(srv->port(), "aged", "oldpass");
      ASSERT_EQ(c.open(), kSessSignOnRefusedBase + 2);
    }
    {
      // The same expired account is let in when the session type is the verifier's, which is the
      // way to change the password.
      Client c(srv->port(), "aged", "oldpass", kSessTypeAdminVerifier);
      ASSERT_EQ(c.open(), 0) << log();
      std::string wrongOld = "nothis", next = "newpass";
      // The refused change leaves the session usable: the second attempt runs on it without a new
      // sign-on.
      EXPECT_EQ(cuUpdVerifier(c.s, wrongOld, next), 4);  // the server's reason
      std::string old = "oldpass";
      // The strings are passed as variables the call may alter, so the new password is set again
      // before the retry. On success it holds the upper-case form the server stored.
      next = "newpass";
      EXPECT_EQ(cuUpdVerifier(c.s, old, next), 0) << log();
      EXPECT_EQ(next, "NEWPASS");
    }
    EXPECT_EQ(srv->scenario().findAdmin("AGED")->password, "NEWPASS");
    auto verUpd = srv->received();
    for (const auto& r : verUpd)
      if (r.verb == "VerUpd") {
        EXPECT_EQ(r.encrypted, auth);
      }
    {
      Client c(srv->port(), "aged", "newpass");
      EXPECT_EQ(c.open(), 0) << log();
    }
    {  // a refusal without a reason is still a failure
      Client c(srv->port(), "stuck", "pw", kSessTypeAdminVerifier);
      ASSERT_EQ(c.open(), 0);
      std::string old = "pw", next = "other";
      // With vote 2 and reason 0, passing the reason on would return 0 and look like success,
      // hence a code of its own.
      EXPECT_EQ(cuUpdVerifier(c.s, old, next), kSessChangeRefused);
    }
  }
}

TEST_F(E2E, LargeAnswerAndExtendedHeader) {
  for (bool extended : {false, true}) {
    start([extended](Scenario& sc) {
      sc.extendedHeader = extended;
      sc.server.authentication = true;
    });
    Client c(srv->port());
    ASSERT_EQ(c.open(), 0);
    std::vector<uint8_t> stream;
    ASSERT_EQ(c.command("BIG", stream), 0) << extended;
    // The last 60 bytes have room for the final row's text and the end record, so finding row
    // 50000 shows that the answer was not cut off.
    std::string tail(stream.end() - 60, stream.end());
    EXPECT_NE(tail.find("row 50000 of many"), std::string::npos);
    ASSERT_EQ(c.command("FAIL now", stream), 0);
    // The return code follows the kind byte, high byte first: 0 and 11 give 0 * 256 + 11 = 11.
    EXPECT_EQ(stream[stream.size() - 6], 0);
    EXPECT_EQ(stream[stream.size() - 5], 11);
  }
}

TEST_F(E2E, DroppedConnectionIsATransportFailure) {
  start([](Scenario& sc) {
    // The first command is answered and the second loses its connection. As the drop happens once,
    // the command after the new sign-on is answered.
    sc.dropAfterCommands = 2;
    sc.dropTimes = 1;
  });
  Client c(srv->port());
  ASSERT_EQ(c.open(), 0);
  std::vector<uint8_t> stream;
  ASSERT_EQ(c.command("QUERY ADMIN", stream), 0);
  // Transport failures are negative, which sets them apart from the positive protocol codes.
  EXPECT_LT(c.command("QUERY ADMIN", stream), 0);
  EXPECT_TRUE(c.s.errorFlag);
  EXPECT_EQ(cuAdmCmd(c.s, "QUERY ADMIN", 1, 0), kSessProtocol);
  // Signing on again (as the conversation layer does) works.
  sessClose(c.s);
  sessTerminate(c.s);
  ASSERT_EQ(c.open(), 0);
  EXPECT_EQ(c.command("QUERY ADMIN", stream), 0);
}

TEST_F(E2E, TransactionConfirmAndPing) {
  start();
  Client c(srv->port());
  ASSERT_EQ(c.open(), 0);
  EXPECT_EQ(cuPing(c.s), 0);
  EXPECT_EQ(cuConfirm(c.s), 0);
  // Changes the running server, so the next Confirm on the same session gets the other answer.
  srv->update([](Scenario& sc) { sc.confirm = false; });
  EXPECT_EQ(cuConfirm(c.s), kSessConfirmNo);
  EXPECT_EQ(cuConfirmResp(c.s, 1), 0);
  ASSERT_EQ(cuBeginTxn(c.s), 0);
  // Vote and reason go in as the client's and come back as the server's, so both are set again
  // before the next transaction.
  uint8_t vote = kVoteCommit, reason = 0;
  ASSERT_EQ(cuEndTxn(c.s, vote, reason), 0);
  EXPECT_EQ(vote, kVoteCommit);
  ASSERT_EQ(cuBeginTxn(c.s), 0);
  vote = kVoteAbort;
  reason = 9;
  // An aborted transaction still returns 0, as the exchange itself worked; the outcome is in the
  // vote.
  ASSERT_EQ(cuEndTxn(c.s, vote, reason), 0);
  EXPECT_EQ(vote, kVoteAbort);
  // The session is still good for commands.
  std::vector<uint8_t> stream;
  EXPECT_EQ(c.command("QUERY ADMIN", stream), 0);
  std::vector<std::string> verbs;
  for (const auto& r : srv->received()) verbs.push_back(r.verb);
  // The list is exact and in order. It has no SignOnAuth because this scenario leaves
  // authentication off, and no SignOff because the client is still open.
  EXPECT_EQ(verbs, (std::vector<std::string>{"Identify", "SignOn", "Ping", "Confirm", "Confirm", "ConfirmResp",
                                             "BeginTxn", "EndTxn", "BeginTxn", "EndTxn", "AdmCmd"}));
}

// ---- faults ---------------------------------------------------------------

struct FaultCase {
  Reply reply;
  const char* fault;
  int code;  // what the client answers
};

class Faults : public E2E, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, ClientFailsCleanly) {
  FaultCase f = GetParam();
  start([&](Scenario& sc) {
    // Without authentication the SignOnAuth and AuthResult replies would not be sent, and their
    // faults would never be met.
    sc.server.authentication = true;
    sc.faults[static_cast<size_t>(f.reply)] = faultFromName(f.fault);
  });
  // The EndTxn reply is reached through a password change, which needs the verifier session; the
  // other cases use the plain administrator.
  Client c(srv->port(), f.reply == Reply::EndTxn ? "aged" : "admin", f.reply == Reply::EndTxn ? "oldpass" : "admin",
           f.reply == Reply::EndTxn ? kSessTypeAdminVerifier : kSessTypeAdminGeneral);
  // For the four sign-on replies the fault strikes here, and this code is the one compared below.
  // For the other two the sign-on must succeed first, and rc is then replaced.
  int rc = c.open();
  if (f.reply == Reply::AdmCmdResp) {
    ASSERT_EQ(rc, 0);
    std::vector<uint8_t> stream;
    rc = c.command("QUERY ADMIN", stream);
  } else if (f.reply == Reply::EndTxn) {
    ASSERT_EQ(rc, 0);
    std::string old = "oldpass", next = "newpass";
    rc = cuUpdVerifier(c.s, old, next);
  }
  EXPECT_EQ(rc, f.code) << log();
  EXPECT_NE(c.s.state, sSignedOn);
  EXPECT_EQ(cuAdmCmd(c.s, "QUERY ADMIN", 1, 0), kSessProtocol);
  // Close and terminate release the connection from any state (they may
  // answer 136 for the refused state); then a fresh start works.
  sessClose(c.s);
  sessTerminate(c.s);
  // (The server committed the password change before its reply was lost.)
  srv->update([](Scenario& sc) { sc.faults = {}; });
  if (f.reply == Reply::EndTxn) c.password = "newpass";
  EXPECT_EQ(c.open(), 0) << log();
}

// Six replies with seven faults each make 42 cases. A reply that arrives but breaks the protocol
// gives 136; one cut off by the end of the connection gives -50.
std::vector<FaultCase> faultCases() {
  std::vector<FaultCase> out;
  for (Reply r : {Reply::IdentifyResp, Reply::SignOnResp, Reply::SignOnAuth, Reply::AuthResult, Reply::AdmCmdResp,
                  Reply::EndTxn}) {
    for (const char* f : {"malformed", "short", "underLength", "oversize", "wrongVerb"}) out.push_back({r, f, 136});
    out.push_back({r, "truncated", -50});
    out.push_back({r, "drop", -50});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryReply, Faults, ::testing::ValuesIn(faultCases()), [](const auto& i) {
  return std::string(replyName(i.param.reply)) + "_" + i.param.fault;
});

}  // namespace
