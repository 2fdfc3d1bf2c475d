// Rows keep their cells packed: every cell must read back as it was given
// (kind, number, date key, text with blanks, NULs, texts of every short
// length and long texts), whether
// the row was made on the heap or in an arena, after changes, and after the
// arena that made it is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <limits>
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

// Texts of every length up to well past the short ones a row copies in
// place, each of its own bytes, made from views, read back whole.
TEST(PackedRows, TextsOfEveryShortLengthReadBack) {
  std::vector<Cell> cells;
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string text(n, ' ');
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('!' + (n * 7 + i) % 90);
    cells.push_back(Make(Cell::Kind::Text, 0, 0, text));
  }
  const std::vector<vrt::list::CellView> views(cells.begin(), cells.end());
  CVrtRowArena arena;
  ExpectSame(*CVrtRow::MakeFromViews(views.data(), views.size(), &arena), cells);
  ExpectSame(*CVrtRow::MakeFromViews(views.data(), views.size()), cells);
}

// A row written cell by cell reads back as its cells, whether its texts
// were written in place or copied, with room told beyond what it took (the
// rest handed out again: the next row follows it) or exactly; a written row
// takes changes as a packed one does.
TEST(PackedRows, RowsWrittenCellByCellReadBackAsGiven) {
  std::vector<Cell> cells = Cells();
  cells[5].text = std::string(300, 'x');  // within what a written row holds
  std::size_t texts = 0, values = 0;
  for (const Cell& c : cells) {
    texts += c.text.size();
    values += (c.number != 0) + (c.dateKey != 0);
  }
  for (const std::size_t spareText : {std::size_t{0}, std::size_t{100}}) {
    for (const std::size_t spareValues : {std::size_t{0}, std::size_t{3}}) {
      SCOPED_TRACE(std::to_string(spareText) + " " + std::to_string(spareValues));
      ASSERT_TRUE(CVrtRow::Writer::Fits(cells.size(), texts + spareText, values + spareValues));
      CVrtRowArena arena;
      std::unique_ptr<CVrtRow> row;
      const std::size_t before = arena.Taken();
      {
        CVrtRow::Writer w(arena, cells.size(), texts + spareText, values + spareValues);
        for (std::size_t i = 0; i < cells.size(); ++i) {
          const Cell& c = cells[i];
          if (i % 2 == 1 && c.number == 0 && c.dateKey == 0) {
            w.PutText(c.kind, c.text);
          } else {
            std::copy(c.text.begin(), c.text.end(), w.Text());
            w.Put(c.kind, c.number, c.dateKey, w.Text() + c.text.size());
          }
        }
        row = w.Finish();
      }
      ExpectSame(*row, cells);
      // It kept the room a packed row of the same cells takes (and the room
      // of the values it did not keep); the next row starts where it ends.
      const std::size_t written = arena.Taken() - before;
      CVrtRowArena other;
      const std::unique_ptr<CVrtRow> packed = CVrtRow::MakeFromViews(
          std::vector<vrt::list::CellView>(cells.begin(), cells.end()).data(), cells.size(), &other);
      EXPECT_EQ(written, other.Taken() + spareValues * sizeof(std::int64_t));
      const std::unique_ptr<CVrtRow> next = CVrtRow::Make(cells, &arena);
      EXPECT_EQ(reinterpret_cast<const char*>(next.get()) - reinterpret_cast<const char*>(row.get()),
                static_cast<std::ptrdiff_t>(written));
      row->SetText(1, "renamed");
      std::vector<Cell> want = cells;
      want[1].text = "renamed";
      ExpectSame(*row, want);
    }
  }
  // Past its bounds a row is made from views.
  EXPECT_FALSE(CVrtRow::Writer::Fits(2, 70000, 0));
  EXPECT_FALSE(CVrtRow::Writer::Fits(2, 10, 300));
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

// A cell no longer and with no more values than the one it replaces is
// written where that one was (the texts after it move up); every other
// cell reads back as before, in narrow rows and in wide ones, and a cell
// that does not fit still makes the row anew.
TEST(PackedRows, ACellThatFitsReplacesTheOldOneInPlace) {
  struct Change {
    std::size_t col;
    Cell cell;
  };
  const std::vector<Change> changes = {
      {1, Make(Cell::Kind::Null, 0, 0, "")},                 // a text cleared
      {7, Make(Cell::Kind::Date, 0, 20270101000000LL, "d")},  // both values to the date key alone
      {8, Make(Cell::Kind::Text, 0, 0, "")},                  // the last cell, its number gone
      {2, Make(Cell::Kind::Number, 3, 0, "3")},               // the same values, a shorter text
      {3, Make(Cell::Kind::Number, 8, 0, "      88")},        // as long as before
      {4, Make(Cell::Kind::Number, 1, 2, "12/14")},           // more values than before: made anew
      {6, Make(Cell::Kind::Text, 0, 0, "a longer text than before")},
  };
  std::vector<std::vector<Cell>> starts = {Cells()};
  std::vector<Cell> narrow = Cells();
  narrow[5].text = "x";  // no long text: narrow slots
  starts.push_back(narrow);
  for (const std::vector<Cell>& start : starts) {
    CVrtRowArena arena;
    std::vector<std::unique_ptr<CVrtRow>> rows;
    rows.push_back(std::make_unique<CVrtRow>(start));
    rows.push_back(CVrtRow::Make(start, &arena));
    for (const std::unique_ptr<CVrtRow>& row : rows) {
      std::vector<Cell> want = start;
      for (const Change& c : changes) {
        SCOPED_TRACE(c.col);
        row->SetCell(c.col, c.cell);
        want[c.col] = c.cell;
        ExpectSame(*row, want);
      }
    }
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

// A list read again takes the room its last rows left: rows made after
// the old ones went lie in the blocks those had. Trim lets the room not
// taken go, and rows kept across it, or past the arena, stay readable.
TEST(PackedRows, AnArenaReadsTheNextRowsIntoTheRoomTheLastOnesLeft) {
  constexpr std::uintptr_t kBlock = 256 * 1024;
  const auto blockOf = [&](const CVrtRow* r) { return reinterpret_cast<std::uintptr_t>(r) & ~(kBlock - 1); };
  const std::vector<Cell> one = {Make(Cell::Kind::Text, 0, 0, std::string(200, 'r')), Make(Cell::Kind::Number, 7, 0, "7")};
  std::vector<std::unique_ptr<CVrtRow>> kept;
  {
    CVrtRowArena arena;
    std::vector<std::unique_ptr<CVrtRow>> rows;
    for (int i = 0; i < 5000; ++i) rows.push_back(CVrtRow::Make(one, &arena));
    std::vector<std::uintptr_t> blocks;
    for (const auto& r : rows) blocks.push_back(blockOf(r.get()));
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    ASSERT_GT(blocks.size(), 2u);
    while (!rows.empty()) rows.pop_back();
    for (int i = 0; i < 5000; ++i) rows.push_back(CVrtRow::Make(one, &arena));
    for (const auto& r : rows) {
      ASSERT_TRUE(std::binary_search(blocks.begin(), blocks.end(), blockOf(r.get())));
      ExpectSame(*r, one);
    }
    // A shorter list next: the rest of the room goes with Trim.
    rows.clear();
    for (int i = 0; i < 300; ++i) rows.push_back(CVrtRow::Make(one, &arena));
    arena.Trim();
    for (int i = 0; i < 3000; ++i) rows.push_back(CVrtRow::Make(one, &arena));
    arena.Trim();
    for (std::size_t i = 0; i < rows.size(); i += 7) kept.push_back(std::move(rows[i]));
  }
  for (const auto& r : kept) ExpectSame(*r, one);
  while (!kept.empty()) kept.pop_back();
}

// Where the packing changes its layout: a row's block around 64 KiB, more
// than 255 values, cells carrying a number, a date key, both or neither
// whatever their kind, texts that start or end with a NUL, and rows that
// grow past the edge or shrink back below it through a change.
TEST(PackedRows, LayoutEdgesReadBackAsGiven) {
  const auto texts = [](std::size_t n, std::size_t len) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < n; ++i) cells.push_back(Make(Cell::Kind::Text, 0, 0, std::string(len, char('a' + i % 26))));
    return cells;
  };
  // A value in every cell.
  const auto values = [](std::size_t n) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < n; ++i) cells.push_back(Make(Cell::Kind::Number, std::int64_t(i) + 1, 0, std::to_string(i + 1)));
    return cells;
  };
  // Numbers, date keys, both and neither.
  const auto mixed = [](std::size_t n) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < n; ++i)
      cells.push_back(Make(i % 2 ? Cell::Kind::Date : Cell::Kind::Number, i % 3 ? -std::int64_t(i) : 0,
                           i % 5 ? std::int64_t(i) << 40 : 0, std::to_string(i)));
    return cells;
  };
  std::vector<std::vector<Cell>> rows = {
      // Blocks of 64 KiB less a byte and more (a slot and its end mark
      // before 8-aligned values, then the texts and their NULs).
      texts(1, 65526),
      texts(1, 65527),
      texts(2, 32758),
      texts(2, 32759),
      texts(1, 65536),
      // Many cells; up to 255 values and more.
      texts(3000, 0),
      values(255),
      values(256),
      mixed(150),
      mixed(400),
      {
          Make(Cell::Kind::Null, 0, 0, ""),
          Make(Cell::Kind::Text, 3, 0, "a text with a number"),
          Make(Cell::Kind::Text, 0, 4, "a text with a date key"),
          Make(Cell::Kind::Number, 0, 0, "0"),
          Make(Cell::Kind::Number, std::numeric_limits<std::int64_t>::min(), 0, "min"),
          Make(Cell::Kind::Number, std::numeric_limits<std::int64_t>::max(), -1, "max"),
          Make(Cell::Kind::Date, 0, -20261214102030LL, ""),
          Make(Cell::Kind::Text, 0, 0, std::string("\0", 1)),
          Make(Cell::Kind::Text, 0, 0, std::string("\0\0x\0", 4)),
          Make(Cell::Kind::Null, 1, 1, ""),
      },
  };
  // 255 values and a text that brings the block near its edge.
  std::vector<Cell> both = values(255);
  both.push_back(Make(Cell::Kind::Text, 0, 0, std::string(61000, 'z')));
  rows.push_back(both);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    ExpectSame(CVrtRow(rows[r]), rows[r]);
    ExpectSame(*CVrtRow::Make(rows[r]), rows[r]);
    CVrtRowArena arena;
    std::unique_ptr<CVrtRow> row = CVrtRow::Make(rows[r], &arena);
    ExpectSame(*row, rows[r]);
    // Past the edge and back, in the first cell and the last.
    std::vector<Cell> want = rows[r];
    for (const std::size_t col : {std::size_t{0}, want.size() - 1}) {
      want[col] = Make(Cell::Kind::Number, 77, 0, std::string(70000, 'w'));
      row->SetCell(col, want[col]);
      ExpectSame(*row, want);
      want[col].text = "w";
      row->SetText(col, "w");
      ExpectSame(*row, want);
    }
  }
}

}  // namespace
