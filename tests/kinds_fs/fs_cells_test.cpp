// A list reads its rows as views of the answer's cells, formatting only the
// texts it must, and packs them straight into the rows. Every cell of such a
// row must be the cell the plain reading gives, written out here as the
// list has always shown it: each cell type in each column format, nulls,
// empty texts and texts beyond ASCII, dates and times in every national
// date and time format; and the file spaces' own columns (backup dates,
// day counts) the same through the fast reading and through the per-cell
// hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/vrtdoc.h"
#include "kinds/node/fsview.h"
#include "session/datetime.h"
#include "session/nlmsg.h"
#include "tests/daterecord.h"

namespace {

using vrt::list::Cell;
using vrt::list::CellFormat;
using vrt::list::CellView;
using namespace vrt::fs;
using vrt::testdate::RecordOf;

// The date and time texts of each national format, written out plainly.
std::string DateText(const DateRecord& r) {
  const int y = dtYear(r), m = r.month, d = r.day;
  char b[64];
  switch (NLFormats().dateCode) {
    case 2: std::snprintf(b, sizeof b, "%02d-%02d-%04d", d, m, y); break;
    case 3: std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d); break;
    case 4: std::snprintf(b, sizeof b, "%02d.%02d.%04d", d, m, y); break;
    case 5: std::snprintf(b, sizeof b, "%04d.%02d.%02d", y, m, d); break;
    default: std::snprintf(b, sizeof b, "%02d/%02d/%04d", m, d, y); break;
  }
  return b;
}

std::string TimeText(const DateRecord& r) {
  const int h = r.hour, mi = r.minute, s = r.second;
  char b[64];
  switch (NLFormats().timeCode) {
    case 2: std::snprintf(b, sizeof b, "%02d,%02d,%02d ", h, mi, s); break;
    case 3: std::snprintf(b, sizeof b, "%02d.%02d.%02d ", h, mi, s); break;
    case 4: {
      // Noon sharp is still "A"; 13-23 show as 1-11.
      const bool am = h < 12 || (h == 12 && mi == 0 && s == 0);
      std::snprintf(b, sizeof b, "%02d:%02d:%02d%c", !am && h > 12 ? h - 12 : h, mi, s, am ? 'A' : 'P');
      break;
    }
    default: std::snprintf(b, sizeof b, "%02d:%02d:%02d ", h, mi, s); break;
  }
  return b;
}

std::int64_t KeyOf(const DateRecord& r) {
  return ((std::int64_t{dtYear(r)} * 100 + r.month) * 100 + r.day) * 1000000 + (r.hour * 100 + r.minute) * 100 +
         r.second;
}

Cell Want(Cell::Kind kind, std::string text, std::int64_t number = 0, std::int64_t key = 0) {
  Cell c;
  c.kind = kind;
  c.text = std::move(text);
  c.number = number;
  c.dateKey = key;
  return c;
}

// The cell of one answer position in a column format, as the list shows it.
Cell Expected(std::uint8_t type, const void* value, CellFormat format) {
  if (value == nullptr) return Want(Cell::Kind::Null, "");
  const auto numberText = [&](std::int64_t n) {
    char b[32];
    if (format == CellFormat::Days8)
      std::snprintf(b, sizeof b, "%8d", static_cast<int>(n));
    else
      std::snprintf(b, sizeof b, "%lld", static_cast<long long>(n));
    return Want(Cell::Kind::Number, b, n);
  };
  const auto* date = static_cast<const DateRecord*>(value);
  switch (type) {
    case 0:
    case 1:
    case 4:
      return Want(Cell::Kind::Text, format == CellFormat::DaysLt1 ? "<1" : static_cast<const char*>(value));
    case 2:
      return numberText(*static_cast<const std::uint32_t*>(value));
    case 3: {
      const auto s = static_cast<std::int32_t>(*static_cast<const std::uint32_t*>(value));
      return numberText(format == CellFormat::Unsigned ? std::int64_t{static_cast<std::uint32_t>(s)} : s);
    }
    case 10:
      return Want(Cell::Kind::Date, DateText(*date), 0, KeyOf(*date));
    case 11:
      return Want(Cell::Kind::Date, TimeText(*date), 0, KeyOf(*date));
    case 12:
      return Want(Cell::Kind::Date, DateText(*date) + "  " + TimeText(*date), 0, KeyOf(*date));
    default:
      return Want(Cell::Kind::Null, "");
  }
}

