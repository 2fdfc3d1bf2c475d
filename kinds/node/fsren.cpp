#include "kinds/node/fsren.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/fsview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;

namespace {

constexpr unsigned kMsgRequired = 8052;
constexpr unsigned kMsgBadName = 8086;
constexpr char kMethodOK[] = "CFSRenameDlg::OnOK";

}  // namespace

CFSRenameDlg::CFSRenameDlg(CWnd* pParent, const std::string& fsName, const std::string& nodeName,
                           CVrtFSView* pView)
    : CVrtHelpDialog(IDD, pParent, kHelpButton),
      m_strOldName(fsName),
      m_strNodeName(nodeName),
      m_pView(pView),
      m_strNode(nodeName) {
  for (int id : {kEditNode, kEditFS, kEditNew}) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 3414);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + 3289);
  Create(IDD, pParent);
}

void CFSRenameDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditNew, m_strNewName);
  DDX_Text(pDX, kEditFS, m_strFS);
  DDX_Text(pDX, kEditNode, m_strNode);
}

BOOL CFSRenameDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  if (CVrtFSDoc* doc = m_pView != nullptr ? m_pView->GetFSDoc() : nullptr) {
    CVrtFSDlgEntry* entry = doc->FindFSEntry(m_strNodeName, m_strOldName);
    if (entry == nullptr) {
      entry = new CVrtFSDlgEntry(m_strNodeName, m_strOldName);
      doc->AddEntry(entry);
    }
    entry->m_pDlg2 = this;
  }
  m_strFS = m_strOldName;
  m_strNode = m_strNodeName;
  if (HICON icon = AfxLoadIcon(vrt::fs::kFSRowIcon)) SetIcon(icon, TRUE);
  return FALSE;
}

short CFSRenameDlg::BuildRenameCommand(const std::string& node, const std::string& oldName,
                                       const std::string& newName, std::string& cmd) {
  if (!IsCommandName(node)) {
    RecordMsg(AppMsgRecord(), kMsgKindError, kBoxStyleError, kMsgBadName, node.c_str());
    return kConvFailed;
  }
  // Both file space names quoted when they need it: no name can add a
  // word or a keyword to the command.
  cmd = "Rename Filespace " + node + " ";
  BuildString(oldName, cmd);
  cmd += ' ';
  BuildString(newName, cmd);
  return CheckCommandLength(kMethodOK, cmd);
}

void CFSRenameDlg::FailureEnd() {
  DisplayRecordedMsgs(this, AppMsgRecord(), kTitleRename);
  BringWindowToTop();
}

void CFSRenameDlg::OnOK() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  UpdateData(TRUE);
  if (m_strNewName.empty()) {
    RecordMsg(rec, kMsgKindError, kBoxStyleWarning, kMsgRequired);
    if (CWnd* edit = GetDlgItem(kEditNew)) GotoDlgCtrl(edit);
    FailureEnd();
    return;
  }
  std::string cmd;
  if (BuildRenameCommand(m_strNode, m_strFS, m_strNewName, cmd) != kConvOk) {
    if (CWnd* edit = GetDlgItem(kEditNew)) GotoDlgCtrl(edit);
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
  // The file space is listed under its new name now: the refresh closes
  // the old name's dialog, this one (its object goes after this handler
  // returns).
  if (m_pView != nullptr) m_pView->RefreshObject();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CFSRenameDlg::OnCancel() {
  CDialog::OnCancel();
  DestroyWindow();
}

void CFSRenameDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void CFSRenameDlg::OnDestroy() {
  if (CVrtFSDoc* doc = m_pView != nullptr ? m_pView->GetFSDoc() : nullptr) {
    if (CVrtFSDlgEntry* e = doc->FindFSEntry(m_strNodeName, m_strOldName)) {
      if (e->m_pDlg2 == this) e->m_pDlg2 = nullptr;
      if (e->m_pDlg2 == nullptr && e->m_pPropDlg == nullptr) {
        doc->RemoveEntry(e);
        delete e;
      }
    }
  }
  CVrtHelpDialog::OnDestroy();
}
