// Dates and times in every national form, for every value the 7-byte record
// can hold at the edges: the same text, the same cut to the buffer and the
// same length as the printf form of each pattern gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/datetime.h"
#include "session/nlmsg.h"

namespace {

struct Form {
  int code;
  const char* pattern;  // the printf form, over (first, second, third)
  int first, second, third;  // 0 year, 1 month, 2 day / 0 hour, 1 minute, 2 second
};

TEST(DateTimeTexts, MatchTheirPrintfFormsAtEveryEdge) {
  const Form dates[] = {{1, "%02d/%02d/%04d", 1, 2, 0}, {2, "%02d-%02d-%04d", 2, 1, 0}, {3, "%04d-%02d-%02d", 0, 1, 2},
                        {4, "%02d.%02d.%04d", 2, 1, 0}, {5, "%04d.%02d.%02d", 0, 1, 2}};
  const Form times[] = {{1, "%02d:%02d:%02d ", 0, 1, 2}, {2, "%02d,%02d,%02d ", 0, 1, 2}, {3, "%02d.%02d.%02d ", 0, 1, 2}};
  const int years[] = {0, 7, 99, 999, 1997, 2026, 9999, 10000, 65535};
  const int small[] = {0, 1, 9, 10, 59, 99, 100, 255};
  for (const Form& f : dates) {
    ASSERT_EQ(NLApplyDateFormat(f.code, true), 0);
    for (int y : years) {
      for (int v : small) {
        DateRecord d{};
        d.year[0] = static_cast<std::uint8_t>(y >> 8);
        d.year[1] = static_cast<std::uint8_t>(y & 0xFF);
        d.month = static_cast<std::uint8_t>(v);
        d.day = static_cast<std::uint8_t>(255 - v);
        const int parts[3] = {dtYear(d), d.month, d.day};
        char want[64];
        const int wantLen = std::snprintf(want, NL_DATE_BUF, f.pattern, parts[f.first], parts[f.second], parts[f.third]);
        char got[NL_DATE_BUF];
        EXPECT_EQ(NLFormatDateTime(&d, got, nullptr), wantLen) << f.pattern << " " << y << " " << v;
        EXPECT_STREQ(got, want);
      }
    }
  }
  for (const Form& f : times) {
    ASSERT_EQ(NLApplyTimeFormat(f.code, true), 0);
    for (int v : small) {
      DateRecord d{};
      d.hour = static_cast<std::uint8_t>(v);
      d.minute = static_cast<std::uint8_t>(255 - v);
      d.second = static_cast<std::uint8_t>(v / 2);
      const int parts[3] = {d.hour, d.minute, d.second};
      char want[64];
      const int wantLen = std::snprintf(want, NL_TIME_BUF, f.pattern, parts[f.first], parts[f.second], parts[f.third]);
      char got[NL_TIME_BUF];
      EXPECT_EQ(NLFormatDateTime(&d, nullptr, got), wantLen) << f.pattern << " " << v;
      EXPECT_STREQ(got, want);
    }
  }
  ASSERT_EQ(NLApplyDateFormat(1, true), 0);
  ASSERT_EQ(NLApplyTimeFormat(1, true), 0);
}

// A date and time written in one call is the date, the separator and the
// time written apart: in every pair of forms, with separators short, empty
// and long, for years and numbers at the edges of their widths (each number
// of the date in turn), and for the 12-hour clock's turns.
TEST(DateTimeTexts, InOneCallAsDateSeparatorAndTime) {
  const int years[] = {0, 7, 999, 1000, 2026, 9999, 10000, 65535};
  const int numbers[] = {0, 9, 12, 13, 59, 99, 100, 127, 128, 227, 228, 255};
  // A separator of the same text at another address is the same separator.
  static const char blank[] = " ";
  const std::string blankAgain = " ";
  const char* seps[] = {blank, "  ", "", blankAgain.c_str(), " at the time ", blank};
  std::vector<DateRecord> dates;
  for (int y : years) {
    DateRecord d{};
    dtSetYear(d, static_cast<std::uint16_t>(y));
    d.month = 12;
    d.day = 14;
    d.hour = 9;
    d.minute = 15;
    d.second = 1;
    dates.push_back(d);
    for (std::uint8_t DateRecord::*field :
         {&DateRecord::month, &DateRecord::day, &DateRecord::hour, &DateRecord::minute, &DateRecord::second}) {
      for (int v : numbers) {
        DateRecord e = d;
        e.*field = static_cast<std::uint8_t>(v);
        dates.push_back(e);
      }
    }
  }
  for (const auto& [h, m, sec] : {std::array{0, 0, 0}, std::array{11, 59, 59}, std::array{12, 0, 0},
                                   std::array{12, 0, 1}, std::array{13, 0, 0}, std::array{23, 59, 59}}) {
    DateRecord d{};
    dtSetYear(d, 2026);
    d.month = 1;
    d.day = 2;
    d.hour = static_cast<std::uint8_t>(h);
    d.minute = static_cast<std::uint8_t>(m);
    d.second = static_cast<std::uint8_t>(sec);
    dates.push_back(d);
  }
  for (int dateCode = 1; dateCode <= 5; ++dateCode) {
    for (int timeCode = 1; timeCode <= 4; ++timeCode) {
      ASSERT_EQ(NLApplyDateFormat(dateCode, true), 0);
      ASSERT_EQ(NLApplyTimeFormat(timeCode, true), 0);
      for (const char* sep : seps) {
        for (const DateRecord& d : dates) {
          char apart[64];
          char* p = NLPutDate(d, apart);
          p = std::copy(sep, sep + std::strlen(sep), p);
          const std::string want(apart, NLPutTime(d, p));
          char whole[64];
          const std::string got(whole, NLPutDateTime(d, sep, whole));
          EXPECT_EQ(got, want) << "forms " << dateCode << "/" << timeCode << ", separator \"" << sep << "\"";
        }
      }
    }
  }
  ASSERT_EQ(NLApplyDateFormat(1, true), 0);
  ASSERT_EQ(NLApplyTimeFormat(1, true), 0);
}

}  // namespace
