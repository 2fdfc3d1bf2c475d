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
// so a long list makes and drops its rows without a call to the heap per
// row. A block emptied of its rows is kept for the arena's next rows (a
// refreshed list is read into memory already at hand) until Trim or the
// arena's end. Rows may outlive it.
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
  // Frees the blocks kept empty: the room the last rows left and the new
  // ones did not take.
  void Trim();
  // Makes room for rows of that many bytes in all beforehand, in empty
  // blocks kept for them (a thread making rows for the arena then takes
  // memory the heap of this one has at hand).
  void Reserve(std::size_t bytes);
  // Of the room p last taken (taken bytes), only the first kept bytes are
  // used: the rest is handed out again. Room taken before another was
  // taken stays as it is.
  void Untake(void* p, std::size_t taken, std::size_t kept);
  // The bytes handed out since the arena was made.
  std::size_t Taken() const { return m_taken; }

 private:
  struct Block;
  // A new empty block of this arena's, or null when there is no memory.
  Block* NewBlock();
  Block* m_current = nullptr;
  std::vector<Block*> m_blocks;  // every block it made and still owns
  std::vector<Block*> m_spare;   // those emptied, for the next rows
  std::size_t m_taken = 0;
};

class CVrtRow : public CVrtObj {
 public:
  explicit CVrtRow(std::vector<vrt::list::Cell> cells) : CVrtRow(cells.data(), cells.size()) {}
  CVrtRow(const vrt::list::Cell* cells, std::size_t count);
  // The same from views of the cells (each text copied once, into the row).
  CVrtRow(const vrt::list::CellView* cells, std::size_t count);
  ~CVrtRow() override;

  // A row with its cells in the same block of memory as itself (in the
  // arena's room when one is given): what a long list makes row after row.
  static std::unique_ptr<CVrtRow> Make(const vrt::list::Cell* cells, std::size_t count,
                                       CVrtRowArena* arena = nullptr);
  // The same from views of the cells: each text is copied once, straight
  // into the row (it need only stay valid during the call).
  static std::unique_ptr<CVrtRow> MakeFromViews(const vrt::list::CellView* cells, std::size_t count,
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
    return m_wide ? ViewOf<WideSlot>(col) : ViewOf<NarrowSlot>(col);
  }
  static const vrt::list::Cell& NullCell();
  // The text of a column as shown.
  std::string Text(std::size_t col) const { return std::string(TextView(col)); }
  std::string_view TextView(std::size_t col) const {
    if (col >= m_count) return {};
    return m_wide ? TextOf<WideSlot>(col) : TextOf<NarrowSlot>(col);
  }
  // Its own text, for the list's texts on demand (stays valid as long as
  // the row and its column are not changed).
  const char* TextPtr(std::size_t col) const {
    if (col >= m_count) return "";
    return Data() + (m_wide ? Slots<WideSlot>()[col].off : Slots<NarrowSlot>()[col].off);
  }
  // A row written cell by cell straight into its own room in an arena,
  // for a kind that makes its cells from the answer itself (no views of
  // them first, no measuring): each cell's text is written at Text() and
  // the cell Put, or its text is copied with PutText; Finish gives the row.
  // The room is told beforehand: the bytes the texts may take at most
  // (their NULs aside) and the values the cells keep at most. A row of
  // more than Fits allows is made from views instead.
  class Writer {
   public:
    static bool Fits(std::size_t cells, std::size_t textBytes, std::size_t values);
    // Room for the row, taken from the arena (Fits must hold).
    Writer(CVrtRowArena& arena, std::size_t cells, std::size_t textBytes, std::size_t values);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Where the next cell's text goes.
    char* Text() const { return m_text; }
    // The next cell, its text written at Text() and ending at end; its
    // number and date key kept when they are not 0. Inline, as what
    // follows: a long answer writes several cells a row.
    void Put(vrt::list::Cell::Kind kind, std::int64_t number, std::int64_t dateKey, char* end) {
      auto& s = reinterpret_cast<NarrowSlot*>(m_data)[m_at++];
      s.off = static_cast<std::uint16_t>(m_text - m_data);
      s.value = static_cast<std::uint8_t>(m_valuesPut);
      std::uint8_t k = static_cast<std::uint8_t>(kind);
      if (number != 0) {
        std::memcpy(m_values + m_valuesPut++ * sizeof number, &number, sizeof number);
        k |= kHasNumber;
      }
      if (dateKey != 0) {
        std::memcpy(m_values + m_valuesPut++ * sizeof dateKey, &dateKey, sizeof dateKey);
        k |= kHasDateKey;
      }
      s.kind = k;
      *end = '\0';
      m_text = end + 1;
    }
    // The next cell, its text copied.
    void PutText(vrt::list::Cell::Kind kind, std::string_view text) {
      CopyText(m_text, text.data(), text.size());
      Put(kind, 0, 0, m_text + text.size());
    }
    // The row of the cells put (as many as were told).
    std::unique_ptr<CVrtRow> Finish();

   private:
    CVrtRowArena& m_arena;
    CVrtRow* m_row;
    char* m_data;
    char* m_values;
    char* m_text;
    std::size_t m_taken;
    std::uint32_t m_count;
    std::uint32_t m_at = 0;
    std::uint32_t m_valuesPut = 0;
  };

