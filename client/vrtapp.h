// The application object: start-up (records, options, main frame, the
// component tree, logon, the server line, the document templates of the
// object kinds) and shut-down (logoff, the message record's pool).
#pragma once

#include <functional>
#include <string>

#include "platform/app.h"
#include "platform/docview.h"

struct DateRecord;
struct SYSTEMTIME;
class CMainFrame;

class CVrtApp : public CWinApp {
 public:
  CVrtApp();
  ~CVrtApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  // The display gone: a line in the error log, the session signed off, and
  // the program's error status (-1, as a severe error ends it).
  int OnDisplayLost() override;
  // Another program destroyed the main window: the same, with a line of
  // its own.
  int OnMainWindowLost() override;
  // SIGTERM, SIGINT or SIGHUP: the same, with a line naming the signal,
  // and the status of a program the signal ended (128 plus its number).
  int OnEndSignal(int signal) override;
  void OnAppAbout();

  // The shut-down: logs off and destroys the message record's pool, once.
  // It runs while the program's other objects are still alive: when the
  // message loop or a failed start-up ends, and when a forced shut-down
  // (ShutDown: a severe error, the server's halt) ends the program; each
  // through ExitInstance; and when the display or the main window goes
  // away. The destructor, which the run-time may call after those objects
  // are gone, only runs it for an application that never reached either
  // (one owned by a test).
  void EndSession();

  // The logon loop: TRUE when a session is open, FALSE when the program
  // ends (cancel, a refused dialog, the third failure, a cancelled change).
  BOOL LogonLoop();
  // Composes the server line and puts it into the tree window's status bar.
  void ShowServerLine();
  // Rebuilds the tree without the items a down-level server lacks.
  void ApplyDownLevel();
  // Registers the templates of the object kinds in slots 1 to 21.
  void RegisterKindTemplates();

  CMainFrame* MainFrame() const;

 private:
  // The end no one asked for here (the display or the main window gone, a
  // signal): the session signed off without a wait that shows anything; -1.
  int EndUnasked();
  bool m_bSessionToEnd = false;  // started and not yet shut down
};

// The server line: "Server: NAME. As of <server date>  <server time>
// (<local date>    <local time>)". A null server time leaves its part empty.
std::string ComposeServerLine(const std::string& serverName, const DateRecord* serverTime,
                              const SYSTEMTIME& local);

// The document and view classes of an object kind, registered for its
// main-frame slot (1 to 21) before the start-up creates the templates. A
// slot without classes keeps no template and its tree item opens nothing.
// docString names the kind's document string when the string of its
// template id holds another text (0: the template id's own).
void RegisterKindClasses(int slot, CDocTemplate::DocFactory doc, CDocTemplate::ViewFactory view,
                         UINT docString = 0);
void ClearKindClasses();

// Registers the shell's own resources (product-information dialog).
void RegisterShellResources();

// The program's application object (nullptr before it is made).
CVrtApp* VrtApp();
