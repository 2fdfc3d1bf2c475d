// The response reader over scripted answers: rows, messages, the end
// record, malformed streams, and keeping the stream in step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "client/conv.h"
#include "convtest.h"
#include "session/datetime.h"
#include "session/secrets.h"

namespace vrt::test {
namespace {

const FieldId kFields[] = {10, 20, 30, 0};

class ReaderTest : public ::testing::Test, protected ScriptedConv {
 protected:
  // Sends cmd and reads its answer into rows.
  short Query(const std::string& cmd, const FieldId* fields = kFields) {
    const short rc = SendServerCmd(s, cmd, 1, 1, pr.rec);
    if (rc != 0) return rc;
    return ReadServerResp(s, fields, pool, &rows, 0, pr.rec);
  }
  void Answer(std::vector<std::uint8_t> stream, std::size_t cut = 0) {
    link.responder = [stream, cut](const std::string& cmd) {
      if (cmd == "Rollback") return Bodies(EndOnly(0));
      return Bodies(stream, cut);
    };
  }
};

std::vector<VerbColumn> Cols(std::initializer_list<std::uint16_t> ids) {
  std::vector<VerbColumn> c;
  for (std::uint16_t id : ids) c.push_back({id, 0, "C" + std::to_string(id)});
  return c;
}

TEST_F(ReaderTest, EndRecordAloneCallsNoCallback) {
  Answer(EndOnly(0, 77));
  EXPECT_EQ(Query("Query Admin *"), 0);
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_EQ(pr.rec.processId, 77);
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Query Admin *"}));
}

TEST_F(ReaderTest, RowsArriveInFieldListOrderAcrossVerbs) {
  VerbResponseBuilder b;
  b.message("KWR0001I first").message("").message("KWR0002I second");
  b.beginTable("Title", Cols({30, 99, 10, 20}));
  for (std::uint32_t r = 1; r <= 3; ++r) {
    b.textCell(30, "third" + std::to_string(r)).textCell(99, "dropped").unsignedCell(10, r);
    b.signedCell(20, -static_cast<std::int32_t>(r));
  }
  b.endTable().end(0);
  // Every cut point, so cell headers and values are split between verbs.
  for (std::size_t cut : {1u, 2u, 5u, 7u, 64u}) {
    rows.rows.clear();
    Answer(b.bytes(), cut);
    ASSERT_EQ(Query("Query X"), 0) << cut;
    ASSERT_EQ(rows.rows.size(), 3u) << cut;
    EXPECT_EQ(rows.rows[1], (std::vector<std::string>{"2", "-2", "third2"})) << cut;
    EXPECT_EQ(rows.types[0], (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Lines(pr.rec.serverMsgs),
              (std::vector<std::string>{"KWR0001I first", "KWR0002I second"}));
  }
}

TEST_F(ReaderTest, RepeatedIdFillsOnlyTheFirstPositionAndTitleStaysEmpty) {
  const FieldId fields[] = {10, kFieldTableTitle, 10, 0};
  VerbResponseBuilder b;
  b.beginTable("T", Cols({10})).textCell(10, "a").endTable().end(0);
  Answer(b.bytes());
  ASSERT_EQ(Query("Q", fields), 0);
  EXPECT_EQ(rows.rows.at(0), (std::vector<std::string>{"a", "-", "-"}));
}

TEST_F(ReaderTest, CallbackStopStillReadsTheAnswer) {
  VerbResponseBuilder b;
  b.beginTable("T", Cols({10}));
  for (int r = 0; r < 3; ++r) b.textCell(10, "r");
  b.endTable().message("KWR0003I after").end(0, 5);
  Answer(b.bytes());
  rows.stopAfter = 1;
  ASSERT_EQ(Query("Q"), 0);
  EXPECT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(pr.rec.processId, 5);
  EXPECT_EQ(Lines(pr.rec.serverMsgs), (std::vector<std::string>{"KWR0003I after"}));
}

TEST_F(ReaderTest, TypedCells) {
  const FieldId fields[] = {1, 2, 3, 4, 5, 6, 7, 0};
  VerbResponseBuilder b;
  b.beginTable("T", Cols({1, 2, 3, 4, 5, 6, 7}));
  const std::uint8_t date[4] = {0x07, 0xEA, 12, 14};
  const std::uint8_t time[3] = {10, 20, 30};
  const std::uint8_t full[7] = {0x07, 0xEA, 12, 14, 10, 20, 30};
  const std::uint8_t raw[3] = {1, 2, 3};
  b.cell(10, 1, date, 4).cell(11, 2, time, 3).cell(12, 3, full, 7);
  b.textCell(4, "xy", 4, 0x5A).nullCell(5).cell(77, 6, raw, 3).textCell(7, "");
  b.endTable().end(0);
  Answer(b.bytes());
  ASSERT_EQ(Query("Q", fields), 0);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"2026-12-14 00:00:00", "0000-00-00 10:20:30",
                                                    "2026-12-14 10:20:30", "xy", "-", "raw", ""}));
  EXPECT_EQ(rows.types[0], (std::vector<int>{10, 11, 12, 4, 0, 77, 1}));
}

