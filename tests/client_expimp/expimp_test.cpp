// The shared pieces of the export and import dialogs: pieces of name lists,
// the length check, the FileData table, volume-name quoting, and the
// device-class query against the test server below and at level 1.2.0.0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/expimp.h"
#include "tests/client_list/list_session.h"
#include "tests/scratchdir.h"
#include "tests/testdirs.h"
#include "session/nlsrepo.h"

namespace {

using vrt::NameListCutter;

// Builds count names joined by commas, each padded with X or cut to exactly len characters. The
// result has count * len + count - 1 characters for count above zero, so Names(20, 64) gives 1299.
std::string Names(int count, std::size_t len) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    std::string n = "N" + std::to_string(i);
    n.resize(len, 'X');
    if (i != 0) out += ',';
    out += n;
  }
  return out;
}

TEST(NameListCutter, FreeRuleCutsTwentyLongNamesAfterFifteen) {
  NameListCutter c(Names(20, 64));
  ASSERT_EQ(c.Count(), 20u);
  const std::size_t first = c.FitFree(1024, 65);
  // Fifteen names and their 14 commas take 15 * 64 + 14 = 974 characters; a sixteenth would bring
  // it to 1039, past 1024. The other five then go in one piece.
  EXPECT_EQ(first, 15u);
  EXPECT_EQ(c.Join(first).size(), 974u);
  c.Commit(first);
  EXPECT_EQ(c.FitFree(1024, 65), 5u);
}

TEST(NameListCutter, RoomRuleTakesWholeNamesAndReachesTheEnd) {
  struct Case { std::string list; std::size_t room; std::vector<std::size_t> pieces; };
  // With room 5 the third list gives AAAA, as adding B would make 6 characters, then B,C,D at
  // exactly 5, then E,F.
  const Case cases[] = {
      {"A,BB,CCC", 8, {3}},              // the whole list fits exactly
      {"A,BB,CCC", 7, {2, 1}},           // cut at the comma before the room
      {"AAAA,B,C,D,E,F", 5, {1, 3, 2}},  // cuts well before the room still end
      {"", 5, {}},
  };
  for (const Case& c : cases) {
    NameListCutter cut(c.list);
    std::vector<std::size_t> got;
    std::size_t joined = 0;
    while (!cut.Empty()) {
      const std::size_t n = cut.FitRoom(c.room);
      // A piece of zero names would never empty the list, so the loop has to stop here.
      ASSERT_GT(n, 0u) << c.list;
      EXPECT_LE(cut.Join(n).size(), c.room);
      joined += n;
      got.push_back(n);
      cut.Commit(n);
    }
    EXPECT_EQ(got, c.pieces) << c.list;
  }
}

// Fitting does not consume names; Commit does. A caller can therefore send a piece first and drop
// it from the list once it has gone through.
TEST(NameListCutter, APieceStaysUntilCommittedAndAnOverlongNameIsRefused) {
  NameListCutter c("A,B,C");
  EXPECT_EQ(c.FitRoom(3), 2u);
  EXPECT_EQ(c.FitRoom(3), 2u);  // not committed: the same piece again
  EXPECT_EQ(c.Rest(), "A,B,C");
  c.Commit(2);
  EXPECT_EQ(c.Rest(), "C");

  NameListCutter longName("TOOLONGNAME,B");
  std::size_t excess = 0;
  EXPECT_EQ(longName.FitRoom(5, &excess), 0u);
  // The excess is measured on the first name alone: TOOLONGNAME has 11 characters, 6 over a room
  // of 5 and 3 over the limit of 8 below.
  EXPECT_EQ(excess, 6u);
  EXPECT_EQ(longName.FitFree(8, 2, &excess), 0u);
  EXPECT_EQ(excess, 3u);
}

TEST(FileData, RadioIndexGivesTheTemplateSelector) {
  // The selector is not the index plus one, so the order has to match the radio buttons. An index
  // outside 0 to 6 falls back to 1, the selector of the first button.
  const std::uint16_t expected[] = {1, 3, 4, 7, 2, 5, 6};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(vrt::FileDataSelector(i), expected[i]) << i;
  EXPECT_EQ(vrt::FileDataSelector(-1), 1);
  EXPECT_EQ(vrt::FileDataSelector(7), 1);
}

