/*
 * Turns rows of month, day, year, hour and minute edits into DtValue records and back, and drives
 * the spin buttons that go with them. The free functions hold the ranges, the comparison and the
 * text formats; CVrtDtGroup finds the dialog's controls by the ids in its rows. A row has at most
 * one spin for its date parts and one for its time parts, and m_attached remembers which edit each
 * of them steps: Attach sets it on focus or on a first click, and OnSpinStep reads it. Init needs
 * the dialog's controls to exist already.
 */
#include "client/dtgroup.h"

#include <charconv>
#include <cstdio>

#include "client/msgrec.h"
#include "client/msgsvc.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/spin.h"
#include "session/datetime.h"

namespace vrt {

// ---- values -----------------------------------------------------------------------

DtRange DtSpinRange(DtPart part) {
  switch (part) {
    case DtPart::Month:
      return {1, 12};
    case DtPart::Day:
      return {1, 31};
    case DtPart::Year:
      return {1990, 2100};
    case DtPart::Hour:
      return {0, 23};
    case DtPart::Minute:
      return {0, 59};
  }
  return {};
}

DtRange DtFieldRange(DtPart part) {
  DtRange r = DtSpinRange(part);
  // A typed year may go up to 2110, although the spin turns round at 2100.
  if (part == DtPart::Year) r.hi = 2110;
  return r;
}

int DtEditLimit(DtPart part) { return part == DtPart::Year ? 4 : 2; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 has no table entry and gets the most permissive answer, 31. With a
  // year of zero or less, February has 28 days, since only a positive year is put to dtIsLeapYear.
  if (month < 1 || month > 12) return 31;
  return month == 2 && year > 0 && dtIsLeapYear(static_cast<unsigned>(year)) ? 29 : kDays[month - 1];
}

int& DtValue::Part(DtPart p) {
  switch (p) {
    case DtPart::Month:
      return month;
    case DtPart::Day:
      return day;
    case DtPart::Year:
      return year;
    case DtPart::Hour:
      return hour;
    case DtPart::Minute:
      // Leaves the switch for the return below, which also answers for a value that matches no
      // case.
      break;
  }
  return minute;
}

int DtValue::Part(DtPart p) const { return const_cast<DtValue*>(this)->Part(p); }

int CompareDtValues(const DtValue& a, const DtValue& b) {
  // The most significant part comes first, so the first difference decides: 12/31/2023 against
  // 01/01/2024 gives -1 on the year, and the months are not looked at.
  const int ka[] = {a.year, a.month, a.day, a.hour, a.minute};
  const int kb[] = {b.year, b.month, b.day, b.hour, b.minute};
  for (std::size_t i = 0; i < 5; ++i) {
    if (ka[i] != kb[i]) return ka[i] < kb[i] ? -1 : 1;
  }
  return 0;
}

DtValue DtValueOf(const DateRecord& d) {
  DtValue v;
  v.month = d.month;
  v.day = d.day;
  v.year = dtYear(d);
  v.hour = d.hour;
  v.minute = d.minute;
  return v;
}

DtValue OneHourBefore(const DtValue& v) {
  DtValue out = v;
  if (v.hour > 0) {
    out.hour = v.hour - 1;
    return out;
  }
  // From hour 0 the result falls on the day before: 00:30 on 03/01/2024 becomes 23:30 on
  // 02/29/2024. The minute came over with the copy of v and stays.
  out.hour = 23;
  DateRecord d{};
  // dtSetDate doubles as the test for a real date; only a date it accepts is handed to dtAddDays.
  // When it refuses 02/31 at 00:15, the result is 02/30 at 23:15.
  if (dtSetDate(&d, v.year, v.month, v.day) != 0) {
    // Not a real date (such as 02/31): the day before by the numbers alone.
    if (out.day > 1) {
      --out.day;
    } else if (out.month > 1) {
      --out.month;
      out.day = 31;
    } else {
      out.month = 12;
      out.day = 31;
      --out.year;
    }
    return out;
  }
  DateRecord before{};
  dtAddDays(&d, -1, &before);
  out.year = dtYear(before);
  out.month = before.month;
  out.day = before.day;
  return out;
}

std::string FormatCritDate(const DtValue& v) {
  char buf[32];
  // The zero padding gives the ten characters ParseCritDate insists on: 3, 7 and 2024 become
  // 03/07/2024.
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04u", static_cast<unsigned>(v.month), static_cast<unsigned>(v.day),
                static_cast<unsigned>(v.year));
  return buf;
}

std::string FormatCritTime(const DtValue& v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u", static_cast<unsigned>(v.hour), static_cast<unsigned>(v.minute));
  return buf;
}

