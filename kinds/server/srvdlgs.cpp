/*
 * Runs the dialogs that filter the server's lists and act on their entries. The Include dialogs
 * load remembered criteria in OnInitDialog, and their Register checks the input, writes the
 * criteria back and then refreshes the view, in that order, so a refused entry changes nothing.
 * The Cancel, Backup and Delete dialogs build commands from action templates and send them, with
 * messages gathered in the application's shared message record. The modeless dialogs create their
 * window at the end of the constructor, once their handlers are mapped. Backup and Delete also
 * enter themselves in a slot of the document, which lets an open dialog be raised again and must
 * be cleared when the window goes.
 */
#include "kinds/server/srvdlgs.h"

#include <cstdlib>

#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgrec.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/server/srvkinds.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/spin.h"
#include "session/datetime.h"
#include "session/mempool.h"
#include "session/sess.h"
#include "session/trace.h"
#include "client/convsess.h"

using namespace vrt;
using namespace vrt::server;

namespace {

constexpr unsigned kMsgBadChar = 8050;
constexpr std::uint32_t kBoxRefused = 0x30001;

// Shows message 8050 under the include title and focuses the field.
void RefuseField(CDialog* dlg, int control) {
  MsgRecord& rec = AppMsgRecord();
  RecordMsg(rec, kMsgKindError, kBoxRefused, kMsgBadChar);
  DisplayRecordedMsgs(dlg, rec, kTitleInclude);
  // The focus moves after the message has been shown, so the user returns to the field to correct;
  // a control the dialog does not have is skipped.
  if (CWnd* c = dlg->GetDlgItem(control)) dlg->GotoDlgCtrl(c);
}

// A number entry that may be stored: digits, or "*" alone (empty: "*").
bool NumberEntryOk(const std::string& text) {
  // Typing lets digits and stars mix, so the final form is judged here: "", "*" and "123" pass,
  // while "12*" fails because its star stands among other characters.
  return text.empty() || (!StarAmongOthers(text) && CriterionPasses(text, kCheckNumOrStar));
}

// The server's date and time now; when it cannot be had, the date the
// server gave at logon (the failure is logged, nothing is shown).
DtValue ServerNow() {
  DateRecord now{};
  MsgRecord& rec = AppMsgRecord();
  const short rc = GetServerTime(now);
  if (rc != kConvOk) {
    LogMsgs(rec, TRACE_SRC, true, 25007, "INITIALIZE", "GetServerTime", static_cast<int>(rc));
    // Replaces whatever the failed call left in the record, so callers get a usable start value
    // and need no error path of their own.
    now = AppSessionLink().Record().serverDate;
  }
  return DtValueOf(now);
}

// All seven parameters are plain ints, so swapped arguments compile without complaint. The edits
// must stay in the order month, day, year, hour, minute.
DtRowIds RowIds(int month, int day, int year, int hour, int minute, int dateSpin, int timeSpin) {
  DtRowIds r;
  r.edits = {month, day, year, hour, minute};
  r.dateSpin = dateSpin;
  r.timeSpin = timeSpin;
  return r;
}

}  // namespace

// ---- a number Include dialog -------------------------------------------------------------

CNumIncludeDlg::CNumIncludeDlg(const NumIncludeIds& ids, CVrtListView* pView)
    : CVrtIncludeDlg(ids.tmpl, nullptr, ids.help, pView), m_ids(ids), m_pView(pView) {
  // A help id is the control id with the top bit set: edit 3487 (0xD9F) becomes 0x80000D9F.
  for (int id : {ids.edit, ids.include, ids.apply, ids.help}) m_helpMap.AddHelpId(id, 0x80000000u + id);
  // IDCANCEL has the same value in every dialog, so its help id cannot be derived from the control
  // and is given outright.
  m_helpMap.AddHelpId(IDCANCEL, 0x80000FBF);
  MapControl(EN_CHANGE, ids.edit, [this] { grValidateEF(this, m_ids.edit, 0, m_strLastNumber, kCheckNumSplat); });
  MapCommand(ids.include, [this] { OnOK(); });
  MapCommand(ids.apply, [this] { OnApply(); });
  // Must stay last: creating the window runs OnInitDialog before the constructor returns, and that
  // needs m_ids, m_pView and the mapped handlers. For the same reason a class derived from this
  // one would not get its own OnInitDialog called here.
  Create(ids.tmpl, nullptr);
}

