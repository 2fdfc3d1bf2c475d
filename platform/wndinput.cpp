// The input road: Qt events of bound widgets become window messages (keys
// and mouse buttons through pre-translation), and the posted-message queue.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/wndimpl.h"

namespace vrt::gui {
namespace {

std::vector<InputFrame*>& Frames() {
  static std::vector<InputFrame*> v;
  return v;
}

struct FramePush {
  explicit FramePush(InputFrame* f) { Frames().push_back(f); }
  ~FramePush() { Frames().pop_back(); }
};

UINT ModsOf(Qt::KeyboardModifiers m) {
  UINT r = 0;
  if (m & Qt::ShiftModifier) r |= FSHIFT;
  if (m & Qt::ControlModifier) r |= FCONTROL;
  if (m & Qt::AltModifier) r |= FALT;
  return r;
}

}  // namespace

Qt::KeyboardModifiers QtModifiers(UINT modifiers) {
  Qt::KeyboardModifiers m;
  if (modifiers & FSHIFT) m |= Qt::ShiftModifier;
  if (modifiers & FCONTROL) m |= Qt::ControlModifier;
  if (modifiers & FALT) m |= Qt::AltModifier;
  return m;
}

namespace {

// The key code of a character key that has no code of its own: a sign,
// a letter beyond ASCII (the desktop's VK_OEM_8).
constexpr UINT kVkCharacter = 0xDF;

struct KeyPair {
  int qt;
  UINT vk;
};
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
};

// Punctuation keys have key codes of their own (the "OEM" range), never
// the character's code, which would read as a cursor or editing key.
UINT PunctVk(int c) {
  switch (c) {
    case ';': case ':': return 0xBA;
    case '=': case '+': return 0xBB;
    case ',': case '<': return 0xBC;
    case '-': case '_': return 0xBD;
    case '.': case '>': return 0xBE;
    case '/': case '?': return 0xBF;
    case '`': case '~': return 0xC0;
    case '[': case '{': return 0xDB;
    case '\\': case '|': return 0xDC;
    case ']': case '}': return 0xDD;
    case '\'': case '"': return 0xDE;
    case '*': return 0x6A;
    default: return kVkCharacter;
  }
}

QEvent* g_passing = nullptr;

class InputFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override;
};

InputFilter* Filter() {
  static InputFilter* f = new InputFilter;
  return f;
}

// Whether a key's text holds a character that prints (one beyond 16 bits
// too, whose halves alone print nothing).
bool PrintableText(const QString& text) {
  const auto chars = text.toUcs4();
  return std::any_of(chars.begin(), chars.end(), [](auto c) { return QChar::isPrint(static_cast<char32_t>(c)); });
}

