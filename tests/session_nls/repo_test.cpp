// The repository reader: control record, index, chained pieces, the
// prefix and the cache ring; damaged files fail cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "tests/session_nls/nls_fixture.h"

namespace {

// The severity mixes are deliberate: 44 carries a response on its middle piece only, 45 goes from
// an unprefixed to a prefixed severity, and 46 goes the other way. The 47xx entries are the format
// texts that the codes in the control line select, so changing a code means changing its text here
// too.
constexpr char kSource[] = R"(
.control date=3 time=4 number=5
4740 Z "mm/dd/yyyy"
4742 Z "yyyy-mm-dd"
4748 Z "hh:mm:ssA/P"
4753 Z "1.000,00"
42 I "Information %d"
43 R "No prefix here"
44 E "First piece, "
  & Z resp=YN "second piece, "
  & E "third piece"
45 Z "plain start, "
  & I "informative end"
46 E "Error first, "
  & Z "plain end"
12345 W "Wide number"
)";

class RepoTest : public NlsTest {};

// Raw repository bytes: control record, empty index, and room for messages.
std::vector<unsigned char> rawRepository() {
  // The size covers every 16-bit message number: the index entry of 65535 sits at 62 + 2 * 65535 =
  // 131132, and the buffer has 131136 bytes. Message pieces are appended behind it, which puts
  // them on a 64-byte boundary. An index entry left at zero means there is no such message.
  std::vector<unsigned char> b(2049 * 64, 0);
  std::memcpy(b.data(), "CGSM", 4);
  // Date, time and number format codes. They must be acceptable values, or NLInit would refuse the
  // file before a test reaches the damage it is about.
  b[20] = b[21] = b[22] = 1;
  return b;
}

// Index entries are two bytes, low byte first, and count 64-byte blocks from 1. Message 7 at block
// 2050 (0x0802) stores 0x02 at offset 76 and 0x08 at 77. Both n and block must fit in 16 bits.
void setIndex(std::vector<unsigned char>& b, unsigned n, unsigned block) {
  b[62 + 2 * n] = static_cast<unsigned char>(block & 0xFF);
  b[63 + 2 * n] = static_cast<unsigned char>(block >> 8);
}

// Built from iterators, so the many zero bytes survive; a C string would end at the first one.
std::string asString(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }

TEST_F(RepoTest, ControlRecordFailures) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(NLInit(dir.file("missing.txt").c_str(), 10, nullptr), NL_RC_OPEN);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("KWS0101E NLInit: Unable to open message repository"), std::string::npos);

  writeFile(dir.file("short.txt"), "CGSM");
  testing::internal::CaptureStdout();
  // The four bytes are the right magic, so the refusal comes from the length of the record and not
  // from its content.
  EXPECT_EQ(NLInit(dir.file("short.txt").c_str(), 10, nullptr), NL_RC_HEADER);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS0103E"), std::string::npos);

  // Wrong magic: 612, and the formats stay as they were.
  ASSERT_EQ(NLApplyDateFormat(4, false), 0);
  auto raw = rawRepository();
  std::memcpy(raw.data(), "XGSM", 4);
  writeFile(dir.file("magic.txt"), asString(raw));
  testing::internal::CaptureStdout();
  EXPECT_EQ(NLInit(dir.file("magic.txt").c_str(), 10, nullptr), NL_RC_MAGIC);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS0113E"), std::string::npos);
  // The refused file holds date code 1, so a 4 here shows that nothing was taken from the record
  // before its magic was checked.
  EXPECT_EQ(NLFormats().dateCode, 4);

  struct Case {
    int offset, value, rc;
  } cases[] = {{20, 6, NL_RC_DATEFMT}, {21, 0, NL_RC_TIMEFMT}, {22, 7, NL_RC_NUMBERFMT}};
  // Each round spoils one code and leaves the other two at 1, so the return code can only come
  // from the spoiled byte.
  for (const Case& c : cases) {
    auto bad = rawRepository();
    bad[static_cast<std::size_t>(c.offset)] = static_cast<unsigned char>(c.value);
    writeFile(dir.file("codes.txt"), asString(bad));
    testing::internal::CaptureStdout();
    EXPECT_EQ(NLInit(dir.file("codes.txt").c_str(), 10, nullptr), c.rc) << c.offset;
    // The capture has to be ended in each round, because gtest allows only one stdout capture at a
    // time.
    testing::internal::GetCapturedStdout();
  }
}