// Only moves the text. Length and content are judged in Register, so UpdateData does not refuse a
// malformed number by itself.
void CNumIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, m_ids.edit, m_strNumber);
}

BOOL CNumIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(m_ids.edit))) edit->LimitText(kMaxNumber);
  RegReadCheckedCriteria(m_ids.criterion, m_strNumber, kCheckNumOrStar);
  // Set before UpdateData fills the field, because filling it can raise EN_CHANGE, whose check
  // works with this last text.
  m_strLastNumber = m_strNumber;
  UpdateData(FALSE);
  HoldInDoc();
  return TRUE;
}

// Returns 0 once the criterion is stored and kConvFailed when the entry is refused; in that case
// neither the remembered value nor the list is touched.
std::int16_t CNumIncludeDlg::Register() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return kConvFailed;
  // LimitText bounds what the user types, not text set by the program, so a longer value is cut
  // here: of 12 characters the first 10 remain.
  if (m_strNumber.size() > static_cast<std::size_t>(kMaxNumber)) m_strNumber.resize(kMaxNumber);
  if (!NumberEntryOk(m_strNumber)) {
    RefuseField(this, m_ids.edit);
    return kConvFailed;
  }
  const std::string stored = m_strNumber.empty() ? std::string(1, '*') : m_strNumber;
  RegWriteCriteria(m_ids.criterion, stored.c_str());
  // The stored form goes back into the field, so after an emptied entry the dialog shows the "*"
  // that now applies.
  m_strNumber = stored;
  UpdateData(FALSE);
  // Only after the write, so the refresh comes when the new criterion is in place.
  if (m_pView != nullptr) m_pView->RefreshObject();
  return 0;
}

// ---- a Cancel dialog ---------------------------------------------------------------------

CNumCancelDlg::CNumCancelDlg(const NumCancelIds& ids, CVrtListView* pView)
    : CVrtHelpDialog(ids.tmpl, pView, ids.help), m_ids(ids), m_pView(pView) {
  for (int id : {ids.list, ids.cancel, ids.help}) m_helpMap.AddHelpId(id, 0x80000000u + id);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000FA3);
  // No window is created here, unlike in the Include dialogs: the caller runs this dialog, and
  // OnCancelEntries closes it through EndDialog.
  MapCommand(ids.cancel, [this] { OnCancelEntries(); });
}

BOOL CNumCancelDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(m_ids.list)); list != nullptr && m_pView != nullptr) {
    for (const std::string& n : m_pView->SelectedRowNames()) list->AddString(n);
    // Index -1 addresses all entries of a multiple-selection list box, so the user starts with
    // everything marked and takes out what should go on running.
    list->SetSel(-1, TRUE);
  }
  return TRUE;
}

// Returns copies of the texts, so the result does not depend on the list box afterwards. It is
// empty when nothing is selected or the control is missing.
std::vector<std::string> CNumCancelDlg::SelectedEntries() const {
  std::vector<std::string> out;
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(m_ids.list))) {
    for (int i : list->GetSelItems()) out.push_back(list->GetText(i));
  }
  return out;
}

void CNumCancelDlg::OnCancelEntries() {
  CWaitCursor wait;
  const std::vector<std::string> entries = SelectedEntries();
  // This name is passed along with the commands to identify the caller; it does not affect what is
  // sent.
  const char* method = m_ids.action == ActionId::CancelProcess ? "CVrtProcCancelDlg::OnPrcnPbCancelProcesses"
                                                               : "CVrtSessCancelDlg::OnSscnPbCancelSessions";
  PerEntrySend send;
  send.build = [&](std::size_t i, std::string& cmd) -> short {
    // The parameter only points into entries, which therefore has to outlive SendPerEntry. With
    // three numbers selected, i runs from 0 to 2 and each call builds one command.
    const CmdParam p{1, entries[i].c_str()};
    return BuildMeasuredCommand(method, GetActionTemplate(m_ids.action), {&p, 1}, cmd);
  };
  SendPerEntry(this, entries.size(), method, kTitleCancel, send);
  // Closes with IDOK whatever became of the single entries; with none selected the count is 0 and
  // the dialog just closes.
  EndDialog(IDOK);
}

// ---- the activity log's Include dialog ---------------------------------------------------

