/*
 * Menus are trees of MenuData nodes kept in a registry of live nodes, and an HMENU is the address
 * of a node that counts only while it is registered. CMenu holds such a handle and resolves it
 * again for each operation: an edit finds its entry by position or command, changes it, then runs
 * the onChange of the menu that directly holds the entry. CMDIChildWnd uses that callback to keep
 * its title bar in step with its system menu. A menu owns the popups in its entries and frees them
 * with itself. The end of the code matches keys against accelerator tables.
 */
#include "platform/menu.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/resource.h"

namespace vrt {

namespace {

// The registries outlive every menu's owner: the application object, whose
// document templates free their shared menus, goes after the statics made
// later than it, and these are made at the first menu. (Gone before it, they
// would no longer know the templates' menus, which would never be freed.)
std::unordered_set<MenuData*>& liveMenus() {
  static auto* s = new std::unordered_set<MenuData*>;
  return *s;
}

// Wrappers handed out by CMenu::FromHandle, one per live menu.
std::unordered_map<MenuData*, std::unique_ptr<CMenu>>& tempWrappers() {
  static auto* m = new std::unordered_map<MenuData*, std::unique_ptr<CMenu>>;
  return *m;
}

void changed(MenuData* m) {
  if (m && m->onChange) m->onChange();
}

// Under MF_BYPOSITION pos indexes this menu alone; otherwise it is a command id, searched for in
// the popups as well. The owner is the menu directly holding the entry, the one whose onChange
// must run. The returned pointer goes into a vector, so it is good only until items are added or
// removed.
MenuEntry* entryAt(MenuData* m, UINT pos, UINT flags, MenuData** owner) {
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (pos >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    return &m->items[pos];
  }
  return FindMenuCommand(m, pos, owner);
}

// A separator wins over children, and an item with children gets no command id. Each submenu is a
// registered menu of its own that the parent's entry then owns.
void fill(MenuData* m, const std::vector<MenuItem>& items) {
  for (const MenuItem& it : items) {
    MenuEntry e;
    e.text = it.text;
    if (it.separator) {
      e.flags = MF_SEPARATOR;
    } else if (!it.children.empty()) {
      e.flags = MF_POPUP;
      MenuData* sub = MenuFromHandle(NewMenu(true));
      fill(sub, it.children);
      e.popup = sub;
    } else {
      e.id = it.id;
    }
    if (it.grayed) e.flags |= MF_GRAYED;
    if (it.checked) e.flags |= MF_CHECKED;
    m->items.push_back(std::move(e));
  }
}

}  // namespace

// The address is looked up before anything reads through it, so null or a handle no longer
// registered gives null.
MenuData* MenuFromHandle(HMENU hMenu) {
  auto* m = reinterpret_cast<MenuData*>(hMenu);
  return m && liveMenus().count(m) ? m : nullptr;
}

HMENU HandleOfMenu(MenuData* data) { return reinterpret_cast<HMENU>(data); }

HMENU NewMenu(bool popup) {
  auto* m = new MenuData;
  m->popupMenu = popup;
  liveMenus().insert(m);
  return HandleOfMenu(m);
}

void FreeMenu(HMENU hMenu) {
  MenuData* m = MenuFromHandle(hMenu);
  if (!m) return;
  // Unregistered first, so whatever resolves the handle from here on, the callback included, gets
  // null.
  liveMenus().erase(m);
  // The window showing the menu hears of its end (and finds it gone).
  const std::function<void()> tell = std::move(m->onChange);
  m->onChange = nullptr;
  for (MenuEntry& e : m->items)
    if (e.popup) FreeMenu(HandleOfMenu(e.popup));
  if (auto it = tempWrappers().find(m); it != tempWrappers().end()) {
    it->second->m_hMenu = nullptr;
    // This deletes the temporary wrapper, so a CMenu pointer from FromHandle must not be kept past
    // the life of its menu.
    tempWrappers().erase(it);
  } else if (m->wrapper) {
    m->wrapper->m_hMenu = nullptr;
  }
  delete m;
  // The callback was moved out of the node because the node is already deleted here.
  if (tell) tell();
}

MenuEntry* FindMenuCommand(MenuData* menu, UINT id, MenuData** owner) {
  if (!menu) return nullptr;
  for (MenuEntry& e : menu->items) {
    if (!(e.flags & (MF_POPUP | MF_SEPARATOR)) && e.id == id) {
      if (owner) *owner = menu;
      return &e;
    }
  }
  // Popups are searched only after this menu's own entries, so of two entries with the same id the
  // one at the outer level is found, even if the popup stands before it.
  for (MenuEntry& e : menu->items)
    if (e.popup)
      if (MenuEntry* found = FindMenuCommand(e.popup, id, owner)) return found;
  return nullptr;
}

}  // namespace vrt

using vrt::MenuData;
using vrt::MenuEntry;

CMenu::~CMenu() {
  if (m_owned) DestroyMenu();
}

