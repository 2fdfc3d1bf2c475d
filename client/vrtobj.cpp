/*
 * Packs the cells of a list row into one compact block and manages the memory such rows live in.
 * Measure picks the slot width and the size, PackInto writes slots, values and texts, and the
 * block sits either behind the row object itself or in a separate heap allocation. MakeOf takes
 * room from an arena when one is given and the row is small enough for it, else from the heap;
 * deleting the row reads m_inArena to send it back the right way. Writer skips the measuring: it
 * takes the largest room the row may need, and Finish returns the unused tail.
 */
#include "client/vrtobj.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

using vrt::list::Cell;

const Cell& CVrtRow::NullCell() {
  static const Cell kNull;
  return kNull;
}

CVrtRow::CVrtRow(const Cell* cells, std::size_t count) { Pack(cells, count); }

CVrtRow::CVrtRow(const vrt::list::CellView* cells, std::size_t count) { Pack(cells, count); }

// The caller must have allocated kHeadAt + p.size bytes at this, as MakeOf does, since the cells
// run on past the end of the object.
template <class C>
CVrtRow::CVrtRow(InPlace, const C* cells, std::size_t count, const Packing& p) {
  // The block starts where m_head is: written after m_heap was set.
  static_assert(sizeof(CVrtRow) == kHeadAt + sizeof(char*) && alignof(CVrtRow) == alignof(std::int64_t));
  char* const data = reinterpret_cast<char*>(this) + kHeadAt;
  assert(data == m_head);
  PackInto(cells, count, p, data);
  m_count = static_cast<std::uint32_t>(count);
  m_wide = p.wide ? 1 : 0;
  m_inline = 1;
}

CVrtRow::~CVrtRow() {
  // In an inline row the bytes of m_heap hold cell data, not a pointer, so they must not reach
  // free.
  if (!m_inline) std::free(m_heap);
}

std::unique_ptr<CVrtRow> CVrtRow::Make(const Cell* cells, std::size_t count, CVrtRowArena* arena) {
  return MakeOf(cells, count, arena);
}

std::unique_ptr<CVrtRow> CVrtRow::MakeFromViews(const vrt::list::CellView* cells, std::size_t count, CVrtRowArena* arena) {
  return MakeOf(cells, count, arena);
}

template <class C>
std::unique_ptr<CVrtRow> CVrtRow::MakeOf(const C* cells, std::size_t count, CVrtRowArena* arena) {
  const Packing p = Measure(cells, count);
  const std::size_t size = std::max(sizeof(CVrtRow), kHeadAt + p.size);
  void* mem = arena != nullptr ? arena->Take(size) : nullptr;
  const bool inArena = mem != nullptr;
  if (mem == nullptr) mem = ::operator new(size);
  // Nothing below throws: the size is known and the room is there.
  auto* row = ::new (mem) CVrtRow(InPlace{}, cells, count, p);
  row->m_inArena = inArena ? 1 : 0;
  return std::unique_ptr<CVrtRow>(row);
}

// As a destroying delete this runs the destructor itself, so m_inArena can be read while the row
// still exists.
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
  // Leaves room for the Block fields and keeps the first row 8-aligned.
  static constexpr std::size_t kHeader = 64;
  CVrtRowArena* owner = nullptr;  // null once the arena is gone
  std::size_t live = 0;           // rows in it
  std::size_t used = kHeader;
  bool current = true;            // still handing out room
  static Block* Of(void* p) {
    // Clears the low 18 bits: a row at 0x53210 belongs to the block at 0x40000. This holds only
    // because NewBlock aligns each block to kSize.
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kSize} - 1));
  }
};

CVrtRowArena::~CVrtRowArena() {
  // Empty blocks go; those still holding rows are left to their rows.
  for (Block* b : m_blocks) {
    if (b->live == 0) {
      std::free(b);
    } else {
      // With no owner and current off, Give frees the block when its last row goes.
      b->owner = nullptr;
      b->current = false;
    }
  }
}

void CVrtRowArena::Trim() {
  if (m_spare.empty()) return;
  for (Block* b : m_spare) b->owner = nullptr;  // marks them for the sweep
  // The blocks must leave m_blocks before they are freed, because the predicate reads each one.
  // m_current is not among the spares, so it stays.
  m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(), [](Block* b) { return b->owner == nullptr; }),
                 m_blocks.end());
  for (Block* b : m_spare) std::free(b);
  m_spare.clear();
  m_spare.shrink_to_fit();
}

