// Sending: lost connections and when a command may be sent again, the
// masking of secrets, and the kept secrets at logoff.
#include <gtest/gtest.h>

#include <cstdio>

#include "client/conv.h"
#include "convtest.h"
#include "session/trace.h"

namespace vrt::test {
namespace {

const FieldId kFields[] = {10, 0};

std::vector<std::uint8_t> RowsAnswer(int n) {
  VerbResponseBuilder b;
  b.beginTable("T", {{10, 0, "C"}});
  for (int i = 1; i <= n; ++i) b.textCell(10, "row" + std::to_string(i));
  b.endTable().end(0);
  return b.bytes();
}

class SendTest : public ::testing::Test, protected ScriptedConv {};

TEST_F(SendTest, LostDuringASingleQueryIsRepairedAndResent) {
  int answers = 0;
  link.responder = [&](const std::string&) {
    if (++answers == 1) return std::deque<Fetch>{{{}, -52}};
    return Bodies(RowsAnswer(2));
  };
  ASSERT_EQ(SendServerCmd(s, "Query Node *", 1, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, kFields, pool, &rows, 0, pr.rec), 0);
  EXPECT_EQ(link.opens, 1);
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Query Node *", "Query Node *"}));
  EXPECT_EQ(rows.rows.size(), 2u);
}

TEST_F(SendTest, LostDuringCommandTwoOfASequenceIsNotResent) {
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Update Two") return std::deque<Fetch>{{{}, -52}};
    return Bodies(EndOnly(0));
  };
  ASSERT_EQ(SendAndReadServerCmd(s, "Update One", 1, 0, pr.rec), 0);
  EXPECT_EQ(SendAndReadServerCmd(s, "Update Two", 2, 0, pr.rec), 8);
  EXPECT_EQ(msgs.recorded, (std::vector<std::string>{"8038"}));
  EXPECT_EQ(pr.rec.sessionRc, -52);
  EXPECT_EQ(msgs.severe, 0);
  EXPECT_EQ(link.opens, 1);
  // Nothing is sent again but the rollback on the new session.
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Update One", "Update Two", "Rollback"}));
}

TEST_F(SendTest, FourthLossWithinOneAnswerIsRefused) {
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(0));
    return std::deque<Fetch>{{{}, -50}};
  };
  ASSERT_EQ(SendServerCmd(s, "Query Node *", 1, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, kFields, pool, &rows, 0, pr.rec), 8);
  EXPECT_EQ(link.opens, 4);
  // One command, no sequence: the message tells how often it was lost.
  EXPECT_EQ(msgs.recorded, (std::vector<std::string>{"8122 4"}));
  EXPECT_EQ(std::count(link.sent.begin(), link.sent.end(), "Query Node *"), 4);
}

// Rows handed to the callback would arrive twice after a resend.
TEST_F(SendTest, LostAfterRowsWereDeliveredIsNotResent) {
  const std::vector<std::uint8_t> full = RowsAnswer(3);
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(0));
    // The first verb carries the whole table but the end record; then the
    // line breaks.
    std::deque<Fetch> f = Bodies(std::vector<std::uint8_t>(full.begin(), full.end() - 7));
    f.push_back({{}, -52});
    return f;
  };
  ASSERT_EQ(SendServerCmd(s, "Query Node *", 1, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, kFields, pool, &rows, 0, pr.rec), 8);
  EXPECT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(msgs.recorded, (std::vector<std::string>{"8123"}));
  EXPECT_EQ(link.opens, 1);
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Query Node *", "Rollback"}));
}

TEST_F(SendTest, SendFailureIsRepairedBySigningOnAgain) {
  link.sendResults = {-52};
  link.responder = [](const std::string&) { return Bodies(EndOnly(0)); };
  EXPECT_EQ(SendAndReadServerCmd(s, "Query Admin *", 1, 1, pr.rec), 0);
  EXPECT_EQ(link.opens, 1);
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Query Admin *"}));
}

