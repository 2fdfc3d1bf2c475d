/*
 * Pins the exact results of the text, byte, EBCDIC, dump, output, path and system helpers, mostly
 * by comparing small inputs with literal expected values. Several helpers work through state the
 * caller holds: a text cursor, a random seed, a word or a buffer changed in place. Order therefore
 * matters within those tests, and inputs are set anew where a call has altered them. The tests
 * share nothing except the console capture, which one of them clears, fills through a callback and
 * reads back.
 */
#include "session/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The third argument is the shortest length accepted: with 7, TRACEFL matches and TRAC does not.
// Every character given must match in the same case, and an empty word fails even when the minimum
// is 0.
TEST(UtilText, IsAbbrev) {
  struct Case {
    const char* word;
    const char* keyword;
    size_t min;
    int expected;
  } cases[] = {
      {"TRAC", "TRACEFLAGS", 7, 0},        {"TRACEFL", "TRACEFLAGS", 7, 1},
      {"TRACEFLAGS", "TRACEFLAGS", 7, 1},  {"TRACEFLAGSX", "TRACEFLAGS", 7, 0},
      {"", "TRACEFLAGS", 0, 0},            {"traceflags", "TRACEFLAGS", 7, 0},
      {"TRACEFX", "TRACEFLAGS", 7, 0},     {"V", "VERBOSE", 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(utIsAbbrev(c.word, c.keyword, c.min), c.expected) << c.word;
}

// The first number is returned for a yes word, the second for a no word. The word is passed by
// reference and changed, so it is assigned again before each call.
TEST(UtilText, YesNoUpperCasesTheWord) {
  std::string w = "yup";
  EXPECT_EQ(utYesNo(w, 7, 3), 7);
  EXPECT_EQ(w, "YUP");
  w = "maybe";
  EXPECT_EQ(utYesNo(w, 7, 3), kUtYesNoBad);
  for (const char* yes : {"YES", "ye", "y", "true", "t", "on", "youbetcha", "oui", "si", "ja", "1", "cool",
                          "affirmative", "10-4", "way", "excellent", "bodacious", "sure"}) {
    w = yes;
    EXPECT_EQ(utYesNo(w, 1, 0), 1) << yes;
  }
  for (const char* no : {"no", "n", "nope", "false", "f", "off", "of", "nowayman", "non", "nein", "0", "uncool",
                         "negative", "bogus"}) {
    w = no;
    EXPECT_EQ(utYesNo(w, 1, 0), 0) << no;
  }
  w = "";
  EXPECT_EQ(utYesNo(w, 1, 0), kUtYesNoBad);
}

// Each call moves the cursor past the word it returns. At the end the word is empty and the cursor
// rests on the terminator, which is how a loop can tell it is done.
TEST(UtilText, NextToken) {
  const char* cur = "  alpha\tbeta  ";
  std::string w;
  utNextToken(cur, w);
  EXPECT_EQ(w, "alpha");
  utNextToken(cur, w);
  EXPECT_EQ(w, "beta");
  utNextToken(cur, w);
  EXPECT_EQ(w, "");
  EXPECT_EQ(*cur, '\0');
}

// The outer quotes are dropped and the other kind of quote inside them is kept. Both '' and an
// empty text give code 0 and an empty word, so those two results alone cannot tell them apart.
TEST(UtilText, NextQuotedToken) {
  struct Case {
    const char* text;
    int rc;
    const char* word;
    const char* rest;
  } cases[] = {
      {"'a b' c", 0, "a b", " c"},
      {"  \"x 'y'\" z", 0, "x 'y'", " z"},
      {"plain next", 0, "plain", " next"},
      {"a'b c", kUtQuoteError, "a", nullptr},
      {"'open", kUtQuoteError, "open", nullptr},
      {"''", 0, "", ""},
      {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    const char* cur = c.text;
    std::string w;
    EXPECT_EQ(utNextQuotedToken(cur, w), c.rc) << c.text;
    EXPECT_EQ(w, c.word) << c.text;
    // A null rest means the cursor's place after a quoting error is left unchecked.
    if (c.rest) {
      EXPECT_STREQ(cur, c.rest) << c.text;
    }
  }
}

TEST(UtilText, CaseChangeLeavesOtherBytes) {
  char buf[] = "abc-XYZ_\xE4";
  utUpper(buf);
  EXPECT_STREQ(buf, "ABC-XYZ_\xE4");
  utLower(buf);
  EXPECT_STREQ(buf, "abc-xyz_\xE4");
  // This variant goes by the count, so the zero byte at index 1 does not stop it and the letters
  // after it still change.
  char counted[4] = {'a', '\0', 'b', 'c'};
  utUpperBuf(counted, 4);
  EXPECT_EQ(std::string(counted, 4), std::string("A\0BC", 4));
}

TEST(UtilBytes, BigEndianFields) {
  const uint8_t port[] = {0x05, 0xDC};
  // High byte first: 0x05 * 256 + 0xDC is 1280 + 220 = 1500.
  EXPECT_EQ(utGetU16(port), 1500);
  uint8_t b[4];
  utPutU32(b, 1);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
  utPutU32(b, 0xDEADBEEF);
  EXPECT_EQ(utGetU32(b), 0xDEADBEEFu);
  utPutU16(b, 0xABCD);
  EXPECT_EQ(b[0], 0xAB);
  EXPECT_EQ(utGetU16(b), 0xABCD);
}

TEST(UtilBytes, HexConversions) {
  EXPECT_EQ(utHexDigit('a'), 10);
  EXPECT_EQ(utHexDigit('F'), 15);
  // A character that is no hex digit gives 0, the same as '0', so a caller has to check the digit
  // beforehand if the difference matters.
  EXPECT_EQ(utHexDigit('g'), 0);
  EXPECT_EQ(utHexPair('8', '5'), 0x85);
  EXPECT_EQ(utHexToInt("1F"), 31);
  EXPECT_EQ(utHexToInt(""), -1);
  EXPECT_EQ(utHexToInt("12x"), -1);
  // Eighteen digits make 72 bits, more than a 64-bit integer holds; overflow is reported as -1,
  // like empty or malformed text.
  EXPECT_EQ(utHexToInt("FFFFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(utHexCompare("0A", "0B", 2), -1);
  // If z counted as 0, as g does in utHexDigit, this would come out lower than FF.
  EXPECT_EQ(utHexCompare("zz", "FF", 2), 1);
  EXPECT_EQ(utHexCompare("aB", "Ab", 2), 0);
  // Arguments are high word, low word for each number: 2^32 against 2^32 - 1, so the high words
  // must decide first.
  EXPECT_EQ(utCompare64(1, 0, 0, 0xFFFFFFFF), 1);
  EXPECT_EQ(utCompare64(1, 2, 1, 3), -1);
  EXPECT_EQ(utCompare64(1, 2, 1, 2), 0);
}

TEST(UtilBytes, RandomIsTheMinimalStandardGenerator) {
  int32_t seed = 1;
  EXPECT_EQ(utRandom(seed), 16807);
  EXPECT_EQ(seed, 16807);
  seed = 1;
  // The first step from seed 1 is too small to overflow 32 bits; a long run also exercises the
  // large products.
  for (int i = 0; i < 10000; ++i) utRandom(seed);
  EXPECT_EQ(seed, 1043618065);  // the generator's published check value
}

// The first argument selects whether bytes are translated: 22 converts the buffer in place and
// comes back as the result, while 21 leaves the bytes as they are in both directions.
TEST(UtilEbcdic, TranslatesLettersDigitsAndLeavesWildcardMarks) {
  uint8_t buf[] = {0xC1, 0xC2, 0xF1, 24, 25, 0x40, 0x5B, 0x6C};
  EXPECT_EQ(utEbcdicToAscii(22, buf, sizeof buf), 22);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "AB1");
  EXPECT_EQ(buf[3], 24);
  EXPECT_EQ(buf[4], 25);
  EXPECT_EQ(buf[5], ' ');
  EXPECT_EQ(buf[6], '$');  // the marks are not the hex bytes 24 and 25
  EXPECT_EQ(buf[7], '%');
  uint8_t other[] = {0xC1, 0xC2};
  utEbcdicToAscii(21, other, sizeof other);
  EXPECT_EQ(other[0], 0xC1);
  utAsciiToEbcdic(21, other, sizeof other);
  EXPECT_EQ(other[1], 0xC2);
}

TEST(UtilEbcdic, TablesAreInversePermutations) {
  const uint8_t* e2a = utEbcdicToAsciiTable();
  const uint8_t* a2e = utAsciiToEbcdicTable();
  std::vector<int> seen(256, 0);
  for (int i = 0; i < 256; ++i) {
    ++seen[e2a[i]];
    EXPECT_EQ(a2e[e2a[i]], i);
  }
  for (int i = 0; i < 256; ++i) EXPECT_EQ(seen[i], 1) << i;
  // Punctuation of code page 1047.
  EXPECT_EQ(a2e[uint8_t('[')], 0xAD);
  EXPECT_EQ(a2e[uint8_t(']')], 0xBD);
  EXPECT_EQ(a2e[uint8_t('^')], 0x5F);
  EXPECT_EQ(a2e[uint8_t('!')], 0x5A);
  EXPECT_EQ(a2e[uint8_t('|')], 0x4F);
  // The marks map to themselves, so a round trip keeps every byte.
  EXPECT_EQ(e2a[kUtMarkAny], kUtMarkAny);
  EXPECT_EQ(e2a[kUtMarkOne], kUtMarkOne);
  // This goes through the functions instead of the tables, and starts from the ASCII side, the
  // reverse of the loop above.
  for (int i = 0; i < 256; ++i) {
    uint8_t b = static_cast<uint8_t>(i);
    utAsciiToEbcdic(22, &b, 1);
    utEbcdicToAscii(22, &b, 1);
    EXPECT_EQ(b, i);
  }
}

TEST(UtilEbcdic, MarkWildcards) {
  char buf[] = "a*b?";
  utMarkWildcards(buf, 4);
  EXPECT_EQ(static_cast<uint8_t>(buf[1]), kUtMarkAny);
  EXPECT_EQ(static_cast<uint8_t>(buf[3]), kUtMarkOne);
}

// Grouped hex puts a space between groups of four bytes, and character dumps show a dot for a byte
// that does not print.
TEST(UtilOutput, HexDumpKinds) {
  const uint8_t five[] = {0x00, 0x01, 0xAB, 0x41, 0x7F};
  EXPECT_EQ(utHexDumpText(five, 5, kUtDumpHexGrouped), "0001AB41 7F");
  EXPECT_EQ(utHexDumpText(five, 5, kUtDumpHex), "0001AB417F");
  EXPECT_EQ(utHexDumpText(five, 5, kUtDumpChars), "...A.");
  EXPECT_EQ(utHexDumpText(five, 5, 4), "...A.");
  const uint8_t ebcdic[] = {0xC1, 0x40, 0x00};
  EXPECT_EQ(utHexDumpText(ebcdic, 3, kUtDumpEbcdicChars), "A .");

  std::vector<uint8_t> forty(40, 0x11);
  std::string grouped = utHexDumpText(forty.data(), forty.size(), kUtDumpHexGrouped);
  auto nl = grouped.find('\n');
  ASSERT_NE(nl, std::string::npos);
  // 32 bytes in eight groups of four before the line break.
  EXPECT_EQ(grouped.substr(0, nl), std::string("11111111 11111111 11111111 11111111 11111111 11111111 "
                                               "11111111 11111111 "));
  // The remaining 8 bytes make two groups. The last group has no space after it, unlike the full
  // line above.
  EXPECT_EQ(grouped.substr(nl + 1), "11111111 11111111");
}

// The callback has no context argument, so the captured text has to live in a global.
std::string g_console;
int consoleWriter(const char* text, size_t length) {
  g_console.append(text, length);
  return static_cast<int>(length);
}

// The percent sign in the argument would be misread if the finished text were formatted a second
// time. The result counts what was written after the cut, so 2000 characters give 1023.
TEST(UtilOutput, NtFprintfWritesTextOnceAndCuts) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ntFprintf(f, "%s", "100% sure"), 9);
  std::string big(2000, 'x');
  EXPECT_EQ(ntFprintf(f, "%s", big.c_str()), 1023);
  std::rewind(f);
  char buf[4096] = {};
  size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(n, 9u + 1023u);
  EXPECT_EQ(std::string(buf, 9), "100% sure");

  g_console.clear();
  ntSetConsole(consoleWriter, nullptr);
  ntFprintf(stderr, "to console %d\n", 5);
  // The text is compared only after closing, so nothing here depends on whether it arrives at once
  // or at the close.
  ntConsoleClose();
  EXPECT_EQ(g_console, "to console 5\n");
}

TEST(UtilPaths, Join) {
  // An empty directory adds no separator; a leading slash would turn the relative name into one at
  // the root.
  EXPECT_EQ(utPathJoin("", "vrterror.log"), "vrterror.log");
  EXPECT_EQ(utPathJoin("/var/log", "vrterror.log"), "/var/log/vrterror.log");
  std::string out;
  utPathJoin("C:", "x.txt", "\\", out);
  EXPECT_EQ(out, "C:\\x.txt");
}

TEST(UtilSystem, SignOnNameStaysWinNT) {
  EXPECT_STREQ(osName(), "WinNT");
  // Starting at -1 makes the check on major fail if the call leaves it unset.
  int major = -1, minor = -1;
  EXPECT_EQ(osGetVersion(&major, &minor), kOsKindNT);
  EXPECT_GE(major, 0);
  EXPECT_EQ(osIsNT(), 1);
  EXPECT_EQ(osIsWin95(), 0);
  char text[64];
  osVersionText(text, sizeof text);
  char expected[64];
  // The minor number is padded to two digits, so 6 and 1 would read "WinNT 6.01".
  std::snprintf(expected, sizeof expected, "WinNT %d.%02d", major, minor);
  EXPECT_STREQ(text, expected);
  std::string host = osComputerName();
  // An empty name passes too; only the length limit and the absence of lower-case letters are
  // required.
  EXPECT_LE(host.size(), 64u);
  for (char c : host) EXPECT_FALSE(c >= 'a' && c <= 'z');
}

}  // namespace
