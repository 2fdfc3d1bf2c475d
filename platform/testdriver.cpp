// The test driver: a library of its own, linked by the tests and the
// benchmarks, never by the program. The window layer reaches it only
// through the hooks it installs while enabled (driverhooks.h): the
// expected modal dialogs and the recordings. The controls' driving
// functions are testdriver_controls.cpp.
#include "platform/testdriver.h"

#include <cxxabi.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/docview.h"
#include "platform/driverhooks.h"
#include "platform/frame.h"
#include "platform/mdi.h"
#include "platform/progstart.h"
#include "platform/settings.h"
#include "platform/sysinfo.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

// The toolkit's GUI library exports this hook for its own test library,
// whose key presses offer the key to the shortcuts with it. It is no part
// of the toolkit's public interface, so only this library, which the tests
// and benchmarks link and the program does not, declares and calls it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace vrt {

namespace {

std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(name);
}

std::string Describe(CDialog& dlg) {
  return TestDriver::ClassNameOf(&dlg) + " (template " + std::to_string(dlg.GetTemplateId()) + ", caption \"" +
         dlg.GetWindowText() + "\")";
}

// What the window layer tells the driver while it is enabled.
class Hooks final : public gui::DriverHooks {
 public:
  bool ModalStarted(CDialog& dlg) override { return TestDriver::Get().OnModalStarted(dlg); }
  void HelpRequested(const std::string& file, UINT command, DWORD_PTR data) override {
    TestDriver::Get().helpCalls.push_back(HelpCall{file, command, data});
  }
  void Beeped(UINT kind) override {
    TestDriver& td = TestDriver::Get();
    ++td.beeps;
    td.beepKinds.push_back(kind);
  }
  void WaitCursorBegun() override { ++TestDriver::Get().waitCursorBegins; }
};

Hooks g_hooks;

QWidget* Activate(CWnd* pWnd) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  if (w == nullptr) return nullptr;
  QWidget* top = w->window();
  if (top && top->isVisible() && QApplication::activeWindow() != top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
  }
  return w;
}

// Where a click lands: the middle of the control (its viewport for lists).
QWidget* ClickTarget(QWidget* w, QPoint& pos) {
  QWidget* target = w;
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) target = sa->viewport();
  pos = QPoint(target->width() / 2, target->height() / 2);
  // Check boxes and radio buttons answer on their box and label only.
  if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr)
    pos.setX(std::min(8, target->width() / 2));
  return target;
}

// The key code a keyboard layout that has the character gives its key:
// the character's own, a capital for a letter ("ř" 0x158, "ж" 0x416);
// none for one beyond 16 bits, which the toolkit names no key for.
int QtKeyForChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return Qt::Key_A + static_cast<int>(c - 'a');
  if (c < 0x80) return static_cast<int>(c);
  if (c > 0xFFFF) return 0;
  return QChar(static_cast<char16_t>(c)).toUpper().unicode();
}

}  // namespace

TestDriver& TestDriver::Get() {
  static TestDriver d;
  return d;
}

TestDriver::~TestDriver() {
  if (gui::Driver() == &g_hooks) gui::SetDriver(nullptr);
  RemoveSettingsDir();
}

void TestDriver::RemoveSettingsDir() {
  if (m_settingsDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_settingsDir, ec);
  m_settingsDir.clear();
}

void TestDriver::Enable() {
  AfxEnsureGui();
  m_enabled = true;
  gui::SetDriver(&g_hooks);
  m_modals.clear();
  m_failures.clear();
  helpCalls.clear();
  programStarts.clear();
  beeps = 0;
  beepKinds.clear();
  waitCursorBegins = 0;
  programStartResult = 33;
  // The settings store of a test lives in a folder of its own, never in the
  // user's configuration.
  RemoveSettingsDir();
  char tmpl[] = "/tmp/vrt-test-settings-XXXXXX";
  if (mkdtemp(tmpl) != nullptr) {
    m_settingsDir = tmpl;
    vrt::sys::SetSettingsRoot(m_settingsDir);
  }
  vrt::sys::SetProgramStartHook([this](const std::string& line, const std::vector<std::string>& argv, int show) {
    programStarts.push_back(ProgramStart{line, argv, show});
    return static_cast<UINT>(programStartResult);
  });
}

