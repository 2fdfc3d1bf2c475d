/*
 * Runs the event lists for client and administrative events with one document class and one view
 * class. An EventTwin carries what differs: the list description, the client flag and the command
 * ids. The document turns the Include window's criteria into query parameters and each reply row
 * into a list row, whose cell order the column tables, RowKey and StartFixedForms all rely on. The
 * view sends commands and keys on to the properties, Include and Delete windows. A row also has to
 * give its start back in fixed form later, so it keeps extra cells when the date key alone could
 * not.
 */
#include "kinds/sched/evview.h"

#include <cstdio>

#include "client/fieldchk.h"
#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "kinds/sched/evdlgs.h"
#include "kinds/sched/evprop.h"
#include "kinds/sched/schedview.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/datetime.h"

using namespace vrt::list;

namespace vrt::sched {

namespace {

// Columns stand in the order MakeRow writes its cells. Client rows have a sixth cell, the domain,
// with no column here: RowKey and the properties window use it. A column with sort command 0 and
// CompareRule::None, such as the actual start, cannot be sorted by.
constexpr ColumnDesc kBaeColumns[] = {
    {61505, 160, CellFormat::Text, CompareRule::DateKeyDesc, kBaeSortStart},
    {61506, 120, CellFormat::Text, CompareRule::None, 0},
    {61507, 120, CellFormat::Text, CompareRule::TextNoCase, kBaeSortName},
    {61508, 120, CellFormat::Text, CompareRule::TextNoCase, kBaeSortNode},
    {61509, 120, CellFormat::Text, CompareRule::None, 0},
};
constexpr ColumnDesc kAceColumns[] = {
    {61495, 160, CellFormat::Text, CompareRule::DateKeyDesc, kAceSortStart},
    {61496, 120, CellFormat::Text, CompareRule::None, 0},
    {61498, 120, CellFormat::Text, CompareRule::TextNoCase, kAceSortName},
    {61499, 120, CellFormat::Text, CompareRule::None, 0},
};

// "Yes" asks for the exceptions only (the second alternative).
constexpr ParamChoice kExceptions[] = {{"Yes", 2}};

// The number after the check is the query parameter the criterion fills, counted from 1.
// SetCriteria relies on 4 to 7 being the start and end bounds. The last figure of the status entry
// is the length of kExceptions.
constexpr CriterionDesc kBaeCriteria[] = {
    {kCritCsePd, kCheckInclude, 1, ParamRule::Checked},
    {kCritCseSched, kCheckInclude, 2, ParamRule::Checked},
    {kCritCseNode, kCheckInclude, 3, ParamRule::Checked},
    {kCritCseSDate, kCheckCritDate, 4, ParamRule::Checked},
    {kCritCseSTime, kCheckCritTime, 5, ParamRule::Checked},
    {kCritCseEDate, kCheckCritDate, 6, ParamRule::Checked},
    {kCritCseETime, kCheckCritTime, 7, ParamRule::Checked},
    {kCritCseStatus, kCheckNone, 8, ParamRule::Choice, kExceptions, 1},
};
// Keeps the client list's parameter numbers and skips 1 and 3, domain and node, so SetCriteria
// works for both twins unchanged.
constexpr CriterionDesc kAceCriteria[] = {
    {kCritCsaeSched, kCheckInclude, 2, ParamRule::Checked},
    {kCritCsaeSDate, kCheckCritDate, 4, ParamRule::Checked},
    {kCritCsaeSTime, kCheckCritTime, 5, ParamRule::Checked},
    {kCritCsaeEDate, kCheckCritDate, 6, ParamRule::Checked},
    {kCritCsaeETime, kCheckCritTime, 7, ParamRule::Checked},
    {kCritCsaeStatus, kCheckNone, 8, ParamRule::Choice, kExceptions, 1},
};

// Refresh appears under two ids, the list's own and 32947, and both have the same role. The sort
// commands are missing here because the column table names them.
constexpr CommandDesc kBaeCommands[] = {
    {kBaeOpen, CmdRole::Selection},         {kBaeDelete, CmdRole::Always},
    {kBaePrint, CmdRole::Print},            {33147, CmdRole::SelectAll},
    {33148, CmdRole::DeselectAll},          {kBaeInclude, CmdRole::Always},
    {kBaeRefresh, CmdRole::Refresh},        {32947, CmdRole::Refresh},
    {kBaeHelpGeneral, CmdRole::Help, 98708}, {kBaeHelpTask, CmdRole::Help, 98709},
};
constexpr CommandDesc kAceCommands[] = {
    {kAceOpen, CmdRole::Selection},         {kAceDelete, CmdRole::Always},
    {kAcePrint, CmdRole::Print},            {33147, CmdRole::SelectAll},
    {33148, CmdRole::DeselectAll},          {kAceInclude, CmdRole::Always},
    {kAceRefresh, CmdRole::Refresh},        {32947, CmdRole::Refresh},
    {kAceHelpGeneral, CmdRole::Help, 98704}, {kAceHelpTask, CmdRole::Help, 98705},
};

// Built on the first call and kept until the program ends, so the reference stays good. The values
// go by position, so their order matters as much as their number.
const KindDesc& CSBAEKind() {
  static const KindDesc k = SchedulingKind({"CVrtCSBAE", kSlotCSBAE, kBaeTemplate, kStrBaeTitle,
                                            vrt::QueryId::ClientEventList, kBaeColumns, kBaeCriteria, kBaeCommands,
                                            7003, kBaeIcon, kBaeOpen, kBaeDelete});
  return k;
}

const KindDesc& CSACEKind() {
  static const KindDesc k = SchedulingKind({"CVrtCSACE", kSlotCSACE, kAceTemplate, kStrAceTitle,
                                            vrt::QueryId::AdminEventList, kAceColumns, kAceCriteria, kAceCommands,
                                            8000, kAceIcon, kAceOpen, kAceDelete});
  return k;
}

// The view of a text cell (null when the value is absent).
CellView TextCellView(const RespRow& row, std::size_t j) {
  // An absent value leaves the cell as it was made, which is the null kind. MakeRow reads c.text
  // later, so the reply row must stay in place until the list row is finished.
  CellView c;
  if (const char* t = row.values != nullptr ? row.Text(j) : nullptr) {
    c.kind = Cell::Kind::Text;
    c.text = t;
  }
  return c;
}

const DateRecord* DateOf(const RespRow& row, std::size_t j) { return row.values != nullptr ? row.Date(j) : nullptr; }

CellView PlainCellView(std::string_view text) {
  CellView c;
  c.kind = Cell::Kind::Text;
  c.text = text;
  return c;
}

// The view of a start, its date and time joined by one blank, written at
// room; null without a date.
CellView StartView(const DateRecord* d, char* room) {
  // The text lies in the caller's room, which has to last as long as the cell is used.
  CellView c;
  if (d != nullptr) DateTimeView(*d, " ", c, room);
  return c;
}

// The actual start likewise, a blank without a date.
CellView ActualView(const DateRecord* d, char* room) { return d != nullptr ? StartView(d, room) : PlainCellView(" "); }

// Whether a date's date key gives it back whole (DateOfKey) for its fixed
// forms: every number of its but the year of at most two digits.
bool KeyKeepsDate(const DateRecord& d) {
  // A second or month of 99 passes, 100 does not. MakeRow then stores the fixed forms in the row
  // itself, so StartFixedForms need not go through the key.
  return d.month <= 99 && d.day <= 99 && d.hour <= 99 && d.minute <= 99 && d.second <= 99;
}

// Two digits of v % 100 at out.
char* Two(char* out, unsigned v) {
  // Gives 7 as "07" and cuts 123 to "23". It writes no end mark and returns the place after the
  // digits, so calls can be chained.
  v %= 100u;
  out[0] = static_cast<char>('0' + v / 10u);
  out[1] = static_cast<char>('0' + v % 10u);
  return out + 2;
}

// "MM/DD/YYYY" into room (11 bytes); its length.
std::size_t FixedDateInto(const DateRecord& d, char* room) {
  // The year is cut to four digits and written as two pairs: 2024 gives 20 and 24, and year 12
  // comes out as "0012". The length is therefore 10 whatever the date holds, plus the end mark.
  const unsigned year = static_cast<unsigned>(dtYear(d)) % 10000u;
  char* p = Two(room, d.month);
  *p++ = '/';
  p = Two(p, d.day);
  *p++ = '/';
  p = Two(Two(p, year / 100u), year % 100u);
  *p = '\0';
  return static_cast<std::size_t>(p - room);
}

// "HH:MM:SS " into room (10 bytes); its length.
std::size_t FixedTimeInto(const DateRecord& d, char* room) {
  // Nine characters and the end mark, as in "08:30:00 ". The closing blank is part of the form:
  // the properties query strips it from the value and puts it back after it.
  char* p = Two(room, d.hour);
  *p++ = ':';
  p = Two(p, d.minute);
  *p++ = ':';
  p = Two(p, d.second);
  *p++ = ' ';
  *p = '\0';
  return static_cast<std::size_t>(p - room);
}

}  // namespace

const EventTwin& CSBAETwin() {
  static const EventTwin t{CSBAEKind(), true, kBaeOpen, kBaeDelete, kBaeInclude};
  return t;
}

const EventTwin& CSACETwin() {
  static const EventTwin t{CSACEKind(), false, kAceOpen, kAceDelete, kAceInclude};
  return t;
}

std::string FixedDate(const DateRecord& d) {
  char room[16];
  return std::string(room, FixedDateInto(d, room));
}

std::string FixedTime(const DateRecord& d) {
  char room[16];
  return std::string(room, FixedTimeInto(d, room));
}

// Gives the start's date and time as the query wants them, from the row's extra cells if it has
// them and from the date key otherwise. Both are empty when the row has no start date.
void StartFixedForms(const CVrtRow& row, bool client, std::string& date, std::string& time) {
  const std::size_t kept = client ? kBaeFixedDate : kAceFixedDate;
  // kept is the place of the first extra cell. A client row has 6 cells, or 8 with the fixed
  // forms, so the larger count shows that they are there.
  if (row.Count() > kept) {
    date = row.Text(kept);
    time = row.Text(kept + 1);
    return;
  }
  const CellView start = row.View(kEvColStart);
  if (start.kind != Cell::Kind::Date) {
    date.clear();
    time.clear();
    return;
  }
  // Reaching this point means MakeRow found that the key keeps every number of the date, so
  // nothing is lost on the way back.
  const DateRecord d = DateOfKey(start.dateKey);
  date = FixedDate(d);
  time = FixedTime(d);
}

}  // namespace vrt::sched