// Alt with a character key (a letter, a digit, a sign): a mnemonic or a
// menu title's letter, never text.
bool AltCharacter(const InputFrame& f, const QKeyEvent* ke, UINT vk) {
  if ((f.modifiers & (FALT | FCONTROL)) != FALT || f.altGr) return false;
  return PrintableText(ke->text()) || (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

bool HandleKey(HWND h, QKeyEvent* ke) {
  UINT vk = VkFromQtKey(ke->key());
  // A key the toolkit knows no code for that types a character (a
  // composed one, or one of a layout it has no name for) is a character
  // key too: its text takes the road of every typed character.
  if (vk == 0 && PrintableText(ke->text())) vk = kVkCharacter;
  if (vk == 0 || vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
  InputFrame f;
  f.key = ke;
  f.target = h;
  f.modifiers = ModsOf(ke->modifiers());
  if (ke->key() == Qt::Key_Backtab) f.modifiers |= FSHIFT;
  // AltGr: the layout's third level, or Ctrl+Alt where the layout makes a
  // character of it.
  f.altGr = (ke->modifiers() & Qt::GroupSwitchModifier) != 0 ||
            ((f.modifiers & (FCONTROL | FALT)) == (FCONTROL | FALT) && PrintableText(ke->text()));
  FramePush push(&f);
  MSG msg{h, WM_KEYDOWN, vk, 1};
  if (RouteInput(msg)) return true;
  // Alt+character that no control's mnemonic and no menu title took (a
  // menu bar takes as its shortcut a letter that no control of its dialog
  // answers to, before the window sees the key): the desktop beeps, and no
  // window types it.
  if (AltCharacter(f, ke, vk)) {
    MessageBeep(0);
    return true;
  }
  return false;
}

bool HandleMouse(HWND h, QObject* o, QMouseEvent* me) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !r->widget) return false;
  UINT message = 0;
  if (me->button() == Qt::LeftButton) {
    if (me->type() == QEvent::MouseButtonPress) message = WM_LBUTTONDOWN;
    else if (me->type() == QEvent::MouseButtonRelease) message = WM_LBUTTONUP;
    else if (me->type() == QEvent::MouseButtonDblClick) message = WM_LBUTTONDBLCLK;
  } else if (me->button() == Qt::RightButton && me->type() == QEvent::MouseButtonPress) {
    message = WM_RBUTTONDOWN;
  }
  if (message == 0) return false;
  QPoint p = me->position().toPoint();
  auto* src = qobject_cast<QWidget*>(o);
  if (src != nullptr && src != r->widget) p = src->mapTo(r->widget, p);
  // Client coordinates: below a dialog's menu bar they begin under the bar.
  if (QWidget* area = ClientWidget(r); area != r->widget) p = area->mapFrom(r->widget, p);
  WPARAM flags = 0;
  if (me->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (me->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (me->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (me->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  InputFrame f;
  f.target = h;
  f.modifiers = ModsOf(me->modifiers());
  FramePush push(&f);
  MSG msg{h, message, flags, MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()))};
  return RouteInput(msg);
}

void PaintWindow(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !r->widget) return;
  {
    QPainter painter(r->widget);
    CDC dc(&painter);
    Dispatch(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
  }
  if (Rec(h) == nullptr) return;
  InputFrame f;
  f.target = h;
  FramePush push(&f);
  Dispatch(h, WM_PAINT, 0, 0);
}

// The handle a widget, or the window behind a top-level one, was bound to.
HWND HandleProperty(const QObject* o) {
  const QVariant v = o->property("vrt_hwnd");
  return v.isValid() ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(v.toULongLong())) : nullptr;
}

// A request to close a top-level window, from its close box or the
// desktop (Alt+F4, the window list): the window's WM_CLOSE decides. A
// window a box has taken out of use is not closed: as a click on it, the
// request beeps and brings the box back to the front.
void CloseRequested(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !r->widget) return;
  if (!OwnEnabled(r->widget)) {
    ClickedWhileDisabled(h);
    return;
  }
  Dispatch(h, WM_CLOSE, 0, 0);
}

// The desktop's close comes to the toolkit's window behind a top-level
// widget. It is taken there, before the toolkit's own handling, which
// would close the widget itself when a close of it is still being asked
// (its WM_CLOSE runs a box, and the desktop asks again meanwhile) and then
// destroy the window behind it, with every window it owns, while the
// program goes on as if they were there.
void WatchDesktopClose(QWidget* widget, HWND h) {
  QWindow* window = widget->windowHandle();
  if (window == nullptr) return;
  window->setProperty("vrt_hwnd", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(h)));
  window->installEventFilter(Filter());
}

