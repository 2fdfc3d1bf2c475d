// The date-and-time group: its values and texts, and the edits and spin
// buttons of a dialog (focus, range, wrap, the spin clicked before any
// edit had the focus, and the order check with its message).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dtgroup.h"
#include "client/msgdlg.h"
#include "platform/dialog.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"
#include "session/datetime.h"
#include "tests/client_list/list_fixture.h"

namespace {

using vrt::DtPart;
using vrt::DtValue;

DtValue V(int month, int day, int year, int hour = 0, int minute = 0) {
  DtValue v;
  v.month = month;
  v.day = day;
  v.year = year;
  v.hour = hour;
  v.minute = minute;
  return v;
}

// The minute is kept throughout and the borrow runs from hour to day, month and year: 03/01/2024
// 00:00 gives 02/29 at 23:00, while the same step in 2026 lands on 02/28.
TEST(DtValues, OneHourBeforeRollsBackOverMidnight) {
  struct Case {
    DtValue now, expect;
  };
  const Case cases[] = {
      {V(12, 3, 2026, 10, 5), V(12, 3, 2026, 9, 5)},
      {V(12, 3, 2026, 0, 20), V(12, 2, 2026, 23, 20)},
      {V(3, 1, 2024, 0, 0), V(2, 29, 2024, 23, 0)},   // leap year
      {V(3, 1, 2026, 0, 59), V(2, 28, 2026, 23, 59)},
      {V(1, 1, 2027, 0, 1), V(12, 31, 2026, 23, 1)},  // year end
      {V(5, 1, 2026, 0, 0), V(4, 30, 2026, 23, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vrt::OneHourBefore(c.now), c.expect) << vrt::FormatCritDate(c.now) << " " << vrt::FormatCritTime(c.now);
  }
}

TEST(DtValues, CriteriaTextsAreCheckedOnRead) {
  EXPECT_EQ(vrt::FormatCritDate(V(2, 3, 2026)), "02/03/2026");
  EXPECT_EQ(vrt::FormatCritTime(V(1, 1, 2026, 9, 5)), "09:05");
  struct Case {
    const char* text;
    bool date, time;
  };
  const Case cases[] = {
      {"12/03/2026", true, false}, {"01/31/1990", true, false}, {"12/31/2110", true, false},
      {"13/01/2026", false, false}, {"00/10/2026", false, false}, {"12/32/2026", false, false},
      {"12/03/1989", false, false}, {"12/03/2111", false, false}, {"1/3/2026", false, false},
      {"12/03/2026 ", false, false}, {"12-03-2026", false, false}, {"*", false, false},
      {"", false, false},          {"09:05", false, true},      {"23:59", false, true},
      {"24:00", false, false},     {"12:60", false, false},     {"9:05", false, false},
      {"09:05 X", false, false},   {"09.05", false, false},
      // Real calendar dates only.
      {"02/30/2026", false, false}, {"02/29/2026", false, false}, {"02/29/2028", true, false},
      {"04/31/2026", false, false}, {"04/30/2026", true, false},  {"02/29/2000", true, false},
      {"02/29/2100", false, false}, {"12/31/2026", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vrt::IsCritDate(c.text), c.date) << c.text;
    EXPECT_EQ(vrt::IsCritTime(c.text), c.time) << c.text;
  }
  // Each parser fills its own half of the value: the date call replaces 01/01/1993, and the time
  // call after it must leave that new date standing.
  DtValue v = V(1, 1, 1993);
  ASSERT_TRUE(vrt::ParseCritDate("12/03/2026", v));
  ASSERT_TRUE(vrt::ParseCritTime("09:05", v));
  EXPECT_EQ(v, V(12, 3, 2026, 9, 5));
  EXPECT_FALSE(vrt::ParseCritDate("12/03/20x6", v));
  EXPECT_EQ(v, V(12, 3, 2026, 9, 5));  // left as it was
}

TEST(DtValues, OrderIsThreeWayByYearMonthDayHourMinute) {
  const DtValue a = V(12, 3, 2026, 10, 0);
  EXPECT_EQ(vrt::CompareDtValues(a, a), 0);
  EXPECT_FALSE(vrt::EndBeforeBegin(a, a));  // equal to the minute: in order
  // Lower fields are smaller in the last two, so 12/04 00:00 must beat 12/03 10:00 on the day
  // alone, and 01/01/2027 must win on the year.
  const DtValue later[] = {V(12, 3, 2026, 10, 1), V(12, 3, 2026, 11, 0), V(12, 4, 2026, 0, 0),
                           V(1, 1, 2027, 0, 0)};
  for (const DtValue& b : later) {
    EXPECT_EQ(vrt::CompareDtValues(a, b), -1);
    EXPECT_EQ(vrt::CompareDtValues(b, a), 1);
    EXPECT_TRUE(vrt::EndBeforeBegin(b, a));
  }
  // The month outweighs the day, the year the month.
  EXPECT_EQ(vrt::CompareDtValues(V(11, 30, 2026), V(12, 1, 2026)), -1);
  EXPECT_EQ(vrt::CompareDtValues(V(12, 31, 2025), V(1, 1, 2026)), -1);
}

// ---- the dialog --------------------------------------------------------------------

constexpr UINT kTmpl = 9700;
// Order is month, day, year, hour, minute, the same as the slots of DtRowIds::edits. The cases
// index by it, so kBegin[2] is the begin year and kEnd[4] the end minute.
constexpr int kBegin[] = {101, 102, 103, 104, 105};
constexpr int kEnd[] = {111, 112, 113, 114, 115};
constexpr int kBeginDateSpin = 201, kBeginTimeSpin = 202, kEndDateSpin = 211, kEndTimeSpin = 212;

void RegisterTemplate() {
  using namespace vrtres;
  // The button first: it takes the focus when the dialog opens, so no
  // edit has had it yet.
  std::vector<DlgControl> c{Push(IDOK, "OK", true)};
  for (int id : kBegin) c.push_back(Edit(id));
  // The styles ask for no automatic buddy and no integer text, so pairing a spin with an edit is
  // left to the group's handlers.
  c.push_back(DlgControl::Make(kBeginDateSpin, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS, ""));
  c.push_back(DlgControl::Make(kBeginTimeSpin, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS, ""));
  for (int id : kEnd) c.push_back(Edit(id));
  c.push_back(DlgControl::Make(kEndDateSpin, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS, ""));
  c.push_back(DlgControl::Make(kEndTimeSpin, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS, ""));
  AfxRegisterDialogTemplate(Dialog(kTmpl, "Dates", std::move(c)));
}

// The array reference fixes the length at five, so a list with a missing id does not compile.
vrt::DtRowIds Row(const int (&edits)[5], int dateSpin, int timeSpin) {
  vrt::DtRowIds r;
  for (std::size_t i = 0; i < 5; ++i) r.edits[i] = edits[i];
  r.dateSpin = dateSpin;
  r.timeSpin = timeSpin;
  return r;
}

// Hosts a group of two rows, 0 for the begin and 1 for the end. The group is built before the
// window exists, so its handlers are mapped in the constructor while anything that touches a
// control waits for OnInitDialog.
class DtDlg : public CDialog {
 public:
  DtDlg()
      : CDialog(kTmpl, nullptr),
        m_dt(this, {Row(kBegin, kBeginDateSpin, kBeginTimeSpin), Row(kEnd, kEndDateSpin, kEndTimeSpin)}) {
    for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
    for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
    m_dt.RealDatesOnly();
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_dt.Init();
    // Equal rows count as in order, so the dialog starts with a valid range.
    m_dt.SetRow(0, V(12, 3, 2026, 10, 0));
    m_dt.SetRow(1, V(12, 3, 2026, 10, 0));
    return TRUE;
  }
  vrt::CVrtDtGroup m_dt;
};

// Builds the dialog anew for each test, modeless, so that a test can click and read its controls
// directly.
class DtGroupTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    // A fatal failure in the base SetUp ends that call alone; without this check the dialog would
    // be built on a half-made fixture.
    if (HasFatalFailure()) return;
    RegisterTemplate();
    dlg = new DtDlg;
    ASSERT_TRUE(dlg->Create(kTmpl, nullptr));
    dlg->ShowWindow(SW_SHOW);
    td.Pump();
  }
  void TearDown() override {
    // dlg is still null when the base SetUp failed. The window goes before its object, and both
    // before the base fixture is taken down.
    if (dlg != nullptr && dlg->GetSafeHwnd() != nullptr) dlg->DestroyWindow();
    delete dlg;
    listtest::ListTest::TearDown();
  }
  CWnd* Item(int id) const { return dlg->GetDlgItem(id); }
  CSpinButtonCtrl* SpinOf(int id) const { return dynamic_cast<CSpinButtonCtrl*>(Item(id)); }
  DtDlg* dlg = nullptr;
};