TEST_F(ReaderTest, TextExtraByteAndEbcdic) {
  link.codePage = kCodePageEbcdic;
  VerbResponseBuilder b(kCodePageEbcdic);
  b.message("KWR0005I hello").beginTable("T", Cols({10})).textCell(10, "NODE1", 4, 7);
  b.endTable().end(0);
  struct Keep : CVrtCallBack {
    std::string text;
    int extra = -1;
    short dataCallback(RespRow* row, std::intptr_t) override {
      text = row->Text(0);
      extra = row->Extra(0);
      return 0;
    }
  } keep;
  Answer(b.bytes());
  ASSERT_EQ(SendServerCmd(s, "Q", 1, 1, pr.rec), 0);
  ASSERT_EQ(ReadServerResp(s, kFields, pool, &keep, 0, pr.rec), 0);
  EXPECT_EQ(keep.text, "NODE1");
  EXPECT_EQ(keep.extra, 7);
  EXPECT_EQ(Lines(pr.rec.serverMsgs), (std::vector<std::string>{"KWR0005I hello"}));
}

TEST_F(ReaderTest, AggregateIsRenderedAsOneText) {
  VerbResponseBuilder b;
  b.beginTable("T", Cols({0}));
  b.beginAggregate(0).textCell(20, "AB").unsignedCell(0, 7).nullCell(0).endAggregate();
  b.endTable().end(0);
  Answer(b.bytes(), 3);
  ASSERT_EQ(Query("Q"), 0);
  // The cell took the id of its first item.
  EXPECT_EQ(rows.rows.at(0), (std::vector<std::string>{"-", "AB 7", "-"}));
  EXPECT_EQ(rows.types[0][1], 0);
}

TEST_F(ReaderTest, LongAggregateGrowsItsBuffer) {
  VerbResponseBuilder b;
  b.beginTable("T", Cols({10})).beginAggregate(10);
  for (int i = 0; i < 300; ++i) b.textCell(0, "piece");
  b.endAggregate().endTable().end(0);
  Answer(b.bytes(), 100);
  ASSERT_EQ(Query("Q"), 0);
  EXPECT_EQ(rows.rows.at(0)[0].size(), 300u * 6 - 1);
}

TEST_F(ReaderTest, TableEndInsideARowDropsThePartialRow) {
  VerbResponseBuilder b;
  b.beginTable("T", Cols({10, 20, 30, 40, 50}));
  b.textCell(10, "a").textCell(20, "b").textCell(30, "c").textCell(40, "d").textCell(50, "e");
  b.textCell(10, "x").textCell(20, "y").endTable().end(0);
  Answer(b.bytes());
  ASSERT_EQ(Query("Q"), 0);
  EXPECT_EQ(rows.rows.size(), 1u);
  EXPECT_TRUE(msgs.Logged("29038"));
}

