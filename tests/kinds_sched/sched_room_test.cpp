// The room of a schedule definition or update: with the explicit allowance
// a command of more than 1,500 characters goes out whole; without it, or
// for any other command, the 1,500-character refusal stands.
#include "client/sheetbase.h"
#include "sched_fixture.h"

namespace schedtest {
namespace {

// An update of a client schedule with every free text at its longest.
std::string LongUpdate() {
  const std::string desc(255, 'd'), opts(512, 'o'), objs(512, 'b');
  const vrt::CmdParam p[] = {{1, "STANDARD"}, {1, "NIGHTLY"}, {1, desc.c_str()}, {1, nullptr},
                             {1, opts.c_str()}, {1, objs.c_str()}, {1, "10"},     {1, "12/31/2100"},
                             {1, "23:59"},      {1, "999"},        {3, nullptr},   {1, "999"},
                             {5, nullptr},      {7, nullptr},      {2, "12/31/2100"}};
  std::string cmd;
  EXPECT_EQ(vrt::BuildCommand(vrt::GetActionTemplate(vrt::ActionId::UpdateClientSchedule), p, cmd,
                              vrt::kScheduleCmdRoom),
            vrt::kBuildOk);
  return cmd;
}

TEST(SchedRoom, OnlyScheduleDefinitionsTakeTheRoom) {
  using vrt::CmdRoom;
  const struct {
    const char* cmd;
    CmdRoom room;
    std::size_t most;
  } cases[] = {
      {"Define Schedule STANDARD X", CmdRoom::ScheduleDefinition, vrt::kScheduleCmdRoom},
      {"Update Schedule X Type=Admin CMD=a", CmdRoom::ScheduleDefinition, vrt::kScheduleCmdRoom},
      {"  update   SCHEDULE x", CmdRoom::ScheduleDefinition, vrt::kScheduleCmdRoom},
      {"Define Schedule STANDARD X", CmdRoom::Standard, vrt::kMaxCommandLen},
      {"Define Association STANDARD X N1", CmdRoom::ScheduleDefinition, vrt::kMaxCommandLen},
      {"Define Schedules X", CmdRoom::ScheduleDefinition, vrt::kMaxCommandLen},
      {"Delete Schedule STANDARD X", CmdRoom::ScheduleDefinition, vrt::kMaxCommandLen},
      {"Update Node X", CmdRoom::ScheduleDefinition, vrt::kMaxCommandLen},
      {"Copy Schedule A B", CmdRoom::ScheduleDefinition, vrt::kMaxCommandLen},
  };
  for (const auto& c : cases) EXPECT_EQ(vrt::CommandRoom(c.cmd, c.room), c.most) << c.cmd;
}

TEST_F(SchedTest, LongScheduleUpdateGoesWholeOthersStayRefused) {
  const std::string update = LongUpdate();
  ASSERT_GT(update.size(), vrt::kMaxCommandLen);
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  Serve(R"({"prefix": "Update Schedule ", "returnCode": 0}, {"exact": "COMMIT", "returnCode": 0},)");

  // Sent whole with the allowance, numbered as the sequence says.
  {
    CVrtCmdSequence seq(rec);
    EXPECT_EQ(seq.Send(update, vrt::CmdRoom::ScheduleDefinition), vrt::kConvOk);
    EXPECT_EQ(seq.Commit(), vrt::kConvOk);
  }
  EXPECT_EQ(Seq(), (std::vector<Sent>{{update, 1, 0}, {"COMMIT", 2, 1}}));

  // The same command without the allowance, and another command of the
  // same size with it, never leave.
  std::string other = "Update Node N1 CONtact=\"" + std::string(update.size() - 25, 'c') + "\"";
  ASSERT_EQ(other.size(), update.size());
  srv->clearReceived();
  EXPECT_NE(vrt::SendAndReadServerCmd(vrt::AppConv(), update, 1, 1, rec), vrt::kConvOk);
  EXPECT_NE(vrt::SendAndReadServerCmd(vrt::AppConv(), other, 1, 1, rec, {}, vrt::CmdRoom::ScheduleDefinition),
            vrt::kConvOk);
  {
    CVrtCmdSequence seq(rec);
    EXPECT_NE(seq.Send(other, vrt::CmdRoom::ScheduleDefinition), vrt::kConvOk);
    EXPECT_FALSE(seq.Open());
  }
  EXPECT_TRUE(Seq().empty());
  // Beyond the verb's own limit even a schedule update is refused.
  const std::string huge = "Update Schedule X Type=Admin CMD=" + std::string(vrt::kScheduleCmdRoom, 'x');
  EXPECT_NE(vrt::SendAndReadServerCmd(vrt::AppConv(), huge, 1, 1, rec, {}, vrt::CmdRoom::ScheduleDefinition),
            vrt::kConvOk);
  EXPECT_TRUE(Seq().empty());
  vrt::Msgs().DestroyMsgsAndInit(rec);
}

}  // namespace
}  // namespace schedtest
