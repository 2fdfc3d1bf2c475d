/*
 * Shows and changes the server's central scheduling settings in a sheet of three pages. The status
 * reply goes through Fill into m_cur, which the pages exchange with their controls directly; m_rem
 * holds the values that count as the server's. Apply validates the pages into m_cur, compares it
 * with m_rem and turns it into a series of commands, after which OnApplied makes m_cur the new
 * m_rem. Reset copies the other way. The SetCspr rules enable controls by the chosen radios and
 * must run after each fill, since setting a radio from code raises no click.
 */
#include "kinds/sched/csched.h"

#include <cstdlib>

#include "client/cmdtmpl.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/prtdlg.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace csched::ids;

namespace {

constexpr const char* kApplyMethod = "CCSPropDlg::OnApply";
constexpr unsigned kMsgRequired = 8052, kTitleApply = 8947, kLogApplyStep = 25008;
// Positions in the status query's field list.
constexpr std::size_t kFMode = 1, kFMaxSess = 2, kFRetention = 3, kFRandom = 4, kFQuery = 6, kFRetries = 8,
                      kFPeriod = 10;

// A missing page or control gives an empty string, which IntOf then reads as 0.
std::string TextOf(const CWnd* page, int id) {
  CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}

// Reads without validation: an empty edit gives 0 and "12x" gives 12.
int IntOf(const CWnd* page, int id) { return std::atoi(TextOf(page, id).c_str()); }

// Unlike TextOf, this needs a page that is not null.
bool IsOn(const CWnd* page, int id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

// Restricts typing only, not text set by the program. If the control is missing or is no edit, the
// cast gives null and nothing happens.
void Limit(CWnd* page, int id, int chars) {
  if (auto* e = dynamic_cast<CEdit*>(page->GetDlgItem(id))) e->LimitText(chars);
}

// An edit's number: validated while the edit is enabled, else read as it
// stands.
void NumberField(CDataExchange* pDX, CWnd* page, int id, int& value, int lo, int hi) {
  // A disabled edit must not be validated, because an empty or out-of-range number there would
  // stop Apply at a field the user cannot enter. If the randomize edit is disabled and blank, the
  // value simply becomes 0.
  CWnd* c = page->GetDlgItem(id);
  if (pDX->m_bSaveAndValidate && c != nullptr && !c->IsWindowEnabled()) {
    value = IntOf(page, id);
    return;
  }
  DDX_Text(pDX, id, value);
  // The range is checked only when saving, so a value from the server is shown even if it lies
  // outside the range. The check follows its DDX_Text directly because a failed check puts the
  // focus on the control exchanged last.
  if (pDX->m_bSaveAndValidate) DDV_MinMaxInt(pDX, value, lo, hi);
}

}  // namespace

// ---- pages ---------------------------------------------------------------------------

CCSPropPg1::CCSPropPg1(CCSPropDlg* owner) : CVrtSheetPage(kPg1), m_pOwner(owner) {
  // All three mode radios run the same rule, which reads the new state from the controls.
  for (int id : {kAny, kPolling, kPrompted}) MapControl(BN_CLICKED, static_cast<UINT>(id), [this] { SetCspr1Rb(); });
}

BOOL CCSPropPg1::OnInitDialog() {
  // The base call comes first: it runs the data exchange that attaches the two spin members to
  // their controls, and SetRange needs them attached.
  CVrtSheetPage::OnInitDialog();
  m_spinRandom.SetRange(0, 50);
  m_spinMaxSess.SetRange(0, 100);
  // The lengths fit the largest values allowed: three digits for 100, four for 9999, two for 50. A
  // typed 999 still fits the session edit and is refused by the range check.
  Limit(this, kMaxSess, 3);
  Limit(this, kRetention, 4);
  Limit(this, kRandom, 2);
  return TRUE;
}

// The page keeps no values of its own but exchanges with the owner's m_cur. DDX_Radio counts from
// the first radio, so mode is 0 for kAny, 1 for kPolling, 2 for kPrompted and -1 if none is on.
void CCSPropPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kRandomSpin, m_spinRandom);
  DDX_Control(pDX, kMaxSessSpin, m_spinMaxSess);
  CSValues& v = m_pOwner->m_cur;
  DDX_Radio(pDX, kAny, v.mode);
  NumberField(pDX, this, kMaxSess, v.maxSessions, 0, 100);
  NumberField(pDX, this, kRetention, v.retention, 0, 9999);
  NumberField(pDX, this, kRandom, v.randomize, 0, 50);
}

