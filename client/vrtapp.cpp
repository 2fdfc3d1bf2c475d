// Start-up and shut-down of the administrator client.
#include "client/vrtapp.h"

#include <array>
#include <csignal>
#include <string>

#include "client/about.h"
#include "client/cmdtmpl.h"
#include "client/comptree.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/convwait.h"
#include "client/kindbase.h"
#include "client/logon.h"
#include "client/mainfrm.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "platform/msgbox.h"
#include "platform/nameorder.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "session/commwait.h"
#include "session/datetime.h"
#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/trace.h"

namespace {

constexpr UINT kStrErrorHandlerFailed = 61533;
constexpr UINT kStrResourceError = 61534;
constexpr int kMaxLogonAttempts = 3;
constexpr int kSessExpiredPassword = 52;
constexpr int kSessNoPassword = 101;  // no password to answer the server's challenge

struct KindClasses {
  CDocTemplate::DocFactory doc;
  CDocTemplate::ViewFactory view;
  UINT docString = 0;
};

// A kind's template whose document string lies under an id of its own:
// the string of the template id is another text (a tab label).
class CKindDocTemplate : public CMultiDocTemplate {
 public:
  CKindDocTemplate(UINT nIDResource, UINT docString, DocFactory doc, FrameFactory frame, ViewFactory view)
      : CMultiDocTemplate(nIDResource, std::move(doc), std::move(frame), std::move(view)), m_docString(docString) {}
  BOOL GetDocString(std::string& rString, DocStringIndex index) const override {
    rString.clear();
    std::string all;
    if (!AfxLoadString(m_docString, all)) return FALSE;
    std::size_t start = 0;
    for (int part = 0; part < index; ++part) {
      const std::size_t nl = all.find('\n', start);
      if (nl == std::string::npos) return FALSE;
      start = nl + 1;
    }
    const std::size_t end = all.find('\n', start);
    rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return TRUE;
  }

 private:
  UINT m_docString;
};
std::array<KindClasses, kSlotCount>& KindTable() {
  static std::array<KindClasses, kSlotCount> table;
  return table;
}

// A message repository that cannot be used, in an error box: the program's
// own text with the repository's path for %1, then the reader's reason
// (both fit to show: their known secrets are hidden).
bool ShowRepositoryFailure(unsigned stringId, const std::string& path, const std::string& reason) {
  std::string text = AfxLoadString(stringId);
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + path.size()))
    text.replace(at, 2, path);
  if (!reason.empty()) text += "\n\n" + reason;
  return AfxMessageBox(text, MB_OK | MB_ICONSTOP) > 0;
}

// Destroys the message record's pool once, whoever asks first.
void DestroyMsgPool() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (rec.pool > 0) mpDestroy(rec.pool);
  rec.pool = 0;
}

}  // namespace

void RegisterKindClasses(int slot, CDocTemplate::DocFactory doc, CDocTemplate::ViewFactory view, UINT docString) {
  if (slot <= kSlotTree || slot >= kSlotCount) return;
  KindTable()[slot] = KindClasses{std::move(doc), std::move(view), docString};
}

void ClearKindClasses() {
  for (auto& k : KindTable()) k = KindClasses{};
}

CVrtApp* VrtApp() { return dynamic_cast<CVrtApp*>(AfxGetApp()); }