bool InputFilter::eventFilter(QObject* o, QEvent* e) {
  if (o->isWindowType()) {
    if (e->type() != QEvent::Close) return false;
    e->ignore();
    CloseRequested(HandleProperty(o));
    return true;
  }
  auto* widget = qobject_cast<QWidget*>(o);
  if (widget == nullptr) return false;
  const HWND h = HandleProperty(widget);
  if (h == nullptr) return false;
  WindowRec* r = Rec(h);
  if (r == nullptr) {
    // A widget whose window is gone waits for deletion: it takes no input.
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        return false;
    }
  }
  const bool main = widget == r->widget;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // The widget's own handling of an input message that no one consumed:
      // the event is delivered again with this filter standing aside, and
      // never travels on to the parent widgets (a parent window does not
      // see its child's keys and clicks).
      if (g_passing == e) return false;
      if (!widget->isEnabled()) {  // a disabled window takes no input
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) ClickedWhileDisabled(h);
        return true;
      }
      const bool key = e->type() == QEvent::KeyPress;
      e->accept();
      bool consumed = key ? HandleKey(h, static_cast<QKeyEvent*>(e)) : HandleMouse(h, o, static_cast<QMouseEvent*>(e));
      if (consumed) return true;
      if (Rec(h) == nullptr) return true;
      if (!key && e->type() != QEvent::MouseButtonRelease && (r->widget->focusPolicy() & Qt::ClickFocus) &&
          r->widget->isEnabled())
        r->widget->setFocus(Qt::MouseFocusReason);
      QEvent* prev = g_passing;
      g_passing = e;
      QCoreApplication::sendEvent(o, e);
      g_passing = prev;
      e->accept();  // handled here: it does not travel on to the parents
      return true;
    }
    case QEvent::ShortcutOverride: {
      // Alt and a letter that a control of the dialog answers to is the
      // control's, not a shortcut of the dialog's menu bar: the key comes
      // to the window as a key press, and the dialog presses the control.
      auto* ke = static_cast<QKeyEvent*>(e);
      const Qt::KeyboardModifiers held = ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
      if (held != Qt::AltModifier || !widget->isEnabled() || !DialogTakesMnemonic(h, VkFromQtKey(ke->key())))
        return false;
      e->accept();
      return true;
    }
    case QEvent::WindowActivate:
      if (main && IsTopLevel(r)) WindowActivated(h);
      return false;
    case QEvent::FocusIn:
      if (main) Dispatch(h, WM_SETFOCUS, 0, 0);
      return false;
    case QEvent::FocusOut:
      if (main) Dispatch(h, WM_KILLFOCUS, 0, 0);
      return false;
    case QEvent::Resize:
      if (main) {
        auto* re = static_cast<QResizeEvent*>(e);
        const QSize size = ClientSize(r, re->size());
        Dispatch(h, WM_SIZE, r->widget->isMinimized() ? SIZE_MINIMIZED : r->widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
      }
      return false;
    case QEvent::Show:
      if (main && IsTopLevel(r)) WatchDesktopClose(widget, h);
      return false;
    case QEvent::Close:
      if (main && IsTopLevel(r)) {
        e->ignore();
        CloseRequested(h);
        return true;
      }
      return false;
    case QEvent::Paint:
      if (main && r->paintMessages) {
        PaintWindow(h);
        return true;
      }
      return false;
    case QEvent::ContextMenu:
      if (main || qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) != nullptr) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QPoint g = ce->globalPos();
        Dispatch(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h),
                 MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Posted messages ride on the toolkit's event queue, so they run in order
// with everything else, in whichever loop is running.
constexpr QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::User + 0x561);
int g_pendingPosts = 0;
int g_mainLoops = 0;  // CWinApp::Run loops running
int g_postHolds = 0;  // HoldPostedMessages depth
std::vector<MSG> g_heldPosts;

class PostedEvent : public QEvent {
 public:
  explicit PostedEvent(const MSG& m) : QEvent(kPostedType), msg(m) {}
  MSG msg;
};

class Poster : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != kPostedType) return QObject::event(e);
    --g_pendingPosts;
    MSG m = static_cast<PostedEvent*>(e)->msg;
    if (g_postHolds > 0) {
      g_heldPosts.push_back(m);
      return true;
    }
    if (m.message == WM_QUIT) {
      // The toolkit's exit ends every loop running and, with none running,
      // leaves the thread marked to quit, so that the next loop (a later
      // dialog's) would end at once: exit only for the program's loop, whose
      // end clears that mark again.
      if (g_mainLoops > 0) QCoreApplication::exit(static_cast<int>(m.wParam));
      return true;
    }
    if (Rec(m.hwnd) == nullptr) return true;  // its window is gone
    if ((m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYDOWN) ||
        (m.message >= WM_LBUTTONDOWN && m.message <= WM_RBUTTONUP)) {
      InputFrame f;
      f.target = m.hwnd;
      FramePush push(&f);
      RouteInput(m);
    } else {
      Dispatch(m.hwnd, m.message, m.wParam, m.lParam);
    }
    return true;
  }
};

