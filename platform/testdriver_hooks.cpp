// The part of the test driver the window layer itself calls: whether the
// driver runs, its recordings, the expected modal dialogs met by DoModal,
// and the mouse events of the controls' own driving functions. It is
// built into the layer, so it uses the toolkit's public interface only;
// the driver's input and inspection (testdriver.cpp) are a library of
// their own that only tests and benchmarks link.
#include <cxxabi.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/wndimpl.h"

namespace vrt::gui {
std::string MessageBoxText(CDialog& dlg);
}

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

}  // namespace

TestDriver& TestDriver::Get() {
  static TestDriver d;
  return d;
}

TestDriver::~TestDriver() { RemoveSettingsDir(); }

void TestDriver::RemoveSettingsDir() {
  if (m_settingsDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_settingsDir, ec);
  m_settingsDir.clear();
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

std::string TestDriver::ClassNameOf(const CWnd* pWnd) {
  if (pWnd == nullptr) return std::string();
  std::string n = Demangle(typeid(*pWnd).name());
  // Classes inside namespaces answer with their last name.
  size_t colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

// ---- mouse events for the controls' own driving functions ------------------------------

namespace {

void MouseSequence(QWidget* target, const QPoint& pos, bool twice, Qt::KeyboardModifiers mods) {
  QPointer<QWidget> t = target;
  std::vector<QEvent::Type> seq = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (twice) {
    seq.push_back(QEvent::MouseButtonDblClick);
    seq.push_back(QEvent::MouseButtonRelease);
  }
  for (QEvent::Type type : seq) {
    if (!t) break;
    drive::SendMouse(t, pos, type, mods);
  }
}

}  // namespace

void drive::SendMouse(QWidget* target, const QPoint& pos, QEvent::Type type, Qt::KeyboardModifiers mods,
                      Qt::MouseButton button) {
  if (!target) return;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent ev(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, mods);
  QApplication::sendEvent(target, &ev);
}

void drive::SendClick(QWidget* target, const QPoint& pos, Qt::KeyboardModifiers mods) {
  MouseSequence(target, pos, false, mods);
}

void drive::SendDoubleClick(QWidget* target, const QPoint& pos) { MouseSequence(target, pos, true, Qt::NoModifier); }

}  // namespace vrt
