// The criteria rules of the list machinery: "*" for the blank alternative
// and any other value for the second, date, time and number forms checked
// when the value is read (a bad one counts as "*"), a value that picks an
// alternative, and a criterion gated by the server's level.
#include <gtest/gtest.h>

#include <string>

#include "client/kindbase.h"
#include "client/regcrit.h"
#include "tests/client_list/list_fixture.h"

namespace {

using namespace vrt::list;

constexpr ParamChoice kTypes[] = {{"1", 3, 8}, {"2", 4}, {"3", 5}};
constexpr CriterionDesc kDate{281, vrt::kCheckCritDate, 1, ParamRule::StarBlank};
constexpr CriterionDesc kTime{282, vrt::kCheckCritTime, 2, ParamRule::StarBlank};
constexpr CriterionDesc kNumber{279, vrt::kCheckNumOrStar, 3, ParamRule::StarBlank};
constexpr CriterionDesc kText{280, 0, 4, ParamRule::StarBlank};
constexpr CriterionDesc kType{290, 0, 5, ParamRule::Choice, kTypes, 2, {2, 1, 0, 0}};
constexpr CriterionDesc kGated{285, vrt::kCheckNumOrStar, 1, ParamRule::StarBlank, {}, 0, {2, 1, 0, 0}, 0};

class CriteriaTest : public listtest::ListTest {
 protected:
  struct Case {
    const char* stored;  // null: never written
    int sel;
    const char* value;
  };
  void Expect(const CriterionDesc& c, std::initializer_list<Case> cases) {
    for (const Case& k : cases) {
      if (k.stored != nullptr) RegWriteCriteria(c.nameId, k.stored);
      std::string text;
      const vrt::CmdParam p = CriterionParamOf(c, text);
      SCOPED_TRACE(std::to_string(c.nameId) + " '" + (k.stored ? k.stored : "(none)") + "'");
      EXPECT_EQ(p.sel, k.sel);
      EXPECT_EQ(std::string(p.value != nullptr ? p.value : ""), k.value);
    }
  }
};

TEST_F(CriteriaTest, StarIsTheBlankAlternativeAndABadValueCountsAsStar) {
  Expect(kDate, {{nullptr, 1, ""},
                 {"*", 1, ""},
                 {"12/03/2026", 2, "12/03/2026"},
                 {"13/03/2026", 1, ""},
                 {"12/03/2026 BeginTime=00:00", 1, ""},
                 {"02/30/2026", 1, ""},
                 {"02/29/2028", 2, "02/29/2028"},
                 {"", 1, ""}});
  Expect(kTime, {{"09:05", 2, "09:05"}, {"9:05", 1, ""}, {"24:00", 1, ""}});
  Expect(kNumber, {{"1234", 2, "1234"}, {"1*", 1, ""}, {"**", 1, ""}, {"12 X=1", 1, ""}, {"*", 1, ""}});
  // Anything but a control character: the command's quoting keeps it one value.
  Expect(kText, {{"disk full", 2, "disk full"}, {"a=b", 2, "a=b"}, {"x\ty", 1, ""}});
  // Longer than the field's limit (255 for the message text), up to a
  // megabyte: as any other bad value.
  const std::string limit(255, 'x'), over(256, 'x'), huge((1 << 20) - 1, 'x');
  Expect(kText, {{limit.c_str(), 2, limit.c_str()}, {over.c_str(), 1, ""}, {huge.c_str(), 1, ""}});
  Expect(kNumber, {{"12345", 2, "12345"}, {"123456", 1, ""}});
}

TEST_F(CriteriaTest, AValuePicksItsAlternativeByServerLevel) {
  Expect(kType, {{nullptr, 2, ""}, {"1", 3, ""}, {"2", 4, ""}, {"3", 5, ""}, {"7", 2, ""}, {"1 ", 2, ""}});
  Expect(kGated, {{"17", 2, "17"}});
  RelogonAtLevel({2, 0, 0, 0});
  Expect(kType, {{"1", 8, ""}, {"2", 4, ""}, {"*", 2, ""}});
  // Below its level a gated criterion is not sent.
  Expect(kGated, {{"17", 0, ""}});
}

TEST_F(CriteriaTest, TheStatusBarCountsOnlyValuesTheQuerySends) {
  RegWriteCriteria(285, "1*");
  EXPECT_FALSE(FilterInEffect(20));
  RegWriteCriteria(285, "17");
  EXPECT_TRUE(FilterInEffect(20));
  RegWriteCriteria(281, "99/99/2026");
  EXPECT_FALSE(FilterInEffect(18));
  RegWriteCriteria(281, "12/03/2026");
  EXPECT_TRUE(FilterInEffect(18));
  RegWriteCriteria(281, "02/30/2026");
  EXPECT_FALSE(FilterInEffect(18));
  RegWriteCriteria(281, "*");
  RegWriteCriteria(280, std::string(256, 'x').c_str());
  EXPECT_FALSE(FilterInEffect(18));
}

}  // namespace
