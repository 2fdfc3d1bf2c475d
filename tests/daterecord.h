#pragma once
// Date records as the server sends them, made of their numbers for tests
// (any byte a record can hold, dates no calendar has included).
#include <cstdint>

#include "session/datetime.h"

namespace vrt::testdate {

inline DateRecord RecordOf(int year, int month, int day, int hour, int minute, int second) {
  DateRecord r{};
  dtSetYear(r, static_cast<std::uint16_t>(year));
  r.month = static_cast<std::uint8_t>(month);
  r.day = static_cast<std::uint8_t>(day);
  r.hour = static_cast<std::uint8_t>(hour);
  r.minute = static_cast<std::uint8_t>(minute);
  r.second = static_cast<std::uint8_t>(second);
  return r;
}

}  // namespace vrt::testdate