TEST_F(ReaderTest, ReturnCode11GivesFailureAndKeeps11AfterRollback) {
  VerbResponseBuilder b;
  b.message("KWR2034E QUERY NODE: No match found.").end(11);
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") {
      VerbResponseBuilder r;
      r.message("KWR0099I rolled back").end(0);
      return Bodies(r.bytes());
    }
    return Bodies(b.bytes());
  };
  EXPECT_EQ(Query("Query Node X"), 8);
  EXPECT_EQ(pr.rec.serverRc, 11);
  EXPECT_EQ(Lines(pr.rec.recorded),
            (std::vector<std::string>{"KWR2034E QUERY NODE: No match found."}));
  EXPECT_EQ(link.sent, (std::vector<std::string>{"Query Node X", "Rollback"}));
}

// The server's lines come from outside: a known secret in them is hidden,
// and so is the password the command carried, in the answer to that
// command, however short; the client's own words are left alone.
TEST_F(ReaderTest, TheServersLinesHideTheKnownSecretsAndTheCommandsPassword) {
  secRemember("Sesame42");
  VerbResponseBuilder refused;
  refused.message("KWR2020E Invalid parameter - K3y.").message("KWR1234I sesame42 and k3yboard " + std::string(40, 'x'));
  refused.end(4);
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(0));
    return Bodies(refused.bytes());
  };
  const std::string cmd = "Register ADMIN JOE K3y";
  ASSERT_EQ(SendServerCmd(s, cmd, 1, 1, pr.rec, SecretSpan{cmd.size() - 3, 3}), 0);
  EXPECT_EQ(ReadServerResp(s, nullptr, 0, nullptr, 0, pr.rec), 8);
  EXPECT_EQ(Lines(pr.rec.recorded), (std::vector<std::string>{"KWR2020E Invalid parameter - ****.",
                                                              "KWR1234I **** and k3yboard " + std::string(40, 'x')}));
  // A command without a password: its answer is shown as the server gave
  // it, but for the known secret.
  Msgs().DestroyMsgsAndInit(pr.rec);
  ASSERT_EQ(SendServerCmd(s, "Query Admin K3y", 1, 1, pr.rec), 0);
  EXPECT_EQ(ReadServerResp(s, nullptr, 0, nullptr, 0, pr.rec), 8);
  EXPECT_EQ(Lines(pr.rec.recorded), (std::vector<std::string>{"KWR2020E Invalid parameter - K3y.",
                                                              "KWR1234I **** and k3yboard " + std::string(40, 'x')}));
  secForgetAll();
}

TEST_F(ReaderTest, RollbackIsTriedTwiceWhenItFails) {
  int rollbacks = 0;
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(++rollbacks == 1 ? 4 : 4));
    return Bodies(EndOnly(2));
  };
  EXPECT_EQ(Query("Define X"), 8);
  EXPECT_EQ(rollbacks, 2);
  EXPECT_EQ(pr.rec.serverRc, 2);
  EXPECT_TRUE(msgs.Logged("25065 ReadServerResp RollBackServer"));

  rollbacks = 0;
  link.sent.clear();
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(++rollbacks == 1 ? 4 : 0));
    return Bodies(EndOnly(2));
  };
  EXPECT_EQ(Query("Define X"), 8);
  EXPECT_EQ(rollbacks, 2);
  rollbacks = 0;
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(++rollbacks == 1 ? 0 : 4));
    return Bodies(EndOnly(2));
  };
  EXPECT_EQ(Query("Define X"), 8);
  EXPECT_EQ(rollbacks, 1);
}

// Malformed answers end the program through the severe-error exit.
TEST_F(ReaderTest, MalformedCellsAreSevere) {
  struct Case {
    std::uint8_t type;
    std::size_t len;
    const char* event;
  } cases[] = {
      {2, 3, "29032"}, {3, 5, "29032"}, {10, 3, "29033"},
      {11, 4, "29034"}, {12, 6, "29035"}, {254, 0, "29036"},
  };
  for (const Case& c : cases) {
    VerbResponseBuilder b;
    const std::uint8_t v[8] = {};
    b.beginTable("T", Cols({10})).cell(c.type, 10, v, c.len).endTable().end(0);
    Answer(b.bytes());
    msgs.severe = 0;
    msgs.logged.clear();
    EXPECT_EQ(Query("Q"), 12) << int(c.type);
    EXPECT_GE(msgs.severe, 1);
    EXPECT_TRUE(msgs.Logged(c.event)) << c.event;
  }
}

