// The words of a schedule's coded fields, kept once as data: the server's
// number, the word the windows show (with its string id) and the keyword
// the define and update commands take, for the action, the duration and
// period units and the day of the week; the expiration and active
// choices; the count-and-unit texts of the startup window and the period;
// the fixed date and time forms of a command.
//
// A word goes back to its keyword by its text, never by its place in a
// list: the lists of the windows differ in order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DateRecord;

namespace vrt::sched {

struct CodeWord {
  std::int32_t code;     // the server's number
  unsigned stringId;     // the word's string
  const char* text;      // the word as the lists show it
  const char* keyword;   // the command's keyword; null: the word of an earlier entry
};

// Each table lists its words in the order of the command template's
// alternatives (alternative i+1 is entry i); an entry with no keyword
// only names a further code for an earlier word.
std::span<const CodeWord> ActionWords();
std::span<const CodeWord> DurationUnitWords();
std::span<const CodeWord> PeriodUnitWords();
std::span<const CodeWord> DayWords();

// The word of a code, or null when the table does not hold it (the
// window's text then stays as it was).
const char* WordOfCode(std::span<const CodeWord> table, std::int64_t code);
// The template alternative (1..n) of a word, compared exactly; 0 when the
// word is none of the table's.
std::int16_t AlternativeOfWord(std::span<const CodeWord> table, std::string_view word);
// The keyword of a word ("DurUnits=HOURS"); null when none.
const char* KeywordOfWord(std::span<const CodeWord> table, std::string_view word);

// The special words: INDEFINITE leaves out the duration, ONETIME the period.
inline constexpr std::string_view kWordIndefinite = "INDEFINITE";
inline constexpr std::string_view kWordOnetime = "ONETIME";

// The lists the windows offer: the actions sorted (below server level
// 2.1.0.0 without RETRIEVE, RESTORE, COMMAND and MACRO), the duration
// units (the administrative add window puts HOURS first), the period units
// and the days in their table order.
std::vector<std::string> ActionList(bool downLevel);
std::vector<std::string> DurationUnitList(bool hoursFirst);
std::vector<std::string> PeriodUnitList();
std::vector<std::string> DayList();
// The actions a down-level server does not know, in the order they leave
// the list.
std::span<const unsigned> DownLevelRemovedActions();

// The expiration choice: alternative 1 never, 2 the date.
inline constexpr std::int16_t kExpireNever = 1, kExpireOn = 2;
// The active choice: alternative 1 Yes, 2 No. Only the exact text "Yes"
// from the server is active.
inline constexpr std::int16_t kActiveYes = 1, kActiveNo = 2;
inline bool IsActiveText(std::string_view text) { return text == "Yes"; }

// A startup window or period as the server sends it: "count unitcode".
struct CountAndUnit {
  std::uint32_t count = 1;  // 0 is taken as 1
  std::int64_t unit = 0;
};
// Empty, or a text whose first word is not a number: nothing.
std::optional<CountAndUnit> ParseCountAndUnit(std::string_view text);

// A date and a time as the schedule commands take them: "mm/dd/yyyy" and
// "hh:mm".
std::string CmdDate(int month, int day, int year);
std::string CmdTime(int hour, int minute);

}  // namespace vrt::sched
