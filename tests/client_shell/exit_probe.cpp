// A stand-in for the program's main, run by the exit tests as a process of
// its own: the same global application object and the same object kinds,
// started and ended by the framework with the probe's command line, and
// the test driver answering the dialogs. After the logon, File > Exit is
// chosen and confirmed; a server that spoils the start-up's first reply
// ends the program through the severe error instead. A first argument
// from the table of ways below ends the program that way instead of File >
// Exit (the server window's File > Halt..., the desktop's close of the main
// window while other windows are open...); most open the server window
// and the export and import dialogs it owns, the export mostly with a
// change. Some have another client destroy windows of the program on the
// display before File > Exit. With VRT_PROBE_STAY set, the program stays
// after the logon (for the display to be taken away, or a signal) and says
// so by the file "running" in its error log's folder; with
// VRT_PROBE_SLOW_END set too, a signal's end writes the file "ending"
// there and then waits two minutes before it goes on. With VRT_PROBE_LEAK
// set, it loses a block of its own for the leak check to find.
//
// What the probe finds wrong on its way (a window gone that should be
// there, one left that should be gone) it writes to its standard error as
// a line beginning "test driver:".
#include <dlfcn.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "client/about.h"
#include "client/comptree.h"
#include "client/conv.h"
#include "client/convwait.h"
#include "client/mainfrm.h"
#include "client/msgdlg.h"
#include "client/msgsvc.h"
#include "client/vrtapp.h"
#include "kinds/allkinds.h"
#include "kinds/server/srvexp.h"
#include "kinds/server/srvprop.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/testdriver.h"

namespace {

// How the probe ends the program after the logon.
enum class Way {
  Exit,               // File > Exit
  Halt,               // the server window's File > Halt...
  CloseOverHelp,      // the server window's help window has the focus; the desktop closes the main window
  CloseTwice,         // the desktop closes the main window, and again while its question is up
  CloseOverQuestion,  // the server window, changed, asks whether to discard; the desktop closes the main window
                      // (refused: a message window is up), the change is kept, and the desktop closes it again
  ExitFromServer,     // the server window's File > Exit while its help window is open
  ExitOverExport,     // File > Exit while the server window's export holds a change
  ExitWhileExportAsks,  // the desktop closes the changed export; while it asks whether to discard, the server
                        // window's File > Exit
  DestroyedElsewhere, // another X client destroys the main window's window on the display
  GoneModal,          // another X client destroys a modal dialog of the main window; then File > Exit
  GoneBox,            // the same with the server window's question and each kind of message box
  GoneModeless,       // the same with the server window (under its question), its export and the help window,
                      // each then opened again
  GoneWaitBox,        // the same with the box of a wait for the server (which the test's server never ends)
};

struct WayArg {
  const char* arg;
  Way way;
};
constexpr WayArg kWays[] = {{"--halt", Way::Halt},
                            {"--close-over-help", Way::CloseOverHelp},
                            {"--close-twice", Way::CloseTwice},
                            {"--close-over-question", Way::CloseOverQuestion},
                            {"--exit-from-server", Way::ExitFromServer},
                            {"--exit-over-export", Way::ExitOverExport},
                            {"--exit-while-export-asks", Way::ExitWhileExportAsks},
                            {"--destroyed-elsewhere", Way::DestroyedElsewhere},
                            {"--gone-modal", Way::GoneModal},
                            {"--gone-box", Way::GoneBox},
                            {"--gone-modeless", Way::GoneModeless},
                            {"--gone-wait-box", Way::GoneWaitBox}};

Way g_way = Way::Exit;
bool g_asked = false;  // the question the way goes through came
bool g_exitConfirmed = false;  // the exit question was answered OK
CWnd* g_server = nullptr;      // the server window, once open
bool g_destroyModals = false;  // a modal dialog that comes is destroyed by another client, not answered
CWnd* g_destroyOwner = nullptr;  // ... or this window it belongs to, instead of it
// With VRT_PROBE_LEAK set, a block of the probe's own that is never freed.
char* volatile g_lost = nullptr;

void Wrong(const std::string& what) { std::fprintf(stderr, "test driver: %s\n", what.c_str()); }

// Opens the server window from the component tree; nullptr when it did
// not open.
CWnd* OpenServerWindow(CWnd* main) {
  auto* frame = dynamic_cast<CMainFrame*>(main);
  auto* tree = frame != nullptr ? dynamic_cast<CVrtTView*>(frame->m_pOpenView[kSlotTree]) : nullptr;
  if (tree == nullptr) return nullptr;
  tree->m_treeCtrl.SelectItem(tree->ItemOf(17));
  tree->OpenComponent();
  return tree->m_pSEPropDlg;
}

// The help window, shown or not; nullptr before help first opened it.
QWidget* HelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("Help")) return w;
  return nullptr;
}

