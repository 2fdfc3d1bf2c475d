// The shared pieces of the kind descriptors: cells and their texts, the
// named compare rules, and the status bar's filter rule of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/convsess.h"
#include "client/kindbase.h"
#include "client/regcrit.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "tests/platform/gui_fixture.h"
#include "tests/scratchdir.h"

namespace {

using vrt::list::Cell;
using vrt::list::CellFormat;
using vrt::list::CompareRule;

// Kind and number are set before the call because FormatCell builds the text from the cell itself:
// 12 with Days8 gives "      12", with the default format "12".
Cell Num(std::int64_t n, CellFormat f = CellFormat::Text) {
  Cell c;
  c.kind = Cell::Kind::Number;
  c.number = n;
  c.text = vrt::list::FormatCell(f, c);
  return c;
}
// The raw text goes into the cell first, since FormatCell reads it from there; the result then
// replaces it, so "whatever" with DaysLt1 ends up as "<1".
Cell Txt(const std::string& t, CellFormat f = CellFormat::Text) {
  Cell c;
  c.kind = Cell::Kind::Text;
  c.text = t;
  c.text = vrt::list::FormatCell(f, c);
  return c;
}
Cell Null() { return Cell{}; }

TEST(ListCells, TextsOfEachFormat) {
  // Days8 right-aligns a number in eight characters, here six blanks and two digits; the text "<1"
  // below passes through without padding.
  EXPECT_EQ(Num(12, CellFormat::Days8).text, "      12");
  EXPECT_EQ(Txt("<1", CellFormat::Days8).text, "<1");
  EXPECT_EQ(Num(12, CellFormat::DaysLt1).text, "12");
  // With DaysLt1 the content of a text cell does not matter: whatever it says, "<1" is shown.
  EXPECT_EQ(Txt("whatever", CellFormat::DaysLt1).text, "<1");
  EXPECT_EQ(Num(-3).text, "-3");
  for (CellFormat f : {CellFormat::Text, CellFormat::Days8, CellFormat::DaysLt1}) {
    EXPECT_EQ(vrt::list::FormatCell(f, Null()), "") << static_cast<int>(f);
  }
}

TEST(ListCells, NullCellOfAResponseRowIsEmptyNotANumber) {
  // Positions: a null cell (type 253 arrives as a null value), a text, a
  // number, and a position beyond the row.
  std::uint32_t seven = 7;
  char text[] = "<1";
  // Each value is a pointer to the data in the form its type calls for, characters for type 1 and
  // a 32-bit number for type 2. The row borrows these locals, so they must outlive every ReadCell
  // below.
  void* values[] = {nullptr, text, &seven};
  std::uint8_t types[] = {0, 1, 2};
  vrt::RespRow row;
  row.values = values;
  row.types = types;
  row.count = 3;
  const Cell null = vrt::list::ReadCell(row, 0, CellFormat::Days8);
  EXPECT_EQ(null.kind, Cell::Kind::Null);
  EXPECT_EQ(null.text, "");
  EXPECT_EQ(vrt::list::ReadCell(row, 1, CellFormat::Days8).text, "<1");
  EXPECT_EQ(vrt::list::ReadCell(row, 1, CellFormat::DaysLt1).text, "<1");
  const Cell n = vrt::list::ReadCell(row, 2, CellFormat::Days8);
  EXPECT_EQ(n.kind, Cell::Kind::Number);
  EXPECT_EQ(n.text, "       7");
  // Position 5 lies past the count of 3, so the answer must be a null cell without touching the
  // arrays.
  EXPECT_EQ(vrt::list::ReadCell(row, 5, CellFormat::Text).kind, Cell::Kind::Null);
}

// Every rule is a consistent three-way order over a mixed set of cells.
TEST(ListCompare, RulesAreConsistentOrders) {
  // Duplicates, case variants, an empty text and null cells are mixed in on purpose, so that ties
  // and comparisons between different kinds of cell come up under each rule.
  const std::vector<Cell> cells = {Num(12), Num(3),       Num(3),        Txt("<1"), Txt("<1"), Null(),
                                   Null(),  Txt("alpha"), Txt("ALPHA"),  Txt("b"),  Num(0),    Txt(""),
                                   Txt("No Limit"), Txt("no limit")};
  for (CompareRule rule : {CompareRule::None, CompareRule::TextNoCase, CompareRule::TextExact, CompareRule::NumberAsc,
                           CompareRule::NumberDesc, CompareRule::DateKey, CompareRule::DateKeyDesc,
                           CompareRule::DecimalDesc, CompareRule::LimitDesc}) {
    for (const Cell& a : cells) {
      EXPECT_EQ(vrt::list::CompareCells(rule, a, a), 0);
      for (const Cell& b : cells) {
        const int ab = vrt::list::CompareCells(rule, a, b);
        const int ba = vrt::list::CompareCells(rule, b, a);
        // This asks for exact negation, not just opposite signs: a rule returning 2 one way and -1
        // the other would fail.
        EXPECT_EQ(ab, -ba) << static_cast<int>(rule) << " " << a.text << "/" << b.text;
        for (const Cell& c : cells) {
          // Transitivity: if a is not after b and b is not after c, a must not be after c.
          // std::stable_sort needs this of its comparator, otherwise its behaviour is undefined.
          if (ab <= 0 && vrt::list::CompareCells(rule, b, c) <= 0) {
            EXPECT_LE(vrt::list::CompareCells(rule, a, c), 0) << static_cast<int>(rule);
          }
        }
      }
    }
  }
}

TEST(ListCompare, DayCountsSortLargestFirstThenTextThenEmpty) {
  std::vector<Cell> cells = {Null(), Txt("<1", CellFormat::Days8), Num(3, CellFormat::Days8),
                             Num(12, CellFormat::Days8)};
  // The three-way result becomes the strict "less" that the sort expects. Equal cells give 0,
  // hence false, and keep their input order.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return vrt::list::CompareCells(CompareRule::NumberDesc, a, b) < 0;
  });
  std::vector<std::string> texts;
  for (const Cell& c : cells) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"      12", "       3", "<1", ""}));
  // By byte value "BOB" would come first, as 'B' is 66 and 'a' is 97, so a negative result shows
  // that case is ignored.
  EXPECT_LT(vrt::list::CompareCells(CompareRule::TextNoCase, Txt("admin"), Txt("BOB")), 0);
  EXPECT_EQ(vrt::list::CompareCells(CompareRule::TextNoCase, Txt("Admin"), Txt("ADMIN")), 0);
}