TEST_F(RepoTest, DefaultsComeFromTheControlRecordUnlessTheOptionsSetThem) {
  ASSERT_EQ(NLApplyTimeFormat(2, true), 0);  // as TIMEFORMAT 2 would
  ASSERT_EQ(openRepository(kSource), 0);
  const NLFormatSettings& f = NLFormats();
  EXPECT_EQ(f.dateCode, 3);
  EXPECT_STREQ(f.dateText, "yyyy-mm-dd");
  EXPECT_EQ(f.dateSep, '-');
  // The control record says time=4, but the true passed to NLApplyTimeFormat marked the 2 as an
  // explicit choice.
  EXPECT_EQ(f.timeCode, 2);  // kept: chosen by the options
  EXPECT_EQ(f.numberCode, 5);
  // Code 5 leads to the text of message 4753, and both separators below are taken from that sample
  // text.
  EXPECT_STREQ(f.numberText, "1.000,00");
  EXPECT_EQ(f.thousandsSep, '.');
  EXPECT_EQ(f.decimalSep, ',');
}

TEST_F(RepoTest, IndexMissIsReportedAndNotCached) {
  ASSERT_EQ(openRepository(kSource), 0);
  // The baseline is the count after opening, not zero, so the test holds even if opening looks up
  // format texts itself.
  const int cached = NLCacheCount();
  // The second round would lose its report if the first had left an entry for the missing message.
  for (int round = 0; round < 2; ++round) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(NLGetMsg(999), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS0106E ReadIndex: Message index not found for message 999."),
              std::string::npos)
        << "round " << round;
  }
  EXPECT_EQ(NLCacheCount(), cached);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NLGetMsg(0), nullptr);
  testing::internal::GetCapturedStdout();
}

TEST_F(RepoTest, PrefixFollowsTheSeverity) {
  ASSERT_EQ(openRepository(kSource), 0);
  const MsgCacheEntry* info = NLGetMsg(42);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->hasPrefix);
  EXPECT_EQ(info->text.substr(0, 9), "KWS0042I ");
  EXPECT_EQ(info->severity, 4);

  const MsgCacheEntry* plain = NLGetMsg(43);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->hasPrefix);
  EXPECT_EQ(plain->text.find("KWS"), std::string::npos);

  const MsgCacheEntry* wide = NLGetMsg(12345);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->prefixLen, 10);
  char buf[64];
  // The result counts the text without its prefix: "Wide number" has 11 characters, while the
  // buffer also holds the 10 of "KWS12345W ".
  EXPECT_EQ(NLSPrintMsg(buf, sizeof buf, 12345), 11);
  EXPECT_STREQ(buf, "KWS12345W Wide number");
}

TEST_F(RepoTest, ChainedPiecesJoinAndKeepTheirResponse) {
  ASSERT_EQ(openRepository(kSource), 0);
  const MsgCacheEntry* e = NLGetMsg(44);
  ASSERT_NE(e, nullptr);
  // The response sits on the second of three pieces, so the last piece, which has none, must not
  // clear it.
  EXPECT_STREQ(e->response, "YN");
  EXPECT_EQ(e->severity, 6);
  char buf[128];
  NLSPrintMsg(buf, sizeof buf, 44);
  EXPECT_STREQ(buf, "KWS0044E First piece, second piece, third piece");
  EXPECT_STREQ(NLMsgResp(44), "YN");
}