  // Replaces the shown text of a column (a sheet's Apply updates its row).
  void SetText(std::size_t col, const std::string& text);
  // Replaces a column's value and shown text together, so the row sorts by
  // the new value (a column beyond the row is left alone).
  void SetCell(std::size_t col, vrt::list::Cell cell);

 private:
  // The cells are kept in one block: a slot per cell and one more that
  // marks where the texts end, then (8-aligned) the values that are not 0,
  // then the texts, each ended by a NUL. A cell's text runs from its
  // slot's offset to the next slot's, less the NUL; its values, the number
  // before the date key, start at its slot's value index. A row whose
  // block is under 64 KiB and keeps at most 255 values has narrow slots.
  // (A row written cell by cell may leave room for values it did not keep
  // between its values and its texts.)
  template <class Off, class Index>
  struct Slot {
    Off off;        // of the text in the block
    Index value;    // index of the cell's first value
    std::uint8_t kind;  // Cell::Kind, and which values the cell carries
  };
  using NarrowSlot = Slot<std::uint16_t, std::uint8_t>;
  using WideSlot = Slot<std::uint32_t, std::uint32_t>;
  static constexpr std::uint8_t kKindMask = 0x3f, kHasNumber = 0x40, kHasDateKey = 0x80;
  // Where an inline row's block starts: at m_head, the row's last member.
  static constexpr std::size_t kHeadAt = 16;

  const char* Data() const { return m_inline ? reinterpret_cast<const char*>(this) + kHeadAt : m_heap; }
  template <class S>
  const S* Slots() const { return reinterpret_cast<const S*>(Data()); }
  template <class S>
  static std::size_t ValuesAt(std::size_t count) { return ((count + 1) * sizeof(S) + 7) / 8 * 8; }
  template <class S>
  std::string_view TextOf(std::size_t col) const {
    const S* s = Slots<S>() + col;
    return std::string_view(Data() + s->off, s[1].off - s->off - 1);
  }
  template <class S>
  vrt::list::CellView ViewOf(std::size_t col) const {
    const char* data = Data();
    const S* s = reinterpret_cast<const S*>(data) + col;
    const std::uint8_t kind = s->kind;
    vrt::list::CellView v;
    v.kind = static_cast<vrt::list::Cell::Kind>(kind & kKindMask);
    if (kind & (kHasNumber | kHasDateKey)) {
      const char* value = data + ValuesAt<S>(m_count) + std::size_t{s->value} * sizeof(std::int64_t);
      if (kind & kHasNumber) {
        std::memcpy(&v.number, value, sizeof v.number);
        value += sizeof v.number;
      }
      if (kind & kHasDateKey) std::memcpy(&v.dateKey, value, sizeof v.dateKey);
    }
    v.text = TextOf<S>(col);
    return v;
  }

  struct InPlace {};
  CVrtRow() = default;  // a Writer's, which fills it in
  // Copies n bytes: a cell's text is mostly short, and copied in place in a
  // few moves of fixed size (two that overlap) rather than by a call.
  static void CopyText(char* to, const char* from, std::size_t n) {
    const auto two = [&](auto word) {
      std::memcpy(&word, from, sizeof word);
      std::memcpy(to, &word, sizeof word);
      std::memcpy(&word, from + n - sizeof word, sizeof word);
      std::memcpy(to + n - sizeof word, &word, sizeof word);
    };
    if (n >= 16) {
      if (n > 32) {
        std::memcpy(to, from, n);
        return;
      }
      struct Sixteen {
        char b[16];
      };
      two(Sixteen{});
    } else if (n >= 8) {
      two(std::uint64_t{});
    } else if (n >= 4) {
      two(std::uint32_t{});
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  // How cells are packed: the slots, the values kept, the bytes in all.
  struct Packing {
    bool wide = false;
    std::size_t values = 0;
    std::size_t size = 0;
  };
  // C is a Cell or a CellView.
  template <class C>
  static std::unique_ptr<CVrtRow> MakeOf(const C* cells, std::size_t count, CVrtRowArena* arena);
  template <class C>
  static Packing Measure(const C* cells, std::size_t count);
  template <class C>
  CVrtRow(InPlace, const C* cells, std::size_t count, const Packing& p);
  // Packs the cells into data (of p.size bytes).
  template <class S, class C>
  static void PackInto(const C* cells, std::size_t count, std::size_t values, char* data);
  template <class C>
  static void PackInto(const C* cells, std::size_t count, const Packing& p, char* data);
  template <class C>
  void Pack(const C* cells, std::size_t count);
  // Writes the cell over column col's where it fits; false (nothing
  // changes) where it does not.
  template <class S>
  bool SetCellInPlace(std::size_t col, const vrt::list::Cell& cell);

  std::uint32_t m_count : 29 = 0;
  std::uint32_t m_wide : 1 = 0;     // the slots are WideSlot
  std::uint32_t m_inline : 1 = 0;   // the cells follow in the row's own block, from m_head on
  std::uint32_t m_inArena : 1 = 0;  // made in an arena's room
  // The block of the cells on the heap, or (inline) the room where the
  // block itself starts, which goes on past the end of the row.
  union {
    char* m_heap = nullptr;
    char m_head[sizeof(char*)];
  };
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