// Randomizing is open only for the first two modes; with prompted, or with no mode chosen, its
// four controls are disabled.
BOOL CCSPropPg1::SetCspr1Rb() {
  const bool on = Checked(kAny) || Checked(kPolling);
  for (int id : {kRandomLabel, kRandom, kRandomPct, kRandomSpin}) Enable(id, on);
  // Page 2 depends on the mode as well, so its rule has to follow every change here. The test
  // covers the time before that page exists.
  if (CCSPropPg2* p2 = m_pOwner->Pg2()) p2->SetCspr2Rb();
  return TRUE;
}

CCSPropPg2::CCSPropPg2(CCSPropDlg* owner) : CVrtSheetPage(kPg2), m_pOwner(owner) {
  for (int id : {kQpUse, kQpOverride}) MapControl(BN_CLICKED, static_cast<UINT>(id), [this] { SetCspr2Rb(); });
}

void CCSPropPg2::DoDataExchange(CDataExchange* pDX) {
  // Set while loading, as this page has no OnInitDialog of its own.
  if (!pDX->m_bSaveAndValidate) Limit(this, kHours, 4);
  CSValues& v = m_pOwner->m_cur;
  DDX_Radio(pDX, kQpUse, v.queryChoice);
  NumberField(pDX, this, kHours, v.hours, 1, 9999);
}

// Combines two conditions: the mode on page 1 and the choice on this page. Without page 1 the mode
// counts as not prompted.
BOOL CCSPropPg2::SetCspr2Rb() {
  CCSPropPg1* p1 = m_pOwner->Pg1();
  const bool prompted = p1 != nullptr && p1->Checked(kPrompted);
  // Enables or disables the whole block first; the step below then narrows the hours to the
  // override choice. In the reverse order this loop would enable the hours again even when the
  // override is off.
  for (int id : {kQpBox, kQpUse, kQpOverride, kHoursLabel, kHours}) Enable(id, !prompted);
  if (!prompted) {
    const bool over = Checked(kQpOverride);
    Enable(kHoursLabel, over);
    Enable(kHours, over);
  }
  return TRUE;
}

CCSPropPg3::CCSPropPg3(CCSPropDlg* owner) : CVrtSheetPage(kPg3), m_pOwner(owner) {
  for (int id : {kRtUse, kRtOverride, kRpUse, kRpOverride}) {
    MapControl(BN_CLICKED, static_cast<UINT>(id), [this] { SetCspr3Rb(); });
  }
}

// Two independent choices, each with its own number. Retries may be 0, but the period must be at
// least 1 minute.
void CCSPropPg3::DoDataExchange(CDataExchange* pDX) {
  if (!pDX->m_bSaveAndValidate) {
    Limit(this, kTimes, 4);
    Limit(this, kMinutes, 4);
  }
  CSValues& v = m_pOwner->m_cur;
  DDX_Radio(pDX, kRtUse, v.retryChoice);
  NumberField(pDX, this, kTimes, v.times, 0, 9999);
  DDX_Radio(pDX, kRpUse, v.periodChoice);
  NumberField(pDX, this, kMinutes, v.minutes, 1, 9999);
}

// Each pair follows its own override radio; the scheduling mode plays no part here.
BOOL CCSPropPg3::SetCspr3Rb() {
  const bool times = Checked(kRtOverride), minutes = Checked(kRpOverride);
  Enable(kTimes, times);
  Enable(kTimesLabel, times);
  Enable(kMinutes, minutes);
  Enable(kMinutesLabel, minutes);
  return TRUE;
}

