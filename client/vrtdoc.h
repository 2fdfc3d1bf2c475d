// Documents of the list windows.
//
// CVrtDoc is the base of every document (never loaded or saved).
// CVrtListDoc is the object document every kind uses: it runs the kind's
// list query with the parameters its criteria give, keeps the rows in the
// order the server sent them, and holds the registry of open dialogs
// (`m_dlgEntries` by object name, `m_others`, `m_pIncludeDlg`).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "client/conv.h"
#include "client/kindbase.h"
#include "client/onequery.h"
#include "client/vrtobj.h"
#include "platform/docview.h"
#include "session/datetime.h"
#include "session/nlmsg.h"

namespace vrt {
class RowPipe;
}

class CWnd;
class CVrtListDoc;

namespace vrt::list {
// Room a formatted text of a cell fits in, with its NUL: a number, a date
// and time.
inline constexpr std::size_t kTextRoom = 64;
// Rooms for the formatted texts of the row being made: taken in turn, all
// given back at once (Reset) before the next row; taking one never moves
// those already taken.
class TextRooms {
 public:
  char* Take() {
    if (m_inUse == 0 || m_used + kTextRoom > kChunk) NextChunk();
    char* p = m_chunks[m_inUse - 1].get() + m_used;
    m_used += kTextRoom;
    return p;
  }
  // The first chunk stays taken from: a row's rooms usually fit in it.
  void Reset() {
    m_inUse = m_chunks.empty() ? 0 : 1;
    m_used = 0;
  }

 private:
  static constexpr std::size_t kChunk = 4096;
  void NextChunk();
  std::vector<std::unique_ptr<char[]>> m_chunks;  // kept from row to row
  std::size_t m_inUse = 0;                        // chunks taken from
  std::size_t m_used = 0;                         // bytes taken of the last
};
}  // namespace vrt::list

class CVrtDoc : public CDocument {
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument() ? TRUE : FALSE; }
  void Serialize(CArchive&) override {}
};

// Turns each response row into a row of the owning document. Past the
// first rows of a long answer, a document that makes its rows apart
// (MakesRowsApart) has them made on a thread of their own while the answer
// is read on; they join its rows, in order, when the answer is read, and
// what the making of a row threw is kept for the query (TakeFailure).
class CVrtRowCallBack : public vrt::CVrtCallBack {
 public:
  explicit CVrtRowCallBack(CVrtListDoc* owner);
  ~CVrtRowCallBack() override;
  short dataCallback(vrt::RespRow* row, std::intptr_t user) override;
  void RowsBegin(bool rowsStay) noexcept override;
  void RowsEnd() noexcept override;
  // What the making of a row apart threw in the last answer, once; or null.
  std::exception_ptr TakeFailure() { return std::exchange(m_failure, nullptr); }

  // The rows of an answer made in place before the rest are made apart
  // (tests lower it to see short answers take that road).
  static std::size_t s_apartAfter;

  CVrtListDoc* m_pOwner;

 private:
  bool m_rowsStay = false;
  bool m_noPipe = false;     // no thread could be had for this answer
  std::size_t m_madeHere = 0;
  std::size_t m_takenBefore = 0;  // the row arena's bytes handed out before the answer
  std::unique_ptr<vrt::RowPipe> m_pipe;
  std::exception_ptr m_failure;
};

class CVrtListDoc : public CVrtDoc {
 public:
  explicit CVrtListDoc(const vrt::list::KindDesc& kind);
  ~CVrtListDoc() override;

  const vrt::list::KindDesc& Desc() const { return m_kind; }

