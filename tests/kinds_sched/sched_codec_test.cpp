// The schedule words: codes to words, words to template alternatives and
// keywords, the lists the windows offer by server level, the count-and-unit
// texts, and the fixed date and time forms.
#include <gtest/gtest.h>

#include <cstring>

#include "client/cmdtmpl.h"
#include "kinds/sched/schedcodec.h"

namespace {

using namespace vrt::sched;

// Runs tables of cases through the schedule lookups, with no server or window involved. A case
// goes from code to word with WordOfCode, then from that word to its alternative and keyword, so a
// wrong entry shows at the step that reads it. A second test puts the same alternatives through
// BuildCommand and looks for the keyword in the finished text, which ties the word tables to the
// command templates. The remaining tests pin list order, count-and-unit parsing and the date, time
// and active texts.
struct Case {
  const char* table;
  std::span<const CodeWord> words;
  std::int64_t code;
  const char* word;  // null: the code is not known
  std::int16_t alt;
  const char* keyword;
};

TEST(SchedCodec, CodesWordsAndKeywordsBothWays) {
  // A code has meaning only within its table: 1 is INCREMENTAL, MINUTES or MONDAY, and no period
  // unit at all. Alternatives are per table too: HOURS is 2 for durations and 1 for periods. Codes
  // 3 and 7 share the word COMMAND, so going back from the word cannot tell them apart.
  const Case cases[] = {
      {"action", ActionWords(), 0, "INCREMENTAL", 1, "ACTion=INCREMENTAL"},
      {"action", ActionWords(), 1, "SELECTIVE", 2, "ACTion=SELECTIVE"},
      {"action", ActionWords(), 2, "ARCHIVE", 3, "ACTion=ARCHIVE"},
      {"action", ActionWords(), 3, "COMMAND", 4, "ACTion=COMMAND"},
      {"action", ActionWords(), 4, "RESTORE", 5, "ACTion=RESTORE"},
      {"action", ActionWords(), 5, "RETRIEVE", 6, "ACTion=RETRIEVE"},
      {"action", ActionWords(), 6, "MACRO", 7, "ACTion=MACRO"},
      {"action", ActionWords(), 7, "COMMAND", 4, "ACTion=COMMAND"},
      {"action", ActionWords(), 9, nullptr, 0, nullptr},
      {"duration", DurationUnitWords(), 1, "MINUTES", 1, "DurUnits=MINUTES"},
      {"duration", DurationUnitWords(), 2, "HOURS", 2, "DurUnits=HOURS"},
      {"duration", DurationUnitWords(), 3, "DAYS", 3, "DurUnits=DAYS"},
      {"duration", DurationUnitWords(), 8, "INDEFINITE", 4, "DurUnits=INDEFINITE"},
      {"duration", DurationUnitWords(), 4, nullptr, 0, nullptr},
      {"period", PeriodUnitWords(), 1, nullptr, 0, nullptr},
      {"period", PeriodUnitWords(), 2, "HOURS", 1, "PerUnits=HOURS"},
      {"period", PeriodUnitWords(), 3, "DAYS", 2, "PerUnits=DAYS"},
      {"period", PeriodUnitWords(), 4, "WEEKS", 3, "PerUnits=WEEKS"},
      {"period", PeriodUnitWords(), 5, "MONTHS", 4, "PerUnits=MONTHS"},
      {"period", PeriodUnitWords(), 6, "YEARS", 5, "PerUnits=YEARS"},
      {"period", PeriodUnitWords(), 7, "ONETIME", 6, "PerUnits=ONETIME"},
      {"period", PeriodUnitWords(), 8, nullptr, 0, nullptr},
      {"day", DayWords(), 70, "ANY", 1, "DayOfWeek=ANY"},
      {"day", DayWords(), 55, "WEEKDAY", 2, "DayOfWeek=WEEKDAY"},
      {"day", DayWords(), 22, "WEEKEND", 3, "DayOfWeek=WEEKEND"},
      {"day", DayWords(), 0, "SUNDAY", 4, "DayOfWeek=SUNDAY"},
      {"day", DayWords(), 1, "MONDAY", 5, "DayOfWeek=MONDAY"},
      {"day", DayWords(), 3, "WEDNESDAY", 7, "DayOfWeek=WEDNESDAY"},
      {"day", DayWords(), 6, "SATURDAY", 10, "DayOfWeek=SATURDAY"},
      {"day", DayWords(), 7, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.code));
    const char* w = WordOfCode(c.words, c.code);
    if (c.word == nullptr) {
      EXPECT_EQ(w, nullptr);
      continue;
    }
    // A missing word ends the whole test here, so the cases after it do not run.
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w, c.word);
    EXPECT_EQ(AlternativeOfWord(c.words, c.word), c.alt);
    EXPECT_STREQ(KeywordOfWord(c.words, c.word), c.keyword);
  }
  // Words are compared exactly.
  EXPECT_EQ(AlternativeOfWord(DayWords(), "any"), 0);
  EXPECT_EQ(AlternativeOfWord(DayWords(), "ANY "), 0);
}