// Limits: "No Limit" above every number, numbers by value (not by their
// digits as text), then other texts, then empty cells.
TEST(ListCompare, LimitsSortNoLimitFirstThenNumbersLargestFirst) {
  // Sorted downwards as text, 9 would lead and 1000 would fall below 30. The two spellings of "No
  // Limit" compare equal, so they stay in the order given here.
  std::vector<Cell> cells = {Num(9),   Null(),        Num(365),  Txt("No Limit"), Num(30),
                             Txt("?"), Txt("no limit"), Num(1000), Num(0)};
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return vrt::list::CompareCells(CompareRule::LimitDesc, a, b) < 0;
  });
  std::vector<std::string> texts;
  for (const Cell& c : cells) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"No Limit", "no limit", "1000", "365", "30", "9", "0", "?", ""}));
}

// The text is taken as given and not formatted, so a test can use words such as "old" and "new"
// that have no bearing on the order; only the key decides.
Cell Date(std::int64_t key, const std::string& text) {
  Cell c;
  c.kind = Cell::Kind::Date;
  c.dateKey = key;
  c.text = text;
  return c;
}

// The descending rules of the file spaces window: decimal values read from
// the text with the national separators (a text without a number is 0, a
// null cell last), and dates latest first with texts and empty cells after.
TEST(ListCompare, DescendingDecimalsAndDates) {
  struct Case {
    CompareRule rule;
    std::vector<Cell> cells;
    std::vector<std::string> want;
  };
  // In the decimal case "4,094.7 MB" counts as 4094.7 and so beats 4094.69; if reading stopped at
  // the comma, both would be 4 and fall below 512. "abc" counts as 0 and therefore lands between
  // 512 and -1. In the date case the two empty texts wanted at the end come from the empty text
  // and the null cell.
  const Case cases[] = {
      {CompareRule::DecimalDesc,
       {Null(), Txt("abc"), Txt("512"), Num(1000), Txt("4,094.7 MB"), Txt("4,094.69"), Txt("-1")},
       {"4,094.7 MB", "4,094.69", "1000", "512", "abc", "-1", ""}},
      {CompareRule::DateKeyDesc,
       {Null(), Txt("never"), Date(20251231235959, "old"), Date(20261213221500, "new"), Txt("")},
       {"new", "old", "never", "", ""}},
  };
  for (const Case& c : cases) {
    std::vector<Cell> cells = c.cells;
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const Cell& a, const Cell& b) { return vrt::list::CompareCells(c.rule, a, b) < 0; });
    std::vector<std::string> texts;
    for (const Cell& cell : cells) texts.push_back(cell.text);
    EXPECT_EQ(texts, c.want) << static_cast<int>(c.rule);
  }
  // A trailing zero and a unit make no difference: both texts read as 2048.5 and tie.
  EXPECT_EQ(vrt::list::CompareCells(CompareRule::DecimalDesc, Txt("2048.5"), Txt("2048.50 MB")), 0);
}