// The CMenu that created or attached the menu is preferred; otherwise one wrapper is made and the
// same pointer returned until the menu is freed.
CMenu* CMenu::FromHandle(HMENU hMenu) {
  MenuData* m = vrt::MenuFromHandle(hMenu);
  if (!m) return nullptr;
  if (m->wrapper && m->wrapper->m_hMenu == hMenu) return m->wrapper;
  auto& w = vrt::tempWrappers()[m];
  if (!w) {
    w = std::make_unique<CMenu>();
    w->m_hMenu = hMenu;
  }
  return w.get();
}

BOOL CMenu::CreateMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = vrt::NewMenu(false);
  vrt::MenuFromHandle(m_hMenu)->wrapper = this;
  m_owned = true;
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = vrt::NewMenu(true);
  vrt::MenuFromHandle(m_hMenu)->wrapper = this;
  m_owned = true;
  return TRUE;
}

BOOL CMenu::LoadMenuIndirect(const MenuTemplate& tmpl) {
  if (m_hMenu) return FALSE;
  if (!CreateMenu()) return FALSE;
  vrt::fill(vrt::MenuFromHandle(m_hMenu), tmpl.items);
  return TRUE;
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
  const MenuTemplate* t = AfxFindMenuTemplate(nIDResource);
  return t ? LoadMenuIndirect(*t) : FALSE;
}

BOOL CMenu::DestroyMenu() {
  if (!vrt::MenuFromHandle(m_hMenu)) {
    m_hMenu = nullptr;
    return FALSE;
  }
  HMENU h = m_hMenu;
  // Cleared before FreeMenu, whose callback may run code that comes back to this object.
  m_hMenu = nullptr;
  m_owned = false;
  vrt::FreeMenu(h);
  return TRUE;
}

// Takes over ownership: this object's destructor will now free the menu.
BOOL CMenu::Attach(HMENU hMenu) {
  MenuData* m = vrt::MenuFromHandle(hMenu);
  if (m_hMenu || !m) return FALSE;
  m_hMenu = hMenu;
  m->wrapper = this;
  m_owned = true;
  return TRUE;
}

// The menu lives on, and whoever takes the handle must free it or put it into another menu.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (MenuData* m = vrt::MenuFromHandle(h); m && m->wrapper == this) m->wrapper = nullptr;
  m_hMenu = nullptr;
  m_owned = false;
  return h;
}