TEST_F(RepoTest, MixedSeveritiesDoNotMangleTheText) {
  // The prefix stands in front of the informative second piece; the message
  // keeps its first characters.
  ASSERT_EQ(openRepository(kSource), 0);
  const MsgCacheEntry* e = NLGetMsg(45);
  ASSERT_NE(e, nullptr);
  // hasPrefix speaks only of the start of the text. Here the prefix lies in the middle, so
  // stripping prefixLen characters from the front would eat into "plain start".
  EXPECT_FALSE(e->hasPrefix);
  EXPECT_EQ(e->severity, 4);
  char buf[128];
  NLSPrintMsg(buf, sizeof buf, 45);
  EXPECT_STREQ(buf, "plain start, KWS0045I informative end");

  // A prefixed first piece and a plain last one: the text keeps its prefix
  // in front, though the message's severity is that of the last piece.
  const MsgCacheEntry* f = NLGetMsg(46);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->hasPrefix);
  EXPECT_EQ(f->severity, 0);
  // 13 characters of "Error first, " plus 9 of "plain end"; the leading prefix is again not
  // counted.
  EXPECT_EQ(NLSPrintMsg(buf, sizeof buf, 46), 22);
  EXPECT_STREQ(buf, "KWS0046E Error first, plain end");
}

// Eleven messages against a ring of ten: 100 to 109 fill it, using 100 again leaves 101 as the
// oldest, and 110 then pushes 101 out.
TEST_F(RepoTest, CacheDropsTheLeastRecentlyUsed) {
  std::string src = "\n";
  for (int n = 100; n < 111; ++n) src += std::to_string(n) + " Z \"m" + std::to_string(n) + "\"\n";
  ASSERT_EQ(openRepository(src, 10), 0);
  for (int n = 100; n < 110; ++n) ASSERT_NE(NLGetMsg(static_cast<unsigned>(n)), nullptr);
  EXPECT_EQ(NLCacheCount(), 10);
  NLGetMsg(100);  // used again: now the most recent
  NLGetMsg(100);  // twice does not grow the ring
  EXPECT_EQ(NLCacheCount(), 10);
  NLGetMsg(110);  // drops 101, the least recently used
  EXPECT_EQ(NLCacheCount(), 10);
  std::vector<int> cached;
  const MsgCacheEntry* head = NLCacheHead();
  const MsgCacheEntry* e = head;
  // The entries form a closed ring, so the walk ends on returning to the head and must test after
  // the step, not before it.
  do {
    cached.push_back(e->number);
    e = e->next;
  } while (e != head);
  EXPECT_EQ(cached.front(), 110);
  EXPECT_EQ(std::count(cached.begin(), cached.end(), 101), 0);
  // Exactly one entry for 100 shows that the repeated look-ups moved it rather than adding a copy.
  EXPECT_EQ(std::count(cached.begin(), cached.end(), 100), 1);

  // A second NLInit starts from an empty cache.
  ASSERT_EQ(NLInit(NLRepositoryPath(), 50, nullptr), 0);
  EXPECT_EQ(NLCacheCount(), 0);
}