TEST_F(DtGroupTest, EditsAreLimitedToTheirDigits) {
  for (int i = 0; i < 5; ++i) {
    auto* e = dynamic_cast<CEdit*>(Item(kBegin[i]));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetLimitText(), i == 2 ? 4u : 2u) << i;
  }
  EXPECT_EQ(Item(kBegin[0])->GetWindowText(), "12");
  EXPECT_EQ(Item(kBegin[2])->GetWindowText(), "2026");
}

TEST_F(DtGroupTest, SpinsStepTheFocusedEditInItsRangeAndWrap) {
  struct Case {
    int edit;         // the edit given the focus first
    const char* text;  // its text before the click
    int spin;
    int direction;
    const char* expect;
    int lo, hi;  // the spin's range afterwards
  };
  // The spin's buddy and range follow the focused edit. Year steps wrap between 1990 and 2100, a
  // narrower range than the typed years, which ReadRange takes up to 2110.
  const Case cases[] = {
      {kBegin[0], "5", kBeginDateSpin, +1, "6", 1, 12},
      {kBegin[0], "12", kBeginDateSpin, +1, "1", 1, 12},  // wraps
      {kBegin[1], "1", kBeginDateSpin, -1, "31", 1, 31},
      {kBegin[2], "2100", kBeginDateSpin, +1, "1990", 1990, 2100},
      {kBegin[2], "1990", kBeginDateSpin, -1, "2100", 1990, 2100},
      {kBegin[3], "23", kBeginTimeSpin, +1, "0", 0, 23},
      {kBegin[4], "0", kBeginTimeSpin, -1, "59", 0, 59},
      {kEnd[1], "15", kEndDateSpin, -1, "14", 1, 31},
      {kEnd[4], "", kEndTimeSpin, +1, "0", 0, 59},  // an empty edit starts at the range's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edit) + " " + c.text);
    // Focus comes first, because EN_SETFOCUS is what hands the spin to this edit with its range;
    // the text is then set under the new pairing.
    td.Click(Item(c.edit));
    Item(c.edit)->SetWindowText(c.text);
    vrt::drive::ClickSpin(SpinOf(c.spin), c.direction);
    td.Pump();
    EXPECT_EQ(Item(c.edit)->GetWindowText(), c.expect);
    int lo = 0, hi = 0;
    SpinOf(c.spin)->GetRange(lo, hi);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
    EXPECT_EQ(SpinOf(c.spin)->GetBuddy(), Item(c.edit));
  }
  // The other row's spins stayed where they were.
  td.Click(Item(kBegin[0]));
  EXPECT_EQ(SpinOf(kBeginDateSpin)->GetBuddy(), Item(kBegin[0]));
  // The day was the last end-date edit clicked in the cases, so focus on the begin month must
  // leave this pairing alone.
  EXPECT_EQ(SpinOf(kEndDateSpin)->GetBuddy(), Item(kEnd[1]));
}