using namespace vrt::sched;

// ---- the document ---------------------------------------------------------------

CVrtEventDoc::CVrtEventDoc(const EventTwin& twin) : CVrtListDoc(twin.kind), m_twin(twin) {}

// Adjusts the parameters after the base class has run, so the base call has to come first.
void CVrtEventDoc::SetCriteria() {
  CVrtListDoc::SetCriteria();
  // Parameters 4 to 7: the begin and end dates and times. A bound that is
  // "*" (or was no date or time and read as "*") leaves all four out.
  bool any = false;
  // Parameters 4 to 7 are elements 3 to 6, and the size test covers a shorter list. One open bound
  // drops all four: a begin date of 01/01/2024 with "*" as the end date sends no time limit at
  // all.
  for (std::size_t i = 3; i < 7 && i < m_params.size(); ++i) {
    const char* v = m_params[i].value;
    any = any || v == nullptr || std::string(v) == "*";
  }
  if (!any) return;
  for (std::size_t i = 3; i < 7 && i < m_params.size(); ++i) m_params[i] = vrt::CmdParam{0, nullptr};
}

// Makes the list row from one reply row. The cells are start, actual start, schedule, node
// (client), status, domain (client), then the fixed date and time if needed. Both ways of building
// below must keep this order.
std::unique_ptr<CVrtRow> CVrtEventDoc::MakeRow(const vrt::RespRow& row) {
  // Fields: 815 scheduled start, 816 actual start, 800 schedule, 700 node,
  // 818 status (and 500 domain for client events).
  const DateRecord* start = DateOf(row, 0);
  const DateRecord* actual = DateOf(row, 1);
  // Set for a start that has a number of three digits or more besides its year; such a row gets
  // two more cells.
  const bool keepFixed = start != nullptr && !KeyKeepsDate(*start);
  // Schedule, node, status and domain; a client event's all, an
  // administrative event's schedule and status.
  const CellView texts[] = {TextCellView(row, 2), m_twin.client ? TextCellView(row, 3) : CellView(),
                            TextCellView(row, 4), m_twin.client ? TextCellView(row, 5) : CellView()};
  // Must equal the number of cells written below: 6 or 4, and two more with the fixed forms, so 8
  // at most, the size of the array further down.
  const std::size_t count = (m_twin.client ? 6 : 4) + (keepFixed ? 2 : 0);
  // The dates' texts in their rooms, the fixed forms in rooms of 16.
  std::size_t textBytes = 2 * kTextRoom + (keepFixed ? 32 : 0);
  for (const CellView& t : texts) textBytes += t.text.size();
  // The size is tested before the writer is made, as the writer takes its cell count and text
  // bytes at the start.
  if (!CVrtRow::Writer::Fits(count, textBytes, 2)) {
    // Texts of a size no list shows: the row made of views.
    char startRoom[kTextRoom], actualRoom[kTextRoom], dateRoom[16], timeRoom[16];
    // The rooms are local, and the cells are handed over before they go out of scope. An actual
    // start that is absent becomes a blank, while an absent scheduled start stays null.
    CellView cells[8] = {StartView(start, startRoom), ActualView(actual, actualRoom), texts[0]};
    std::size_t n = 3;
    if (m_twin.client) cells[n++] = texts[1];
    cells[n++] = texts[2];
    if (m_twin.client) cells[n++] = texts[3];
    if (keepFixed) {
      cells[n++] = PlainCellView(std::string_view(dateRoom, FixedDateInto(*start, dateRoom)));
      cells[n++] = PlainCellView(std::string_view(timeRoom, FixedTimeInto(*start, timeRoom)));
    }
    return CVrtRow::MakeFromViews(cells, n, &m_rowArena);
  }
  // The row written cell by cell, each text once, straight into it.
  CVrtRow::Writer w(m_rowArena, count, textBytes, 2);
  // An absent start still writes a cell; leaving it out would move every later cell one column to
  // the left.
  if (start != nullptr) {
    PutDateTime(w, *start, " ");
  } else {
    w.PutText(Cell::Kind::Null, {});
  }
  if (actual != nullptr) {
    PutDateTime(w, *actual, " ");
  } else {
    w.PutText(Cell::Kind::Text, " ");
  }
  w.PutText(texts[0].kind, texts[0].text);
  if (m_twin.client) w.PutText(texts[1].kind, texts[1].text);
  w.PutText(texts[2].kind, texts[2].text);
  if (m_twin.client) w.PutText(texts[3].kind, texts[3].text);
  if (keepFixed) {
    // The text is written straight at the writer's current place, and Put is told where it ends.
    // The two forms need 11 and 10 bytes with their end marks, well inside the 32 counted for them
    // above.
    w.Put(Cell::Kind::Text, 0, 0, w.Text() + FixedDateInto(*start, w.Text()));
    w.Put(Cell::Kind::Text, 0, 0, w.Text() + FixedTimeInto(*start, w.Text()));
  }
  return w.Finish();
}