namespace {

// Exactly n digits at text[pos], within the part's field range.
bool Digits(std::string_view text, std::size_t pos, std::size_t n, DtPart part, int& out) {
  if (pos + n > text.size()) return false;
  int value = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  const DtRange r = DtFieldRange(part);
  if (value < r.lo || value > r.hi) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseCritDate(std::string_view text, DtValue& v) {
  int m = 0, d = 0, y = 0;
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  // Month and year pass their ranges before DaysInMonth sees them, so 02/29/2023 fails on the day
  // (29 against 28). The caller's value is written only after the whole text has passed.
  if (!Digits(text, 0, 2, DtPart::Month, m) || !Digits(text, 3, 2, DtPart::Day, d) ||
      !Digits(text, 6, 4, DtPart::Year, y) || d > DaysInMonth(m, y))
    return false;
  v.month = m;
  v.day = d;
  v.year = y;
  return true;
}

bool ParseCritTime(std::string_view text, DtValue& v) {
  int h = 0, m = 0;
  if (text.size() != 5 || text[2] != ':') return false;
  if (!Digits(text, 0, 2, DtPart::Hour, h) || !Digits(text, 3, 2, DtPart::Minute, m)) return false;
  v.hour = h;
  v.minute = m;
  return true;
}

// ---- the edits and spin buttons -----------------------------------------------------

namespace {

// A position in this table is also the index into a row's edits. Other methods index the edits by
// the DtPart value itself, so the enum's values must keep this same order.
constexpr DtPart kParts[kDtParts] = {DtPart::Month, DtPart::Day, DtPart::Year, DtPart::Hour, DtPart::Minute};

bool IsDatePart(DtPart p) { return p == DtPart::Month || p == DtPart::Day || p == DtPart::Year; }

// The whole text as a number (digits only, at most 9 of them).
bool ReadNumber(const std::string& text, int& out) {
  // Nine digits reach 999999999 at most, which still fits an int.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the test on ptr refuses 12a. It
  // would accept a leading minus, which is why the sign is tested separately.
  if (ec != std::errc() || ptr != text.data() + text.size() || text[0] == '-' || text[0] == '+') return false;
  out = value;
  return true;
}

}  // namespace

// The size of m_attached is taken from m_rows because the parameter has been moved from by then,
// so m_rows must be declared ahead of m_attached. The -1 pairs mean that neither spin has an edit
// yet.
CVrtDtGroup::CVrtDtGroup(CDialog* dlg, std::vector<DtRowIds> rows)
    : m_pDlg(dlg), m_rows(std::move(rows)), m_attached(m_rows.size(), std::array<int, 2>{-1, -1}) {}

std::vector<std::pair<int, std::function<void()>>> CVrtDtGroup::FocusHandlers() {
  std::vector<std::pair<int, std::function<void()>>> out;
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    for (std::size_t i = 0; i < kDtParts; ++i) {
      // An id of 0 marks an edit the row does not have. The handler made below keeps this pointer
      // and the row index, so the group must stay at its address as long as the handlers are in
      // use.
      if (m_rows[r].edits[i] == 0) continue;
      const DtPart part = kParts[i];
      out.emplace_back(m_rows[r].edits[i], [this, r, part] { OnEditFocus(r, part); });
    }
  }
  return out;
}

std::vector<std::pair<int, std::function<void(NMHDR*, LRESULT*)>>> CVrtDtGroup::SpinHandlers() {
  std::vector<std::pair<int, std::function<void(NMHDR*, LRESULT*)>>> out;
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    if (m_rows[r].dateSpin != 0)
      out.emplace_back(m_rows[r].dateSpin, [this, r](NMHDR* h, LRESULT* res) { OnSpinStep(r, true, h, res); });
    if (m_rows[r].timeSpin != 0)
      out.emplace_back(m_rows[r].timeSpin, [this, r](NMHDR* h, LRESULT* res) { OnSpinStep(r, false, h, res); });
  }
  return out;
}

void CVrtDtGroup::Init() {
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    for (std::size_t i = 0; i < kDtParts; ++i) {
      if (auto* e = dynamic_cast<CEdit*>(m_pDlg->GetDlgItem(m_rows[r].edits[i]))) e->LimitText(DtEditLimit(kParts[i]));
    }
    // Forgets earlier attachments, so the next spin click without a focused edit takes the
    // first-click path in OnSpinStep.
    m_attached[r] = {-1, -1};
  }
}