TEST_F(DtGroupTest, ASpinClickedBeforeAnyFocusStepsTheYearOrMinute) {
  // Nothing of either row had the focus: the date spin takes the year, the
  // time spin the minute, each stepped the way it was clicked.
  vrt::drive::ClickSpin(SpinOf(kBeginDateSpin), +1);
  td.Pump();
  EXPECT_EQ(Item(kBegin[2])->GetWindowText(), "2027");
  EXPECT_EQ(SpinOf(kBeginDateSpin)->GetBuddy(), Item(kBegin[2]));
  EXPECT_EQ(CWnd::GetFocus(), Item(kBegin[2]));
  // By now the year is the buddy and has the focus, so this click steps on from 2027 instead of
  // choosing an edit again.
  vrt::drive::ClickSpin(SpinOf(kBeginDateSpin), +1);
  EXPECT_EQ(Item(kBegin[2])->GetWindowText(), "2028");
  // The minute wraps from 0 to 59 without borrowing from the hour, which stays at 10.
  vrt::drive::ClickSpin(SpinOf(kEndTimeSpin), -1);
  td.Pump();
  EXPECT_EQ(Item(kEnd[4])->GetWindowText(), "59");
  EXPECT_EQ(CWnd::GetFocus(), Item(kEnd[4]));
  EXPECT_EQ(Item(kEnd[3])->GetWindowText(), "10");  // the hour untouched
}