CVrtRowArena::Block* CVrtRowArena::NewBlock() {
  // Room for every block among the spare ones, so giving a row back never
  // needs memory.
  m_blocks.reserve(m_blocks.size() + 1);
  m_spare.reserve(m_blocks.size() + 1);
  void* mem = std::aligned_alloc(Block::kSize, Block::kSize);
  if (mem == nullptr) return nullptr;
  Block* b = ::new (mem) Block;
  b->owner = this;
  m_blocks.push_back(b);
  return b;
}

void CVrtRowArena::Reserve(std::size_t bytes) {
  constexpr std::size_t kRoom = Block::kSize - Block::kHeader;
  // Counts what is already at hand first. With no blocks yet, 600000 bytes take three new ones of
  // 262080 usable bytes each.
  std::size_t room = m_spare.size() * kRoom;
  if (m_current != nullptr) room += Block::kSize - m_current->used;
  for (; room < bytes; room += kRoom) {
    Block* b = NewBlock();
    if (b == nullptr) return;  // the rows take what they find
    b->current = false;
    m_spare.push_back(b);
  }
}

void* CVrtRowArena::Take(std::size_t size) {
  // Whole multiples of 8 keep the next row aligned; 45 bytes take 48.
  size = (size + 7) / 8 * 8;
  // The limit is 32760 bytes, so moving on to a new block wastes less than an eighth of the old
  // one. Null sends MakeOf to the heap, while running out of memory throws.
  if (size > (Block::kSize - Block::kHeader) / 8) return nullptr;
  if (m_current == nullptr || m_current->used + size > Block::kSize) {
    Block* next = nullptr;
    if (!m_spare.empty()) {
      next = m_spare.back();
      m_spare.pop_back();
    } else {
      next = NewBlock();
      if (next == nullptr) throw std::bad_alloc();
    }
    if (m_current != nullptr) {
      // From here on, the old block's last Give puts it among the spares instead of rewinding it.
      m_current->current = false;
      if (m_current->live == 0) m_spare.push_back(m_current);
    }
    next->current = true;
    // A spare block still has the fill mark of its former rows.
    next->used = Block::kHeader;
    m_current = next;
  }
  void* p = reinterpret_cast<char*>(m_current) + m_current->used;
  m_current->used += size;
  m_taken += size;
  ++m_current->live;
  return p;
}

void CVrtRowArena::Untake(void* p, std::size_t taken, std::size_t kept) {
  // Rounds as Take did, or the end would not match. With 74 bytes taken and 44 kept, 80 - 48 = 32
  // go back.
  taken = (taken + 7) / 8 * 8;
  kept = (kept + 7) / 8 * 8;
  if (m_current == nullptr || kept >= taken) return;
  char* const end = reinterpret_cast<char*>(m_current) + m_current->used;
  if (static_cast<char*>(p) + taken != end) return;
  m_current->used -= taken - kept;
  m_taken -= taken - kept;
}

// Expects the row already destroyed. It is static because the arena may be gone by now; the block
// alone tells what to do.
void CVrtRowArena::Give(void* p) {
  Block* b = Block::Of(p);
  if (--b->live != 0) return;
  if (b->current) {
    b->used = Block::kHeader;  // handed out again from the start
  } else if (b->owner != nullptr) {
    b->owner->m_spare.push_back(b);
  } else {
    std::free(b);
  }
}

namespace {
// The values a cell keeps: those that are not 0.
template <class C>
std::size_t ValuesOf(const C& c) { return (c.number != 0) + (c.dateKey != 0); }
}  // namespace

template <class C>
CVrtRow::Packing CVrtRow::Measure(const C* cells, std::size_t count) {
  // m_count has 29 bits.
  if (count >= (std::size_t{1} << 29)) throw std::bad_alloc();
  Packing p;
  std::size_t texts = 0;
  for (std::size_t i = 0; i < count; ++i) {
    p.values += ValuesOf(cells[i]);
    texts += cells[i].text.size() + 1;
  }
  const std::size_t rest = p.values * sizeof(std::int64_t) + texts;
  p.size = ValuesAt<NarrowSlot>(count) + rest;
  // The totals themselves must fit a slot: a cell after the last value stores the value count as
  // its index, and the end slot stores the whole size as its offset. So 255 values or 65535 bytes
  // are still narrow.
  p.wide = p.values > std::numeric_limits<decltype(NarrowSlot::value)>::max() ||
           p.size > std::numeric_limits<decltype(NarrowSlot::off)>::max();
  if (p.wide) p.size = ValuesAt<WideSlot>(count) + rest;
  if (p.size > std::numeric_limits<decltype(WideSlot::off)>::max()) throw std::bad_alloc();
  return p;
}