Poster* ThePoster() {
  static Poster* p = new Poster;
  return p;
}

}  // namespace

InputFrame* CurrentInput() { return Frames().empty() ? nullptr : Frames().back(); }

int PendingPosts() { return g_pendingPosts; }

void HoldPostedMessages() { ++g_postHolds; }

void ReleasePostedMessages() {
  if (g_postHolds != 1) {
    if (g_postHolds > 0) --g_postHolds;
    return;
  }
  // Whatever is still queued joins the held ones first, so that all go
  // again in the order they were posted.
  QCoreApplication::sendPostedEvents(ThePoster(), kPostedType);
  g_postHolds = 0;
  std::vector<MSG> held;
  held.swap(g_heldPosts);
  for (const MSG& m : held) {
    ++g_pendingPosts;
    QCoreApplication::postEvent(ThePoster(), new PostedEvent(m));
  }
}

MainLoopScope::MainLoopScope() { ++g_mainLoops; }
MainLoopScope::~MainLoopScope() { --g_mainLoops; }

void InstallFilter(QWidget* w, HWND h) {
  w->setProperty("vrt_hwnd", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(h)));
  w->installEventFilter(Filter());
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) {
    sa->viewport()->setProperty("vrt_hwnd", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(h)));
    sa->viewport()->installEventFilter(Filter());
  }
}

bool PreTranslateInput(MSG& msg) {
  HWND h = msg.hwnd;
  while (h != nullptr) {
    WindowRec* r = Rec(h);
    if (r == nullptr) break;
    HWND parent = r->parent;
    bool top = IsTopLevel(r);
    CWnd* obj = r->obj;
    if (obj != nullptr && obj->PreTranslateMessage(&msg)) return true;
    if (Rec(msg.hwnd) == nullptr) return true;  // the target went away
    if (top) break;
    h = parent;
  }
  if (CWinApp* app = AfxGetApp()) {
    if (app->PreTranslateMessage(&msg)) return true;
  }
  return false;
}

bool g_helpMode = false;

// Opens help through the application (its help file), or directly without one.
void OpenHelp(HWND h, UINT command, DWORD context) {
  if (CWinApp* app = AfxGetApp())
    app->WinHelp(context, command);
  else
    ::WinHelp(h, std::string(), command, static_cast<DWORD_PTR>(context));
}

// In context-help mode a click asks for help; a key other than a modifier
// ends the mode.
bool ContextHelpInput(const MSG& msg) {
  if (!g_helpMode) return false;
  if (msg.message == WM_KEYDOWN) {
    AfxLeaveContextHelpMode();
    return msg.wParam == VK_ESCAPE || msg.wParam == VK_F1;
  }
  if (msg.message != WM_LBUTTONDOWN) return msg.message == WM_LBUTTONUP || msg.message == WM_LBUTTONDBLCLK;
  AfxLeaveContextHelpMode();
  POINT pt{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(msg.lParam))),
           static_cast<short>(HIWORD(static_cast<std::uintptr_t>(msg.lParam)))};
  HWND h = msg.hwnd;
  while (h != nullptr) {
    WindowRec* r = Rec(h);
    if (r == nullptr) break;
    HWND parent = r->parent;
    LRESULT ctx = Dispatch(h, WM_HELPHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    if (ctx != 0) {
      OpenHelp(h, HELP_CONTEXT, static_cast<DWORD>(ctx));
      return true;
    }
    if (parent == nullptr || Rec(parent) == nullptr || Rec(h) == nullptr) break;
    QWidget* from = Rec(h)->widget;
    QWidget* to = Rec(parent)->widget;
    if (from && to) {
      QPoint p = from->mapTo(to, QPoint(pt.x, pt.y));
      pt = POINT{p.x(), p.y()};
    }
    h = parent;
  }
  OpenHelp(msg.hwnd, HELP_FINDER, 0);
  return true;
}

