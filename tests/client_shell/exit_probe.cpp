// A stand-in for the program's main, run by the exit tests as a process of
// its own: the same global application object and the same object kinds,
// started and ended by the framework with the probe's command line, and
// the test driver answering the dialogs. After the logon, File > Exit is chosen and confirmed; a
// server that spoils the start-up's first reply ends the program through
// the severe error instead. With --halt first on its command line, the
// server window is opened from the tree and File > Halt... chosen and
// confirmed instead of File > Exit. With VRT_PROBE_STAY set, the program
// stays after the logon (for the display to be taken away) and says so by
// the file "running" in its error log's folder. With VRT_PROBE_LEAK set, it
// loses a block of its own for the leak check to find.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "client/comptree.h"
#include "client/convwait.h"
#include "client/mainfrm.h"
#include "client/msgdlg.h"
#include "client/vrtapp.h"
#include "kinds/allkinds.h"
#include "kinds/server/srvprop.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"

namespace {

void ExpectDialogs();
bool g_halt = false;
// With VRT_PROBE_LEAK set, a block of the probe's own that is never freed.
char* volatile g_lost = nullptr;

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
    // File > Exit, or the server window's File > Halt..., once the message
    // loop runs.
    if (!g_halt) {
      m_pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT);
    } else if (CWnd* server = OpenServerWindow(m_pMainWnd)) {
      server->PostMessage(WM_COMMAND, srvprop::ids::kCmdHalt);
    } else {
      std::fprintf(stderr, "test driver: the server window did not open\n");
      return FALSE;
    }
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
  // The exit's confirmation, the halt's question, or the messages of a
  // severe error.
  for (int i = 0; i < 8; ++i) td.ExpectModal(vrt::ModalMatch{}, AnswerOk);
}

}  // namespace

ProbeApp theApp;

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--halt") == 0) {
    g_halt = true;
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  // As the program's main.
  RegisterAllKinds();
  return AfxWinMain(argc, argv);
}