void ExpectCell(const CellView& got, const Cell& want, const std::string& where) {
  EXPECT_EQ(got.kind, want.kind) << where;
  EXPECT_EQ(got.number, want.number) << where;
  EXPECT_EQ(got.dateKey, want.dateKey) << where;
  EXPECT_EQ(got.text, want.text) << where;
}

// An answer row built from (type, value) pairs.
struct Answer {
  std::vector<void*> values;
  std::vector<std::uint8_t> types;
  void Add(std::uint8_t type, const void* value) {
    types.push_back(type);
    values.push_back(const_cast<void*>(value));
  }
  vrt::RespRow Row() {
    vrt::RespRow r;
    r.values = values.data();
    r.types = types.data();
    r.count = static_cast<std::uint16_t>(values.size());
    return r;
  }
};

// Every national date and time format in turn (the formats in effect are
// put back afterwards).
template <class F>
void ForEachDateTimeFormat(F&& f) {
  const int date = NLFormats().dateCode, time = NLFormats().timeCode;
  for (int dc = 1; dc <= 5; ++dc) {
    for (int tc = 1; tc <= 4; ++tc) {
      ASSERT_EQ(NLApplyDateFormat(dc, false), 0);
      ASSERT_EQ(NLApplyTimeFormat(tc, false), 0);
      f("date format " + std::to_string(dc) + ", time format " + std::to_string(tc));
    }
  }
  NLApplyDateFormat(date, false);
  NLApplyTimeFormat(time, false);
}

const DateRecord kDates[] = {RecordOf(2026, 12, 14, 10, 20, 30), RecordOf(1999, 1, 2, 0, 0, 0),
                             RecordOf(2000, 2, 29, 12, 0, 0), RecordOf(2000, 2, 29, 12, 0, 1),
                             RecordOf(2031, 7, 9, 23, 59, 59), RecordOf(2026, 6, 1, 13, 5, 9)};

const char kUtf8[] = "B\xc3\xbcro \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac";

TEST(ViewedRows, EveryCellTypeInEveryFormatIsThePlainCell) {
  // The answer: texts (an aggregate, a text with its extra byte, empty,
  // beyond ASCII), numbers unsigned and signed at their edges, nulls sent
  // as type 0 and as type 253, an unknown type, and dates, times and dates
  // with times.
  static const char aggregate[] = "SUM 12";
  static const char extra[] = "EXTRA\0\x07";
  static const char empty[] = "";
  static const char digits[] = "0";
  static const std::uint32_t unsignedValues[] = {0, 7, 12345678, 4294967295u};
  static const std::uint32_t signedValues[] = {0, 5, static_cast<std::uint32_t>(-5),
                                               static_cast<std::uint32_t>(INT32_MIN)};
  Answer a;
  a.Add(0, aggregate);
  a.Add(1, "NODE1");
  a.Add(4, extra);
  a.Add(1, empty);
  a.Add(1, kUtf8);
  a.Add(1, digits);
  for (const std::uint32_t& v : unsignedValues) a.Add(2, &v);
  for (const std::uint32_t& v : signedValues) a.Add(3, &v);
  a.Add(0, nullptr);
  a.Add(253, nullptr);
  a.Add(99, digits);
  for (const DateRecord& d : kDates) {
    a.Add(10, &d);
    a.Add(11, &d);
    a.Add(12, &d);
  }
  const std::size_t fields = a.values.size();
  vrt::RespRow row = a.Row();

  // A column for each position in each format, and one beyond the answer.
  std::vector<vrt::list::ColumnDesc> columns;
  for (CellFormat f : {CellFormat::Text, CellFormat::Days8, CellFormat::DaysLt1, CellFormat::Unsigned}) {
    for (std::size_t j = 0; j <= fields; ++j) {
      vrt::list::ColumnDesc c;
      c.format = f;
      c.field = static_cast<int>(j);
      columns.push_back(c);
    }
  }
  vrt::list::KindDesc kind;
  kind.columns = columns;
  CVrtListDoc doc(kind);

  ForEachDateTimeFormat([&](const std::string& formats) {
    // Twice: the second row is read into the rooms the first one used.
    for (int pass = 0; pass < 2; ++pass) {
      const std::unique_ptr<CVrtRow> made = doc.MakeRow(row);
      ASSERT_EQ(made->Count(), columns.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto j = static_cast<std::size_t>(columns[i].field);
        const Cell want = j < fields ? Expected(a.types[j], a.values[j], columns[i].format) : Cell{};
        const std::string where = formats + ", column " + std::to_string(i);
        ExpectCell(made->View(i), want, where);
        // The cell read on its own is the same.
        ExpectCell(vrt::list::ReadCell(row, j, columns[i].format), want, where + " (ReadCell)");
      }
    }
  });
}

