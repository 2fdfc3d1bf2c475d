/*
 * Carries a schedule's timing between a server row, the controls of a property page and the
 * parameters of a command. FillTiming, or SetTimingStart followed by SetTimingDefaults, fills a
 * TimingValues; DoDataExchange moves the page's copy to and from the controls, and
 * BuildTimingParams turns the values into parameters. The enabling rules decide which numbers are
 * checked on saving, so ApplyRules belongs after each load of the controls. A word can be selected
 * only once its list holds it, which OnInitDialog sees to.
 */
#include "kinds/sched/schedtiming.h"

#include "client/conv.h"
#include "client/prtdlg.h"
#include "kinds/sched/schedcodec.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/spin.h"
#include "session/datetime.h"

namespace vrt::sched {

namespace {

constexpr std::size_t kLabelWidth = 25;

// The values follow the field order of TimingIds, so a field added in the middle shifts everything
// after it. 1662 stands twice on purpose of use: as expLabel it is greyed with the date, as
// lblExpiration it gives the print its text.
const TimingIds kClientIds{167,  1641, 1643, 1645, 1647, 1649, 1651, 1652, 1654, 1655, 1657, 1659, 1661, 1662,
                           1663, 1665, 1667, 1668, 4080, 4081, 4082, 1640, 1646, 1650, 1653, 1656, 1658, 1662,
                           "Never"};
const TimingIds kAdminIds{145,  1365, 1367, 1369, 1370, 1372, 1375, 1376, 1378, 1379, 1381, 1383, 1385, 1386,
                          1387, 1389, 1391, 1392, 4074, 4075, 4076, 1364, 1373, 1374, 1377, 1380, 1382, 1386,
                          "Never"};

// The six zeros are lblStart to lblPriority, which name no control on this page; only the
// expiration label has an id.
const TimingIds kClientAddIds{159,  1587, 1589, 1591, 1593, 1595, 1597, 1598, 1999, 2000, 2002, 2004, 2006, 2007,
                              2008, 2010, 2012, 2013, 4077, 4078, 4079, 0,    0,    0,    0,    0,    0,    2007,
                              "Never"};
// The closing true sets hoursFirst, which the other three tables leave at false.
const TimingIds kAdminAddIds{140,  1306, 1307, 1308, 1311, 1312, 1314, 1316, 1315, 1317, 1318, 1319, 1321, 1322,
                             1323, 1324, 1325, 1320, 4071, 4072, 4073, 0,    0,    0,    0,    0,    0,    1322,
                             "Never", true};

// Two rows for the date group: the start with date and time, and the expiration with a date only.
// A 0 fills the places of the hour, the minute and the time spin that the expiration lacks.
std::vector<DtRowIds> DtRows(const TimingIds& i) {
  return {DtRowIds{{i.startMonth, i.startDay, i.startYear, i.startHour, i.startMinute}, i.startDateSpin,
                   i.startTimeSpin},
          DtRowIds{{i.expMonth, i.expDay, i.expYear, 0, 0}, i.expSpin, 0}};
}

}  // namespace

// A control that is missing or is no combo box gives the same empty text as a list without a
// selection, so callers cannot tell these apart.
std::string SelectedText(const CWnd* page, int id) {
  auto* cb = dynamic_cast<CComboBox*>(page->GetDlgItem(id));
  if (cb == nullptr) return {};
  const int sel = cb->GetCurSel();
  return sel < 0 ? std::string() : cb->GetLBText(sel);
}

void SelectByText(CWnd* page, int id, const std::string& text) {
  auto* cb = dynamic_cast<CComboBox*>(page->GetDlgItem(id));
  if (cb == nullptr) return;
  // FindStringExact gives -1 when no entry matches, and SetCurSel(-1) clears the selection, so an
  // unknown word leaves no stale entry selected.
  cb->SetCurSel(text.empty() ? -1 : cb->FindStringExact(-1, text.c_str()));
}

namespace {

// An empty or unreadable number gives 0 and no message. TRUE lets a minus sign through.
int SignedOf(const CWnd* page, int id) {
  BOOL ok = FALSE;
  const int v = static_cast<int>(page->GetDlgItemInt(id, &ok, TRUE));
  return ok ? v : 0;
}


// A missing control counts as disabled, so its number is not range-checked.
bool Enabled(const CWnd* page, int id) {
  const CWnd* c = page->GetDlgItem(id);
  return c != nullptr && c->IsWindowEnabled();
}

// A number read with its range checked, or, from a disabled edit, as it stands.
void Number(CDataExchange* pDX, int id, int& value, int lo, int hi, bool check) {
  // Reached only when saving a greyed field. Its content does not matter then, and a check would
  // block the page over a number the user cannot edit: an empty duration under INDEFINITE simply
  // becomes 0.
  if (pDX->m_bSaveAndValidate && !check) {
    value = SignedOf(pDX->m_pDlgWnd, id);
    return;
  }
  DDX_Text(pDX, id, value);
  // Has to follow the DDX_Text of the same control directly, since a failed range check puts the
  // focus on the control exchanged last.
  if (pDX->m_bSaveAndValidate) DDV_MinMaxInt(pDX, value, lo, hi);
}

}  // namespace

std::string ControlText(const CWnd* page, int id) {
  const CWnd* c = page->GetDlgItem(id);
  return c != nullptr ? c->GetWindowText() : std::string();
}

// Removes the first "&" only: "Start &Date/Time" becomes "Start Date/Time".
std::string LabelText(const CWnd* page, int id) {
  std::string t = ControlText(page, id);
  if (const auto amp = t.find('&'); amp != std::string::npos) t.erase(amp, 1);
  return t;
}

void FillList(CWnd* page, int id, const std::vector<std::string>& words) {
  auto* cb = dynamic_cast<CComboBox*>(page->GetDlgItem(id));
  // A list that already has entries is left alone, so a second call neither doubles the words nor
  // loses the selection.
  if (cb == nullptr || cb->GetCount() > 0) return;
  for (const std::string& w : words) cb->AddString(w.c_str());
}

// These tables live as long as the program. The page keeps a reference to its table, not a copy,
// so a table built on the stack would not do.
const TimingIds& ClientTimingIds() { return kClientIds; }
const TimingIds& AdminTimingIds() { return kAdminIds; }
const TimingIds& ClientAddTimingIds() { return kClientAddIds; }
const TimingIds& AdminAddTimingIds() { return kAdminAddIds; }

// The start must be set first, because the expiration copies it. Otherwise the date would be
// 0/0/0, and clearing Never would leave a month outside 1 to 12 that saving refuses.
void SetTimingDefaults(TimingValues& v) {
  v.duration = 1;
  v.durUnit = "HOURS";
  v.period = 1;
  v.perUnit = "DAYS";
  v.day = "ANY";
  v.priority = 5;
  v.never = 1;
  v.expDay = v.startDay;
  v.expMonth = v.startMonth;
  v.expYear = v.startYear;
}

void FillTiming(TimingValues& v, const RespRow& row, const TimingFieldPos& pos) {
  // Guards each field access: a position beyond the row's count, a row without values and a null
  // value all count as absent.
  auto present = [&row](std::size_t j) { return j < row.count && row.values != nullptr && row.values[j] != nullptr; };
  std::int32_t s = 0;
  std::uint32_t u = 0;
  if (present(pos.priority)) {
    // The number may come signed or unsigned, so both readings are tried; if neither works, the
    // priority stays as it was.
    if (row.Signed(pos.priority, s)) v.priority = s;
    else if (row.Unsigned(pos.priority, u)) v.priority = static_cast<int>(u);
  }
  // Has to come before the expiration below, which falls back to this start date.
  if (const DateRecord* d = present(pos.start) ? row.Date(pos.start) : nullptr) SetTimingStart(v, *d);
  auto countAndUnit = [&](std::size_t j, int& count, std::string& unit, std::span<const CodeWord> words) {
    const char* t = present(j) ? row.Text(j) : nullptr;
    if (t == nullptr) return;
    const auto cu = ParseCountAndUnit(t);
    if (!cu) return;
    // The count is taken even if the unit's code has no word; the unit then keeps its former word.
    // A text that cannot be parsed changes neither.
    count = static_cast<int>(cu->count);
    if (const char* w = WordOfCode(words, cu->unit)) unit = w;
  };
  countAndUnit(pos.duration, v.duration, v.durUnit, DurationUnitWords());
  countAndUnit(pos.period, v.period, v.perUnit, PeriodUnitWords());
  if (present(pos.day)) {
    std::int64_t code = -1;
    if (row.Signed(pos.day, s)) code = s;
    else if (row.Unsigned(pos.day, u)) code = u;
    if (const char* w = WordOfCode(DayWords(), code)) v.day = w;
  }
  // Unlike the other fields, an absent expiration does overwrite v: it means never, and the date
  // fields take the start date so that they hold a real date when Never is cleared.
  const DateRecord* exp = present(pos.expiration) ? row.Date(pos.expiration) : nullptr;
  if (exp != nullptr) {
    v.never = 0;
    v.expYear = dtYear(*exp);
    v.expMonth = exp->month;
    v.expDay = exp->day;
  } else {
    v.never = 1;
    v.expYear = v.startYear;
    v.expMonth = v.startMonth;
    v.expDay = v.startDay;
  }
}

void SetTimingStart(TimingValues& v, const DateRecord& d) {
  v.startYear = dtYear(d);
  v.startMonth = d.month;
  v.startDay = d.day;
  v.startHour = d.hour;
  v.startMinute = d.minute;
}

// The parameters point into the strings of the same out, so the strings are all set first and not
// touched afterwards. Keep out in place while the parameters are in use: in a copy they would
// still point at the old object's strings.
void BuildTimingParams(const TimingValues& v, TimingParams& out) {
  out.priority = std::to_string(static_cast<unsigned>(v.priority));
  out.date = CmdDate(v.startMonth, v.startDay, v.startYear);
  out.time = CmdTime(v.startHour, v.startMinute);
  out.duration = std::to_string(static_cast<unsigned>(v.duration));
  out.period = std::to_string(static_cast<unsigned>(v.period));
  out.expiration = CmdDate(v.expMonth, v.expDay, v.expYear);
  auto& p = out.params;
  p[0] = {1, out.priority.c_str()};
  p[1] = {1, out.date.c_str()};
  p[2] = {1, out.time.c_str()};
  // Kind 0 leaves a parameter out, whatever its text. With INDEFINITE and a duration of 5 this is
  // {0, "5"}, and the unit alone, in the next parameter, tells the server. The period and ONETIME
  // work alike.
  p[3] = {static_cast<std::int16_t>(v.durUnit == kWordIndefinite ? 0 : 1), out.duration.c_str()};
  p[4] = {AlternativeOfWord(DurationUnitWords(), v.durUnit), nullptr};
  p[5] = {static_cast<std::int16_t>(v.perUnit == kWordOnetime ? 0 : 1), out.period.c_str()};
  p[6] = {AlternativeOfWord(PeriodUnitWords(), v.perUnit), nullptr};
  p[7] = {AlternativeOfWord(DayWords(), v.day), nullptr};
  p[8] = v.never != 0 ? CmdParam{kExpireNever, nullptr} : CmdParam{kExpireOn, out.expiration.c_str()};
}

// ---- the page ---------------------------------------------------------------------

CSchedTimingPg::CSchedTimingPg(const TimingIds& ids) : CVrtSheetPage(ids.tmpl), m_ids(ids), m_dt(this, DtRows(ids)) {
  // The control ids come from the table given at run time, so the handlers are mapped here one by
  // one and not in a fixed message map.
  for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, static_cast<UINT>(id), fn);
  for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, static_cast<UINT>(id), fn);
  MapControl(BN_CLICKED, static_cast<UINT>(ids.never), [this] { OnNever(); });
  MapControl(CBN_SELCHANGE, static_cast<UINT>(ids.durUnit), [this] { OnDurUnit(); });
  MapControl(CBN_SELCHANGE, static_cast<UINT>(ids.perUnit), [this] { OnPerUnit(); });
}