CVrtApp::CVrtApp() : CWinApp("Vrtadm") {
  MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CVrtApp::~CVrtApp() { EndSession(); }

void CVrtApp::EndSession() {
  if (!m_bSessionToEnd) return;
  m_bSessionToEnd = false;
  vrt::admguiLogoff(vrt::AppConv(), vrt::AppMsgRecord());
  DestroyMsgPool();
}

int CVrtApp::ExitInstance() {
  EndSession();
  return CWinApp::ExitInstance();
}

int CVrtApp::OnDisplayLost() {
  TRLOG(TR_ADMIN, "The connection to the display was lost; the program ends.\n");
  return EndUnasked();
}

int CVrtApp::OnMainWindowLost() {
  TRLOG(TR_ADMIN, "The main window was destroyed by another program; the program ends.\n");
  return EndUnasked();
}

int CVrtApp::OnEndSignal(int signal) {
  switch (signal) {
    case SIGTERM:
      TRLOG(TR_ADMIN, "The signal SIGTERM (a request to end) was received; the program ends.\n");
      break;
    case SIGINT:
      TRLOG(TR_ADMIN, "The signal SIGINT (an interrupt, as Ctrl+C gives) was received; the program ends.\n");
      break;
    case SIGHUP:
      TRLOG(TR_ADMIN, "The signal SIGHUP (the terminal or the session ended) was received; the program ends.\n");
      break;
    default:
      TRLOG(TR_ADMIN, "The signal %d was received; the program ends.\n", signal);
      break;
  }
  EndUnasked();
  return CWinApp::OnEndSignal(signal);
}

int CVrtApp::EndUnasked() {
  // The session still signs off, as at any end of the program: that needs
  // no window, and no wait for the server may turn to windows that are
  // gone.
  commSetWaitHook({});
  EndSession();
  return -1;
}

CMainFrame* CVrtApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

void CVrtApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

BOOL CVrtApp::InitInstance() {
  CWaitCursor wait;
  m_bSessionToEnd = true;
  vrt::AppMetaChars() = vrt::kDefaultMetaChars;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::MsgRecordReset(rec);
  rec.pool = 0;
  rec.processId = 0;
  trFlags[TR_PREFIX] = 1;
  // POSIX sockets need no initialisation (string 103, "Windows sockets
  // initialization failed.", has no use here), nor do 3-D controls.
  RegisterShellResources();
  vrt::InstallMsgService();
  vrt::InstallServerWait();
  // The forced shut-down ends the session itself before the process exits.
  vrt::SetSevereErrorShutDown([] { ShutDown(); });
  vrt::SetRepositoryFailureBox(&ShowRepositoryFailure);

  rec.pool = mpCreate(1);
  if (rec.pool < 1) {
    rec.pool = 0;
    AfxMessageBox(kStrErrorHandlerFailed, MB_OK | MB_ICONSTOP);
    return FALSE;
  }

  if (const short rc = vrt::Init(m_argc, m_argv); rc != 0) {
    vrt::LogFailure(rec, TRACE_SRC, "CVrtApp::InitInstance", "Init", rc);
    vrt::DisplayRecordedMsgs(rec, vrt::kTitleStartup);
    return FALSE;
  }

  auto* tree = new CMultiDocTemplate(kSlotResource[kSlotTree], vrt::Make<CVrtTDoc>(), vrt::Make<CChildFrame>(),
                                     vrt::Make<CVrtTView>());
  AddDocTemplate(tree);

  auto* frame = new CMainFrame;
  frame->m_bAutoMenuEnable = FALSE;
  if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    // The frame deletes itself when its window is gone; one that never got
    // a window is ours.
    if (!IsWindow(frame->m_hWnd)) delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  frame->m_pTemplate[kSlotTree] = tree;
  // Shown first, so that the MDI area has its size when the tree window
  // places itself in it.
  frame->ShowWindow(m_nCmdShow);
  frame->UpdateWindow();
  // The order of names (the user's locale's) is made meanwhile, ready by
  // the first sort.
  vrt::textsort::PrepareNames();
  tree->OpenDocumentFile(nullptr);

  if (!LogonLoop()) return FALSE;

  ApplyDownLevel();
  ShowServerLine();
  RegisterKindTemplates();
  return TRUE;
}

BOOL CVrtApp::LogonLoop() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CVrtMainLogon dlg(m_pMainWnd);
  for (int attempt = 1;; ++attempt) {
    const INT_PTR result = dlg.DoModal();
    if (result == -1 || result == 3) {
      AfxMessageBox(kStrResourceError, MB_OK | MB_ICONSTOP);
      return FALSE;
    }
    if (result == IDCANCEL) return FALSE;
    RestoreWaitCursor();
    const short rc = vrt::Logon(dlg.m_strName, dlg.m_strPassword);
    if (rc == 0) {
      dlg.ForgetPassword();
      return TRUE;
    }
    const int sessionRc = rec.sessionRc;
    vrt::LogFailure(rec, TRACE_SRC, "CVrtApp::InitInstance", "SendLogonMsg", rc);
    vrt::DisplayRecordedMsgs(rec, vrt::kTitleLogon);
    dlg.m_bPasswordFirst = sessionRc == kSessNoPassword;
    if (sessionRc == kSessExpiredPassword) {
      CVrtChangePassword change(m_pMainWnd);
      change.m_strName = dlg.m_strName;
      dlg.ForgetPassword();
      const INT_PTR changed = change.DoModal();
      if (changed == -1) {
        // The dialog never came up: no password was changed.
        AfxMessageBox(kStrResourceError, MB_OK | MB_ICONSTOP);
        DestroyMsgPool();
        return FALSE;
      }
      if (changed == IDCANCEL) {
        DestroyMsgPool();
        return FALSE;
      }
      return TRUE;
    }
    if (attempt >= kMaxLogonAttempts) {
      dlg.ForgetPassword();
      DestroyMsgPool();
      return FALSE;
    }
  }
}

