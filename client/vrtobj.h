// Row objects of the list windows and the entries of open dialogs.
//
// CVrtObj is the base of every row; CVrtRow is the row every kind uses: one
// cell per column of its descriptor, in column order. CVrtDlgEntry names
// an object whose dialog is open; CVrtObjDlgEntry adds the object's
// Properties dialog and its second dialog (Rename).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <string>
#include <vector>

#include "client/kindbase.h"

class CWnd;

class CVrtObj {
 public:
  CVrtObj() = default;
  CVrtObj(const CVrtObj&) = delete;
  CVrtObj& operator=(const CVrtObj&) = delete;
  virtual ~CVrtObj() = default;

  int GetIconId() const { return m_nIconId; }
  void SetIconId(int id) { m_nIconId = id; }

 protected:
  std::int32_t m_nIconId = 0;
};

// Where the rows of a list are made: blocks of memory handed out in turn,
// each given back when the last row in it goes, so a long list makes and
// drops its rows without a call to the heap per row. Rows may outlive it.
class CVrtRowArena {
 public:
  CVrtRowArena() = default;
  CVrtRowArena(const CVrtRowArena&) = delete;
  CVrtRowArena& operator=(const CVrtRowArena&) = delete;
  ~CVrtRowArena();

  // Room for a row of that many bytes, or null for a row too big for a
  // block (it is then made on the heap).
  void* Take(std::size_t size);
  // A row's room back.
  static void Give(void* p);

 private:
  struct Block;
  Block* m_current = nullptr;
};

class CVrtRow : public CVrtObj {
 public:
  explicit CVrtRow(std::vector<vrt::list::Cell> cells) : CVrtRow(cells.data(), cells.size()) {}
  CVrtRow(const vrt::list::Cell* cells, std::size_t count);
  ~CVrtRow() override;

  // A row with its cells in the same block of memory as itself: what a
  // long list makes row after row.
  // A row with its cells in the same block of memory as itself (in the
  // arena's room when one is given): what a long list makes row after row.
  static std::unique_ptr<CVrtRow> Make(const vrt::list::Cell* cells, std::size_t count,
                                       CVrtRowArena* arena = nullptr);
  static std::unique_ptr<CVrtRow> Make(const std::vector<vrt::list::Cell>& cells, CVrtRowArena* arena = nullptr) {
    return Make(cells.data(), cells.size(), arena);
  }
  // A row goes back where it was made.
  static void operator delete(CVrtRow* p, std::destroying_delete_t);
  static void operator delete(void* p) { ::operator delete(p); }

  std::size_t Count() const { return m_count; }
  // The cell of a column (a copy); an empty null cell for a column beyond
  // the row.
  vrt::list::Cell At(std::size_t col) const;
  // The same cell read in place: its text stays valid as long as the row
  // and its column are not changed. Inline: a sort reads every row's cell.
  vrt::list::CellView View(std::size_t col) const {
    if (col >= m_count) return {};
    const Slot& s = Slots()[col];
    const std::uint8_t kind = Kinds()[col];
    vrt::list::CellView v;
    v.kind = static_cast<vrt::list::Cell::Kind>(kind & kKindMask);
    if (v.kind == vrt::list::Cell::Kind::Date)
      v.dateKey = s.value;
    else
      v.number = s.value;
    if (kind & kHasOther) {
      std::int64_t other = 0;
      std::memcpy(&other, m_data + s.off - sizeof other, sizeof other);
      (v.kind == vrt::list::Cell::Kind::Date ? v.number : v.dateKey) = other;
    }
    v.text = std::string_view(m_data + s.off, s.len);
    return v;
  }
  static const vrt::list::Cell& NullCell();
  // The text of a column as shown.
  std::string Text(std::size_t col) const { return std::string(TextView(col)); }
  std::string_view TextView(std::size_t col) const {
    return col < m_count ? std::string_view(m_data + Slots()[col].off, Slots()[col].len) : std::string_view();
  }
  // Its own text, for the list's texts on demand (stays valid as long as
  // the row and its column are not changed).
  const char* TextPtr(std::size_t col) const { return col < m_count ? m_data + Slots()[col].off : ""; }
  // Replaces the shown text of a column (a sheet's Apply updates its row).
  void SetText(std::size_t col, const std::string& text);
  // Replaces a column's value and shown text together, so the row sorts by
  // the new value (a column beyond the row is left alone).
  void SetCell(std::size_t col, vrt::list::Cell cell);

 private:
  // The cells are kept in one block: a slot per cell, a kind byte per
  // cell, then the texts, each ended by a NUL (a cell carrying both a
  // number and a date key keeps the second just before its text).
  struct Slot {
    std::int64_t value;  // the number, or the date key of a date cell
    std::uint32_t off;   // of the text in the block
    std::uint32_t len;
  };
  static constexpr std::uint8_t kKindMask = 0x7f, kHasOther = 0x80;
  const Slot* Slots() const { return reinterpret_cast<const Slot*>(m_data); }
  const std::uint8_t* Kinds() const { return reinterpret_cast<const std::uint8_t*>(m_data + m_count * sizeof(Slot)); }
  struct InPlace {};
  CVrtRow(InPlace, const vrt::list::Cell* cells, std::size_t count, char* data);
  // The bytes the cells take packed.
  static std::size_t PackedSize(const vrt::list::Cell* cells, std::size_t count);
  // Packs the cells into data (of PackedSize bytes).
  static void PackInto(const vrt::list::Cell* cells, std::size_t count, char* data);
  void Pack(const vrt::list::Cell* cells, std::size_t count);
  bool InlineData() const { return m_inline != 0; }

  std::uint32_t m_count : 30 = 0;
  std::uint32_t m_inline : 1 = 0;  // the cells follow the row in its own block
  std::uint32_t m_inArena : 1 = 0;  // made in an arena's room
  char* m_data = nullptr;
};

class CVrtDlgEntry {
 public:
  CVrtDlgEntry() = default;
  CVrtDlgEntry(const CVrtDlgEntry&) = delete;
  CVrtDlgEntry& operator=(const CVrtDlgEntry&) = delete;
  virtual ~CVrtDlgEntry() = default;

  // The object's name; null until set.
  const char* GetName() const { return m_pName ? m_pName->c_str() : nullptr; }
  void SetName(const char* name);

 protected:
  std::unique_ptr<std::string> m_pName;
};

class CVrtObjDlgEntry : public CVrtDlgEntry {
 public:
  CWnd* m_pPropDlg = nullptr;  // the open Properties dialog
  CWnd* m_pDlg2 = nullptr;     // the open second dialog (Rename)
};