// The server window's Help button: the help window opens and the desktop
// gives it the focus.
bool OpenHelpOf(CWnd* server) {
  vrt::TestDriver::Get().Click(server->GetDlgItem(srvprop::ids::kHelp));
  QWidget* help = HelpWindow();
  if (help == nullptr || !help->isVisible()) return false;
  help->activateWindow();
  QApplication::setActiveWindow(help);
  return true;
}

// The server window's export and import dialogs, which it owns; the
// export with volume names typed when changed. False when they did not
// open as asked.
bool OpenOwnedDialogs(CWnd* server, bool changed) {
  auto* sheet = dynamic_cast<CSEPropDlg*>(server);
  if (sheet == nullptr) return false;
  vrt::TestDriver& td = vrt::TestDriver::Get();
  td.InvokeCommand(sheet, srvprop::ids::kCmdExport);
  td.InvokeCommand(sheet, srvprop::ids::kCmdImport);
  auto* exp = dynamic_cast<CSEXferDlg*>(sheet->m_pExportDlg);
  if (exp == nullptr || sheet->m_pImportDlg == nullptr) return false;
  if (changed) {
    exp->FlipToPage(1);
    td.Type(exp->Page(1)->GetDlgItem(srvexp::ids::kExpVols), "VOL1");
  }
  return exp->AnyModified() == changed;
}

// Another client of the X server destroys the window behind a widget, as
// "xdotool windowclose" does: a connection of its own, through the X
// library the toolkit's X platform loads. False when there is none.
bool DestroyOnTheDisplay(QWidget* widget) {
  if (widget == nullptr) return false;
  const auto id = static_cast<std::uint32_t>(widget->window()->winId());
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (xcb == nullptr) return false;
  struct Cookie {
    unsigned int sequence;
  };
  auto connect = reinterpret_cast<void* (*)(const char*, int*)>(::dlsym(xcb, "xcb_connect"));
  auto failed = reinterpret_cast<int (*)(void*)>(::dlsym(xcb, "xcb_connection_has_error"));
  auto destroy = reinterpret_cast<Cookie (*)(void*, std::uint32_t)>(::dlsym(xcb, "xcb_destroy_window_checked"));
  auto check = reinterpret_cast<void* (*)(void*, Cookie)>(::dlsym(xcb, "xcb_request_check"));
  auto disconnect = reinterpret_cast<void (*)(void*)>(::dlsym(xcb, "xcb_disconnect"));
  bool done = false;
  if (connect != nullptr && failed != nullptr && destroy != nullptr && check != nullptr && disconnect != nullptr) {
    void* c = connect(nullptr, nullptr);
    if (c != nullptr && failed(c) == 0) {
      // Waits for the X server's word, as xdotool does before it closes:
      // a connection closed just after its request can be dropped with
      // the request unread.
      void* error = check(c, destroy(c, id));
      done = error == nullptr && failed(c) == 0;
      std::free(error);
    }
    if (c != nullptr) disconnect(c);
  }
  ::dlclose(xcb);
  return done;
}

