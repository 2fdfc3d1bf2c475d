/*
 * Runs the dialogs on storage pool volumes: Include, Delete, Move Data, Audit, Restore and Add.
 * Most fill themselves from server queries as they open and keep the outcome in m_nQueryResult,
 * where anything but 0 means failure. On OK they copy the controls into members, build a command
 * and send it; Delete, Move Data and Audit do so once for each chosen volume. Include sends no
 * command but stores its criteria and refreshes the view. Failures are recorded in the shared
 * AppMsgRecord and then displayed, so recording must come before displaying.
 */
#include "kinds/pool/spvdlgs.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "client/sheetbase.h"
#include "kinds/pool/spvview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::spv;

namespace {

// Shown when a field that must be filled is empty: pool or volume in Include and in Add.
constexpr unsigned kMsgRequired = 8052;
constexpr unsigned kMsgOpenFailed = 8020, kMsgCloseFailed = 8083;
constexpr std::uint32_t kBoxRetryCancel = 0x20202;
// What a move or audit refused with code 21 adds to the server's own text.
constexpr char kReturnCode21[] = "KWS5102I Return code 21.";

// True for a server older than 2.1.0.0. For such a server Include hides its access and status
// lists, and Add keeps the offsite button and the location disabled.
bool Below21() { return vrt::list::ServerBelow(2, 1, 0, 0); }

// An id the dialog does not have is passed over, so one list can serve templates that differ.
void Hide(CWnd* dlg, std::initializer_list<int> ids) {
  for (int id : ids) {
    if (CWnd* c = dlg->GetDlgItem(id)) c->ShowWindow(SW_HIDE);
  }
}

// Gives null both when the control is absent and when it is of another class, so callers test the
// result before use.
CListBox* ListBoxOf(const CWnd* dlg, int id) { return dynamic_cast<CListBox*>(dlg->GetDlgItem(id)); }
CComboBox* ComboOf(const CWnd* dlg, int id) { return dynamic_cast<CComboBox*>(dlg->GetDlgItem(id)); }

// Records the message and moves the focus to the empty field, but shows nothing: the caller has to
// call DisplayRecordedMsgs afterwards.
void RecordRequired(CWnd* dlg, int focusId) {
  RecordMsg(AppMsgRecord(), kMsgKindError, kBoxStyleWarning, kMsgRequired);
  if (CWnd* c = dlg->GetDlgItem(focusId)) c->SetFocus();
}

}  // namespace

// ---- Include --------------------------------------------------------------------

CSPVIncludeDlg::CSPVIncludeDlg(CVrtSPVView* pView)
    : CVrtIncludeDlg(IDD, nullptr, kHelpButton, pView), m_pView(pView) {
  // A control's help number is its own id with the top bit set. OK and Cancel have the same ids in
  // every dialog, so below they get numbers of their own instead.
  for (int id : {kEditVolume, kComboPool, kComboDevClass, kAccessList, kStatusList}) {
    m_helpMap.AddHelpId(id, 0x80000000u + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x80000000u + 3357);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 3359);
  m_helpMap.AddHelpId(kHelpButton, 0x80000000u + 3289);
  m_helpMap.AddHelpId(kApply, 0x103E9);
  // EN_UPDATE arrives before the changed text is drawn, so a refused character need not appear
  // first. Each field has its own last text for the check to compare with; sharing one would mix
  // up the fields.
  MapControl(EN_UPDATE, kEditVolume, [this] { grValidateEF(this, kEditVolume, 0, m_strLastVolume, kCheckNoSpace); });
  // CBN_EDITUPDATE comes from typing in the edit part, not from a pick in the list, so names
  // supplied by the server are not checked.
  MapControl(CBN_EDITUPDATE, kComboPool,
             [this] { grValidateEF(this, kComboPool, kCtrlComboEdit, m_strLastPool, kCheckInclude); });
  MapControl(CBN_EDITUPDATE, kComboDevClass,
             [this] { grValidateEF(this, kComboDevClass, kCtrlComboEdit, m_strLastDevClass, kCheckInclude); });
  MapCommand(kApply, [this] { OnApply(); });
  // Creating the window runs OnInitDialog at once, with its queries and stored criteria, so the
  // help ids and handlers have to be in place before this line.
  Create(IDD, nullptr);
}

