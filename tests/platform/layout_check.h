// Checks that a dialog lays out: every shown control inside the dialog's
// client area and not empty, its text (a label's, a button's) shown whole
// and a tab control's tabs within its width, and no two shown controls on
// top of each other (a group box frames its controls and a tab control its
// pages, so they are left out of that check).
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/tabctrl.h"
#include "platform/testdriver.h"
#include "platform/wnd.h"

namespace layoutcheck {

inline std::vector<std::string> LayoutFaults(CDialog& dlg) {
  std::vector<std::string> faults;
  CRect client;
  dlg.GetClientRect(&client);
  struct Placed {
    int id;
    CRect r;
    bool frame;
  };
  std::vector<Placed> placed;
  for (CWnd* c : dlg.GetChildren()) {
    if (!c->IsWindowVisible()) continue;
    CRect r;
    c->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    const std::string what = std::to_string(c->GetDlgCtrlID());
    if (r.IsRectEmpty()) faults.push_back(what + " is empty");
    if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
      faults.push_back(what + " reaches out of the dialog");
    if (!vrt::TestDriver::ShowsTextWhole(c)) {
      faults.push_back(what + " does not show its text whole (\"" + vrt::TestDriver::Text(c) + "\")");
    }
    const bool frame = (c->GetClassName() == WC_BUTTON && (c->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX) ||
                       c->GetClassName() == WC_TABCONTROL;
    placed.push_back({c->GetDlgCtrlID(), r, frame});
  }
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[i].frame || placed[j].frame) continue;
      const CRect& a = placed[i].r;
      const CRect& b = placed[j].r;
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        faults.push_back(std::to_string(placed[i].id) + " and " + std::to_string(placed[j].id) + " overlap");
    }
  return faults;
}

}  // namespace layoutcheck
