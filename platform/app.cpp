#include "platform/app.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyleOption>
#include <QThread>
#include <QThreadPool>
#include <QWindow>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/driverhooks.h"
#include "platform/msgbox.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/wndimpl.h"

namespace {

bool NoCloseButton(const QWidget* w) { return w != nullptr && w->property(vrt::gui::kNoCloseButton).toBool(); }

// While an option with the focus is drawn, it says the focus came from the
// keyboard: the styles draw their focus marks only then. The options the
// toolkit draws are its callers' own objects, passed as const for reading.
class FocusShown {
 public:
  explicit FocusShown(const QStyleOption* o) {
    if (o != nullptr && (o->state & QStyle::State_HasFocus) && !(o->state & QStyle::State_KeyboardFocusChange)) {
      o_ = const_cast<QStyleOption*>(o);
      o_->state |= QStyle::State_KeyboardFocusChange;
    }
  }
  ~FocusShown() {
    if (o_ != nullptr) o_->state &= ~QStyle::State_KeyboardFocusChange;
  }
  FocusShown(const FocusShown&) = delete;
  FocusShown& operator=(const FocusShown&) = delete;

 private:
  QStyleOption* o_ = nullptr;
};

// The chosen style, with the standard icons it made kept (the toolkit asks
// for them anew with every window of the multiple-document area and every
// menu bar, and the style reads each from its image file every time), and
// with mnemonic underlines and focus marks always shown.
class AppStyle : public QProxyStyle {
 public:
  explicit AppStyle(const QString& key) : QProxyStyle(key) {}

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    // An option may ask for a direction or state of its own: made anew.
    if (option != nullptr) return QProxyStyle::standardIcon(icon, option, widget);
    // The icons follow the layout direction and the icon theme.
    const QString theme = QIcon::themeName();
    if (theme != theme_) {
      icons_.clear();
      theme_ = theme;
    }
    const quint64 key = quint64(unsigned(icon)) << 1 | (QGuiApplication::isRightToLeft() ? 1u : 0u);
    if (auto it = icons_.constFind(key); it != icons_.cend()) return *it;
    QIcon made = QProxyStyle::standardIcon(icon, option, widget);
    icons_.insert(key, made);
    return made;
  }
  // Mnemonics are underlined always, not only while Alt is held.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_UnderlineShortcut) return 1;
    // The Alt key enters and leaves menu mode; there the arrows, Enter and
    // Space open the highlighted menu.
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  // The focus mark is drawn always, not only after the Tab key: the
  // toolkit's keyboard-focus state is put into what is drawn with focus.
  void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    FocusShown shown(o);
    QProxyStyle::drawPrimitive(e, o, p, w);
  }
  void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    FocusShown shown(o);
    if (e == CE_MenuBarItem && o != nullptr && (o->state & State_Selected) && !(o->state & State_Sunken) &&
        w != nullptr && w->hasFocus()) {
      // In menu mode (the bar has the keyboard, no menu open) the menu's
      // title is highlighted as while its menu is open.
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(o)) {
        QStyleOptionMenuItem shownOpen = *item;
        shownOpen.state |= State_Sunken;
        QProxyStyle::drawControl(e, &shownOpen, p, w);
        return;
      }
    }
    QProxyStyle::drawControl(e, o, p, w);
    // A push button with the focus has a dotted frame inside its edge: the
    // chosen style marks the default button and the focused one alike.
    if (e == CE_PushButton && o != nullptr && (o->state & State_HasFocus)) {
      const QRect r = subElementRect(SE_PushButtonFocusRect, o, w).adjusted(1, 1, -1, -1);
      p->save();
      p->setPen(QPen(o->palette.color(QPalette::WindowText), 1, Qt::DotLine));
      p->setBrush(Qt::NoBrush);
      p->drawRect(r.adjusted(0, 0, -1, -1));
      p->restore();
    }
  }
  void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                          const QWidget* w) const override {
    FocusShown shown(o);
    if (c == CC_TitleBar && NoCloseButton(w)) {
      if (const auto* tb = qstyleoption_cast<const QStyleOptionTitleBar*>(o)) {
        QStyleOptionTitleBar without = *tb;
        without.subControls &= ~SC_TitleBarCloseButton;
        QProxyStyle::drawComplexControl(c, &without, p, w);
        return;
      }
    }
    QProxyStyle::drawComplexControl(c, o, p, w);
  }
  // A window whose system menu has no Close has no close button to press.
  QRect subControlRect(ComplexControl c, const QStyleOptionComplex* o, SubControl sc,
                       const QWidget* w) const override {
    if (c == CC_TitleBar && sc == SC_TitleBarCloseButton && NoCloseButton(w)) return {};
    return QProxyStyle::subControlRect(c, o, sc, w);
  }
  void polish(QApplication* app) override {
    icons_.clear();
    QProxyStyle::polish(app);
  }
  void unpolish(QApplication* app) override {
    icons_.clear();
    QProxyStyle::unpolish(app);
  }

 private:
  mutable QHash<quint64, QIcon> icons_;
  mutable QString theme_;
};

