#include "client/vrtobj.h"

const vrt::list::Cell& CVrtRow::At(std::size_t col) const {
  static const vrt::list::Cell kNull;
  return col < m_cells.size() ? m_cells[col] : kNull;
}

void CVrtDlgEntry::SetName(const char* name) {
  if (name == nullptr) {
    m_pName.reset();
  } else {
    m_pName = std::make_unique<std::string>(name);
  }
}
