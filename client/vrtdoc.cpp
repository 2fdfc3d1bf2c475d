#include "client/vrtdoc.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <system_error>
#include <unordered_map>

#include "client/msgrec.h"
#include "client/regcrit.h"
#include "client/rowpipe.h"
#include "session/datetime.h"
#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/trace.h"
#include "session/verb.h"

using namespace vrt;

namespace vrt::list {

namespace {

// The view of a date cell whose text was written at room, up to end.
void DateViewOf(const DateRecord& d, char* room, char* end, CellView& v) {
  *end = '\0';
  v.kind = Cell::Kind::Date;
  v.text = std::string_view(room, static_cast<std::size_t>(end - room));
  v.number = 0;
  v.dateKey = DateKeyOf(d);
}

}  // namespace

void TextRooms::NextChunk() {
  if (m_inUse == m_chunks.size()) m_chunks.push_back(std::make_unique<char[]>(kChunk));
  ++m_inUse;
  m_used = 0;
}

void DateTimeView(const DateRecord& d, const char* sep, CellView& v, char* room) {
  DateViewOf(d, room, NLPutDateTime(d, sep, room), v);
}

void ReadCellView(const RespRow& row, std::size_t j, CellFormat format, CellView& v, char* room) {
  // Each way sets every member of the view (a long list reads many cells).
  const void* value = j < row.count && row.values != nullptr ? row.values[j] : nullptr;
  std::int64_t number = 0;
  switch (value != nullptr ? row.types[j] : std::uint8_t{0xff}) {
    case kCellAggregate:
    case kCellText:
    case kCellTextExtra:
      v.kind = Cell::Kind::Text;
      v.number = v.dateKey = 0;
      // A "<1" column shows "<1" whatever the text says.
      v.text = format == CellFormat::DaysLt1 ? std::string_view("<1") : std::string_view(static_cast<const char*>(value));
      return;
    case kCellUnsigned:
      number = *static_cast<const std::uint32_t*>(value);
      break;
    case kCellSigned: {
      const auto s = static_cast<std::int32_t>(*static_cast<const std::uint32_t*>(value));
      // A column of unsigned numbers shows what the server meant, not a
      // negative number.
      number = format == CellFormat::Unsigned ? static_cast<std::int64_t>(static_cast<std::uint32_t>(s)) : s;
      break;
    }
    case kCellDate:
    case kCellTime: {
      const auto& d = *static_cast<const DateRecord*>(value);
      DateViewOf(d, room, row.types[j] == kCellTime ? NLPutTime(d, room) : NLPutDate(d, room), v);
      return;
    }
    case kCellDateTime:
      DateTimeView(*static_cast<const DateRecord*>(value), "  ", v, room);
      return;
    default:
      v = CellView();
      return;
  }
  // A number takes the column's form.
  v.kind = Cell::Kind::Number;
  v.number = number;
  v.dateKey = 0;
  // The decimal form written here, the padded one by PutNumberText.
  char* end = format == CellFormat::Days8 ? PutNumberText(format, number, room)
                                          : std::to_chars(room, room + kNumberTextMax, static_cast<long long>(number)).ptr;
  *end = '\0';
  v.text = std::string_view(room, static_cast<std::size_t>(end - room));
}

void AssignCell(const CellView& v, Cell& c) {
  c.kind = v.kind;
  c.number = v.number;
  c.dateKey = v.dateKey;
  // The cell's text keeps its room from row to row.
  c.text.assign(v.text);
}

void DateTimeCellInto(const DateRecord& d, const char* sep, Cell& c) {
  char room[kTextRoom];
  CellView v;
  DateTimeView(d, sep, v, room);
  AssignCell(v, c);
}

Cell DateTimeCell(const DateRecord& d, const char* sep) {
  Cell c;
  DateTimeCellInto(d, sep, c);
  return c;
}

void ReadCellInto(const RespRow& row, std::size_t j, CellFormat format, Cell& c) {
  char room[kTextRoom];
  CellView v;
  ReadCellView(row, j, format, v, room);
  AssignCell(v, c);
}

Cell ReadCell(const RespRow& row, std::size_t j, CellFormat format) {
  Cell c;
  ReadCellInto(row, j, format, c);
  return c;
}

}  // namespace vrt::list