// The access and status lists are not exchanged here; Register reads them straight from their list
// boxes.
void CSPVIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditVolume, m_strVolume);
  DDX_Text(pDX, kComboPool, m_strPool);
  DDX_Text(pDX, kComboDevClass, m_strDevClass);
  // The names are cut to kMaxName just on the way in, and in the members alone: the controls go on
  // showing what was typed.
  if (pDX->m_bSaveAndValidate) {
    m_strPool = m_strPool.substr(0, kMaxName);
    m_strDevClass = m_strDevClass.substr(0, kMaxName);
  }
}

// Fills the device class list, then the pool list, and returns 0 or 8. When the first query fails
// the second is not sent, and the pool list stays empty.
std::uint16_t CSPVIncludeDlg::serverCmd() {
  CComboBox* pools = ComboOf(this, kComboPool);
  CComboBox* classes = ComboOf(this, kComboDevClass);
  // The control is looked up before the query and captured by value. Should the template lack it,
  // the rows are still read and simply dropped.
  CVrtListFillCB dcFill(FillNames::EveryRow, [classes](const std::string& n) {
    if (classes != nullptr) classes->AddString(n.c_str());
  });
  CVrtListFillCB poolFill(FillNames::EveryRow, [pools](const std::string& n) {
    if (pools != nullptr) pools->AddString(n.c_str());
  });
  const CmdParam dcParams[] = {{1, "*"}, {1, nullptr}};
  short rc = RunSingleQuery("CSPVIncludeDlg::serverCmd", QueryId::DevClassNames, dcParams, &dcFill);
  if (rc != kConvOk) return 8;
  // The second parameter is chosen for servers from 2.1 on and left out, with alternative 0, for
  // older ones.
  const CmdParam poolParams[] = {{1, "*"}, {static_cast<std::int16_t>(Below21() ? 0 : 1), nullptr}, {1, nullptr}};
  rc = RunSingleQuery("CSPVIncludeDlg::serverCmd", QueryId::StgPoolList, poolParams, &poolFill);
  return rc == kConvOk ? 0 : 8;
}

// Splits what ChosenList has joined. An empty part in the middle is kept, so "A,,B" gives "A", ""
// and "B", while a comma at the end adds nothing: "A," gives just "A". Empty text gives no parts.
// Callers have to skip the empty ones.
std::vector<std::string> CSPVIncludeDlg::ParseString(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t comma = text.find(',', from);
    if (comma == std::string::npos) {
      parts.push_back(text.substr(from));
      break;
    }
    parts.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return parts;
}

// Turns the selection into the stored text. With three entries A, B and C, choosing A and C gives
// "A,C"; choosing none or all three gives "*", since neither narrows the listing. An empty list
// gives "*" as well.
std::string CSPVIncludeDlg::ChosenList(const std::vector<std::string>& entries, const std::vector<bool>& chosen) {
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < entries.size() && i < chosen.size(); ++i) {
    if (!chosen[i]) continue;
    // The count is raised for each chosen entry, so the comma goes before every one but the first,
    // and the same count is compared with the list's size at the end.
    if (n++ > 0) out.push_back(',');
    out.append(entries[i]);
  }
  return n == 0 || n == entries.size() ? std::string("*") : out;
}

BOOL CSPVIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  // The query comes before the criteria are read. On failure the dialog stops here with
  // m_nQueryResult set, which tells the opener not to go on, and neither lists nor criteria are
  // filled.
  m_nQueryResult = serverCmd();
  if (m_nQueryResult != 0) {
    MsgRecord& rec = AppMsgRecord();
    LogFailure(rec, TRACE_SRC, "CSPVIncludeDlg::OnInitDialog", "SendServerCmd", m_nQueryResult);
    DisplayRecordedMsgs(this, rec, kTitleNone);
    return FALSE;
  }
  if (Below21()) {
    Hide(this, {kAccessLabel, kStatusLabel, kAccessList, kStatusList});
  } else {
    // Fills a list with its fixed words and selects those stored by an earlier Register. The words
    // go in first, because the stored parts are looked up among the entries.
    const auto fill = [this](int listId, std::span<const std::string_view> words, UINT crit) {
      CListBox* list = ListBoxOf(this, listId);
      if (list == nullptr) return;
      for (std::string_view w : words) list->AddString(std::string(w));
      std::string stored;
      // No stored value and "*" both leave the list without a selection. Register writes that back
      // as "*", so the meaning survives opening and confirming the dialog unchanged.
      if (RegReadCriteriaText(crit, stored) != 0 || stored.empty() || stored == "*") return;
      for (const std::string& part : ParseString(stored)) {
        if (part.empty()) continue;
        // FindString starts at the top with -1 and accepts an entry that merely begins with the
        // text. A new word in the table should therefore not begin with a whole word that may be
        // stored for another entry.
        const int at = list->FindString(-1, part);
        if (at >= 0) list->SetSel(at, TRUE);
      }
    };
    fill(kAccessList, kAccessWords, kCritAccess);
    fill(kStatusList, kStatusWords, kCritStatus);
  }
  RegReadCheckedCriteria(kCritPool, m_strPool, kCheckInclude);
  RegReadCheckedCriteria(kCritVolume, m_strVolume, kCheckNoSpace);
  RegReadCheckedCriteria(kCritDevClass, m_strDevClass, kCheckInclude);
  // The last accepted texts start out equal to the fields, so the first keystroke is compared with
  // what is really shown and not with an empty text.
  m_strLastPool = m_strPool;
  m_strLastVolume = m_strVolume;
  m_strLastDevClass = m_strDevClass;
  HoldInDoc();
  return FALSE;
}