void CVrtApp::ApplyDownLevel() {
  CMainFrame* frame = MainFrame();
  if (!frame) return;
  if (!vrt::IsServerDownLevel(vrt::AppSessionLink().Record(), 2, 1, 0, 0)) return;
  auto* view = dynamic_cast<CVrtTView*>(frame->m_pOpenView[kSlotTree]);
  if (!view) return;
  if (view->m_treeCtrl.GetCount() > 0) view->m_treeCtrl.DeleteAllItems();
  view->AddTreeViewItems(TRUE);
  view->m_treeCtrl.SetFocus();
}

std::string ComposeServerLine(const std::string& serverName, const DateRecord* serverTime,
                              const SYSTEMTIME& local) {
  std::string line = AfxLoadString(61459) + serverName;
  line += AfxLoadString(61460);
  if (serverTime) {
    char date[NL_DATE_BUF] = "";
    char time[NL_TIME_BUF] = "";
    NLFormatDateTime(serverTime, date, time);
    std::string timeText = time;
    // The time text keeps room for a 12-hour mark; the line does not.
    while (!timeText.empty() && timeText.back() == ' ') timeText.pop_back();
    line += std::string(date) + "  " + timeText;
  }
  line += AfxLoadString(61461);
  char localDate[71] = "";
  char localTime[71] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, 0, &local, "MM'/'dd'/'yyyy  ", localDate, sizeof localDate);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &local, "HH':'mm':'ss", localTime, sizeof localTime);
  line += std::string(localDate) + "  " + localTime;
  line += AfxLoadString(61462);
  return line;
}

void CVrtApp::ShowServerLine() {
  CMainFrame* frame = MainFrame();
  if (!frame) return;
  DateRecord now{};
  const bool haveTime = vrt::GetServerTime(now) == 0;
  SYSTEMTIME local{};
  GetLocalTime(&local);
  const std::string line = ComposeServerLine(vrt::AppSessionLink().Record().serverName, haveTime ? &now : nullptr, local);
  if (auto* view = dynamic_cast<CVrtTView*>(frame->m_pOpenView[kSlotTree]))
    view->m_statusBar.SetText(line.c_str(), 0, 0);
}

void CVrtApp::RegisterKindTemplates() {
  CMainFrame* frame = MainFrame();
  for (int slot = kSlotAdm; slot < kSlotCount; ++slot) {
    const KindClasses& k = KindTable()[slot];
    if (!k.doc || !k.view) continue;  // the kind is not built yet
    auto* t = k.docString != 0
                  ? new CKindDocTemplate(kSlotResource[slot], k.docString, k.doc, vrt::Make<CChildFrame>(), k.view)
                  : new CMultiDocTemplate(kSlotResource[slot], k.doc, vrt::Make<CChildFrame>(), k.view);
    AddDocTemplate(t);
    if (frame) frame->m_pTemplate[slot] = t;
  }
}
