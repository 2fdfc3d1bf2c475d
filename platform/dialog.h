// CDialog: dialogs made from templates (restypes.h), modal or modeless.
//
// Modal: DoModal makes the window, runs OnInitDialog (which by default
// transfers the data with UpdateData(FALSE)), disables the owner (the given
// parent, else the main window), runs a nested loop until EndDialog and
// returns the result: IDOK, IDCANCEL, any value given to EndDialog, or -1
// when the template is missing or the window cannot be made.
//
// Modeless: Create(id, parent). With no parent (the desktop) the dialog is an
// independent top-level window; with a parent and a WS_CHILD template it is
// a child (a page); otherwise a top-level window owned by the parent.
// EndDialog on a modeless dialog only hides it.
//
// Keys: Enter presses the default push button (or IDOK), Escape sends
// IDCANCEL, Tab/Shift+Tab and the arrow keys move the focus, Alt+mnemonic
// and a bare mnemonic on a non-edit focus press or focus the control. The
// close box sends WM_CLOSE, whose default in a dialog is IDCANCEL. F1 sends
// WM_HELP (HELPINFO with the focus control's id) to the dialog.
//
// A top-level dialog may show a menu bar (SetMenu): the window grows by the
// bar's height and its client area begins below the bar. A chosen item
// comes to the dialog as WM_COMMAND; when a popup opens, the dialog's update
// handlers set its items' states (an item no handler answers keeps the
// state EnableMenuItem gave it), and changes to the menu (DeleteMenu,
// RemoveMenu, ...) show at once. Accelerators are the dialog's own business
// (PreTranslateMessage).
#pragma once

#include <functional>
#include <string>

#include "platform/wnd.h"

class CDataExchange;
class CMenu;
struct DlgTemplate;

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(const DlgTemplate& tmpl, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();  // EndDialog(IDCANCEL)

  // Data exchange: FALSE = from members to controls, TRUE = controls to
  // members with validation. Returns FALSE when a check failed (the failing
  // control then has the focus, an edit control its text selected).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl();
  void PrevDlgCtrl();
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  // Dialog navigation for a key message aimed at this dialog or one of its
  // controls; TRUE when the key was used.
  BOOL IsDialogMessage(MSG* pMsg);

  // The menu shown in the dialog's bar (nullptr: none, and no bar). The
  // menu stays the caller's and must outlive its showing (or be taken away
  // with SetMenu(nullptr) first). FALSE before the window exists.
  BOOL SetMenu(CMenu* pMenu);
  CMenu* GetMenu() const;
  // Builds the bar again from the menu.
  void DrawMenuBar();

  UINT GetTemplateId() const { return m_nIDTemplate; }
  BOOL IsModal() const { return m_bModal; }
  int GetModalResult() const { return m_nModalResult; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void PostNcDestroy() override;
  void OnNcDestroy() override;

  // A template given by the program instead of an id (message boxes).
  BOOL InitModalIndirect(const DlgTemplate* tmpl, CWnd* pParentWnd = nullptr);
  // The result of a modal dialog that another program took off the
  // display (destroyed its window) while it ran: the answer Escape gives,
  // IDCANCEL here.
  virtual int EscapeResult() const { return IDCANCEL; }

  UINT m_nIDTemplate = 0;
  const DlgTemplate* m_lpDialogTemplate = nullptr;

 private:
  BOOL CreateFromTemplate(const DlgTemplate& tmpl, CWnd* pParent, bool modal);
  int m_nModalResult = -1;
  bool m_bModal = false;
  bool m_bEnded = false;
  void* m_pLoop = nullptr;  // the nested loop while modal
  UINT m_nDefId = IDOK;
};

// Control kinds of dialog templates: the window class names a factory of the
// window object the layer makes (and owns) for such a control. The built-in
// kinds (WC_BUTTON, WC_EDIT, WC_STATIC, WC_LISTBOX) are registered already;
// part 2 adds its own ("SysListView32", "SysTreeView32", ...).
void AfxRegisterControlClass(const std::string& className, std::function<CWnd*()> factory);
