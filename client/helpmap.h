// The help-id map of a dialog or frame: control id -> help context, and the
// help handling shared by the client's dialogs.
//
// Help contexts: 0x80000000 + topic (as a rule the control id) for help on a
// control, 0x20000 + the dialog's resource id for its Help button, 0x10000 +
// the command id for menu commands.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

inline constexpr DWORD kHelpCtlBase = 0x80000000u;
inline constexpr DWORD kHelpDlgBase = 0x20000u;
inline constexpr DWORD kHelpCmdBase = 0x10000u;

class CVrtHelpMap {
 public:
  struct Pair {
    std::int32_t ctrlId;
    std::uint32_t helpId;
  };

  // TRUE (nothing added) when the control id is present already; else the
  // pair is appended and the result is 0.
  BOOL AddHelpId(std::int32_t ctrlId, std::uint32_t helpId);
  // TRUE with the context of the first pair of that id; FALSE leaves helpId.
  BOOL LookupHelpId(std::int32_t ctrlId, std::uint32_t& helpId) const;
  int GetCount() const { return static_cast<int>(m_pairs.size()); }
  void RemoveAll() { m_pairs.clear(); }

 private:
  std::vector<Pair> m_pairs;
};

// A dialog that answers context help from its map: F1 on a control opens the
// control's context and raises the dialog; its Help button (helpButtonId)
// opens 0x20000 + the template id (0: a dialog without a Help button).
class CVrtHelpDialog : public CDialog {
 public:
  CVrtHelpDialog(UINT nIDTemplate, CWnd* pParent, int helpButtonId = 0);

  CVrtHelpMap m_helpMap;

  BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
  virtual void OnHelp();

 protected:
  // The context of the control under a point of the client area, or 0.
  LRESULT HelpHitTestAt(LPARAM point) const;
};

// Command handlers for dialogs whose own buttons act as OK and Cancel:
//   MapCommand(4022, [this] { OnDialogOK(*this); });
void OnDialogOK(CDialog& dlg);
void OnDialogCancel(CDialog& dlg);