void TestDriver::Disable() {
  m_enabled = false;
  gui::SetDriver(nullptr);
  m_modals.clear();
  vrt::sys::SetProgramStartHook(nullptr);
  vrt::sys::SetClock(nullptr);
  RemoveSettingsDir();
  MenuState = nullptr;
  OnFailure = nullptr;
}

void TestDriver::ExpectModal(ModalMatch match, ModalAction action) {
  m_modals.push_back(Expected{std::move(match), std::move(action)});
}

void TestDriver::RecordFailure(const std::string& what) {
  m_failures.push_back(what);
  if (OnFailure) OnFailure(what);
}

bool TestDriver::OnModalStarted(CDialog& dlg) {
  if (m_modals.empty()) {
    RecordFailure("unexpected modal dialog " + Describe(dlg));
    return false;
  }
  Expected e = std::move(m_modals.front());
  m_modals.erase(m_modals.begin());
  const ModalMatch& m = e.match;
  bool ok = (m.templateId == 0 || m.templateId == dlg.GetTemplateId()) &&
            (m.className.empty() || m.className == ClassNameOf(&dlg)) &&
            (m.caption.empty() || m.caption == dlg.GetWindowText()) &&
            (m.textContains.empty() || gui::MessageBoxText(dlg).find(m.textContains) != std::string::npos);
  if (!ok) {
    RecordFailure("modal dialog " + Describe(dlg) + " does not match the expected one (template " +
                  std::to_string(m.templateId) + ", class \"" + m.className + "\", caption \"" + m.caption +
                  "\", text \"" + m.textContains + "\")");
    return false;
  }
  HWND h = dlg.m_hWnd;
  CDialog* p = &dlg;
  ModalAction action = std::move(e.action);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, h, p, action] {
        if (!IsWindow(h) || CWnd::FromHandle(h) != p) return;
        if (action) action(*p);
        if (IsWindow(h) && CWnd::FromHandle(h) == p && p->IsModal() && p->IsWindowVisible()) {
          RecordFailure("modal dialog " + Describe(*p) + " was left open by its test action");
          p->EndDialog(IDCANCEL);
        }
      },
      Qt::QueuedConnection);
  return true;
}

// ---- input ---------------------------------------------------------------------

namespace {

bool Clickable(TestDriver& td, CWnd* pWnd, const char* what) {
  if (pWnd == nullptr || !IsWindow(pWnd->m_hWnd)) {
    td.RecordFailure(std::string(what) + " on a window that does not exist");
    return false;
  }
  if (!TestDriver::Visible(pWnd) || !pWnd->GetWidget()->isEnabled()) {
    td.RecordFailure(std::string(what) + " on hidden or disabled control " + std::to_string(pWnd->GetDlgCtrlID()) +
                     " \"" + pWnd->GetWindowText() + "\"");
    return false;
  }
  return true;
}

// A point of the window's client area on the widget that takes the clicks.
QWidget* TargetAt(QWidget* w, const QPoint& at, QPoint& pos) {
  // Below a dialog's menu bar the client area is an area of its own.
  QWidget* target = ClientWidget(Rec(HandleOf(w)));
  if (target == nullptr) target = w;
  pos = at;
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) {
    target = sa->viewport();
    pos = target->mapFrom(w, pos);
  }
  return target;
}

// A click (or double-click) of the driver at a point of the window's
// client area, or in the middle of the control without one.
void ClickWindow(TestDriver& td, CWnd* pWnd, const QPoint* at, bool twice) {
  if (!Clickable(td, pWnd, twice ? "double click" : "click")) return;
  QWidget* w = Activate(pWnd);
  QPoint pos;
  QWidget* target = at ? TargetAt(w, *at, pos) : ClickTarget(w, pos);
  if (twice)
    drive::SendDoubleClick(target, pos);
  else
    drive::SendClick(target, pos);
}

}  // namespace