// The key under which the properties window is registered, so two rows with equal keys would share
// one window. The schedule name alone is not enough, since a schedule has an event for each start,
// and for client events one for each node too.
std::string CVrtEventDoc::RowKey(const CVrtRow& row) const {
  if (m_twin.client) {
    return row.Text(kBaeDomain) + ":" + row.Text(kEvColName) + ":" + row.Text(kBaeColNode) + ":" +
           row.Text(kEvColStart);
  }
  return row.Text(kEvColName) + ":" + row.Text(kEvColStart);
}

// ---- the view -------------------------------------------------------------------

CVrtEventView::CVrtEventView(const EventTwin& twin) : CVrtListView(twin.kind), m_twin(twin) {}

// Null without a document or with one of another class; callers test for it.
CVrtEventDoc* CVrtEventView::GetEventDoc() const { return dynamic_cast<CVrtEventDoc*>(GetDocument()); }

// Compares with the twin's ids instead of fixed ones, so one method serves both lists. Ids that
// match none of the three are ignored.
void CVrtEventView::OnKindCommand(UINT id) {
  if (id == m_twin.cmdOpen) {
    OpenEntryDialogs(EntryDlg::Props);
  } else if (id == m_twin.cmdDelete) {
    OnFileDel();
  } else if (id == m_twin.cmdInclude) {
    OnViewInclude();
  }
}

