/*
 * Runs the backup and restore dialogs of a storage pool, two modeless windows over one shared
 * base. Creating the window runs OnInitDialog, which calls the derived serverCmd to fill the pool
 * lists and keeps the result in m_nQueryResult. The opening functions read that result and show
 * the dialog only if it may stay. OnOK turns the fields into a command, and SendOp sends it and
 * closes the window on success. A closed dialog deletes itself, so nothing may use it after
 * DestroyWindow.
 */
#include "kinds/pool/spbkrs.h"

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/sheetbase.h"
#include "client/vrtdoc.h"
#include "client/vrtview.h"
#include "kinds/pool/dcentry.h"
#include "kinds/pool/spview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/spin.h"
#include "session/trace.h"

using namespace vrt::pool;
namespace rs = vrt::pool::rsids;

namespace {
constexpr unsigned kMsgNoCopyPool = 8081, kMsgRequired = 8052;
constexpr std::uint32_t kBoxContinueCancel = 0x20103;
}  // namespace

// ---- the shared part ------------------------------------------------------------

CSPOpDlg::CSPOpDlg(UINT tmpl, const std::string& name, int item, CVrtListView* pView, int procEdit, int procSpin,
                   int helpButton)
    : CVrtHelpDialog(tmpl, nullptr, helpButton),
      m_strName(name),
      m_pView(pView),
      m_nItem(item),
      m_procEdit(procEdit),
      m_procSpin(procSpin) {
  MapControl(EN_CHANGE, static_cast<UINT>(procEdit), [this] {
    // Changes made while the window is still being built are ignored; CreateOp arms the check once
    // Create has returned.
    if (m_bArmed != 0) grValidateEF(this, m_procEdit, 0, m_strLastProcess, vrt::kCheckNumRange, 1, 999);
  });
}

// The list window deletes the dialogs still open when it closes.
CSPOpDlg::~CSPOpDlg() {
  if (GetSafeHwnd() != nullptr) {
    // Must be set before DestroyWindow, which leads to PostNcDestroy; without the flag the object
    // would be deleted a second time there.
    m_bDeleting = true;
    DestroyWindow();
  }
}

// Called from the derived constructors and not from the base one, because Create runs OnInitDialog
// before it returns. That calls serverCmd and the data exchange, and during the base constructor
// those calls could not reach the derived overrides.
void CSPOpDlg::CreateOp(UINT tmpl) {
  Create(tmpl, nullptr);
  m_bArmed = 1;
}

BOOL CSPOpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(m_procSpin))) s->SetRange(1, 999);
  // Set before serverCmd, since QueryPools may clear it to keep an error the user has already
  // answered from being shown again.
  m_bShowErrors = 1;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  // The result is only stored here. The window still gets created, and ShowOp decides from
  // m_nQueryResult whether the dialog is kept.
  m_nQueryResult = serverCmd();
  if (m_nQueryResult != 0) {
    vrt::LogFailure(rec, TRACE_SRC, "CSPOpDlg::OnInitDialog", "SendServerCmd", m_nQueryResult);
    if (m_bShowErrors != 0) vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    return FALSE;
  }
  m_strLastProcess = std::to_string(m_nMaxProcess);
  CVrtListDoc* doc = m_pView != nullptr ? m_pView->GetListDoc() : nullptr;
  if (doc != nullptr) {
    // Registers the dialog with the list document; OnDestroy takes it out again. A failed query
    // returns earlier and never gets this far.
    doc->AddOther(this);
    for (const auto& r : doc->m_rows) {
      // The dialog borrows the icon of the first list row with the pool's name; an icon id of 0
      // leaves the default.
      if (r->Text(0) == m_strName) {
        if (r->GetIconId() != 0) SetIcon(AfxLoadIcon(static_cast<UINT>(r->GetIconId())), TRUE);
        break;
      }
    }
  }
  return FALSE;
}

CComboBox* CSPOpDlg::Combo(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }

// Gives an empty string when nothing is selected, which the OnOK methods read as "not chosen".
std::string CSPOpDlg::Chosen(int id) const {
  CComboBox* c = Combo(id);
  return c != nullptr && c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : std::string();
}