// Runs the program's events until it holds (done) true, for 30 seconds
// at most: the program learns from the display what another client did.
bool Within30Seconds(const std::function<bool()>& done) {
  for (int waited = 0; waited < 3000 && !done(); ++waited) {
    QApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Another client destroys a window of the program on the display, and the
// program closes it in its books.
void DestroyElsewhere(CWnd* w, const std::string& what) {
  const HWND h = w != nullptr ? w->m_hWnd : nullptr;
  if (!DestroyOnTheDisplay(w != nullptr ? w->GetWidget() : nullptr)) {
    Wrong(what + " could not be destroyed on the display");
    return;
  }
  if (!Within30Seconds([h] { return !IsWindow(h); })) Wrong("the program kept " + what + ", destroyed on the display");
}

// The main window takes input again: enabled, it takes a key (the tree's
// selection moves down).
void ExpectMainWindowTakesInput(CWnd* main) {
  if (!main->IsWindowEnabled()) Wrong("the main window stayed disabled");
  auto* frame = dynamic_cast<CMainFrame*>(main);
  auto* tree = frame != nullptr ? dynamic_cast<CVrtTView*>(frame->m_pOpenView[kSlotTree]) : nullptr;
  if (tree == nullptr) {
    Wrong("the tree window is gone");
    return;
  }
  const HTREEITEM before = tree->m_treeCtrl.GetSelectedItem();
  vrt::TestDriver::Get().PressKey(&tree->m_treeCtrl, VK_DOWN);
  if (tree->m_treeCtrl.GetSelectedItem() == before) Wrong("the main window took no key");
}

// The desktop's close of a top-level window (its close box, Alt+F4), as
// the toolkit's window behind it receives it.
void DesktopClose(CWnd* w) {
  QWidget* widget = w != nullptr ? w->GetWidget() : nullptr;
  QWindow* window = widget != nullptr ? widget->windowHandle() : nullptr;
  if (window == nullptr) {
    Wrong("no window to close");
    return;
  }
  QCloseEvent close;
  QApplication::sendEvent(window, &close);
}

// Whether a window is still shown, the toolkit's window behind it there.
bool Shown(CWnd* w) {
  QWidget* widget = w != nullptr && IsWindow(w->m_hWnd) ? w->GetWidget() : nullptr;
  return widget != nullptr && widget->isVisible() && widget->windowHandle() != nullptr &&
         widget->windowHandle()->handle() != nullptr;
}

// Answers any dialog with its OK (or its one) button.
void AnswerOk(CDialog& dlg) {
  CWnd* button = dlg.GetDlgItem(IDOK);
  if (button == nullptr || !vrt::TestDriver::Visible(button)) button = dlg.GetDlgItem(vrt::kMsgDlgSingle);
  if (button != nullptr && vrt::TestDriver::Visible(button))
    vrt::TestDriver::Get().Click(button);
  else
    dlg.EndDialog(IDOK);
}

bool Says(CDialog& dlg, const char* part) {
  CWnd* text = dlg.GetDlgItem(vrt::kMsgDlgText);
  return text != nullptr && vrt::TestDriver::Text(text).find(part) != std::string::npos;
}

// Answers a dialog as the way to the end asks; any other with OK.
void Answer(CDialog& dlg) {
  CWnd* main = AfxGetMainWnd();
  if (g_destroyModals) {
    g_asked = true;
    if (g_destroyOwner == nullptr) {
      DestroyElsewhere(&dlg, "a modal dialog");
      return;
    }
    const HWND question = dlg.m_hWnd;
    DestroyElsewhere(g_destroyOwner, "a window under its question");
    if (IsWindow(question)) Wrong("the question outlived the window it belongs to");
    return;
  }
  if (g_exitConfirmed && Says(dlg, "have not been applied")) {
    // The end was confirmed: no window may ask to keep a change it will
    // not keep. Cancel, as a user who wants the change would answer.
    Wrong("a window asked whether to discard its change after the exit was confirmed");
    vrt::TestDriver::Get().Click(dlg.GetDlgItem(IDCANCEL));
    return;
  }
  if (Says(dlg, "end the administrator program")) g_exitConfirmed = true;
  if (g_way == Way::CloseTwice && Says(dlg, "end the administrator program")) {
    // The exit question is up: the desktop asks twice more. The main
    // window and the question stay until the question is answered.
    g_asked = true;
    DesktopClose(main);
    DesktopClose(main);
    AfxPumpMessages();
    if (!Shown(main)) Wrong("the main window went while its question was up");
    if (!Shown(&dlg)) Wrong("the exit question went before it was answered");
  } else if (g_way == Way::CloseOverQuestion && Says(dlg, "have not been applied")) {
    // The server window asks whether to discard its change; meanwhile the
    // desktop closes the main window, which the question has taken out of
    // use: the main window and the question stay, and the change is kept.
    g_asked = true;
    DesktopClose(main);
    AfxPumpMessages();
    if (!Shown(main)) Wrong("the main window went while a message window was up");
    if (!Shown(&dlg)) Wrong("the server window's question went before it was answered");
    vrt::TestDriver::Get().Click(dlg.GetDlgItem(IDCANCEL));
    return;
  } else if (g_way == Way::ExitWhileExportAsks && Says(dlg, "have not been applied") && !g_asked) {
    // The export asks; the server window, which its question leaves in
    // use, ends the program. The question goes with the export, unanswered.
    g_asked = true;
    vrt::TestDriver::Get().InvokeCommand(g_server, ID_APP_EXIT);
    AfxPumpMessages();
    if (::IsWindow(dlg.m_hWnd)) Wrong("the export's question stayed after the exit was confirmed");
    return;
  }
  AnswerOk(dlg);
}

void ExpectDialogs() {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  td.Enable();
  td.OnFailure = [](const std::string& what) { Wrong(what); };
  td.ExpectModal(vrt::ModalMatch::Template(101), [&td](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(3200), "admin");
    td.Paste(dlg.GetDlgItem(3201), "admin");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  // The exit's confirmation, the halt's question, the messages of a
  // severe error or of the queries of the server window and its export
  // and import, which the test server does not answer.
  for (int i = 0; i < 16; ++i) td.ExpectModal(vrt::ModalMatch{}, Answer);
}

// A modal dialog of the main window (the product information), destroyed
// by another client: it ends as Escape ends it.
void GoneModal() {
  g_destroyModals = true;
  CAboutDlg about;
  const INT_PTR result = about.DoModal();
  g_destroyModals = false;
  if (result != IDCANCEL) Wrong("the modal dialog gave " + std::to_string(result) + ", not IDCANCEL");
}

// The server window's question whether to discard its change, destroyed
// by another client, answers as Escape does: the window and its change
// stay. Each kind of message box then answers as Escape does, and one that
// Escape does not answer with the button that goes no further.
void GoneBoxes(CWnd* main, CSEPropDlg* sheet) {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  td.Paste(sheet->Pg1()->GetDlgItem(srvprop::ids::kPwExp), "45");
  g_destroyModals = true;
  DesktopClose(sheet);
  if (!Shown(sheet) || !sheet->AnyModified()) Wrong("the server window or its change went with its question");
  if (!sheet->IsWindowEnabled()) Wrong("the server window stayed disabled");
  struct BoxAnswer {
    UINT type;
    int answer;
  };
  constexpr BoxAnswer kBoxes[] = {{MB_OK, IDOK},          {MB_OKCANCEL, IDCANCEL},    {MB_YESNOCANCEL, IDCANCEL},
                                  {MB_YESNO, IDNO},       {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT}};
  for (const BoxAnswer& box : kBoxes) {
    const int answer = MessageBox(main->m_hWnd, "Destroyed elsewhere", "", box.type);
    if (answer != box.answer)
      Wrong("a message box of type " + std::to_string(box.type) + " gave " + std::to_string(answer));
  }
  g_destroyModals = false;
}

// The server window's export, the help window, the server window's View
// menu, and the server window itself while it asks whether to discard its
// change (its question goes with it), destroyed by another client, open
// again as new windows.
void GoneModeless(CWnd* main, CSEPropDlg* sheet) {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  CWnd* exp = sheet->m_pExportDlg;
  const HWND expWas = exp != nullptr ? exp->m_hWnd : nullptr;
  DestroyElsewhere(exp, "the server window's export");
  td.InvokeCommand(sheet, srvprop::ids::kCmdExport);
  if (!Shown(sheet->m_pExportDlg) || sheet->m_pExportDlg->m_hWnd == expWas)
    Wrong("the export did not open again as a new window");

  if (!OpenHelpOf(sheet)) Wrong("the help window did not open");
  QWidget* help = HelpWindow();
  const WId helpWas = help != nullptr ? help->winId() : 0;
  if (!DestroyOnTheDisplay(help)) Wrong("the help window could not be destroyed on the display");
  if (!Within30Seconds([help] { return !help->isVisible(); })) Wrong("the help window stayed, destroyed on the display");
  if (!OpenHelpOf(sheet) || HelpWindow()->winId() == helpWas) Wrong("the help window did not open again as a new window");

  // The window's View menu, open, chooses nothing and opens again.
  CWnd* name = sheet->Pg1()->GetDlgItem(srvprop::ids::kName);
  td.PressKey(name, 'V', FALT);
  QWidget* menu = QApplication::activePopupWidget();
  const WId menuWas = menu != nullptr ? menu->winId() : 0;
  if (menu == nullptr || !DestroyOnTheDisplay(menu)) Wrong("the View menu did not open or could not be destroyed");
  if (menu != nullptr && !Within30Seconds([menu] { return !menu->isVisible(); }))
    Wrong("the View menu stayed, destroyed on the display");
  td.PressKey(name, 'V', FALT);
  menu = QApplication::activePopupWidget();
  if (menu == nullptr || !menu->isVisible() || menu->winId() == menuWas)
    Wrong("the View menu did not open again as a new window");
  vrt::TestDriver::CloseMenus();

  const HWND serverWas = sheet->m_hWnd;
  td.Paste(sheet->Pg1()->GetDlgItem(srvprop::ids::kPwExp), "45");
  g_destroyModals = true;
  g_destroyOwner = sheet;
  DesktopClose(sheet);
  g_destroyModals = false;
  g_destroyOwner = nullptr;
  if (IsWindow(serverWas)) Wrong("the server window stayed, destroyed on the display");
  CWnd* again = OpenServerWindow(main);
  if (!Shown(again) || again->m_hWnd == serverWas) Wrong("the server window did not open again as a new window");
}

// The box of a wait for the server, destroyed by another client, cancels
// the wait as its Cancel does (the server never answers "QUERY SLOW"); the
// next command signs on afresh and goes through.
void GoneWaitBox() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const vrt::ServerWaitSettings waits = vrt::GetServerWaitSettings();
  vrt::SetServerWaitSettings({.boxDelay = std::chrono::milliseconds(200)});
  g_destroyModals = true;
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), "QUERY SLOW", 1, 1, rec);
  g_destroyModals = false;
  vrt::SetServerWaitSettings(waits);
  if (rc != vrt::kConvFailed) Wrong("the wait for the server did not end as cancelled");
  vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone);
  if (vrt::SendAndReadServerCmd(vrt::AppConv(), "Show Time", 1, 1, rec) != vrt::kConvOk)
    Wrong("the command after the cancelled wait did not go through");
}

