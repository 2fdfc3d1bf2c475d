// The box that tells the user the program is waiting for the server, and
// the event pump of such a wait.
//
//   vrt::ServerWaitBox box;
//   while (waiting) {
//     if (waitedLongEnough) box.Show();   // modal to the whole program
//     box.Pump();                         // windows repaint; no input, no posted work
//     if (box.Cancelled()) break;         // Cancel, Escape or the close box
//   }
//   box.Close();
//
// The box is modeless to the layer (the wait goes on in the caller's loop)
// but modal to the user: while it is up, the other windows take no input.
// The test driver meets it like a modal dialog (ModalMatch::Template(
// kServerWaitTemplate)); with the driver on and no expectation for it, it
// is a failure and the box cancels itself, so nothing waits for ever.
#pragma once

#include <memory>

namespace vrt {

inline constexpr unsigned kServerWaitTemplate = 9700;

class ServerWaitDlg;

class ServerWaitBox {
 public:
  ServerWaitBox();
  ~ServerWaitBox();
  ServerWaitBox(const ServerWaitBox&) = delete;
  ServerWaitBox& operator=(const ServerWaitBox&) = delete;

  // Shows the box, once (later calls do nothing, also after a cancel).
  void Show();
  bool Shown() const { return m_shown; }
  bool Cancelled() const { return m_cancelled; }
  // Takes the box away (it may be shown again after a Reset).
  void Close();
  // Closes the box and forgets the cancel: ready for the next wait.
  void Reset();

  // Runs what is due in the event queue except posted messages (held
  // until the wait is over) and, while the box is not up, user input
  // (which waits in the queue): the windows repaint and timers run, but
  // nothing starts new work. While the box is up, input reaches the box
  // alone.
  void Pump();

 private:
  friend class ServerWaitDlg;
  std::unique_ptr<ServerWaitDlg> m_dlg;
  bool m_shown = false;
  bool m_cancelled = false;
};

}  // namespace vrt
