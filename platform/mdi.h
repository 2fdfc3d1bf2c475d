// Multiple-document frames.
//
// CMDIFrameWnd: the main window; its client area is the MDI client window
// (m_hWndMDIClient), which holds the child frames and scrolls when they
// reach past it (WS_HSCROLL | WS_VSCROLL in the frame's style, e.g. added
// by PreCreateWindow). It can be bound to an object of the program's own
// (SubclassWindow) that paints the background on WM_ERASEBKGND.
//
// CMDIChildWnd: a child frame with one view; its menu and accelerators
// are its document template's, shown by the main frame while the child is
// active. Activation order: the old view hears OnActivateView(FALSE) while
// its menu is still current, then the menu and the accelerators change,
// then the new view hears OnActivateView(TRUE). Its system menu
// (GetSystemMenu) can lose entries: without SC_CLOSE the user cannot close
// the child (close box, system menu and Ctrl+F4 do nothing).
//
// The Window commands (Cascade, Tile, Arrange Icons) are handled by the
// main frame; a popup holding one of them lists the children after them:
// nine at most (the active one always among them), then "More Windows...",
// which lists them all in a dialog (kSelectWindowTemplate) and activates
// the one chosen.
#pragma once

#include <vector>

#include "platform/frame.h"

inline constexpr const char* WC_MDICLIENT = "MDIClient";

constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;    // 57649
constexpr UINT ID_WINDOW_CASCADE = 0xE132;    // 57650
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;  // 57651
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;  // the children listed; + 9: More Windows...
constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;

class CMDIChildWnd;

namespace vrt {
// The dialog of More Windows...: every child by its title, the active one
// selected; OK (or a double click) activates the one selected.
inline constexpr unsigned kSelectWindowTemplate = 9710;
inline constexpr int kSelectWindowList = 9711;

// The window object the MDI frame makes for its client area.
class MdiClientWnd : public CWnd {
 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
};
}  // namespace vrt

class CMDIFrameWnd : public CFrameWnd {
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  HWND m_hWndMDIClient = nullptr;
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDICascade();
  void MDITile(int nType = MDITILE_VERTICAL);
  void MDIIconArrange();
  void MDINext();
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  // The child frames, in creation order.
  std::vector<CMDIChildWnd*> GetMDIChildren() const;
  // Those the Window menu lists by number: the first nine, the active one
  // taking the ninth place when it comes later.
  std::vector<CMDIChildWnd*> GetListedMDIChildren() const;

  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Called when the active child changes (by the user, by code, or when
  // the active one goes away): runs the activation order above.
  void OnChildActivated(CMDIChildWnd* pNew);
  void OnChildDestroying(CMDIChildWnd* pChild);

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

 public:
  void AddPopupExtras(HMENU hPopup, std::vector<vrt::MenuEntry>& extra) override;

 private:
  vrt::MdiClientWnd m_wndClient;
  // The active child, and its handle: the child is read only while its
  // handle still names a window (handles are never reused), so a child
  // destroyed and deleted behind our back is never read again.
  CMDIChildWnd* m_pActiveChild = nullptr;
  HWND m_hWndActiveChild = nullptr;
  void SetActiveChild(CMDIChildWnd* pChild);
  bool m_bActivating = false;
};

class CMDIChildWnd : public CFrameWnd {
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void MDIRestore();
  // The child's system menu; bRevert brings the standard entries back.
  CMenu* GetSystemMenu(BOOL bRevert);

  // The template's menu, shown by the main frame while this child is active.
  HMENU m_hMenuShared = nullptr;

  void ActivateFrame(int nCmdShow = -1) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Whether the system menu still has the entry (SC_CLOSE...).
  BOOL HasSystemCommand(UINT nSysCmd) const;

 protected:
  QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) override;
  void InitWidget() override;
  void PlaceView(CWnd* pView) override;
  void ShowMenu(HMENU hMenu) override;

 private:
  friend class CMDIFrameWnd;
  void ApplySystemMenu();
  HMENU m_hSysMenu = nullptr;
  bool m_bDestroying = false;  // on its way out: never made active again
};
