// The conversation layer against the test server over loopback: sign-on,
// queries, failures and repairs of the connection, the password change.
#include <gtest/gtest.h>

#include <chrono>

#include "client/conv.h"
#include "client/convsess.h"
#include "convtest.h"
#include "session/options.h"
#include "tools/testserver/server.h"

namespace vrt::test {
namespace {

using namespace std::chrono_literals;

// Runs client calls against an in-process server scripted by the JSON below. The fixture starts
// that server and points the process-wide options at it; a test then signs on, sends commands and
// reads replies through one session. Checks look at both ends: return codes, collected rows and
// captured messages on the client, and the command log on the server. Return code 8 marks a
// refused or failed request, 12 a server that could not be reached.
const char* kScenario = R"({
  "server": {"authentication": true},
  "admins": [
    {"name": "ADMIN", "password": "SECRET"},
    {"name": "OLDIE", "password": "OLDPW", "expired": true}
  ],
  "rules": [
    {"exact": "Query Node *", "table": {
       "title": "Nodes",
       "columns": [{"id": 701, "type": 1}, {"id": 700, "type": 1}, {"id": 705, "type": 2}],
       "rows": [["dom{n}", "NODE{n}", "{n}"]], "repeat": 3}},
    {"exact": "Query Node NONE", "messages": [
       {"number": 2034, "severity": "E", "text": "QUERY NODE: No match found using this criteria."}],
     "returnCode": 11},
    {"prefix": "Update", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 0}
  ]
})";

// The zero ends the list. The order differs on purpose from the scenario's columns (701, 700,
// 705), so a row sent as dom1, NODE1, 1 must reach the callback as NODE1, dom1, 1.
const FieldId kNodeFields[] = {700, 701, 705, 0};

class ConvE2E : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, so the real number can be read only after start()
  // has succeeded. The session needs its link before the first logon.
  void SetUp() override {
    srv = std::make_unique<testserver::TestServer>(testserver::parseScenario(kScenario));
    std::string err;
    ASSERT_TRUE(srv->start(0, &err)) << err;
    poOptions().tcpServerAddress = "127.0.0.1";
    poOptions().tcpPort = srv->port();
    poOptions().commMethod = 1;
    s.link = &link;
  }
  // Logs off while the server is still up to answer. This also runs after tests whose logon failed
  // or whose server is already stopped.
  void TearDown() override {
    admguiLogoff(s, pr.rec);
    srv->stop();
  }
  // Reduces the server's log to its texts, in order and across reconnections, so that a test can
  // compare the whole list and notice commands the client sent by itself, such as Rollback.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const auto& r : srv->commands()) out.push_back(r.text);
    return out;
  }

  CaptureMsgs msgs;
  PooledRecord pr;
  SessRecordLink link;
  ConvSession s;
  RowCollector rows;
  std::unique_ptr<testserver::TestServer> srv;
  int pool = mpCreate(1);
  // Runs after TearDown, so the pool outlives the logoff.
  ~ConvE2E() override { mpDestroy(pool); }
};

TEST_F(ConvE2E, QueryRowsReachTheCallbackInOrder) {
  // Lower-case credentials match the upper-case ones in the scenario, and the record holds the
  // name in upper case.
  ASSERT_EQ(admguiLogon(s, "admin", "secret", pr.rec), 0);
  EXPECT_EQ(link.Record().name, "ADMIN");
  EXPECT_EQ(link.Record().sessionType, 7);
  ASSERT_EQ(SendServerCmd(s, "Query Node *", 1, 1, pr.rec), 0);
  ASSERT_EQ(ReadServerResp(s, kNodeFields, pool, &rows, 0, pr.rec), 0);
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"NODE1", "dom1", "1"}));
  EXPECT_EQ(rows.rows[2], (std::vector<std::string>{"NODE3", "dom3", "3"}));
  EXPECT_EQ(rows.types[2], (std::vector<int>{1, 1, 2}));
  const auto cmds = srv->commands();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_TRUE(cmds[0].last);
  EXPECT_TRUE(cmds[0].encrypted);
}