// The way to the end, taken once the message loop runs.
void TakeTheWay(CWnd* main) {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  if (g_way == Way::Exit) {
    main->PostMessage(WM_COMMAND, ID_APP_EXIT);
    return;
  }
  if (g_way == Way::GoneModal || g_way == Way::GoneWaitBox) {
    if (g_way == Way::GoneModal)
      GoneModal();
    else
      GoneWaitBox();
    ExpectMainWindowTakesInput(main);
    td.InvokeCommand(main, ID_APP_EXIT);
    return;
  }
  CWnd* server = OpenServerWindow(main);
  if (server == nullptr) {
    Wrong("the server window did not open");
    main->PostMessage(WM_COMMAND, ID_APP_EXIT);
    return;
  }
  g_server = server;
  // The windows the server window owns, open as the program ends.
  if (!OpenOwnedDialogs(server, g_way != Way::CloseOverQuestion && g_way != Way::GoneBox))
    Wrong("the server window's export and import did not open as asked");
  switch (g_way) {
    case Way::GoneBox:
    case Way::GoneModeless:
      if (auto* sheet = dynamic_cast<CSEPropDlg*>(server); sheet != nullptr && g_way == Way::GoneBox)
        GoneBoxes(main, sheet);
      else if (sheet != nullptr)
        GoneModeless(main, sheet);
      ExpectMainWindowTakesInput(main);
      td.InvokeCommand(main, ID_APP_EXIT);
      break;
    case Way::CloseTwice:
      DesktopClose(main);
      break;
    case Way::ExitOverExport:
      main->PostMessage(WM_COMMAND, ID_APP_EXIT);
      break;
    case Way::ExitWhileExportAsks:
      if (auto* sheet = dynamic_cast<CSEPropDlg*>(server)) DesktopClose(sheet->m_pExportDlg);
      break;
    case Way::DestroyedElsewhere:
      if (!DestroyOnTheDisplay(main->GetWidget())) {
        Wrong("the main window could not be destroyed on the display");
        main->PostMessage(WM_COMMAND, ID_APP_EXIT);
        break;
      }
      // The program ends once the display tells it; it does not come back.
      QTimer::singleShot(30000, [] {
        Wrong("the program went on without its main window");
        std::_Exit(3);
      });
      break;
    case Way::Halt:
      server->PostMessage(WM_COMMAND, srvprop::ids::kCmdHalt);
      break;
    case Way::CloseOverHelp:
      if (!OpenHelpOf(server)) Wrong("the help window did not open");
      DesktopClose(main);
      break;
    case Way::CloseOverQuestion:
      if (auto* sheet = dynamic_cast<CSEPropDlg*>(server))
        td.Paste(sheet->Pg1()->GetDlgItem(srvprop::ids::kPwExp), "45");
      DesktopClose(server);
      if (!Shown(server)) Wrong("the server window went with its change kept");
      DesktopClose(main);
      break;
    case Way::ExitFromServer:
      if (!OpenHelpOf(server)) Wrong("the help window did not open");
      td.InvokeCommand(server, ID_APP_EXIT);
      break;
    default:
      break;
  }
}

