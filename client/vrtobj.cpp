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

std::unique_ptr<CVrtRow> CVrtRow::Make(const Cell* cells, std::size_t count, CVrtRowArena* arena) {
  const std::size_t size = sizeof(CVrtRow) + PackedSize(cells, count);
  void* mem = arena != nullptr ? arena->Take(size) : nullptr;
  const bool inArena = mem != nullptr;
  if (mem == nullptr) mem = ::operator new(size);
  // Nothing below throws: the size is known and the room is there.
  auto* row = ::new (mem) CVrtRow(InPlace{}, cells, count, static_cast<char*>(mem) + sizeof(CVrtRow));
  row->m_inArena = inArena ? 1 : 0;
  return std::unique_ptr<CVrtRow>(row);
}

void CVrtRow::operator delete(CVrtRow* p, std::destroying_delete_t) {
  const bool inArena = p->m_inArena != 0;
  p->~CVrtRow();
  if (inArena)
    CVrtRowArena::Give(p);
  else
    ::operator delete(p);
}

// ---- the arena ------------------------------------------------------------------

// A block starts with its header; its rows follow. Blocks are aligned to
// their size, so a row finds its block from its own address.
struct CVrtRowArena::Block {
  static constexpr std::size_t kSize = 256 * 1024;
  static constexpr std::size_t kHeader = 64;
  std::size_t live = 0;   // rows in it
  std::size_t used = kHeader;
  bool current = true;    // still handing out room
  static Block* Of(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kSize} - 1));
  }
};

CVrtRowArena::~CVrtRowArena() {
  if (m_current == nullptr) return;
  m_current->current = false;
  if (m_current->live == 0) std::free(m_current);
}

void* CVrtRowArena::Take(std::size_t size) {
  size = (size + 15) / 16 * 16;
  if (size > (Block::kSize - Block::kHeader) / 8) return nullptr;
  if (m_current == nullptr || m_current->used + size > Block::kSize) {
    void* mem = std::aligned_alloc(Block::kSize, Block::kSize);
    if (mem == nullptr) throw std::bad_alloc();
    if (m_current != nullptr) {
      m_current->current = false;
      if (m_current->live == 0) std::free(m_current);
    }
    m_current = ::new (mem) Block;
  }
  void* p = reinterpret_cast<char*>(m_current) + m_current->used;
  m_current->used += size;
  ++m_current->live;
  return p;
}

void CVrtRowArena::Give(void* p) {
  Block* b = Block::Of(p);
  if (--b->live != 0) return;
  if (b->current)
    b->used = Block::kHeader;  // handed out again from the start
  else
    std::free(b);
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
