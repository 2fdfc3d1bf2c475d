// Small builders for dialog templates, shared by the program's dialog
// tables and the object kinds' own, and the registration of a string table.
// Controls carry no position unless At() gives one: the window layer lays
// them out.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/combobox.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/tabctrl.h"

namespace vrtres {

// Controls.

inline DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text); }
// A label that starts a new group: the radio buttons or the fields above it
// end there.
inline DlgControl GroupLabel(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text, true); }
// A picture; `image` names the icon resource ("#613").
inline DlgControl Icon(int id, const char* image) { return DlgControl::Make(id, "Static", SS_ICON, image); }

inline DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) {
  return DlgControl::Make(id, "Edit", style | WS_BORDER | WS_TABSTOP, "");
}
inline DlgControl ReadOnly(int id) { return Edit(id, ES_AUTOHSCROLL | ES_READONLY); }
inline DlgControl Password(int id) { return Edit(id, ES_AUTOHSCROLL | ES_PASSWORD); }

inline DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}
inline DlgControl Check(int id, const char* text) {
  return DlgControl::Make(id, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, text, true);
}
// The first radio button of a group takes the tab stop and starts the group.
inline DlgControl Radio(int id, const char* text, bool first = false) {
  return DlgControl::Make(id, "Button", BS_AUTORADIOBUTTON | (first ? WS_TABSTOP : 0), text, first);
}
inline DlgControl GroupBox(int id, const char* text) { return DlgControl::Make(id, "Button", BS_GROUPBOX, text); }

// A sorted list box; `extra` adds styles such as LBS_MULTIPLESEL.
inline DlgControl List(int id, DWORD extra = 0) {
  return DlgControl::Make(id, "ListBox", LBS_NOTIFY | LBS_SORT | extra | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "");
}
// A click toggles an entry.
inline DlgControl MultiList(int id) { return List(id, LBS_MULTIPLESEL); }
// A click chooses one entry; with Ctrl and Shift, several.
inline DlgControl ExtendedList(int id) { return List(id, LBS_EXTENDEDSEL); }
// A sorted combo box the user may type into.
inline DlgControl DropDown(int id) {
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, "");
}
// A sorted drop-down list: the user picks one of its entries.
inline DlgControl DropList(int id) {
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, "");
}
inline DlgControl Tabs(int id) { return DlgControl::Make(id, WC_TABCONTROL, WS_TABSTOP, ""); }

// Modifiers.

// Starts a group.
inline DlgControl Grouped(DlgControl c) {
  c.group = true;
  return c;
}
// The last control inside the group box above it.
inline DlgControl EndGroup(DlgControl c) {
  c.endGroup = true;
  return c;
}
// Stands to the right of the field before it, on that field's row (a
// "No limit" box after its field and range). Unit and range labels and
// spin buttons stand there without it.
inline DlgControl Beside(DlgControl c) {
  c.beside = true;
  return c;
}
inline DlgControl Hidden(DlgControl c) {
  c.hidden = true;
  return c;
}
// A fixed place and size, in dialog units.
inline DlgControl At(DlgControl c, int x, int y, int cx, int cy) {
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  return c;
}

// Templates.

// A top-level dialog with the modal frame.
inline DlgTemplate ModalDialog(UINT id, const char* caption, std::vector<DlgControl> controls) {
  return DlgTemplate{id, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, std::move(controls)};
}
// A top-level dialog with the plain frame.
inline DlgTemplate Dialog(UINT id, const char* caption, std::vector<DlgControl> controls) {
  return DlgTemplate{id, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, std::move(controls)};
}
// A fixed size, in dialog units.
inline DlgTemplate Sized(DlgTemplate t, int cx, int cy) {
  t.cx = cx;
  t.cy = cy;
  return t;
}
// A property page: a child without a caption.
inline DlgTemplate Page(UINT id, std::vector<DlgControl> controls) {
  return DlgTemplate{id, "", WS_CHILD, std::move(controls)};
}
// A property sheet's frame: the tab control, then its push buttons.
inline DlgTemplate Sheet(UINT id, const char* caption, int tab, std::initializer_list<DlgControl> buttons) {
  std::vector<DlgControl> controls{Tabs(tab)};
  controls.insert(controls.end(), buttons);
  return Dialog(id, caption, std::move(controls));
}
// A sheet naming the page templates its tab control holds: laid out as
// large as the largest of them.
inline DlgTemplate WithPages(DlgTemplate t, std::vector<UINT> pages) {
  t.pages = std::move(pages);
  return t;
}
// The frame of an object's Properties sheet.
inline DlgTemplate PropertiesSheet(UINT id, const char* caption, int tab, int apply, int reset, int print, int help) {
  return Sheet(
      id, caption, tab,
      {Push(apply, "&Apply", true), Push(reset, "&Reset"), Push(print, "&Print to File..."), Push(help, "&Help")});
}

// String tables.

// The ids whose registration was refused: each already held another text
// (registered before, or the program's own), which it keeps.
inline std::vector<UINT>& RefusedStringIds() {
  static std::vector<UINT> ids;
  return ids;
}

// Registers each string. One id holds one text: an id that already holds
// another is refused (and noted in RefusedStringIds()), so that no window
// shows a text meant for another.
inline void RegisterStrings(std::span<const StringEntry> strings) {
  for (const StringEntry& s : strings) {
    std::string held;
    if (AfxLoadString(s.id, held)) {
      if (held != s.text) RefusedStringIds().push_back(s.id);
      continue;
    }
    AfxRegisterString(s.id, s.text);
  }
}
inline void RegisterStrings(std::initializer_list<StringEntry> strings) {
  RegisterStrings(std::span<const StringEntry>(strings.begin(), strings.size()));
}

}  // namespace vrtres