CALogIncludeDlg::CALogIncludeDlg(CVrtListView* pView)
    : CVrtIncludeDlg(IDD, nullptr, kHelp, pView),
      m_dt(this, {RowIds(kBeginMonth, kBeginDay, kBeginYear, kBeginHour, kBeginMinute, kBeginDateSpin, kBeginTimeSpin),
                  RowIds(kEndMonth, kEndDay, kEndYear, kEndHour, kEndMinute, kEndDateSpin, kEndTimeSpin)}),
      m_pView(pView) {
  m_dt.RealDatesOnly();  // remembered as criteria
  for (int id : {kBeginMonth, kBeginDay, kBeginYear, kBeginHour, kBeginMinute, kOneHourBefore, kEndMonth, kEndDay,
                 kEndYear, kEndHour, kEndMinute, kCurrent, kMsgNo, kSearch, kHelp})
    m_helpMap.AddHelpId(id, 0x80000000u + id);
  // Include, Apply and Cancel take help ids 4032, 4030 and 4031 here and in the volume history's
  // Include dialog, so these are not derived from the button ids (4002 and 4001 here).
  m_helpMap.AddHelpId(kInclude, 0x80000000u + 4032);
  m_helpMap.AddHelpId(kApply, 0x80000000u + 4030);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 4031);
  // The date group supplies its handlers as pairs of control id and function. They have to be
  // mapped on this dialog, since it is the parent that receives the notifications.
  for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
  for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
  MapControl(EN_CHANGE, kMsgNo, [this] { grValidateEF(this, kMsgNo, 0, m_strLastMsgNo, kCheckNumSplat); });
  MapCommand(kOneHourBefore, [this] { OnOneHourBefore(); });
  MapCommand(kCurrent, [this] { OnCurrentDate(); });
  MapCommand(kInclude, [this] { OnOK(); });
  MapCommand(kApply, [this] { OnApply(); });
  Create(IDD, nullptr);
}

// Works on values alone and needs no window: a server time of 14:30 gives an end of 14:30 and a
// begin of 13:30.
void CALogIncludeDlg::Prefill(const DtValue& serverNow, DtValue& begin, DtValue& end) {
  end = serverNow;
  begin = OneHourBefore(serverNow);
}

namespace {
// Passed to EnableRow together with the row, so the labels are switched along with their fields.
constexpr int kALogBeginLabels[] = {1258, 1264, 1260, 1263, 1266};
constexpr int kALogEndLabels[] = {1270, 1271, 1275, 1276, 1279};
}  // namespace

BOOL CALogIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  m_dt.Init();
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kMsgNo))) e->LimitText(kMaxMsgNo);
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kSearch))) e->LimitText(kMaxSearch);
  DtValue begin, end;
  // Fills both rows first; a remembered date and time are then parsed over them. A row whose check
  // box is ticked keeps this prefill and shows it disabled.
  Prefill(ServerNow(), begin, end);
  std::string date, time;
  RegReadCheckedCriteria(kCritALogFDate, date, kCheckCritDate);
  RegReadCheckedCriteria(kCritALogFTime, time, kCheckCritTime);
  // There is no criterion for the check box itself: a date of "*" stands for a ticked box, which
  // is just what Register writes for one.
  m_bOneHourBefore = date == "*" ? 1 : 0;
  if (!m_bOneHourBefore) {
    ParseCritDate(date, begin);
    ParseCritTime(time, begin);
  }
  RegReadCheckedCriteria(kCritALogTDate, date, kCheckCritDate);
  RegReadCheckedCriteria(kCritALogTTime, time, kCheckCritTime);
  m_bCurrent = date == "*" ? 1 : 0;
  if (!m_bCurrent) {
    ParseCritDate(date, end);
    ParseCritTime(time, end);
  }
  RegReadCheckedCriteria(kCritALogMsgId, m_strMsgNo, kCheckNumOrStar);
  RegReadCheckedCriteria(kCritALogMsgTxt, m_strSearch, 0);
  m_strLastMsgNo = m_strMsgNo;
  UpdateData(FALSE);
  // The date rows are not part of DoDataExchange, so UpdateData does not fill them; they are set
  // here and then enabled to match the check boxes.
  m_dt.SetRow(0, begin);
  m_dt.SetRow(1, end);
  m_dt.EnableRow(0, !m_bOneHourBefore, kALogBeginLabels);
  m_dt.EnableRow(1, !m_bCurrent, kALogEndLabels);
  HoldInDoc();
  return TRUE;
}

void CALogIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kMsgNo, m_strMsgNo);
  // A DDV call has to follow the DDX call of its own control directly, because on failure it
  // returns the focus to the control exchanged last.
  DDV_MaxChars(pDX, m_strMsgNo, kMaxMsgNo);
  DDX_Text(pDX, kSearch, m_strSearch);
  DDX_Check(pDX, kOneHourBefore, m_bOneHourBefore);
  DDX_Check(pDX, kCurrent, m_bCurrent);
}

// Asks the button directly instead of calling UpdateData, so ticking the box does not validate
// fields that are still half typed.
void CALogIncludeDlg::OnOneHourBefore() {
  m_bOneHourBefore = IsDlgButtonChecked(kOneHourBefore) != 0 ? 1 : 0;
  m_dt.EnableRow(0, !m_bOneHourBefore, kALogBeginLabels);
}

void CALogIncludeDlg::OnCurrentDate() {
  m_bCurrent = IsDlgButtonChecked(kCurrent) != 0 ? 1 : 0;
  m_dt.EnableRow(1, !m_bCurrent, kALogEndLabels);
}

std::int16_t CALogIncludeDlg::Register() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return kConvFailed;
  DtValue begin, end;
  int bad = -1;
  // A row that is sent is read whole and checked; one replaced by its
  // check box is not sent.
  if (!m_bOneHourBefore && !m_bCurrent) {
    // Both rows count only when neither box is ticked, and then they are read together as a range.
    // With one box ticked only the other row is read below, and with both ticked neither is.
    if (!m_dt.ReadRange(0, 1, begin, end, kTitleInclude)) return kConvFailed;
  } else if (!m_bOneHourBefore && !m_dt.GetRow(0, begin, &bad)) {
    m_dt.ShowFieldRange(0, bad, kTitleInclude);
    return kConvFailed;
  } else if (!m_bCurrent && !m_dt.GetRow(1, end, &bad)) {
    m_dt.ShowFieldRange(1, bad, kTitleInclude);
    return kConvFailed;
  }
  // The message number goes into the query: checked whatever the boxes say.
  if (!NumberEntryOk(m_strMsgNo)) {
    RefuseField(this, kMsgNo);
    return kConvFailed;
  }
  for (char ch : m_strSearch) {
    // The cast matters where char is signed: an accented letter such as 0xE4 would be -28, fall
    // below 0x20 and be refused. Only real control characters are meant.
    if (static_cast<unsigned char>(ch) < 0x20) {
      RefuseField(this, kSearch);
      return kConvFailed;
    }
  }
  // All checks lie before this first write, so the six criteria change together or not at all. The
  // formatted temporaries live until the end of each call, which keeps their c_str() pointers
  // valid.
  RegWriteCriteria(kCritALogFDate, m_bOneHourBefore ? "*" : FormatCritDate(begin).c_str());
  RegWriteCriteria(kCritALogFTime, m_bOneHourBefore ? "*" : FormatCritTime(begin).c_str());
  RegWriteCriteria(kCritALogTDate, m_bCurrent ? "*" : FormatCritDate(end).c_str());
  RegWriteCriteria(kCritALogTTime, m_bCurrent ? "*" : FormatCritTime(end).c_str());
  RegWriteCriteria(kCritALogMsgId, m_strMsgNo.empty() ? "*" : m_strMsgNo.c_str());
  RegWriteCriteria(kCritALogMsgTxt, m_strSearch.empty() ? "*" : m_strSearch.c_str());
  if (m_pView != nullptr) m_pView->RefreshObject();
  return 0;
}

// ---- the volume history's Include dialog -------------------------------------------------

namespace {

// The position in this table is the value that gets remembered (0 as "*", 1 to 5 as a digit).
// Reordering it would give stored criteria another meaning; the control ids themselves do not
// follow this order.
constexpr int kVHistRadios[] = {CVHistIncludeDlg::kRadioAll,    CVHistIncludeDlg::kRadioDb,
                                CVHistIncludeDlg::kRadioExport, CVHistIncludeDlg::kRadioNew,
                                CVHistIncludeDlg::kRadioReused, CVHistIncludeDlg::kRadioDeleted};

// The radio index of a remembered kind ("*" or anything but 1 to 5: 0).
int TypeIndexOf(const std::string& value, int last) {
  // With last = 5, "3" gives 3, while "6" is beyond the range and "12" has the wrong length, so
  // both give 0.
  if (value.size() != 1 || value[0] < '1' || value[0] > '0' + last) return 0;
  return value[0] - '0';
}

// The radio index the dialog has checked (-1: none).
int CheckedIndex(CDialog* dlg, std::span<const int> radios) {
  for (std::size_t i = 0; i < radios.size(); ++i) {
    if (dlg->IsDlgButtonChecked(radios[i]) != 0) return static_cast<int>(i);
  }
  return -1;
}

// CheckDlgButton does not clear the other buttons of a group, so each one is set or cleared here.
// An index of -1 clears them all.
void CheckIndex(CDialog* dlg, std::span<const int> radios, int index) {
  for (std::size_t i = 0; i < radios.size(); ++i) dlg->CheckDlgButton(radios[i], static_cast<int>(i) == index ? 1 : 0);
}

}  // namespace