// Properties is the one kind of entry window an event has; other kinds give null. The result is
// also null when the event is no longer there.
CWnd* CVrtEventView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return OpenEventPropDlg(this, row, item);
}

void CVrtEventView::OnViewInclude() {
  CWaitCursor wait;
  // RaiseIncludeDlg comes second, so it is not called without a document; true from it means that
  // no new window is to be made.
  if (GetEventDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CEventIncludeDlg(this));
}

// Keeps to one Delete window per document: one that is open is shown and brought to the front. The
// selection plays no part, as events are deleted by date.
void CVrtEventView::OnFileDel() {
  CWaitCursor wait;
  CVrtEventDoc* doc = GetEventDoc();
  if (doc == nullptr) return;
  if (doc->m_pDelDlg != nullptr && doc->m_pDelDlg->GetSafeHwnd() != nullptr) {
    doc->m_pDelDlg->ShowWindow(SW_SHOW);
    doc->m_pDelDlg->BringWindowToTop();
    return;
  }
  auto* dlg = new CEventDelDlg(this);
  // No window handle means that creation failed, so the object is deleted here, before anything is
  // shown.
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return;
  }
  dlg->ShowWindow(SW_SHOW);
}

// Catches Delete and Enter before the list control gets them; TRUE ends the handling of the key.
// Other messages go on to the base class.
BOOL CVrtEventView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && m_listCtrl.GetSafeHwnd() != nullptr) {
    if (pMsg->wParam == VK_DELETE) {
      OnFileDel();
      return TRUE;
    }
    // Enter opens the selected events; without a selection it does nothing.
    if (pMsg->wParam == VK_RETURN) {
      // Posted rather than sent, so the windows open after this key message is done. The high word
      // 0 makes it look like a menu choice.
      if (m_listCtrl.GetSelectedCount() > 0) PostMessage(WM_COMMAND, MAKEWPARAM(m_twin.cmdOpen, 0), 0);
      return TRUE;
    }
  }
  return CVrtListView::PreTranslateMessage(pMsg);
}

// The Delete window was made with this view, so it is closed along with it. SendMessage waits
// until the close has been handled before the view goes on.
void CVrtEventView::OnDestroyKind() {
  CVrtEventDoc* doc = GetEventDoc();
  if (doc != nullptr && doc->m_pDelDlg != nullptr && doc->m_pDelDlg->GetSafeHwnd() != nullptr) {
    doc->m_pDelDlg->SendMessage(WM_CLOSE);
  }
}