// Fills one drop-down list with the pools of a type and returns 0 when the dialog may go on. An
// empty answer is not treated as a plain failure. Type 2 with no pools returns 0 and an empty
// list; type 3 with no pools asks the user, and Cancel returns the query's code.
std::uint16_t CSPOpDlg::QueryPools(const char* method, std::int16_t type, int list) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::CVrtListFillCB cb(vrt::FillNames::EveryRow, [this, list](const std::string& pool) {
    if (CComboBox* c = Combo(list)) c->AddString(pool.c_str());
  });
  const vrt::CmdParam params[] = {{1, "*"}, {type, nullptr}};
  vrt::QueryOptions opt;
  bool none = false;
  opt.nothingMatched = &none;
  const short rc = vrt::RunSingleQuery(method, vrt::GetQueryTemplate(vrt::QueryId::StgPoolNamesByType).text, params,
                                       vrt::kFieldsStgPoolNames, &cb, opt);
  if (rc == vrt::kConvOk) return 0;
  // An empty answer also comes back as a code other than kConvOk, so this flag is what separates
  // it from a real failure.
  if (!none) return static_cast<std::uint16_t>(rc);
  if (type != 3) {
    // No primary pool: the list stays empty.
    vrt::Msgs().DestroyMsgsAndInit(rec);
    return 0;
  }
  // No copy pool on the server: go on with an empty list, or not at all.
  const int answer = vrt::DisplayMsgs(this, rec, true, vrt::kTitleNone, kBoxContinueCancel, TRACE_SRC, kMsgNoCopyPool);
  if (answer == IDCANCEL) {
    m_bShowErrors = 0;
    return static_cast<std::uint16_t>(rc);
  }
  return 0;
}

// Returns the process count as plain digits. An empty field counts as 1, and the 1 is also written
// into the field. Other text goes through atoi and back, so "007" becomes "7".
std::string CSPOpDlg::MaxProcess() {
  CWnd* e = GetDlgItem(m_procEdit);
  std::string text = e != nullptr ? e->GetWindowText() : std::string();
  if (text.empty()) {
    // Updated before the field, because SetWindowText raises EN_CHANGE and that handler passes
    // m_strLastProcess to the check.
    m_strLastProcess = "1";
    if (e != nullptr) e->SetWindowText("1");
    return "1";
  }
  return std::to_string(std::atoi(text.c_str()));
}

void CSPOpDlg::SendOp(const char* method, const std::string& cmd, unsigned title) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::ProcNotice notice;
  // Starting as failed sends both an unready notice and a command that is too long into the error
  // branch below without sending anything. The dialog then stays open for another try.
  short rc = vrt::kConvFailed;
  if (!notice.Ready()) {
    vrt::Msgs().RecordIntErr(rec);
  } else if (vrt::CheckCommandLength(method, cmd) == vrt::kConvOk) {
    rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
    if (rc != vrt::kConvOk) vrt::LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
  }
  if (rc != vrt::kConvOk) {
    vrt::DisplayRecordedMsgs(this, rec, title);
    BringWindowToTop();
    return;
  }
  // Shown while the dialog still exists, since the dialog is passed to it.
  if (rec.processId != 0) notice.Show(this, rec, title, false, m_strName.c_str());
  EndDialog(IDOK);
  // EndDialog does not destroy a modeless window, so this has to follow. It also deletes the
  // object, so no member may be touched afterwards; the callers return at once.
  DestroyWindow();
}

void CSPOpDlg::OnCancel() {
  CWaitCursor wait;
  CDialog::OnCancel();
  DestroyWindow();
}

void CSPOpDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void CSPOpDlg::OnDestroy() {
  CWaitCursor wait;
  // Removes the dialog from the document before the window goes, so that no pointer to a deleted
  // dialog is left there.
  if (CVrtListDoc* doc = m_pView != nullptr ? m_pView->GetListDoc() : nullptr) doc->RemoveOther(this);
  CDialog::OnDestroy();
}

// A window closed by the user frees its own object here. When a delete started the closing, the
// destructor has set m_bDeleting and finishes the job itself.
void CSPOpDlg::PostNcDestroy() {
  if (!m_bDeleting) delete this;
}

// ---- Backup ---------------------------------------------------------------------

CSPBackupDlg::CSPBackupDlg(CWnd* pParent, const std::string& name, int item, CVrtSPView* pView)
    : CSPOpDlg(IDD, name, item, pView, kProc, kProcSpin, kHelpButton) {
  (void)pParent;
  CreateOp(IDD);
  for (int id : {kPreviewNo, kPreviewYes, kProc, kName, kCopyPool}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 658);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 4031);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + 3289);
}

void CSPBackupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kName, m_strName);
  DDX_Radio(pDX, kPreviewNo, m_nPreview);
  // The process count only goes to the control. OnOK reads it back as text through MaxProcess,
  // which also handles an empty field.
  if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, kProc, m_nMaxProcess);
}

std::uint16_t CSPBackupDlg::serverCmd() { return QueryPools("CSPBackupDlg::serverCmd", 3, kCopyPool); }

void CSPBackupDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const std::string copy = Chosen(kCopyPool);
  // A backup needs a target, so an empty choice is refused and the list gets the focus. The
  // restore dialog lets its lists stay empty.
  if (copy.empty()) {
    vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, kMsgRequired);
    vrt::DisplayRecordedMsgs(this, rec, kTitle);
    if (CWnd* c = GetDlgItem(kCopyPool)) c->SetFocus();
    return;
  }
  const std::string proc = MaxProcess();
  const vrt::CmdParam params[] = {
      {1, m_strName.c_str()},
      {1, copy.c_str()},
      {2, proc.c_str()},
      {static_cast<std::int16_t>(IsDlgButtonChecked(kPreviewYes) == BST_CHECKED ? 2 : 1), nullptr}};
  std::string cmd;
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::BackupStgPool);
  if (vrt::BuildMeasuredCommand("CSPBackupDlg::OnOK", tmpl, params, cmd) != vrt::kConvOk) {
    vrt::DisplayRecordedMsgs(this, rec, kTitle);
    return;
  }
  SendOp("CSPBackupDlg::OnOK", cmd, kTitle);
}

// ---- Restore --------------------------------------------------------------------

CSPRestoreDlg::CSPRestoreDlg(CWnd* pParent, const std::string& name, int item, CVrtSPView* pView)
    : CSPOpDlg(rs::kDlg, name, item, pView, rs::kProc, rs::kProcSpin, rs::kHelp) {
  (void)pParent;
  // Has to come before CreateOp, which creates the window from this template.
  RegisterRestoreTemplate();
  CreateOp(rs::kDlg);
  for (int id : {rs::kPreview, rs::kProc, rs::kCopyPool, rs::kNewPool}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(rs::kName, kHelpCtlBase + 650);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 659);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 4031);
  m_helpMap.AddHelpId(rs::kHelp, kHelpCtlBase + 3289);
}

void CSPRestoreDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, rs::kName, m_strName);
  if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, rs::kProc, m_nMaxProcess);
}

// Fills the new primary pool list first, then the copy pool list. Having no primary pools still
// returns 0, so the second query runs; a real failure of the first skips it.
std::uint16_t CSPRestoreDlg::serverCmd() {
  const std::uint16_t rc = QueryPools("CSPRestoreDlg::serverCmd", 2, rs::kNewPool);
  if (rc != 0) return rc;
  return QueryPools("CSPRestoreDlg::serverCmd", 3, rs::kCopyPool);
}

void CSPRestoreDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const std::string copy = Chosen(rs::kCopyPool), fresh = Chosen(rs::kNewPool);
  const std::string proc = MaxProcess();
  const vrt::CmdParam params[] = {
      {1, m_strName.c_str()},
      {static_cast<std::int16_t>(copy.empty() ? 0 : 1), copy.c_str()},
      {static_cast<std::int16_t>(fresh.empty() ? 0 : 1), fresh.c_str()},
      {2, proc.c_str()},
      {static_cast<std::int16_t>(IsDlgButtonChecked(rs::kPreview) == BST_CHECKED ? 2 : 1), nullptr}};
  std::string cmd;
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::RestoreStgPool);
  if (vrt::BuildMeasuredCommand("CSPRestoreDlg::OnOK", tmpl, params, cmd) != vrt::kConvOk) {
    vrt::DisplayRecordedMsgs(this, rec, kTitle);
    return;
  }
  SendOp("CSPRestoreDlg::OnOK", cmd, kTitle);
}

// ---- opening --------------------------------------------------------------------

namespace {
// Finishes either dialog after its constructor has run the queries. If KeepOpenedDialog refuses
// it, the pointer is not used again and the caller gets null. Otherwise the fields are filled, the
// focus is set and the caption becomes the pool name followed by the loaded text, all before the
// window appears.
template <class Dlg>
Dlg* ShowOp(Dlg* dlg, CVrtSPView* view, int focus, UINT captionId) {
  if (!KeepOpenedDialog(dlg, static_cast<short>(dlg->m_nQueryResult), view)) return nullptr;
  dlg->UpdateData(FALSE);
  if (CWnd* c = dlg->GetDlgItem(focus)) c->SetFocus();
  dlg->SetWindowText(dlg->m_strName + AfxLoadString(captionId));
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}
}  // namespace

CSPBackupDlg* OpenSPBackupDlg(CVrtSPView* view, const std::string& pool, int item) {
  return ShowOp(new CSPBackupDlg(nullptr, pool, item, view), view, CSPBackupDlg::kCopyPool, kStrBackup);
}

CSPRestoreDlg* OpenSPRestoreDlg(CVrtSPView* view, const std::string& pool, int item) {
  return ShowOp(new CSPRestoreDlg(nullptr, pool, item, view), view, rs::kCopyPool, kStrRestore);
}