TEST_F(DtGroupTest, ReadRangeRefusesAnEndBeforeTheBegin) {
  struct Case {
    DtValue begin, end;
    bool ok;
  };
  // Order is judged to the minute: 10:00 against 9:59 on one day is refused, and a new year at
  // 00:00 still follows 23:59 on 12/31.
  const Case cases[] = {
      {V(12, 3, 2026, 10, 0), V(12, 3, 2026, 10, 0), true},
      {V(12, 3, 2026, 10, 0), V(12, 3, 2026, 9, 59), false},
      {V(12, 31, 2026, 23, 59), V(1, 1, 2027, 0, 0), true},
      {V(1, 1, 2027, 0, 0), V(12, 31, 2026, 23, 59), false},
      {V(1, 1, 1990, 0, 0), V(12, 31, 2110, 23, 59), true},  // years up to 2110 are read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vrt::FormatCritDate(c.end) + " " + vrt::FormatCritTime(c.end));
    dlg->m_dt.SetRow(0, c.begin);
    dlg->m_dt.SetRow(1, c.end);
    // Puts the focus far from the begin month, so the check after a refusal can succeed just by
    // ReadRange moving it there.
    td.Click(Item(kEnd[4]));
    // Armed before the call, since the box opens inside ReadRange and would otherwise find no one
    // to answer it.
    if (!c.ok) ExpectMessage("end date and time lie before");
    DtValue b, e;
    EXPECT_EQ(dlg->m_dt.ReadRange(0, 1, b, e, 8935), c.ok);
    td.Pump();
    if (c.ok) {
      EXPECT_EQ(b, c.begin);
      EXPECT_EQ(e, c.end);
    } else {
      EXPECT_EQ(CWnd::GetFocus(), Item(kBegin[0]));
    }
  }
}

