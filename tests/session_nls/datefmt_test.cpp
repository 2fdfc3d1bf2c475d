// Dates and times in every national form, for every value the 7-byte record
// can hold at the edges: the same text, the same cut to the buffer and the
// same length as the printf form of each pattern gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace
