/*
 * Lets the user rename a node through a modeless dialog. The constructor wires the controls and
 * creates the window, OnInitDialog prepares focus and the typing check, and OnNewNameChange
 * records accepted edits in m_bEdited. OnOK then checks the new name, builds the command and
 * passes it to SendAndClose; each earlier failure ends in FailureEnd and a return, with nothing
 * sent.
 */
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
    : CVrtRenameDlg(IDD, pParent, kHelpButton, pView, nodeName, kTitleRename),
      m_strNodeName(nodeName),
      m_pView(pView) {
  m_helpMap.AddHelpId(kEditCur, kHelpCtlBase + kEditCur);
  m_helpMap.AddHelpId(kEditNew, kHelpCtlBase + kEditNew);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 3414);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3415);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + kHelpButton);
  // Mapped before Create, which runs OnInitDialog before it returns.
  MapControl(EN_CHANGE, kEditNew, [this] { OnNewNameChange(); });
  Create(IDD, pParent);
}

void CNodeRenameDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditNew, m_strNewName);
  DDX_Text(pDX, kEditCur, m_strCurName);
}

BOOL CNodeRenameDlg::OnInitDialog() {
  CVrtRenameDlg::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kEditNew)) edit->SetFocus();
  // The node's entry (its Properties dialog may hold it already).
  JoinEntry();
  if (HICON icon = AfxLoadIcon(vrt::node::kNodeRowIcon)) SetIcon(icon, TRUE);
  // The typing check starts from the text the field holds at opening.
  m_strLastNew = m_strNewName;
  // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
  return FALSE;
}

void CNodeRenameDlg::OnNewNameChange() {
  // The flag is never cleared here, so OnOK must also test for an emptied field.
  if (grValidateEF(this, kEditNew, 0, m_strLastNew, kCheckName) == 0) m_bEdited = 1;
}

std::int16_t CNodeRenameDlg::BuildRenameCommand(const std::string& oldName, const std::string& newName,
                                                std::string& cmd) {
  // The order matters: the current name comes first, the new one second.
  const CmdParam params[] = {{1, oldName.c_str()}, {1, newName.c_str()}};
  return BuildCommand(GetActionTemplate(ActionId::RenameNode), params, cmd, kRoomMeasuredLater);
}

void CNodeRenameDlg::OnOK() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  // Copies both fields into the members, so the current name sent below is the one displayed.
  UpdateData(TRUE);
  // A new name that was never typed, or typed and emptied again, is
  // refused before anything is sent.
  if (m_bEdited == 0 || m_strNewName.empty()) {
    RecordMsg(rec, kMsgKindError, kBoxRequired, kMsgRequired);
    if (CWnd* edit = GetDlgItem(kEditNew)) GotoDlgCtrl(edit);
    FailureEnd();
    return;
  }
  // Only what the user typed is checked: the current name goes back as the
  // server listed it.
  if (!IsCommandName(m_strNewName)) {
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
  // The node is listed under its new name then.
  SendAndClose(cmd, kMethodOK);
}
