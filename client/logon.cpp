// The logon dialog and the change-password dialog.
#include "client/logon.h"

#include <algorithm>
#include <cctype>

#include "client/conv.h"
#include "client/msgsvc.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "session/secrets.h"
#include "session/trace.h"

namespace {

// Runs the dialog that takes the logon name and password, and the one that changes a password
// through vrt::admguiUpdPW. In both, the data exchange copies the edits into string members, and
// OnOK hands the typed passwords to secRemember before it checks them; a failed check leaves the
// dialog open. The logon dialog sends nothing itself: after IDOK the name and password stay in its
// members for the logon, until ForgetPassword or the destructor drops the password.
void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

constexpr int kEditName = 3200, kEditPassword = 3201;
constexpr unsigned kMsgNameTooLong = 8120;      // names the name's limit
constexpr unsigned kMsgPasswordTooLong = 4234;  // names the password's limit

}  // namespace

// ---- logon ------------------------------------------------------------------------

CVrtMainLogon::CVrtMainLogon(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, 3202) {
  m_helpMap.AddHelpId(3200, kHelpCtlBase + 3200);
  m_helpMap.AddHelpId(3201, kHelpCtlBase + 3201);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 2100);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(3202, kHelpCtlBase + 3202);
}

CVrtMainLogon::~CVrtMainLogon() { ForgetPassword(); }

void CVrtMainLogon::ForgetPassword() { Wipe(m_strPassword); }

BOOL CVrtMainLogon::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  if (!m_bPasswordFirst) return TRUE;
  // What is typed next is the password asked for, not a name over the
  // administrator's.
  if (CWnd* edit = GetDlgItem(kEditPassword)) GotoDlgCtrl(edit);
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // back to the first control.
  return FALSE;
}

void CVrtMainLogon::DoDataExchange(CDataExchange* pDX) {
  CVrtHelpDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditName, m_strName);
  DDX_Text(pDX, kEditPassword, m_strPassword);
}

void CVrtMainLogon::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The password typed is known to every output from now on.
  secRemember(m_strPassword);
  int field = 0;
  unsigned msg = 0;
  // Both limits are inclusive: a password of 64 characters passes and one of 65 is refused. When
  // both texts are too long, the name is reported first and the password on the next try.
  if (m_strName.size() > kMaxLogonName) {
    field = kEditName;
    msg = kMsgNameTooLong;
  } else if (m_strPassword.size() > kMaxLogonPassword) {
    field = kEditPassword;
    msg = kMsgPasswordTooLong;
  }
  if (msg == 0) {
    EndDialog(IDOK);
    return;
  }
  // Nothing is sent: the layer could not hold the text whole.
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, msg);
  vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleLogon);
  if (CWnd* edit = GetDlgItem(field)) {
    GotoDlgCtrl(edit);
    edit->SendMessage(EM_SETSEL, 0, -1);
  }
}

// ---- change password --------------------------------------------------------------

CVrtChangePassword::CVrtChangePassword(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, 2591) {
  for (UINT id : {2584u, 2586u, 2588u, 2590u, 4084u, 2591u}) m_helpMap.AddHelpId(id, kHelpCtlBase + id);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  // The button that submits this dialog has the id 4084, not IDOK, so its command is routed to
  // OnOK by hand.
  MapCommand(4084, [this] { OnOK(); });
}

CVrtChangePassword::~CVrtChangePassword() {
  Wipe(m_strOld);
  Wipe(m_strNew);
  Wipe(m_strNew2);
}

BOOL CVrtChangePassword::OnInitDialog() {
  // Must come first: the base call runs the data exchange that binds m_editOld, the control
  // focused next.
  CVrtHelpDialog::OnInitDialog();
  // The name is only shown: the user starts with the current password.
  GotoDlgCtrl(&m_editOld);
  return FALSE;
}

void CVrtChangePassword::DoDataExchange(CDataExchange* pDX) {
  CVrtHelpDialog::DoDataExchange(pDX);
  DDX_Text(pDX, 2584, m_strName);
  DDX_Control(pDX, 2586, m_editOld);
  DDX_Text(pDX, 2586, m_strOld);
  DDX_Control(pDX, 2588, m_editNew);
  DDX_Text(pDX, 2588, m_strNew);
  DDX_Control(pDX, 2590, m_editNew2);
  DDX_Text(pDX, 2590, m_strNew2);
}

// Trims blanks at both ends but keeps those inside: "  ab c " has first 2 and last 5, so substr(2,
// 4) gives "ab c" and the result is "AB C". Tabs are not trimmed.
std::string NormalizeNewPassword(const std::string& typed) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = typed.find_last_not_of(' ');
  std::string out = typed.substr(first, last - first + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void CVrtChangePassword::OnOK() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return;
  // The passwords typed are known to every output from now on.
  for (const std::string* typed : {&m_strOld, &m_strNew, &m_strNew2}) secRemember(*typed);
  vrt::MsgRecord& rec = vrt::AppMsgRecord();

  if (m_strOld.empty() || m_strNew.empty() || m_strNew2.empty()) {
    vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, 8052);
    // Picks the first empty field in dialog order: with the old password typed and both new ones
    // empty, m_editNew gets the focus.
    CEdit& first = m_strOld.empty() ? m_editOld : (m_strNew.empty() ? m_editNew : m_editNew2);
    vrt::DisplayRecordedMsgs(this, rec, 8993);
    GotoDlgCtrl(&first);
    return;
  }
  // The two entries are compared as typed, before normalizing, so "abc" and "ABC" count as
  // different although both would be sent as "ABC".
  if (m_strNew != m_strNew2) {
    // The log entry carries neither password.
    vrt::LogMsgs(rec, TRACE_SRC, false, 29051);
    vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, 8021);
    vrt::DisplayMsgs(this, rec, true, 8932, 1, TRACE_SRC, 0);
    GotoDlgCtrl(&m_editNew);
    m_editNew.SetSel(0, -1);
    return;
  }
  std::string newPassword = NormalizeNewPassword(m_strNew);
  // Just the new password is normalized; the old one goes out exactly as typed.
  const short rc = vrt::admguiUpdPW(vrt::AppConv(), m_strName, m_strOld, newPassword, rec);
  // Done before rc is tested, so the local copy is dropped on success and on failure alike.
  Wipe(newPassword);
  if (rc != 0) {
    vrt::LogMsgs(rec, TRACE_SRC, false, 25008, "CVrtChangePassword::OnOK", "admguiUpdPW",
                 static_cast<int>(rc));
    vrt::DisplayRecordedMsgs(this, rec, 8993);
    return;
  }
  EndDialog(IDOK);
}
