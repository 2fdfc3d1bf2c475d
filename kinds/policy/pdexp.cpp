/*
 * Exports policy domains to, and imports them from, volumes of a device class. Both dialogs share
 * a base that fills the device class list when the dialog opens, reports errors and sends the
 * command. On OK a dialog reads its controls, checks the required fields, fills five parameter
 * slots and passes them to SendOne, closing only when that returns true. Errors travel through the
 * application's shared message record: Refuse or a failed send writes there, and Failed shows it.
 */
#include "kinds/policy/pdexp.h"

#include <span>
#include <string_view>

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/sheetbase.h"
#include "kinds/policy/pdview.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace pdexp::ids;

namespace {
constexpr unsigned kMsgRequired = 8052;
constexpr int kMaxText = 1023;

// Reads the control as it stands now, not the dialog's member. A missing control gives an empty
// string, and the text is limited to 1023 characters.
std::string FieldText(CWnd* dlg, int id) {
  CWnd* c = dlg->GetDlgItem(id);
  return c != nullptr ? c->GetWindowText().substr(0, kMaxText) : std::string();
}
}  // namespace

// ---- shared ---------------------------------------------------------------------

CPDXferDlg::CPDXferDlg(UINT tmpl, int helpButton, int devList, CVrtPDView* pView)
    : CVrtHelpDialog(tmpl, nullptr, helpButton), m_pView(pView), m_devList(devList) {}

CComboBox* CPDXferDlg::DevClassList() const { return dynamic_cast<CComboBox*>(GetDlgItem(m_devList)); }

// With no list or no selection the result is empty, which both OnOK methods treat as a missing
// required field.
std::string CPDXferDlg::DevClassText() const {
  CComboBox* list = DevClassList();
  const int sel = list != nullptr ? list->GetCurSel() : CB_ERR;
  return sel == CB_ERR ? std::string() : list->GetLBText(sel);
}

short CPDXferDlg::serverCmd() {
  // "Query DevClass" as it stands, whatever the server's level; every
  // class but DISK is offered.
  CComboBox* list = DevClassList();
  // Rows with a null or empty name are skipped. The callback lives on the stack, so it serves this
  // one query only.
  CVrtSheetRowCB cb([list](const vrt::RespRow& row) {
    const char* name = row.Text(0);
    if (list != nullptr && name != nullptr && *name != '\0' && std::string_view(name) != "DISK") list->AddString(name);
  });
  return vrt::RunSingleQuery("CPDXferDlg::serverCmd", vrt::QueryId::DevClassAll, {}, &cb);
}

// A failed query is shown at once. If the list stays empty, a later OK is refused for want of a
// device class, except for an export preview, which needs none.
BOOL CPDXferDlg::InitWithClasses() {
  CVrtHelpDialog::OnInitDialog();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    vrt::LogFailure(rec, TRACE_SRC, "CPDXferDlg::OnInitDialog", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    return FALSE;
  }
  return TRUE;
}

// Only records the message and moves the focus; nothing appears until the caller goes on to
// Failed, so the two calls belong together.
void CPDXferDlg::Refuse(unsigned num, int focusId) {
  vrt::RecordMsg(vrt::AppMsgRecord(), vrt::kMsgKindError, vrt::kBoxStyleWarning, num);
  if (CWnd* c = GetDlgItem(focusId)) GotoDlgCtrl(c);
}

void CPDXferDlg::Failed(unsigned title) {
  vrt::DisplayRecordedMsgs(this, vrt::AppMsgRecord(), title);
  BringWindowToTop();
}

// Builds the command, sends it and reads the answer. True means that the conversation worked and
// the server's return code was not above 0; in every other case the failure has already been
// shown, so callers need only stay open.
bool CPDXferDlg::SendOne(const char* method, const char* tmpl, std::span<const vrt::CmdParam> params,
                         unsigned tooLong, unsigned procTitle, unsigned failTitle) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  std::string cmd;
  // Measured as a whole: nothing is left out to make it fit.
  if (vrt::BuildMeasuredCommand(method, tmpl, params, cmd, tooLong) != vrt::kConvOk) {
    Failed(failTitle);
    return false;
  }
  vrt::ProcNotice notice;
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  if (rc == vrt::kConvOk) notice.Show(this, rec, procTitle, false);
  // There are two ways to fail: rc tells of the conversation, serverRc of the command itself. The
  // log takes rc when that failed, else serverRc: with rc at kConvOk and serverRc 8, it records 8.
  if (rc != vrt::kConvOk || rec.serverRc > 0) {
    vrt::LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc != vrt::kConvOk ? rc : rec.serverRc);
    Failed(failTitle);
    return false;
  }
  return true;
}