TEST_F(DtGroupTest, AFieldOutOfRangeIsRefusedAndFocused) {
  struct Case {
    int edit;
    const char* text;
  };
  // Just past the limits: month 13, year 2111 after 2110, day 0 and hour 24. An empty field is
  // refused too and not read as zero.
  const Case cases[] = {{kEnd[0], "13"}, {kEnd[2], "2111"}, {kBegin[1], "0"}, {kBegin[3], "24"}, {kEnd[4], ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edit) + " '" + c.text + "'");
    // Both rows are reset, as the bad text of the previous case could otherwise be the field
    // reported.
    dlg->m_dt.SetRow(0, V(12, 3, 2026, 10, 0));
    dlg->m_dt.SetRow(1, V(12, 3, 2026, 10, 0));
    Item(c.edit)->SetWindowText(c.text);
    td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("Enter an integer between"),
                   [](CDialog& box) { box.EndDialog(IDOK); });
    DtValue b, e;
    EXPECT_FALSE(dlg->m_dt.ReadRange(0, 1, b, e, 8935));
    td.Pump();
    EXPECT_EQ(CWnd::GetFocus(), Item(c.edit));
  }
  // A day its month does not have: the day, with the month's own range.
  struct Day {
    const char* month;
    const char* day;
    const char* year;
    const char* range;
  };
  for (const Day& c : {Day{"02", "30", "2026", "between 1 and 28."}, Day{"02", "29", "2026", "between 1 and 28."},
                       Day{"04", "31", "2026", "between 1 and 30."}, Day{"02", "30", "2028", "between 1 and 29."}}) {
    SCOPED_TRACE(std::string(c.month) + "/" + c.day + "/" + c.year);
    dlg->m_dt.SetRow(0, V(12, 3, 2026, 10, 0));
    dlg->m_dt.SetRow(1, V(12, 3, 2026, 10, 0));
    Item(kEnd[0])->SetWindowText(c.month);
    Item(kEnd[1])->SetWindowText(c.day);
    Item(kEnd[2])->SetWindowText(c.year);
    // The 2026 dates also lie before the begin of 12/03/2026, yet the range box is the one
    // expected: a bad day is reported before the rows are compared.
    td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text(c.range), [](CDialog& box) { box.EndDialog(IDOK); });
    DtValue b, e;
    EXPECT_FALSE(dlg->m_dt.ReadRange(0, 1, b, e, 8935));
    td.Pump();
    EXPECT_EQ(CWnd::GetFocus(), Item(kEnd[1]));
  }
  // Month 02 and year 2028 are left from the last case, so changing the day alone makes a real
  // leap date.
  Item(kEnd[1])->SetWindowText("29");
  DtValue e;
  EXPECT_TRUE(dlg->m_dt.GetRow(1, e));  // 02/29/2028
}

// A disabled row's edits and spin buttons are all grayed; the other row's
// stay as they were.
TEST_F(DtGroupTest, ADisabledRowTakesNoSteps) {
  // The OK button plays the part of an extra control of the row. It is passed just to the enabling
  // call, so the disabling call has no reason to touch it.
  const int labels[] = {IDOK};
  dlg->m_dt.EnableRow(0, false);
  for (int id : kBegin) EXPECT_FALSE(Item(id)->IsWindowEnabled()) << id;
  for (int id : {kBeginDateSpin, kBeginTimeSpin}) EXPECT_FALSE(Item(id)->IsWindowEnabled()) << id;
  for (int id : {kEndDateSpin, kEndTimeSpin}) EXPECT_TRUE(Item(id)->IsWindowEnabled()) << id;
  EXPECT_TRUE(Item(IDOK)->IsWindowEnabled());
  // A click on a disabled spin must change nothing: the minute stays at the 0 that SetRow wrote.
  vrt::drive::ClickSpin(SpinOf(kBeginTimeSpin), +1);
  EXPECT_EQ(Item(kBegin[4])->GetWindowText(), "0");
  dlg->m_dt.EnableRow(0, true, labels);
  for (int id : kBegin) EXPECT_TRUE(Item(id)->IsWindowEnabled()) << id;
  for (int id : {kBeginDateSpin, kBeginTimeSpin}) EXPECT_TRUE(Item(id)->IsWindowEnabled()) << id;
  // A disabled row is still read as it stands.
  dlg->m_dt.EnableRow(1, false);
  DtValue e;
  EXPECT_TRUE(dlg->m_dt.GetRow(1, e));
  EXPECT_EQ(e, V(12, 3, 2026, 10, 0));
}

}  // namespace