// A comma separates volumes and stays bare, while a blank, an equals sign or a quote causes
// quoting. A quote inside is doubled, so A'B becomes 'A''B'.
TEST(VolumeNames, QuotedWhenTheyCouldSplitOrAddAKeyword) {
  EXPECT_EQ(vrt::QuoteVolumeNames("V1,V2"), "V1,V2");
  EXPECT_EQ(vrt::QuoteVolumeNames("V1 V2"), "'V1 V2'");
  EXPECT_EQ(vrt::QuoteVolumeNames("V1 Replacedefs=Yes"), "'V1 Replacedefs=Yes'");
  EXPECT_EQ(vrt::QuoteVolumeNames("A'B C"), "'A''B C'");
  EXPECT_EQ(vrt::QuoteVolumeNames("A'B"), "'A''B'");
  EXPECT_EQ(vrt::QuoteVolumeNames("X=Y"), "'X=Y'");

  // In the import template the quoted text stays one value.
  const vrt::CmdParam params[] = {{1, "*"}, {1, nullptr}, {1, "TAPE"},
                                  {1, nullptr}, {1, nullptr}};
  // Left undoubled, the quote after V1 would close the value and Replacedefs=Yes would follow as a
  // keyword of its own. The string must outlive p, which holds a pointer into it.
  std::string quoted = vrt::QuoteVolumeNames("V1' Replacedefs=Yes");
  vrt::CmdParam p[5] = {params[0], params[1], params[2], {1, quoted.c_str()}, params[4]};
  std::string cmd;
  ASSERT_EQ(vrt::BuildCommand(vrt::GetActionTemplate(vrt::ActionId::ImportAdmin), p, cmd), 0);
  EXPECT_NE(cmd.find("VolumeNames='V1'' Replacedefs=Yes'"), std::string::npos) << cmd;
  EXPECT_NE(cmd.find("Replacedefs=No"), std::string::npos) << cmd;
}

// ---- with a session -------------------------------------------------------------------

std::string Scenario(const char* level) {
  // The narrower prefixes stand before the general ones. Export Node B is refused once and then
  // falls through to the rule that starts process 41, which lets a second attempt succeed; a query
  // for N3 finds no match, while other names return one row.
  return std::string(R"({
  "server": {"name": "EXPSRV", "level": ")") + level + R"(", "authentication": true},
  "admins": [{"name": "ADMIN", "password": "ADMIN"}],
  "rules": [
    {"prefix": "Export Node B", "times": 1, "returnCode": 8,
     "messages": [{"number": 2345, "text": "Export of B refused."}]},
    {"prefix": "Export Node", "process": 41},
    {"prefix": "Query AuditOccupancy N3", "returnCode": 11,
     "messages": [{"number": 2034, "text": "No match found."}]},
    {"prefix": "Query AuditOccupancy", "table": {
       "columns": [{"id": 406, "type": 1}], "rows": [["ROW"]]}},
    {"prefix": "Query DevClass", "table": {
       "columns": [{"id": 406, "type": 1}, {"id": 457, "type": 1}],
       "rows": [["TAPE", "Y"], ["DISK", ""], ["FILE", "Y"], ["CART", null]]}}
  ]})";
}

class ExpImpSession : public ::testing::Test {
 protected:
  void SetUp() override {
    static const int nlrc = [] {
      const std::string& dir = vrt::testdirs::scratchDir();
      const std::string repo = vrt::testdirs::binDir() + "/vrcameng.txt";
      return NLInit(repo.c_str(), 50, (dir + "/vrterror.log").c_str());
    }();
    ASSERT_EQ(nlrc, 0);
  }
  void Serve(const char* level) {
    const std::string err = listtest::ServeAndLogOn(srv, Scenario(level));
    ASSERT_TRUE(err.empty()) << err;
    // The commands received so far are cleared after logon, so that commands() starts with the
    // test's own first command.
    srv->clearReceived();
  }
  // Some tests call this at the end of each loop pass, and the framework calls it again
  // afterwards, so it has to bear a second run. srv is null in a test that never calls Serve.
  void TearDown() override {
    vrt::admguiLogoff(vrt::AppConv(), vrt::AppMsgRecord());
    if (srv) srv->stop();
  }
  std::unique_ptr<testserver::TestServer> srv;
};

