// The test driver: drives the windows of the layer without a person, on the
// offscreen platform. Inert until a test enables it.
//
//   vrt::TestDriver& td = vrt::TestDriver::Get();
//   td.Enable();                       // also: settings root, clock, recordings reset
//   td.ExpectModal(vrt::ModalMatch::Template(101), [&](CDialog& dlg) {
//     td.Type(dlg.GetDlgItem(3200), "ADMIN");
//     td.Click(dlg.GetDlgItem(IDOK));
//   });
//   app code ... DoModal() ...
//   EXPECT_TRUE(td.Failures().empty());
//
// Modal dialogs and message boxes: each DoModal takes the first expectation
// from the queue once OnInitDialog is done. When it matches, its action runs
// inside the modal loop (it may type, press, open nested dialogs, end the
// dialog); a dialog still open after the action is a failure and ends with
// IDCANCEL. A modal with no or a wrong expectation is a failure and ends
// with IDCANCEL at once, so nothing hangs.
//
// Input goes through the real paths: key events are delivered to the
// widget, pass PreTranslateMessage and the accelerators, become WM_KEYDOWN
// and WM_CHAR, reach keystroke filters and change notifications.
//
// The driver, with the controls' driving functions (vrt::drive, in
// testdriver_controls.h), is the library vrt_testdriver, which tests and
// benchmarks link and the program does not. The window layer knows it
// only through the hooks of driverhooks.h, which Enable installs and
// Disable takes away: the layer tells them of modal dialogs, help
// requests, beeps and the wait cursor.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testdriver_controls.h"
#include "platform/wnd.h"

class CDialog;

namespace vrt {

// What an expected modal dialog must be; empty parts match anything.
//   ModalMatch::Template(101)
//   ModalMatch::Class("CMessageBox").Text("Disk full")
//   ModalMatch::Caption("Inner")
struct ModalMatch {
  UINT templateId = 0;       // 0: any
  std::string className;     // C++ class name ("CVrtMsgDlg", "CMessageBox")
  std::string caption;       // exact caption
  std::string textContains;  // message boxes: part of the text

  static ModalMatch Template(UINT id) { ModalMatch m; m.templateId = id; return m; }
  static ModalMatch Class(std::string name) { ModalMatch m; m.className = std::move(name); return m; }
  static ModalMatch Caption(std::string text) { ModalMatch m; m.caption = std::move(text); return m; }
  ModalMatch& WithCaption(std::string text) { caption = std::move(text); return *this; }
  ModalMatch& Text(std::string part) { textContains = std::move(part); return *this; }
};

struct HelpCall {
  std::string file;
  UINT command = 0;
  DWORD_PTR data = 0;
};

struct ProgramStart {
  std::string commandLine;
  std::vector<std::string> argv;
  int show = 0;
};

class TestDriver {
 public:
  static TestDriver& Get();

  // Enable starts the GUI toolkit if needed, clears queues and recordings,
  // routes program starts to the recording (nothing is started) and puts the
  // settings store in a fresh temporary folder (removed by Disable, by the
  // next Enable, or when the program ends).
  void Enable();
  void Disable();
  ~TestDriver();
  bool IsEnabled() const { return m_enabled; }

  // ---- modal dialogs --------------------------------------------------------
  using ModalAction = std::function<void(CDialog&)>;
  void ExpectModal(ModalMatch match, ModalAction action);
  size_t PendingModals() const { return m_modals.size(); }
  // Failures seen so far (unexpected modals, modals left open, refused
  // input). A test checks it is empty; OnFailure is also called for each.
  const std::vector<std::string>& Failures() const { return m_failures; }
  void ClearFailures() { m_failures.clear(); }
  std::function<void(const std::string&)> OnFailure;
  // A modal dialog is up, its OnInitDialog done (the layer's hook): true
  // when an expectation matched (its action then runs in the modal loop).
  bool OnModalStarted(CDialog& dlg);

