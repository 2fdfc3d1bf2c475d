/*
 * Checks the date functions against fixed values: the record's bytes, setting and parsing, day
 * arithmetic, comparison, and the clock used for elapsed time and waiting. Setting and parsing
 * return 0 when they accept the input and 1 when they refuse it. The formats, the clock and the
 * yield handler are state outside the records: the fixture resets the formats around each test,
 * while a test that installs a clock or handler removes it at its end.
 */
#include "session/datetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "session/util.h"
#include "tests/localtime.h"

namespace {

// Fills the fields without a validity check, so tests can also build impossible dates such as
// month 13.
DateRecord make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateRecord r{};
  dtSetYear(r, static_cast<uint16_t>(y));
  r.month = static_cast<uint8_t>(mo);
  r.day = static_cast<uint8_t>(d);
  r.hour = static_cast<uint8_t>(h);
  r.minute = static_cast<uint8_t>(mi);
  r.second = static_cast<uint8_t>(s);
  return r;
}

::testing::AssertionResult isDate(const DateRecord& r, int y, int m, int d) {
  if (dtYear(r) == y && r.month == m && r.day == d) return ::testing::AssertionSuccess();
  // Carries the date found into the failure message; the int casts keep the byte fields from
  // printing as characters.
  return ::testing::AssertionFailure() << dtYear(r) << "-" << int(r.month) << "-" << int(r.day);
}

class DateTest : public ::testing::Test {
 protected:
  void SetUp() override { dtSetFormats(1, 1); }
  void TearDown() override { dtSetFormats(1, 1); }
};

// 1997 is 0x07CD, so the high byte 07 comes first. The month at offset 2 and the seconds at offset
// 6 show that the fields follow without padding.
TEST_F(DateTest, WireLayoutIsBigEndianYear) {
  DateRecord r = make(1997, 12, 31, 23, 59, 58);
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ(b[0], 0x07);
  EXPECT_EQ(b[1], 0xCD);
  EXPECT_EQ(b[2], 12);
  EXPECT_EQ(b[6], 58);
}

TEST_F(DateTest, SetDate) {
  // Years below 1900 are completed: 97 gives 1997, 5 gives 2005, and 150 gives 1900 + 150 = 2050.
  // 1900 has no 29 February, being divisible by 100 but not by 400. An expected year of 0 means
  // the record is cleared, -1 that its year is not checked.
  struct Case {
    int y, m, d, rc, year;
  } cases[] = {
      {97, 1, 1, 0, 1997},   {5, 1, 1, 0, 2005},     {150, 1, 1, 0, 2050},  {1999, 1, 1, 0, 1999},
      {2000, 2, 29, 0, 2000}, {1996, 2, 29, 0, 1996}, {1900, 2, 29, 1, 0},   {1997, 2, 29, 1, 0},
      {1997, 4, 31, 1, 0},   {1997, 5, 31, 0, 1997}, {1997, 1, 0, 1, 0},    {1997, 1, 32, 1, 0},
      {10000, 1, 1, 1, -1},
  };
  for (const auto& c : cases) {
    // Starting from nonzero fields proves that a zero month afterwards was written by the call.
    DateRecord r = make(1, 1, 1);
    EXPECT_EQ(dtSetDate(&r, c.y, c.m, c.d), c.rc) << c.y << "-" << c.m << "-" << c.d;
    if (c.year >= 0) {
      EXPECT_EQ(dtYear(r), c.year) << c.y << "-" << c.m << "-" << c.d;
    }
    if (c.rc == 1 && c.year == 0) {
      EXPECT_EQ(r.month, 0);  // an invalid day clears the record
    }
  }
  DateRecord r = make(1, 1, 1);
  EXPECT_EQ(dtSetDate(&r, 1997, 13, 1), 1);
  EXPECT_EQ(dtYear(r), 1997);  // the year stays stored
}