// ---- the window ----------------------------------------------------------------------

CCSPropDlg::CCSPropDlg(CWnd** holder)
    : CVrtTreeSheet(kDlg, holder, Buttons{kTab, kApply, kReset, kPrint, kHelp}, 160, 0),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { Fill(row); })) {
  // The help id of these controls is the base plus the control id. Apply has a number of its own
  // and is therefore added separately.
  for (int id : {kAny, kPolling, kPrompted, kMaxSess, kRetention, kRandom, kQpUse, kQpOverride, kHours, kRtUse,
                 kRtOverride, kTimes, kRpUse, kRpOverride, kMinutes, kReset, kPrint, kHelp, kTab}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kApply, 66537);
  // Comes last because creating the sheet can call back into this object, and by now its members
  // and the help map are ready.
  CreateSheet(kDlg, nullptr);
}

CCSPropDlg::~CCSPropDlg() = default;

// The order of adding gives the page index, which OnApply uses to flip to the page that failed.
void CCSPropDlg::CreatePages() {
  AddPage(new CCSPropPg1(this), AfxLoadString(508), kPg1, 30, 50);
  AddPage(new CCSPropPg2(this), AfxLoadString(509), kPg2, 30, 50);
  AddPage(new CCSPropPg3(this), AfxLoadString(510), kPg3, 30, 50);
}

// The status query takes no parameters. Its rows reach Fill through the callback object made in
// the constructor.
short CCSPropDlg::serverCmd() {
  CWaitCursor wait;
  return vrt::RunSingleQuery("CCSPropDlg::serverCmdQry", vrt::QueryId::SchedStatus, {}, m_pCB.get());
}

void CCSPropDlg::Fill(const vrt::RespRow& row) {
  std::int32_t v = 0;
  // A mode outside 0 to 2 is ignored and m_cur.mode keeps what it had. If it is still negative,
  // OnApply refuses to send.
  if (RowNumber(row, kFMode, v) && v >= 0 && v <= 2) m_cur.mode = v;
  for (auto [pos, member] : {std::pair{kFMaxSess, &m_cur.maxSessions}, std::pair{kFRetention, &m_cur.retention},
                             std::pair{kFRandom, &m_cur.randomize}}) {
    // Here -1 means that the server gave no value, so the member stays as it is.
    if (RowNumber(row, pos, v) && v != -1) *member = v;
  }
  // For these three, -1 means that no override is set. A reply of 12 in kFQuery gives queryChoice
  // 1 and hours 12; a reply of -1 gives queryChoice 0 and leaves hours alone.
  for (auto [pos, choice, number] : {std::tuple{kFQuery, &m_cur.queryChoice, &m_cur.hours},
                                     std::tuple{kFRetries, &m_cur.retryChoice, &m_cur.times},
                                     std::tuple{kFPeriod, &m_cur.periodChoice, &m_cur.minutes}}) {
    if (!RowNumber(row, pos, v)) continue;
    if (v == -1) {
      *choice = 0;
    } else {
      *choice = 1;
      *number = v;
    }
  }
}

// Requires all three pages to exist.
void CCSPropDlg::RunRules() {
  Pg1()->SetCspr1Rb();
  Pg2()->SetCspr2Rb();
  Pg3()->SetCspr3Rb();
}

void CCSPropDlg::ShowFilled() {
  // The rules read the radios from the controls, so the values must be in place before RunRules.
  UpdatePages(FALSE);
  RunRules();
  ShowWindow(SW_SHOW);
  if (CWnd* c = Pg1()->GetDlgItem(kMaxSess)) {
    // Selecting the whole text lets the first typed digit replace the old number.
    c->SetFocus();
    c->SendMessage(EM_SETSEL, 0, -1);
  }
}