CVHistIncludeDlg::CVHistIncludeDlg(CVrtListView* pView)
    : CVrtIncludeDlg(IDD, nullptr, kHelp, pView),
      m_dt(this, {RowIds(kBeginMonth, kBeginDay, kBeginYear, kBeginHour, kBeginMinute, kBeginDateSpin, kBeginTimeSpin),
                  RowIds(kEndMonth, kEndDay, kEndYear, kEndHour, kEndMinute, kEndDateSpin, kEndTimeSpin)}),
      m_pView(pView) {
  m_dt.RealDatesOnly();  // remembered as criteria
  for (int id : {kBeginMonth, kBeginDay, kBeginYear, kBeginHour, kBeginMinute, kEndMonth, kEndDay, kEndYear, kEndHour,
                 kEndMinute, kRadioAll, kRadioExport, kRadioNew, kRadioReused, kRadioDeleted, kHelp})
    m_helpMap.AddHelpId(id, 0x80000000u + id);
  // On servers below 2.1 the same button stands for dump volumes, so it opens the help of
  // kRadioDump instead of its own.
  m_helpMap.AddHelpId(kRadioDb, 0x80000000u + (ServerBelow21() ? kRadioDump : kRadioDb));
  m_helpMap.AddHelpId(kInclude, 0x80000000u + 4032);
  m_helpMap.AddHelpId(kApply, 0x80000000u + 4030);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 4031);
  for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
  for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
  MapCommand(kInclude, [this] { OnOK(); });
  MapCommand(kApply, [this] { OnApply(); });
  Create(IDD, nullptr);
}

BOOL CVHistIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  m_dt.Init();
  // Older servers lose two choices and get another label on the third, but the indexes stay as
  // they are: the dump choice is still 1.
  if (ServerBelow21()) {
    if (CWnd* c = GetDlgItem(kRadioExport)) c->EnableWindow(FALSE);
    if (CWnd* c = GetDlgItem(kRadioNew)) c->EnableWindow(FALSE);
    if (CWnd* c = GetDlgItem(kRadioDb)) c->SetWindowText("&Database dump volumes");
  }
  std::string value;
  RegReadCheckedCriteria(kCritVHistVolType, value, 0);
  m_nType = TypeIndexOf(value, 5);
  // The defaults are set first and the remembered values parsed over them: the begin starts from
  // the year 1993, the end from the server's present time.
  DtValue begin;
  begin.year = 1993;
  std::string date, time;
  RegReadCheckedCriteria(kCritVHistSDate, date, kCheckCritDate);
  RegReadCheckedCriteria(kCritVHistSTime, time, kCheckCritTime);
  ParseCritDate(date, begin);
  ParseCritTime(time, begin);
  DtValue end = ServerNow();
  RegReadCheckedCriteria(kCritVHistEDate, date, kCheckCritDate);
  RegReadCheckedCriteria(kCritVHistETime, time, kCheckCritTime);
  ParseCritDate(date, end);
  ParseCritTime(time, end);
  UpdateData(FALSE);
  m_dt.SetRow(0, begin);
  m_dt.SetRow(1, end);
  HoldInDoc();
  return TRUE;
}

void CVHistIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The index is exchanged through the table, so it follows the table's order and not the order of
  // the buttons in the template.
  if (pDX->m_bSaveAndValidate) {
    m_nType = CheckedIndex(this, kVHistRadios);
  } else {
    CheckIndex(this, kVHistRadios, m_nType);
  }
}

