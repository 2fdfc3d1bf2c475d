// The logon dialog and the change-password dialog of the start-up.
#pragma once

#include <cstddef>
#include <string>

#include "client/helpmap.h"
#include "platform/controls.h"

// The longest administrator name and password the conversation layer
// holds (its name buffer, the session library's password buffer).
inline constexpr std::size_t kMaxLogonName = 103;
inline constexpr std::size_t kMaxLogonPassword = 64;

class CVrtMainLogon : public CVrtHelpDialog {
 public:
  static constexpr UINT IDD = 101;
  explicit CVrtMainLogon(CWnd* pParent = nullptr);
  ~CVrtMainLogon() override;

  std::string m_strName;
  std::string m_strPassword;

  // Set before the dialog comes back after an attempt without a password:
  // it then starts in the password field, not in the name.
  bool m_bPasswordFirst = false;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Takes the texts; a name or password longer than the conversation layer
  // holds is refused with the message that names the limit, and the dialog
  // stays open with that field's text selected.
  void OnOK() override;
  // Forgets the password typed (after the logon is done with it).
  void ForgetPassword();
};

class CVrtChangePassword : public CVrtHelpDialog {
 public:
  static constexpr UINT IDD = 750;
  explicit CVrtChangePassword(CWnd* pParent = nullptr);
  ~CVrtChangePassword() override;

  std::string m_strName;
  CEdit m_editOld;
  std::string m_strOld;
  CEdit m_editNew;
  std::string m_strNew;
  CEdit m_editNew2;
  std::string m_strNew2;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

// The new password as it is sent: upper case, without leading and
// trailing blanks.
std::string NormalizeNewPassword(const std::string& typed);
