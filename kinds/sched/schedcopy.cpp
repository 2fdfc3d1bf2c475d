/*
 * Copies one schedule under a new name from a modeless dialog that owns itself. OpenSchedCopyDlg
 * creates the window hidden, which for client schedules also queries the policy domains, then
 * fills in the source, shows the dialog and hands it to the list document. OnCopy reads the
 * controls, refuses missing or bad values, then builds and sends one command; a failure leaves the
 * dialog open with its input. Success, cancel and close all end in DestroyWindow, after which
 * PostNcDestroy deletes the object, so the document has to drop its pointer before that.
 */
#include "kinds/sched/schedcopy.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/sched/schedview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::sched;

namespace {
// The first number answers an empty value; the second answers a target name with a forbidden
// character or more than kMaxName characters.
constexpr unsigned kMsgRequired = 8052, kMsgBadChar = 8050;
constexpr std::uint32_t kBoxRequired = 0x30001;
}  // namespace

CSchedCopyDlg::CSchedCopyDlg(CWnd* pParent, CVrtSchedView* pView)
    : CVrtHelpDialog(pView->Twin().client ? IDD_BAS : IDD_ACS, pParent,
                     pView->Twin().client ? kBasHelp : kAcsHelp),
      m_pView(pView),
      m_bClient(pView->Twin().client) {
  const int target = m_bClient ? kBasTargetName : kAcsTargetName;
  if (m_bClient) {
    for (int id : {kBasSrcPd, kBasSrcName, kBasTargetPd, kBasTargetName, kBasReplace, kBasCopy, kBasCancel, kBasHelp})
      m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
    // The lambda looks the list up for each name because the control does not exist yet at this
    // point. The callback itself must be ready before Create, since OnInitDialog passes it to the
    // domain query.
    m_pCallBack = std::make_unique<CVrtListFillCB>(FillNames::EveryRow, [this](const std::string& name) {
      if (CComboBox* list = TargetDomains()) list->AddString(name.c_str());
    });
  } else {
    for (int id : {kAcsSrcName, kAcsTargetName, kAcsReplace, kAcsCopy, kAcsCancel, kAcsHelp})
      m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  // The lambda outlives the constructor, so it takes the local target by value.
  MapControl(EN_CHANGE, target, [this, target] { grValidateEF(this, target, 0, m_strLastTarget, kCheckName); });
  MapCommand(m_bClient ? kBasCopy : kAcsCopy, [this] { OnCopy(); });
  MapCommand(m_bClient ? kBasCancel : kAcsCancel, [this] { OnCancel(); });
  // Creating the window comes last: it leads to OnInitDialog, which needs the callback made above.
  Create(m_bClient ? IDD_BAS : IDD_ACS, pParent);
}

CSchedCopyDlg::~CSchedCopyDlg() {
  // This covers a dialog deleted without ever having a window, where OnDestroy never runs. A
  // dialog closed the usual way asks for its removal twice, here and in OnDestroy.
  if (CVrtListDoc* doc = Doc()) doc->RemoveOther(this);
}

CVrtListDoc* CSchedCopyDlg::Doc() const { return m_pView != nullptr ? m_pView->GetListDoc() : nullptr; }

// Null for administrative schedules, which have no target domain, so callers test the result even
// when the window exists.
CComboBox* CSchedCopyDlg::TargetDomains() const {
  return m_bClient ? dynamic_cast<CComboBox*>(GetDlgItem(kBasTargetPd)) : nullptr;
}

// The target domain is left out on purpose: the list is read entry by entry in OnCopy and set by
// SelectTargetDomain, so UpdateData neither fetches nor disturbs the selection.
void CSchedCopyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (m_bClient) {
    DDX_Text(pDX, kBasSrcPd, m_strSrcPd);
    DDX_Text(pDX, kBasSrcName, m_strSrcName);
    DDX_Text(pDX, kBasTargetName, m_strTargetName);
    DDX_Check(pDX, kBasReplace, m_bReplace);
  } else {
    DDX_Text(pDX, kAcsSrcName, m_strSrcName);
    DDX_Text(pDX, kAcsTargetName, m_strTargetName);
    DDX_Check(pDX, kAcsReplace, m_bReplace);
  }
}

short CSchedCopyDlg::serverCmdQryDomain() {
  const CmdParam param{1, "*"};
  return RunSingleQuery("CVrtCSBASCopyDlg::serverCmdQryDomain", QueryId::DomainNames, {&param, 1},
                        m_pCallBack.get(), NoMatch::Empty);
}

BOOL CSchedCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The limit acts on typing only; OnCopy tests the length again before it builds the command.
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(m_bClient ? kBasTargetName : kAcsTargetName)))
    edit->LimitText(kMaxName);
  if (m_bClient) {
    const short rc = serverCmdQryDomain();
    if (rc != kConvOk) {
      // The dialog still opens, with an empty target list.
      MsgRecord& rec = AppMsgRecord();
      LogFailure(rec, TRACE_SRC, "CVrtCSBASCopyDlg::OnInitDialog", "SendServerCmd", rc);
      DisplayRecordedMsgs(this, rec, kTitleNone);
      BringWindowToTop();
      return FALSE;
    }
  }
  if (HICON icon = AfxLoadIcon(m_bClient ? kBasIcon : kAcsIcon)) SetIcon(icon, TRUE);
  return TRUE;
}

bool CSchedCopyDlg::SelectTargetDomain(const std::string& domain) {
  CComboBox* list = TargetDomains();
  if (list == nullptr) return false;
  // The very domain, never one that merely begins with its name.
  int found = -1;
  // The whole text is compared, so with the entries PROD2 and PROD a search for PROD passes index
  // 0 and selects index 1.
  for (int i = 0; i < list->GetCount(); ++i) {
    if (list->GetLBText(i) == domain) {
      found = i;
      break;
    }
  }
  // An index of -1 clears the selection. OnCopy then refuses the copy until the user picks a
  // domain.
  list->SetCurSel(found);
  return found >= 0;
}

std::int16_t CSchedCopyDlg::BuildCopyCommand(bool client, const std::string& srcPd, const std::string& srcName,
                                             const std::string& targetPd, const std::string& targetName,
                                             bool replace, std::string& cmd) {
  // Replace is a choice between two template alternatives, 2 with it and 1 without, and so carries
  // no value text.
  const std::int16_t repl = replace ? 2 : 1;
  if (client) {
    // The order must follow the template's parameters: source domain, source name, target domain,
    // target name, replace. The administrative form below has the same order without the two
    // domains.
    const CmdParam params[] = {{1, srcPd.c_str()},
                               {1, srcName.c_str()},
                               {1, targetPd.c_str()},
                               {1, targetName.c_str()},
                               {repl, nullptr}};
    // The length is not judged here; OnCopy passes the finished text to CheckCommandLength before
    // sending.
    return BuildCommand(GetActionTemplate(ActionId::CopyClientSchedule), params, cmd, kRoomMeasuredLater);
  }
  const CmdParam params[] = {{1, srcName.c_str()}, {1, targetName.c_str()}, {repl, nullptr}};
  return BuildCommand(GetActionTemplate(ActionId::CopyAdminSchedule), params, cmd, kRoomMeasuredLater);
}

// Puts the focus on the field at fault and returns nothing, so that OnCopy can leave with "return
// Refuse(...)" and the dialog stays open.
void CSchedCopyDlg::Refuse(unsigned msg, int control) {
  MsgRecord& rec = AppMsgRecord();
  RecordMsg(rec, kMsgKindError, kBoxRequired, msg);
  DisplayRecordedMsgs(this, rec, kTitleNone);
  if (CWnd* c = GetDlgItem(control)) GotoDlgCtrl(c);
}