  // The list query: criteria, expansion, sending, reading. 0, or 8 with
  // the messages recorded. A query that matched nothing gives 0 and no rows
  // for a kind with emptyOnNoMatch; for the others 8 (the server's message
  // is recorded). Rows are appended: callers empty m_rows first.
  virtual short serverCmd();
  // Fills m_params from the remembered criteria (run by every query).
  virtual void SetCriteria();
  // One row from a response row; the default reads one cell per column
  // with ReadRowView.
  virtual std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row);
  // Whether MakeRow may run on a thread of its own while the answer is
  // read: true of a kind whose rows are made from the response row and the
  // kind's description alone, touching no state but the document's own
  // room for making rows (its row arena and the scratch of MakeRow). The
  // default: what the descriptor says (makesRowsApart).
  virtual bool MakesRowsApart() const { return m_kind.makesRowsApart; }
  // The cell of a column as MakeRow packs it: a view valid while the row is
  // made, whose text lies in the answer's memory or in the document's room
  // for the row's formatted texts (TextRoom), so each text is copied once,
  // into the packed row. The default reads the column's field in its format
  // (ReadCellView). A kind whose cell is easier made whole reads it into a
  // cell kept for its column (ReadRowViewByCell).
  virtual void ReadRowView(const vrt::RespRow& row, std::size_t col, vrt::list::CellView& view);
  // The default cell of a column as a whole cell (into a cell that may hold
  // the previous row's): the column's field in its format (ReadCellInto).
  void ReadRowCell(const vrt::RespRow& row, std::size_t col, vrt::list::Cell& cell);
  // MakeRow's two steps: the views of a row's cells, one per column by
  // ReadRowView (valid until the next row is read), and the row packed of
  // views (a kind may change a view in between).
  std::span<vrt::list::CellView> ReadRowViews(const vrt::RespRow& row);
  std::unique_ptr<CVrtRow> PackRow(std::span<const vrt::list::CellView> views) {
    return CVrtRow::MakeFromViews(views.data(), views.size(), &m_rowArena);
  }

  // Whether the last query's failure was "nothing matched".
  bool LastNothingMatched() const { return m_bNothingMatched; }

  // Deletes every row, last first.
  void DeleteRows();
  // Whether a row made since the rows were last deleted names an icon of
  // its own; while none does, every row shows the kind's icon.
  bool RowsNameIcons() const { return m_rowsNameIcons; }
  // The row at an index, or null.
  CVrtRow* Row(std::size_t i) const { return i < m_rows.size() ? m_rows[i].get() : nullptr; }
  // The name the open-dialog registry knows a row by: column 0 (a kind
  // whose objects are named by two columns joins them here, and says so in
  // NamedByFirstColumn).
  virtual std::string RowKey(const CVrtRow& row) const { return row.Text(0); }
  // The names of a row's object, each as the server gave it, in the order
  // its commands take them: column 0 (a kind whose objects are named by
  // several columns lists them, and says so in NamedByFirstColumn). A
  // command is built from these, never from the key, whose parts may hold
  // the ":" that joins them.
  virtual std::vector<std::string> RowNames(const CVrtRow& row) const { return {row.Text(0)}; }
  // Whether RowKey and RowNames name every row by the text of its first
  // column alone, as they do unless a kind gives its own: a kind that
  // gives either says false. (A Delete dialog of many rows then lists
  // their texts without asking for their names one by one.)
  virtual bool NamedByFirstColumn() const { return true; }
  // Whether a row of that key is listed (case counts).
  bool HasRowNamed(const std::string& key) const;

  // ---- the open-dialog registry ------------------------------------------
  // The entry of an object name (case counts), or null: looked up by name
  // in an index kept with the entries.
  CVrtObjDlgEntry* FindEntry(const std::string& name) const;
  // Dialogs register and remove their entries themselves; the document
  // does not own them. An entry is named before it is registered and keeps
  // its name while it is.
  void AddEntry(CVrtObjDlgEntry* entry);
  void RemoveEntry(CVrtObjDlgEntry* entry);
  // The registered entries whose object is listed: the rows are walked
  // once, each row's key looked up among the entries' names (none are
  // walked while no entry is registered).
  std::unordered_set<const CVrtObjDlgEntry*> ListedEntries() const;
  // A dialog of a row: puts dlg into the slot (&CVrtObjDlgEntry::m_pPropDlg
  // or &CVrtObjDlgEntry::m_pDlg2) of the entry named key, which is made with
  // make (default: a plain entry of that name) and registered when there is
  // none.
  using EntrySlot = CWnd* CVrtObjDlgEntry::*;
  CVrtObjDlgEntry* JoinEntry(const std::string& key, EntrySlot slot, CWnd* dlg,
                             const std::function<CVrtObjDlgEntry*()>& make = {});
  // Takes dlg out of its slot of the entry named key; the entry is removed
  // and deleted when it holds no dialog any more.
  void LeaveEntry(const std::string& key, EntrySlot slot, CWnd* dlg);
  void AddOther(CWnd* dlg);
  void RemoveOther(CWnd* dlg);

  std::vector<vrt::CmdParam> m_params;
  vrt::CmdParam* m_pParams = nullptr;
  std::unique_ptr<CVrtRowCallBack> m_pCallBack;
  std::vector<std::unique_ptr<CVrtRow>> m_rows;
  CVrtRowArena m_rowArena;  // where MakeRow makes the rows
  std::vector<CVrtObjDlgEntry*> m_dlgEntries;  // in the order registered
  std::vector<CWnd*> m_others;
  CWnd* m_pIncludeDlg = nullptr;

 protected:
  const vrt::list::KindDesc& m_kind;
  std::vector<std::string> m_paramValues;  // the texts m_params point at
  bool m_bNothingMatched = false;

  // Room for one formatted text of the row being made (kTextRoom bytes).
  char* TextRoom() { return m_textRoom.Take(); }
  // The view of a column's cell made whole by read(cell), into a cell kept
  // for the column.
  template <class Read>
  void ReadRowViewByCell(std::size_t col, vrt::list::CellView& view, Read&& read) {
    vrt::list::Cell& cell = RowCell(col);
    read(cell);
    view = cell;
  }

 private:
  vrt::list::Cell& RowCell(std::size_t col);
  std::vector<vrt::list::Cell> m_rowCells;      // cells read by ReadRowViewByCell, used again row after row
  std::vector<vrt::list::CellView> m_rowViews;  // MakeRow's views, likewise
  vrt::list::TextRooms m_textRoom;
  // A row just made, noted (RowsNameIcons): by whichever thread makes the
  // rows, one at a time.
  std::unique_ptr<CVrtRow> Made(std::unique_ptr<CVrtRow> row);
  bool m_rowsNameIcons = false;
  // The first registered entry of each name among m_dlgEntries.
  std::unordered_map<std::string, CVrtObjDlgEntry*> m_entryByName;
  friend class CVrtRowCallBack;
};

