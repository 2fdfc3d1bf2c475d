// The repository compiler: the file layout it writes, and the source
// errors it refuses.
#include <gtest/gtest.h>

#include <string>

#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "tests/session_nls/nls_fixture.h"
#include "tests/testdirs.h"
#include "tools/msgcomp/msgcomp.h"

namespace {

// Reads a two-byte number stored low byte first: 0x06 0x66 gives 0x6606. Bounds are not checked,
// so at + 1 must lie inside b.
unsigned u16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8u); }

// Compiles one message and follows it through the bytes: the index gives a block number, the block
// starts with a two-byte header, and the response and the text come behind it.
TEST(MsgCompTest, WritesTheRepositoryLayout) {
  const MsgCompResult r = msgCompile(".control date=2 time=3 number=4\n7 E resp=YES \"Hi %s\"\n", "t.src");
  ASSERT_TRUE(r.ok);
  const auto& b = r.bytes;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "CGSM");
  EXPECT_EQ(b[20], 2);
  EXPECT_EQ(b[21], 3);
  EXPECT_EQ(b[22], 4);
  EXPECT_EQ(b.size() % 64, 0u);
  // The index holds two bytes per message number, with number 1 at byte 64, so number 7 is at 62 +
  // 14 = 76. A zero entry marks a number without a message, as 6 is here.
  EXPECT_EQ(u16(b, 62 + 2 * 6), 0u);
  const unsigned block = u16(b, 62 + 2 * 7);
  // The entry of number 65535 ends at byte 131133, inside block 2049, so messages start at block
  // 2050 or later. Blocks count from 1; a zero would wrap the subtraction below.
  ASSERT_GT(block, 2049u);  // after the index
  const std::size_t at = (block - 1) * 64u;
  // Bits 0-8 hold the text length, 9-11 the response length, 12-14 the severity: 6 + (3 << 9) + (6
  // << 12) = 0x6606.
  const unsigned hdr = u16(b, at);
  EXPECT_EQ(hdr & 0x1FF, 6u);          // marker byte and "Hi %s"
  EXPECT_EQ((hdr >> 9) & 7, 3u);       // "YES"
  EXPECT_EQ((hdr >> 12) & 7, 6u);      // E
  EXPECT_EQ(hdr & 0x8000, 0u);
  EXPECT_EQ(std::string(b.begin() + static_cast<long>(at) + 2, b.begin() + static_cast<long>(at) + 5), "YES");
  // The marker byte follows the two header bytes and the three of "YES".
  EXPECT_EQ(b[at + 5], 0x01);
  EXPECT_EQ(r.messages, 1);
}

// Only the first reported error is searched for the expected fragment, so a source here should
// hold a single mistake, and rewording the compiler's errors must keep these fragments.
TEST(MsgCompTest, RefusesBadSource) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"5 Q \"x\"\n", "severity"},
      {"5 E \"x\"\n5 E \"y\"\n", "defined twice"},
      {"70000 E \"x\"\n", "1-65535"},
      {"5 E \"a %n b\"\n", "not allowed"},
      {"5 E \"%1$s and %s\"\n", "mix"},
      {"5 E \"%1$s %1$s\"\n", "each once"},
      {"5 E \"%1$d%2$d%3$d%4$d%5$d%6$d%7$d\"\n", "more than 6"},
      {"5 E resp=TOOLONGX \"x\"\n", "1 to 7"},
      {"5 E \"unterminated\n", "closing quote"},
      {"5 E \"x\" trailing\n", "after the quoted text"},
      {"+ \"orphan\"\n", "without a message"},
      {".control date=9\n", "bad control setting"},
      {"5 E \"\\q\"\n", "unknown escape"},
  };
  for (const Case& c : cases) {
    const MsgCompResult r = msgCompile(c.source, "bad.src");
    EXPECT_FALSE(r.ok) << c.source;
    ASSERT_FALSE(r.errors.empty()) << c.source;
    EXPECT_NE(r.errors.front().find(c.error), std::string::npos) << c.source << " -> " << r.errors.front();
    EXPECT_EQ(r.errors.front().rfind("bad.src:", 0), 0u);
  }
  // Behind the nine characters of "KWS0005E ", 503 more make 512, which is refused. A Z message
  // has no prefix: 510 and the marker byte make 511, the most that nine length bits can hold.
  const MsgCompResult longText = msgCompile("5 E \"" + std::string(503, 'x') + "\"\n", "long.src");
  EXPECT_FALSE(longText.ok);
  EXPECT_TRUE(msgCompile("5 Z \"" + std::string(510, 'x') + "\"\n", "fits.src").ok);
}

