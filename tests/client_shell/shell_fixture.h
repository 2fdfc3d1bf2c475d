// Shared fixture of the shell tests: the test driver on, a test server on
// loopback, an options file pointing at it, the message repository of the
// build, and the application object started through its real start-up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/comptree.h"
#include "client/convwait.h"
#include "client/mainfrm.h"
#include "client/msgdlg.h"
#include "client/msgrec.h"
#include "client/vrtapp.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "tests/scratchdir.h"
#include "tests/testdirs.h"
#include "tools/testserver/server.h"

namespace shelltest {

// A scenario of the server DEMO at a level, with the administrators the
// tests log on as.
inline std::string Scenario(const std::string& level) {
  return R"({
    "server": {"name": "DEMO", "level": ")" + level + R"(", "authentication": true},
    "admins": [
      {"name": "ADMIN", "password": "ADMIN"},
      {"name": "OLDIE", "password": "OLDPW", "expired": true}
    ],
    "rules": [
      {"exact": "Show Time", "table": {"columns": [{"id": 999, "type": 12}],
                                       "rows": [["2026-12-14 10:00:00"]]}}
    ]
  })";
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    td.Enable();
    td.OnFailure = [](const std::string& what) { ADD_FAILURE() << "test driver: " << what; };
    // Within the program's scratch folder: a test whose program ends
    // before its tear-down (a death test's child) leaves nothing behind.
    std::string tmpl = vrt::testdirs::scratchDir() + "/shellXXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ::setenv("VRT_DIR", vrt::testdirs::binDir().c_str(), 1);
    ::setenv("VRT_LOG", dir.c_str(), 1);
    ::setenv("VRT_CONFIG", (dir + "/vrt.opt").c_str(), 1);
    // A slow answer on a loaded machine must not bring up the wait box in a
    // test that does not expect it; the tests of the box set their delay.
    vrt::SetServerWaitSettings({.boxDelay = std::chrono::seconds(60)});
    // The passwords typed in one test are no secrets of the next.
    secForgetAll();
  }

  void TearDown() override {
    td.Pump();
    if (app) {
      if (CMainFrame* f = VrtMainFrame()) f->m_bNoCloseConfirm = TRUE;
      if (app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
    }
    td.Pump();
    for (CWnd* w : td.TopLevelWindows())
      if (IsWindow(w->m_hWnd)) w->DestroyWindow();
    td.Pump();
    app.reset();
    ClearKindClasses();
    EXPECT_EQ(td.PendingModals(), 0u) << "expected dialogs that never came";
    td.Disable();
    if (srv) srv->stop();
    ::unsetenv("VRT_CONFIG");
    trReset();
    std::filesystem::remove_all(dir);
  }

  // Starts the server; extra goes into the options file.
  void Serve(const std::string& level = "2.1", const std::string& extra = "") {
    // The options accept ports 1000 to 32767 only, below the system's
    // range of free ports: try ports of that range until one is free.
    std::string err;
    bool started = false;
    for (unsigned i = 0; i < 200 && !started; ++i) {
      srv = std::make_unique<testserver::TestServer>(testserver::parseScenario(Scenario(level)));
      const auto port = static_cast<uint16_t>(20000 + (static_cast<unsigned>(::getpid()) * 7919u + i * 104729u) % 12000u);
      started = srv->start(port, &err);
    }
    ASSERT_TRUE(started) << err;
    std::ofstream(dir + "/vrt.opt") << "COMMMETHOD TCPIP\nTCPSERVERADDRESS 127.0.0.1\nTCPPORT " << srv->port() << "\n"
                                    << extra;
  }

  // Runs the start-up of a fresh application object.
  BOOL Start() {
    app = std::make_unique<CVrtApp>();
    app->m_argc = 1;
    app->m_argv = argv;
    return app->InitInstance();
  }

  // The logon dialog comes; name and password are typed and Logon pressed.
  void ExpectLogon(const std::string& name, const std::string& password) {
    td.ExpectModal(vrt::ModalMatch::Template(101), [this, name, password](CDialog& dlg) {
      td.Paste(dlg.GetDlgItem(3200), name);
      td.Paste(dlg.GetDlgItem(3201), password);
      td.Click(dlg.GetDlgItem(IDOK));
    });
  }
  // A message dialog comes; its text is kept and it is answered.
  void ExpectMessage(std::string* text = nullptr, int answer = IDOK) {
    td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [this, text, answer](CDialog& dlg) {
      if (text) *text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      CWnd* button = dlg.GetDlgItem(answer);
      if (answer == IDOK && !vrt::TestDriver::Visible(button)) button = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(button);
    });
  }
  // Logs on as ADMIN through the whole start-up.
  void StartLoggedOn(const std::string& level = "2.1", const std::string& extra = "") {
    Serve(level, extra);
    ExpectLogon("admin", "admin");
    ASSERT_TRUE(Start());
    td.Pump();
    frame = VrtMainFrame();
    ASSERT_NE(frame, nullptr);
    tree = dynamic_cast<CVrtTView*>(frame->m_pOpenView[kSlotTree]);
    ASSERT_NE(tree, nullptr);
  }

  vrt::TestDriver& td = vrt::TestDriver::Get();
  std::string dir;
  std::unique_ptr<testserver::TestServer> srv;
  std::unique_ptr<CVrtApp> app;
  CMainFrame* frame = nullptr;
  CVrtTView* tree = nullptr;
  char arg0[8] = "vrtadm";
  char* argv[2] = {arg0, nullptr};
};

}  // namespace shelltest