namespace {

// The rows each kind's list query gave last (by its descriptor): a window
// opened again makes room for as many at once, instead of growing its row
// array step by step through memory fresh from the system.
std::size_t& LastRowCount(const list::KindDesc& kind) {
  static std::unordered_map<const list::KindDesc*, std::size_t> counts;
  return counts[&kind];
}

}  // namespace

std::size_t CVrtRowCallBack::s_apartAfter = 2048;

CVrtRowCallBack::CVrtRowCallBack(CVrtListDoc* owner) : m_pOwner(owner) {}

CVrtRowCallBack::~CVrtRowCallBack() = default;  // a pipe still open waits for its rows

void CVrtRowCallBack::RowsBegin(bool rowsStay) noexcept {
  m_rowsStay = rowsStay;
  m_noPipe = false;
  m_madeHere = 0;
  m_takenBefore = m_pOwner != nullptr ? m_pOwner->m_rowArena.Taken() : 0;
}

short CVrtRowCallBack::dataCallback(RespRow* row, std::intptr_t) {
  if (row == nullptr || m_pOwner == nullptr) return 0;
  if (m_pipe != nullptr) {
    m_pipe->Push(row);
    return 0;
  }
  if (m_rowsStay && !m_noPipe && m_madeHere >= s_apartAfter && m_pOwner->MakesRowsApart()) {
    CVrtListDoc* owner = m_pOwner;
    const std::size_t last = LastRowCount(owner->Desc());
    const std::size_t rest = last > m_madeHere ? last - m_madeHere : 0;
    // Room for as many rows as the last answer had, of the size of those
    // made so far, taken here: memory this thread's heap has at hand rather
    // than memory fresh from the system for the other's.
    const std::size_t perRow = (owner->m_rowArena.Taken() - m_takenBefore) / std::max<std::size_t>(m_madeHere, 1);
    try {
      owner->m_rowArena.Reserve(rest / 8 * 9 * perRow);
      m_pipe = std::make_unique<RowPipe>([owner](const RespRow& r) { return owner->Made(owner->MakeRow(r)); }, rest);
    } catch (const std::system_error&) {
      m_noPipe = true;  // no thread to be had: the rows are made here
    } catch (const std::bad_alloc&) {
      m_noPipe = true;  // nor the memory to start one
    }
    if (m_pipe != nullptr) {
      m_pipe->Push(row);
      return 0;
    }
  }
  ++m_madeHere;
  if (std::unique_ptr<CVrtRow> r = m_pOwner->Made(m_pOwner->MakeRow(*row))) {
    m_pOwner->m_rows.push_back(std::move(r));
  }
  return 0;
}

void CVrtRowCallBack::RowsEnd() noexcept {
  if (m_pipe == nullptr) return;
  std::exception_ptr failure;
  std::vector<std::unique_ptr<CVrtRow>> rows = m_pipe->Finish(failure);
  m_pipe.reset();
  try {
    auto& all = m_pOwner->m_rows;
    all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  } catch (...) {
    if (failure == nullptr) failure = std::current_exception();
  }
  if (failure != nullptr && m_failure == nullptr) m_failure = failure;
}

CVrtListDoc::CVrtListDoc(const list::KindDesc& kind)
    : m_pCallBack(std::make_unique<CVrtRowCallBack>(this)), m_kind(kind) {
  int n = 0;
  for (const list::CriterionDesc& c : m_kind.criteria) n = std::max(n, c.param);
  m_params.resize(static_cast<std::size_t>(n));
  m_paramValues.resize(static_cast<std::size_t>(n));
  m_pParams = m_params.empty() ? nullptr : m_params.data();
}