TEST_F(ExpImpSession, DeviceClassesByServerLevel) {
  struct Case { const char* level; const char* cmd; std::vector<std::string> offered; };
  // DISK has an empty second column and is dropped once Format=GUI is used, from 1.2 on. CART has
  // a null there and is kept, so null and empty are not the same answer.
  const Case cases[] = {
      {"1.1", "Query DevClass", {"TAPE", "DISK", "FILE", "CART"}},
      {"1.2", "Query DevClass Format=GUI", {"TAPE", "FILE", "CART"}},
      {"2.1", "Query DevClass Format=GUI", {"TAPE", "FILE", "CART"}},
  };
  for (const Case& c : cases) {
    Serve(c.level);
    std::vector<std::string> got;
    ASSERT_EQ(vrt::QueryDevClasses("Test", [&](const char* n) { got.emplace_back(n); }), 0) << c.level;
    EXPECT_EQ(got, c.offered) << c.level;
    const auto cmds = srv->commands();
    ASSERT_EQ(cmds.size(), 1u);
    // Trailing blanks are cut before the comparison; for a text of blanks alone npos + 1 is 0,
    // which gives an empty string.
    EXPECT_EQ(cmds[0].text.substr(0, cmds[0].text.find_last_not_of(' ') + 1), c.cmd);
    EXPECT_TRUE(cmds[0].last);
    TearDown();
  }
}

TEST_F(ExpImpSession, CommandsOverTheLimitAreRefusedWithTheExcess) {
  vrt::InstallMsgService();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (rec.pool == 0) rec.pool = mpCreate(1);
  vrt::Msgs().DestroyMsgsAndInit(rec);
  EXPECT_EQ(vrt::CheckCommandLength("Test", std::string(1500, 'x')), 0);
  EXPECT_EQ(rec.recorded, nullptr);

  // The literal is the finished command with an empty name, hence the two blanks after Admin.
  // Filling the gap to 1510 characters puts it 10 over the limit of 1500.
  const std::string names(1510 - std::string("Import Admin  Preview=No DevClass=T VolumeNames=V Replacedefs=No ").size(), 'A');
  const vrt::CmdParam p[] = {{1, names.c_str()}, {1, nullptr}, {1, "T"}, {1, "V"}, {1, nullptr}};
  std::string cmd;
  EXPECT_EQ(vrt::BuildMeasuredCommand("Test", vrt::GetActionTemplate(vrt::ActionId::ImportAdmin), p, cmd), 8);
  EXPECT_EQ(cmd.size(), 1510u);
  ASSERT_NE(rec.recorded, nullptr);
  EXPECT_NE(std::string(rec.recorded->text).find("10"), std::string::npos) << rec.recorded->text;
  vrt::Msgs().DestroyMsgsAndInit(rec);
  // A value of a megabyte is measured whole: the same refusal, no internal error.
  const std::string huge(1 << 20, 'A');
  const vrt::CmdParam q[] = {{1, huge.c_str()}, {1, nullptr}, {1, "T"}, {1, "V"}, {1, nullptr}};
  EXPECT_EQ(vrt::BuildMeasuredCommand("Test", vrt::GetActionTemplate(vrt::ActionId::ImportAdmin), q, cmd), 8);
  ASSERT_NE(rec.recorded, nullptr);
  const std::string text = rec.recorded->text;
  EXPECT_NE(text.find("KWS8060E"), std::string::npos) << text;
  // The excess comes from the full length of the built command, so a value cut short on the way
  // would give a different number.
  EXPECT_NE(text.find(std::to_string(cmd.size() - 1500)), std::string::npos) << text;
  vrt::Msgs().DestroyMsgsAndInit(rec);
}