TEST_F(DateTest, ParseDateByFormat) {
  // The format number selects both field order and separator: "01.02.1997" in format 4 is 1
  // February. Repeated separators are skipped, but a fourth field is refused, as is a number too
  // large for 32 bits.
  struct Case {
    int format;
    const char* text;
    int rc;
    int y, m, d;
  } cases[] = {
      {1, "12/31/1997", 0, 1997, 12, 31}, {1, "12/31/97", 0, 1997, 12, 31},
      {1, "12/31", 1, 0, 0, 0},           {1, "1/1/97", 1, 0, 0, 0},
      {1, "12-31-1997", 1, 0, 0, 0},      {1, "12/31/1997/1", 1, 0, 0, 0},
      {1, "12/3x/1997", 1, 0, 0, 0},      {1, "//12//31/1997", 0, 1997, 12, 31},
      {1, "02/30/1997", 1, 0, 0, 0},      {2, "31-12-1997", 0, 1997, 12, 31},
      {3, "1997-02-01", 0, 1997, 2, 1},   {4, "01.02.1997", 0, 1997, 2, 1},
      {5, "1997.02.01", 0, 1997, 2, 1},   {6, "1997.02.01", 1, 0, 0, 0},
      {1, "99999999999/1/1997", 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    dtSetFormats(c.format, 1);
    // The record has no initial value here, so its fields are read only where the parse should
    // succeed.
    DateRecord r;
    EXPECT_EQ(dtParseDate(c.text, &r), c.rc) << c.format << " " << c.text;
    if (c.rc == 0) {
      EXPECT_TRUE(isDate(r, c.y, c.m, c.d)) << c.text;
    }
  }
}

TEST_F(DateTest, ParseDatePlusDays) {
  // Today is 30 December 2026, 10:20:30 local time: "+3" crosses the year.
  dtSetClock([] { return vrt::testclock::LocalTime(2026, 12, 30, 10, 20, 30); });
  DateRecord today, r;
  dtNow(&today);
  EXPECT_EQ(today.hour, 10);
  // "+3" counts from the current moment and keeps its time of day: 30 December plus 3 days is 2
  // January, still at hour 10.
  ASSERT_EQ(dtParseDate("+3", &r), 0);
  EXPECT_TRUE(isDate(r, 2027, 1, 2));
  EXPECT_EQ(dtDiffDays(&r, &today), 3u);
  EXPECT_EQ(r.hour, 10);
  EXPECT_EQ(dtParseDate("+x", &r), 1);
  dtSetClock(nullptr);
}

TEST_F(DateTest, ParseTime) {
  // In format 4 a P adds 12 hours, except to 12 itself: 1:05 becomes 13:05, 12:30 stays. Missing
  // parts count as 0, so an empty text is midnight.
  struct Case {
    int format;
    const char* text;
    int rc;
    int h, m, s;
  } cases[] = {
      {4, "1:05:00P", 0, 13, 5, 0},  {4, "12:30:00P", 0, 12, 30, 0}, {4, "11:00:00a", 0, 11, 0, 0},
      {1, "24:00:00", 1, 0, 0, 0},   {1, "", 0, 0, 0, 0},            {1, "10:20", 0, 10, 20, 0},
      {1, "1:2:3:4", 1, 0, 0, 0},    {1, "ab:00", 1, 0, 0, 0},       {1, "10:60:00", 1, 0, 0, 0},
      {2, "10,20,30", 0, 10, 20, 30}, {3, "10.20.30", 0, 10, 20, 30}, {1, "1:05:00P", 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    dtSetFormats(1, c.format);
    // The 9:09:09 start shows that even the zeros of an empty text are really stored.
    DateRecord r = make(1997, 1, 2, 9, 9, 9);
    EXPECT_EQ(dtParseTime(c.text, &r), c.rc) << c.format << " " << c.text;
    if (c.rc == 0) {
      EXPECT_EQ(r.hour, c.h) << c.text;
      EXPECT_EQ(r.minute, c.m) << c.text;
      EXPECT_EQ(r.second, c.s) << c.text;
      EXPECT_TRUE(isDate(r, 1997, 1, 2));  // the date is untouched
    }
  }
}

TEST_F(DateTest, DayNumbersAndArithmetic) {
  DateRecord a = make(1997, 3, 1), out = make(0, 1, 1, 7, 8, 9);
  // A day number is the year times 65536 plus the day of the year: 31 + 28 + 1 = 60 for 1 March
  // 1997. In leap year 1996, day 60 is 29 February.
  EXPECT_EQ(dtDayNumber(&a), 1997u * 65536 + 60);
  DateRecord bad = make(1997, 13, 1);
  EXPECT_EQ(dtDayNumber(&bad), 0u);

  dtFromDayNumber(1996u * 65536 + 60, &out);
  EXPECT_TRUE(isDate(out, 1996, 2, 29));
  EXPECT_EQ(out.hour, 7);  // time fields untouched
  // 1997 has 365 days, so day 366 runs over into the next year.
  dtFromDayNumber(1997u * 65536 + 366, &out);
  EXPECT_TRUE(isDate(out, 1998, 1, 1));
  dtFromDayNumber(1997u * 65536 + 1, &out);
  EXPECT_TRUE(isDate(out, 1997, 1, 1));

  DateRecord d = make(1996, 12, 31, 12, 0, 0);
  // Unlike dtFromDayNumber, dtAddDays also takes the time from its source: the hour in out changes
  // from 7 to 12.
  dtAddDays(&d, 1, &out);
  EXPECT_TRUE(isDate(out, 1997, 1, 1));
  EXPECT_EQ(out.hour, 12);
  DateRecord feb = make(1996, 2, 28);
  dtAddDays(&feb, 1, &out);
  EXPECT_TRUE(isDate(out, 1996, 2, 29));
  // The span contains 29 February 1996, so a full year takes 366 days.
  dtAddDays(&feb, 366, &out);
  EXPECT_TRUE(isDate(out, 1997, 2, 28));
  DateRecord jan = make(1997, 1, 1);
  dtAddDays(&jan, -1, &out);
  EXPECT_TRUE(isDate(out, 1996, 12, 31));
  dtAddDays(&jan, -366, &out);
  EXPECT_TRUE(isDate(out, 1996, 1, 1));
  dtAddDays(&jan, 2000, &out);
  EXPECT_EQ(dtDiffDays(&out, &jan), 2000u);
}

// The result is unsigned and counts from the second date to the first; a reversed pair gives 0
// instead of wrapping around.
TEST_F(DateTest, DiffDays) {
  DateRecord dec31 = make(1996, 12, 31), jan1 = make(1997, 1, 1);
  EXPECT_EQ(dtDiffDays(&jan1, &dec31), 1u);
  EXPECT_EQ(dtDiffDays(&dec31, &jan1), 0u);  // b after a
  DateRecord j96 = make(1996, 1, 1), j98 = make(1998, 1, 1);
  EXPECT_EQ(dtDiffDays(&jan1, &j96), 366u);
  EXPECT_EQ(dtDiffDays(&j98, &jan1), 365u);
}

TEST_F(DateTest, CompareAndFromTm) {
  DateRecord a = make(1997, 5, 1, 10, 0, 0), b = make(1997, 5, 1, 10, 0, 1), c = make(1998, 1, 1);
  EXPECT_EQ(dtCompare(&a, &b), -1);
  EXPECT_EQ(dtCompare(&b, &a), 1);
  EXPECT_EQ(dtCompare(&a, &a), 0);
  EXPECT_EQ(dtCompare(&c, &b), 1);
  EXPECT_EQ(dtCompare(&dtMinDate(), &dtMaxDate()), -1);
  EXPECT_EQ(dtYear(dtMaxDate()), 65535);

  // struct tm counts years from 1900 and months from 0, so 97 and 11 mean December 1997. A tm_year
  // of 5 is expected as 2005, not 1905, while 126 gives 2026.
  struct tm tm {};
  tm.tm_year = 97;
  tm.tm_mon = 11;
  tm.tm_mday = 31;
  tm.tm_hour = 23;
  DateRecord r;
  dtFromTm(&tm, &r);
  EXPECT_TRUE(isDate(r, 1997, 12, 31));
  EXPECT_EQ(r.hour, 23);
  tm.tm_year = 5;
  dtFromTm(&tm, &r);
  EXPECT_EQ(dtYear(r), 2005);
  tm.tm_year = 126;
  dtFromTm(&tm, &r);
  EXPECT_EQ(dtYear(r), 2026);
}

TEST_F(DateTest, ElapsedAcrossTheClocksMidnight) {
  // The clock restarts after 86400 seconds. A later reading that looks smaller gets a day added in
  // place, 10 + 86400 = 86410, and 86410 - 86390.5 is 19.5 seconds, returned in microseconds.
  DtClock later{10, 0}, earlier{86390, 500000};
  EXPECT_DOUBLE_EQ(dtElapsed(&later, &earlier), 19.5e6);
  EXPECT_EQ(later.seconds, 86410);
  // Here the microseconds need a borrow: 5.25 - 3.75 = 1.5 seconds.
  DtClock a{5, 250000}, b{3, 750000};
  EXPECT_DOUBLE_EQ(dtElapsed(&a, &b), 1.5e6);
}

TEST_F(DateTest, ClockIsMonotonic) {
  DtClock a, b;
  dtClock(&a);
  dtClock(&b);
  // Two quick readings may be equal, so zero is allowed.
  EXPECT_GE(dtElapsed(&b, &a), 0.0);
  EXPECT_GE(a.micros, 0);
  EXPECT_LT(a.micros, 1000000);
}

// Global because the handler below captures nothing.
int g_yields = 0;

TEST_F(DateTest, WaitSecondsYieldsWithoutSpinning) {
  utSetYieldHandler([](int v) {
    if (v == 1) ++g_yields;
  });
  // A zero wait returns at once, without a single yield.
  EXPECT_EQ(dtWaitSeconds(0), 1);
  EXPECT_EQ(g_yields, 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dtWaitSeconds(1), 1);
  auto took = std::chrono::steady_clock::now() - start;
  utSetYieldHandler(nullptr);
  EXPECT_GE(took, std::chrono::seconds(1));
  EXPECT_GT(g_yields, 0);
  // Fewer than 1000 yields in a second means the wait pauses about a millisecond or more per round
  // on average.
  EXPECT_LT(g_yields, 1000);
}

}  // namespace