BOOL CSchedTimingPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  FillList(this, m_ids.durUnit, DurationUnitList(m_ids.hoursFirst));
  FillList(this, m_ids.perUnit, PeriodUnitList());
  FillList(this, m_ids.day, DayList());
  m_dt.Init();
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(m_ids.prioritySpin))) {
    spin->SetBuddy(GetDlgItem(m_ids.priority));
    // The same limits as DoDataExchange checks for the priority; change both together.
    spin->SetRange(1, 10);
  }
  return TRUE;
}

// A failed check leaves by an exception in the middle of the exchange: m_cur then has new values
// for the fields before it and old ones for those after, while m_orig is untouched.
void CSchedTimingPg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  TimingValues& v = m_cur;
  if (pDX->m_bSaveAndValidate) {
    v.durUnit = SelectedText(this, m_ids.durUnit);
    v.perUnit = SelectedText(this, m_ids.perUnit);
    v.day = SelectedText(this, m_ids.day);
  } else {
    SelectByText(this, m_ids.durUnit, v.durUnit);
    SelectByText(this, m_ids.perUnit, v.perUnit);
    SelectByText(this, m_ids.day, v.day);
  }
  DDX_Check(pDX, m_ids.never, v.never);
  const bool save = pDX->m_bSaveAndValidate != 0;
  Number(pDX, m_ids.startMonth, v.startMonth, 1, 12, true);
  Number(pDX, m_ids.startDay, v.startDay, 1, 31, true);
  Number(pDX, m_ids.startYear, v.startYear, 1990, 2100, true);
  Number(pDX, m_ids.startHour, v.startHour, 0, 23, true);
  Number(pDX, m_ids.startMinute, v.startMinute, 0, 59, true);
  // The check depends on the control being enabled, which OnDurUnit sets from the unit. With HOURS
  // a duration of 0 is refused; with INDEFINITE the field is grey and 0 passes.
  Number(pDX, m_ids.duration, v.duration, 1, 999, !save || Enabled(this, m_ids.duration));
  Number(pDX, m_ids.period, v.period, 1, 999, !save || Enabled(this, m_ids.period));
  Number(pDX, m_ids.priority, v.priority, 1, 10, true);
  // The month stands for the whole date, as OnNever enables and disables the three fields
  // together.
  const bool exp = !save || Enabled(this, m_ids.expMonth);
  Number(pDX, m_ids.expMonth, v.expMonth, 1, 12, exp);
  Number(pDX, m_ids.expDay, v.expDay, 1, 31, exp);
  Number(pDX, m_ids.expYear, v.expYear, 1990, 2100, exp);
  if (!save) {
    // The lengths fit the ranges above: three digits for 999, two for 10.
    for (const auto& [id, most] : {std::pair{m_ids.duration, 3}, {m_ids.period, 3}, {m_ids.priority, 2}}) {
      if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id))) {
        e->LimitText(most);
      }
    }
  }
}

