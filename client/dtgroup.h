// Dates and times the user enters: one digit-only edit per part (month,
// day, year, hour, minute), a spin button per date and per time that works
// on whichever edit of its row has the focus, and the texts the remembered
// criteria and the commands hold them in ("mm/dd/yyyy", "hh:mm").
//
// The plain values and texts (DtValue and the functions beside it) need no
// window; CVrtDtGroup drives the edits and spin buttons of a dialog.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

struct DateRecord;
class CDialog;
class CSpinButtonCtrl;
class CWnd;
struct NMHDR;

namespace vrt {

// ---- values -----------------------------------------------------------------------

enum class DtPart : std::uint8_t { Month, Day, Year, Hour, Minute };
inline constexpr std::size_t kDtParts = 5;

struct DtRange {
  int lo = 0;
  int hi = 0;
};
// What a spin button runs through: month 1-12, day 1-31, year 1990-2100,
// hour 0-23, minute 0-59.
DtRange DtSpinRange(DtPart part);
// What a field accepts when the dialog reads it: as DtSpinRange, but years
// up to 2110.
DtRange DtFieldRange(DtPart part);
// The most characters of a part's edit: 4 for the year, else 2.
int DtEditLimit(DtPart part);
// The days of a month (1-12) of a year: 28 to 31, February 29 in leap
// years; 31 for a month outside 1-12.
int DaysInMonth(int month, int year);

// A date and a time to the minute, as the fields hold them.
struct DtValue {
  int month = 1;
  int day = 1;
  int year = 1990;
  int hour = 0;
  int minute = 0;

  int& Part(DtPart p);
  int Part(DtPart p) const;
  bool operator==(const DtValue&) const = default;
};

// Three-way order by year, month, day, hour and minute.
int CompareDtValues(const DtValue& a, const DtValue& b);
// Whether end lies before begin (equal to the minute is not).
inline bool EndBeforeBegin(const DtValue& begin, const DtValue& end) { return CompareDtValues(end, begin) < 0; }

// The value of a date record (seconds dropped).
DtValue DtValueOf(const DateRecord& d);
// The same moment one hour earlier: before 01:00 the hour becomes 23 of
// the day before (over month and year ends, leap days counted).
DtValue OneHourBefore(const DtValue& v);

// "mm/dd/yyyy" and "hh:mm" with zero-padded numbers.
std::string FormatCritDate(const DtValue& v);
std::string FormatCritTime(const DtValue& v);
// Reads "mm/dd/yyyy" (exactly two, two and four digits, each within the
// field ranges, a day the month has) into month, day and year; false, and v
// unchanged, for any other text (such as 02/30/2026).
bool ParseCritDate(std::string_view text, DtValue& v);
// Reads "hh:mm" (two digits each, within the ranges) into hour and minute.
bool ParseCritTime(std::string_view text, DtValue& v);
inline bool IsCritDate(std::string_view text) {
  DtValue v;
  return ParseCritDate(text, v);
}
inline bool IsCritTime(std::string_view text) {
  DtValue v;
  return ParseCritTime(text, v);
}

// ---- the edits and spin buttons of a dialog -------------------------------------------

// Message shown when the end lies before the begin.
inline constexpr unsigned kMsgEndBeforeBegin = 8054;

// One row of a date-and-time group: the five edits and the two spin
// buttons (0 when the row has no such control).
struct DtRowIds {
  std::array<int, kDtParts> edits{};  // month, day, year, hour, minute
  int dateSpin = 0;
  int timeSpin = 0;
};

// The date and time edits of a dialog, row by row. Made by the dialog (in
// its constructor: it maps the edits' focus and the spin buttons' steps),
// then Init from OnInitDialog.
//
//   for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
//   for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
// The spin buttons are made without a buddy:
// when a date edit gets the focus, its row's date spin attaches to it with
// that part's range (likewise the time spin and the time edits); a spin
// clicked before any of its edits had the focus attaches to the row's year
// (or minute) edit, steps it in the direction clicked and gives it the
// focus. A step past an end of the range wraps to the other end.
class CVrtDtGroup {
 public:
  CVrtDtGroup(CDialog* dlg, std::vector<DtRowIds> rows);

  // What the dialog maps (in its constructor): each edit's EN_SETFOCUS and
  // each spin button's UDN_DELTAPOS, by control id.
  std::vector<std::pair<int, std::function<void()>>> FocusHandlers();
  std::vector<std::pair<int, std::function<void(NMHDR*, LRESULT*)>>> SpinHandlers();

  // Limits the edits' lengths (2, or 4 for the year). From OnInitDialog.
  void Init();
  std::size_t RowCount() const { return m_rows.size(); }

  // Puts the value into a row's edits.
  void SetRow(std::size_t row, const DtValue& v);
  // The dates of the rows are remembered as criteria, so each must be a real
  // one: GetRow refuses a day its month does not have (02/30). Without it a
  // day passes as typed within its range (a command the server judges).
  void RealDatesOnly() { m_realDates = true; }

  // Reads a row's edits (a disabled edit too). A field that is empty, not a
  // number or outside its field range (DtFieldRange), or with RealDatesOnly
  // a day the month does not have, fails: its index (0 month ... 4 minute)
  // goes to badPart and false is returned. Parts whose edit the row lacks
  // keep the value they had in v.
  bool GetRow(std::size_t row, DtValue& v, int* badPart = nullptr) const;
  // Enables or disables a row's edits and spin buttons (and, when given,
  // its labels).
  void EnableRow(std::size_t row, bool enable, std::span<const int> labels = {});

  // Reads both rows and checks their order. A field out of its range shows
  // the range message under title and focuses it; an end before the begin
  // shows message 8054 under title in a box of orderStyle and focuses the
  // begin row's month edit. True when both rows were read and are in order.
  bool ReadRange(std::size_t beginRow, std::size_t endRow, DtValue& begin, DtValue& end, unsigned title,
                 std::uint32_t orderStyle = 0x30001);
  // Shows that a field of a row is out of its range and focuses it.
  void ShowFieldRange(std::size_t row, int part, unsigned title) const;

  // The spin a row's part steps, and the edit a spin is attached to (null:
  // none yet).
  CSpinButtonCtrl* Spin(std::size_t row, DtPart part) const;
  CWnd* AttachedEdit(std::size_t row, DtPart part) const;

 private:
  void OnEditFocus(std::size_t row, DtPart part);
  // Attaches the spin of the part's kind (date or time) to that edit.
  void Attach(std::size_t row, DtPart part);
  // A spin's step: steps the attached edit itself; always refuses the
  // spin's own step.
  void OnSpinStep(std::size_t row, bool dateSpin, NMHDR* hdr, LRESULT* result);
  void Step(std::size_t row, DtPart part, int direction);
  // Whether the row has its month, day and year edits.
  bool HasDate(std::size_t row) const;

  CDialog* m_pDlg;
  std::vector<DtRowIds> m_rows;
  // Per row: the part each spin is attached to (-1: none).
  std::vector<std::array<int, 2>> m_attached;
  bool m_realDates = false;
};

}  // namespace vrt