TEST(ViewedRows, FileSpaceRowsAreTheCellsOfTheHook) {
  // The file spaces' columns: names, capacity and use as texts, the backup
  // dates, and the day counts (0 and a text show "<1").
  static const std::uint32_t zero = 0, days = 345;
  static const DateRecord start = RecordOf(2026, 12, 13, 22, 15, 0), end = RecordOf(2026, 12, 13, 23, 40, 10);
  struct Case {
    const char* what;
    std::uint8_t startType, endType;
    const void *startValue, *startDays, *endValue, *endDays;
    std::uint8_t startDaysType, endDaysType;
  };
  const Case cases[] = {
      {"dates and counts", 12, 12, &start, &days, &end, &zero, 2, 2},
      {"date only and time only", 10, 11, &start, "<1", &end, &days, 1, 3},
      {"never backed up", 253, 0, nullptr, nullptr, nullptr, nullptr, 253, 0},
      {"texts in the date columns", 1, 1, "", "12", kUtf8, "", 1, 1},
  };
  CVrtFSDoc doc;
  for (const Case& c : cases) {
    Answer a;
    a.Add(1, "NODEA");
    a.Add(1, kUtf8);
    a.Add(1, "Linux86");
    a.Add(1, "");
    a.Add(1, "2048.5");
    a.Add(0, nullptr);
    a.Add(c.startType, c.startValue);
    a.Add(c.startDaysType, c.startDays);
    a.Add(c.endType, c.endValue);
    a.Add(c.endDaysType, c.endDays);
    vrt::RespRow row = a.Row();
    ForEachDateTimeFormat([&](const std::string& formats) {
      const std::unique_ptr<CVrtRow> made = doc.MakeRow(row);
      const auto& columns = doc.Desc().columns;
      ASSERT_EQ(made->Count(), columns.size());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto j = static_cast<std::size_t>(columns[i].field);
        Cell want = Expected(a.types[j], a.values[j], columns[i].format);
        const bool dateColumn = i == kColStart || i == kColEnd;
        if (dateColumn && want.kind == Cell::Kind::Date) {
          // A backup date is "date time" (one blank) whatever its type.
          const auto& d = *static_cast<const DateRecord*>(a.values[j]);
          want.text = DateText(d) + " " + TimeText(d);
        }
        if ((i == kColStartDays || i == kColEndDays) && want.kind == Cell::Kind::Number && want.number == 0)
          want = Want(Cell::Kind::Text, "<1");
        const std::string where = std::string(c.what) + ", " + formats + ", column " + std::to_string(i);
        ExpectCell(made->View(i), want, where);
        Cell hook;
        doc.ReadRowCell(row, i, hook);
        ExpectCell(hook, want, where + " (hook)");
      }
    });
  }
}

}  // namespace
