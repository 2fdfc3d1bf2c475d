// The message dialog: the one dialog in which the client shows messages and
// asks for confirmations. A 32-bit box style chooses its buttons and icon:
//
//   bits 0-7    caption of the first button (IDOK): 2 "&Return", 3 "&Continue",
//               4 "&Cancel all sessions", 5 "&Disable server", 6 "&Halt server",
//               7 "&Discard", 8 "&Delete", anything else "&OK"
//   bits 8-15   second button (IDCANCEL): 0x000 none (the single "OK" button
//               shows instead), 0x200 "&Close", 0x300 "&Shutdown",
//               0x400 "&Return", anything else "&Cancel"
//   bits 16-23  icon: 0x10000 information, 0x20000 question, 0x30000 warning,
//               0x40000 error; 0 or anything else none
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"

namespace vrt {

// Controls of the message dialog's template.
inline constexpr UINT kMsgDlgTemplate = 216;
inline constexpr int kMsgDlgText = 1952;
inline constexpr int kMsgDlgIcon = 1953;
inline constexpr int kMsgDlgSingle = 1857;
// Caption of the program's message displays: "Vorn System Administrator".
inline constexpr UINT kStrAppCaption = 129;

// The parts of a box style.
inline constexpr std::uint32_t kBoxFirstMask = 0x000000FF;
inline constexpr std::uint32_t kBoxSecondMask = 0x0000FF00;
inline constexpr std::uint32_t kBoxIconMask = 0x00FF0000;

// String of the first button's caption for a first-button mode.
UINT MsgDlgFirstCaptionId(std::uint32_t firstMode);
// String of the second button's caption for a second-button mode other than 0.
UINT MsgDlgSecondCaptionId(std::uint32_t secondMode);
// Icon resource for an icon value; 0 when no icon is shown.
UINT MsgDlgIconId(std::uint32_t iconMode);

}  // namespace vrt

class CVrtMsgDlg : public CDialog {
 public:
  enum { IDD = vrt::kMsgDlgTemplate };

  // Without a parent the dialog belongs to the main window; the caption is
  // "Vorn System Administrator".
  explicit CVrtMsgDlg(CWnd* pParent = nullptr);
  // The template id is ignored (the message template is always used); the
  // caption is the given text ("" or " " give the program's caption).
  CVrtMsgDlg(UINT nIDTemplate, CWnd* pParent, const std::string& caption);

  // Shows text with the buttons and icon of style, modally. IDOK for the
  // first or the single button, IDCANCEL for the second button, Escape or
  // the close box; -1 when the dialog cannot be made.
  int ShowMessage(const std::string& text, std::uint32_t style);

  // The text and style of the last ShowMessage.
  const std::string& GetMessageText() const { return m_message; }
  std::uint32_t GetBoxStyle() const { return m_firstMode | m_secondMode | m_iconMode; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnSingle();
  void HideAtCorner(CWnd& ctl);

  std::uint32_t m_firstMode = 0;
  std::uint32_t m_secondMode = 0;
  std::uint32_t m_iconMode = 0;
  std::string m_message;
  CButton m_single;
  CStatic m_icon;
  CButton m_first;
  CButton m_second;
  std::string m_text;
  std::string m_caption;
};