// Each table's alternatives are the template's, in the template's order.
TEST(SchedCodec, AlternativesFollowTheCommandTemplates) {
  using vrt::ActionId;
  // Builds a command with the 15 parameters left out except the two names and the one under test.
  // param counts from 1, hence the param - 1. The check inside is an EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  const auto built = [](ActionId id, std::size_t param, std::int16_t sel) {
    std::vector<vrt::CmdParam> p(15, vrt::CmdParam{0, nullptr});
    p[0] = {1, "D"};
    p[1] = {1, "S"};
    p[param - 1] = {sel, nullptr};
    std::string out;
    EXPECT_EQ(vrt::BuildCommand(vrt::GetActionTemplate(id), p, out, 32000), vrt::kBuildOk);
    return out;
  };
  const struct {
    std::span<const CodeWord> words;
    std::size_t param;
  } tables[] = {{ActionWords(), 4}, {DurationUnitWords(), 11}, {PeriodUnitWords(), 13}, {DayWords(), 14}};
  for (const auto& t : tables) {
    for (const CodeWord& w : t.words) {
      if (w.keyword == nullptr) continue;
      const std::int16_t alt = AlternativeOfWord(t.words, w.text);
      for (ActionId id : {ActionId::DefineClientSchedule, ActionId::UpdateClientSchedule}) {
        // The blanks on both sides make this a match of the whole keyword, so a longer one that
        // merely begins the same does not pass.
        EXPECT_NE(built(id, t.param, alt).find(std::string(" ") + w.keyword + " "), std::string::npos) << w.keyword;
      }
    }
  }
}

TEST(SchedCodec, ListsByLevelAndOrder) {
  using V = std::vector<std::string>;
  // The lists run by name, not by alternative: ARCHIVE stands first but is alternative 3. A list
  // position must therefore go through the word to reach its keyword.
  EXPECT_EQ(ActionList(false), (V{"ARCHIVE", "COMMAND", "INCREMENTAL", "MACRO", "RESTORE", "RETRIEVE", "SELECTIVE"}));
  EXPECT_EQ(ActionList(true), (V{"ARCHIVE", "INCREMENTAL", "SELECTIVE"}));
  EXPECT_EQ(DurationUnitList(false), (V{"MINUTES", "HOURS", "DAYS", "INDEFINITE"}));
  EXPECT_EQ(DurationUnitList(true), (V{"HOURS", "MINUTES", "DAYS", "INDEFINITE"}));
  // The administrative list's order does not change the keyword.
  EXPECT_EQ(AlternativeOfWord(DurationUnitWords(), DurationUnitList(true)[0]), 2);
  EXPECT_EQ(PeriodUnitList(), (V{"HOURS", "DAYS", "WEEKS", "MONTHS", "YEARS", "ONETIME"}));
  EXPECT_EQ(DayList().size(), 10u);
  // The three group words ANY, WEEKDAY and WEEKEND come before the seven days, so index 3 is the
  // first single day.
  EXPECT_EQ(DayList()[3], "SUNDAY");
}

TEST(SchedCodec, CountAndUnitTexts) {
  // Only a missing count makes the result empty. A count of 0 is a value, and a unit that is
  // missing or not a number becomes -1, as for "7" and "7 x".
  const struct {
    const char* text;
    bool present;
    std::uint32_t count;
    std::int64_t unit;
  } cases[] = {
      {"1 2", true, 1, 2},  {"0 8", true, 1, 8},    {"999 3", true, 999, 3}, {"  5   4", true, 5, 4},
      {"", false, 0, 0},    {"   ", false, 0, 0},   {"x 2", false, 0, 0},    {"7", true, 7, -1},
      {"7 x", true, 7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = ParseCountAndUnit(c.text);
    ASSERT_EQ(v.has_value(), c.present);
    if (!v) continue;
    EXPECT_EQ(v->count, c.count);
    EXPECT_EQ(v->unit, c.unit);
  }
}

TEST(SchedCodec, FixedDateAndTimeForms) {
  // The arguments are month, day, year. Nothing checks them against the calendar, so February 31
  // is written out as given.
  EXPECT_EQ(CmdDate(1, 1, 2000), "01/01/2000");
  EXPECT_EQ(CmdDate(3, 9, 1998), "03/09/1998");
  EXPECT_EQ(CmdDate(2, 31, 2100), "02/31/2100");
  EXPECT_EQ(CmdTime(0, 0), "00:00");
  EXPECT_EQ(CmdTime(7, 5), "07:05");
  EXPECT_TRUE(IsActiveText("Yes"));
  EXPECT_FALSE(IsActiveText("YES"));
  EXPECT_FALSE(IsActiveText("No"));
}

}  // namespace