// ---- Export ---------------------------------------------------------------------

CPDExportDlg::CPDExportDlg(CVrtPDView* pView) : CPDXferDlg(kExportDlg, kExHelp, kExDev, pView) {
  const std::pair<int, DWORD> help[] = {{kExPreview, 0x80000d67}, {kExDev, 0x80000d6a}, {kExVol, 0x80000d6c},
                                        {kExScratch, 0x80000d6d}, {IDOK, 0x80000fd9},   {IDCANCEL, 0x80000472},
                                        {kExHelp, 0x80000d6e}};
  for (auto [id, ctx] : help) m_helpMap.AddHelpId(id, ctx);
  MapControl(EN_CHANGE, kExVol, [this] { grValidateEF(this, kExVol, 0, m_strLastVolNames, vrt::kCheckNoSpace); });
  // Keeps m_bPreview in step with the box on each click and switches the destination fields, which
  // a preview does not use.
  MapControl(BN_CLICKED, kExPreview, [this] {
    m_bPreview = IsDlgButtonChecked(kExPreview) == BST_CHECKED ? 1 : 0;
    EnableDestination(m_bPreview == 0);
  });
}

void CPDExportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kExPreview, m_bPreview);
  DDX_Text(pDX, kExVol, m_strVolNames);
  // Must directly follow the DDX_Text of its field, since the check applies to the control
  // exchanged last.
  DDV_MaxChars(pDX, m_strVolNames, 1024);
  DDX_Check(pDX, kExScratch, m_bScratch);
}

void CPDExportDlg::EnableDestination(bool on) {
  for (int id : {kExDevLabel, kExDev, kExVolLabel, kExVol, kExScratch}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
  }
}

BOOL CPDExportDlg::OnInitDialog() {
  if (!InitWithClasses()) return FALSE;
  UpdateData(FALSE);
  // Sets the fields to match the starting state of the box, because the click handler has not run
  // yet.
  EnableDestination(m_bPreview == 0);
  return TRUE;
}

void CPDExportDlg::OnCancel() {
  CWaitCursor wait;
  CDialog::OnCancel();
}

void CPDExportDlg::OnOK() {
  CWaitCursor wait;
  const bool preview = IsDlgButtonChecked(kExPreview) == BST_CHECKED;
  std::string devClass, volumes;
  bool scratch = false;
  // A preview skips both checks and leaves devClass and volumes empty. Otherwise a device class is
  // required, and either scratch volumes or at least one volume name.
  if (!preview) {
    devClass = DevClassText();
    if (devClass.empty()) {
      Refuse(kMsgRequired, kExDev);
      return Failed(kTitleExport);
    }
    volumes = FieldText(this, kExVol);
    scratch = IsDlgButtonChecked(kExScratch) == BST_CHECKED;
    if (!scratch && vrt::IsBlankStr(volumes)) {
      Refuse(kMsgRequired, kExVol);
      return Failed(kTitleExport);
    }
  }
  // Every selected domain: a list too long for one command is refused
  // whole when measured, never cut short.
  std::string domains;
  if (m_pView != nullptr) {
    // Joins the names with commas and no blanks: PD1 and PD2 give "PD1,PD2".
    for (const std::string& name : m_pView->SelectedRowNames()) domains += (domains.empty() ? "" : ",") + name;
  }
  const std::string quotedVolumes = vrt::QuoteVolumeNames(volumes);
  // The slots hold pointers into the local strings, which must stay unchanged until SendOne
  // returns. Exporting PD1 to class TAPE with scratch on and no volumes gives {1, "PD1"}, {1,
  // null}, {1, "TAPE"}, {2, null}, and slot 4 stays zero. A preview fills slot 1 with 2 and leaves
  // slots 2 to 4 zero.
  vrt::CmdParam params[5] = {};
  if (!vrt::IsBlankStr(domains)) params[0] = {1, domains.c_str()};
  if (preview) {
    params[1] = {2, nullptr};
  } else {
    params[1] = {1, nullptr};
    params[2] = {1, devClass.c_str()};
    params[3] = {static_cast<std::int16_t>(scratch ? 2 : 1), nullptr};
    if (!vrt::IsBlankStr(volumes)) params[4] = {1, quotedVolumes.c_str()};
  }
  if (SendOne("CPDExportDlg::OnOK", vrt::GetActionTemplate(vrt::ActionId::ExportPolicy), params, kMsgExportTooLong,
              kTitleExportProc, kTitleExport)) {
    EndDialog(IDOK);
  }
}

