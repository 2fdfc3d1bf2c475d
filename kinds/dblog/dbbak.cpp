/*
 * Runs the backup and dump dialogs through one flow. OnInitDialog calls the derived serverCmd(),
 * whose row callbacks feed AddClass and, for a dump, the size. OnGo then joins CommandHead(), the
 * class, the scratch choice and the volume names into one command, sends it and ends the dialog.
 * Failures and the started process travel in the application's shared message record, which the
 * display calls read afterwards.
 */
#include "kinds/dblog/dbbak.h"

#include "client/convsess.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "kinds/dblog/dblogprop.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "session/mempool.h"
#include "session/trace.h"

using namespace dblog::ids;

namespace {
constexpr unsigned kMsgNoVolumes = 8057, kTitleCopy = 8861, kTitleApply = 8947;
constexpr std::uint32_t kBoxWarning = 0x30001;
}  // namespace

CDBCopyDlg::CDBCopyDlg(const Ids& ids, CWnd* pParent) : CVrtHelpDialog(ids.tmpl, pParent, ids.help), m_ids(ids) {
  MapCommand(static_cast<UINT>(ids.ok), [this] { OnGo(); });
  MapCommand(static_cast<UINT>(ids.cancel), [this] { OnCancel(); });
  MapControl(EN_CHANGE, static_cast<UINT>(ids.vols),
             [this] { grValidateEF(this, m_ids.vols, 0, m_strLastVols, vrt::kCheckNoSpace); });
  // Help ids are derived, not listed: each is kHelpCtlBase plus the control's id.
  for (int id : {ids.classList, ids.vols, ids.scratch, ids.ok, ids.cancel, ids.help}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
}

CDBCopyDlg::~CDBCopyDlg() = default;

void CDBCopyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, m_ids.classList, m_classList);
  DDX_Text(pDX, m_ids.vols, m_strVols);
  DDX_Check(pDX, m_ids.scratch, m_bScratch);
}

// Called from the row callbacks while the query runs. The name is kept, not a position, so the
// later selection does not depend on where the list placed it.
void CDBCopyDlg::AddClass(const std::string& name) {
  m_classList.AddString(name.c_str());
  m_strLastClass = name;
  ++m_nClasses;
}

BOOL CDBCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nClasses = 0;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CDBCopyDlg::OnInitDialog", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone);
    BringWindowToTop();
    // FALSE only tells the dialog manager not to set the focus; the dialog stays open, and OnGo
    // can work without a class.
    return FALSE;
  }
  // The class added last becomes the preset choice; -1 searches from the top of the list.
  if (m_nClasses > 0) m_classList.SelectString(-1, m_strLastClass.c_str());
  return TRUE;
}

void CDBCopyDlg::OnCancel() {
  CWaitCursor wait;
  EndDialog(IDCANCEL);
}

void CDBCopyDlg::OnGo() {
  if (!UpdateData(TRUE)) return;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const int sel = m_classList.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, which leaves the class name empty.
  const std::string devClass = sel >= 0 ? m_classList.GetLBText(sel) : std::string();
  const bool scratch = m_bScratch != 0;
  // Without scratch volumes at least one name is required; the warning leaves the dialog open with
  // the focus on that field.
  if (!scratch && m_strVols.empty()) {
    vrt::DisplayMsgs(nullptr, rec, true, kTitleCopy, kBoxWarning, TRACE_SRC, kMsgNoVolumes);
    if (CWnd* c = GetDlgItem(m_ids.vols)) c->SetFocus();
    return;
  }
  CWaitCursor wait;
  std::string cmd = CommandHead();
  // No class chosen (the list could not be read): the command goes as it
  // stands and the server says what is missing.
  if (devClass.empty()) {
    cmd += std::string(" ") + ClassKeyword() + "=";
  } else {
    vrt::BuildStringCmd(devClass, cmd, ClassKeyword());
  }
  cmd += scratch ? " Scratch=Yes" : " Scratch=No";
  // With scratch allowed and no names the keyword is left out: a full backup then carries
  // Type=Full, the class and Scratch=Yes only.
  if (!m_strVols.empty() || !scratch) vrt::BuildStringCmd(m_strVols, cmd, "VOLumenames");
  // A command that fails the length check is not sent; its code skips the send and reaches the
  // message display below.
  short rc = vrt::CheckCommandLength("CDBCopyDlg::OnGo", cmd);
  if (rc == vrt::kConvOk) {
    rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
    if (rc != vrt::kConvOk) vrt::LogFailure(rec, TRACE_SRC, "CDBCopyDlg::OnGo", "SendAndReadServerCmd", rc);
  }
  // Tested apart from rc, so a process id in the record is announced even when the send returned
  // an error. The row pool serves this notice alone and is destroyed right after it.
  if (rec.processId > 0) {
    const int pool = vrt::CreateRowPool(rec, TRACE_SRC, 1);
    if (pool > 0) {
      vrt::DisplayProcIdsMsg(nullptr, rec, pool, kTitleCopy, TRACE_SRC, nullptr, nullptr);
      BringWindowToTop();
      mpDestroy(pool);
    }
  }
  if (rc != vrt::kConvOk) {
    vrt::DisplayRecordedMsgs(rec, kTitleApply);
    BringWindowToTop();
  }
  // Also reached after a failure, so IDOK tells the opener that the command was tried, not that it
  // succeeded.
  EndDialog(IDOK);
}