// Stores the criteria and refreshes the view. Returns 8 without storing anything when the pool or
// the volume is empty, and 0 when done.
std::int16_t CSPVIncludeDlg::Register() {
  CWaitCursor wait;
  UpdateData(TRUE);
  if (m_strPool.empty() || m_strVolume.empty()) {
    // When both fields are empty the pool gets the focus.
    RecordRequired(this, m_strPool.empty() ? kComboPool : kEditVolume);
    DisplayRecordedMsgs(this, AppMsgRecord(), kTitleInclude);
    return 8;
  }
  // An empty device class is no error but means all of them; the "*" is also put into the control
  // so that the user sees what is being used.
  if (m_strDevClass.empty()) {
    m_strDevClass.assign(1, '*');
    SetDlgItemText(kComboDevClass, m_strDevClass);
  }
  RegWriteCriteria(kCritPool, m_strPool.c_str());
  RegWriteCriteria(kCritVolume, m_strVolume.c_str());
  RegWriteCriteria(kCritDevClass, m_strDevClass.c_str());
  // For an older server the lists are hidden and hold no entries, so the stored access and status
  // are left as they are instead of being overwritten with "*".
  if (!Below21()) {
    for (const auto& [listId, crit] : {std::pair{kAccessList, kCritAccess}, std::pair{kStatusList, kCritStatus}}) {
      CListBox* list = ListBoxOf(this, listId);
      std::vector<std::string> entries;
      std::vector<bool> chosen;
      for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        entries.push_back(list->GetText(i));
        // GetSel returns a negative value on error, which is not 0; the comparison keeps such an
        // entry from counting as chosen.
        chosen.push_back(list->GetSel(i) > 0);
      }
      RegWriteCriteria(crit, ChosenList(entries, chosen).c_str());
    }
  }
  // The refresh has to follow the last write, so that a listing made from the stored criteria sees
  // the new set and not a mixture.
  if (m_pView != nullptr) m_pView->RefreshObject();
  return 0;
}

// Makes the present pool and device class the texts that the next keystroke check compares with.
void CSPVIncludeDlg::KeepTyped() {
  m_strLastPool = m_strPool;
  m_strLastDevClass = m_strDevClass;
}

// ---- Delete ---------------------------------------------------------------------

CSPVDeleteDlg::CSPVDeleteDlg(CVrtSPVView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrVolumes, kStrDeleteCaption), m_pView(pView) {}

CVrtListView* CSPVDeleteDlg::ListView() const { return m_pView; }

BOOL CSPVDeleteDlg::OnInitDialog() {
  CVrtListDelDlg::OnInitDialog();
  // Done after the base class has set up the window, since the control it shows does not exist
  // earlier.
  ShowDiscardData(TRUE);
  return FALSE;
}

// The chosen names are copied out of the list first, and both callbacks then find theirs by index.
// The base class's OnOK follows whatever SendPerEntry returned, whereas SendForEach below leaves
// its dialog open after a failure.
void CSPVDeleteDlg::OnOK() {
  CWaitCursor wait;
  UpdateData(TRUE);
  std::vector<std::string> entries;
  if (CListBox* list = GetList()) {
    for (int i : list->GetSelItems()) entries.push_back(list->GetText(i));
  }
  PerEntrySend send;
  send.build = [&](std::size_t i, std::string& cmd) { return EntryCommand(entries[i], cmd); };
  send.processObject = [&](std::size_t i) { return entries[i]; };
  SendPerEntry(nullptr, entries.size(), Method(), kTitleDelete, send);
  CVrtDelDlg::OnOK();
}