// nEnable carries both the lookup mode and the new state. With neither MF_GRAYED nor MF_DISABLED
// set the entry is enabled, and the old bits are returned. Setting the state it already has runs
// no callback, which spares the listener a needless rebuild.
UINT CMenu::EnableMenuItem(UINT nID, UINT nEnable) {
  MenuData* owner = nullptr;
  MenuEntry* e = vrt::entryAt(vrt::MenuFromHandle(m_hMenu), nID, nEnable, &owner);
  if (!e) return MF_ERROR;
  const UINT old = e->flags & (MF_GRAYED | MF_DISABLED);
  e->flags = (e->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
  if (old != (e->flags & (MF_GRAYED | MF_DISABLED))) vrt::changed(owner);
  return old;
}

UINT CMenu::CheckMenuItem(UINT nID, UINT nCheck) {
  MenuData* owner = nullptr;
  MenuEntry* e = vrt::entryAt(vrt::MenuFromHandle(m_hMenu), nID, nCheck, &owner);
  if (!e) return MF_ERROR;
  const UINT old = e->flags & MF_CHECKED;
  e->flags = (e->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
  if (old != (e->flags & MF_CHECKED)) vrt::changed(owner);
  return old;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
  const MenuEntry* e = vrt::entryAt(vrt::MenuFromHandle(m_hMenu), nID, nFlags, nullptr);
  if (!e) return MF_ERROR;
  // The popup's item count sits above the low eight bits: three items add 0x300.
  if (e->popup) return MF_POPUP | (e->flags & MF_STATE_MASK) | (static_cast<UINT>(e->popup->items.size()) << 8);
  return e->flags & (MF_STATE_MASK | MF_SEPARATOR);
}

int CMenu::GetMenuString(UINT nID, std::string& text, UINT nFlags) const {
  const MenuEntry* e = vrt::entryAt(vrt::MenuFromHandle(m_hMenu), nID, nFlags, nullptr);
  text = e ? e->text : std::string();
  return static_cast<int>(text.size());
}

UINT CMenu::GetMenuItemCount() const {
  MenuData* m = vrt::MenuFromHandle(m_hMenu);
  return m ? static_cast<UINT>(m->items.size()) : MF_ERROR;
}

UINT CMenu::GetMenuItemID(int nPos) const {
  MenuData* m = vrt::MenuFromHandle(m_hMenu);
  if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return MF_ERROR;
  const MenuEntry& e = m->items[static_cast<size_t>(nPos)];
  if (e.popup) return MF_ERROR;
  return (e.flags & MF_SEPARATOR) ? 0 : e.id;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
  MenuData* m = vrt::MenuFromHandle(m_hMenu);
  if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return nullptr;
  MenuData* sub = m->items[static_cast<size_t>(nPos)].popup;
  return sub ? FromHandle(vrt::HandleOfMenu(sub)) : nullptr;
}

namespace {

bool makeEntry(UINT nFlags, UINT_PTR nIDNewItem, const char* text, MenuEntry& e) {
  e.flags = nFlags & (MF_STATE_MASK | MF_SEPARATOR | MF_POPUP);
  e.text = text ? text : "";
  if (nFlags & MF_POPUP) {
    // For a popup the id argument is a menu handle, and a dead one makes the call fail. A CMenu
    // that owns the popup must Detach it, or its destructor frees a menu this entry still points
    // to.
    e.popup = vrt::MenuFromHandle(reinterpret_cast<HMENU>(nIDNewItem));
    return e.popup != nullptr;
  }
  e.id = (nFlags & MF_SEPARATOR) ? 0 : static_cast<UINT>(nIDNewItem);
  return true;
}

}  // namespace

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  MenuData* m = vrt::MenuFromHandle(m_hMenu);
  MenuEntry e;
  if (!m || !makeEntry(nFlags, nIDNewItem, lpszNewItem, e)) return FALSE;
  m->items.push_back(std::move(e));
  vrt::changed(m);
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  MenuData* m = vrt::MenuFromHandle(m_hMenu);
  MenuEntry e;
  if (!m || !makeEntry(nFlags, nIDNewItem, lpszNewItem, e)) return FALSE;
  size_t at = m->items.size();
  MenuData* owner = m;
  if (nFlags & MF_BYPOSITION) {
    // A position past the end appends.
    if (nPosition < m->items.size()) at = nPosition;
  } else {
    // Before the item with that command, in whichever popup holds it.
    MenuEntry* before = vrt::FindMenuCommand(m, nPosition, &owner);
    if (!before) return FALSE;
    // Inserting before id 20 in a popup holding 10 and 20 gives 1, and 20 moves to index 2. It is
    // worked out before the insertion, which may move the vector's storage.
    at = static_cast<size_t>(before - owner->items.data());
  }
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
  vrt::changed(owner);
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  MenuData* owner = nullptr;
  MenuEntry* e = vrt::entryAt(vrt::MenuFromHandle(m_hMenu), nPosition, nFlags, &owner);
  MenuEntry repl;
  // Both checks come before the write, so a failed call leaves the old entry as it was.
  if (!e || !makeEntry(nFlags, nIDNewItem, lpszNewItem, repl)) return FALSE;
  *e = std::move(repl);
  vrt::changed(owner);
  return TRUE;
}

namespace {

// Takes an item out of its menu; the popup it held, if any, is returned.
bool takeOut(HMENU hMenu, UINT nPosition, UINT nFlags, MenuData** popup) {
  MenuData* owner = nullptr;
  MenuEntry* e = vrt::entryAt(vrt::MenuFromHandle(hMenu), nPosition, nFlags, &owner);
  if (!e) return false;
  *popup = e->popup;
  // The popup is read out beforehand, since erasing ends the life of the entry.
  owner->items.erase(owner->items.begin() + (e - owner->items.data()));
  vrt::changed(owner);
  return true;
}

}  // namespace

// A popup taken out this way stays alive but no longer belongs to this menu, so its handle is
// needed to free it.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
  MenuData* popup = nullptr;
  return takeOut(m_hMenu, nPosition, nFlags, &popup);
}

// Deleting SC_CLOSE from a child's system menu runs ApplySystemMenu through takeOut, which then
// finds the entry gone and marks the child not closable. A lookup by command skips popup entries,
// so removing a whole popup needs MF_BYPOSITION.
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
  MenuData* popup = nullptr;
  if (!takeOut(m_hMenu, nPosition, nFlags, &popup)) return FALSE;
  if (popup) vrt::FreeMenu(vrt::HandleOfMenu(popup));
  return TRUE;
}

// ---- accelerators -------------------------------------------------------------

namespace vrt {

UINT FindAccelCommand(const AccelTable* t, UINT vk, UINT modifiers) {
  if (!t) return 0;
  // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. Other bits of
  // fVirt are ignored, the first match wins, and 0 means none.
  const UINT mods = modifiers & (FSHIFT | FCONTROL | FALT);
  for (const AccelEntry& e : t->entries)
    if (e.key == vk && static_cast<UINT>(e.fVirt & (FSHIFT | FCONTROL | FALT)) == mods) return e.cmd;
  return 0;
}

UINT KeyModifiersNow() {
  UINT m = 0;
  // A negative state means the key is down; the toggle bit alone does not count.
  if (GetKeyState(VK_SHIFT) < 0) m |= FSHIFT;
  if (GetKeyState(VK_CONTROL) < 0) m |= FCONTROL;
  if (GetKeyState(VK_MENU) < 0) m |= FALT;
  return m;
}

}  // namespace vrt