// Builds a separate set of values from what the controls show, without validating and without
// touching m_cur. If neither radio of a pair is on, the choice counts as 1.
CSValues CCSPropDlg::FromControls() const {
  CSValues v;
  const CCSPropPg1* p1 = Pg1();
  const CCSPropPg2* p2 = Pg2();
  const CCSPropPg3* p3 = Pg3();
  v.mode = IsOn(p1, kAny) ? 0 : IsOn(p1, kPolling) ? 1 : IsOn(p1, kPrompted) ? 2 : -1;
  v.maxSessions = IntOf(p1, kMaxSess);
  v.retention = IntOf(p1, kRetention);
  v.randomize = IntOf(p1, kRandom);
  v.queryChoice = IsOn(p2, kQpUse) ? 0 : 1;
  v.hours = IntOf(p2, kHours);
  v.retryChoice = IsOn(p3, kRtUse) ? 0 : 1;
  v.times = IntOf(p3, kTimes);
  v.periodChoice = IsOn(p3, kRpUse) ? 0 : 1;
  v.minutes = IntOf(p3, kMinutes);
  return v;
}

// Makes seven commands, or five when the mode is prompted, since randomizing and the query period
// are then left out. On false, out may hold the commands built before the failure, and the caller
// must not send them.
bool CCSPropDlg::BuildCommands(const CSValues& v, std::vector<std::string>& out) {
  out.clear();
  if (v.mode < 0 || v.mode > 2) return false;
  const bool prompted = v.mode == 2;
  auto add = [&out](vrt::ActionId id, std::int16_t sel, const std::string& value) {
    // A selector of 0 or an empty value gives a null text. The pointer into value is needed only
    // for the BuildCommand call below.
    const vrt::CmdParam p[] = {{sel, sel != 0 && !value.empty() ? value.c_str() : nullptr}};
    std::string cmd;
    if (vrt::BuildCommand(vrt::GetActionTemplate(id), p, cmd) != 0) return false;
    out.push_back(cmd);
    return true;
  };
  auto number = [](int n) { return std::to_string(static_cast<unsigned>(n)); };
  // The template counts its modes from 1, so modes 0, 1 and 2 go out as selectors 1, 2 and 3,
  // without a text.
  bool ok = add(vrt::ActionId::SetSchedModes, static_cast<std::int16_t>(v.mode + 1), {});
  ok = ok && add(vrt::ActionId::SetMaxSchedSessions, 1, number(v.maxSessions));
  ok = ok && add(vrt::ActionId::SetEventRetention, 1, number(v.retention));
  if (!prompted) {
    ok = ok && add(vrt::ActionId::SetRandomize, 1, number(v.randomize));
    // With the override off the selector is 0, so the command goes out without the number still
    // held in hours.
    ok = ok && add(vrt::ActionId::SetQuerySchedPeriod, v.queryChoice == 1 ? 1 : 0, number(v.hours));
  }
  ok = ok && add(vrt::ActionId::SetMaxCmdRetries, v.retryChoice == 1 ? 1 : 0, number(v.times));
  ok = ok && add(vrt::ActionId::SetRetryPeriod, v.periodChoice == 1 ? 1 : 0, number(v.minutes));
  return ok;
}

void CCSPropDlg::OnApply() {
  CWaitCursor wait;
  // Stops at the first page that fails and brings it to the front. The pages before it have
  // already written to m_cur, while m_rem is untouched, so Reset still restores the old values.
  for (int i = 0; i < PageCount(); ++i) {
    if (!Page(i)->UpdateData(TRUE)) {
      FlipToPage(i);
      return;
    }
  }
  // A window that never learnt the server's mode sends none of its own.
  if (m_cur.mode < 0) {
    RefuseField(kMsgRequired, 0, Pg1()->GetDlgItem(kAny));
    ShowFailure(kTitleApply);
    return;
  }
  // Nothing differs from the server's values, so no command is sent.
  if (m_cur == m_rem) return;
  SendSequence(kApplyMethod);
}