// Builds the command for one volume; for a plain name VOL1 without the discard box it is "Delete
// Volume VOL1 DiscardData=NO". BuildString appends to the text already there, so the order of the
// lines is the order of the command.
short CSPVDeleteDlg::EntryCommand(const std::string& volume, std::string& cmd) {
  // The fixed text, the name and the discard choice, nothing after it.
  cmd = "Delete Volume ";
  BuildString(volume, cmd);
  cmd += m_bDiscardData ? " DiscardData=YES" : " DiscardData=NO";
  // Measured at the end, when the text is complete. The result goes back to SendPerEntry as this
  // entry's outcome.
  return CheckCommandLength(Method(), cmd, kMsgOneObjectTooLong);
}

// ---- the volumes of Move Data, Audit and the content listing -----------------------

CSPVVolumesDlg::CSPVVolumesDlg(UINT tmpl, int helpButton, int listId, CVrtSPVView* pView)
    : CVrtHelpDialog(tmpl, nullptr, helpButton), m_pView(pView), m_listId(listId) {}

void CSPVVolumesDlg::FillVolumes() {
  CListBox* list = ListBoxOf(this, m_listId);
  if (list == nullptr || m_pView == nullptr) return;
  for (const std::string& name : m_pView->SelectedRowNames()) list->AddString(name);
  // An index of -1 selects every entry, so pressing OK straight away acts on all the rows that
  // were selected in the view. The user can then deselect some.
  list->SetSel(-1, TRUE);
}

// Returns copies in list order, which stay valid after the dialog has closed. The result is empty
// when the list is missing or nothing in it is selected.
std::vector<std::string> CSPVVolumesDlg::ChosenVolumes() const {
  std::vector<std::string> out;
  if (CListBox* list = ListBoxOf(this, m_listId)) {
    for (int i : list->GetSelItems()) out.push_back(list->GetText(i));
  }
  return out;
}

// Sends the command that build makes for each chosen volume. Move Data and Audit share it and
// differ in their builder, their title and the extra note for return code 21. The callbacks refer
// to local variables, which works because SendPerEntry is finished with them when it returns.
void CSPVVolumesDlg::SendForEach(const char* method, unsigned title,
                                 const std::function<short(const std::string&, std::string&)>& build,
                                 bool returnCode21Note) {
  const std::vector<std::string> volumes = ChosenVolumes();
  // With nothing selected the dialog closes as after a success, and no command is sent.
  if (volumes.empty()) {
    CDialog::OnOK();
    return;
  }
  PerEntrySend send;
  // Turned off for these commands: a volume that no longer exists has been neither moved nor
  // audited, so it must not pass as done.
  send.goneIsDone = false;
  send.build = [&](std::size_t i, std::string& cmd) { return build(volumes[i], cmd); };
  send.processObject = [&](std::size_t i) { return volumes[i]; };
  if (returnCode21Note) {
    // The server's own text stays; the note says what the code means.
    send.refused = [](MsgRecord& rec) {
      // The note is appended to the recorded text for code 21 alone; refusals with another code
      // keep just the server's words.
      if (rec.serverRc == 21) MsgListAppend(rec.pool, rec.recorded, kReturnCode21, std::strlen(kReturnCode21));
    };
  }
  // The dialog closes when the result is 0. Otherwise it stays open with its selection, and the
  // user can change it and try again.
  if (SendPerEntry(nullptr, volumes.size(), method, title, send) == 0) CDialog::OnOK();
}

// ---- Move Data ------------------------------------------------------------------

CSPVMoveDlg::CSPVMoveDlg(CVrtSPVView* pView) : CSPVVolumesDlg(IDD, kHelpButton, kList, pView) {
  m_helpMap.AddHelpId(kList, 0x80000000u + kList);
  m_helpMap.AddHelpId(kPool, 0x80000000u + kPool);
  m_helpMap.AddHelpId(IDOK, 0x80000000u + 662);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 3359);
  m_helpMap.AddHelpId(kHelpButton, 0x80000000u + 3289);
}

void CSPVMoveDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kPool, m_strPool);
}

