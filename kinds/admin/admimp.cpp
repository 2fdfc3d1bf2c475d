// The administrators' Import dialog.
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/sheetbase.h"
#include "kinds/admin/admexp.h"
#include "kinds/admin/admkind.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace admexp::ids;

CAdmImportDlg::CAdmImportDlg(CWnd* pParent, CVrtAdmView* pView)
    : CAdmXferDlg(kImportDlg, pParent, kImHelp, kImDevClass, "CAdmImportDlg", pView) {
  for (int id : {kImNames, kImDevClass, kImVolumes, kImReplace, kImPreview, kImOk, kImCancel2, kImHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  MapCommand(kImOk, [this] { OnOK(); });
  MapCommand(kImCancel, [this] { OnCancel(); });
  MapCommand(kImCancel2, [this] { OnCancel(); });
  MapControl(EN_CHANGE, kImNames, [this] {
    grValidateEF(this, kImNames, 0, m_strLastNames, vrt::kCheckMInclude);
  });
  // Create() has to come last: it runs OnInitDialog() and with it the device-class query, so the
  // maps must already be filled. It cannot move to the base constructor, where virtual calls would
  // not yet reach this class's OnFirstQueryDone().
  Create(kImportDlg, pParent);
}

void CAdmImportDlg::ShowFilled() {
  if (m_pDevClass != nullptr) m_pDevClass->SelectString(-1, m_strDevClass.c_str());
  // The members must reach the controls before the selection below, so that it covers the "*" and
  // the first key typed replaces it.
  UpdateData(FALSE);
  if (auto* names = dynamic_cast<CEdit*>(GetDlgItem(kImNames))) {
    names->SetFocus();
    names->SetSel(0, -1);
  }
  ShowWindow(SW_SHOW);
}

void CAdmImportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kImNames, m_strNames);
  DDX_Text(pDX, kImVolumes, m_strVolumes);
  DDV_MaxChars(pDX, m_strVolumes, 1024);
  DDX_Check(pDX, kImReplace, m_nReplace);
  DDX_Check(pDX, kImPreview, m_nPreview);
}

// Does not close the dialog, so what was typed stays there to be corrected and sent again.
void CAdmImportDlg::Fail(int focusId) {
  vrt::DisplayRecordedMsgs(this, vrt::AppMsgRecord(), kTitleImportFailed);
  BringWindowToTop();
  if (CWnd* c = focusId != 0 ? GetDlgItem(focusId) : nullptr) c->SetFocus();
}

void CAdmImportDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (!UpdateData(TRUE)) return;
  const std::string names = m_strNames;
  // The names go into the command as typed: only names, "*", "?" and ","
  // may, so that nothing typed there adds a keyword.
  if (!vrt::TextPassesKind(names, vrt::kCheckMInclude)) {
    admexp::RecordRefusal(kMsgBadChar);
    Fail(kImNames);
    return;
  }
  const std::string devClass = admexp::ChosenDevClass(m_pDevClass);
  if (devClass.empty()) {
    admexp::RecordRefusal(kMsgRequired);
    Fail();
    return;
  }
  const std::string typed = m_strVolumes;
  if (vrt::IsBlankStr(typed)) {
    admexp::RecordRefusal(kMsgRequired);
    Fail(kImVolumes);
    return;
  }
  const std::string volumes = vrt::QuoteVolumeNames(typed);
  // Blank names leave an empty parameter. The check boxes pass a number without text, 2 when
  // checked and 1 when not. Names "*" with Preview checked and Replace clear give {1, "*"}, {2,
  // null}, {1, class}, {1, volumes}, {1, null}.
  m_params[0] = vrt::IsBlankStr(names) ? vrt::CmdParam{} : vrt::CmdParam{1, names.c_str()};
  m_params[1] = vrt::CmdParam{static_cast<std::int16_t>(m_nPreview != 0 ? 2 : 1), nullptr};
  m_params[2] = vrt::CmdParam{1, devClass.c_str()};
  m_params[3] = vrt::CmdParam{1, volumes.c_str()};
  m_params[4] = vrt::CmdParam{static_cast<std::int16_t>(m_nReplace != 0 ? 2 : 1), nullptr};
  std::string cmd;
  short rc = vrt::BuildMeasuredCommand("CAdmImportDlg::OnOK", vrt::GetActionTemplate(vrt::ActionId::ImportAdmin),
                                       m_params, cmd);
  // The parameters point into names, devClass and volumes, which end with this call; clearing them
  // leaves no dangling pointers in the member array.
  for (vrt::CmdParam& p : m_params) p = vrt::CmdParam{};
  if (rc != vrt::kConvOk) {
    Fail();
    return;
  }
  rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  // Success needs both codes: rc can be fine while the record holds a positive serverRc. The log
  // gets rc when it is the one that failed, else serverRc.
  if (rc != vrt::kConvOk || rec.serverRc > 0) {
    vrt::LogFailure(rec, TRACE_SRC, "CAdmImportDlg::OnOK", "admguiReadResp", rc != vrt::kConvOk ? rc : rec.serverRc);
    Fail();
    return;
  }
  if (rec.processId != 0) {
    vrt::ProcNotice notice;
    notice.Show(this, rec, kTitleImportStarted, false);
  } else {
    vrt::Msgs().DestroyMsgsAndInit(rec);  // nothing to tell; no later display inherits them
  }
  CDialog::OnOK();
  // PostNcDestroy() deletes this object during the call, so no member may be touched after it.
  DestroyWindow();
}

void OpenAdmImportDlg(CVrtAdmView* view) {
  CWaitCursor wait;
  if (auto* dlg = OpenedDialog(new CAdmImportDlg(nullptr, view), view)) dlg->ShowFilled();
}