CVrtSheetDlg::ApplyResult CCSPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  std::vector<std::string> cmds;
  // All commands are built before the first one is sent, so a failure in building changes nothing
  // on the server.
  if (!BuildCommands(m_cur, cmds)) {
    vrt::LogFailure(rec, TRACE_SRC, kApplyMethod, "BuildCommand", vrt::kConvFailed);
    vrt::Msgs().RecordIntErr(rec);
    return ApplyResult::Failed;
  }
  // Sent in order, stopping at the first failure. The commands before it have already reached the
  // server by then.
  for (const std::string& cmd : cmds) {
    const short rc = seq.Send(cmd);
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, kApplyMethod, "SendAndReadServerCmd", rc);
      vrt::LogMsgs(rec, TRACE_SRC, false, kLogApplyStep, "CCSPropDlg::OnApply APPLY_PBFKA", "ApplySchedNBProp",
                   static_cast<int>(rc));
      return ApplyResult::Failed;
    }
  }
  return ApplyResult::Ok;
}

// The applied values become the ones that Reset returns to and the next Apply compares with.
void CCSPropDlg::OnApplied() { m_rem = m_cur; }

// Goes back to m_rem without asking the server.
void CCSPropDlg::OnReset() {
  CWaitCursor wait;
  m_cur = m_rem;
  UpdatePages(FALSE);
  RunRules();
}

void CCSPropDlg::OnClose() {
  // Only a value that differs from the server's counts as a change.
  const bool changed = GetSafeHwnd() != nullptr && Changed();
  // Sets the flag on the first page alone and clears it on the others, before the base class
  // handles the close. A number typed over with the same number thus does not count as a change.
  for (int i = 0; i < PageCount(); ++i) Page(i)->SetModified(i == 0 && changed ? TRUE : FALSE);
  CVrtTreeSheet::OnClose();
}

// ---- print ---------------------------------------------------------------------------

std::string CCSPropDlg::PrintCaption() const { return AfxLoadString(61497) + AfxLoadString(501); }

// Prints what the controls show, including edits not yet applied. The file is only written to;
// closing it is left to the caller.
void CCSPropDlg::PrintTo(FILE* file) {
  constexpr std::size_t kWidth = 55;
  PrintTitle(file, GetWindowText());
  const CWnd* p1 = Pg1();
  const CWnd* p2 = Pg2();
  const CWnd* p3 = Pg3();
  // Removes the first ampersand, which marks the access key, so "Re&try" prints as "Retry".
  auto label = [](const CWnd* page, int id) {
    std::string t = TextOf(page, id);
    if (const auto amp = t.find('&'); amp != std::string::npos) t.erase(amp, 1);
    return t;
  };
  const std::string choice = AfxLoadString(32779);
  // Anything other than the first two radios prints as 32778, so this text also appears when no
  // mode is chosen.
  const UINT mode = IsOn(p1, kAny) ? 329 : IsOn(p1, kPolling) ? 561 : 32778;
  vrt::PrtWritePropLine(file, label(p1, kModeBox), kWidth, AfxLoadString(mode));
  vrt::PrtWritePropLine(file, label(p1, kMaxSessLabel), kWidth, TextOf(p1, kMaxSess) + " %");
  vrt::PrtWritePropLine(file, label(p1, kRetentionLabel), kWidth, TextOf(p1, kRetention) + " days");
  vrt::PrtWritePropLine(file, label(p1, kRandomLabel), kWidth, TextOf(p1, kRandom) + " %");
  // With the first radio of the pair on, a fixed text is printed instead of the number, which may
  // still stand in the disabled edit. The next two lines work the same way.
  vrt::PrtWritePropLine(file, label(p2, kHoursLabel), kWidth, IsOn(p2, kQpUse) ? choice : TextOf(p2, kHours));
  vrt::PrtWritePropLine(file, label(p3, kTimesLabel), kWidth, IsOn(p3, kRtUse) ? choice : TextOf(p3, kTimes));
  vrt::PrtWritePropLine(file, label(p3, kMinutesLabel), kWidth, IsOn(p3, kRpUse) ? choice : TextOf(p3, kMinutes));
}