// Offers every pool as a target by asking for "*" and leaving the other two parameters out.
// Returns 0 or 8, which OnInitDialog keeps in m_nQueryResult.
std::uint16_t CSPVMoveDlg::serverCmd() {
  CComboBox* pools = ComboOf(this, kPool);
  CVrtListFillCB fill(FillNames::EveryRow, [pools](const std::string& n) {
    if (pools != nullptr) pools->AddString(n.c_str());
  });
  const CmdParam params[] = {{1, "*"}, {0, nullptr}, {0, nullptr}};
  return RunSingleQuery("CSPVMoveDlg::serverCmd", QueryId::StgPoolList, params, &fill, NoMatch::Fails, 2) == kConvOk
             ? 0
             : 8;
}

BOOL CSPVMoveDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  // The volumes come from the view and not from the server, so they are listed even if the pool
  // query below fails.
  FillVolumes();
  m_nQueryResult = serverCmd();
  if (m_nQueryResult != 0) {
    MsgRecord& rec = AppMsgRecord();
    LogFailure(rec, TRACE_SRC, "CSPVMoveDlg::OnInitDialog", "SendServerCmd", m_nQueryResult);
    DisplayRecordedMsgs(nullptr, rec, kTitleNone);
  }
  return FALSE;
}

void CSPVMoveDlg::OnOK() {
  CWaitCursor wait;
  UpdateData(TRUE);
  // The lambda refers to this copy, so each command of the run names the same target pool.
  const std::string pool = m_strPool;
  SendForEach(
      "CSPVMoveDlg::OnOK", kTitleMove,
      [&pool](const std::string& volume, std::string& cmd) -> short {
        // The name, then the target pool when one is chosen; nothing after.
        cmd = "Move Data ";
        BuildString(volume, cmd);
        // Without a chosen pool the parameter is left out altogether, and the server decides where
        // the data goes.
        if (!pool.empty()) BuildStringCmd(pool, cmd, "Stgpool");
        return CheckCommandLength("CSPVMoveDlg::OnOK", cmd);
      },
      true);
}

// ---- Audit ----------------------------------------------------------------------

CSPVAuditDlg::CSPVAuditDlg(CVrtSPVView* pView) : CSPVVolumesDlg(IDD, kHelpButton, kList, pView) {
  // Help numbers follow the control ids, as in the Include dialog; OK and Cancel are again given
  // their own.
  for (int id : {kList, kFix, kSpanning, kSummary, kEach, kHelpButton}) {
    m_helpMap.AddHelpId(id, 0x80000000u + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x80000000u + 660);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 3359);
}

void CSPVAuditDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kFix, m_bFix);
  DDX_Check(pDX, kSpanning, m_bSpanning);
  // Names the first button of the group, so m_nRecord is 0 for kSummary and counts up along the
  // group from there.
  DDX_Radio(pDX, kSummary, m_nRecord);
}

BOOL CSPVAuditDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  FillVolumes();
  return FALSE;
}

void CSPVAuditDlg::OnOK() {
  CWaitCursor wait;
  UpdateData(TRUE);
  // These numbers choose an alternative of each command parameter, counted from 1, and are worked
  // out once for all the volumes. The second runs the other way from the first: a checked kFix
  // gives 2, but a checked kSpanning gives 1. The third is 2 for the summary button and 1
  // otherwise.
  const std::int16_t fix = m_bFix ? 2 : 1;
  const std::int16_t skip = m_bSpanning ? 1 : 2;
  const std::int16_t quiet = m_nRecord == 0 ? 2 : 1;
  SendForEach(
      "CSPVAuditDlg::OnOK", kTitleAudit,
      [&](const std::string& volume, std::string& cmd) -> short {
        // The parameter holds a pointer into volume, so the command must be built while that
        // string lives, as it does here. The other three are pure choices and carry no text.
        const CmdParam params[] = {{1, volume.c_str()}, {fix, nullptr}, {skip, nullptr}, {quiet, nullptr}};
        return BuildMeasuredCommand("CSPVAuditDlg::OnOK", GetActionTemplate(ActionId::AuditVolume), params, cmd);
      },
      false);
}

// ---- Restore ------------------------------------------------------------------

namespace rs = vrt::pool::rsids;

CSPVRestoreDlg::CSPVRestoreDlg(CWnd* pParent, const std::string& volume, int item, CVrtSPVView* pView)
    : CSPOpDlg(rs::kDlg, volume, item, pView, rs::kProc, rs::kProcSpin, rs::kHelp) {
  (void)pParent;
  // The template has to be known before CreateOp makes the window from it. Registering it here
  // frees the dialog from depending on the pools window's resources having been set up.
  RegisterRestoreTemplate();
  CreateOp(rs::kDlg);
  for (int id : {rs::kPreview, rs::kName, rs::kProc, rs::kCopyPool, rs::kNewPool}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 663);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(rs::kHelp, kHelpCtlBase + 3289);
}

