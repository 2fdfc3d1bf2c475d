// Resource tables: dialog templates, string table entries, icons and
// pictures, menus and accelerator tables. Plain C++; the tables of the
// program live in resources/, tests may register more at run time.
#pragma once

#include <string>
#include <vector>

#include "platform/winconst.h"

// One control of a dialog template. Positions are in dialog units (a quarter
// of the average character width, an eighth of the character height); a
// control without a size is laid out by the layer: labels before their
// fields on one row, with what qualifies a field (its spin button, unit or
// range, a control marked `beside`) to its right, a date or time as one
// row, check boxes and radio buttons on rows of their own, group boxes
// framing the controls that follow them up to the next group box (or a
// control marked `endGroup`), push buttons in a row at the bottom
// (platform/dlglayout.h tells the rules).
struct DlgControl {
  int id = IDC_STATIC;
  const char* kind = "Static";  // WC_BUTTON, WC_EDIT, WC_STATIC, WC_LISTBOX or a registered class
  DWORD style = 0;              // kind bits (BS_*, ES_*, SS_*, LBS_*), WS_TABSTOP, WS_DISABLED, ...
  std::string text;             // caption; for SS_ICON the icon resource id as "#613"
  bool group = false;           // starts a group (radio buttons, tab navigation)
  int tab = 0;                  // tab order (1, 2, ...); 0: table order after the numbered ones
  bool hidden = false;          // made without WS_VISIBLE
  bool endGroup = false;        // last control inside the group box above it
  bool beside = false;          // stands right of the field before it, on its row (a "No limit" box)
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx == 0: laid out by the layer

  static DlgControl Make(int id, const char* kind, DWORD style, std::string text, bool group = false) {
    DlgControl c;
    c.id = id;
    c.kind = kind;
    c.style = style;
    c.text = std::move(text);
    c.group = group;
    return c;
  }
};

struct DlgTemplate {
  UINT id = 0;
  std::string caption;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;  // WS_CHILD for pages
  std::vector<DlgControl> controls;
  int cx = 0, cy = 0;  // dialog units; 0: sized to the laid-out controls
  std::vector<UINT> pages = {};  // a sheet's page templates: its tab control holds the largest
};

struct StringEntry {
  UINT id;
  const char* text;
};

// An icon or picture: SVG text drawn at the given size.
struct ImageEntry {
  UINT id;
  int width;
  int height;
  const char* svg;
};

// Menus: a tree of items; a popup has children, a separator has id 0 and no text.
struct MenuItem {
  UINT id = 0;
  std::string text;  // "&Open...\tCtrl+O"
  std::vector<MenuItem> children;
  bool separator = false;
  bool grayed = false;
  bool checked = false;
};
struct MenuTemplate {
  UINT id = 0;
  std::vector<MenuItem> items;  // the menu bar's popups
};

struct AccelEntry {
  BYTE fVirt = FVIRTKEY;  // FVIRTKEY | FSHIFT | FCONTROL | FALT
  WORD key = 0;           // VK_* or an upper-case letter
  WORD cmd = 0;
};
struct AccelTable {
  UINT id = 0;
  std::vector<AccelEntry> entries;
};

// Lookup of the program's own tables (resources/); nullptr when absent.
namespace vrtres {
const DlgTemplate* FindDialog(UINT id);
const char* FindString(UINT id);
const ImageEntry* FindImage(UINT id);
const MenuTemplate* FindMenu(UINT id);
const AccelTable* FindAccel(UINT id);
}  // namespace vrtres
