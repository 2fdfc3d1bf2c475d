// The message dialog.
#include "client/msgdlg.h"

#include "platform/ddx.h"
#include "platform/resource.h"

namespace vrt {

UINT MsgDlgFirstCaptionId(std::uint32_t firstMode) {
  switch (firstMode & kBoxFirstMask) {
    case 2: return 61456;  // "&Return"
    case 3: return 61454;  // "&Continue"
    case 4: return 61448;  // "&Cancel all sessions"
    case 5: return 61451;  // "&Disable server"
    case 6: return 61452;  // "&Halt server"
    case 7: return 61453;  // "&Discard"
    case 8: return 61455;  // "&Delete"
    default: return 61449;  // "&OK"
  }
}

UINT MsgDlgSecondCaptionId(std::uint32_t secondMode) {
  switch (secondMode & kBoxSecondMask) {
    case 0x200: return 61457;  // "&Close"
    case 0x300: return 61458;  // "&Shutdown"
    case 0x400: return 61456;  // "&Return"
    default: return 61450;     // "&Cancel"
  }
}

UINT MsgDlgIconId(std::uint32_t iconMode) {
  switch (iconMode & kBoxIconMask) {
    case 0x10000: return 613;  // information
    case 0x20000: return 615;  // question
    case 0x30000: return 614;  // warning
    case 0x40000: return 616;  // error
    default: return 0;
  }
}

}  // namespace vrt

using namespace vrt;

CVrtMsgDlg::CVrtMsgDlg(CWnd* pParent) : CDialog(IDD, pParent), m_caption(AfxLoadString(kStrAppCaption)) {
  MapCommand(kMsgDlgSingle, &CVrtMsgDlg::OnSingle);
}

CVrtMsgDlg::CVrtMsgDlg(UINT /*nIDTemplate*/, CWnd* pParent, const std::string& caption)
    : CDialog(IDD, pParent), m_caption(caption) {
  MapCommand(kMsgDlgSingle, &CVrtMsgDlg::OnSingle);
}

int CVrtMsgDlg::ShowMessage(const std::string& text, std::uint32_t style) {
  m_firstMode = style & kBoxFirstMask;
  m_secondMode = style & kBoxSecondMask;
  m_iconMode = style & kBoxIconMask;
  m_message = text;
  return static_cast<int>(DoModal());
}

void CVrtMsgDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMsgDlgSingle, m_single);
  DDX_Control(pDX, kMsgDlgIcon, m_icon);
  DDX_Control(pDX, IDOK, m_first);
  DDX_Control(pDX, IDCANCEL, m_second);
  DDX_Text(pDX, kMsgDlgText, m_text);
}

// Hidden controls are parked at the dialog's corner first, out of the way of
// the layout.
void CVrtMsgDlg::HideAtCorner(CWnd& ctl) {
  ctl.SetWindowPos(nullptr, 10, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ctl.ShowWindow(SW_HIDE);
}

BOOL CVrtMsgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_first.SetWindowText(AfxLoadString(MsgDlgFirstCaptionId(m_firstMode)));
  const bool single = m_secondMode == 0;
  if (single) {
    HideAtCorner(m_first);
    HideAtCorner(m_second);
    m_single.ShowWindow(SW_SHOW);
    SetDefID(kMsgDlgSingle);
    m_single.SetFocus();
  } else {
    m_second.SetWindowText(AfxLoadString(MsgDlgSecondCaptionId(m_secondMode)));
  }
  const UINT icon = MsgDlgIconId(m_iconMode);
  if (m_iconMode == 0) {
    HideAtCorner(m_icon);
  } else if (icon != 0) {
    m_icon.SetIcon(AfxLoadIcon(icon));
  } else {
    m_icon.ShowWindow(SW_HIDE);
  }
  m_text = m_message;
  if (m_caption.empty() || m_caption == " ") m_caption = AfxLoadString(kStrAppCaption);
  SetWindowText(m_caption);
  UpdateData(FALSE);
  // With two buttons the framework gives the focus to the first control,
  // the first button, whatever it does: the question follows the user's
  // own command, and Escape or the second button keeps everything.
  return single ? FALSE : TRUE;
}

void CVrtMsgDlg::OnSingle() { EndDialog(IDOK); }

// Escape cancels also while the second button is hidden behind the single one.
BOOL CVrtMsgDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_secondMode == 0) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}