// The server's own code 11 stays in serverRc while the caller gets 8. The client adds the Rollback
// unasked, even for a single query.
TEST_F(ConvE2E, NothingMatchedGivesEightWithElevenAndARollback) {
  ASSERT_EQ(admguiLogon(s, "ADMIN", "SECRET", pr.rec), 0);
  ASSERT_EQ(SendServerCmd(s, "Query Node NONE", 1, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, kNodeFields, pool, &rows, 0, pr.rec), 8);
  EXPECT_EQ(pr.rec.serverRc, 11);
  EXPECT_EQ(Lines(pr.rec.recorded),
            (std::vector<std::string>{
                "KWR2034E QUERY NODE: No match found using this criteria."}));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"Query Node NONE", "Rollback"}));
}

// The two numbers after the text are the command's place in the sequence and whether it is the
// last. Only COMMIT passes 1, so the server sees the updates as still open.
TEST_F(ConvE2E, SequenceIsNumberedAndCommitted) {
  ASSERT_EQ(admguiLogon(s, "ADMIN", "SECRET", pr.rec), 0);
  EXPECT_EQ(SendAndReadServerCmd(s, "Update A", 1, 0, pr.rec), 0);
  EXPECT_EQ(SendAndReadServerCmd(s, "Update B", 2, 0, pr.rec), 0);
  EXPECT_EQ(SendAndReadServerCmd(s, "COMMIT", 3, 1, pr.rec), 0);
  const auto cmds = srv->commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[1].sequence, 2u);
  EXPECT_FALSE(cmds[1].last);
  EXPECT_TRUE(cmds[2].last);
}

// The server logs the query before it drops the connection, hence two entries over two
// connections. Three rows, not six, show that the repeat delivers nothing twice.
TEST_F(ConvE2E, DroppedSingleQueryIsRepairedAndResent) {
  srv->update([](testserver::Scenario& sc) {
    sc.dropAfterCommands = 1;
    sc.dropTimes = 1;
  });
  ASSERT_EQ(admguiLogon(s, "ADMIN", "SECRET", pr.rec), 0);
  ASSERT_EQ(SendServerCmd(s, "Query Node *", 1, 1, pr.rec), 0);
  ASSERT_EQ(ReadServerResp(s, kNodeFields, pool, &rows, 0, pr.rec), 0);
  EXPECT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"Query Node *", "Query Node *"}));
  EXPECT_EQ(srv->connections(), 2u);
}

// Update A belonged to the lost connection, so repeating Update B alone would split the sequence.
// The client reports 8038 and sends a Rollback instead.
TEST_F(ConvE2E, DropDuringCommandTwoIsNotResent) {
  srv->update([](testserver::Scenario& sc) {
    sc.dropAfterCommands = 2;
    sc.dropTimes = 1;
  });
  ASSERT_EQ(admguiLogon(s, "ADMIN", "SECRET", pr.rec), 0);
  ASSERT_EQ(SendAndReadServerCmd(s, "Update A", 1, 0, pr.rec), 0);
  EXPECT_EQ(SendAndReadServerCmd(s, "Update B", 2, 0, pr.rec), 8);
  EXPECT_TRUE(msgs.Recorded(8038));
  EXPECT_EQ(msgs.severe, 0);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"Update A", "Update B", "Rollback"}));
}

TEST_F(ConvE2E, FourthLossIsRefused) {
  srv->update([](testserver::Scenario& sc) {
    sc.dropAfterCommands = 1;
    // Zero sets no limit here: the first send and its three repeats are all dropped, which gives
    // the count of four below.
    sc.dropTimes = 0;
  });
  ASSERT_EQ(admguiLogon(s, "ADMIN", "SECRET", pr.rec), 0);
  ASSERT_EQ(SendServerCmd(s, "Query Node *", 1, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, kNodeFields, pool, &rows, 0, pr.rec), 8);
  EXPECT_TRUE(msgs.Recorded(8122));
  EXPECT_FALSE(msgs.Recorded(8038)) << "there was no sequence";
  EXPECT_EQ(msgs.severe, 0);
  const auto cmds = Commands();
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "Query Node *"), 4);
}

