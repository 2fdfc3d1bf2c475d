// Shared pieces of the part-2 platform tests: a top-level host window that
// records the notifications its child controls send.
#pragma once

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/testdriver.h"
#include "platform/wnd.h"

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

}  // namespace p2
