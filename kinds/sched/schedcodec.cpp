/*
 * Translates between the numeric codes, words and command keywords of schedule actions, units and
 * days, and parses or formats the counts, dates and times that go with them. Four constant tables
 * hold the data: the lookups take one as a span, and the list builders copy its words out. An
 * entry with a null keyword can be found by its code but is skipped by word lookups and lists.
 * Nothing is kept between calls, so their order does not matter.
 */
#include "kinds/sched/schedcodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace vrt::sched {
namespace {

// Code 7 shares its word with code 3 but has no keyword, so it reads as COMMAND while the word
// leads back to entry 3.
constexpr CodeWord kActions[] = {
    {0, 340, "INCREMENTAL", "ACTion=INCREMENTAL"}, {1, 341, "SELECTIVE", "ACTion=SELECTIVE"},
    {2, 342, "ARCHIVE", "ACTion=ARCHIVE"},         {3, 343, "COMMAND", "ACTion=COMMAND"},
    {4, 344, "RESTORE", "ACTion=RESTORE"},         {5, 345, "RETRIEVE", "ACTion=RETRIEVE"},
    {6, 346, "MACRO", "ACTion=MACRO"},             {7, 343, "COMMAND", nullptr},
};
// The order counts: AlternativeOfWord numbers the entries by position, and DurationUnitList swaps
// the first two.
constexpr CodeWord kDurationUnits[] = {
    {1, 319, "MINUTES", "DurUnits=MINUTES"},
    {2, 320, "HOURS", "DurUnits=HOURS"},
    {3, 321, "DAYS", "DurUnits=DAYS"},
    {8, 322, "INDEFINITE", "DurUnits=INDEFINITE"},
};
constexpr CodeWord kPeriodUnits[] = {
    {2, 323, "HOURS", "PerUnits=HOURS"},   {3, 324, "DAYS", "PerUnits=DAYS"},
    {4, 325, "WEEKS", "PerUnits=WEEKS"},   {5, 326, "MONTHS", "PerUnits=MONTHS"},
    {6, 327, "YEARS", "PerUnits=YEARS"},   {7, 328, "ONETIME", "PerUnits=ONETIME"},
};
constexpr CodeWord kDays[] = {
    {70, 329, "ANY", "DayOfWeek=ANY"},
    {55, 330, "WEEKDAY", "DayOfWeek=WEEKDAY"},
    {22, 331, "WEEKEND", "DayOfWeek=WEEKEND"},
    {0, 332, "SUNDAY", "DayOfWeek=SUNDAY"},
    {1, 334, "MONDAY", "DayOfWeek=MONDAY"},
    {2, 335, "TUESDAY", "DayOfWeek=TUESDAY"},
    {3, 336, "WEDNESDAY", "DayOfWeek=WEDNESDAY"},
    {4, 337, "THURSDAY", "DayOfWeek=THURSDAY"},
    {5, 338, "FRIDAY", "DayOfWeek=FRIDAY"},
    {6, 339, "SATURDAY", "DayOfWeek=SATURDAY"},
};
// String ids of RETRIEVE, RESTORE, COMMAND and MACRO, which leaves a down-level list with ARCHIVE,
// INCREMENTAL and SELECTIVE.
constexpr std::array<unsigned, 4> kDownLevelRemoved{345, 344, 343, 346};

std::vector<std::string> Words(std::span<const CodeWord> table) {
  std::vector<std::string> out;
  for (const CodeWord& w : table) {
    if (w.keyword != nullptr) out.emplace_back(w.text);
  }
  return out;
}

}  // namespace

std::span<const CodeWord> ActionWords() { return kActions; }
std::span<const CodeWord> DurationUnitWords() { return kDurationUnits; }
std::span<const CodeWord> PeriodUnitWords() { return kPeriodUnits; }
std::span<const CodeWord> DayWords() { return kDays; }

