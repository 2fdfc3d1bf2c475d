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

}  // namespace vrtres