namespace vrt::list {
// A cell from position j of a response row, shown in the given format.
Cell ReadCell(const RespRow& row, std::size_t j, CellFormat format);
// The same into a cell given (its text's room is used again).
void ReadCellInto(const RespRow& row, std::size_t j, CellFormat format, Cell& cell);
// A date cell of a full date and time: the date and the time by the message
// library's formats, joined by sep (ReadCell joins them by two blanks).
Cell DateTimeCell(const DateRecord& d, const char* sep);
void DateTimeCellInto(const DateRecord& d, const char* sep, Cell& cell);
// The same cells as views: a text the row holds is viewed where it is, a
// text formatted for the cell is written into room (kTextRoom bytes).
void ReadCellView(const RespRow& row, std::size_t j, CellFormat format, CellView& view, char* room);
void DateTimeView(const DateRecord& d, const char* sep, CellView& view, char* room);
// A date's key: yyyymmddhhmmss, the year as long as it is.
inline std::int64_t DateKeyOf(const DateRecord& d) {
  return ((static_cast<std::int64_t>(dtYear(d)) * 100 + d.month) * 100 + d.day) * 1000000 +
         (d.hour * 100 + d.minute) * 100 + d.second;
}
// The date of a key, whole for a date whose numbers but the year are of at
// most two digits.
inline DateRecord DateOfKey(std::int64_t key) {
  DateRecord d{};
  d.second = static_cast<std::uint8_t>(key % 100);
  d.minute = static_cast<std::uint8_t>((key /= 100) % 100);
  d.hour = static_cast<std::uint8_t>((key /= 100) % 100);
  d.day = static_cast<std::uint8_t>((key /= 100) % 100);
  d.month = static_cast<std::uint8_t>((key /= 100) % 100);
  dtSetYear(d, static_cast<std::uint16_t>(key / 100));
  return d;
}
// The same date cell put by a row writer, its text written in the writer's
// room (kTextRoom bytes of it).
inline void PutDateTime(CVrtRow::Writer& w, const DateRecord& d, const char* sep) {
  w.Put(Cell::Kind::Date, 0, DateKeyOf(d), NLPutDateTime(d, sep, w.Text()));
}
// The cell at j as ReadCellView reads it, put by a row writer: a text the
// answer holds copied, one formatted for the cell written in place (the
// writer's room holds kTextRoom bytes for it, or the answer's text).
inline void PutCell(CVrtRow::Writer& w, const RespRow& row, std::size_t j, CellFormat format) {
  CellView v;
  ReadCellView(row, j, format, v, w.Text());
  if (v.text.data() == w.Text()) {
    w.Put(v.kind, v.number, v.dateKey, w.Text() + v.text.size());
  } else {
    w.PutText(v.kind, v.text);
  }
}
// A cell of a view (its text copied into the cell's own).
void AssignCell(const CellView& view, Cell& cell);
}  // namespace vrt::list