CWinApp* g_app = nullptr;
int g_waitDepth = 0;
bool g_cursorShown = false;

// The display or the main window gone under the program, or a signal
// that ends it: it notes it, and the process ends there. Only the first of
// them is noted.
enum class Lost { Display, MainWindow, Signal };

[[noreturn]] void EndWithout(Lost what, int signal = 0) {
  static std::atomic_flag ending;
  int status = 1;
  if (!ending.test_and_set() && g_app != nullptr) {
    switch (what) {
      case Lost::Display: status = g_app->OnDisplayLost(); break;
      case Lost::MainWindow: status = g_app->OnMainWindowLost(); break;
      case Lost::Signal: status = g_app->OnEndSignal(signal); break;
    }
  }
  std::fflush(nullptr);
  std::_Exit(status);
}

[[noreturn]] void EndWithoutDisplay() { EndWithout(Lost::Display); }

// The X protocol's DestroyNotify as the toolkit's X platform hands it on:
// a window of ours that is gone from the display. The layout is the
// protocol's own (32 bytes, the event's type in its first byte).
constexpr std::uint8_t kXDestroyNotify = 17;
struct XDestroyNotify {
  std::uint8_t responseType;
  std::uint8_t pad0;
  std::uint16_t sequence;
  std::uint32_t event;
  std::uint32_t window;
};
// An error of the X protocol (type 0), of a request naming a window that
// does not exist (BadWindow) or cannot be drawn on (BadDrawable), or a
// graphics context that does not exist (BadGC).
constexpr std::uint8_t kXError = 0;
constexpr std::uint8_t kXBadWindow = 3;
constexpr std::uint8_t kXBadDrawable = 9;
constexpr std::uint8_t kXBadGC = 13;
struct XError {
  std::uint8_t responseType;
  std::uint8_t errorCode;
  std::uint16_t sequence;
  std::uint32_t resourceId;
};

// The top-level widget whose window on the display is the id, the toolkit
// holding it still (a window the toolkit let go of itself is no longer
// found under its id).
QWidget* TopLevelOnDisplay(std::uint32_t id) {
  QWidget* widget = QWidget::find(static_cast<WId>(id));
  QWindow* window = widget != nullptr && widget->isWindow() ? widget->windowHandle() : nullptr;
  return window != nullptr && window->handle() != nullptr && window->winId() == id ? widget : nullptr;
}

bool IsMainWindow(const QWidget* widget) {
  CWnd* main = AfxGetMainWnd();
  const QWidget* mainWidget = main != nullptr ? main->GetWidget() : nullptr;
  return mainWidget != nullptr && mainWidget->window() == widget;
}

// The windows of ours that other programs destroyed on the display. The
// toolkit lets go of each as it does of any window it is done with, and
// asks the display to destroy it and to forget what it set on it: the
// display's refusals of those requests are about windows known gone.
std::unordered_set<std::uint32_t>& GoneWindows() {
  static auto* gone = new std::unordered_set<std::uint32_t>;
  return *gone;
}