bool RouteInput(MSG& msg) {
  if (ContextHelpInput(msg)) return true;
  InputFrame* f = CurrentInput();
  if (PreTranslateInput(msg)) return true;
  if (Rec(msg.hwnd) == nullptr) return true;
  if (f != nullptr) f->target = msg.hwnd;
  Dispatch(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  return f == nullptr || !f->passToWidget;
}

UINT VkFromQtKey(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<UINT>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<UINT>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
  for (const auto& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  if (qtKey > 0x20 && qtKey < 0x7F) return PunctVk(qtKey);
  // A letter or sign beyond ASCII, of any layout (the toolkit's key code
  // below its own keys' range is the character's, a capital for a
  // letter: "Ř" 0x158, "Ж" 0x416): a key of its own, as the desktop gives
  // each layout's extra keys.
  if (qtKey >= 0xA0 && qtKey < Qt::Key_Escape) return kVkCharacter;
  return 0;
}

int QtKeyFromVk(UINT vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  for (const auto& k : kKeys)
    if (k.vk == vk && k.qt != Qt::Key_Backtab && k.qt != Qt::Key_Enter) return k.qt;
  return 0;
}

}  // namespace vrt::gui

using namespace vrt::gui;

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_QUIT && Rec(hWnd) == nullptr) return FALSE;
  AfxEnsureGui();
  ++g_pendingPosts;
  QCoreApplication::postEvent(ThePoster(), new PostedEvent(MSG{hWnd, msg, wParam, lParam}));
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  AfxEnsureGui();
  ++g_pendingPosts;
  QCoreApplication::postEvent(ThePoster(),
                              new PostedEvent(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0}));
}

void AfxEnterContextHelpMode() {
  AfxEnsureGui();
  if (g_helpMode) return;
  g_helpMode = true;
  QApplication::setOverrideCursor(QCursor(Qt::WhatsThisCursor));
}

void AfxLeaveContextHelpMode() {
  if (!g_helpMode) return;
  g_helpMode = false;
  QApplication::restoreOverrideCursor();
}

bool AfxInContextHelpMode() { return g_helpMode; }

short GetKeyState(int nVirtKey) {
  UINT mods = 0;
  if (InputFrame* f = CurrentInput())
    mods = f->modifiers;
  else
    mods = ModsOf(QGuiApplication::keyboardModifiers());
  bool down = (nVirtKey == static_cast<int>(VK_SHIFT) && (mods & FSHIFT)) ||
              (nVirtKey == static_cast<int>(VK_CONTROL) && (mods & FCONTROL)) ||
              (nVirtKey == static_cast<int>(VK_MENU) && (mods & FALT));
  return down ? static_cast<short>(0x8000) : 0;
}

BOOL TranslateAccelerator(HWND hWnd, const AccelTable* table, MSG* pMsg) {
  if (table == nullptr || pMsg == nullptr || Rec(hWnd) == nullptr) return FALSE;
  if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) return FALSE;
  UINT mods = 0;
  if (GetKeyState(VK_SHIFT) < 0) mods |= FSHIFT;
  if (GetKeyState(VK_CONTROL) < 0) mods |= FCONTROL;
  if (GetKeyState(VK_MENU) < 0) mods |= FALT;
  for (const AccelEntry& a : table->entries) {
    if (a.key != pMsg->wParam) continue;
    if ((a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods) continue;
    ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return TRUE;
  }
  return FALSE;
}

HACCEL LoadAccelerators(UINT nID) {
  return reinterpret_cast<HACCEL>(const_cast<AccelTable*>(AfxFindAccelTable(nID)));
}

BOOL TranslateAccelerator(HWND hWnd, HACCEL hAccel, MSG* pMsg) {
  return TranslateAccelerator(hWnd, reinterpret_cast<const AccelTable*>(hAccel), pMsg);
}