std::int16_t CVHistIncludeDlg::Register() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return kConvFailed;
  DtValue begin, end;
  // This dialog has no check box that replaces a row, so both dates are always required and always
  // stored.
  if (!m_dt.ReadRange(0, 1, begin, end, kTitleInclude)) return kConvFailed;
  RegWriteCriteria(kCritVHistSDate, FormatCritDate(begin).c_str());
  RegWriteCriteria(kCritVHistSTime, FormatCritTime(begin).c_str());
  RegWriteCriteria(kCritVHistEDate, FormatCritDate(end).c_str());
  RegWriteCriteria(kCritVHistETime, FormatCritTime(end).c_str());
  // No checked button (-1) and All (0) are both stored as "*", which TypeIndexOf reads back as 0;
  // index 3 is stored as "3".
  RegWriteCriteria(kCritVHistVolType, m_nType <= 0 ? "*" : std::to_string(m_nType).c_str());
  if (m_pView != nullptr) m_pView->RefreshObject();
  return 0;
}

// ---- the volume history's Backup dialog --------------------------------------------------

short SendVHistAction(const char* method, const std::string& cmd) {
  // Sending and reading the answer fail separately and are logged under their own call names, but
  // the caller sees kConvFailed for either.
  MsgRecord& rec = AppMsgRecord();
  short rc = SendServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, method, "SendServerCmd", rc);
    return kConvFailed;
  }
  const int pool = mpCreate(1);
  rc = ReadServerResp(AppConv(), nullptr, pool, nullptr, 0, rec);
  // Released before the result is examined, so the failure path below does not leak the pool. Only
  // a positive handle is destroyed.
  if (pool > 0) mpDestroy(pool);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, method, "ReadServerResp", rc);
    return kConvFailed;
  }
  return kConvOk;
}

// ---- the base of Backup and Delete ------------------------------------------------------

CVHistActionDlg::CVHistActionDlg(UINT nIDTemplate, int helpButtonId, CVrtVHistView* pView, DocSlot slot)
    : CVrtHelpDialog(nIDTemplate, nullptr, helpButtonId), m_pView(pView), m_slot(slot) {}

// The slot is a pointer to a document member, which lets one base serve both dialogs. The document
// holds a plain pointer, so OnDestroy has to clear it.
void CVHistActionDlg::HoldInDoc() {
  if (CVrtVHistDoc* doc = m_pView != nullptr ? m_pView->GetVHistDoc() : nullptr) doc->*m_slot = this;
}

// The base version is not called: CDialog::OnCancel ends in EndDialog, which only hides a modeless
// dialog and would leave the window and its slot in place.
void CVHistActionDlg::OnCancel() {
  CWaitCursor wait;
  DestroyWindow();
}

void CVHistActionDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void CVHistActionDlg::OnDestroy() {
  // Clears the slot only if it still holds this dialog, so one entered there later is not dropped.
  // Without the reset RaiseOpen would follow a pointer to a dialog that is gone.
  if (CVrtVHistDoc* doc = m_pView != nullptr ? m_pView->GetVHistDoc() : nullptr; doc != nullptr && doc->*m_slot == this) {
    doc->*m_slot = nullptr;
  }
  CVrtHelpDialog::OnDestroy();
}

// False tells the caller that nothing is open and a new dialog may be made. A slot whose dialog no
// longer has a window counts as empty.
bool CVHistActionDlg::RaiseOpen(CVrtVHistView* pView, DocSlot slot) {
  CVrtVHistDoc* doc = pView != nullptr ? pView->GetVHistDoc() : nullptr;
  CWnd* dlg = doc != nullptr ? doc->*slot : nullptr;
  if (dlg == nullptr || dlg->GetSafeHwnd() == nullptr) return false;
  dlg->ShowWindow(SW_SHOW);
  dlg->BringWindowToTop();
  return true;
}

// Takes charge of dlg. If creation failed there is no window whose destruction could end the
// object, so it is deleted here and the caller must not use the pointer afterwards.
void CVHistActionDlg::ShowNew(CVHistActionDlg* dlg) {
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return;
  }
  dlg->UpdateData(FALSE);
  dlg->ShowWindow(SW_SHOW);
}

// ---- Backup -------------------------------------------------------------------------------

CVHistBackupDlg::CVHistBackupDlg(CVrtVHistView* pView)
    : CVHistActionDlg(IDD, kHelp, pView, &CVrtVHistDoc::m_pBackupDlg) {
  for (int id : {kFileNames, kBackup, kHelp}) m_helpMap.AddHelpId(id, 0x80000000u + id);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000FBF);
  MapControl(EN_CHANGE, kFileNames,
             [this] { grValidateEF(this, kFileNames, 0, m_strLastFileNames, kCheckNoSpace); });
  MapCommand(kBackup, [this] { OnBackup(); });
  Create(IDD, nullptr);
}

