// Small builders for menu templates, shared by the program's menu tables
// and the object kinds' own.
#pragma once

#include <utility>
#include <vector>

#include "platform/restypes.h"

namespace vrtres {

inline MenuItem Item(UINT id, const char* text, bool grayed = false) {
  MenuItem m;
  m.id = id;
  m.text = text;
  m.grayed = grayed;
  return m;
}

inline MenuItem Popup(const char* text, std::vector<MenuItem> items) {
  MenuItem m;
  m.text = text;
  m.children = std::move(items);
  return m;
}

inline MenuItem Separator() {
  MenuItem m;
  m.separator = true;
  return m;
}

// A list window's File menu: its own items, then Close and Exit.
inline MenuItem FileMenu(std::vector<MenuItem> items) {
  items.insert(items.end(), {Separator(), Item(57602, "&Close"), Item(57665, "E&xit")});
  return Popup("&File", std::move(items));
}

// A list window's Edit menu: its own items, then Select All and Deselect All.
inline MenuItem EditMenu(std::vector<MenuItem> items, UINT selectAll, UINT deselectAll) {
  if (!items.empty()) items.push_back(Separator());
  items.insert(items.end(), {Item(selectAll, "&Select All\tCtrl+S"), Item(deselectAll, "D&eselect All\tCtrl+D")});
  return Popup("&Edit", std::move(items));
}

// A list window's View menu: Sort by with the sort commands, the window's
// own items, then Status Bar.
inline MenuItem ViewMenu(std::vector<MenuItem> sortBy, std::vector<MenuItem> items) {
  items.insert(items.begin(), Popup("&Sort by", std::move(sortBy)));
  items.insert(items.end(), {Separator(), Item(59393, "Status &Bar")});
  return Popup("&View", std::move(items));
}

inline MenuItem WindowMenu() {
  return Popup("&Window", {Item(57650, "&Cascade"), Item(57651, "&Tile"), Item(57649, "&Arrange Icons")});
}

// The Help menu; each window has its own General Help and Task Help commands.
inline MenuItem HelpMenu(UINT general, UINT task) {
  return Popup("&Help", {Item(57667, "&Help Topics"), Item(general, "&General Help"), Item(57668, "&Using Help"),
                         Item(task, "&Task Help"), Separator(), Item(33127, "View &Books"), Separator(),
                         Item(57664, "&Product Information...")});
}

}  // namespace vrtres
