// Rows keep their cells packed: every cell must read back as it was given
// (kind, number, date key, text with blanks, NULs and long texts), whether
// the row was made on the heap or in an arena, after changes, and after the
// arena that made it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/vrtobj.h"

namespace {

using vrt::list::Cell;

Cell Make(Cell::Kind kind, std::int64_t number, std::int64_t dateKey, std::string text) {
  Cell c;
  c.kind = kind;
  c.number = number;
  c.dateKey = dateKey;
  c.text = std::move(text);
  return c;
}

void ExpectSame(const CVrtRow& row, const std::vector<Cell>& cells) {
  ASSERT_EQ(row.Count(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell got = row.At(i);
    EXPECT_EQ(got.kind, cells[i].kind) << i;
    EXPECT_EQ(got.number, cells[i].number) << i;
    EXPECT_EQ(got.dateKey, cells[i].dateKey) << i;
    EXPECT_EQ(got.text, cells[i].text) << i;
    EXPECT_EQ(row.Text(i), cells[i].text) << i;
    EXPECT_EQ(row.View(i).text, cells[i].text) << i;
    // The text handed to the list ends where the cell's text ends.
    EXPECT_EQ(row.TextPtr(i)[row.View(i).text.size()], '\0') << i;
  }
  EXPECT_EQ(row.At(cells.size()).kind, Cell::Kind::Null);
  EXPECT_STREQ(row.TextPtr(cells.size()), "");
}

const std::vector<Cell>& Cells() {
  static const std::vector<Cell> cells = {
      Make(Cell::Kind::Null, 0, 0, ""),
      Make(Cell::Kind::Text, 0, 0, "NODE1"),
      Make(Cell::Kind::Number, -4294967296LL, 0, "-4294967296"),
      Make(Cell::Kind::Number, 7, 0, "       7"),
      Make(Cell::Kind::Date, 0, 20261214102030LL, "12/14/2026  10:20:30"),
      Make(Cell::Kind::Text, 0, 0, std::string(70000, 'x')),
      Make(Cell::Kind::Text, 0, 0, std::string("a\0b", 3)),
      // A cell carrying both values keeps both.
      Make(Cell::Kind::Date, 5, 20260101000000LL, "both"),
      Make(Cell::Kind::Number, 9, 3, "9"),
  };
  return cells;
}

TEST(PackedRows, CellsReadBackAsGivenWhereverTheRowWasMade) {
  CVrtRow plain(Cells());
  ExpectSame(plain, Cells());
  ExpectSame(*CVrtRow::Make(Cells()), Cells());
  CVrtRowArena arena;
  ExpectSame(*CVrtRow::Make(Cells(), &arena), Cells());
  ExpectSame(*CVrtRow::Make(nullptr, 0, &arena), {});
}

TEST(PackedRows, ChangesKeepTheOtherCells) {
  CVrtRowArena arena;
  std::vector<std::unique_ptr<CVrtRow>> rows;
  rows.push_back(std::make_unique<CVrtRow>(Cells()));
  rows.push_back(CVrtRow::Make(Cells()));
  rows.push_back(CVrtRow::Make(Cells(), &arena));
  for (const std::unique_ptr<CVrtRow>& row : rows) {
    std::vector<Cell> want = Cells();
    row->SetText(1, "a longer name than the row had before it");
    want[1].text = "a longer name than the row had before it";
    row->SetCell(4, Make(Cell::Kind::Number, 12, 0, "12"));
    want[4] = Make(Cell::Kind::Number, 12, 0, "12");
    row->SetCell(99, Make(Cell::Kind::Text, 0, 0, "beyond"));
    ExpectSame(*row, want);
  }
}

// Rows of an arena go in any order, many blocks' worth, some after the
// arena itself; what a row held stays readable until it goes.
TEST(PackedRows, ArenaRowsOutliveTheArenaAndGoInAnyOrder) {
  std::vector<std::unique_ptr<CVrtRow>> rows;
  const std::vector<Cell> one = {Make(Cell::Kind::Text, 0, 0, std::string(200, 'r')), Make(Cell::Kind::Number, 1, 0, "1")};
  {
    CVrtRowArena arena;
    for (int i = 0; i < 5000; ++i) rows.push_back(CVrtRow::Make(one, &arena));
    // Every other row goes while the arena still hands out room.
    for (std::size_t i = 0; i < rows.size(); i += 2) rows[i].reset();
    for (int i = 0; i < 100; ++i) rows.push_back(CVrtRow::Make(Cells(), &arena));
    // A row too big for a block is made on the heap.
    std::vector<Cell> big = {Make(Cell::Kind::Text, 0, 0, std::string(300000, 'b'))};
    rows.push_back(CVrtRow::Make(big, &arena));
    EXPECT_EQ(rows.back()->View(0).text.size(), 300000u);
  }
  for (const auto& r : rows) {
    if (r == nullptr) continue;
    if (r->Count() == one.size())
      ExpectSame(*r, one);
    else if (r->Count() == Cells().size())
      ExpectSame(*r, Cells());
  }
  // The rest go from the last to the first.
  while (!rows.empty()) rows.pop_back();
}

}  // namespace
