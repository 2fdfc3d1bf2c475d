// Date and time records, day arithmetic, parsing, process clock and wait.
#include "session/datetime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "session/options.h"
#include "session/util.h"

namespace {

// Days before each month, indexed by month - 1. The tables part from March on: 1 March is day 59 +
// 1 = 60 in a common year and 60 + 1 = 61 in a leap year.
constexpr uint16_t kCumCommon[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr uint16_t kCumLeap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

int g_dateFormat = 1;
int g_timeFormat = 1;

unsigned yearLength(unsigned year) { return dtIsLeapYear(year) ? 366 : 365; }

// Splits text at sep (runs count as one, leading ones skipped). Returns false
// when there are more than maxFields fields.
bool splitFields(const std::string& text, char sep, size_t maxFields, std::vector<std::string>& fields) {
  fields.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == sep) ++i;
    // Separators at the end of the text add no empty field, so "10/11/2024/" still yields three
    // fields.
    if (i >= text.size()) break;
    size_t j = text.find(sep, i);
    if (j == std::string::npos) j = text.size();
    // Checked before the push, so a field beyond the limit fails the split instead of being
    // dropped.
    if (fields.size() == maxFields) return false;
    fields.push_back(text.substr(i, j - i));
    i = j;
  }
  return true;
}

// A digit field as a number; long fields saturate so range checks refuse them.
int fieldValue(const std::string& s) {
  // At most nine digits reach atoi, which fits a 32-bit int.
  if (s.size() > 9) return 999999999;
  return std::atoi(s.c_str());
}

// Set during static initialisation, so dtClock counts from program start and not from its first
// call.
const std::chrono::steady_clock::time_point g_clockStart = std::chrono::steady_clock::now();

std::time_t (*g_clock)() = nullptr;

}  // namespace

void dtSetYear(DateRecord& r, uint16_t year) { utPutU16(r.year, year); }

bool dtIsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void dtSetClock(std::time_t (*clock)()) { g_clock = clock; }

void dtNow(DateRecord* out) {
  std::time_t t = g_clock != nullptr ? g_clock() : std::time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  dtFromTm(&tm, out);
}

void dtFromTm(const struct tm* tm, DateRecord* out) {
  // Accepts both a true tm_year and a bare two-digit year: 124 and 24 both give 2024. A tm for
  // 1989 (89) therefore becomes 2089.
  int year = tm->tm_year < 90 ? tm->tm_year + 2000 : tm->tm_year + 1900;
  dtSetYear(*out, static_cast<uint16_t>(year));
  out->month = static_cast<uint8_t>(tm->tm_mon + 1);
  out->day = static_cast<uint8_t>(tm->tm_mday);
  out->hour = static_cast<uint8_t>(tm->tm_hour);
  out->minute = static_cast<uint8_t>(tm->tm_min);
  out->second = static_cast<uint8_t>(tm->tm_sec);
}

