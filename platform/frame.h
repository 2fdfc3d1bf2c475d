// CFrameWnd: a window with a menu bar, accelerators, an optional status
// bar at the bottom and a client area: one view (single-document frames
// and MDI child frames) or the MDI client area (CMDIFrameWnd, mdi.h).
//
// LoadFrame(id) takes the menu, the accelerator table, the icon and the
// title from the resources of that id; PreCreateWindow may edit the style
// before the window is made (FWS_ADDTOTITLE: the caption follows the
// active document). Frames delete themselves when their window is gone.
//
// Commands (WM_COMMAND from menus, accelerators, buttons) are routed to the
// active view (which asks its document), then the frame, then the
// application; the first handler wins and an unhandled command does nothing.
// With m_bAutoMenuEnable (on by default) a menu item whose command no one
// handles is grayed when its popup opens; switched off, items keep the
// state set with EnableMenuItem. An accelerator whose command is grayed in
// the frame's current menu does nothing.
#pragma once

#include <string>

#include "platform/docview.h"
#include "platform/menu.h"

class CStatusBar;
struct AccelTable;

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  // ---- views and documents ----------------------------------------------
  CView* GetActiveView() const { return m_pViewActive; }
  // Makes a view the active one; with bNotify the old view hears
  // OnActivateView(FALSE) and the new one OnActivateView(TRUE).
  virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  // The frame whose view is active: the frame itself, or for an MDI frame
  // the active child.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual CDocument* GetActiveDocument();
  // After the frame and its view exist: makes the view active, sends the
  // views their initial update, then activates and shows the frame.
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void ActivateFrame(int nCmdShow = -1);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  // ---- menu and accelerators --------------------------------------------
  // The menu shown in the bar now (for MDI frames: the active child's
  // template menu, or the frame's own), or nullptr.
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  HMENU GetMenuHandle() const { return m_hMenuShown; }
  void DrawMenuBar();
  HMENU m_hMenuDefault = nullptr;  // the menu loaded by LoadFrame (owned)
  HACCEL m_hAccelTable = nullptr;
  BOOL m_bAutoMenuEnable = TRUE;
  // Brings the states of a menu's items up to date through the command
  // route, as a popup does when it opens.
  void UpdateMenuStates(HMENU hMenu);
  // Looks a key message up in an accelerator table; on a match sends the
  // command to this frame unless the command is grayed in the current
  // menu. TRUE when the key was an accelerator of the table.
  BOOL TranslateFrameAccel(HACCEL hAccel, MSG* pMsg);
  // Entries shown after a popup's own when it opens (the MDI frame lists
  // its child windows in the Window popup).
  virtual void AddPopupExtras(HMENU hPopup, std::vector<vrt::MenuEntry>& extra);

  // ---- status bar and layout -----------------------------------------------
  // The frame's bar (the child made with AFX_IDW_STATUS_BAR), or nullptr.
  CStatusBar* GetStatusBar() const;
  void ShowStatusBar(BOOL bShow);
  BOOL IsStatusBarVisible() const;
  void SetMessageText(const std::string& text);
  virtual void RecalcLayout(BOOL bNotify = TRUE);

  const std::string& GetTitle() const { return m_strTitle; }
  void SetTitle(const std::string& title) { m_strTitle = title; }

  // ---- help ------------------------------------------------------------------
  // Every frame maps the framework's help commands (a derived frame may map
  // its own instead): ID_HELP (F1) to OnHelp, ID_CONTEXT_HELP (Shift+F1)
  // to OnContextHelp, ID_DEFAULT_HELP, ID_HELP_FINDER and ID_HELP_INDEX to
  // OnHelpFinder.
  // Help for the active window: the window with the focus (else the active
  // view) and then its parents are asked with WM_COMMANDHELP; a frame
  // answers with HID_BASE_RESOURCE + its resource id. When none answers,
  // ID_DEFAULT_HELP.
  void OnHelp();
  // Context-help mode: the next click asks for help on what it hits
  // (AfxEnterContextHelpMode; a frame answers the hit test like WM_COMMANDHELP).
  void OnContextHelp();
  // The help contents.
  void OnHelpFinder();
  // WM_HELP that no one before took: F1 on a highlighted menu item opens
  // HID_BASE_COMMAND + the item's command; for a window a top-level frame
  // sends ID_HELP to the main window; a child frame passes it to its parent.
  BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;
  // WM_COMMANDHELP: opens lParam, or HID_BASE_RESOURCE + the resource id
  // when lParam is 0 (FALSE when the frame has none).
  virtual LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

  // ---- framework -----------------------------------------------------------
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  // Routes through the active view (and its document) and the frame,
  // without the application.
  virtual BOOL RouteCommand(UINT nID, int nCode, void* pExtra);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnClose() override;
  void OnDestroy() override;
  void OnSetFocus(CWnd* pOldWnd) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  // Shows a menu by handle in this frame's bar (nullptr: none).
  virtual void ShowMenu(HMENU hMenu);
  // Puts a view's widget where the client area of this frame is.
  virtual void PlaceView(CWnd* pView);
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void PostNcDestroy() override;

  UINT m_nIDHelp = 0;
  std::string m_strTitle;
  CView* m_pViewActive = nullptr;
  HMENU m_hMenuShown = nullptr;
  HICON m_hIcon = nullptr;

 private:
  friend class CMDIFrameWnd;
  friend class CMDIChildWnd;
  void RebuildMenuBar();
  void ApplyUpdate(CMenu* menu, vrt::MenuData* data);
  bool m_bOwnsDefaultMenu = false;
};
