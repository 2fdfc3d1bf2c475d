// A stand-in for the program's main, run by the exit tests as a process of
// its own: the same global application object and the same object kinds,
// started and ended by the framework with the probe's command line, and
// the test driver answering the dialogs. After the logon, File > Exit is chosen and confirmed; a
// server that spoils the start-up's first reply ends the program through
// the severe error instead.
#include <chrono>
#include <cstdio>
#include <string>

#include "client/convwait.h"
#include "client/msgdlg.h"
#include "client/vrtapp.h"
#include "kinds/allkinds.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"

namespace {

void ExpectDialogs();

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
    // File > Exit, once the message loop runs.
    m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT);
    return TRUE;
  }
};

// Answers any dialog with its OK (or its one) button.
void AnswerOk(CDialog& dlg) {
  CWnd* button = dlg.GetDlgItem(IDOK);
  if (button == nullptr || !vrt::TestDriver::Visible(button)) button = dlg.GetDlgItem(vrt::kMsgDlgSingle);
  if (button != nullptr && vrt::TestDriver::Visible(button))
    vrt::TestDriver::Get().Click(button);
  else
    dlg.EndDialog(IDOK);
}

void ExpectDialogs() {
  vrt::TestDriver& td = vrt::TestDriver::Get();
  td.Enable();
  td.OnFailure = [](const std::string& what) { std::fprintf(stderr, "test driver: %s\n", what.c_str()); };
  td.ExpectModal(vrt::ModalMatch::Template(101), [&td](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(3200), "admin");
    td.Paste(dlg.GetDlgItem(3201), "admin");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  // The exit's confirmation, or the messages of a severe error.
  for (int i = 0; i < 8; ++i) td.ExpectModal(vrt::ModalMatch{}, AnswerOk);
}

}  // namespace

ProbeApp theApp;

int main(int argc, char** argv) {
  // As the program's main.
  RegisterAllKinds();
  return AfxWinMain(argc, argv);
}