// ---- Import ---------------------------------------------------------------------

CPDImportDlg::CPDImportDlg(CVrtPDView* pView) : CPDXferDlg(kImportDlg, kImHelp, kImDev, pView) {
  const std::pair<int, DWORD> help[] = {{kImDomains, 0x80000d78}, {kImDev, 0x80000d74},  {kImVol, 0x80000d75},
                                        {kImReplace, 0x80000d6f}, {kImPreview, 0x80000d71}, {IDOK, 0x80000fda},
                                        {IDCANCEL, 0x80000472},   {kImHelp, 0x80000d70}};
  for (auto [id, ctx] : help) m_helpMap.AddHelpId(id, ctx);
  // Anything but a blank: the domains go into the command as one value
  // (quoted when they hold a quote or "="), so no typed text adds a word.
  MapControl(EN_CHANGE, kImDomains, [this] { grValidateEF(this, kImDomains, 0, m_strLastDomains, vrt::kCheckNoSpace); });
  MapControl(EN_CHANGE, kImVol, [this] { grValidateEF(this, kImVol, 0, m_strLastVolNames, vrt::kCheckNoSpace); });
}

void CPDImportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kImDomains, m_strDomains);
  DDV_MaxChars(pDX, m_strDomains, 1024);
  DDX_Text(pDX, kImVol, m_strVolNames);
  DDV_MaxChars(pDX, m_strVolNames, 1024);
  DDX_Check(pDX, kImReplace, m_bReplace);
  DDX_Check(pDX, kImPreview, m_bPreview);
}

BOOL CPDImportDlg::OnInitDialog() {
  const BOOL ok = InitWithClasses();
  // Runs whether or not the class query worked, so the fields show their starting values either
  // way.
  UpdateData(FALSE);
  return ok;
}

void CPDImportDlg::OnCancel() {
  CWaitCursor wait;
  CDialog::OnCancel();
}

void CPDImportDlg::OnOK() {
  CWaitCursor wait;
  const std::string domains = FieldText(this, kImDomains);
  const bool replace = IsDlgButtonChecked(kImReplace) == BST_CHECKED;
  const bool preview = IsDlgButtonChecked(kImPreview) == BST_CHECKED;
  const std::string devClass = DevClassText();
  // Unlike an export, an import needs the device class and the volumes even for a preview, since
  // the preview choice only changes slot 1.
  if (devClass.empty()) {
    Refuse(kMsgRequired, kImDev);
    return Failed(kTitleImport);
  }
  const std::string volumes = FieldText(this, kImVol);
  if (vrt::IsBlankStr(volumes)) {
    Refuse(kMsgRequired, kImVol);
    return Failed(kTitleImport);
  }
  const std::string quotedVolumes = vrt::QuoteVolumeNames(volumes);
  // Blank domains leave slot 0 zero. Preview and replace are both sent as 2 for on and 1 for off,
  // so a preview without replace has 2 in slot 1 and 1 in slot 4.
  vrt::CmdParam params[5] = {};
  if (!vrt::IsBlankStr(domains)) params[0] = {1, domains.c_str()};
  params[1] = {static_cast<std::int16_t>(preview ? 2 : 1), nullptr};
  params[2] = {1, devClass.c_str()};
  params[3] = {1, quotedVolumes.c_str()};
  params[4] = {static_cast<std::int16_t>(replace ? 2 : 1), nullptr};
  if (SendOne("CPDImportDlg::OnOK", vrt::GetActionTemplate(vrt::ActionId::ImportPolicy), params, kMsgImportTooLong,
              kTitleImportProc, kTitleImport)) {
    // Reached only on success; after a failure the dialog stays open with the entries kept for
    // another try.
    EndDialog(IDOK);
  }
}
