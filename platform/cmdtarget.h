// CCmdTarget: the base of every object that receives commands. Handlers are
// registered in the constructor (command map), no macros:
//
//   CMyDlg::CMyDlg() : CDialog(IDD) {
//     MapCommand(ID_HELP_BTN, &CMyDlg::OnHelpBtn);        // WM_COMMAND from a button or menu
//     MapControl(EN_CHANGE, IDC_NAME, [this] { OnNameChange(); });
//     MapNotify(NM_DBLCLK, IDC_LIST, [this](NMHDR*, LRESULT*) { ... });
//     MapUpdateUI(ID_FILE_PRINT, [this](CCmdUI* ui) { ui->Enable(m_any); });
//   }
//
// A later registration for the same key replaces an earlier one, so a
// derived class overrides what its base registered.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/winconst.h"

class CCmdTarget;

// Codes of OnCmdMsg (besides the control notification codes).
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
constexpr int CN_NOTIFY = 0x10000;  // pExtra is AFX_NOTIFY*

struct AFX_NOTIFY {
  LRESULT* pResult = nullptr;
  NMHDR* pNMHDR = nullptr;
};

// Asks a command target whether a command is available and what it shows.
// Menus and the test driver use it; the base records the answers.
class CCmdUI {
 public:
  explicit CCmdUI(UINT id = 0) : m_nID(id) {}
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE) { m_bEnabled = on; m_bEnableChanged = TRUE; }
  virtual void SetCheck(int check = 1) { m_nCheck = check; }
  virtual void SetRadio(BOOL on = TRUE) { m_nCheck = on ? 1 : 0; }
  virtual void SetText(const std::string& text) { m_strText = text; m_bTextChanged = TRUE; }
  // Routes the update to the target; when no handler answered and
  // disableIfNoHandler is set, the command is disabled. Returns whether a
  // handler answered.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  BOOL m_bEnabled = TRUE;
  BOOL m_bEnableChanged = FALSE;
  int m_nCheck = 0;
  std::string m_strText;
  BOOL m_bTextChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};

class CCmdTarget {
 public:
  CCmdTarget();
  virtual ~CCmdTarget();
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Routes a command (CN_COMMAND), a control notification (its code, e.g.
  // EN_CHANGE), an update request (CN_UPDATE_COMMAND_UI, pExtra = CCmdUI*) or
  // a WM_NOTIFY (CN_NOTIFY, pExtra = AFX_NOTIFY*) through this object's map.
  // Returns TRUE when a handler took it. Windows, frames and dialogs extend
  // the route (a dialog tries the application after itself).
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

  // Whether this object's own map holds a handler (no routing).
  BOOL HasHandler(UINT nID, int nCode) const;

 protected:
  using Handler = std::function<void()>;
  using RangeHandler = std::function<void(UINT)>;
  using NotifyHandler = std::function<void(NMHDR*, LRESULT*)>;
  using UpdateHandler = std::function<void(CCmdUI*)>;

  // WM_COMMAND with code 0 (menu item, accelerator, button click).
  void MapCommand(UINT id, Handler fn);
  template <class T>
  void MapCommand(UINT id, void (T::*fn)()) {
    MapCommand(id, [this, fn] { (static_cast<T*>(this)->*fn)(); });
  }
  // A range of commands; the handler gets the id.
  void MapCommandRange(UINT first, UINT last, RangeHandler fn);
  // A control notification of WM_COMMAND (EN_CHANGE, BN_CLICKED, LBN_...).
  void MapControl(UINT code, UINT id, Handler fn);
  template <class T>
  void MapControl(UINT code, UINT id, void (T::*fn)()) {
    MapControl(code, id, [this, fn] { (static_cast<T*>(this)->*fn)(); });
  }
  // A WM_NOTIFY code from a child control.
  void MapNotify(UINT code, UINT id, NotifyHandler fn);
  // Enabling/checking of a command.
  void MapUpdateUI(UINT id, UpdateHandler fn);

 private:
  friend class CWnd;
  // A WM_NOTIFY (CN_NOTIFY) through this object's map: what OnCmdMsg
  // does with one.
  BOOL RouteNotify(UINT nID, AFX_NOTIFY* n);
  std::map<std::tuple<UINT, int>, Handler> m_handlers;  // (id, code)
  struct Range {
    UINT first;
    UINT last;
    RangeHandler fn;
  };
  std::vector<Range> m_ranges;
  std::map<std::tuple<UINT, UINT>, NotifyHandler> m_notify;  // (id, code)
  std::map<UINT, UpdateHandler> m_update;
};