// Runs without the fixture, so it has to reset the process-wide state itself, before and after.
TEST(MsgCompTest, TheBuiltRepositoryHoldsTheSystemsMessages) {
  // The repository the build produced from resources/messages.src, in the
  // folder of the programs.
  const std::string repo = vrt::testdirs::binDir() + "/vrcameng.txt";
  if (!fileExists(repo)) GTEST_SKIP() << "no built repository at " << repo;
  resetNls();
  // With a null log path, the E and S messages printed below are not written to an error log.
  ASSERT_EQ(NLInit(repo.c_str(), 50, nullptr), 0);
  const unsigned numbers[] = {4028, 4740, 4754, 4901, 4916, 8002, 8996, 8999, 10023, 10279, 11335,
                              25000, 25001, 25002, 25003, 25065, 29043};
  for (unsigned n : numbers) EXPECT_NE(NLGetMsg(n), nullptr) << n;
  char buf[512];
  NLSPrintMsg(buf, sizeof buf, 8002);
  EXPECT_STREQ(buf,
               "KWS8002S Due to this error, processing cannot continue.  This graphical user interface will shut "
               "down.");
  NLSPrintMsg(buf, sizeof buf, 25065, "CVrtApp::InitInstance", "Init", 12);
  EXPECT_NE(std::string(buf).find("CVrtApp::InitInstance: Init failed with return code 12."), std::string::npos);
  NLSPrintMsg(buf, sizeof buf, 8031, "ADMIN1", "17");
  EXPECT_NE(std::string(buf).find("process 17 for ADMIN1"), std::string::npos);
  // Texts whose inserts are what their callers pass.
  NLSPrintMsg(buf, sizeof buf, 25070, "GetServerTime");
  EXPECT_NE(std::string(buf).find("GetServerTime: a memory pool cannot be created."), std::string::npos) << buf;
  // The argument types matter as well as the values: the formatter refuses a number conversion
  // that is given a text, and the reverse.
  NLSPrintMsg(buf, sizeof buf, 5516, "/etc/vrt.opt", 4194304u, 41944);
  EXPECT_NE(std::string(buf).find("/etc/vrt.opt is longer than 4194304 bytes; reading stopped at line 41944."),
            std::string::npos)
      << buf;
  // The start-up's messages say what is wrong, and name what they are about.
  struct Shown {
    unsigned number;
    std::vector<NLArg> args;
    std::string text;
  } const shown[] = {
      {5501, {"/etc/vrt.opt"},
       "KWS5501E The options file /etc/vrt.opt was not found. Set VRT_CONFIG to the options file or create the "
       "file."},
      {5517, {"/etc/vrt.opt", 2, "TCPPORT"},
       "KWS5517E Options file /etc/vrt.opt, line 2: the value of option TCPPORT is missing. In an options file the "
       "value follows the option after a blank, not after \"=\"."},
      {5518, {"/etc/vrt.opt", 3, "TCPSERVERADDRESS", 1023u},
       "KWS5518E Options file /etc/vrt.opt, line 3: the line of option TCPSERVERADDRESS is longer than 1023 "
       "characters."},
      {8015, {""}, "KWS8015E The command-line argument \"\" is not valid: an option begins with \"/\" or \"-\"."},
  };
  for (const Shown& m : shown) {
    NLVSPrintMsg(buf, sizeof buf, m.number, NLArgList(m.args.data(), m.args.size()));
    EXPECT_EQ(std::string(buf), m.text) << m.number;
  }
  resetNls();
}

}  // namespace