void CVrtDtGroup::SetRow(std::size_t row, const DtValue& v) {
  if (row >= m_rows.size()) return;
  for (std::size_t i = 0; i < kDtParts; ++i) {
    if (CWnd* e = m_pDlg->GetDlgItem(m_rows[row].edits[i])) e->SetWindowText(std::to_string(v.Part(kParts[i])));
  }
}

bool CVrtDtGroup::GetRow(std::size_t row, DtValue& v, int* badPart) const {
  if (row >= m_rows.size()) return false;
  // Works on a copy, so a failure leaves the caller's value as it was. Parts without a control
  // keep what the caller passed in, which means v must hold sensible values beforehand.
  DtValue read = v;
  for (std::size_t i = 0; i < kDtParts; ++i) {
    CWnd* e = m_pDlg->GetDlgItem(m_rows[row].edits[i]);
    if (e == nullptr) continue;
    int value = 0;
    const DtRange r = DtFieldRange(kParts[i]);
    if (!ReadNumber(e->GetWindowText(), value) || value < r.lo || value > r.hi) {
      // Only the first bad part in table order is reported. When the row itself is out of range,
      // badPart is not written at all.
      if (badPart != nullptr) *badPart = static_cast<int>(i);
      return false;
    }
    read.Part(kParts[i]) = value;
  }
  // A day the month does not have (02/30): the day is out of its range.
  if (m_realDates && HasDate(row) && read.day > DaysInMonth(read.month, read.year)) {
    if (badPart != nullptr) *badPart = static_cast<int>(DtPart::Day);
    return false;
  }
  v = read;
  return true;
}

// Does not check the row index; the callers do that first. A true answer is also what lets
// ShowFieldRange use the month and year edits without testing them for null.
bool CVrtDtGroup::HasDate(std::size_t row) const {
  for (DtPart p : {DtPart::Month, DtPart::Day, DtPart::Year}) {
    if (m_pDlg->GetDlgItem(m_rows[row].edits[static_cast<std::size_t>(p)]) == nullptr) return false;
  }
  return true;
}

void CVrtDtGroup::EnableRow(std::size_t row, bool enable, std::span<const int> labels) {
  if (row >= m_rows.size()) return;
  for (int id : m_rows[row].edits) {
    if (CWnd* e = m_pDlg->GetDlgItem(id)) e->EnableWindow(enable ? TRUE : FALSE);
  }
  // The row's spin buttons go with its edits.
  for (int id : {m_rows[row].dateSpin, m_rows[row].timeSpin}) {
    if (CWnd* s = id != 0 ? m_pDlg->GetDlgItem(id) : nullptr) s->EnableWindow(enable ? TRUE : FALSE);
  }
  for (int id : labels) {
    if (CWnd* l = m_pDlg->GetDlgItem(id)) l->EnableWindow(enable ? TRUE : FALSE);
  }
}

void CVrtDtGroup::ShowFieldRange(std::size_t row, int part, unsigned /*title*/) const {
  if (row >= m_rows.size() || part < 0 || part >= static_cast<int>(kDtParts)) return;
  DtRange r = DtFieldRange(kParts[part]);
  if (m_realDates && kParts[part] == DtPart::Day && HasDate(row)) {
    // The days of the month and year the row holds.
    int month = 0, year = 0;
    const auto& edits = m_rows[row].edits;
    if (ReadNumber(m_pDlg->GetDlgItem(edits[static_cast<std::size_t>(DtPart::Month)])->GetWindowText(), month) &&
        ReadNumber(m_pDlg->GetDlgItem(edits[static_cast<std::size_t>(DtPart::Year)])->GetWindowText(), year)) {
      // With 2 and 2023 in the row the message says 1 to 28. If the month or year cannot be read,
      // the upper end stays 31.
      r.hi = DaysInMonth(month, year);
    }
  }
  AfxMessageBox("Enter an integer between " + std::to_string(r.lo) + " and " + std::to_string(r.hi) + ".",
                MB_ICONEXCLAMATION);
  if (CWnd* e = m_pDlg->GetDlgItem(m_rows[row].edits[static_cast<std::size_t>(part)])) {
    m_pDlg->GotoDlgCtrl(e);
  }
}