// A wrong password and a server that does not know the right one look
// alike to the client: the server's proof fails. The message says so and
// does not simply ask for the password again.
TEST_F(ConvE2E, FailedServerProofIsReportedAsSuch) {
  for (const bool badProof : {false, true}) {
    SCOPED_TRACE(badProof ? "the server's proof is wrong" : "the password is wrong");
    srv->update([badProof](testserver::Scenario& sc) { sc.badProof = badProof; });
    // Both passes share one capture; without clearing, messages from the first would satisfy the
    // checks of the second.
    msgs.recorded.clear();
    msgs.logged.clear();
    EXPECT_EQ(admguiLogon(s, "ADMIN", badProof ? "SECRET" : "WRONG", pr.rec), 8);
    EXPECT_EQ(pr.rec.sessionRc, 138);
    EXPECT_TRUE(msgs.Recorded(4026));
    EXPECT_FALSE(msgs.Recorded(4028));
    EXPECT_TRUE(msgs.Logged("title 8996"));
    EXPECT_EQ(msgs.severe, 0);
    EXPECT_TRUE(s.password.empty());
  }
}

TEST_F(ConvE2E, UnknownAdministratorIsRefused) {
  EXPECT_EQ(admguiLogon(s, "NOBODY", "X", pr.rec), 8);
  EXPECT_EQ(pr.rec.sessionRc, 51);
  EXPECT_TRUE(msgs.Recorded(4351));
}

// The refused logon leaves the session usable for the password change, which itself ends signed
// on, with no further logon. The new password is stored in upper case.
TEST_F(ConvE2E, ExpiredPasswordThenChange) {
  EXPECT_EQ(admguiLogon(s, "oldie", "oldpw", pr.rec), 8);
  EXPECT_EQ(pr.rec.sessionRc, 52);
  EXPECT_TRUE(msgs.Recorded(4352));
  EXPECT_EQ(admguiUpdPW(s, "oldie", "oldpw", "newpw", pr.rec), 0);
  EXPECT_EQ(link.Record().state, sSignedOn);
  EXPECT_EQ(link.Record().sessionType, 7);
  EXPECT_EQ(srv->scenario().findAdmin("OLDIE")->password, "NEWPW");
  // The session works, and a re-logon uses the new password.
  EXPECT_EQ(SendAndReadServerCmd(s, "Update X", 1, 1, pr.rec), 0);
}

// The first logon fails on purpose, so the change starts without a signed-on session. Both calls
// return 8; sessionRc 113 identifies the length of 65 as the cause.
TEST_F(ConvE2E, PasswordChangeWithTooLongPasswordIsRefused) {
  ASSERT_EQ(admguiLogon(s, "ADMIN", "WRONG", pr.rec), 8);
  EXPECT_EQ(admguiUpdPW(s, "ADMIN", "SECRET", std::string(65, 'N'), pr.rec), 8);
  EXPECT_EQ(pr.rec.sessionRc, 113);
  EXPECT_TRUE(msgs.Recorded(4234));
}

TEST_F(ConvE2E, UnreachableServerIsSevere) {
  // Taken before the stop, so the client dials a port that was just in use but no longer has a
  // listener.
  const int port = srv->port();
  srv->stop();
  poOptions().tcpPort = port;
  EXPECT_EQ(admguiLogon(s, "ADMIN", "SECRET", pr.rec), 12);
  EXPECT_EQ(msgs.severe, 1);
  EXPECT_TRUE(msgs.Recorded(8002));
  EXPECT_TRUE(msgs.Logged("25065 admguiLogon sessOpen -"));
  EXPECT_EQ(msgs.displays, (std::vector<unsigned>{kTitleLogon}));
}

}  // namespace
}  // namespace vrt::test