BOOL CSPVRestoreDlg::OnInitDialog() {
  const BOOL rc = CSPOpDlg::OnInitDialog();
  // Replaces the label after the base class has run. The text reaches the screen with the
  // UpdateData(FALSE) in OpenSPVRestoreDlg.
  m_strLabel = AfxLoadString(431);
  return rc;
}

void CSPVRestoreDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, rs::kName, m_strName);
  DDX_Text(pDX, rs::kNameLabel, m_strLabel);
  // The process count goes to the control but is not read back here; OnOK gets it through
  // MaxProcess instead.
  if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, rs::kProc, m_nMaxProcess);
}

// Fills the new pool list and then the copy pool list. The first failure ends it and its code is
// returned.
std::uint16_t CSPVRestoreDlg::serverCmd() {
  const std::uint16_t rc = QueryPools("CSPVRestoreDlg::serverCmd", 2, rs::kNewPool);
  if (rc != 0) return rc;
  return QueryPools("CSPVRestoreDlg::serverCmd", 3, rs::kCopyPool);
}

void CSPVRestoreDlg::OnOK() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  // The choices are read straight from the controls, with no UpdateData. The strings are locals
  // because the parameters below merely point at their text, and they must live until the command
  // is built.
  const std::string copy = Chosen(rs::kCopyPool), fresh = Chosen(rs::kNewPool);
  const std::string proc = MaxProcess();
  const CmdParam params[] = {
      {1, m_strName.c_str()},
      {static_cast<std::int16_t>(copy.empty() ? 0 : 1), copy.c_str()},
      {static_cast<std::int16_t>(fresh.empty() ? 0 : 1), fresh.c_str()},
      {1, proc.c_str()},
      {static_cast<std::int16_t>(IsDlgButtonChecked(rs::kPreview) == BST_CHECKED ? 2 : 1), nullptr}};
  std::string cmd;
  // Nothing has been sent when building fails; the message is shown and the dialog stays open with
  // its choices.
  if (BuildMeasuredCommand("CSPVRestoreDlg::OnOK", GetActionTemplate(ActionId::RestoreVolume), params, cmd) !=
      kConvOk) {
    DisplayRecordedMsgs(this, rec, kTitle);
    return;
  }
  SendOp("CSPVRestoreDlg::OnOK", cmd, kTitle);
}

// Returns the opened dialog, or null when its queries failed. The constructor has already made the
// window and run the queries, so the result is there to be tested right away.
CSPVRestoreDlg* OpenSPVRestoreDlg(CVrtSPVView* view, const std::string& volume, int item) {
  auto* dlg = new CSPVRestoreDlg(nullptr, volume, item, view);
  if (!KeepOpenedDialog(dlg, static_cast<short>(dlg->m_nQueryResult), view)) return nullptr;
  dlg->UpdateData(FALSE);
  if (CWnd* c = dlg->GetDlgItem(rs::kCopyPool)) c->SetFocus();
  // The name comes from the member and the ending from the string table, so VOL1 gives "VOL1 -
  // Restore". All is filled in before the window is shown.
  dlg->SetWindowText(dlg->m_strName + AfxLoadString(364));
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

// ---- Add ------------------------------------------------------------------------

namespace {
constexpr UINT kStrAddVolume = 318;
// The Define Volume access selectors of the dialog's buttons (no Destroyed).
constexpr std::int16_t kAddAccessSelectors[] = {1, 2, 3, 5};
}  // namespace

CSPVAddDlg::CSPVAddDlg(CWnd* pParent, const std::string& model, int item, CVrtSPVView* pView)
    : CSPOpDlg(IDD, model, item, pView, 0, 0, kHelpButton), m_strVolume(model), m_strModel(model) {
  (void)pParent;
  // The handlers are mapped before CreateOp, which makes the window and with it runs the queries.
  MapControl(EN_CHANGE, kVolume, [this] { grValidateEF(this, kVolume, 1, m_strLastVolume, kCheckNoSpace); });
  // A picked pool decides whether the location fields apply, so each new pick asks the server for
  // the pool's device class.
  MapControl(CBN_SELCHANGE, kPool, [this] { QueryStgPool(); });
  CreateOp(IDD);
  for (int id : {kPool, kVolume, 3892, 3893, 3894, kOffsite, kLocation, kHelpButton}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x80000FC3);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000FBF);
}

void CSPVAddDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kLocation, m_strLocation);
  // The location is cut to 255 characters when read from the control, before OnOK puts quotes
  // around it.
  if (pDX->m_bSaveAndValidate) m_strLocation = m_strLocation.substr(0, 255);
  DDX_Radio(pDX, kReadWrite, m_nAccess);
  DDX_Text(pDX, kVolume, m_strVolume);
}

// With a model volume its details are read first, then the pool names; without one only the pools
// are asked for. Either failure gives 8.
std::uint16_t CSPVAddDlg::serverCmd() {
  if (!m_strModel.empty()) {
    CVrtSheetRowCB model([this](const RespRow& r) {
      // Only the model itself.
      const char* v = r.Text(0);
      // Rows of other volumes are ignored. The comparison disregards case, and the name is then
      // taken over in the server's spelling.
      if (v == nullptr || strcasecmp(v, m_strModel.c_str()) != 0) return;
      m_strVolume = v;
      if (const char* p = r.Text(1)) m_strModelPool = p;
      std::uint32_t code = 0;
      // Codes 0 to 3 are the positions of the four buttons. A higher one has no button and becomes
      // -1, so none is checked, and OnOK then leaves the access parameter out.
      if (r.Unsigned(8, code)) m_nAccess = code <= 3 ? static_cast<int>(code) : -1;
      if (!Below21()) {
        const char* loc = r.Text(23);
        m_strLocation = loc != nullptr ? loc : "";
      }
    });
    const CmdParam params[] = {{0, nullptr}, {0, nullptr}, {1, m_strModel.c_str()},
                               {0, nullptr}, {0, nullptr}, {1, nullptr}};
    if (RunSingleQuery("CSPVAddDlg::serverCmd", QueryId::VolumeDetail, params, &model) != kConvOk) return 8;
  }
  CComboBox* pools = Combo(kPool);
  CVrtListFillCB fill(FillNames::EveryRow, [pools](const std::string& n) {
    if (pools != nullptr) pools->AddString(n.c_str());
  });
  // Every pool: "Query StgPool" with both parameters left out.
  const CmdParam poolParams[] = {{0, nullptr}, {0, nullptr}};
  return RunSingleQuery("CSPVAddDlg::serverCmd", QueryId::StgPoolNamesByType, poolParams, &fill) == kConvOk ? 0 : 8;
}

BOOL CSPVAddDlg::OnInitDialog() {
  const BOOL rc = CSPOpDlg::OnInitDialog();
  // For an older server these stay disabled for good, because QueryStgPool returns before it could
  // enable them.
  if (Below21()) {
    for (int id : {kOffsite, kLocLabel, kLocation}) {
      if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
    }
  }
  m_strLastVolume = m_strVolume;
  return rc;
}

// Does nothing when there is no model or its pool is unknown.
void CSPVAddDlg::SelectModelPool() {
  CComboBox* pools = Combo(kPool);
  if (m_strModelPool.empty() || pools == nullptr) return;
  // Selecting from code sends no CBN_SELCHANGE, so the handler has to be called by hand. Otherwise
  // the location fields would not match the preselected pool.
  if (pools->SelectString(-1, m_strModelPool.c_str()) >= 0) QueryStgPool();
}

// Finds out whether the chosen pool is sequential and enables the offsite and location controls to
// match. When the query fails, the message is shown and the earlier device class and state remain.
void CSPVAddDlg::QueryStgPool() {
  if (Below21()) return;
  m_strPool = Chosen(kPool);
  if (m_strPool.empty()) return;
  MsgRecord& rec = AppMsgRecord();
  std::string devClass;
  bool absent = false;
  CVrtSheetRowCB cb([&](const RespRow& r) {
    const char* dc = r.Text(0);
    if (dc == nullptr) {
      // A row without a device class counts as a failure even if the query itself went well, and
      // is logged separately below.
      absent = true;
    } else {
      devClass = dc;
    }
  });
  std::string cmd = "Query StgPool ";
  BuildString(m_strPool, cmd);
  cmd += ' ';
  // Just one field is asked for, which is why the callback reads position 0.
  static const FieldId kClassField[] = {406, 0};
  QueryOptions opt;
  if (RunQueryCommand("CSPVAddDlg::QueryStgPool", cmd, kClassField, &cb, opt) != kConvOk || absent) {
    if (absent) LogFailure(rec, TRACE_SRC, "CVrtSPVAddAccessCB::dataCallback", "dataCallback", 0);
    DisplayRecordedMsgs(this, rec, kTitle);
    return;
  }
  m_strDevClass = devClass;
  // Random or sequential by the class's access strategy; a class the list
  // does not know is judged by its name.
  const auto* view = dynamic_cast<CVrtSPVView*>(m_pView);
  const CVrtSPVDoc* doc = view != nullptr ? view->GetSPVDoc() : nullptr;
  const CVrtDCEntry* e = doc != nullptr ? doc->DevClasses().Find(devClass) : nullptr;
  // Each step above may give null, and then the name decides: "DISK" counts as random and any
  // other name as sequential.
  m_bSequential = e != nullptr ? !e->IsRandom() : devClass != "DISK";
  for (int id : {kOffsite, kLocLabel, kLocation}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(m_bSequential ? TRUE : FALSE);
  }
}