// Two cells, one with number 5 and text "5", one with just the text "ab", give narrow slots in
// bytes 0 to 15, the value at 16, and texts at 24 and 26, ending at 29.
template <class S, class C>
void CVrtRow::PackInto(const C* cells, std::size_t count, std::size_t values, char* data) {
  auto* slots = reinterpret_cast<S*>(data);
  char* const valuesAt = data + ValuesAt<S>(count);
  std::size_t at = ValuesAt<S>(count) + values * sizeof(std::int64_t);
  std::size_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const C& c = cells[i];
    S& s = slots[i];
    s.off = static_cast<decltype(s.off)>(at);
    s.value = static_cast<decltype(s.value)>(value);
    // The kind must stay below 0x40, as the two top bits say which values follow.
    s.kind = static_cast<std::uint8_t>(c.kind);
    const auto keep = [&](std::int64_t v, std::uint8_t flag) {
      if (v == 0) return;
      std::memcpy(valuesAt + value++ * sizeof v, &v, sizeof v);
      s.kind |= flag;
    };
    keep(c.number, kHasNumber);
    keep(c.dateKey, kHasDateKey);
    CopyText(data + at, c.text.data(), c.text.size());
    at += c.text.size();
    data[at++] = '\0';
  }
  slots[count] = S{};
  // Gives the last cell its length too: 29 - 26 - 1 = 2 for "ab" above.
  slots[count].off = static_cast<decltype(slots[count].off)>(at);
}

template <class C>
void CVrtRow::PackInto(const C* cells, std::size_t count, const Packing& p, char* data) {
  if (p.wide)
    PackInto<WideSlot, C>(cells, count, p.values, data);
  else
    PackInto<NarrowSlot, C>(cells, count, p.values, data);
}

template <class C>
void CVrtRow::Pack(const C* cells, std::size_t count) {
  const Packing p = Measure(cells, count);
  char* data = static_cast<char*>(std::malloc(p.size));
  if (data == nullptr) throw std::bad_alloc();
  // The new block is complete before the old one is released, so a failed allocation leaves the
  // row as it was.
  PackInto(cells, count, p, data);
  // Tested before m_heap is written, since an inline row's cells share those bytes. m_inArena
  // stays, as the row object itself has not moved.
  if (!m_inline) std::free(m_heap);
  m_heap = data;
  m_count = static_cast<std::uint32_t>(count);
  m_wide = p.wide ? 1 : 0;
  m_inline = 0;
}

// ---- rows written cell by cell ---------------------------------------------------

bool CVrtRow::Writer::Fits(std::size_t cells, std::size_t textBytes, std::size_t values) {
  // Narrow slots; room in one of the arena's blocks.
  constexpr std::size_t kMost = 16 * 1024;
  // The first checks keep the sum from overflowing. The total stays well under what Take accepts
  // and what a 16-bit offset reaches.
  return cells < kMost && values < 256 && textBytes < kMost &&
         ValuesAt<NarrowSlot>(cells) + values * sizeof(std::int64_t) + textBytes + cells < kMost;
}

CVrtRow::Writer::Writer(CVrtRowArena& arena, std::size_t cells, std::size_t textBytes, std::size_t values)
    : m_arena(arena), m_count(static_cast<std::uint32_t>(cells)) {
  assert(Fits(cells, textBytes, values));
  const std::size_t valuesAt = ValuesAt<NarrowSlot>(cells);
  const std::size_t size = kHeadAt + valuesAt + values * sizeof(std::int64_t) + textBytes + cells;
  m_taken = std::max(sizeof(CVrtRow), size);
  void* mem = arena.Take(m_taken);
  assert(mem != nullptr);  // Fits keeps the row within a block
  m_row = ::new (mem) CVrtRow();
  // Both flags are set at once so that deleting a row left unfinished gives its room back to the
  // arena.
  m_row->m_inline = 1;
  m_row->m_inArena = 1;
  m_data = static_cast<char*>(mem) + kHeadAt;
  m_values = m_data + valuesAt;
  m_text = m_values + values * sizeof(std::int64_t);
}

