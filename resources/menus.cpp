// Menus and accelerator tables of the main frame and the component tree.
#include <map>

#include "platform/restypes.h"
#include "resources/menubuild.h"

namespace {

using vrtres::HelpMenu;
using vrtres::Item;
using vrtres::Popup;
using vrtres::Separator;
using vrtres::WindowMenu;

// Builds the menu and accelerator tables and finds them by resource id. Each finder fills its own
// map on the first call and later only searches it, so the returned pointers stay valid while the
// program runs; an unknown id gives null. The map key and the id inside the template are written
// separately and must agree.
std::map<UINT, MenuTemplate> BuildMenus() {
  std::map<UINT, MenuTemplate> m;
  m[128] = MenuTemplate{128,
                        {Popup("&File", {Item(32800, "&Open...\tCtrl+O"), Separator(), Item(57665, "E&xit")}),
                         Popup("&View", {Item(59393, "Status &Bar")}), HelpMenu(33183, 33184)}};
  // Differs from menu 128 in having a Window menu, and its Open item sends 32799 instead of 32800.
  // The two Help menus also pass different General Help and Task Help commands.
  m[130] = MenuTemplate{130,
                        {Popup("&File", {Item(32799, "&Open"), Separator(), Item(57665, "E&xit")}),
                         Popup("&View", {Item(59393, "Status &Bar")}), WindowMenu(), HelpMenu(33187, 33188)}};
  return m;
}

std::map<UINT, AccelTable> BuildAccels() {
  std::map<UINT, AccelTable> m;
  const BYTE V = FVIRTKEY;
  // Several commands have two key combinations, such as Ctrl+C and Ctrl+Insert, which both send
  // 57634. FVIRTKEY makes each key a virtual-key code, so the letters must stay upper case: 'C' is
  // the code of the C key.
  m[128] = AccelTable{128,
                      {{V | FCONTROL, 'C', 57634},
                       {V | FCONTROL, VK_INSERT, 57634},
                       {V | FCONTROL, 'V', 57637},
                       {V | FSHIFT, VK_INSERT, 57637},
                       {V | FCONTROL, 'X', 57635},
                       {V | FSHIFT, VK_DELETE, 57635},
                       {V | FCONTROL, 'Z', 57643},
                       {V | FALT, VK_BACK, 57643},
                       {V | FCONTROL, 'S', 33147},
                       {V | FCONTROL, 'D', 33148},
                       {V | FCONTROL, 'P', 32798},
                       {V, VK_F1, 57670},
                       {V | FSHIFT, VK_F1, 57669},
                       {V, VK_F5, 32947},
                       {V, VK_F6, 57680},
                       {V | FSHIFT, VK_F6, 57681}}};
  return m;
}

}  // namespace

namespace vrtres {

const MenuTemplate* FindMenu(UINT id) {
  static const std::map<UINT, MenuTemplate> menus = BuildMenus();
  auto it = menus.find(id);
  return it == menus.end() ? nullptr : &it->second;
}

const AccelTable* FindAccel(UINT id) {
  static const std::map<UINT, AccelTable> accels = BuildAccels();
  auto it = accels.find(id);
  return it == accels.end() ? nullptr : &it->second;
}

}  // namespace vrtres
