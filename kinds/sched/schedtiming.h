// The timing page of a schedule (start, startup window, period, day,
// priority, expiration), one class serving the client and the
// administrative windows with their own control ids. The page keeps the
// values it shows and the values last read from the server; the owning
// window fills, remembers, compares, prints and turns them into the
// timing parameters of its define or update command.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/dtgroup.h"
#include "client/sheetbase.h"

namespace vrt {
struct RespRow;
}

namespace vrt::sched {

// Small control helpers of the schedule pages: a list's selected text
// (empty: none), selecting the entry of a text exactly (none for an empty
// or unknown text), a control's text, a label's text without its "&".
std::string SelectedText(const CWnd* page, int id);
void SelectByText(CWnd* page, int id, const std::string& text);
std::string ControlText(const CWnd* page, int id);
std::string LabelText(const CWnd* page, int id);
// Fills a list once with the words.
void FillList(CWnd* page, int id, const std::vector<std::string>& words);

// The controls of one timing page.
struct TimingIds {
  UINT tmpl;
  int startMonth, startDay, startYear, startHour, startMinute;
  int duration, durUnit, period, perUnit, day, priority, never, expLabel, expMonth, expDay, expYear;
  int prioritySpin, startDateSpin, startTimeSpin, expSpin;
  // The labels the print writes.
  int lblStart, lblTime, lblDuration, lblPeriod, lblDay, lblPriority, lblExpiration;
  const char* neverText;
  bool hoursFirst = false;  // the duration-unit list begins with HOURS
};
const TimingIds& ClientTimingIds();
const TimingIds& AdminTimingIds();
// The timing pages of the client and administrative add windows.
const TimingIds& ClientAddTimingIds();
const TimingIds& AdminAddTimingIds();

// What the page shows.
struct TimingValues {
  std::string perUnit, durUnit, day;
  int never = 0, priority = 0;
  int startDay = 0, startMonth = 0, startYear = 0, startHour = 0, startMinute = 0;
  int duration = 0, period = 0;
  int expDay = 0, expMonth = 0, expYear = 0;
  bool operator==(const TimingValues&) const = default;
};

// The defaults of an add: startup window 1 HOURS, period 1 DAYS, day ANY,
// priority 5, never expiring (the expiration date showing the start date).
void SetTimingDefaults(TimingValues& v);

// Where the timing fields sit in a schedule row.
struct TimingFieldPos {
  std::size_t priority, start, duration, period, day, expiration;
};
// The positions in the schedule query's field list.
inline constexpr TimingFieldPos kSchedDetailTiming{7, 8, 10, 12, 14, 15};
// Fills v from a schedule row: a code outside its table, or an absent
// field, leaves the value as it was.
void FillTiming(TimingValues& v, const RespRow& row, const TimingFieldPos& pos);
// The start from the server's date and time (the defaults of an add).
void SetTimingStart(TimingValues& v, const DateRecord& d);

// The timing parameters of a schedule command (its parameters 7 to 15):
// INDEFINITE leaves out the duration, ONETIME the period.
struct TimingParams {
  std::array<CmdParam, 9> params{};
  std::string priority, date, time, duration, period, expiration;
};
void BuildTimingParams(const TimingValues& v, TimingParams& out);

class CSchedTimingPg : public CVrtSheetPage {
 public:
  explicit CSchedTimingPg(const TimingIds& ids);

  const TimingIds& m_ids;
  TimingValues m_cur;
  TimingValues m_orig;  // as last read from the server

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // The three enabling rules: Never, and the duration and period units.
  void ApplyRules();
  // The values as the controls show them, without validation.
  TimingValues ReadControls() const;
  void Remember() { m_orig = m_cur; }
  void Restore() { m_cur = m_orig; }
  bool Unchanged() const { return m_cur == m_orig; }
  // The timing lines of a print, from the controls as shown.
  void PrintLines(FILE* file) const;

 private:
  void OnNever();
  void OnDurUnit();
  void OnPerUnit();
  CVrtDtGroup m_dt;
};

}  // namespace vrt::sched