TEST_F(ExpImpSession, NamesOfARolledBackSequenceStayForTheNextPress) {
  Serve("2.1");
  auto make = [](const std::string& piece, std::string& cmd) -> short {
    cmd = "Export Node " + piece;
    return 0;
  };
  struct Case {
    bool allLast;
    const char* restAfterFailure;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> seqs;
    std::vector<bool> lasts;
  };
  // Room 5 gives the pieces A1,A2 then B1,B2 then C1, and the refusal hits the second. In a shared
  // sequence the Rollback takes number 3 and closes it; with allLast it is a sequence of its own,
  // numbered 1.
  const Case cases[] = {
      // One numbered sequence: the failure rolls back the first piece too.
      {false, "A1,A2,B1,B2,C1",
       {"Export Node A1,A2", "Export Node B1,B2", "Rollback", "Export Node A1,A2", "Export Node B1,B2",
        "Export Node C1"},
       {1, 2, 3, 1, 2, 3}, {false, false, true, false, false, true}},
      // Every command closes its own sequence: the first piece took effect.
      {true, "B1,B2,C1",
       {"Export Node A1,A2", "Export Node B1,B2", "Rollback", "Export Node B1,B2", "Export Node C1"},
       {1, 1, 1, 1, 1}, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    // A new server for each case makes the one-time refusal of B available again.
    Serve("2.1");
    vrt::NameListCutter names("A1,A2,B1,B2,C1");
    vrt::ProcNotice notice;
    EXPECT_EQ(vrt::SendNamePieces("Test", names, 5, c.allLast, make, &notice), 8);
    EXPECT_EQ(names.Rest(), c.restAfterFailure);
    EXPECT_TRUE(notice.Any());  // the first piece started a process
    vrt::Msgs().DestroyMsgsAndInit(vrt::AppMsgRecord());

    EXPECT_EQ(vrt::SendNamePieces("Test", names, 5, c.allLast, make, nullptr), 0);
    EXPECT_TRUE(names.Empty());
    const auto cmds = srv->commands();
    std::vector<std::string> texts;
    std::vector<std::uint32_t> seqs;
    std::vector<bool> lasts;
    for (const auto& r : cmds) {
      texts.push_back(r.text);
      seqs.push_back(r.sequence);
      lasts.push_back(r.last);
    }
    EXPECT_EQ(texts, c.texts) << c.allLast;
    EXPECT_EQ(seqs, c.seqs) << c.allLast;
    EXPECT_EQ(lasts, c.lasts) << c.allLast;
    TearDown();
  }
}

TEST_F(ExpImpSession, ANameLongerThanTheRoomIsRefusedBeforeAnythingIsSent) {
  Serve("2.1");
  vrt::NameListCutter names("VERYLONGNAME,B");
  auto make = [](const std::string& piece, std::string& cmd) -> short {
    cmd = "Export Node " + piece;
    return 0;
  };
  EXPECT_EQ(vrt::SendNamePieces("Test", names, 5, true, make, nullptr), 8);
  EXPECT_TRUE(srv->commands().empty());
  EXPECT_EQ(names.Count(), 2u);
  ASSERT_NE(vrt::AppMsgRecord().recorded, nullptr);
  vrt::Msgs().DestroyMsgsAndInit(vrt::AppMsgRecord());
  // Also when it comes after names that fit: no piece of an open sequence
  // is sent that could not be closed.
  for (bool query : {false, true}) {
    // A,B would fit as a first piece, so the lengths of all names have to be checked before the
    // first command goes out.
    vrt::NameListCutter later("A,B,VERYLONGNAME");
    const short rc = query ? vrt::QueryNamePieces("Test", later, 5, make, nullptr, 0, nullptr)
                           : vrt::SendNamePieces("Test", later, 5, false, make, nullptr);
    EXPECT_EQ(rc, 8) << query;
    EXPECT_TRUE(srv->commands().empty()) << query;
    EXPECT_EQ(later.Count(), 3u) << query;
    ASSERT_NE(vrt::AppMsgRecord().recorded, nullptr);
    vrt::Msgs().DestroyMsgsAndInit(vrt::AppMsgRecord());
  }
}

// Returns 0 for each row so that reading goes on; the count shows how many rows the pieces
// delivered together.
class CountRows : public vrt::CVrtCallBack {
 public:
  short dataCallback(vrt::RespRow*, std::intptr_t) override {
    ++rows;
    return 0;
  }
  int rows = 0;
};

TEST_F(ExpImpSession, QueryPiecesAreNumberedAndAnEmptyPieceDoesNotStopTheRest) {
  Serve("2.1");
  vrt::NameListCutter names("N1,N2,N3,N4,N5");
  auto make = [](const std::string& piece, std::string& cmd) -> short {
    cmd = "Query AuditOccupancy " + piece;
    return 0;
  };
  static const vrt::FieldId fields[] = {406, 0};
  CountRows cb;
  EXPECT_EQ(vrt::QueryNamePieces("Test", names, 5, make, fields, 2, &cb), 0);
  EXPECT_TRUE(names.Empty());
  // One row each for N1,N2 and for N5; the piece with N3 finds nothing and adds none.
  EXPECT_EQ(cb.rows, 2);
  EXPECT_EQ(vrt::AppMsgRecord().recorded, nullptr);
  const auto cmds = srv->commands();
  std::vector<std::string> texts;
  for (const auto& c : cmds) texts.push_back(c.text);
  // The empty piece's answer rolls its sequence back; the rest opens a new one.
  const std::vector<std::string> expected = {"Query AuditOccupancy N1,N2", "Query AuditOccupancy N3,N4",
                                             "Rollback", "Query AuditOccupancy N5"};
  ASSERT_EQ(texts, expected);
  const std::uint32_t seqs[] = {1, 2, 3, 1};
  const bool lasts[] = {false, false, true, true};
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    EXPECT_EQ(cmds[i].sequence, seqs[i]) << i;
    EXPECT_EQ(cmds[i].last, lasts[i]) << i;
  }
}

}  // namespace
