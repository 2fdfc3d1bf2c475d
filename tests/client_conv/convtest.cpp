/*
 * Renders each delivered row as printable strings, so tests can compare whole rows, with the type
 * codes kept in a parallel list.
 */
#include "convtest.h"

#include <cstdio>

#include "session/datetime.h"

namespace vrt::test {

short RowCollector::dataCallback(RespRow* row, std::intptr_t) {
  std::vector<std::string> cells;
  std::vector<int> codes;
  for (std::size_t j = 0; j < row->count; ++j) {
    codes.push_back(row->types[j]);
    std::uint32_t u = 0;
    std::int32_t i = 0;
    if (const char* t = row->Text(j)) {
      cells.emplace_back(t);
    } else if (row->Unsigned(j, u)) {
      cells.push_back(std::to_string(u));
    } else if (row->Signed(j, i)) {
      cells.push_back(std::to_string(i));
    } else if (const DateRecord* d = row->Date(j)) {
      char b[40];
      std::snprintf(b, sizeof b, "%04u-%02u-%02u %02u:%02u:%02u", dtYear(*d), d->month, d->day,
                    d->hour, d->minute, d->second);
      cells.emplace_back(b);
    } else if (row->values[j] != nullptr) {
      // Filled, but no accessor above took it, as with a type 77 cell; only a null value becomes
      // "-".
      cells.emplace_back("raw");
    } else {
      cells.emplace_back("-");
    }
  }
  rows.push_back(cells);
  types.push_back(codes);
  // The row is stored before this check, so stopAfter 1 keeps one row and returns 1; a negative
  // value never stops.
  return stopAfter >= 0 && rows.size() >= static_cast<std::size_t>(stopAfter) ? 1 : 0;
}

}  // namespace vrt::test
