#pragma once
// Date and time records as the server exchanges them, day arithmetic,
// parsing by the national date and time formats, the process clock and a
// timed wait.

#include <cstdint>
#include <ctime>

#include "session/util.h"

// Seven bytes, byte-packed, as it travels on the wire: year big-endian,
// then month 1-12, day 1-31, hour 0-23, minute 0-59, second 0-59.
struct DateRecord {
  uint8_t year[2];
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
};
static_assert(sizeof(DateRecord) == 7, "DateRecord is the 7-byte wire form");

inline uint16_t dtYear(const DateRecord& r) { return utGetU16(r.year); }
void dtSetYear(DateRecord& r, uint16_t year);

// The current local date and time.
void dtNow(DateRecord* out);
// Where dtNow reads the time: the system clock (nullptr), or a clock of
// the caller's, such as a fixed one in tests.
void dtSetClock(std::time_t (*clock)());
// year = tm_year + 1900, or + 2000 when tm_year is below 90; month + 1; the
// rest as they are.
void dtFromTm(const struct tm* tm, DateRecord* out);
// -1, 0, 1: by year, then month, day, hour, minute, second.
int dtCompare(const DateRecord* a, const DateRecord* b);

// Day number: year * 65536 + day of the year (1 January = 1); 0 when the
// month is above 12.
uint32_t dtDayNumber(const DateRecord* r);
// Sets year, month and day from a day number (time fields untouched).
void dtFromDayNumber(uint32_t dayNumber, DateRecord* out);
// Copies r to out and moves its date by n days (time kept).
void dtAddDays(const DateRecord* r, int n, DateRecord* out);
// Days from b to a; 0 when b is after a.
uint32_t dtDiffDays(const DateRecord* a, const DateRecord* b);
bool dtIsLeapYear(unsigned year);

// Year 0-89 -> 2000 + y, 90-999 -> 1900 + y, 10000 or more invalid. Returns 0
// valid, 1 invalid (an invalid month leaves the year stored; an invalid day
// clears the record).
int dtSetDate(DateRecord* out, int year, int month, int day);

// Parse by the active date format (codes 1-5) and time format (codes 1-4).
// dtParseDate: "+n" is today plus n days; else three fields split at the
// active date separator. dtParseTime sets hour, minute and second only.
// Both return 0, or 1 when the text does not fit the format.
int dtParseDate(const char* text, DateRecord* out);
int dtParseTime(const char* text, DateRecord* out);

// The active formats for parsing (the message formatting module sets them
// whenever it applies a national format; defaults 1 and 1).
void dtSetFormats(int dateCode, int timeCode);
int dtDateFormat();
int dtTimeFormat();
// Separators of the format codes ('/' for date code 1, ':' for time code 1,
// ...); 0 for an unknown code.
char dtDateSeparator(int dateCode);
char dtTimeSeparator(int timeCode);

// All fields 0 with year 0, and all fields 0 with year 65535.
const DateRecord& dtMinDate();
const DateRecord& dtMaxDate();

// Process clock: seconds and microseconds since a fixed start (monotonic).
struct DtClock {
  int32_t seconds;
  int32_t micros;
};
void dtClock(DtClock* out);
// Microseconds from earlier to later; when later's seconds are below
// earlier's, 86400 is first added to later (in place).
double dtElapsed(DtClock* later, const DtClock* earlier);

// Waits n seconds of elapsed time, calling YieldHook(1) each round. Returns 1.
int dtWaitSeconds(int n);
