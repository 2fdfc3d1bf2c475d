// Menus and accelerator tables.
//
// A menu is data behind an HMENU: items with a command id, a text, a state
// (grayed, checked) and optionally a popup. Frames show their current menu
// in a menu bar that reads the data each time a popup opens, so states set
// with EnableMenuItem/CheckMenuItem persist and show at once. Menus loaded
// from a template are owned by whoever loaded them (a document template
// shares one menu among all its child windows).
//
// Accelerator keys whose command is grayed in the frame's menu do nothing
// (frame.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wnd.h"

struct MenuTemplate;
struct MenuItem;
struct AccelTable;

// Menu flags.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_STATE_MASK = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr UINT MF_ERROR = 0xFFFFFFFF;  // (UINT)-1: no such item

// System commands (WM_SYSCOMMAND) of a window's system menu.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_RESTORE = 0xF120;

namespace vrt {
struct MenuData;
}

class CMenu {
 public:
  CMenu() = default;
  // Destroys a menu it made or loaded (not one it only wraps: FromHandle).
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return this ? m_hMenu : nullptr; }  // NOLINT
  operator HMENU() const { return GetSafeHmenu(); }               // NOLINT

  // A wrapper of a live menu handle (kept by the layer), or nullptr.
  static CMenu* FromHandle(HMENU hMenu);

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenuIndirect(const MenuTemplate& tmpl);
  BOOL DestroyMenu();
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  // Items are found by command (searching popups too) or by position.
  // Both return the item's previous state (MF_GRAYED | MF_DISABLED or
  // MF_CHECKED bits), or MF_ERROR (-1) when there is no such item.
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  // State bits of an item (with MF_POPUP, MF_SEPARATOR), or MF_ERROR.
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, std::string& text, UINT nFlags) const;
  UINT GetMenuItemCount() const;
  // Command id at a position; -1 for a popup, 0 for a separator.
  UINT GetMenuItemID(int nPos) const;
  CMenu* GetSubMenu(int nPos) const;

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                  const char* lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                  const char* lpszNewItem = nullptr);
  // Remove takes an item out (a popup survives as its own menu); Delete
  // also destroys a popup it held.
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);

 private:
  bool m_owned = false;
};

// ---- accelerators -------------------------------------------------------------
// Tables come from the resources (LoadAccelerators, wnd.h). Frames look keys
// up themselves so that a grayed menu item can swallow its accelerator.

namespace vrt {
// The command of a key in a table, or 0. `modifiers`: FSHIFT | FCONTROL |
// FALT as held with the key.
UINT FindAccelCommand(const AccelTable* table, UINT vk, UINT modifiers);
// FSHIFT | FCONTROL | FALT held with the key message being handled.
UINT KeyModifiersNow();
}  // namespace vrt

namespace vrt {

// The data behind an HMENU (platform code only).
struct MenuEntry {
  UINT id = 0;
  std::string text;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  MenuData* popup = nullptr;
};

struct MenuData {
  std::vector<MenuEntry> items;
  bool popupMenu = false;
  // Told after a change of the items of this menu (not of its popups),
  // and once the menu is destroyed; set by the window that shows it.
  std::function<void()> onChange;
  // The CMenu handed out by CMenu::FromHandle.
  CMenu* wrapper = nullptr;
};

MenuData* MenuFromHandle(HMENU hMenu);  // nullptr for a dead or unknown handle
HMENU HandleOfMenu(MenuData* data);
HMENU NewMenu(bool popup);
void FreeMenu(HMENU hMenu);  // with its popups
// Finds an item by command, in popups too; the menu that holds it in *owner.
MenuEntry* FindMenuCommand(MenuData* menu, UINT id, MenuData** owner = nullptr);

}  // namespace vrt