TEST_F(ReaderTest, WrongVerbIsSevere) {
  link.responder = [](const std::string&) { return std::deque<Fetch>{{{}, 136}}; };
  EXPECT_EQ(Query("Q"), 12);
  EXPECT_GE(msgs.severe, 1);
  EXPECT_TRUE(msgs.Recorded(8002));
  EXPECT_TRUE(msgs.Recorded(4029));
  EXPECT_TRUE(msgs.Logged("25065 admguiGetData cuGetAdmCmdResp 136"));
}

TEST_F(ReaderTest, DeeplyNestedAggregateIsRefusedNotRecursed) {
  VerbResponseBuilder b;
  b.beginTable("T", Cols({10}));
  for (int i = 0; i < 5000; ++i) b.beginAggregate(10);
  Answer(b.bytes());
  EXPECT_EQ(Query("Q"), 12);
  EXPECT_TRUE(msgs.Logged("29037"));
}

TEST_F(ReaderTest, UnknownItemTypesAreSkipped) {
  VerbResponseBuilder b;
  const std::uint8_t junk[] = {3, 9};
  b.raw(junk, 2).message("KWR0001I x").end(0);
  Answer(b.bytes());
  EXPECT_EQ(Query("Q"), 0);
  EXPECT_EQ(Lines(pr.rec.serverMsgs), (std::vector<std::string>{"KWR0001I x"}));
}

// A command whose answer was never read: the answer is drained before the
// next command goes out, so that command's answer is the one read.
TEST_F(ReaderTest, AbandonedAnswerIsDrainedBeforeTheNextCommand) {
  link.responder = [](const std::string& cmd) {
    VerbResponseBuilder b;
    b.message("answer to " + cmd).beginTable("T", Cols({10})).textCell(10, cmd).endTable();
    b.end(0);
    return Bodies(b.bytes(), 4);
  };
  ASSERT_EQ(SendServerCmd(s, "first", 1, 1, pr.rec), 0);
  ASSERT_EQ(Query("second"), 0);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0][0], "second");
  EXPECT_EQ(Lines(pr.rec.serverMsgs), (std::vector<std::string>{"answer to second"}));
  EXPECT_EQ(link.opens, 0);
  EXPECT_EQ(link.Unread(), 0u);
}

// An answer left in the middle (a severe error the test survives) cannot be
// drained item by item: the session is signed on afresh instead.
TEST_F(ReaderTest, BrokenAnswerResetsTheSession) {
  link.responder = [](const std::string& cmd) {
    VerbResponseBuilder b;
    const std::uint8_t v[2] = {};
    if (cmd == "bad") {
      b.beginTable("T", Cols({10})).cell(2, 10, v, 2).textCell(10, "rest").endTable().end(0);
    } else {
      b.beginTable("T", Cols({10})).textCell(10, cmd).endTable().end(0);
    }
    return Bodies(b.bytes());
  };
  EXPECT_EQ(Query("bad"), 12);
  ASSERT_EQ(Query("good"), 0);
  EXPECT_EQ(link.opens, 1);
  EXPECT_EQ(rows.rows.back()[0], "good");
}

TEST_F(ReaderTest, ReadWithoutACommandIsRefused) {
  EXPECT_EQ(ReadServerResp(s, kFields, pool, &rows, 0, pr.rec), 8);
  EXPECT_TRUE(msgs.Recorded(8001));
}

TEST_F(ReaderTest, NoMemoryGivesFailureAndTheStreamStaysInStep) {
  // A pool that refuses everything: the message lines cannot be kept.
  const int dead = pr.rec.pool;
  pr.rec.pool = 0;
  VerbResponseBuilder b;
  b.message("KWR0001I line").beginTable("T", Cols({10})).textCell(10, "v").endTable().end(0);
  link.responder = [&](const std::string& cmd) {
    if (cmd == "Rollback") return Bodies(EndOnly(0));
    return Bodies(b.bytes());
  };
  EXPECT_EQ(Query("Q"), 8);
  pr.rec.pool = dead;
  EXPECT_TRUE(msgs.Logged("25069 ProcessMsg"));
  EXPECT_EQ(link.sent.back(), "Rollback");
  EXPECT_EQ(link.Unread(), 0u);
}