void CSchedCopyDlg::OnCopy() {
  CWaitCursor wait;
  const char* method = m_bClient ? "CVrtCSBASCopyDlg::OnBscoPbCopy" : "CVrtCSACSCopyDlg::OnAscoPbCopy";
  // UpdateData overwrites both members with the text of the source fields, so the row's values are
  // kept here and put back afterwards.
  const std::string src = m_strSrcPd, srcName = m_strSrcName;
  UpdateData(TRUE);
  // The source is the row's, whatever the read-only fields say.
  m_strSrcPd = src;
  m_strSrcName = srcName;
  const int targetId = m_bClient ? kBasTargetName : kAcsTargetName;
  if (m_strTargetName.empty()) return Refuse(kMsgRequired, targetId);
  if (!TextPassesKind(m_strTargetName, kCheckName) || m_strTargetName.size() > static_cast<std::size_t>(kMaxName))
    return Refuse(kMsgBadChar, targetId);
  // Every value of the command must be there: the target domain is the
  // selected entry of the list, never a typed or partial name.
  std::string targetPd;
  if (m_bClient) {
    CComboBox* list = TargetDomains();
    const int sel = list != nullptr ? list->GetCurSel() : -1;
    // For administrative schedules targetPd stays empty, and BuildCopyCommand does not use it.
    if (sel >= 0) targetPd = list->GetLBText(sel);
    if (targetPd.empty()) return Refuse(kMsgRequired, kBasTargetPd);
    if (m_strSrcPd.empty()) return Refuse(kMsgRequired, kBasSrcPd);
  }
  if (m_strSrcName.empty()) return Refuse(kMsgRequired, m_bClient ? kBasSrcName : kAcsSrcName);
  MsgRecord& rec = AppMsgRecord();
  std::string cmd;
  const std::int16_t built =
      BuildCopyCommand(m_bClient, m_strSrcPd, m_strSrcName, targetPd, m_strTargetName, m_bReplace != 0, cmd);
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, method, "BuildCommand", built);
    DisplayIntErr(rec, kTitleCopy);
    BringWindowToTop();
    return;
  }
  // A command that is too long is never sent; it takes the same failure path as one that the
  // server refused.
  const short rc = CheckCommandLength(method, cmd) == kConvOk ? SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec)
                                                               : kConvFailed;
  if (rc != kConvOk) {
    // The input stays for a second try.
    LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
    DisplayRecordedMsgs(this, rec, kTitleCopy);
    BringWindowToTop();
    return;
  }
  // The refresh must come before DestroyWindow, because the object is deleted along with its
  // window and no member may be touched after that.
  if (m_pView != nullptr) m_pView->RefreshObject();
  // EndDialog only hides a modeless dialog; DestroyWindow is what really ends it. OnCancel pairs
  // its two calls for the same reason.
  EndDialog(IDOK);
  DestroyWindow();
}

void CSchedCopyDlg::OnCancel() {
  CDialog::OnCancel();
  DestroyWindow();
}

void CSchedCopyDlg::OnClose() { DestroyWindow(); }

void CSchedCopyDlg::OnDestroy() {
  // The document lets go first, while this object is still whole, so that it never holds a pointer
  // to a deleted dialog.
  if (CVrtListDoc* doc = Doc()) doc->RemoveOther(this);
  m_pCallBack.reset();
  CVrtHelpDialog::OnDestroy();
}

CSchedCopyDlg* OpenSchedCopyDlg(CVrtSchedView* pView, const std::string& domain, const std::string& name) {
  auto* dlg = new CSchedCopyDlg(nullptr, pView);
  if (dlg->GetSafeHwnd() == nullptr) {
    // With no window there will be no PostNcDestroy to delete the object, so it is deleted by
    // hand.
    delete dlg;
    return nullptr;
  }
  dlg->m_strSrcPd = domain;
  dlg->m_strSrcName = name;
  dlg->m_bReplace = 0;
  // The list was filled while the constructor ran, so the source domain can be selected now. If it
  // is not listed, the dialog still opens with nothing selected.
  dlg->SelectTargetDomain(domain);
  dlg->UpdateData(FALSE);
  // The typing check starts from what is shown, which is an empty target name.
  dlg->m_strLastTarget = dlg->m_strTargetName;
  dlg->SetWindowText(name + AfxLoadString(kStrCopyTail));
  dlg->ShowWindow(SW_SHOW);
  if (CVrtListDoc* doc = pView->GetListDoc()) doc->AddOther(dlg);
  return dlg;
}