// Another X client destroying a window of ours (XDestroyWindow, as
// "xdotool windowclose" does) is no close the window is asked about: the
// toolkit only learns of it from the display, and would go on holding a
// window that is no longer there. The main window gone, the program would
// run without anything to show: it ends as when the display goes. Another
// window closes in the program's books (WindowGoneFromDisplay).
class DisplayWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (message == nullptr || type != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const XDestroyNotify*>(message);
    const std::uint8_t kind = ev->responseType & 0x7f;
    if (kind == kXError) {
      const auto* error = static_cast<const XError*>(message);
      if (error->errorCode == kXBadWindow || error->errorCode == kXBadDrawable)
        return GoneWindows().count(error->resourceId) != 0;
      // A window painted just as it went (before the display's word of it
      // came) leaves the toolkit a graphics context the display never made
      // for it: the refusals of that context name the context, not the
      // window. The program makes no context of its own, so once a window
      // went, such a refusal is one of these.
      return error->errorCode == kXBadGC && !GoneWindows().empty();
    }
    if (kind != kXDestroyNotify) return false;
    QWidget* gone = TopLevelOnDisplay(ev->window);
    if (gone == nullptr) return false;
    if (IsMainWindow(gone)) EndWithout(Lost::MainWindow);
    GoneWindows().insert(ev->window);
    vrt::gui::WindowGoneFromDisplay(gone);
    return false;
  }
};

AfxToolkitGate g_toolkitGate;

// The toolkit's messages go on to where they went, as the program's gate
// shows them (a secret in an argument it quotes is hidden); its word that
// the connection to the X server broke ends the program here, before the
// toolkit's own exit would run the teardown of the program's objects on
// windows it can no longer reach (and on toolkit parts already gone).
QtMessageHandler g_toolkitMessages = nullptr;

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (g_toolkitMessages != nullptr) {
    QString shown = message;
    if (g_toolkitGate.message != nullptr) {
      const QByteArray text = message.toUtf8();
      const std::string gated = g_toolkitGate.message(std::string_view(text.constData(), std::size_t(text.size())));
      if (gated != std::string_view(text.constData(), std::size_t(text.size())))
        shown = QString::fromUtf8(gated.data(), qsizetype(gated.size()));
    }
    g_toolkitMessages(type, context, shown);
  }
  if (type != QtDebugMsg && type != QtInfoMsg && message.startsWith(QLatin1String("The X11 connection broke")))
    EndWithoutDisplay();
}

// Before the toolkit starts: its messages while it reads its arguments
// pass the handler too.
void InstallToolkitMessages() {
  if (g_toolkitMessages == nullptr) g_toolkitMessages = qInstallMessageHandler(OnToolkitMessage);
}

void ShowWaitCursor(bool on) {
  if (QApplication::instance() == nullptr) return;
  if (on && !g_cursorShown) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    g_cursorShown = true;
  } else if (!on && g_cursorShown) {
    QApplication::restoreOverrideCursor();
    g_cursorShown = false;
  }
}
}  // namespace

CWinApp::CWinApp(const char* lpszAppName) {
  m_pszAppName = lpszAppName ? lpszAppName : "Vorn System Administrator";
  g_app = this;
}

CWinApp::~CWinApp() {
  for (auto it = m_templates.rbegin(); it != m_templates.rend(); ++it) delete *it;
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  AfxEnsureGui();
  if (m_pMainWnd == nullptr && QApplication::topLevelWidgets().isEmpty()) return ExitInstance();
  auto* dispatcher = QAbstractEventDispatcher::instance();
  QMetaObject::Connection idle;
  if (dispatcher != nullptr) {
    idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      LONG count = 0;
      while (OnIdle(count++) && count < 16) {
      }
    });
  }
  int code = 0;
  {
    vrt::gui::MainLoopScope running;
    code = QApplication::exec();
  }
  if (idle) QObject::disconnect(idle);
  int exitCode = ExitInstance();
  return code != 0 ? code : exitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWinApp::OnIdle(LONG) {
  vrt::gui::CollectGarbage();
  return FALSE;
}

int CWinApp::OnDisplayLost() { return 1; }

int CWinApp::OnMainWindowLost() { return 1; }

int CWinApp::OnEndSignal(int signal) { return 128 + signal; }

