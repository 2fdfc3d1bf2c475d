#include "client/vrtobj.h"

#include <cstdlib>
#include <limits>
#include <new>

using vrt::list::Cell;

const Cell& CVrtRow::NullCell() {
  static const Cell kNull;
  return kNull;
}

namespace {
std::int64_t OtherValueOf(const Cell& c) { return c.kind == Cell::Kind::Date ? c.number : c.dateKey; }
}  // namespace

CVrtRow::CVrtRow(const Cell* cells, std::size_t count) { Pack(cells, count); }

CVrtRow::CVrtRow(InPlace, const Cell* cells, std::size_t count, char* data) {
  PackInto(cells, count, data);
  m_data = data;
  m_count = static_cast<std::uint32_t>(count);
  m_inline = 1;
}

CVrtRow::~CVrtRow() {
  if (!InlineData()) std::free(m_data);
}

std::unique_ptr<CVrtRow> CVrtRow::Make(const Cell* cells, std::size_t count) {
  const std::size_t size = PackedSize(cells, count);
  void* mem = ::operator new(sizeof(CVrtRow) + size);
  // Nothing below throws: the size is known and the block is there.
  return std::unique_ptr<CVrtRow>(::new (mem) CVrtRow(InPlace{}, cells, count, static_cast<char*>(mem) + sizeof(CVrtRow)));
}

std::size_t CVrtRow::PackedSize(const Cell* cells, std::size_t count) {
  std::size_t size = count * (sizeof(Slot) + 1);
  for (std::size_t i = 0; i < count; ++i) {
    if (OtherValueOf(cells[i]) != 0) size = (size + 7) / 8 * 8 + sizeof(std::int64_t);
    size += cells[i].text.size() + 1;
  }
  if (count > std::numeric_limits<std::int32_t>::max() || size > std::numeric_limits<std::uint32_t>::max())
    throw std::bad_alloc();
  return size;
}

void CVrtRow::PackInto(const Cell* cells, std::size_t count, char* data) {
  auto* slots = reinterpret_cast<Slot*>(data);
  auto* kinds = reinterpret_cast<std::uint8_t*>(data + count * sizeof(Slot));
  std::size_t at = count * (sizeof(Slot) + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const Cell& c = cells[i];
    std::uint8_t kind = static_cast<std::uint8_t>(c.kind);
    const std::int64_t other = OtherValueOf(c);
    if (other != 0) {
      at = (at + 7) / 8 * 8;
      std::memcpy(data + at, &other, sizeof other);
      at += sizeof other;
      kind |= kHasOther;
    }
    slots[i].value = c.kind == Cell::Kind::Date ? c.dateKey : c.number;
    slots[i].off = static_cast<std::uint32_t>(at);
    slots[i].len = static_cast<std::uint32_t>(c.text.size());
    kinds[i] = kind;
    std::memcpy(data + at, c.text.data(), c.text.size());
    at += c.text.size();
    data[at++] = '\0';
  }
}

void CVrtRow::Pack(const Cell* cells, std::size_t count) {
  const std::size_t size = PackedSize(cells, count);
  char* data = static_cast<char*>(std::malloc(size != 0 ? size : 1));
  if (data == nullptr) throw std::bad_alloc();
  PackInto(cells, count, data);
  if (!InlineData()) std::free(m_data);
  m_data = data;
  m_count = static_cast<std::uint32_t>(count);
  m_inline = 0;
}

Cell CVrtRow::At(std::size_t col) const {
  if (col >= m_count) return NullCell();
  const vrt::list::CellView v = View(col);
  Cell c;
  c.kind = v.kind;
  c.number = v.number;
  c.dateKey = v.dateKey;
  c.text.assign(v.text);
  return c;
}

void CVrtRow::SetCell(std::size_t col, Cell cell) {
  if (col >= m_count) return;
  // A change is rare (a sheet's Apply): the row is packed anew.
  std::vector<Cell> cells;
  cells.reserve(m_count);
  for (std::size_t i = 0; i < m_count; ++i) cells.push_back(i == col ? std::move(cell) : At(i));
  Pack(cells.data(), cells.size());
}

void CVrtRow::SetText(std::size_t col, const std::string& text) {
  if (col >= m_count) return;
  Cell c = At(col);
  c.text = text;
  SetCell(col, std::move(c));
}

void CVrtDlgEntry::SetName(const char* name) {
  if (name == nullptr) {
    m_pName.reset();
  } else {
    m_pName = std::make_unique<std::string>(name);
  }
}