// Setting a check box or a list from code sends no click or selection message, so the handlers
// have to be called by hand after the controls are loaded.
void CSchedTimingPg::ApplyRules() {
  OnNever();
  OnDurUnit();
  OnPerUnit();
}

void CSchedTimingPg::OnNever() {
  const bool on = !Checked(m_ids.never);
  for (int id : {m_ids.expLabel, m_ids.expMonth, m_ids.expDay, m_ids.expYear, m_ids.expSpin}) Enable(id, on);
}

void CSchedTimingPg::OnDurUnit() {
  // Without a selection the field keeps its state; the empty text would otherwise differ from
  // INDEFINITE and enable it.
  if (auto* cb = dynamic_cast<CComboBox*>(GetDlgItem(m_ids.durUnit)); cb == nullptr || cb->GetCurSel() < 0) return;
  Enable(m_ids.duration, SelectedText(this, m_ids.durUnit) != kWordIndefinite);
}

void CSchedTimingPg::OnPerUnit() {
  if (auto* cb = dynamic_cast<CComboBox*>(GetDlgItem(m_ids.perUnit)); cb == nullptr || cb->GetCurSel() < 0) return;
  Enable(m_ids.period, SelectedText(this, m_ids.perUnit) != kWordOnetime);
}

// Builds a fresh value and leaves m_cur alone. Disabled fields are read too, and an unreadable
// number becomes 0, so the result is fit for comparing but not checked for a command.
TimingValues CSchedTimingPg::ReadControls() const {
  TimingValues v;
  v.durUnit = SelectedText(this, m_ids.durUnit);
  v.perUnit = SelectedText(this, m_ids.perUnit);
  v.day = SelectedText(this, m_ids.day);
  v.never = IsDlgButtonChecked(m_ids.never) == BST_CHECKED ? 1 : 0;
  v.priority = SignedOf(this, m_ids.priority);
  v.startDay = SignedOf(this, m_ids.startDay);
  v.startMonth = SignedOf(this, m_ids.startMonth);
  v.startYear = SignedOf(this, m_ids.startYear);
  v.startHour = SignedOf(this, m_ids.startHour);
  v.startMinute = SignedOf(this, m_ids.startMinute);
  v.duration = SignedOf(this, m_ids.duration);
  v.period = SignedOf(this, m_ids.period);
  v.expDay = SignedOf(this, m_ids.expDay);
  v.expMonth = SignedOf(this, m_ids.expMonth);
  v.expYear = SignedOf(this, m_ids.expYear);
  return v;
}

