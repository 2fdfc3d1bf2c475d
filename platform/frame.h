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
// state set with EnableMenuItem.
#pragma once

#include <string>

#include "platform/docview.h"
#include "platform/menu.h"

class CStatusBar;
class QMenuBar;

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
  virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  // The frame whose view is active: the frame itself, or for an MDI frame
  // the active child.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual CDocument* GetActiveDocument();
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void ActivateFrame(int nCmdShow = -1);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  // ---- menu and accelerators --------------------------------------------
  // The menu shown in the bar now, or nullptr.
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  // Shows a menu by handle (nullptr: no menu bar).
  void SetMenuHandle(HMENU hMenu);
  void DrawMenuBar();
  HMENU m_hMenuDefault = nullptr;  // the menu loaded by LoadFrame
  HACCEL m_hAccelTable = nullptr;
  BOOL m_bAutoMenuEnable = TRUE;
  // Brings the states of a popup's items up to date through the command
  // route (as a popup does when it opens).
  void UpdateMenuStates(CMenu* pPopup);

  // ---- status bar and layout -----------------------------------------------
  // The bar made by the frame (statusbar.h) or nullptr.
  CStatusBar* GetStatusBar() const { return m_pStatusBar; }
  void SetStatusBar(CStatusBar* pBar);
  void ShowStatusBar(BOOL bShow);
  BOOL IsStatusBarVisible() const;
  void SetMessageText(const std::string& text);
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Rectangle (client coordinates) left for the view or the MDI area.
  CRect GetInsideRect() const;

  const std::string& GetTitle() const { return m_strTitle; }
  void SetTitle(const std::string& title) { m_strTitle = title; }

  // ---- framework -----------------------------------------------------------
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnClose() override;
  void OnDestroy() override;
  void OnSetFocus(CWnd* pOldWnd) override;

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  // Routes a command through the views and the frame, without the
  // application (MDI frames put their active child's route in front).
  BOOL RouteCmd(UINT nID, int nCode, void* pExtra);
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
  void PostNcDestroy() override;
  // The widget views and the MDI area are placed in.
  QWidget* ClientWidget() const;
  void OnStatusBarCommand();

  UINT m_nIDHelp = 0;
  std::string m_strTitle;
  CView* m_pViewActive = nullptr;
  CStatusBar* m_pStatusBar = nullptr;
  CCreateContext* m_pCreateContext = nullptr;  // during creation only
  HMENU m_hMenuShown = nullptr;
  HICON m_hIcon = nullptr;

 private:
  void RebuildMenuBar();
  QMenuBar* m_pMenuBar = nullptr;
  bool m_inDestroy = false;
};