class ProbeApp : public CVrtApp {
 public:
  BOOL InitInstance() override {
    // The framework has made the toolkit from the command line by now, as
    // for the program; the driver comes in only after that.
    ExpectDialogs();
    // A slow answer on a loaded machine must not bring up the wait box,
    // which no dialog expected here answers.
    vrt::SetServerWaitSettings({.boxDelay = std::chrono::seconds(60)});
    if (!CVrtApp::InitInstance()) return FALSE;
    if (std::getenv("VRT_PROBE_LEAK") != nullptr) {
      g_lost = new char[4096];
      g_lost = nullptr;
    }
    if (const char* logDir = std::getenv("VRT_LOG"); std::getenv("VRT_PROBE_STAY") != nullptr && logDir != nullptr) {
      std::ofstream(std::string(logDir) + "/running") << "logged on\n";
      return TRUE;
    }
    QTimer::singleShot(0, [main = m_pMainWnd] { TakeTheWay(main); });
    return TRUE;
  }
  int OnEndSignal(int signal) override {
    if (const char* logDir = std::getenv("VRT_LOG"); std::getenv("VRT_PROBE_SLOW_END") != nullptr && logDir != nullptr) {
      std::ofstream(std::string(logDir) + "/ending") << "ending\n";
      std::this_thread::sleep_for(std::chrono::minutes(2));
    }
    return CVrtApp::OnEndSignal(signal);
  }
  int ExitInstance() override {
    if ((g_way == Way::CloseTwice || g_way == Way::CloseOverQuestion || g_way == Way::ExitWhileExportAsks ||
         g_way == Way::GoneModal || g_way == Way::GoneBox || g_way == Way::GoneModeless ||
         g_way == Way::GoneWaitBox) &&
        !g_asked)
      Wrong("the question on the way to the end never came");
    // The help window went with the main window, and so did the server
    // window with the dialogs it owns.
    if (QWidget* help = HelpWindow(); help != nullptr && help->isVisible()) Wrong("the help window stayed open");
    for (CWnd* w : vrt::TestDriver::Get().TopLevelWindows())
      if (dynamic_cast<CSEPropDlg*>(w) != nullptr || dynamic_cast<CSEXferDlg*>(w) != nullptr)
        Wrong("the server window or a dialog it owns outlived the main window");
    return CVrtApp::ExitInstance();
  }
};

}  // namespace

ProbeApp theApp;

int main(int argc, char** argv) {
  for (const WayArg& w : kWays) {
    if (argc > 1 && std::strcmp(argv[1], w.arg) == 0) {
      g_way = w.way;
      argv[1] = argv[0];
      --argc;
      ++argv;
      break;
    }
  }
  // As the program's main.
  RegisterAllKinds();
  return AfxWinMain(argc, argv);
}