// Everything a row hands out, as bytes: per position its type and value
// (texts with the byte behind their terminator), and any value that does
// not lie as a pool block of its size would.
class RowBytes : public CVrtCallBack {
 public:
  std::vector<std::string> rows;
  std::vector<std::string> misplaced;

  short dataCallback(RespRow* row, std::intptr_t) override {
    std::string line;
    for (std::size_t j = 0; j < row->count; ++j) {
      const std::uint8_t type = row->types[j];
      const auto* v = static_cast<const std::uint8_t*>(row->values[j]);
      line += std::to_string(type) + ':';
      std::size_t shown = 0, size = 0;
      if (v == nullptr) {
        line += '-';
      } else if (type == 0 || type == 1 || type == 4) {
        // The terminator, and for a cell's text the byte behind it.
        shown = size = std::strlen(reinterpret_cast<const char*>(v)) + (type == 0 ? 1 : 2);
      } else if (type == 2 || type == 3) {
        shown = size = 4;
      } else if (type >= 10 && type <= 12) {
        shown = size = sizeof(DateRecord);
      } else if (type == 77) {
        shown = size = 3;
      } else {
        size = 1;  // a value of no bytes still takes one
      }
      for (std::size_t k = 0; k < shown; ++k) {
        static const char kHex[] = "0123456789ABCDEF";
        line += kHex[v[k] >> 4];
        line += kHex[v[k] & 15];
      }
      if (v != nullptr && reinterpret_cast<std::uintptr_t>(v) % mpBlockAlign(size) != 0) {
        misplaced.push_back(std::to_string(rows.size()) + "/" + std::to_string(j));
      }
      line += ' ';
    }
    rows.push_back(line);
    return 0;
  }
};