// A row updated after a change sorts by its new value, not by the one it was
// listed with; a column beyond the row is left alone.
TEST(ListRows, SetCellReplacesValueAndTextTogether) {
  CVrtRow row({Num(3, CellFormat::Days8), Txt("alpha")});
  const Cell other = Num(10, CellFormat::Days8);
  // Under NumberDesc a positive result means the row sorts after the other cell: 3 comes after 10.
  ASSERT_GT(vrt::list::CompareCells(CompareRule::NumberDesc, row.At(0), other), 0);
  row.SetCell(0, Txt("<1", CellFormat::DaysLt1));
  EXPECT_EQ(row.Text(0), "<1");
  EXPECT_EQ(row.At(0).kind, Cell::Kind::Text);
  // The row is still after 10, but now because texts follow numbers. The next step sets 12, which
  // must move it in front.
  EXPECT_GT(vrt::list::CompareCells(CompareRule::NumberDesc, row.At(0), other), 0);
  row.SetCell(0, Num(12, CellFormat::Days8));
  EXPECT_EQ(row.Text(0), "      12");
  EXPECT_LT(vrt::list::CompareCells(CompareRule::NumberDesc, row.At(0), other), 0);
  // The row has two columns, so writing to column 5 must neither grow it nor fail, and reading
  // that column gives a null cell.
  row.SetCell(5, Num(1));
  EXPECT_EQ(row.Count(), 2u);
  EXPECT_EQ(row.At(5).kind, Cell::Kind::Null);
}

// ---- the filter rules ------------------------------------------------------------

class FilterRules : public GuiTest {
 protected:
  // The session record is shared by the whole program, so each test sets the name and level it
  // relies on. 2.1 is the level the cases in EachKindByItsRule run at.
  void SetUp() override {
    GuiTest::SetUp();
    auto& r = vrt::AppSessionLink().Record();
    r.serverName = "FILTERSRV";
    SetLevel(2, 1);
  }
  void TearDown() override {
    vrt::AppSessionLink().Record().serverName.clear();
    GuiTest::TearDown();
  }
  // Level and sublevel are always zeroed, so only version and release can change the outcome of a
  // rule.
  static void SetLevel(std::uint16_t v, std::uint16_t rel) {
    auto& r = vrt::AppSessionLink().Record();
    r.serverVersion = v;
    r.serverRelease = rel;
    r.serverLevel = 0;
    r.serverSublevel = 0;
  }
  CWinApp app;
};

// One row of the table: the criteria to store as id and text, the kind to ask about, and the
// expected answer. The last field is only the label printed on failure.
struct FilterCase {
  int kind;
  std::vector<std::pair<UINT, const char*>> values;
  bool inEffect;
  const char* what;
};

