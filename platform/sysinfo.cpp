/*
 * Formats dates and times from picture strings and reports the local time, host name and system
 * version through Windows-style functions on a POSIX system. A null time is filled by
 * GetLocalTime, which reads Now, so a clock given to SetClock also reaches the formatted output.
 * WalkPicture splits a picture into letter runs and quoted text, the two picture formatters turn
 * each piece into characters, and CopyOut applies the buffer rules to the result.
 */
#include "platform/sysinfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// A function-local static is built on first use, so static initialisers elsewhere can call it. An
// empty function means the system clock.
std::function<std::time_t()>& Clock() {
  static std::function<std::time_t()> c;
  return c;
}

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Pads with zeros but never cuts: 7 at width 2 gives 07, 123 stays 123.
std::string Num(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// Runs of the same picture letter; quoted text as it stands.
template <class Emit>
void WalkPicture(const std::string& pic, Emit emit) {
  // Each piece goes to emit as letter, run length and text: dd'/'MM gives d with 2, the literal /,
  // then M with 2.
  size_t i = 0;
  while (i < pic.size()) {
    char c = pic[i];
    if (c == '\'') {
      ++i;
      std::string lit;
      while (i < pic.size()) {
        if (pic[i] == '\'') {
          // A doubled quote inside quoted text stands for one quote, so 'o''clock' gives o'clock.
          if (i + 1 < pic.size() && pic[i + 1] == '\'') {
            lit += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        lit += pic[i++];
      }
      // The letter '\0' matches no case in the formatters, so quoted text is added unchanged.
      // Without a closing quote, it runs to the end of the picture.
      emit('\0', 0, lit);
      continue;
    }
    size_t n = 1;
    while (i + n < pic.size() && pic[i + n] == c) ++n;
    emit(c, static_cast<int>(n), std::string(n, c));
    i += n;
  }
}

// Size 0 asks for the length needed, counting the terminator: 6 for 12:30. A null or short buffer
// gives 0 and nothing is written.
int CopyOut(const std::string& s, char* buffer, int size) {
  int need = static_cast<int>(s.size()) + 1;
  if (size == 0) return need;
  if (buffer == nullptr || size < need) return 0;
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return need;
}

}  // namespace

namespace vrt::sys {

void SetClock(std::function<std::time_t()> clock) { Clock() = std::move(clock); }

std::time_t Now() { return Clock() ? Clock()() : std::time(nullptr); }

std::string FormatDatePicture(const SYSTEMTIME& t, const std::string& picture) {
  std::string out;
  WalkPicture(picture, [&](char c, int n, const std::string& lit) {
    switch (c) {
      // One or two letters give the day of the month, more give the weekday: day 5 with wDayOfWeek
      // 3 gives 5, 05, Wed or Wednesday. The weekday is taken as passed, not worked out from the
      // date.
      case 'd':
        if (n == 1) out += std::to_string(t.wDay);
        else if (n == 2) out += Num(t.wDay, 2);
        else if (n == 3) out += std::string(kDays[t.wDayOfWeek % 7]).substr(0, 3);
        else out += kDays[t.wDayOfWeek % 7];
        break;
      case 'M': {
        // Guards the name table: a month outside 1 to 12 is named January, while its number is
        // printed as it is.
        int m = t.wMonth >= 1 && t.wMonth <= 12 ? t.wMonth : 1;
        if (n == 1) out += std::to_string(t.wMonth);
        else if (n == 2) out += Num(t.wMonth, 2);
        else if (n == 3) out += std::string(kMonths[m - 1]).substr(0, 3);
        else out += kMonths[m - 1];
        break;
      }
      case 'y':
        // For 2005, y gives 5, yy gives 05 and longer runs give 2005.
        if (n == 1) out += std::to_string(t.wYear % 100);
        else if (n == 2) out += Num(t.wYear % 100, 2);
        else out += Num(t.wYear, 4);
        break;
      case 'g':
        break;  // era: none here
      default:
        out += lit;
        break;
    }
  });
  return out;
}

std::string FormatTimePicture(const SYSTEMTIME& t, const std::string& picture) {
  std::string out;
  WalkPicture(picture, [&](char c, int n, const std::string& lit) {
    // Midnight and noon both become 12, and 13 becomes 1.
    int h12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    switch (c) {
      case 'h':
        out += n == 1 ? std::to_string(h12) : Num(h12, 2);
        break;
      case 'H':
        out += n == 1 ? std::to_string(t.wHour) : Num(t.wHour, 2);
        break;
      case 'm':
        out += n == 1 ? std::to_string(t.wMinute) : Num(t.wMinute, 2);
        break;
      case 's':
        out += n == 1 ? std::to_string(t.wSecond) : Num(t.wSecond, 2);
        break;
      case 't':
        out += n == 1 ? (t.wHour < 12 ? "A" : "P") : (t.wHour < 12 ? "AM" : "PM");
        break;
      default:
        out += lit;
        break;
    }
  });
  return out;
}

}  // namespace vrt::sys

void GetLocalTime(SYSTEMTIME* st) {
  if (st == nullptr) return;
  std::time_t now = vrt::sys::Now();
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0; its weekday already starts at Sunday = 0, as
  // kDays does.
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  st->wSecond = static_cast<WORD>(tm.tm_sec);
  st->wMilliseconds = 0;
}

int GetDateFormatA(DWORD, DWORD, const SYSTEMTIME* time, const char* picture, char* buffer, int size) {
  SYSTEMTIME now;
  if (time == nullptr) {
    GetLocalTime(&now);
    time = &now;
  }
  return CopyOut(vrt::sys::FormatDatePicture(*time, picture ? picture : "MM'/'dd'/'yyyy"), buffer, size);
}

int GetTimeFormatA(DWORD, DWORD, const SYSTEMTIME* time, const char* picture, char* buffer, int size) {
  SYSTEMTIME now;
  if (time == nullptr) {
    GetLocalTime(&now);
    time = &now;
  }
  return CopyOut(vrt::sys::FormatTimePicture(*time, picture ? picture : "HH':'mm':'ss"), buffer, size);
}

std::string GetComputerNameString() {
  char host[256] = {};
  // Passing one byte less than the zeroed buffer holds keeps a terminator even if the name is cut.
  if (gethostname(host, sizeof host - 1) != 0) return "LOCALHOST";
  std::string n(host);
  size_t dot = n.find('.');
  if (dot != std::string::npos) n.resize(dot);
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (n.size() > MAX_COMPUTERNAME_LENGTH) n.resize(MAX_COMPUTERNAME_LENGTH);
  // Checked after the cut at the first dot, since a name that begins with one ends up empty.
  if (n.empty()) n = "LOCALHOST";
  return n;
}

BOOL GetComputerNameA(char* buffer, DWORD* size) {
  if (size == nullptr) return FALSE;
  std::string n = GetComputerNameString();
  // On failure *size receives the room needed with the terminator, on success the length without
  // it: 4 and 3 for PC1.
  if (buffer == nullptr || *size < n.size() + 1) {
    *size = static_cast<DWORD>(n.size() + 1);
    return FALSE;
  }
  std::memcpy(buffer, n.c_str(), n.size() + 1);
  *size = static_cast<DWORD>(n.size());
  return TRUE;
}

DWORD GetVersion() {
  utsname u{};
  unsigned major = 0;
  unsigned minor = 0;
  if (uname(&u) == 0) std::sscanf(u.release, "%u.%u", &major, &minor);
  // The major number goes in the low byte and the minor in the next: 6.1 gives 0x0106. If uname
  // fails, the result is 0.
  return (major & 0xFF) | ((minor & 0xFF) << 8);
}