int dtCompare(const DateRecord* a, const DateRecord* b) {
  uint16_t ya = dtYear(*a), yb = dtYear(*b);
  if (ya != yb) return ya < yb ? -1 : 1;
  // The five fields from month to second are single unsigned bytes in falling order of weight, so
  // one memcmp orders them. Reordering DateRecord would break this.
  int c = std::memcmp(&a->month, &b->month, 5);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The year sits in the upper 16 bits and the day of the year in the lower: 1 March 2024 is 2024 *
// 65536 + 61. Such numbers order dates correctly, but subtracting them across years does not give
// days; dtDiffDays does that. The day itself is not checked.
uint32_t dtDayNumber(const DateRecord* r) {
  if (r->month > 12 || r->month == 0) return 0;
  unsigned year = dtYear(*r);
  const uint16_t* cum = dtIsLeapYear(year) ? kCumLeap : kCumCommon;
  return year * 65536u + cum[r->month - 1] + r->day;
}

void dtFromDayNumber(uint32_t dayNumber, DateRecord* out) {
  unsigned year = dayNumber / 65536;
  unsigned day = dayNumber % 65536;
  // A day count past the end of the year rolls forward: year 2023 with day 400 becomes 2024 with
  // day 35, which is 4 February.
  while (day > yearLength(year)) {
    day -= yearLength(year);
    ++year;
  }
  const uint16_t* cum = dtIsLeapYear(year) ? kCumLeap : kCumCommon;
  int month = 1;
  // Looks from December down for the last month that starts before this day. The comparison must
  // be strict: day 31 is not above cum[1] = 31 in either table, so it stays 31 January.
  for (int m = 11; m >= 0; --m) {
    if (cum[m] < day) {
      month = m + 1;
      break;
    }
  }
  dtSetYear(*out, static_cast<uint16_t>(year));
  out->month = static_cast<uint8_t>(month);
  out->day = static_cast<uint8_t>(day - cum[month - 1]);
}

void dtAddDays(const DateRecord* r, int n, DateRecord* out) {
  // Working on a copy lets r and out be the same record, and carries the time fields over.
  DateRecord copy = *r;
  unsigned year = dtYear(copy);
  uint32_t dn = dtDayNumber(&copy);
  // A month outside 1 to 12 has no day number, so the record is passed on unchanged.
  if (dn == 0) {
    *out = copy;
    return;
  }
  // Signed, because a negative n can take the day below 1. For 1 January 2024 and n = -1 the day
  // is 0; the loop steps back to 2023 and adds 365, giving 31 December.
  long day = static_cast<long>(dn % 65536) + n;
  while (day < 1 && year > 0) {
    --year;
    day += yearLength(year);
  }
  // Reached only when year 0 is used up; the result then stops at 1 January of year 0.
  if (day < 1) day = 1;
  // dtFromDayNumber carries days beyond the year forward.
  while (day > 65535) {
    // The day half of a day number holds 16 bits. Whole years are taken out until the count fits,
    // since a larger one would spill into the year half.
    day -= yearLength(year);
    ++year;
  }
  dtFromDayNumber(year * 65536u + static_cast<uint32_t>(day), &copy);
  *out = copy;
}

// Adds the length of each year from b's year up to a's, then takes off b's day. From 31 December
// 2023 to 1 January 2024 this is 1 + 365 - 365 = 1.
uint32_t dtDiffDays(const DateRecord* a, const DateRecord* b) {
  uint32_t A = dtDayNumber(a), B = dtDayNumber(b);
  if (B > A) return 0;
  unsigned ya = A / 65536, yb = B / 65536;
  uint32_t days = A % 65536;
  for (unsigned y = yb; y < ya; ++y) days += yearLength(y);
  return days - B % 65536;
}

int dtSetDate(DateRecord* out, int year, int month, int day) {
  if (year < 0 || year >= 10000) return 1;
  // The century is settled before the leap-year test below, which needs the full year: 24 becomes
  // 2024, 95 becomes 1995 and 124 becomes 2024.
  if (year < 90) year += 2000;
  else if (year < 1000) year += 1900;
  dtSetYear(*out, static_cast<uint16_t>(year));
  if (month < 1 || month > 12) return 1;
  bool bad = day < 1 || day > 31;
  if (!bad && day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) bad = true;
  if (!bad && month == 2 && day > (dtIsLeapYear(static_cast<unsigned>(year)) ? 29 : 28)) bad = true;
  // Clears the time fields too, along with the year stored above. A valid date leaves the time
  // fields as they were.
  if (bad) {
    std::memset(out, 0, sizeof *out);
    return 1;
  }
  out->month = static_cast<uint8_t>(month);
  out->day = static_cast<uint8_t>(day);
  return 0;
}

// The record is cleared first, so a separated date comes back with time 00:00:00, while "+n"
// carries the current time of day. PruneErrorLog takes a return of 1 to mean that a log line has
// no date of its own and follows the line before it.
int dtParseDate(const char* text, DateRecord* out) {
  std::memset(out, 0, sizeof *out);
  if (!text) return 1;
  std::string s(text);
  if (!s.empty() && s[0] == '+') {
    std::string digits = s.substr(1);
    if (!utIsDigits(digits)) return 1;
    DateRecord today;
    dtNow(&today);
    dtAddDays(&today, fieldValue(digits), out);
    return 0;
  }
  // Short forms are refused before splitting: "1/1/24" has six characters and fails, "01/01/24"
  // has eight and goes on.
  if (s.size() < 8) return 1;
  char sep = dtDateSeparator(g_dateFormat);
  std::vector<std::string> f;
  if (!sep || !splitFields(s, sep, 3, f) || f.size() < 3) return 1;
  for (const auto& x : f)
    if (!utIsDigits(x)) return 1;
  int a = fieldValue(f[0]), b = fieldValue(f[1]), c = fieldValue(f[2]);
  // Code 1 reads month, day, year; codes 2 and 4 day, month, year; codes 3 and 5 year, month, day.
  // Under code 2, "05-03-2024" is 5 March.
  switch (g_dateFormat) {
    case 1: return dtSetDate(out, c, a, b);
    case 2:
    case 4: return dtSetDate(out, c, b, a);
    case 3:
    case 5: return dtSetDate(out, a, b, c);
    default: return 1;
  }
}

// Fields left out count as 0, so "14" is 14:00:00, and null or empty text gives 00:00:00 with
// return 0. Nothing is stored in out until every check has passed.
int dtParseTime(const char* text, DateRecord* out) {
  std::string s(text ? text : "");
  char sep = dtTimeSeparator(g_timeFormat);
  std::vector<std::string> f;
  if (!sep || !splitFields(s, sep, 3, f)) return 1;
  bool afternoon = false;
  // Only format 4 takes a trailing a or p, on whichever field comes last. It must come off before
  // the digit check: "3:15p" splits into 3 and 15p and ends as 15:15.
  if (g_timeFormat == 4 && !f.empty() && !f.back().empty()) {
    char last = f.back().back();
    if (last == 'p' || last == 'P') {
      afternoon = true;
      f.back().pop_back();
    } else if (last == 'a' || last == 'A') {
      f.back().pop_back();
    }
  }
  int v[3] = {0, 0, 0};
  for (size_t i = 0; i < f.size(); ++i) {
    if (!utIsDigits(f[i])) return 1;
    v[i] = fieldValue(f[i]);
  }
  // The test for below 12 keeps 12:30p at 12:30 instead of moving it to hour 24.
  if (afternoon && v[0] < 12) v[0] += 12;
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return 1;
  out->hour = static_cast<uint8_t>(v[0]);
  out->minute = static_cast<uint8_t>(v[1]);
  out->second = static_cast<uint8_t>(v[2]);
  return 0;
}

void dtSetFormats(int dateCode, int timeCode) {
  g_dateFormat = dateCode;
  g_timeFormat = timeCode;
}
int dtDateFormat() { return g_dateFormat; }
int dtTimeFormat() { return g_timeFormat; }

// The 0 for an unknown code makes dtParseDate refuse separated dates; "+n" is handled before the
// separator is looked up.
char dtDateSeparator(int dateCode) {
  switch (dateCode) {
    case 1: return '/';
    case 2:
    case 3: return '-';
    case 4:
    case 5: return '.';
    default: return 0;
  }
}

char dtTimeSeparator(int timeCode) {
  switch (timeCode) {
    case 1:
    case 4: return ':';
    case 2: return ',';
    case 3: return '.';
    default: return 0;
  }
}

// This record and dtMaxDate are bounds for dtCompare, not calendar dates. Their month is 0, so
// dtDayNumber returns 0 for both.
const DateRecord& dtMinDate() {
  static const DateRecord r{{0, 0}, 0, 0, 0, 0, 0};
  return r;
}
const DateRecord& dtMaxDate() {
  static const DateRecord r{{0xFF, 0xFF}, 0, 0, 0, 0, 0};
  return r;
}

void dtClock(DtClock* out) {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                  g_clockStart)
                .count();
  out->seconds = static_cast<int32_t>(us / 1000000);
  out->micros = static_cast<int32_t>(us % 1000000);
}

double dtElapsed(DtClock* later, const DtClock* earlier) {
  // Allows for clocks that restart at midnight: from 86390 to 10 seconds, later becomes 86410 and
  // the result is 20 seconds. The change stays in the caller's record.
  if (later->seconds < earlier->seconds) later->seconds += 86400;
  // Computed in double because microseconds soon outgrow 32 bits; 3000 seconds are already
  // 3,000,000,000.
  return (static_cast<double>(later->seconds) - earlier->seconds) * 1e6 +
         (static_cast<double>(later->micros) - earlier->micros);
}

int dtWaitSeconds(int n) {
  if (n <= 0) return 1;
  // A pause between rounds keeps the wait from spinning a processor; client
  // type 0 waits half a second between its rounds.
  const auto pause = poGetClientType() == 0 ? std::chrono::milliseconds(500) : std::chrono::milliseconds(10);
  // The deadline is on the steady clock, so setting the system time neither shortens nor lengthens
  // the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(n);
  while (std::chrono::steady_clock::now() < end) {
    YieldHook(1);
    // Measured again after YieldHook, which may itself take time. Sleeping for the smaller of
    // pause and left keeps the last round from running a full pause past the deadline.
    auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, left));
  }
  return 1;
}