TEST_F(SendTest, FailedRelogonEndsTheProgramInASequence) {
  link.sendResults = {-52};
  link.openResults = {-50};
  EXPECT_EQ(SendServerCmd(s, "Update One", 1, 0, pr.rec), 8);
  EXPECT_EQ(msgs.severe, 1);
  EXPECT_TRUE(msgs.Recorded(8039));
  EXPECT_TRUE(msgs.Recorded(4017));
}

// Sequence number 0 resends like 1, but a failed re-logon is still a failure.
TEST_F(SendTest, FailedRelogonForNumberZeroIsReportedAsFailure) {
  link.responder = [](const std::string&) { return std::deque<Fetch>{{{}, -52}}; };
  link.openResults = {-50};
  ASSERT_EQ(SendServerCmd(s, "Query Admin *", 0, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, kFields, pool, &rows, 0, pr.rec), 8);
  EXPECT_EQ(msgs.severe, 0);
  EXPECT_TRUE(msgs.Recorded(8039));
  // No rollback is tried without a session.
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Query Admin *"}));
}

// Refused before anything is sent, with the message that names the limit
// and the excess, never as an internal error.
TEST_F(SendTest, TooLongCommandIsRefusedBeforeSendingWithTheLimit) {
  EXPECT_EQ(SendServerCmd(s, std::string(1501, 'x'), 1, 1, pr.rec), 8);
  EXPECT_EQ(SendServerCmd(s, std::string(1 << 20, 'x'), 1, 1, pr.rec), 8);
  // A schedule definition has room of its own, and a message naming it.
  const std::string define = "Define Schedule ";
  EXPECT_EQ(SendServerCmd(s, define + std::string(kScheduleCmdRoom - define.size() + 2, 'x'), 1, 1, pr.rec, {},
                          CmdRoom::ScheduleDefinition),
            8);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(msgs.recorded, (std::vector<std::string>{"8060 1", "8060 1047076", "8093 2 32758"}));
}

TEST(SecretMasking, CommandsAndArguments) {
  const std::string cmd = "Register Admin BOB SECRET CONtact=\"x\"";
  EXPECT_EQ(MaskedCommand(cmd, {19, 6}), "Register Admin BOB **** CONtact=\"x\"");
  EXPECT_EQ(MaskedCommand(cmd, SecretSpan::Whole()), "****");
  EXPECT_EQ(MaskedCommand(cmd, {}), cmd);
}

TEST_F(SendTest, AdminTraceMasksTheSecretAndTheLinkIsTold) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* mem = open_memstream(&text, &size);
  trSetFile(mem);
  trFlags[TR_ADMIN] = 1;
  link.responder = [](const std::string&) { return Bodies(EndOnly(0)); };
  const std::string cmd = "Update Admin BOB NEWPASS";
  EXPECT_EQ(SendAndReadServerCmd(s, cmd, 1, 1, pr.rec, {17, 7}), 0);
  trFlags[TR_ADMIN] = 0;
  trSetFile(stderr);  // closes the memory stream

  const std::string traced(text, size);
  std::free(text);
  EXPECT_NE(traced.find("Update Admin BOB ****"), std::string::npos) << traced;
  EXPECT_EQ(traced.find("NEWPASS"), std::string::npos) << traced;
  EXPECT_EQ(link.sentSensitive, (std::vector<bool>{true}));
}

TEST_F(SendTest, LogoffWipesThePasswordAndTheResendCopy) {
  link.responder = [](const std::string&) { return Bodies(EndOnly(0)); };
  ASSERT_EQ(SendAndReadServerCmd(s, "Update Admin BOB NEWPASS", 1, 1, pr.rec, {17, 7}), 0);
  EXPECT_FALSE(s.lastCmd.empty());
  EXPECT_EQ(admguiLogoff(s, pr.rec), 0);
  EXPECT_TRUE(s.password.empty());
  EXPECT_TRUE(s.lastCmd.empty());
  EXPECT_TRUE(link.IsUninit());
}

}  // namespace
}  // namespace vrt::test