void TestDriver::Click(CWnd* pWnd) { ClickWindow(*this, pWnd, nullptr, false); }

void TestDriver::DoubleClick(CWnd* pWnd) { ClickWindow(*this, pWnd, nullptr, true); }

void TestDriver::ClickAt(CWnd* pWnd, int x, int y) {
  const QPoint at(x, y);
  ClickWindow(*this, pWnd, &at, false);
}

void TestDriver::DoubleClickAt(CWnd* pWnd, int x, int y) {
  const QPoint at(x, y);
  ClickWindow(*this, pWnd, &at, true);
}

void TestDriver::Type(CWnd* pWnd, const std::string& text) {
  if (pWnd == nullptr || !IsWindow(pWnd->m_hWnd)) {
    RecordFailure("typing into a window that does not exist");
    return;
  }
  Activate(pWnd);
  pWnd->SetFocus();
  HWND h = pWnd->m_hWnd;
  for (char32_t c : ToQ(text).toUcs4()) {
    QWidget* w = WidgetOf(h);
    if (w == nullptr) break;
    QString s = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, QtKeyForChar(c), Qt::NoModifier, s);
    QApplication::sendEvent(w, &press);
    if ((w = WidgetOf(h)) == nullptr) break;
    QKeyEvent release(QEvent::KeyRelease, QtKeyForChar(c), Qt::NoModifier, s);
    QApplication::sendEvent(w, &release);
  }
}

void TestDriver::Paste(CWnd* pWnd, const std::string& text, bool replaceAll) {
  if (pWnd == nullptr || !IsWindow(pWnd->m_hWnd)) {
    RecordFailure("paste into a window that does not exist");
    return;
  }
  Activate(pWnd);
  pWnd->SetFocus();
  if (replaceAll) pWnd->SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
  QString given = ToQ(text);
  pWnd->SendMessage(WM_PASTE, kPasteGiven, reinterpret_cast<LPARAM>(&given));
}

void TestDriver::Enter(CWnd* pWnd, std::string_view utf8, Entry way) {
  if (pWnd == nullptr || !IsWindow(pWnd->m_hWnd)) {
    RecordFailure("text entered into a window that does not exist");
    return;
  }
  Activate(pWnd);
  pWnd->SetFocus();
  const HWND h = pWnd->m_hWnd;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  switch (way) {
    case Entry::Keys:
      for (char32_t c : text.toUcs4()) {
        QPointer<QWidget> w = FocusWidget();
        if (w == nullptr || !IsWindow(h)) break;
        const QString s = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, QtKeyForChar(c), Qt::NoModifier, s);
        QApplication::sendEvent(w, &press);
        if (w == nullptr) break;
        QKeyEvent release(QEvent::KeyRelease, QtKeyForChar(c), Qt::NoModifier, s);
        QApplication::sendEvent(w, &release);
      }
      break;
    case Entry::InputMethod: {
      QPointer<QWidget> w = FocusWidget();
      if (w == nullptr || !w->testAttribute(Qt::WA_InputMethodEnabled)) break;
      QInputMethodEvent composing(text, {});
      QApplication::sendEvent(w, &composing);
      if (w == nullptr) break;
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(w, &commit);
      break;
    }
    case Entry::Clipboard:
      QGuiApplication::clipboard()->setText(text);
      PressKey(pWnd, 'V', FCONTROL);
      break;
    case Entry::Drop: {
      // The widget under the control's middle, or the nearest one above it
      // within the control that takes drops, as the desktop finds it.
      QWidget* top = pWnd->GetWidget();
      if (top == nullptr) break;
      QPoint pos(top->width() / 2, top->height() / 2);
      QWidget* target = top->childAt(pos);
      if (target == nullptr) target = top;
      pos = target->mapFrom(top, pos);
      while (target != top && !target->acceptDrops()) {
        pos = target->mapToParent(pos);
        target = target->parentWidget();
      }
      if (!target->acceptDrops()) break;
      QMimeData data;
      data.setText(text);
      QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      if (!enter.isAccepted()) break;
      QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &move);
      if (!move.isAccepted()) break;
      QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
      break;
    }
  }
}

