// For platform/ sources only: what the window layer tells a test driver
// while one runs. The program installs none, so every hook is a null
// pointer away; the test driver (vrt_testdriver, which only tests and
// benchmarks link) installs its own while it is enabled.
//
//   if (vrt::gui::DriverHooks* driver = vrt::gui::Driver()) driver->Beeped(kind);
#pragma once

#include <string>

#include "platform/wintypes.h"

class CDialog;

namespace vrt::gui {

class DriverHooks {
 public:
  // A modal dialog or box is up, its OnInitDialog done: true when the
  // driver expected it (its action then runs in the modal loop), false
  // when the dialog is to end with IDCANCEL at once.
  virtual bool ModalStarted(CDialog& dlg) = 0;
  // Requests the driver records: help asked for (the window still opens),
  // a beep (none sounds: kind is Beep's frequency or MessageBeep's type),
  // the wait cursor coming up from none.
  virtual void HelpRequested(const std::string& file, UINT command, DWORD_PTR data) = 0;
  virtual void Beeped(UINT kind) = 0;
  virtual void WaitCursorBegun() = 0;

 protected:
  ~DriverHooks() = default;
};

// The hooks of the driver that runs, or nullptr (always in the program).
DriverHooks* Driver();
// Installed by the driver as it is enabled, nullptr as it is disabled.
void SetDriver(DriverHooks* hooks);

// The text of a message box, empty for another dialog: what an expected
// box's text is matched against.
std::string MessageBoxText(CDialog& dlg);

}  // namespace vrt::gui