// ---- backup ---------------------------------------------------------------------------

CDBBakDlg::CDBBakDlg(CWnd* pParent)
    : CDBCopyDlg(Ids{kBakDlg, kBakClass, kBakVols, kBakScratch, kBakOk, kBakCancel, kBakHelp}, pParent),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
        const char* name = row.Text(0);
        // Rows without a name, or whose status code in column 1 is not 1, are left out of the
        // list.
        if (name != nullptr && *name != '\0' && dblog::StatusCode(row, 1) == 1) AddClass(name);
      })) {
  for (int id : {kBakIncr, kBakFull}) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
}

void CDBBakDlg::DoDataExchange(CDataExchange* pDX) {
  CDBCopyDlg::DoDataExchange(pDX);
  DDX_Radio(pDX, kBakIncr, m_nType);
}

short CDBBakDlg::serverCmd() {
  CWaitCursor wait;
  const char* dc = vrt::GetQueryTemplate(vrt::QueryId::DevClassGui).text;
  return vrt::RunSingleQuery("CDBBakDlg::serverCmd", dc, {}, vrt::kFieldsDevClassAll, m_pCB.get());
}

std::string CDBBakDlg::CommandHead() const {
  // OnGo has run UpdateData by now, so m_nType holds the radio index: 1 gives Full, any other
  // value Incremental.
  return std::string("Backup DB Type=") + (m_nType == 1 ? "Full" : "Incremental");
}

// ---- dump -----------------------------------------------------------------------------

CDBDumpDlg::CDBDumpDlg(CWnd* pParent)
    : CDBCopyDlg(Ids{kDumpDlg, kDumpClass, kDumpVols, kDumpScratch, kDumpOk, kDumpCancel, kDumpHelp}, pParent),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
        // Sizes past 2 GB are common: the product is taken in 64 bits.
        std::uint32_t pageSize = 0, usedPages = 0;
        // A field that cannot be read counts as 0, which makes the whole size 0.
        if (!row.Unsigned(4, pageSize)) pageSize = 0;
        if (!row.Unsigned(6, usedPages)) usedPages = 0;
        // For example, 4096 bytes times 2,000,000 pages is 8,192,000,000, more than 32 bits hold.
        m_nSize = static_cast<std::int64_t>(pageSize) * static_cast<std::int64_t>(usedPages);
      })),
      m_pDCCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
        const char* name = row.Text(0);
        if (name == nullptr) return;
        // Has to be the same test as in serverCmd(), which picks the query by it: rows from an
        // older server are filtered by the name DISK, the others by status code 1.
        const bool old = vrt::IsServerDownLevel(vrt::AppSessionLink().Record(), 1, 2, 0, 0) != FALSE;
        if (old ? std::string(name) != "DISK" : dblog::StatusCode(row, 1) == 1) AddClass(name);
      })) {
  m_helpMap.AddHelpId(kDumpSize, kHelpCtlBase + static_cast<DWORD>(kDumpSize));
}

BOOL CDBDumpDlg::OnInitDialog() {
  const BOOL ok = CDBCopyDlg::OnInitDialog();
  // Set after the base call, which runs the queries that fill m_nSize. A failed query does not
  // skip this; with no size row the text is 0.
  if (CWnd* c = GetDlgItem(kDumpSize)) c->SetWindowText(std::to_string(m_nSize));
  return ok;
}

short CDBDumpDlg::serverCmd() {
  CWaitCursor wait;
  const char* method = "CDBDumpDlg::serverCmd";
  short rc = vrt::RunSingleQuery(method, vrt::QueryId::DbDetail, {}, m_pCB.get());
  // A failed size query ends here, before the classes are asked for, so the list stays empty.
  if (rc != vrt::kConvOk) return rc;
  const bool old = vrt::IsServerDownLevel(vrt::AppSessionLink().Record(), 1, 2, 0, 0) != FALSE;
  const char* dc = vrt::GetQueryTemplate(old ? vrt::QueryId::DevClassAll : vrt::QueryId::DevClassGui).text;
  return vrt::RunSingleQuery(method, dc, {}, vrt::kFieldsDevClassAll, m_pDCCB.get());
}

std::string CDBDumpDlg::CommandHead() const { return "Dump DB"; }