// Prints what the controls show, including edits not yet saved to m_cur. The parts are joined as
// they stand, without padding: 6, 15 and 2030 give "6/15/2030".
void CSchedTimingPg::PrintLines(FILE* file) const {
  auto line = [&](int label, const std::string& value) {
    PrtWritePropLine(file, LabelText(this, label), kLabelWidth, value);
  };
  const TimingIds& i = m_ids;
  line(i.lblStart, ControlText(this, i.startMonth) + "/" + ControlText(this, i.startDay) + "/" + ControlText(this, i.startYear));
  line(i.lblTime, ControlText(this, i.startHour) + ":" + ControlText(this, i.startMinute));
  line(i.lblDuration, ControlText(this, i.duration) + " " + SelectedText(this, i.durUnit));
  line(i.lblPeriod, ControlText(this, i.period) + " " + SelectedText(this, i.perUnit));
  line(i.lblDay, SelectedText(this, i.day));
  line(i.lblPriority, ControlText(this, i.priority));
  // With Never ticked the date fields may still show the start date, so the fixed text is printed
  // in their place.
  line(i.lblExpiration, IsDlgButtonChecked(i.never) == BST_CHECKED
                            ? std::string(i.neverText)
                            : ControlText(this, i.expMonth) + "/" + ControlText(this, i.expDay) + "/" + ControlText(this, i.expYear));
}

}  // namespace vrt::sched
