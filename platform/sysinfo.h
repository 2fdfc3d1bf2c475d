// System facts: computer name, version, local date and time pictures, and
// the clock they read (injectable). Plain C++.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "platform/wintypes.h"

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;  // 0 Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The host's name, up to its first dot, in upper case, at most 15
// characters. *size: in the buffer size, out the length (without NUL);
// FALSE when the buffer is too small (*size then tells the size needed).
BOOL GetComputerNameA(char* buffer, DWORD* size);
std::string GetComputerNameString();

// Version in the classic packing: low byte major, next byte minor, bit 31
// clear (an NT-like system). The kernel's release gives major and minor.
DWORD GetVersion();

// The local time now (from the clock).
void GetLocalTime(SYSTEMTIME* st);

// Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy (gg ignored); h hh H HH
// m mm s ss t tt; text between single quotes as it stands ('' a quote).
// With time == nullptr the current local time is used. Returns the length
// written including the NUL, 0 when the buffer is too small (size 0 asks
// for the size).
int GetDateFormatA(DWORD locale, DWORD flags, const SYSTEMTIME* time, const char* picture,
                   char* buffer, int size);
int GetTimeFormatA(DWORD locale, DWORD flags, const SYSTEMTIME* time, const char* picture,
                   char* buffer, int size);
constexpr DWORD LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD LOCALE_SYSTEM_DEFAULT = 0x0800;

namespace vrt::sys {
std::string FormatDatePicture(const SYSTEMTIME& t, const std::string& picture);
std::string FormatTimePicture(const SYSTEMTIME& t, const std::string& picture);
// The clock of GetLocalTime (seconds since the epoch); nullptr: the system's.
void SetClock(std::function<std::time_t()> clock);
std::time_t Now();
}  // namespace vrt::sys