BOOL CVHistBackupDlg::OnInitDialog() {
  CVHistActionDlg::OnInitDialog();
  std::string value;
  // The names of the last backup, "*" before the first (a remembered value
  // with a blank cannot be one file-names text and reads as "*").
  RegReadCheckedCriteria(kCritFileNames, value, kCheckNoSpace);
  m_strFileNames = value;
  m_strLastFileNames = m_strFileNames;
  HoldInDoc();
  UpdateData(FALSE);
  if (CWnd* e = GetDlgItem(kFileNames)) GotoDlgCtrl(e);
  // FALSE tells Windows that the focus has already been set; with TRUE it would move to the
  // dialog's default control.
  return FALSE;
}

void CVHistBackupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kFileNames, m_strFileNames);
}

std::int16_t CVHistBackupDlg::BuildBackup(const std::string& fileNames, std::string& cmd) {
  // The text as it stands ("*" gives FI=*); an empty field, no FI= at all.
  const bool none = fileNames.empty();
  // Alternative 1 leaves FI= out and alternative 2 takes the text. The parameter points into
  // fileNames, which stays alive until the command is built.
  const CmdParam p{static_cast<std::int16_t>(none ? 1 : 2), none ? "" : fileNames.c_str()};
  return BuildCommand(GetActionTemplate(ActionId::BackupVolHistory), {&p, 1}, cmd, kRoomMeasuredLater);
}

void CVHistBackupDlg::OnBackup() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return;
  MsgRecord& rec = AppMsgRecord();
  constexpr const char* kMethod = "CVHistBackupDlg::OnShbkPbBackup";
  std::string cmd;
  const std::int16_t built = BuildBackup(m_strFileNames, cmd);
  // Stays failed unless the command is really sent, so a build error and refused names share the
  // exit below, where messages are shown and the dialog stays open with its text.
  short rc = kConvFailed;
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, kMethod, "BuildCommand", built);
    Msgs().RecordIntErr(rec);
  } else if (!HasSpaceInStr(m_strFileNames) || m_strFileNames.empty()) {
    rc = SendVHistAction(kMethod, cmd);
  } else {
    // A blank splits the names into a parameter of their own.
    RecordMsg(rec, kMsgKindError, kBoxRefused, kMsgBadChar);
  }
  if (rc != kConvOk) {
    DisplayRecordedMsgs(rec, kTitleVHist);
    return;
  }
  // Remembered only after the server accepted the backup, and before DestroyWindow, since the
  // member should not be read once the window is gone.
  RegWriteCriteria(kCritFileNames, m_strFileNames.empty() ? "*" : m_strFileNames.c_str());
  DestroyWindow();
}

// ---- the volume history's Delete dialog --------------------------------------------------

namespace {

// Index 6, the dump button, exists only in this table. OnInitDialog accepts remembered types up to
// 5, so a stored "6" comes back as 0.
constexpr int kDeleteRadios[] = {CVHistDeleteDlg::kRadioAll,    CVHistDeleteDlg::kRadioDb,
                                 CVHistDeleteDlg::kRadioExport, CVHistDeleteDlg::kRadioNew,
                                 CVHistDeleteDlg::kRadioReused, CVHistDeleteDlg::kRadioDeleted,
                                 CVHistDeleteDlg::kRadioDump};

}  // namespace

CVHistDeleteDlg::CVHistDeleteDlg(CVrtVHistView* pView)
    : CVHistActionDlg(IDD, kHelp, pView, &CVrtVHistDoc::m_pDeleteDlg),
      m_dt(this, {RowIds(kMonth, kDay, kYear, kHour, kMinute, kDateSpin, kTimeSpin)}) {
  m_dt.RealDatesOnly();  // remembered as criteria
  for (int id : {kMonth, kDay, kYear, kHour, kMinute, kRadioAll, kRadioExport, kRadioNew, kRadioReused, kRadioDeleted,
                 kDelete, kHelp})
    m_helpMap.AddHelpId(id, 0x80000000u + id);
  // 0xEBC is 3772, the id of kRadioDb, and 0xEC1 is 3777, the id of kRadioDump: the help follows
  // what the button means on this server level.
  m_helpMap.AddHelpId(kRadioDb, ServerBelow21() ? 0x80000EC1 : 0x80000EBC);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000FAF);
  for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
  for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
  MapCommand(kDelete, [this] { OnDelete(); });
  Create(IDD, nullptr);
}