namespace {

// The toolkit's own way for a test to offer a key to the shortcuts; it
// notes the modifiers as held.
bool ShortcutTakes(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  const bool took = qt_sendShortcutOverrideEvent(w, 0, key, mods, text, false, 1);
  // The modifiers held before, noted again: this key leaves none down.
  QObject nobody;
  qt_sendShortcutOverrideEvent(&nobody, 0, Qt::Key_unknown, held, QString(), false, 1);
  return took;
}

}  // namespace

void TestDriver::PressKey(UINT vk, UINT modifiers) {
  QWidget* w = FocusWidget();
  if (w == nullptr) {
    RecordFailure("key press with no focus window");
    return;
  }
  QString text;
  const bool plain = (modifiers & (FCONTROL | FALT)) == 0;
  // Alt leaves a character key its text, as the desktop reports it.
  const bool alt = (modifiers & (FCONTROL | FALT)) == FALT;
  if (plain || alt) {
    if (vk >= 'A' && vk <= 'Z') text = QChar((modifiers & FSHIFT) ? static_cast<char>(vk) : static_cast<char>(vk - 'A' + 'a'));
    else if (vk >= '0' && vk <= '9') text = QChar(static_cast<char>(vk));
  }
  if (plain && text.isEmpty()) {
    if (vk == VK_SPACE) text = QStringLiteral(" ");
    else if (vk == VK_RETURN) text = QStringLiteral("\r");
    else if (vk == VK_ESCAPE) text = QString(QChar(0x1B));
    else if (vk == VK_BACK) text = QString(QChar(0x08));
    else if (vk == VK_TAB) text = QStringLiteral("\t");
  }
  int key = QtKeyFromVk(vk);
  // Alt and a character reaches the shortcuts first, as a key from the
  // desktop does: a menu bar's title takes its letter unless the focus
  // window claims the key.
  if (alt && ShortcutTakes(w, key, QtModifiers(modifiers), text)) return;
  QPointer<QWidget> target = w;
  QKeyEvent press(QEvent::KeyPress, key, QtModifiers(modifiers), text);
  QApplication::sendEvent(w, &press);
  if (target) {
    QKeyEvent release(QEvent::KeyRelease, key, QtModifiers(modifiers), text);
    QApplication::sendEvent(target, &release);
  }
}

void TestDriver::PressKey(CWnd* pWnd, UINT vk, UINT modifiers) {
  if (pWnd != nullptr && IsWindow(pWnd->m_hWnd)) {
    Activate(pWnd);
    pWnd->SetFocus();
  }
  PressKey(vk, modifiers);
}

bool TestDriver::InvokeCommand(CWnd* pWnd, UINT nID) {
  if (pWnd == nullptr || !IsWindow(pWnd->m_hWnd)) {
    RecordFailure("command " + std::to_string(nID) + " sent to a window that does not exist");
    return false;
  }
  int state = MenuState ? MenuState(pWnd, nID) : -1;
  // Without a hook a frame's menu answers: the frame the window is or
  // sits in.
  if (state < 0 && !MenuState) {
    auto* frame = dynamic_cast<CFrameWnd*>(pWnd);
    if (frame == nullptr) frame = AfxGetParentFrame(pWnd);
    state = drive::MenuItemState(frame, nID);
  }
  if (state < 0) {
    CCmdUI ui(nID);
    ui.DoUpdate(pWnd, FALSE);
    state = ui.m_bEnabled ? 1 : 0;
  }
  if (state == 0) {
    RecordFailure("command " + std::to_string(nID) + " is grayed");
    return false;
  }
  pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
  return true;
}