TEST_F(RepoTest, DamagedChainsFailWithoutOverflow) {
  auto raw = rawRepository();
  const std::size_t msgStart = raw.size();
  // Message 7: pieces that say "more follows" for ever, each 100 bytes.
  raw.resize(msgStart + 64 * 40, 'x');
  // Each piece is a two-byte header, length then flags, followed by 100 characters. The 2560 added
  // bytes take 25 such pieces, and the last 10 bytes stay filler, so no piece ever ends the chain
  // properly.
  for (std::size_t off = msgStart; off + 102 < raw.size(); off += 102) {
    raw[off] = 100;
    raw[off + 1] = 0x80 | 0x40;  // severity 4, another piece follows
  }
  setIndex(raw, 7, static_cast<unsigned>(msgStart / 64 + 1));
  // Message 8: its block lies beyond the end of the file.
  setIndex(raw, 8, 60000);
  writeFile(dir.file("damaged.txt"), asString(raw));
  // Opening succeeds because damage in the messages only shows when they are looked up.
  ASSERT_EQ(NLInit(dir.file("damaged.txt").c_str(), 10, nullptr), 0);

  struct Case {
    unsigned number;
    const char* report;
  } cases[] = {{7, "KWS0108E"}, {8, "KWS0107E"}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(NLGetMsg(c.number), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.report), std::string::npos) << c.number;
  }
  // The response string cut short by the end of the file.
  auto cut = rawRepository();
  const std::size_t at = cut.size();
  // A piece with no text whose flags announce a response; the file ends after its first character.
  cut.push_back(0);
  cut.push_back(0x0E);
  cut.push_back('A');
  setIndex(cut, 9, static_cast<unsigned>(at / 64 + 1));
  writeFile(dir.file("cut.txt"), asString(cut));
  ASSERT_EQ(NLInit(dir.file("cut.txt").c_str(), 10, nullptr), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NLGetMsg(9), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("KWS0119E"), std::string::npos);
  EXPECT_EQ(NLCacheCount(), 0);
}

// The read-through at start-up finds what a later look-up would meet, and
// keeps the reader's words for it; a folder or a pipe is not opened as a
// repository (nor waited on).
TEST_F(RepoTest, CheckFindsWhatALookUpWouldMeet) {
  auto raw = rawRepository();
  writeFile(dir.file("sound.txt"), asString(raw));
  ASSERT_EQ(NLInit(dir.file("sound.txt").c_str(), 10, nullptr), 0);
  // An index with no messages at all counts as sound.
  EXPECT_EQ(NLCheckRepository(), 0);
  EXPECT_EQ(NLFailure(), "");

  auto looping = raw;
  const std::size_t at = looping.size();
  looping.resize(at + 64 * 40, 'x');
  for (std::size_t off = at; off + 102 < looping.size(); off += 102) {
    looping[off] = 100;
    looping[off + 1] = 0x80 | 0x40;
  }
  setIndex(looping, 7, static_cast<unsigned>(at / 64 + 1));
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } const cases[] = {
      {"index.txt", asString(raw).substr(0, 4000), "KWS0105E ReadIndex: Error trying to read index for message 1969 "},
      {"looping.txt", asString(looping), "KWS0108E ReadMsg: Error trying to read text for message 7 "},
  };
  for (const Case& c : cases) {
    writeFile(dir.file(c.name), c.bytes);
    testing::internal::CaptureStdout();
    ASSERT_EQ(NLInit(dir.file(c.name).c_str(), 10, nullptr), 0) << c.name;
    EXPECT_EQ(NLCheckRepository(), NL_RC_DAMAGED) << c.name;
    // rfind with position 0 is a starts-with test: the reader's own message must come first, and
    // the path may follow it.
    EXPECT_EQ(NLFailure().rfind(c.reason, 0), 0u) << NLFailure();
    EXPECT_NE(NLFailure().find(dir.file(c.name)), std::string::npos) << NLFailure();
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.reason), std::string::npos) << c.name;
  }

  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // a plain open would hang the test.
  ASSERT_EQ(::mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
  const std::string folder = dir.file("folder.txt");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  for (const std::string& path : {folder, dir.file("fifo.txt")}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(NLInit(path.c_str(), 10, nullptr), NL_RC_OPEN) << path;
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(NLFailure().rfind("KWS0101E NLInit: Unable to open message repository '" + path + "'.\nNLInit: ", 0), 0u)
        << NLFailure();
    // After a failed NLInit the check repeats the open failure instead of reporting a sound
    // repository.
    EXPECT_EQ(NLCheckRepository(), NL_RC_OPEN);
  }
}

}  // namespace