CVrtRow::Writer::~Writer() {
  // A row left unfinished goes back, no cell of it kept.
  if (m_row != nullptr) std::unique_ptr<CVrtRow>(m_row).reset();
}

std::unique_ptr<CVrtRow> CVrtRow::Writer::Finish() {
  assert(m_at == m_count);
  auto* slots = reinterpret_cast<NarrowSlot*>(m_data);
  slots[m_count] = NarrowSlot{};
  slots[m_count].off = static_cast<std::uint16_t>(m_text - m_data);
  m_row->m_count = m_count;
  m_arena.Untake(m_row, m_taken, std::max(sizeof(CVrtRow), static_cast<std::size_t>(m_text - m_data) + kHeadAt));
  // Clearing m_row keeps the destructor from deleting the finished row.
  return std::unique_ptr<CVrtRow>(std::exchange(m_row, nullptr));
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

// Value indexes of other cells never change here: if the new cell keeps fewer values, the spare
// place just stays unused. The fit is checked before the first write.
template <class S>
bool CVrtRow::SetCellInPlace(std::size_t col, const Cell& cell) {
  char* const data = m_inline ? reinterpret_cast<char*>(this) + kHeadAt : m_heap;
  S* const slots = reinterpret_cast<S*>(data);
  S& s = slots[col];
  const int oldValues = ((s.kind & kHasNumber) != 0 ? 1 : 0) + ((s.kind & kHasDateKey) != 0 ? 1 : 0);
  const int newValues = (cell.number != 0 ? 1 : 0) + (cell.dateKey != 0 ? 1 : 0);
  const std::size_t oldLength = slots[col + 1].off - s.off - 1;
  // The values need no more places than the old cell kept, the text no
  // more room than the old text had.
  if (newValues > oldValues || cell.text.size() > oldLength) return false;
  char* value = data + ValuesAt<S>(m_count) + std::size_t{s.value} * sizeof(std::int64_t);
  std::uint8_t kind = static_cast<std::uint8_t>(cell.kind);
  if (cell.number != 0) {
    std::memcpy(value, &cell.number, sizeof cell.number);
    value += sizeof cell.number;
    kind |= kHasNumber;
  }
  if (cell.dateKey != 0) {
    std::memcpy(value, &cell.dateKey, sizeof cell.dateKey);
    kind |= kHasDateKey;
  }
  // The texts after this one move up by what it is shorter (the block
  // keeps its size).
  const std::size_t shorter = oldLength - cell.text.size();
  std::memcpy(data + s.off, cell.text.data(), cell.text.size());
  data[s.off + cell.text.size()] = '\0';
  if (shorter != 0) {
    // Replacing "hello" by "hi" moves the later texts down 3 bytes and lowers their offsets by 3,
    // the end slot's included. The ranges may overlap, hence memmove.
    const std::size_t from = slots[col + 1].off;
    std::memmove(data + from - shorter, data + from, slots[m_count].off - from);
    for (std::size_t i = col + 1; i <= m_count; ++i) slots[i].off = static_cast<decltype(s.off)>(slots[i].off - shorter);
  }
  s.kind = kind;
  return true;
}

void CVrtRow::SetCell(std::size_t col, Cell cell) {
  if (col >= m_count) return;
  // A cell that fits where the old one was is written there (a kind that
  // clears a cell of every row it makes); else the row is packed anew.
  if (m_wide ? SetCellInPlace<WideSlot>(col, cell) : SetCellInPlace<NarrowSlot>(col, cell)) return;
  // Every cell is copied out because Pack needs them all. The new block is on the heap even for an
  // inline row, whose old room stays idle until the row is deleted.
  std::vector<Cell> cells;
  cells.reserve(m_count);
  for (std::size_t i = 0; i < m_count; ++i) cells.push_back(i == col ? std::move(cell) : At(i));
  Pack(cells.data(), cells.size());
}

// Reads the cell back first, so its kind, number and date key survive the new text.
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
    // The new string is built before the old one is dropped, so name may point into the current
    // name. An empty name is kept as such, unlike null.
    m_pName = std::make_unique<std::string>(name);
  }
}
