#include "client/vrtobj.h"

const vrt::list::Cell& CVrtRow::NullCell() {
  static const vrt::list::Cell kNull;
  return kNull;
}

void CVrtDlgEntry::SetName(const char* name) {
  if (name == nullptr) {
    m_pName.reset();
  } else {
    m_pName = std::make_unique<std::string>(name);
  }
}
