// CWnd: a window object and its window. The window itself is a Qt widget
// kept behind the handle (HWND); this header shows no Qt, only a forward
// declaration that platform classes use to make their widgets.
//
// Life cycle: Create/CreateEx makes the widget, binds the handle and sends
// WM_CREATE (then WM_SIZE). DestroyWindow sends WM_DESTROY to the window and
// then to its children, WM_NCDESTROY to the children and then to the window;
// the window's OnNcDestroy unbinds the handle and calls PostNcDestroy (the
// place where self-owning windows `delete this`). The widget is hidden at
// once and deleted later, never inside its own event handler. DestroyWindow
// on a window that is already gone is a harmless no-op returning FALSE.
//
// Messages: SendMessage calls WindowProc at once (re-entrant); PostMessage
// queues the message; it runs after the current handler has returned, also
// inside a nested modal loop, and is dropped when its window is gone first.
// WindowProc dispatches to the virtual On... handlers; the default of each
// handler is Default(), i.e. DefWindowProc for the message being handled.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/cmdtarget.h"

class QWidget;
class CDC;
class CWnd;

namespace vrt::gui {
struct WindowRec;
LRESULT Dispatch(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT NotifyTo(HWND target, const WindowRec* from, NMHDR& hdr);
BOOL NotifyItemStateChanged(const WindowRec* from, HWND hFrom, int item, UINT oldState, UINT newState,
                            LPARAM lParam);
}

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  HMENU hMenu = nullptr;  // child windows: the control id
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  std::string lpszName;
  std::string lpszClass;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = SW_SHOWNORMAL;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

// Answers of IsWindow-like questions on a handle.
BOOL IsWindow(HWND hWnd);
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Window class names of the built-in kinds (CREATESTRUCT::lpszClass and the
// dialog-template control kinds).
inline constexpr const char* WC_BUTTON = "Button";
inline constexpr const char* WC_EDIT = "Edit";
inline constexpr const char* WC_STATIC = "Static";
inline constexpr const char* WC_LISTBOX = "ListBox";
inline constexpr const char* WC_DIALOG = "#32770";

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  // The handle; nullptr while no window is bound.
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }  // NOLINT: as the framework's
  // The object bound to a handle, or nullptr (unknown or destroyed handle).
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

  // ---- creation and destruction ------------------------------------------
  virtual BOOL Create(const char* lpszClassName, const std::string& windowName, DWORD style,
                      const RECT& rect, CWnd* pParent, UINT nID, void* createParams = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, const char* lpszClassName, const std::string& windowName,
                        DWORD style, const RECT& rect, CWnd* pParent, UINT nID,
                        void* createParams = nullptr);
  virtual BOOL DestroyWindow();
  // Binds an existing window (as created from a dialog template) to this
  // object instead of the object the layer made for it. The window keeps its
  // widget and state; its messages go to this object from now on.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // ---- messages ------------------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Key and mouse messages pass here first, from the target window up to its
  // top-level window; TRUE consumes the message.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc for the message being handled now.
  LRESULT Default();
  // Message of the current handler (valid inside WindowProc).
  const MSG* GetCurrentMessage() const;

  // ---- command routing -----------------------------------------------------
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  // WM_COMMAND: notification reflected to the control first, then routed
  // through OnCmdMsg. TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_NOTIFY: reflected to the control first, then OnCmdMsg(CN_NOTIFY).
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Called on the control for the WM_COMMAND/WM_NOTIFY it sends its parent,
  // before the parent handles it; TRUE stops the parent's handling. The
  // default consults the reflect map (MapReflect...).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // ---- hooks of the life cycle ----------------------------------------------
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PostNcDestroy();

  // ---- message handlers ------------------------------------------------------
  virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  virtual void OnClose();
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual void OnSetFocus(CWnd* pOldWnd);
  virtual void OnKillFocus(CWnd* pNewWnd);
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  virtual void OnPaint();
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
  virtual void OnRButtonDown(UINT nFlags, CPoint point);
  virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  virtual LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  virtual void OnContextMenu(CWnd* pWnd, CPoint pos);