  // ---- input ------------------------------------------------------------------
  // Mouse click in the middle of the control (focus, press, release).
  void Click(CWnd* pWnd);
  void DoubleClick(CWnd* pWnd);
  // The same at a point of the window's client area (a list item...).
  void ClickAt(CWnd* pWnd, int x, int y);
  void DoubleClickAt(CWnd* pWnd, int x, int y);
  // Types text into the control, one key per character, after giving it
  // the focus.
  void Type(CWnd* pWnd, const std::string& text);
  // Pastes text into an edit control: replaces the whole text when
  // replaceAll, else the selection. Goes through the paste screening.
  void Paste(CWnd* pWnd, const std::string& text, bool replaceAll = true);
  // The ways a user brings text to a field or a combo box's edit.
  enum class Entry {
    Keys,         // a key for each character, as a keyboard layout that has it sends it
    InputMethod,  // an input method composing the text, then committing it whole
    Clipboard,    // the text put on the clipboard, then Ctrl+V
    Drop,         // the text dragged in and dropped on the control's middle
  };
  // Brings text given in UTF-8, characters the client cannot hold too, to
  // the control that way, after giving it the focus. A control that takes
  // no drop (no input method) is left as it is.
  void Enter(CWnd* pWnd, std::string_view utf8, Entry way);
  // A key (VK_*, letters upper case) with FSHIFT/FCONTROL/FALT at the focus
  // window (or the given window, which then gets the focus).
  void PressKey(UINT vk, UINT modifiers = 0);
  void PressKey(CWnd* pWnd, UINT vk, UINT modifiers = 0);
  // A menu or accelerator command sent to the window (a frame): refused
  // (false, and a failure is recorded) when the command is grayed.
  bool InvokeCommand(CWnd* pWnd, UINT nID);
  // The close box of the window pWnd is or sits in: its top-level window,
  // or the MDI child frame it belongs to.
  void Close(CWnd* pWnd);
  // Runs posted messages and pending deletions until idle.
  void Pump();

  // Menu state hook: answers 1 enabled, 0 grayed, -1 not in a menu. Without
  // a hook the menu of the frame the window is or sits in answers; with -1
  // from either, the command's CCmdUI update decides.
  std::function<int(CWnd*, UINT)> MenuState;

  // ---- inspection -------------------------------------------------------------
  std::vector<CWnd*> TopLevelWindows() const;  // visible or not, in creation order
  CWnd* FindByTemplate(UINT templateId) const;
  CWnd* FindByCaption(const std::string& caption) const;
  CWnd* FindByClass(const std::string& className) const;  // C++ or window class
  static std::string ClassNameOf(const CWnd* pWnd);
  static std::string Text(const CWnd* pWnd);
  static bool Enabled(const CWnd* pWnd);
  static bool Visible(const CWnd* pWnd);
  static bool Focused(const CWnd* pWnd);
  // Whether the control shows its text whole: a label's or a button's text
  // not cut at the control's edge, every tab of a tab control within its
  // width (no scroll arrows). True for other controls.
  static bool ShowsTextWhole(const CWnd* pWnd);
  static int Checked(const CWnd* pWnd);  // buttons: 0, 1, 2; others -1
  // The title of the menu open on the screen (a menu bar's popup), as
  // written with its "&"; empty when none is open. CloseMenus closes it.
  static std::string OpenMenu();
  static void CloseMenus();

  // ---- recordings -------------------------------------------------------------
  std::vector<HelpCall> helpCalls;
  std::vector<ProgramStart> programStarts;
  int beeps = 0;
  std::vector<UINT> beepKinds;  // MessageBeep types; Beep records its frequency
  int waitCursorBegins = 0;     // Begin calls that raised the depth from 0
  int WaitCursorDepth() const;
  // Result the recorded program start reports (33: started).
  int programStartResult = 33;

  // ---- injectables ------------------------------------------------------------
  // Root of the settings store (HKCU and HKLM below it); Enable already
  // chose a fresh one.
  void SetSettingsRoot(const std::string& dir);
  // Clock of the local date and time pictures.
  void SetClock(std::function<std::time_t()> clock);

  // Notes a failure (the driver's input on a window that cannot take it).
  void RecordFailure(const std::string& what);

 private:
  struct Expected {
    ModalMatch match;
    ModalAction action;
  };
  bool m_enabled = false;
  std::vector<Expected> m_modals;
  std::vector<std::string> m_failures;
  std::string m_settingsDir;
  void RemoveSettingsDir();
};

}  // namespace vrt
