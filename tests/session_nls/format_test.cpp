// The message formatter: allowed conversions checked against the real
// argument types, both stored forms, the print family and the national
// formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/datetime.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "tests/session_nls/nls_fixture.h"

namespace {

struct FormatCase {
  const char* format;
  std::vector<NLArg> args;
  const char* expected;
  bool refused;
};

// Allowed conversions expand; anything else is refused and shown as it
// stands, and the rest of the text still expands.
TEST(NLFormatTest, ConversionsAreCheckedAgainstTheirArguments) {
  const std::string owned = "owned";
  const FormatCase cases[] = {
      {"%d|%i|%u", {-5, 7L, 9u}, "-5|7|9", false},
      {"%5d|%-5d|%05d|%+d", {42, 42, 42, 42}, "   42|42   |00042|+42", false},
      {"%x %X %o %#x", {255, 255, 8, 255}, "ff FF 10 0xff", false},
      {"%x", {-1}, "ffffffff", false},                // an int keeps its 32 bits
      {"%lx", {-1L}, "ffffffffffffffff", false},      // a long its 64
      {"%u", {static_cast<unsigned long long>(1) << 40}, "1099511627776", false},
      {"%c%c", {'o', 'k'}, "ok", false},
      {"%s|%5s|%-5s|%.2s", {"abc", "abc", "abc", "abc"}, "abc|  abc|abc  |ab", false},
      {"%s %s", {owned, std::string_view("view")}, "owned view", false},
      {"%s", {static_cast<const char*>(nullptr)}, "(null)", false},
      {"%.2f %e %g %9.3lf", {3.14159, 1.5, 0.25, 2.0}, "3.14 1.500000e+00 0.25     2.000", false},
      {"%*d|%-*d|%.*s", {4, 7, 3, 7, 2, "xyz"}, "   7|7  |xy", false},
      {"100%% sure", {}, "100% sure", false},
      {"a%nb", {0}, "a%nb", true},                    // no writing through arguments
      {"%lln", {0}, "%lln", true},
      {"%p", {0}, "%p", true},
      {"%ls", {"x"}, "%ls", true},
      {"%s", {12345}, "%s", true},                    // a number is not a text
      {"%d", {"text"}, "%d", true},                   // a text is not a number
      {"%f", {3}, "%f", true},                        // an int is not a double
      {"%d %s", {1}, "1 %s", true},                   // a missing argument
      {"%99999d", {1}, "%99999d", true},              // width out of range
      {"%*d", {100000, 1}, "%*d", true},              // star width out of range
      {"%s then %d", {"x", "y"}, "x then %d", true},  // later conversions keep their arguments
      {"end %", {}, "end %", true},
  };
  for (const FormatCase& c : cases) {
    char buf[128];
    const NLFormatResult r = NLFormat(buf, sizeof buf, c.format, c.args);
    EXPECT_EQ(r.refused, c.refused) << c.format;
    EXPECT_STREQ(buf, c.expected) << c.format;
  }
}

TEST(NLFormatTest, OutputIsBoundedToTheBuffer) {
  char buf[8];
  const std::vector<NLArg> args{"a long text that does not fit"};
  const NLFormatResult r = NLFormat(buf, sizeof buf, "%s", args);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(r.length, 7u);
  EXPECT_STREQ(buf, "a long ");
  char wide[16];
  const std::vector<NLArg> big{1e300};
  NLFormat(wide, sizeof wide, "%500.500f", big);
  EXPECT_EQ(std::string(wide).size(), 15u);
}

// Insert tables written by hand, as a repository holds them.
std::string table(int n, std::vector<int> order, std::vector<std::pair<std::pair<int, int>, std::string>> inserts,
                  std::vector<std::string> segments) {
  std::string t(1, '\0');
  t += static_cast<char>(n);
  for (int o : order) t += static_cast<char>(o);
  for (auto& ins : inserts) {
    t += static_cast<char>(ins.first.first);
    t += static_cast<char>(ins.first.second);
    t += ins.second;
    t += '\0';
  }
  for (auto& s : segments) {
    t += s;
    t += '\0';
  }
  return t;
}

TEST(NLSubstArgsTest, InsertTableForm) {
  char buf[128];
  // Two inserts stored in argument order 1, 0: the first argument goes to
  // insert 1's place.
  const std::string swapped = table(2, {1, 0}, {{{0, 2}, "%s"}, {{0, 2}, "%s"}}, {"[", "] before [", "]"});
  const std::vector<NLArg> ab{"first", "second"};
  EXPECT_EQ(NLSubstArgs(buf, sizeof buf, swapped, ab), 23);
  EXPECT_STREQ(buf, "[second] before [first]");

  // One "*" argument: width, then value; a type-3 insert takes a double.
  const std::string star = table(2, {0, 1}, {{{1, 0}, "%*d"}, {{0, 3}, "%.1f"}}, {"<", "|", ">"});
  const std::vector<NLArg> wv{5, 42, 2.25};
  NLSubstArgs(buf, sizeof buf, star, wv);
  EXPECT_STREQ(buf, "<   42|2.2>");

  // No inserts: the one segment.
  NLSubstArgs(buf, sizeof buf, table(0, {}, {}, {"just text"}), {});
  EXPECT_STREQ(buf, "just text");
}

TEST(NLSubstArgsTest, DamagedTablesAreRefused) {
  char buf[64];
  const std::vector<NLArg> none;
  const std::vector<std::string> damaged = {
      std::string("\0\x07", 2),                                          // seven inserts
      table(2, {0, 0}, {{{0, 2}, "%s"}, {{0, 2}, "%s"}}, {"a", "b", "c"}),  // order repeats
      table(1, {1}, {{{0, 2}, "%s"}}, {"a", "b"}),                        // order out of range
      table(1, {0}, {{{3, 2}, "%s"}}, {"a", "b"}),                        // three stars
      table(1, {0}, {{{0, 9}, "%s"}}, {"a", "b"}),                        // unknown type
      std::string("\0\x01\x00\x00\x02%s", 7),                             // table ends in a format
      std::string("\0\x02\x00", 3),                                       // ends in the order bytes
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    const NLFormatResult r = NLSubstArgsEx(buf, sizeof buf, damaged[i], none);
    EXPECT_TRUE(r.refused) << i;
    EXPECT_EQ(r.length, 0u) << i;
  }
  // A table whose insert format takes the wrong type is refused, not run.
  const std::vector<NLArg> num{7};
  EXPECT_TRUE(NLSubstArgsEx(buf, sizeof buf, table(1, {0}, {{{0, 2}, "%s"}}, {"a", "b"}), num).refused);
  EXPECT_TRUE(NLSubstArgsEx(buf, sizeof buf, table(1, {0}, {{{0, 2}, "%n"}}, {"a", "b"}), num).refused);
}

class PrintFamilyTest : public NlsTest {
 protected:
  void SetUp() override {
    NlsTest::SetUp();
    ASSERT_EQ(openRepository(R"(
4740 Z "mm/dd/yyyy"
4745 Z "hh:mm:ss"
4749 Z "1,000.00"
100 E "Error with %s and %d"
101 I "Information %s"
102 Z "Table %2$s then %1$d"
103 W "Warning\n"
)"),
              0);
  }
};

TEST_F(PrintFamilyTest, ReturnsTheLengthAfterThePrefixAndBoundsTheBuffer) {
  char buf[64];
  EXPECT_EQ(NLSPrintMsg(buf, sizeof buf, 100, "x", 5), 18);
  EXPECT_STREQ(buf, "KWS0100E Error with x and 5");
  EXPECT_EQ(NLSPrintMsg(buf, sizeof buf, 102, 9, "nine"), 17);
  EXPECT_STREQ(buf, "Table nine then 9");
  char small[12];
  NLSPrintMsg(small, sizeof small, 101, "is long");
  EXPECT_STREQ(small, "KWS0101I In");
  testing::internal::CaptureStdout();
  EXPECT_EQ(NLSPrintMsg(buf, sizeof buf, 555), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(buf, "");
  testing::internal::CaptureStdout();
  EXPECT_STREQ(NLMsgStr(555), "?????");
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(NLMsgStr(101, "here"), "KWS0101I Information here");
}

TEST_F(PrintFamilyTest, OnlyWarningsAndErrorsReachTheErrorLog) {
  char buf[64];
  const std::vector<NLArg> args{"y", 6};
  NLVSPrintMsg(buf, sizeof buf, 100, args);
  const std::vector<NLArg> info{"z"};
  NLVSPrintMsg(buf, sizeof buf, 101, info);
  char small[10];  // the log gets the whole message all the same
  NLSPrintMsg(small, sizeof small, 100, "a small buffer", 7);
  EXPECT_STREQ(small, "KWS0100E ");
  testing::internal::CaptureStdout();
  NLPrintMsg(103);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "KWS0103W Warning\n");
  const auto lines = readLines(logPath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("KWS0100E Error with y and 6"), std::string::npos);
  EXPECT_NE(lines[1].find("KWS0100E Error with a small buffer and 7"), std::string::npos);
  EXPECT_NE(lines[2].find("KWS0103W Warning"), std::string::npos);
  EXPECT_EQ(lines[0].substr(2, 1), "/");  // date first
}

TEST_F(PrintFamilyTest, NationalDateAndTimeFormats) {
  DateRecord d{};
  dtSetDate(&d, 1997, 2, 1);
  struct TimeCase {
    int h, m, s;
    const char* expected;
  } twelve[] = {{12, 0, 0, "12:00:00A"}, {12, 0, 1, "12:00:01P"}, {0, 5, 0, "00:05:00A"}, {23, 59, 59, "11:59:59P"},
                {13, 1, 2, "01:01:02P"}};
  ASSERT_EQ(NLApplyTimeFormat(4, true), 0);
  for (const TimeCase& c : twelve) {
    d.hour = static_cast<uint8_t>(c.h);
    d.minute = static_cast<uint8_t>(c.m);
    d.second = static_cast<uint8_t>(c.s);
    char time[NL_TIME_BUF];
    NLFormatDateTime(&d, nullptr, time);
    EXPECT_STREQ(time, c.expected);
    EXPECT_EQ(d.hour, c.h);  // the record is not changed
  }
  struct DateCase {
    int code;
    const char* expected;
  } dates[] = {{1, "02/01/1997"}, {2, "01-02-1997"}, {3, "1997-02-01"}, {4, "01.02.1997"}, {5, "1997.02.01"}};
  for (const DateCase& c : dates) {
    ASSERT_EQ(NLApplyDateFormat(c.code, true), 0);
    char date[NL_DATE_BUF];
    EXPECT_EQ(NLFormatDateTime(&d, date, nullptr), 10);
    EXPECT_STREQ(date, c.expected);
  }
  ASSERT_EQ(NLApplyTimeFormat(1, true), 0);
  d.hour = 8;
  d.minute = 5;
  d.second = 9;
  char time[NL_TIME_BUF];
  EXPECT_EQ(NLFormatDateTime(&d, nullptr, time), 9);
  EXPECT_STREQ(time, "08:05:09 ");
  EXPECT_EQ(NLApplyDateFormat(6, true), 1);
  EXPECT_EQ(NLApplyTimeFormat(5, true), 1);
  EXPECT_EQ(NLApplyNumberFormat(0, true), 1);

  ASSERT_EQ(NLApplyDateFormat(1, true), 0);
  char shortDate[NL_DATE_BUF];
  NLFormatDateTimeShort(&d, shortDate, nullptr);
  EXPECT_STREQ(shortDate, "02/01/97");
}

}  // namespace