void CSPVAddDlg::OnOK() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  UpdateData(TRUE);
  // Read again here because QueryStgPool returns before storing the pool when the server is older
  // than 2.1.
  m_strPool = Chosen(kPool);
  if (m_strPool.empty() || m_strVolume.empty()) {
    RecordRequired(this, m_strPool.empty() ? kPool : kVolume);
    DisplayRecordedMsgs(this, rec, kTitle);
    BringWindowToTop();
    return;
  }
  // A disabled field can still hold text, for instance from the model volume. The location is
  // therefore sent just for a sequential pool on a server that knows it.
  const bool withLocation = !Below21() && m_bSequential && !m_strLocation.empty();
  // Quoted whole: a blank stays in the one value.
  const std::string location = withLocation ? QuoteValue(m_strLocation) : std::string();
  const CmdParam params[] = {
      {1, m_strPool.c_str()},
      {1, m_strVolume.c_str()},
      m_nAccess >= 0 && m_nAccess <= 3 ? CmdParam{kAddAccessSelectors[m_nAccess], nullptr} : CmdParam{0, nullptr},
      withLocation ? CmdParam{1, location.c_str()} : CmdParam{0, nullptr}};
  std::string cmd;
  if (BuildMeasuredCommand("CSPVAddDlg::OnOK", GetActionTemplate(ActionId::DefineVolume), params, cmd) != kConvOk) {
    DisplayRecordedMsgs(this, rec, kTitle);
    BringWindowToTop();
    return;
  }
  // On failure the dialog stays as it is and comes to the front, so the entries can be corrected
  // and sent again.
  const short rc = SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, "CSPVAddDlg::OnOK", "SendAndReadServerCmd", rc);
    DisplayRecordedMsgs(this, rec, kTitle);
    BringWindowToTop();
    return;
  }
  // Copied beforehand, because the dialog object may be gone after DestroyWindow and its members
  // must not be read then. The refresh comes last and shows the new volume.
  CVrtListView* view = m_pView;
  EndDialog(IDOK);
  DestroyWindow();
  if (view != nullptr) view->RefreshObject();
}

// Opens one dialog for each selected volume, with that volume as its model, or a single empty one
// when nothing is selected. Nothing opens if AskManySelected returns false.
void OpenSPVAddDlgs(CVrtSPVView* view) {
  CWaitCursor wait;
  if (view == nullptr || !view->AskManySelected()) return;
  const auto open = [view](const std::string& model, int item) {
    auto* dlg = new CSPVAddDlg(nullptr, model, item, view);
    // A failed query ends this one dialog; the loop below goes on with the next volume.
    if (!KeepOpenedDialog(dlg, static_cast<short>(dlg->m_nQueryResult), view)) return;
    dlg->UpdateData(FALSE);
    // After UpdateData, since the pool list is not part of the data exchange and has to be set
    // separately.
    dlg->SelectModelPool();
    if (CWnd* c = dlg->GetDlgItem(CSPVAddDlg::kPool)) c->SetFocus();
    dlg->SetWindowText(AfxLoadString(kStrAddVolume));
    dlg->ShowWindow(SW_SHOW);
  };
  const std::vector<int> items = view->SelectedItems();
  if (items.empty()) {
    open(std::string(), 0);
    return;
  }
  for (int item : items) {
    // An item that has no row any more is skipped.
    if (const CVrtRow* r = view->RowOfItem(item)) open(r->Text(kColVolume), item);
  }
}