CVrtListDoc::~CVrtListDoc() { DeleteRows(); }

void CVrtListDoc::DeleteRows() {
  while (!m_rows.empty()) m_rows.pop_back();
  m_rowsNameIcons = false;
}

std::unique_ptr<CVrtRow> CVrtListDoc::Made(std::unique_ptr<CVrtRow> row) {
  // Noted while the row is at hand: the window learns it without reading
  // every row again.
  if (row != nullptr && row->GetIconId() != 0) m_rowsNameIcons = true;
  return row;
}

bool CVrtListDoc::HasRowNamed(const std::string& key) const {
  return std::any_of(m_rows.begin(), m_rows.end(),
                     [&](const std::unique_ptr<CVrtRow>& r) { return RowKey(*r) == key; });
}

void CVrtListDoc::SetCriteria() {
  for (const list::CriterionDesc& c : m_kind.criteria) {
    if (c.param <= 0) continue;
    const auto i = static_cast<std::size_t>(c.param - 1);
    m_params[i] = list::CriterionParamOf(c, m_paramValues[i]);
  }
}

std::unique_ptr<CVrtRow> CVrtListDoc::MakeRow(const RespRow& row) { return PackRow(ReadRowViews(row)); }

std::span<list::CellView> CVrtListDoc::ReadRowViews(const RespRow& row) {
  // The cells are read as views into the same few views row after row, so
  // a long list makes no cell of its own per row; the row packs them,
  // copying each text once.
  const std::size_t n = m_kind.columns.size();
  m_rowViews.resize(n);
  m_textRoom.Reset();
  for (std::size_t col = 0; col < n; ++col) ReadRowView(row, col, m_rowViews[col]);
  return {m_rowViews.data(), n};
}

void CVrtListDoc::ReadRowView(const RespRow& row, std::size_t col, list::CellView& view) {
  const list::ColumnDesc& d = m_kind.columns[col];
  const std::size_t j = d.field >= 0 ? static_cast<std::size_t>(d.field) : col;
  list::ReadCellView(row, j, d.format, view, TextRoom());
}

list::Cell& CVrtListDoc::RowCell(std::size_t col) {
  // Sized once, so a view taken of a cell before stays valid.
  if (m_rowCells.size() < m_kind.columns.size()) m_rowCells.resize(m_kind.columns.size());
  return m_rowCells[col];
}

void CVrtListDoc::ReadRowCell(const RespRow& row, std::size_t col, list::Cell& cell) {
  const list::ColumnDesc& d = m_kind.columns[col];
  const std::size_t j = d.field >= 0 ? static_cast<std::size_t>(d.field) : col;
  list::ReadCellInto(row, j, d.format, cell);
}

short CVrtListDoc::serverCmd() {
  const std::string method = std::string(m_kind.name) + "Doc::servercmd";
  m_bNothingMatched = false;
  SetCriteria();
  const QueryTemplate& q = GetQueryTemplate(m_kind.query);
  QueryOptions opt;
  // Nothing matched is an empty list here, not an error.
  opt.noMatch = m_kind.emptyOnNoMatch ? NoMatch::Empty : NoMatch::Fails;
  opt.emptyIds = m_kind.emptyMessageIds;
  opt.poolBlocks = 2;
  opt.nothingMatched = &m_bNothingMatched;
  std::size_t& last = LastRowCount(m_kind);
  if (m_rows.empty() && m_rows.capacity() < last) m_rows.reserve(last);
  const short rc = RunSingleQuery(method.c_str(), q.text, m_params,
                                  m_kind.fields != nullptr ? m_kind.fields : q.fields, m_pCallBack.get(), opt);
  last = m_rows.size();
  // The room of rows gone before this read and not taken again goes.
  m_rowArena.Trim();
  // A row made apart that failed fails the query as it would have here,
  // now that the answer is read to its end.
  if (std::exception_ptr failure = m_pCallBack->TakeFailure()) std::rethrow_exception(failure);
  return rc;
}

