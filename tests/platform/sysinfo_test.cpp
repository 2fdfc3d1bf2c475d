// System facts and date/time pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sysinfo.h"

namespace {

// Checks the calls that report dates, times, the computer's name and the system version.
// Formatting works from a time passed in or, when that is null, from a clock that a test can set
// and must clear again. The count a formatting call returns includes the closing NUL.
TEST(SysInfo, DateAndTimePictures) {
  SYSTEMTIME t;
  t.wYear = 1997;
  t.wMonth = 12;
  t.wDay = 3;
  t.wDayOfWeek = 3;
  t.wHour = 14;
  t.wMinute = 5;
  t.wSecond = 9;
  struct Case {
    bool date;
    const char* picture;
    const char* text;
  };
  // The number of letters picks the form: for the third, d gives 3 and dddd gives Wednesday.
  // Quoted text is copied and a doubled quote inside it gives one, so "hh'h'm" yields 02, h and 5.
  const Case cases[] = {
      {true, "MM'/'dd'/'yyyy  ", "12/03/1997  "},
      {true, "d.M.yy", "3.12.97"},
      {true, "dddd, MMMM d", "Wednesday, December 3"},
      {true, "ddd MMM", "Wed Dec"},
      {true, "'It''s' yyyy", "It's 1997"},
      {false, "HH':'mm':'ss", "14:05:09"},
      {false, "h:mm tt", "2:05 PM"},
      {false, "hh'h'm", "02h5"},
  };
  for (const Case& c : cases) {
    char buf[80];
    int n = c.date ? GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, c.picture, buf, sizeof buf)
                   : GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, c.picture, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.picture;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)) + 1);
  }
  char tiny[4];
  // "14:05" needs 6 bytes with its NUL, so 4 bytes give 0, while a null buffer of size 0 asks for
  // the 6.
  EXPECT_EQ(GetTimeFormatA(0, 0, &t, "HH':'mm", tiny, sizeof tiny), 0);
  EXPECT_EQ(GetTimeFormatA(0, 0, &t, "HH':'mm", nullptr, 0), 6);
}

TEST(SysInfo, ClockIsInjectable) {
  std::tm tm{};
  tm.tm_year = 2001 - 1900;
  tm.tm_mon = 1;
  tm.tm_mday = 2;
  tm.tm_hour = 3;
  tm.tm_min = 4;
  tm.tm_sec = 5;
  // With -1 mktime works out daylight saving itself, so the hour survives the way back to local
  // time.
  tm.tm_isdst = -1;
  std::time_t when = std::mktime(&tm);
  vrt::sys::SetClock([when] { return when; });
  char buf[40];
  GetDateFormatA(0, 0, nullptr, "yyyy-MM-dd", buf, sizeof buf);
  EXPECT_STREQ(buf, "2001-02-02");
  GetTimeFormatA(0, 0, nullptr, "HH:mm:ss", buf, sizeof buf);
  EXPECT_STREQ(buf, "03:04:05");
  vrt::sys::SetClock(nullptr);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

TEST(SysInfo, ComputerNameAndVersion) {
  char buf[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof buf;
  ASSERT_TRUE(GetComputerNameA(buf, &size));
  std::string name(buf, size);
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), MAX_COMPUTERNAME_LENGTH);
  EXPECT_EQ(name.find('.'), std::string::npos);
  for (char c : name) EXPECT_FALSE(c >= 'a' && c <= 'z');
  DWORD small = 1;
  EXPECT_FALSE(GetComputerNameA(buf, &small));
  // A failed call reports the room needed with the NUL, whereas a successful one gives the length
  // without it.
  EXPECT_EQ(small, name.size() + 1);
  DWORD v = GetVersion();
  EXPECT_EQ(v & 0x80000000u, 0u);  // the NT-like family
  EXPECT_GT(v & 0xFF, 0u);
}

}  // namespace
