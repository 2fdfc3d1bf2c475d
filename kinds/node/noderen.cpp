#include "kinds/node/noderen.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;

namespace {

constexpr unsigned kMsgRequired = 8052;
constexpr unsigned kMsgBadChar = 8050;
constexpr std::uint32_t kBoxRequired = 0x30001;
constexpr char kMethodOK[] = "CNodeRenameDlg::OnOK";

}  // namespace

CNodeRenameDlg::CNodeRenameDlg(CWnd* pParent, const std::string& nodeName, CVrtNodeView* pView)
    : CVrtHelpDialog(IDD, pParent, kHelpButton), m_strNodeName(nodeName), m_pView(pView) {
  m_helpMap.AddHelpId(kEditCur, kHelpCtlBase + kEditCur);
  m_helpMap.AddHelpId(kEditNew, kHelpCtlBase + kEditNew);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 3414);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3415);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + kHelpButton);
  MapControl(EN_CHANGE, kEditNew, [this] { OnNewNameChange(); });
  Create(IDD, pParent);
}

void CNodeRenameDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditNew, m_strNewName);
  DDX_Text(pDX, kEditCur, m_strCurName);
}

BOOL CNodeRenameDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kEditNew)) edit->SetFocus();
  if (CVrtListDoc* doc = m_pView != nullptr ? m_pView->GetListDoc() : nullptr) {
    // The node's entry (its Properties dialog may hold it already).
    CVrtObjDlgEntry* entry = doc->FindEntry(m_strNodeName);
    if (entry == nullptr) {
      entry = new CVrtNodeDlgEntry;
      entry->SetName(m_strNodeName.c_str());
      doc->AddEntry(entry);
    }
    entry->m_pDlg2 = this;
  }
  if (HICON icon = AfxLoadIcon(vrt::node::kNodeRowIcon)) SetIcon(icon, TRUE);
  m_strLastNew = m_strNewName;
  return FALSE;
}

void CNodeRenameDlg::OnNewNameChange() {
  if (grValidateEF(this, kEditNew, 0, m_strLastNew, kCheckName) == 0) m_bEdited = 1;
}

std::int16_t CNodeRenameDlg::BuildRenameCommand(const std::string& oldName, const std::string& newName,
                                                std::string& cmd) {
  const CmdParam params[] = {{1, oldName.c_str()}, {1, newName.c_str()}};
  return BuildCommand(GetActionTemplate(ActionId::RenameNode), params, cmd);
}

void CNodeRenameDlg::FailureEnd() {
  DisplayRecordedMsgs(this, AppMsgRecord(), kTitleRename);
  BringWindowToTop();
}

void CNodeRenameDlg::OnOK() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  UpdateData(TRUE);
  // A new name that was never typed, or typed and emptied again, is
  // refused before anything is sent.
  if (m_bEdited == 0 || m_strNewName.empty()) {
    RecordMsg(rec, kMsgKindError, kBoxRequired, kMsgRequired);
    if (CWnd* edit = GetDlgItem(kEditNew)) GotoDlgCtrl(edit);
    FailureEnd();
    return;
  }
  // Both names go into the command: only name characters.
  if (!IsCommandName(m_strCurName) || !IsCommandName(m_strNewName)) {
    RecordMsg(rec, kMsgKindError, kBoxRequired, kMsgBadChar);
    if (CWnd* edit = GetDlgItem(kEditNew)) GotoDlgCtrl(edit);
    FailureEnd();
    return;
  }
  std::string cmd;
  const std::int16_t built = BuildRenameCommand(m_strCurName, m_strNewName, cmd);
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, kMethodOK, "BuildCommand", built);
    Msgs().RecordIntErr(rec);
    FailureEnd();
    return;
  }
  const short rc = SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, kMethodOK, "SendAndReadServerCmd", rc);
    FailureEnd();
    return;
  }
  CDialog::OnOK();
  // The node is listed under its new name now: the refresh closes the old
  // name's dialogs, this one among them (its object goes after this
  // handler returns).
  if (m_pView != nullptr) m_pView->RefreshObject();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CNodeRenameDlg::OnCancel() {
  CDialog::OnCancel();
  DestroyWindow();
}

void CNodeRenameDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void CNodeRenameDlg::OnDestroy() {
  if (CVrtListDoc* doc = m_pView != nullptr ? m_pView->GetListDoc() : nullptr) {
    for (CVrtObjDlgEntry* e : doc->m_dlgEntries) {
      if (e->GetName() == nullptr || m_strNodeName != e->GetName()) continue;
      if (e->m_pDlg2 == this) e->m_pDlg2 = nullptr;
      if (e->m_pDlg2 == nullptr && e->m_pPropDlg == nullptr) {
        doc->RemoveEntry(e);
        delete e;
      }
      break;
    }
  }
  CVrtHelpDialog::OnDestroy();
}