TEST(ClassLists, AreKnownWordsJoinedByCommas) {
  // Case is ignored, and one word without a comma is already a list.
  for (const char* ok : {"System", "SYSTEM,POLICY", "Analyst,Operator,Policy,Storage,System"}) {
    EXPECT_TRUE(vrt::list::IsClassList(ok)) << ok;
  }
  // An empty item at the start, middle or end spoils the list, as does one unknown word among
  // known ones. "Sys" shows that the beginning of a word is not enough.
  for (const char* bad : {"", "All", "all", "*", "System,", ",System", "System,,Policy", "System Policy",
                          "System,Root", "System Class=x", "Sys"}) {
    EXPECT_FALSE(vrt::list::IsClassList(bad)) << bad;
  }
}

TEST_F(FilterRules, EachKindByItsRule) {
  const std::vector<FilterCase> cases = {
      {0, {}, false, "administrators with the defaults"},
      {0, {{241, "AD*"}}, true, "a name pattern"},
      {0, {{241, "AD MIN"}}, false, "a refused pattern is no pattern"},
      {0, {{242, "SYSTEM,POLICY"}}, true, "classes chosen"},
      {0, {{242, "All"}}, false, "All is no restriction"},
      {0, {{242, "*"}}, false, "a star is no restriction"},
      {0, {{242, ""}}, false, "an empty value sends no class, so no filter"},
      {0, {{242, "System,Root"}}, false, "an unknown class word: no class is sent, so no filter"},
      {1, {{241, "X"}}, false, "the central scheduler has no list"},
      {2, {{257, "S1"}}, true, "administrative schedules"},
      {3, {{263, "No"}}, false, "events with the status default"},
      {3, {{263, "Yes"}}, true, "events with a status"},
      {4, {{248, "Yes"}, {247, "NODE1"}}, false, "all nodes wins over the associated node"},
      {4, {{248, "No"}, {247, "NODE1"}}, true, "an associated node"},
      {4, {{248, "No"}, {247, "*"}}, false, "no associated node"},
      {5, {{256, "Yes"}}, true, "client events with a status"},
      {10, {{267, "/home fs"}}, true, "a file space name is not checked"},
      {11, {{243, "A B"}}, false, "a blank is not a name character"},
      {11, {{244, "STANDARD"}}, true, "a domain pattern"},
      {18, {{279, "2034"}}, true, "activity log"},
      {18, {{279, "ANR*"}}, false, "a message number the query would not send"},
      {23, {{294, "VOL 1"}}, false, "a volume name with a blank"},
      {23, {{294, "VOL1"}}, true, "a volume name"},
      {24, {{243, "X"}}, false, "node storage usage"},
      {99, {}, false, "an unknown kind"},
  };
  // The loop variable must stay a reference: the case's index, which names its directory, is
  // worked out from its address within the vector.
  for (const FilterCase& c : cases) {
    // A store of its own, emptied first: nothing left from an earlier run counts.
    const std::string root = vrt::testdirs::scratchDir() + "/filter-" + std::to_string(&c - cases.data());
    std::filesystem::remove_all(root);
    td.SetSettingsRoot(root);
    for (const auto& [id, value] : c.values) RegWriteCriteria(id, value);
    EXPECT_EQ(vrt::list::FilterInEffect(c.kind), c.inEffect) << c.what;
  }
}

TEST_F(FilterRules, StoragePoolTypeCountsFromLevel21) {
  // The value is stored once and stays put while the level changes, so the two different answers
  // for kind 22 can only come from the level.
  RegWriteCriteria(292, "DISK");
  SetLevel(2, 0);
  EXPECT_FALSE(vrt::list::FilterInEffect(22));
  SetLevel(2, 1);
  EXPECT_TRUE(vrt::list::FilterInEffect(22));
  RegWriteCriteria(296, "READONLY");
  // The version counts before the release: 1.9 is below 2.1 although 9 is more than 1, so the
  // stored value has no effect on kind 23.
  SetLevel(1, 9);
  EXPECT_FALSE(vrt::list::FilterInEffect(23));
}

}  // namespace