// An answer whose rows mostly lie whole in one body (each read in one
// piece) gives the same rows as when every byte comes in a body of its own
// (each cell read alone): texts with bytes beyond ASCII in both code pages,
// the extra byte, numbers, dates, raw and empty values, nulls, a repeated
// cell, a column outside the field list, a row holding an aggregate; with
// rows of the reader's pool and with a row record of the caller's.
TEST_F(ReaderTest, RowsReadWholeEqualRowsReadCellByCell) {
  const FieldId fields[] = {9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 0};
  for (const int codePage : {kCodePageAscii, kCodePageEbcdic}) {
    VerbResponseBuilder b(codePage);
    b.message("KWR0001I before").beginTable("T", Cols({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}));
    for (std::uint8_t r = 0; r < 6; ++r) {
      const std::uint8_t text[] = {'N', 0x80, 0xC1, 0xFF, 0x01, static_cast<std::uint8_t>('0' + r)};
      const std::uint8_t date[4] = {0x07, 0xEA, 12, static_cast<std::uint8_t>(r + 1)};
      const std::uint8_t time[3] = {10, 20, r};
      const std::uint8_t full[7] = {0x07, 0xEA, 1, 2, 3, 4, r};
      const std::uint8_t raw[3] = {0xFE, 0x00, r};
      b.cell(kCellText, 1, text, sizeof text - (r % 3));
      b.textCell(2, std::string(r, 'x') + "\xE9t\xE9", kCellTextExtra,
                 static_cast<std::uint8_t>(0x80 + r));
      b.unsignedCell(3, 4000000000u + r).signedCell(4, -1000 * r);
      b.cell(kCellDate, 5, date, 4).cell(kCellTime, 6, time, 3).cell(kCellDateTime, 7, full, 7);
      if (r % 3 == 1) {
        b.nullCell(8);
      } else {
        b.cell(77, 8, raw, 3);
      }
      if (r == 2) {
        b.beginAggregate(9).textCell(0, "part").unsignedCell(0, 7).endAggregate();
      } else {
        b.textCell(9, "");
      }
      b.cell(78, 10, nullptr, 0).textCell(11, "dropped").textCell(r == 4 ? 1 : 11, "again");
    }
    b.endTable().message("KWR0002I after").end(0, 9);
    for (const bool ownRecord : {false, true}) {
      std::vector<std::string> seen[2];
      for (const std::size_t cut : {0u, 1u}) {
        link.codePage = codePage;
        Answer(b.bytes(), cut);
        RowBytes got;
        void* values[10];
        std::uint8_t types[10];
        RespRow record;
        record.values = values;
        record.types = types;
        ASSERT_EQ(SendServerCmd(s, "Q", 1, 1, pr.rec), 0);
        std::int16_t serverRc = -1;
        ASSERT_EQ(admguiReadResp(s, fields, nullptr, pool, &got, 0, &serverRc,
                                 ownRecord ? &record : nullptr, pr.rec),
                  0);
        EXPECT_EQ(serverRc, 0);
        EXPECT_EQ(pr.rec.processId, 9);
        EXPECT_TRUE(got.misplaced.empty()) << got.misplaced.front();
        seen[cut] = got.rows;
      }
      ASSERT_EQ(seen[0].size(), 6u);
      EXPECT_EQ(seen[0], seen[1]) << codePage << ' ' << ownRecord;
    }
    // The texts as the code page's conversion gives them (a text built by
    // textCell goes on the wire converted to the code page): the second
    // row's (its last byte cut) and its type-4 text with the extra byte
    // behind the terminator; the fifth row's from the cell repeated last.
    const auto hex = [codePage](std::string text, std::uint8_t behind, bool built) {
      auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
      if (built) verbTextToWire(bytes, text.size(), codePage);
      verbTextFromWire(bytes, text.size(), codePage);
      text += '\0';
      text += static_cast<char>(behind);
      std::string out;
      for (const char c : text) {
        static const char kHex[] = "0123456789ABCDEF";
        out += kHex[static_cast<std::uint8_t>(c) >> 4];
        out += kHex[static_cast<std::uint8_t>(c) & 15];
      }
      return out;
    };
    RowBytes one;
    link.codePage = codePage;
    Answer(b.bytes());
    ASSERT_EQ(SendServerCmd(s, "Q", 1, 1, pr.rec), 0);
    ASSERT_EQ(ReadServerResp(s, fields, pool, &one, 0, pr.rec), 0);
    const std::string first =
        "1:" + hex("", 0, true) + " 1:" + hex("N\x80\xC1\xFF\x01", 0, false) + " ";
    EXPECT_EQ(one.rows.at(1).substr(0, first.size()), first) << codePage;
    EXPECT_NE(one.rows.at(1).find(" 4:" + hex("x\xE9t\xE9", 0x81, true) + " "), std::string::npos);
    EXPECT_NE(one.rows.at(4).find(" 1:" + hex("again", 0, true) + " "), std::string::npos);
  }
}

// A row pool that refuses: the same failure, whether rows come whole in
// one body or byte by byte; nothing reaches the callback and the answer is
// read to its end.
TEST_F(ReaderTest, RowPoolThatRefusesFailsAlikeForWholeAndSplitRows) {
  VerbResponseBuilder b;
  b.beginTable("T", Cols({10, 20}));
  for (int r = 0; r < 3; ++r) b.textCell(10, "a").unsignedCell(20, 5);
  b.endTable().end(0);
  const int dead = mpCreate(1);
  mpDestroy(dead);
  for (const std::size_t cut : {0u, 1u}) {
    msgs.logged.clear();
    rows.rows.clear();
    Answer(b.bytes(), cut);
    ASSERT_EQ(SendServerCmd(s, "Q", 1, 1, pr.rec), 0);
    EXPECT_EQ(ReadServerResp(s, kFields, dead, &rows, 0, pr.rec), 8) << cut;
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_TRUE(msgs.Logged("25069 ProcessTable")) << cut;
    EXPECT_EQ(link.sent.back(), "Rollback");
    EXPECT_EQ(link.Unread(), 0u);
  }
}

}  // namespace
}  // namespace vrt::test
