// The wait-for-the-server box and the pump of such a wait.
#include "platform/waitbox.h"

#include <QApplication>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/driverhooks.h"
#include "platform/wndimpl.h"

namespace vrt::gui {
void SuspendWaitCursor(bool suspend);
}

namespace vrt {

// The box itself: Cancel, Escape, Enter and the close box all cancel.
class ServerWaitDlg : public CDialog {
 public:
  explicit ServerWaitDlg(ServerWaitBox& owner) : m_owner(owner) {}
  void OnOK() override { OnCancel(); }
  void OnCancel() override {
    // Only the flag is set and the window hidden here; the object has to stay, since the caller's
    // wait loop still holds the box and Close destroys it.
    m_owner.m_cancelled = true;
    ShowWindow(SW_HIDE);
  }

 private:
  ServerWaitBox& m_owner;
};

ServerWaitBox::ServerWaitBox() = default;

ServerWaitBox::~ServerWaitBox() { Close(); }

void ServerWaitBox::Show() {
  if (m_shown) return;
  m_shown = true;
  auto dlg = std::make_unique<ServerWaitDlg>(*this);
  // m_shown is already set, so a failed creation is not tried again before Reset; m_dlg stays null
  // and Close then has nothing to undo.
  if (!dlg->Create(kServerWaitTemplate, nullptr)) return;
  m_dlg = std::move(dlg);
  HWND self = m_dlg->m_hWnd;
  if (QWidget* w = m_dlg->GetWidget()) {
    w->setWindowModality(Qt::ApplicationModal);
    m_dlg->CenterWindow();
    w->show();
    gui::RaiseTop(w);
  }
  gui::SuspendWaitCursor(true);
  gui::DriverHooks* driver = gui::Driver();
  // The handle saved above tells whether the window outlived being shown. A driver that refuses
  // the box cancels it, which ends the caller's loop.
  if (driver != nullptr && IsWindow(self) && !driver->ModalStarted(*m_dlg)) m_dlg->OnCancel();
}

void ServerWaitBox::Close() {
  // Testing m_dlg lets the wait cursor be resumed once for each suspension, however often Close is
  // called.
  if (!m_dlg) return;
  gui::SuspendWaitCursor(false);
  if (IsWindow(m_dlg->m_hWnd)) m_dlg->DestroyWindow();
  m_dlg.reset();
}

void ServerWaitBox::Reset() {
  Close();
  m_shown = false;
  m_cancelled = false;
}

void ServerWaitBox::Pump() {
  if (QApplication::instance() == nullptr) return;
  gui::HoldPostedMessages();
  // After a cancel, user input is held back again even before the caller closes the box.
  const bool boxUp = m_dlg && !m_cancelled && m_dlg->IsWindowVisible();
  QApplication::processEvents(boxUp ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  gui::ReleasePostedMessages();
}

}  // namespace vrt