// Null for an unknown code, so the result has to be tested before it is used as a string.
const char* WordOfCode(std::span<const CodeWord> table, std::int64_t code) {
  for (const CodeWord& w : table) {
    if (w.code == code) return w.text;
  }
  return nullptr;
}

// Gives the place among entries with a keyword, counted from 1, not the code: SUNDAY has code 0
// but is alternative 4. An unknown word gives 0, and case matters.
std::int16_t AlternativeOfWord(std::span<const CodeWord> table, std::string_view word) {
  std::int16_t alt = 0;
  for (const CodeWord& w : table) {
    if (w.keyword == nullptr) continue;
    ++alt;
    if (word == w.text) return alt;
  }
  return 0;
}

const char* KeywordOfWord(std::span<const CodeWord> table, std::string_view word) {
  for (const CodeWord& w : table) {
    if (w.keyword != nullptr && word == w.text) return w.keyword;
  }
  return nullptr;
}

std::vector<std::string> ActionList(bool downLevel) {
  std::vector<std::string> out;
  for (const CodeWord& w : kActions) {
    if (w.keyword == nullptr) continue;
    const bool removed = downLevel && std::find(kDownLevelRemoved.begin(), kDownLevelRemoved.end(), w.stringId) !=
                                          kDownLevelRemoved.end();
    if (!removed) out.emplace_back(w.text);
  }
  // After sorting, a position in this list says nothing about the code or the alternative; go back
  // through the word.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> DurationUnitList(bool hoursFirst) {
  std::vector<std::string> out = Words(kDurationUnits);
  // Gives HOURS, MINUTES, DAYS, INDEFINITE.
  if (hoursFirst) std::swap(out[0], out[1]);
  return out;
}
std::vector<std::string> PeriodUnitList() { return Words(kPeriodUnits); }
std::vector<std::string> DayList() { return Words(kDays); }
std::span<const unsigned> DownLevelRemovedActions() { return kDownLevelRemoved; }

// "4 2" gives count 4 and unit 2, "0 3" gives count 1 and unit 3, and "12" gives count 12 and unit
// -1. A missing or malformed count gives no result at all.
std::optional<CountAndUnit> ParseCountAndUnit(std::string_view text) {
  auto skipBlanks = [&text] {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  };
  // Cuts the next word off the front of text, so the second call goes on where the first ended;
  // with only blanks left the word is empty.
  auto word = [&text, &skipBlanks] {
    skipBlanks();
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view w = text.substr(0, end);
    text.remove_prefix(end);
    return w;
  };
  const std::string_view first = word();
  if (first.empty()) return std::nullopt;
  CountAndUnit out;
  std::uint32_t count = 0;
  const auto [p, ec] = std::from_chars(first.data(), first.data() + first.size(), count);
  // from_chars stops at the first character that is no digit, so "4x" is caught by comparing p
  // with the word's end; a minus sign or a count beyond 32 bits fails through ec.
  if (ec != std::errc() || p != first.data() + first.size()) return std::nullopt;
  out.count = count == 0 ? 1 : count;
  const std::string_view second = word();
  std::int64_t unit = 0;
  const auto [q, ec2] = std::from_chars(second.data(), second.data() + second.size(), unit);
  out.unit = (ec2 == std::errc() && q == second.data() + second.size() && !second.empty()) ? unit : -1;
  return out;
}

// The widths are minimums: 3, 7, 2024 gives "03/07/2024", and a five-digit year keeps all its
// digits.
std::string CmdDate(int month, int day, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04u", static_cast<unsigned>(month), static_cast<unsigned>(day),
                static_cast<unsigned>(year));
  return buf;
}

// 9 and 5 give "09:05"; there are no seconds, unlike in the form FixedTime makes.
std::string CmdTime(int hour, int minute) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02u:%02u", static_cast<unsigned>(hour), static_cast<unsigned>(minute));
  return buf;
}

}  // namespace vrt::sched