void CWinApp::WinHelp(DWORD dwData, UINT nCmd) {
  ::WinHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_pszHelpFilePath, nCmd, dwData);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return AfxLoadIcon(nIDResource); }

void CWinApp::BeginWaitCursor() { AfxBeginWaitCursor(); }
void CWinApp::EndWaitCursor() { AfxEndWaitCursor(); }
void CWinApp::RestoreWaitCursor() { AfxRestoreWaitCursor(); }

void CWinApp::AddDocTemplate(CCmdTarget* pTemplate) {
  if (pTemplate != nullptr) m_templates.push_back(pTemplate);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  for (CCmdTarget* t : m_templates)
    if (t->OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  return FALSE;
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void AfxSetToolkitGate(const AfxToolkitGate& gate) { g_toolkitGate = gate; }

void AfxEnsureGui() {
  if (QApplication::instance() != nullptr) return;
  InstallToolkitMessages();
  static int argc = 1;
  static char arg0[] = "vrtadmin";
  static char* argv[] = {arg0, nullptr};
  auto* app = new QApplication(argc, argv);
  vrt::gui::SetUpApplication(*app);
}

namespace vrt::gui {

void SetUpApplication(QApplication& app) {
  app.setQuitOnLastWindowClosed(false);
  InstallToolkitMessages();
  // Kept to the end of the process: the toolkit may still hand it events
  // while it goes.
  static DisplayWatch* watch = new DisplayWatch;
  app.installNativeEventFilter(watch);
  // The raster engine hands a fill of more than a few dozen lines (a list's
  // background, a scroll bar's groove) to the shared thread pool in pieces
  // and waits for them. Waking several threads for each costs more than
  // the fill itself, most of all on a virtual machine: one helper thread
  // does the pieces instead. Nothing painted changes.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  InstallAppStyle();
}

void InstallAppStyle() {
  if (QApplication::instance() == nullptr || dynamic_cast<AppStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new AppStyle(QApplication::style()->name()));
}

const QStyle* PaintingStyle(const QStyle* style) {
  if (const auto* own = dynamic_cast<const AppStyle*>(style)) return own->baseStyle();
  return style;
}

}  // namespace vrt::gui

namespace {

// The arguments as the toolkit reads them: each as the program's gate
// lets it see it, in a vector of its own that the toolkit keeps.
struct ToolkitArguments {
  int argc = 0;
  std::vector<std::string> shown;
  std::vector<char*> argv;   // the toolkit's, which it shortens
  std::vector<char*> given;  // as the program was given them
};

ToolkitArguments& toolkitArguments() {
  static ToolkitArguments a;
  return a;
}

// Starts the toolkit with the arguments as the gate shows them; the
// program's vector then holds, as given, those the toolkit left (less
// -platform xcb, -reverse...), and argc their count.
void StartToolkit(int& argc, char** argv, std::unique_ptr<QApplication>& own) {
  ToolkitArguments& t = toolkitArguments();
  t.given.assign(argv, argv + argc);
  t.shown.clear();
  if (g_toolkitGate.arguments != nullptr) t.shown = g_toolkitGate.arguments(argc, argv);
  t.argv.assign(argv, argv + argc + 1);
  for (int i = 0; i < argc && std::size_t(i) < t.shown.size(); ++i) {
    if (t.shown[std::size_t(i)] != argv[i]) t.argv[std::size_t(i)] = t.shown[std::size_t(i)].data();
  }
  const std::vector<char*> handed(t.argv.begin(), t.argv.end() - 1);
  t.argc = argc;
  InstallToolkitMessages();
  own = std::make_unique<QApplication>(t.argc, t.argv.data());
  vrt::gui::SetUpApplication(*own);
  int kept = 0;
  for (int k = 0; k < t.argc; ++k) {
    const auto at = std::find(handed.begin(), handed.end(), t.argv[std::size_t(k)]);
    if (at != handed.end()) argv[kept++] = t.given[std::size_t(at - handed.begin())];
  }
  argv[kept] = nullptr;
  argc = kept;
}

// ---- the signals that end the program ----------------------------------------

// SIGTERM (the desktop session ends, or another program asks), SIGINT
// (Ctrl+C in the terminal) and SIGHUP (the terminal goes) end the program
// as when the display goes: it notes the signal and signs off first. The
// handler only writes the signal's number to a pipe, which whatever loop
// runs watches. The first signal taken gives the others their default
// action back, so that a second one ends the process at once, whatever
// the ending waits for. A signal the program was started with ignored
// (nohup) stays ignored.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_endSignalPipe[2] = {-1, -1};
bool g_endSignalTaken[std::size(kEndSignals)] = {};
struct sigaction g_defaultAction {};

void TakeEndSignal(int signal) {
  const int savedErrno = errno;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
    if (g_endSignalTaken[i]) ::sigaction(kEndSignals[i], &g_defaultAction, nullptr);
  const auto number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(g_endSignalPipe[1], &number, 1);
  errno = savedErrno;
}

void WatchEndSignals() {
  if (g_endSignalPipe[0] >= 0 || ::pipe2(g_endSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Kept to the end of the process: a signal may come at any time.
  static auto* notifier = new QSocketNotifier(static_cast<qintptr>(g_endSignalPipe[0]), QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    unsigned char number = 0;
    if (::read(g_endSignalPipe[0], &number, 1) == 1) EndWithout(Lost::Signal, number);
  });
  g_defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&g_defaultAction.sa_mask);
  struct sigaction take {};
  take.sa_handler = TakeEndSignal;
  sigemptyset(&take.sa_mask);
  for (int s : kEndSignals) sigaddset(&take.sa_mask, s);
  take.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction was {};
    if (::sigaction(kEndSignals[i], nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
    g_endSignalTaken[i] = true;
    ::sigaction(kEndSignals[i], &take, nullptr);
  }
}

}  // namespace

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  std::unique_ptr<QApplication> own;
  if (QApplication::instance() == nullptr) StartToolkit(argc, argv, own);
  WatchEndSignals();
  // What the toolkit took for itself (-platform xcb, -reverse...) is gone
  // from the vector and from the count alike: the program sees the rest.
  app->m_argc = argc;
  app->m_argv = argv;
  int code = 0;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  // Windows still open are destroyed before the toolkit goes.
  for (HWND h : vrt::gui::TopLevelHandles()) ::DestroyWindow(h);
  AfxPumpMessages();
  return code;
}

void AfxPumpMessages() {
  if (QApplication::instance() == nullptr) return;
  // Widgets of destroyed windows are deleted only when no handler of ours is
  // running: one of them may be the widget whose event is being handled.
  const bool canDelete = vrt::gui::DispatchDepth() == 0;
  for (int round = 0; round < 1000; ++round) {
    QApplication::processEvents(QEventLoop::AllEvents);
    if (canDelete) QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vrt::gui::CollectGarbage();
    bool deletesDone = !canDelete || vrt::gui::PendingWidgetDeletes() == 0;
    if (vrt::gui::PendingPosts() == 0 && deletesDone) {
      QApplication::processEvents(QEventLoop::AllEvents);
      if (vrt::gui::PendingPosts() == 0) break;
    }
  }
}

// ---- wait cursor --------------------------------------------------------------

int AfxGetWaitCursorDepth() { return g_waitDepth; }

void AfxBeginWaitCursor() {
  if (g_waitDepth++ == 0) {
    if (vrt::gui::DriverHooks* driver = vrt::gui::Driver()) driver->WaitCursorBegun();
    ShowWaitCursor(true);
  }
}

void AfxEndWaitCursor() {
  if (g_waitDepth == 0) return;
  if (--g_waitDepth == 0) ShowWaitCursor(false);
}

void AfxRestoreWaitCursor() {
  if (g_waitDepth > 0) ShowWaitCursor(true);
}

// Dialogs take the wait cursor away while they are up (see dialog.cpp).
namespace vrt::gui {
void SuspendWaitCursor(bool suspend) {
  if (g_waitDepth == 0) return;
  ShowWaitCursor(!suspend);
}
}  // namespace vrt::gui

CWaitCursor::CWaitCursor() { AfxBeginWaitCursor(); }
CWaitCursor::~CWaitCursor() { AfxEndWaitCursor(); }
void CWaitCursor::Restore() { AfxRestoreWaitCursor(); }
