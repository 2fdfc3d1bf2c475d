/*
 * Renames one file space of a node. The constructor takes the names and makes the window, opening
 * joins the document's open-dialog entries and fills the members behind the boxes, and OK turns
 * the texts into one command for the base class to send. An empty new name or a command that is
 * too long is refused before anything is sent.
 */
#include "kinds/node/fsren.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/listdlgs.h"
#include "client/msgsvc.h"
#include "kinds/node/fsview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;

namespace {

constexpr unsigned kMsgRequired = 8052;
constexpr char kMethodOK[] = "CFSRenameDlg::OnOK";

}  // namespace

// The file space comes before the node here, but FSKey and CVrtFSDlgEntry take the node first.
// Both are strings, so a swap compiles and yields a key for the wrong pair.
CFSRenameDlg::CFSRenameDlg(CWnd* pParent, const std::string& fsName, const std::string& nodeName,
                           CVrtFSView* pView)
    : CVrtRenameDlg(IDD, pParent, kHelpButton, pView, vrt::fs::FSKey(nodeName, fsName), kTitleRename),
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
  CVrtRenameDlg::OnInitDialog();
  JoinEntry([this] { return new CVrtFSDlgEntry(m_strNodeName, m_strOldName); });
  // m_strOldName and m_strNodeName stay unchanged as the key; these copies are what DDX exchanges
  // with the read-only boxes and what the command is built from.
  m_strFS = m_strOldName;
  m_strNode = m_strNodeName;
  if (HICON icon = AfxLoadIcon(vrt::fs::kFSRowIcon)) SetIcon(icon, TRUE);
  return FALSE;
}

short CFSRenameDlg::BuildRenameCommand(const std::string& node, const std::string& oldName,
                                       const std::string& newName, std::string& cmd) {
  // Every name quoted when it needs it: no name can add a word or a keyword
  // to the command. The node and the old name go as the server listed them.
  cmd = "Rename Filespace ";
  BuildString(node, cmd);
  cmd += ' ';
  BuildString(oldName, cmd);
  cmd += ' ';
  BuildString(newName, cmd);
  // Checked on the finished text, so added quotes count too. Names that need none, such as ALPHA,
  // /home and /data, give "Rename Filespace ALPHA /home /data".
  return CheckCommandLength(kMethodOK, cmd, kMsgOneObjectTooLong);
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
  // The file space is listed under its new name then.
  SendAndClose(cmd, kMethodOK);
}