  // ---- relations -------------------------------------------------------------
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pNewParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwner);
  CWnd* GetTopLevelParent() const;  // the window itself when it is top-level
  BOOL IsChild(const CWnd* pWnd) const;
  CWnd* GetWindow(UINT nCmd) const;
  std::vector<CWnd*> GetChildren() const;  // in creation (tab) order
  CWnd* GetDlgItem(int nID) const;          // the direct child with that id
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  CWnd* GetNextDlgTabItem(CWnd* pCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pCtl, BOOL bPrevious = FALSE) const;
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  static CWnd* GetDesktopWindow() { return nullptr; }
  CWnd* SetFocus();
  CWnd* SetActiveWindow();
  BOOL SetForegroundWindow();
  void BringWindowToTop();

  // ---- state -------------------------------------------------------------------
  BOOL EnableWindow(BOOL bEnable = TRUE);  // returns whether it was disabled
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int nCmdShow);           // returns whether it was visible
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT nFlags = 0);
  std::string GetClassName() const;  // window class (WC_EDIT, "#32770", ...)

  // ---- geometry (pixels; child windows relative to the parent's client area) --
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
  // pInsertAfter: &CWnd::wndTop or &CWnd::wndTopMost (or nullptr) bring the
  // window to the top; &CWnd::wndBottom sends it to the back.
  BOOL SetWindowPos(const CWnd* pInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;
  void GetClientRect(RECT* pRect) const;
  void GetWindowRect(RECT* pRect) const;
  void ClientToScreen(POINT* pPoint) const;
  void ClientToScreen(RECT* pRect) const;
  void ScreenToClient(POINT* pPoint) const;
  void ScreenToClient(RECT* pRect) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp);
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void Invalidate(BOOL bErase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(const RECT* rect = nullptr, void* rgn = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_ERASE);
  void SetRedraw(BOOL bRedraw = TRUE);
  void SetIcon(HICON hIcon, BOOL bBigIcon);
  CWnd* ChildWindowFromPoint(POINT pt) const;  // client coordinates

  // ---- dialog-item helpers ---------------------------------------------------------
  void SetDlgItemText(int nID, const std::string& text);
  std::string GetDlgItemText(int nID) const;
  int GetDlgItemText(int nID, std::string& text) const;
  void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* pTranslated = nullptr, BOOL bSigned = TRUE) const;
  void CheckDlgButton(int nID, UINT nCheck);
  UINT IsDlgButtonChecked(int nID) const;
  void CheckRadioButton(int nFirst, int nLast, int nCheck);
  int GetCheckedRadioButton(int nFirst, int nLast) const;

  // ---- help and message boxes --------------------------------------------------------
  // Opens help (the application's help service) at a context.
  virtual void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);
  int MessageBox(const std::string& text, const std::string& caption = std::string(),
                 UINT nType = MB_OK);

  // ---- platform side ----------------------------------------------------------------
  // The Qt widget behind the handle (platform code only), or nullptr.
  QWidget* GetWidget() const;

 protected:
  // Makes the widget of this window. The default makes a plain widget that
  // gets WM_PAINT/WM_ERASEBKGND: a child of parentWidget for WS_CHILD, else a
  // top-level window. Control classes override it to make their own kind.
  virtual QWidget* CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget);
  // Called once the handle is bound, before WM_CREATE: a control class
  // connects its widget's signals here (capturing m_hWnd, not this).
  virtual void InitWidget();

  // Reflected notifications (handled by the control itself, see OnChildNotify).
  // Return TRUE to keep the parent from seeing the notification.
  void MapReflectControl(UINT code, std::function<BOOL()> fn);
  void MapReflectNotify(UINT code, std::function<BOOL(NMHDR*, LRESULT*)> fn);
  // Any message by number (user messages, WM_APP...), before the handlers.
  void MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> fn);

  // Helpers for controls: send WM_COMMAND(code) or WM_NOTIFY(hdr) to the parent.
  void NotifyParentCommand(UINT code);
  LRESULT NotifyParent(NMHDR& hdr);

 private:
  friend LRESULT vrt::gui::Dispatch(HWND h, UINT msg, WPARAM w, LPARAM l);
  friend LRESULT vrt::gui::NotifyTo(HWND target, const vrt::gui::WindowRec* from, NMHDR& hdr);
  friend BOOL vrt::gui::NotifyItemStateChanged(const vrt::gui::WindowRec* from, HWND hFrom, int item,
                                               UINT oldState, UINT newState, LPARAM lParam);
  // SendMessage to the object bound to h; `from` is the record of the
  // control that sends a WM_NOTIFY, when the caller knows it.
  static inline LRESULT Deliver(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, const vrt::gui::WindowRec* from);
  // What Deliver does around a handler of `obj` for the message `m`: the
  // current message, the running frame, and what waited for the handler
  // to return. Inline in wnd.cpp, the one place it is used.
  template <bool kMapNotify, class Fn>
  static inline LRESULT RunHandler(CWnd* obj, const MSG& m, Fn&& handler);
  // Delivers a list's LVN_ITEMCHANGED from `from` to the window it tells
  // the general way, and keeps its road when it is the plain one through
  // its parent's map.
  static void DeliverItemChanged(const vrt::gui::WindowRec* from, HWND hFrom, int item, UINT oldState, UINT newState,
                                 LPARAM lParam);
  // The road of a WM_NOTIFY through a window (WindowProc, OnNotify, the
  // control's OnChildNotify, OnCmdMsg), taken without the calls through
  // the table of virtual functions where the object's class overrides
  // none of them. These are inline in wnd.cpp, the one place they are
  // used.
  static inline LRESULT NotifyProc(CWnd* w, WPARAM wParam, LPARAM lParam, const vrt::gui::WindowRec* from);
  static inline BOOL NotifyRoute(CWnd* w, unsigned own, LPARAM lParam, LRESULT* pResult,
                                 const vrt::gui::WindowRec* from);
  // Which functions of that road this object's class overrides, and
  // whether the object maps messages or reflects notifications of its own
  // (kOwn... bits of wnd.cpp), kept for the class it was found for until
  // a map gets its first entry.
  inline unsigned OwnRoad() const;
  unsigned FindOwnRoad() const;
  mutable const void* m_roadClass = nullptr;
  mutable unsigned m_roadOwn = 0;
  std::map<UINT, std::function<BOOL()>> m_reflectControl;
  std::map<UINT, std::function<BOOL(NMHDR*, LRESULT*)>> m_reflectNotify;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messageMap;
  const MSG* m_pCurrentMsg = nullptr;
};

// The handle of a window object that may be nullptr.
inline HWND GetSafeHwnd(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : nullptr; }

// Handle-based forms of a few calls, for code that holds handles.
BOOL DestroyWindow(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND GetFocus();
HWND SetFocus(HWND hWnd);
// Text of a window by handle (the layer's bytes, qtbridge.h): the count
// copied without the NUL.
int GetWindowText(HWND hWnd, char* buffer, int maxCount);
int GetWindowTextLength(HWND hWnd);
BOOL SetWindowText(HWND hWnd, const char* text);

// State of a key during the key or mouse message being handled: the high bit
// (negative result) is set while VK_SHIFT, VK_CONTROL or VK_MENU is down.
short GetKeyState(int nVirtKey);

// Accelerators: when the key message matches an entry of the table (key and
// FSHIFT/FCONTROL/FALT), sends WM_COMMAND(MAKEWPARAM(cmd, 1), 0) to hWnd and
// returns TRUE.
struct AccelTable;
BOOL TranslateAccelerator(HWND hWnd, const AccelTable* table, MSG* pMsg);
HACCEL LoadAccelerators(UINT nID);  // handle of a registered table, or nullptr
BOOL TranslateAccelerator(HWND hWnd, HACCEL hAccel, MSG* pMsg);
