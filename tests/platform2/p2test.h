// Shared pieces of the part-2 platform tests: a top-level host window that
// records the notifications its child controls send.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/mdi.h"
#include "platform/restypes.h"
#include "platform/statusbar.h"
#include "platform/testdriver.h"
#include "platform/wnd.h"
#include "resources/menubuild.h"

namespace p2 {

struct Note {
  UINT id;
  UINT code;
  std::vector<std::intptr_t> data;  // what the test wants to keep of it
};

class HostWnd : public CWnd {
 public:
  std::vector<Note> notes;
  std::vector<std::pair<UINT, UINT>> commands;  // (id, code) of WM_COMMAND from controls
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (onNotify && onNotify(hdr, pResult)) return TRUE;
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
  // Return true when the notification was answered.
  std::function<bool(NMHDR*, LRESULT*)> onNotify;

  BOOL CreateHost(int w = 640, int h = 480) {
    return Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0);
  }
};

inline void Pump() { AfxPumpMessages(); }

// A test of controls on a host window made for it, with the driver on;
// the driver has seen no failure when it ends.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    td.Enable();
    ASSERT_TRUE(host.CreateHost(640, 480));
  }
  void TearDown() override {
    host.DestroyWindow();
    Pump();
    EXPECT_TRUE(td.Failures().empty()) << (td.Failures().empty() ? "" : td.Failures()[0]);
  }
  vrt::TestDriver& td = vrt::TestDriver::Get();
  HostWnd host;
};

// Menu template pieces: the program's own builders.
using vrtres::Item;
using vrtres::Popup;
inline MenuItem Sep() { return vrtres::Separator(); }

// The program's shape of main frame: its own caption, scroll bars on the
// MDI area, a status bar with the message pane and the three indicators.
class StatusMdiFrame : public CMDIFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.style &= ~FWS_ADDTOTITLE;
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CMDIFrameWnd::PreCreateWindow(cs);
  }
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
    return 0;
  }
  CStatusBar m_wndStatusBar;
};

// A child frame whose caption its view sets.
class OwnTitleChild : public CMDIChildWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
    cs.style &= ~FWS_ADDTOTITLE;
    return TRUE;
  }
};

}  // namespace p2
