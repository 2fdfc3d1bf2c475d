// The session and main window a list window needs, made without a test
// framework so that the list tests' fixture and the list benchmarks share
// them: the message service with a fresh record, the test server on a free
// loopback port with the options pointed at it and ADMIN logged on, and an
// MDI main window that holds the open-view slots.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "client/convsess.h"
#include "client/kindbase.h"
#include "client/msgsvc.h"
#include "platform/app.h"
#include "platform/mdi.h"
#include "session/mempool.h"
#include "session/options.h"
#include "tools/testserver/server.h"

namespace listtest {

// Starts a test server answering from the scenario and logs ADMIN (password
// ADMIN) on to it over TCP. Empty, or what went wrong.
inline std::string ServeAndLogOn(std::unique_ptr<testserver::TestServer>& srv, const testserver::Scenario& scenario) {
  vrt::InstallMsgService();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (rec.pool == 0) rec.pool = mpCreate(1);
  vrt::Msgs().DestroyMsgsAndInit(rec);  // a fresh pool for each session
  srv = std::make_unique<testserver::TestServer>(scenario);
  std::string err;
  if (!srv->start(0, &err)) return "test server: " + err;
  poOptions().tcpServerAddress = "127.0.0.1";
  poOptions().tcpPort = srv->port();
  poOptions().commMethod = 1;
  if (vrt::admguiLogon(vrt::AppConv(), "ADMIN", "ADMIN", rec) != 0) return "the logon was refused";
  return {};
}

// The same from the scenario's JSON text.
inline std::string ServeAndLogOn(std::unique_ptr<testserver::TestServer>& srv, const std::string& scenario) {
  return ServeAndLogOn(srv, testserver::parseScenario(scenario));
}

// Makes, sizes and shows the main window from its menu resource, makes it the
// application's, and gives the list machinery its open-view slots. Null
// when the window cannot be made.
template <class Frame, std::size_t N>
Frame* MakeMainFrame(CWinApp& app, UINT menuRes, std::array<CView*, N>& openViews) {
  auto* frame = new Frame;
  if (!frame->LoadFrame(menuRes)) return nullptr;  // a failed frame deletes itself
  app.m_pMainWnd = frame;
  frame->MoveWindow(0, 0, 1000, 700);
  frame->ShowWindow(SW_SHOW);
  vrt::list::SetOpenViewSlots(openViews.data(), static_cast<int>(openViews.size()));
  return frame;
}

}  // namespace listtest
