// CWinApp: the application object, the message loop and program-wide
// services (wait cursor, help, main window). One object derived from
// CWinApp is made by the program (usually a global); AfxWinMain starts the
// GUI, calls InitInstance and runs the loop.
//
// Without an application object (tests), the layer still works: the first
// window made starts the GUI toolkit, and AfxGetApp() returns nullptr.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wnd.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  // Start-up: return FALSE to end the program before the loop runs.
  virtual BOOL InitInstance();
  // After the loop; the result is the process exit code.
  virtual int ExitInstance();
  // The message loop: runs until PostQuitMessage or the main window is
  // destroyed; returns ExitInstance().
  virtual int Run();
  // Called for key and mouse messages when no window consumed them (after
  // the walk from the target window to its top-level window).
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Called when the queue has run empty; return TRUE to be called again.
  virtual BOOL OnIdle(LONG lCount);

  // An icon of the resources (AfxLoadIcon).
  HICON LoadIcon(UINT nIDResource) const;

  // Help: opens the help service at a context (msgbox.h, WinHelp).
  virtual void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);

  // The display went away under the running program (the X server ended
  // the connection): nothing can be shown or asked any more. Called once;
  // the program may still note it (its error log), and the process then
  // ends at once with the status returned, running none of the program's
  // or the toolkit's teardown, which would work on windows whose display
  // is gone. The default notes nothing and returns 1.
  virtual int OnDisplayLost();
  // Another program destroyed the main window's window on the display (an
  // X client's XDestroyWindow): no close the window was asked about, and
  // the window is gone. Called once, and the process ends as after
  // OnDisplayLost, at once with the status returned. The default notes
  // nothing and returns 1.
  virtual int OnMainWindowLost();
  // SIGTERM, SIGINT or SIGHUP came (the desktop session ends, Ctrl+C in the
  // terminal, the terminal goes): the program ends, as after OnDisplayLost,
  // at once with the status returned once this returns (a second such
  // signal meanwhile ends the process at once). Called once, from the loop
  // running, for a program started by AfxWinMain. The default notes
  // nothing and returns 128 plus the signal's number, as a shell reports a
  // program a signal ended.
  virtual int OnEndSignal(int signal);

  // Wait cursor, counted: Begin/End nest, Restore shows it again after a
  // dialog took it away. Nothing is dispatched while it changes.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // Document templates (frames, documents and views build on this): the
  // application owns them and deletes them when it ends.
  void AddDocTemplate(CCmdTarget* pTemplate);
  const std::vector<CCmdTarget*>& GetDocTemplates() const { return m_templates; }

  // Commands: the application's map, then its document templates.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  std::string m_pszAppName;
  std::string m_pszHelpFilePath;
  int m_argc = 0;
  char** m_argv = nullptr;

 private:
  std::vector<CCmdTarget*> m_templates;
};

CWinApp* AfxGetApp();
// The application's main window, or nullptr.
CWnd* AfxGetMainWnd();

// Program entry: starts the GUI toolkit with the arguments, runs
// InitInstance, then Run (when InitInstance returned TRUE), and returns the
// process exit code. Needs an application object. The program's arguments
// (m_argc, m_argv) are the ones given, less those the toolkit took for
// itself.
int AfxWinMain(int argc, char** argv);

// What the program lets the toolkit see of its arguments, and what it lets
// out of the toolkit's messages; set before AfxWinMain (null members take
// the text as it is):
//   - arguments: each of the argc arguments as the toolkit may read it
//     (a secret in it hidden); the program itself reads them as given;
//   - message: a message of the toolkit (UTF-8) as it may be shown, before
//     it goes where the toolkit's messages go (standard error).
struct AfxToolkitGate {
  std::vector<std::string> (*arguments)(int argc, const char* const* argv) = nullptr;
  std::string (*message)(std::string_view text) = nullptr;
};
void AfxSetToolkitGate(const AfxToolkitGate& gate);

// Ends the current message loop with an exit code (posted: the loop ends
// when the message is reached).
void PostQuitMessage(int nExitCode);

// Starts the GUI toolkit when it is not running yet (windows call it).
void AfxEnsureGui();

// Runs queued messages and pending deletions until nothing is left (used by
// modal loops' callers and tests; safe inside handlers).
void AfxPumpMessages();

// Context help (Shift+F1): the next click on a window is not a click but a
// question. The clicked window and then its parents are asked with
// WM_HELPHITTEST (lParam: the point in the window's client coordinates) until
// one answers a context, which opens help (HELP_CONTEXT); when none answers,
// help opens at its contents (HELP_FINDER). Escape or a second Shift+F1
// leaves the mode without asking.
void AfxEnterContextHelpMode();
void AfxLeaveContextHelpMode();
bool AfxInContextHelpMode();

// The wait cursor for the life of a scope.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};

// Depth of the wait cursor now (0: normal cursor).
int AfxGetWaitCursorDepth();
void AfxBeginWaitCursor();
void AfxEndWaitCursor();
void AfxRestoreWaitCursor();