CVrtObjDlgEntry* CVrtListDoc::FindEntry(const std::string& name) const {
  const auto it = m_entryByName.find(name);
  return it != m_entryByName.end() ? it->second : nullptr;
}

void CVrtListDoc::AddEntry(CVrtObjDlgEntry* entry) {
  if (entry == nullptr || std::find(m_dlgEntries.begin(), m_dlgEntries.end(), entry) != m_dlgEntries.end()) return;
  m_dlgEntries.push_back(entry);
  // A second entry of a name is found only once the first has gone.
  if (entry->GetName() != nullptr) m_entryByName.try_emplace(entry->GetName(), entry);
}

void CVrtListDoc::RemoveEntry(CVrtObjDlgEntry* entry) {
  const auto at = std::find(m_dlgEntries.begin(), m_dlgEntries.end(), entry);
  if (at == m_dlgEntries.end()) return;
  m_dlgEntries.erase(at);
  if (entry->GetName() == nullptr) return;
  const auto it = m_entryByName.find(entry->GetName());
  if (it == m_entryByName.end() || it->second != entry) return;
  // The name now finds the next entry registered under it, if any.
  const auto next = std::find_if(m_dlgEntries.begin(), m_dlgEntries.end(), [&](const CVrtObjDlgEntry* e) {
    return e->GetName() != nullptr && it->first == e->GetName();
  });
  if (next != m_dlgEntries.end()) {
    it->second = *next;
  } else {
    m_entryByName.erase(it);
  }
}

std::unordered_set<const CVrtObjDlgEntry*> CVrtListDoc::ListedEntries() const {
  std::unordered_set<const CVrtObjDlgEntry*> listed;
  if (m_entryByName.empty()) return listed;
  std::unordered_set<const std::string*> names;  // the entries' names among the rows' keys
  for (const std::unique_ptr<CVrtRow>& r : m_rows) {
    const auto it = m_entryByName.find(RowKey(*r));
    if (it != m_entryByName.end() && names.insert(&it->first).second && names.size() == m_entryByName.size()) break;
  }
  // Every entry of a listed name is listed.
  for (const CVrtObjDlgEntry* e : m_dlgEntries) {
    if (e->GetName() == nullptr) continue;
    const auto it = m_entryByName.find(e->GetName());
    if (it != m_entryByName.end() && names.count(&it->first) != 0) listed.insert(e);
  }
  return listed;
}

CVrtObjDlgEntry* CVrtListDoc::JoinEntry(const std::string& key, EntrySlot slot, CWnd* dlg,
                                        const std::function<CVrtObjDlgEntry*()>& make) {
  CVrtObjDlgEntry* entry = FindEntry(key);
  if (entry == nullptr) {
    entry = make ? make() : new CVrtObjDlgEntry;
    if (entry->GetName() == nullptr) entry->SetName(key.c_str());
    AddEntry(entry);
  }
  entry->*slot = dlg;
  return entry;
}

void CVrtListDoc::LeaveEntry(const std::string& key, EntrySlot slot, CWnd* dlg) {
  CVrtObjDlgEntry* entry = FindEntry(key);
  if (entry == nullptr || entry->*slot != dlg) return;
  entry->*slot = nullptr;
  if (entry->m_pPropDlg == nullptr && entry->m_pDlg2 == nullptr) {
    RemoveEntry(entry);
    delete entry;
  }
}

void CVrtListDoc::AddOther(CWnd* dlg) {
  if (dlg != nullptr && std::find(m_others.begin(), m_others.end(), dlg) == m_others.end()) {
    m_others.push_back(dlg);
  }
}

void CVrtListDoc::RemoveOther(CWnd* dlg) {
  m_others.erase(std::remove(m_others.begin(), m_others.end(), dlg), m_others.end());
}