BOOL CVHistDeleteDlg::OnInitDialog() {
  CVHistActionDlg::OnInitDialog();
  m_dt.Init();
  if (ServerBelow21()) {
    if (CWnd* c = GetDlgItem(kRadioExport)) c->EnableWindow(FALSE);
    if (CWnd* c = GetDlgItem(kRadioNew)) c->EnableWindow(FALSE);
    if (CWnd* c = GetDlgItem(kRadioDb)) c->SetWindowText("&Database dump volumes");
  }
  std::string type;
  const bool typeRead = RegReadCriteriaText(kCritType, type) == ERROR_SUCCESS;
  m_nType = typeRead ? TypeIndexOf(type, 5) : 0;
  DtValue upTo = ServerNow();
  std::string date, time;
  // A remembered date is used only if a type could be read as well; otherwise the server's date
  // stands. The time is read in either case.
  if (typeRead) {
    RegReadCheckedCriteria(kCritDate, date, kCheckCritDate);
    ParseCritDate(date, upTo);
  }
  RegReadCheckedCriteria(kCritTime, time, kCheckCritTime);
  ParseCritTime(time, upTo);
  UpdateData(FALSE);
  m_dt.SetRow(0, upTo);
  HoldInDoc();
  return TRUE;
}

void CVHistDeleteDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) {
    m_nType = CheckedIndex(this, kDeleteRadios);
  } else {
    CheckIndex(this, kDeleteRadios, m_nType);
  }
}

std::int16_t CVHistDeleteDlg::BuildDelete(const DtValue& upTo, int type, bool below21, std::string& cmd) {
  // Kept in named strings because the parameters below hold only pointers to them until
  // BuildCommand returns.
  const std::string date = FormatCritDate(upTo), time = FormatCritTime(upTo);
  // Alternatives 2 to 8: All, DBBackup, Export, STGNew, STGReuse, STGDelete, DBDump.
  std::int16_t sel = type >= 0 && type <= 6 ? static_cast<std::int16_t>(type + 2) : std::int16_t{2};
  // Index 1 normally gives alternative 3, DBBackup, but 8, DBDump, below level 2.1. Index 6 gives
  // 8 on any level, and an index outside 0 to 6, such as -1 for no button, gives 2, All.
  if (type == 1 && below21) sel = 8;
  const CmdParam params[] = {{1, date.c_str()}, {2, time.c_str()}, {sel, ""}};
  return BuildCommand(GetActionTemplate(ActionId::DeleteVolHistory), params, cmd);
}

void CVHistDeleteDlg::OnDelete() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return;
  DtValue upTo;
  int bad = -1;
  // The date rows are outside DoDataExchange, so they are read and checked here; bad receives the
  // field to be named in the range message.
  if (!m_dt.GetRow(0, upTo, &bad)) {
    m_dt.ShowFieldRange(0, bad, kTitleVHist);
    return;
  }
  MsgRecord& rec = AppMsgRecord();
  constexpr const char* kMethod = "CVHistDeleteDlg::OnShdePbDelete";
  std::string cmd;
  const std::int16_t built = BuildDelete(upTo, m_nType, ServerBelow21(), cmd);
  short rc = kConvFailed;
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, kMethod, "BuildCommand", built);
    Msgs().RecordIntErr(rec);
  } else {
    rc = SendVHistAction(kMethod, cmd);
  }
  if (rc != kConvOk) {
    DisplayRecordedMsgs(rec, kTitleVHist);
    return;
  }
  // The choices are remembered only after a successful delete, so a failed one leaves the previous
  // values for the next opening.
  RegWriteCriteria(kCritType, m_nType <= 0 ? "*" : std::to_string(m_nType).c_str());
  RegWriteCriteria(kCritDate, FormatCritDate(upTo).c_str());
  RegWriteCriteria(kCritTime, FormatCritTime(upTo).c_str());
  // Copied to a local because destroying the window can end this object's life, and the refresh
  // has to wait until the dialog is closed.
  CVrtVHistView* view = m_pView;
  DestroyWindow();
  if (view != nullptr) view->RefreshObject();
}