bool CVrtDtGroup::ReadRange(std::size_t beginRow, std::size_t endRow, DtValue& begin, DtValue& end,
                            unsigned title, std::uint32_t orderStyle) {
  // Stays -1 if GetRow refuses the row index itself; ShowFieldRange then returns without showing a
  // message.
  int bad = -1;
  if (!GetRow(beginRow, begin, &bad)) {
    ShowFieldRange(beginRow, bad, title);
    return false;
  }
  // By now begin has already been filled, so a failure here leaves the caller with a new begin and
  // an unchanged end.
  if (!GetRow(endRow, end, &bad)) {
    ShowFieldRange(endRow, bad, title);
    return false;
  }
  if (!EndBeforeBegin(begin, end)) return true;
  MsgRecord& rec = AppMsgRecord();
  RecordMsg(rec, kMsgKindError, orderStyle, kMsgEndBeforeBegin);
  DisplayRecordedMsgs(m_pDlg, rec, title);
  if (CWnd* e = m_pDlg->GetDlgItem(m_rows[beginRow].edits[0])) m_pDlg->GotoDlgCtrl(e);
  return false;
}

CSpinButtonCtrl* CVrtDtGroup::Spin(std::size_t row, DtPart part) const {
  if (row >= m_rows.size()) return nullptr;
  const int id = IsDatePart(part) ? m_rows[row].dateSpin : m_rows[row].timeSpin;
  return dynamic_cast<CSpinButtonCtrl*>(m_pDlg->GetDlgItem(id));
}

CWnd* CVrtDtGroup::AttachedEdit(std::size_t row, DtPart part) const {
  if (row >= m_rows.size()) return nullptr;
  // The part only chooses between the date and the time spin; the edit returned is the one that
  // spin steps now, which may be for another part.
  const int p = m_attached[row][IsDatePart(part) ? 0 : 1];
  return p < 0 ? nullptr : m_pDlg->GetDlgItem(m_rows[row].edits[static_cast<std::size_t>(p)]);
}

void CVrtDtGroup::OnEditFocus(std::size_t row, DtPart part) { Attach(row, part); }

void CVrtDtGroup::Attach(std::size_t row, DtPart part) {
  CSpinButtonCtrl* spin = Spin(row, part);
  CWnd* edit = m_pDlg->GetDlgItem(m_rows[row].edits[static_cast<std::size_t>(part)]);
  // Recorded before the early return, so that OnSpinStep has a valid index after calling Attach
  // even when the row has no such spin. The row must have been checked by the caller.
  m_attached[row][IsDatePart(part) ? 0 : 1] = static_cast<int>(part);
  if (spin == nullptr) return;
  const DtRange r = DtSpinRange(part);
  spin->SetRange32(r.lo, r.hi);
  spin->SetBuddy(edit);
}

void CVrtDtGroup::OnSpinStep(std::size_t row, bool dateSpin, NMHDR* hdr, LRESULT* result) {
  // The group steps the edit itself; the spin's own step is refused.
  if (result != nullptr) *result = 1;
  auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
  if (nm == nullptr || row >= m_rows.size() || nm->iDelta == 0) return;
  // A reference, not a copy: the Attach call below changes this same element, and the final Step
  // relies on seeing the new index instead of -1.
  int& attached = m_attached[row][dateSpin ? 0 : 1];
  // Only the sign of iDelta counts, so an accelerated step of 5 still moves the edit by one.
  int direction = nm->iDelta > 0 ? 1 : -1;
  if (attached < 0) {
    // No edit of the row had the focus yet: the spin still has its
    // reversed default range, so the click's step is turned round, and the
    // year (or minute) edit takes the step and the focus.
    const DtPart part = dateSpin ? DtPart::Year : DtPart::Minute;
    Attach(row, part);
    // Needed for this first click only, since Attach has just set an ascending range. A first
    // click up arrives as -1 and so raises the year or minute by one.
    direction = -direction;
    if (CWnd* e = m_pDlg->GetDlgItem(m_rows[row].edits[static_cast<std::size_t>(part)])) m_pDlg->GotoDlgCtrl(e);
  }
  Step(row, kParts[static_cast<std::size_t>(attached)], direction);
}

void CVrtDtGroup::Step(std::size_t row, DtPart part, int direction) {
  CWnd* edit = m_pDlg->GetDlgItem(m_rows[row].edits[static_cast<std::size_t>(part)]);
  if (edit == nullptr || !edit->IsWindowEnabled()) return;
  const DtRange r = DtSpinRange(part);
  int value = 0;
  // Empty or unreadable text starts just outside the range, so the step lands on its edge: for a
  // month, up gives 1 and down gives 12.
  if (!ReadNumber(edit->GetWindowText(), value)) value = direction > 0 ? r.lo - 1 : r.hi + 1;
  int next = value + direction;
  // Past either end of the range: round to the other end.
  if (next > r.hi) next = r.lo;
  if (next < r.lo) next = r.hi;
  edit->SetWindowText(std::to_string(next));
}

}  // namespace vrt