void TestDriver::Close(CWnd* pWnd) {
  if (pWnd == nullptr || !IsWindow(pWnd->m_hWnd)) return;
  // The close box of the window the control sits in: a toolkit window or
  // a window inside an area (an MDI child closes alone).
  QWidget* w = pWnd->GetWidget();
  while (w != nullptr && !w->isWindow() && InnerWindowOf(w) == nullptr) w = w->parentWidget();
  if (w == nullptr) return;
  QCloseEvent ev;
  QApplication::sendEvent(w, &ev);
}

void TestDriver::Pump() { AfxPumpMessages(); }

// ---- inspection ----------------------------------------------------------------------

std::vector<CWnd*> TestDriver::TopLevelWindows() const {
  std::vector<CWnd*> out;
  for (HWND h : TopLevelHandles())
    if (CWnd* w = CWnd::FromHandle(h)) out.push_back(w);
  return out;
}

CWnd* TestDriver::FindByTemplate(UINT templateId) const {
  for (CWnd* w : TopLevelWindows()) {
    auto* d = dynamic_cast<CDialog*>(w);
    if (d && d->GetTemplateId() == templateId) return w;
  }
  return nullptr;
}

CWnd* TestDriver::FindByCaption(const std::string& caption) const {
  for (CWnd* w : TopLevelWindows())
    if (w->GetWindowText() == caption) return w;
  return nullptr;
}

CWnd* TestDriver::FindByClass(const std::string& className) const {
  for (CWnd* w : TopLevelWindows())
    if (ClassNameOf(w) == className || w->GetClassName() == className) return w;
  return nullptr;
}

std::string TestDriver::ClassNameOf(const CWnd* pWnd) {
  if (pWnd == nullptr) return std::string();
  std::string n = Demangle(typeid(*pWnd).name());
  // Classes inside namespaces answer with their last name.
  size_t colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

std::string TestDriver::Text(const CWnd* pWnd) { return pWnd ? pWnd->GetWindowText() : std::string(); }

bool TestDriver::Enabled(const CWnd* pWnd) { return pWnd != nullptr && pWnd->IsWindowEnabled(); }

bool TestDriver::Visible(const CWnd* pWnd) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  return w != nullptr && !w->isHidden();
}

bool TestDriver::Focused(const CWnd* pWnd) { return pWnd != nullptr && pWnd->m_hWnd != nullptr && ::GetFocus() == pWnd->m_hWnd; }

std::string TestDriver::OpenMenu() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu != nullptr ? FromQ(menu->title()) : std::string();
}

void TestDriver::CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

bool TestDriver::ShowsTextWhole(const CWnd* pWnd) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  if (w == nullptr) return true;
  const QFontMetrics fm = w->fontMetrics();
  auto textWidth = [&fm](const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
      widest = std::max(widest, fm.size(Qt::TextShowMnemonic, line).width());
    return widest;
  };
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty()) return true;
    const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->wordWrap()) return fm.boundingRect(r, Qt::TextWordWrap, l->text()).height() <= r.height();
    return textWidth(l->text()) <= r.width();
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return true;
    // The text's room as the style draws the button.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement room = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b) != nullptr) room = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(b) != nullptr) room = QStyle::SE_RadioButtonContents;
    if (auto* p = qobject_cast<QPushButton*>(b); p != nullptr && p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    return textWidth(b->text()) <= b->style()->subElementRect(room, &opt, b).width();
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    // The title sits inside the frame, indented from both sides.
    const int indent = g->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, g);
    return g->title().isEmpty() || textWidth(g->title()) + 2 * indent <= g->width();
  }
  if (auto* bar = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    return bar->count() == 0 || bar->sizeHint().width() <= w->width();
  }
  return true;
}

int TestDriver::Checked(const CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->GetClassName() != WC_BUTTON) return -1;
  return static_cast<int>(::SendMessage(pWnd->m_hWnd, BM_GETCHECK, 0, 0));
}

int TestDriver::WaitCursorDepth() const { return AfxGetWaitCursorDepth(); }

void TestDriver::SetSettingsRoot(const std::string& dir) { vrt::sys::SetSettingsRoot(dir); }

void TestDriver::SetClock(std::function<std::time_t()> clock) { vrt::sys::SetClock(std::move(clock)); }

}  // namespace vrt
