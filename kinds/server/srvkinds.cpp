/*
 * Defines the server's process, session, activity log and volume history lists as constant tables,
 * and the document and view classes that run them. ServerList and WithTables join the tables into
 * one KindDesc for a list, built on first use and shared by its document and view. The documents
 * turn answer rows into cell views or packed rows; the views route menu commands to dialogs and
 * refresh the list afterwards where needed. Volume history has two descriptors, chosen by server
 * level when the document and the view are constructed. RegisterServerKinds ties each pair of
 * classes to its slot and must run before the lists can be opened.
 */
#include "kinds/server/srvkinds.h"

#include <cstring>

#include "client/convsess.h"
#include "client/mainfrm.h"
#include "client/msgrec.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "client/vrtapp.h"
#include "kinds/server/srvdlgs.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt::list;

namespace vrt::server {

namespace {

constexpr ColumnAlign L = ColumnAlign::Left;

// ---- processes ------------------------------------------------------------------------

// The process number sorts ascending and prints in its header's width;
// the status does not sort.
constexpr ColumnDesc kProcColumns[] = {
    {59149, 150, CellFormat::Unsigned, CompareRule::NumberAsc, kCmdProcSortNumber, 0, -1, L, true},
    // "Restore Storage Pool" whole.
    {59150, 130, CellFormat::Text, CompareRule::TextNoCase, kCmdProcSortDesc, 0, -1, L},
    {59151, 650, CellFormat::Text, CompareRule::None, 0, 0, -1, L},
};
// "proc_num" -> @1: a number, or "*" for all.
constexpr CriterionDesc kProcCriteria[] = {{kCritProcNum, kCheckNumOrStar, 1, ParamRule::StarBlank}};
// Each entry pairs a command with the role that decides how it is treated. Help entries also carry
// 0x10000 plus the command id, the usual MFC form of a command's help context.
constexpr CommandDesc kProcCommands[] = {
    {kCmdProcPrint, CmdRole::Print},
    {kCmdProcCancel, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdProcInclude, CmdRole::Always},
    {kCmdProcRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdProcHelpGeneral, CmdRole::Help, 0x10000 + kCmdProcHelpGeneral},
    {kCmdProcHelpTask, CmdRole::Help, 0x10000 + kCmdProcHelpTask},
};
// No process at all, or none of that number.
constexpr const char* kProcEmptyIds[] = {"KWR0942E", "KWR0944E"};

// ---- sessions -------------------------------------------------------------------------

// The wait time and the byte counts sort by their unit, then largest first.
constexpr ColumnDesc kSessColumns[] = {
    {61191, 120, CellFormat::Unsigned, CompareRule::NumberDesc, 32849, 0, -1, L, true},
    {59394, 100, CellFormat::Text, CompareRule::TextNoCase, 32853, 0, -1, L},
    {59142, 100, CellFormat::Text, CompareRule::TextNoCase, 32856, 0, -1, L},
    {59143, 100, CellFormat::Text, CompareRule::UnitDesc, 32859, 0, -1, L},
    {59144, 100, CellFormat::Unsigned, CompareRule::UnitDesc, 32863, 0, -1, L},
    {59154, 100, CellFormat::Unsigned, CompareRule::UnitDesc, 32866, 0, -1, L},
    {59145, 100, CellFormat::Text, CompareRule::TextNoCase, 32870, 0, -1, L},
    {59146, 100, CellFormat::Text, CompareRule::TextNoCase, 32874, 0, -1, L},
    {59147, 100, CellFormat::Text, CompareRule::TextNoCase, 32878, 0, -1, L},
    {59148, 100, CellFormat::Text, CompareRule::TextNoCase, 32881, 0, 14, L},  // the user name follows five numbers
};
constexpr CriterionDesc kSessCriteria[] = {{kCritSessNum, kCheckNumOrStar, 1, ParamRule::StarBlank}};
// Cancelling all sessions concerns no particular row, so its role is Always, while the plain
// cancel is tied to a selection.
constexpr CommandDesc kSessCommands[] = {
    {kCmdSessCancelAll, CmdRole::Always},
    {kCmdSessPrint, CmdRole::Print},
    {kCmdSessCancel, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdSessInclude, CmdRole::Always},
    {kCmdSessRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdSessHelpGeneral, CmdRole::Help, 0x10000 + kCmdSessHelpGeneral},
    {kCmdSessHelpTask, CmdRole::Help, 0x10000 + kCmdSessHelpTask},
};
// Shared by the session, activity log and volume history lists; the process list has its own pair
// of ids.
constexpr const char* kNoMatchIds[] = {"KWR2034E"};

// ---- activity log ---------------------------------------------------------------------

constexpr ColumnDesc kALogColumns[] = {
    {61446, 150, CellFormat::Text, CompareRule::DateKeyDesc, kCmdALogSortDate, 0, -1, L},
    {61447, 1550, CellFormat::Text, CompareRule::TextNoCase, kCmdALogSortMessage, 0, -1, L},
};
// Parameters 1 to 4 are two date and time pairs, 5 the message number and 6 the message text,
// which has no check. CVrtALogView::OnDestroyKind resets the first four, so a new date or time
// criterion belongs there too.
constexpr CriterionDesc kALogCriteria[] = {
    {kCritALogFDate, kCheckCritDate, 1, ParamRule::StarBlank}, {kCritALogFTime, kCheckCritTime, 2, ParamRule::StarBlank},
    {kCritALogTDate, kCheckCritDate, 3, ParamRule::StarBlank}, {kCritALogTTime, kCheckCritTime, 4, ParamRule::StarBlank},
    {kCritALogMsgId, kCheckNumOrStar, 5, ParamRule::StarBlank}, {kCritALogMsgTxt, 0, 6, ParamRule::StarBlank},
};
constexpr CommandDesc kALogCommands[] = {
    {kCmdALogPrint, CmdRole::Print},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdALogInclude, CmdRole::Always},
    {kCmdALogRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdALogHelpGeneral, CmdRole::Help, 0x10000 + kCmdALogHelpGeneral},
    {kCmdALogHelpTask, CmdRole::Help, 0x10000 + kCmdALogHelpTask},
};

// ---- volume history -------------------------------------------------------------------

constexpr ColumnDesc kVHistColumns[] = {
    {59152, 180, CellFormat::Text, CompareRule::DateKeyDesc, kCmdVHistSortDate, 0, -1, L},
    {127, 80, CellFormat::Text, CompareRule::TextNoCase, kCmdVHistSortType, 0, -1, L},
    {133, 100, CellFormat::Unsigned, CompareRule::NumberDesc, kCmdVHistSortSeries, 0, -1, L, true},
    {135, 100, CellFormat::Unsigned, CompareRule::NumberDesc, kCmdVHistSortOperation, 0, -1, L, true},
    {137, 100, CellFormat::Unsigned, CompareRule::NumberDesc, kCmdVHistSortSequence, 0, -1, L, true},
    {571, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdVHistSortDevClass, 0, -1, L},
    {572, 650, CellFormat::Text, CompareRule::TextNoCase, kCmdVHistSortVolume, 0, -1, L},
};
// Below level 2.1: no series and no operation number.
constexpr ColumnDesc kVHistColumnsDown[] = {
    {59152, 180, CellFormat::Text, CompareRule::DateKeyDesc, kCmdVHistSortDate, 0, -1, L},
    {127, 80, CellFormat::Text, CompareRule::TextNoCase, kCmdVHistSortType, 0, -1, L},
    {137, 100, CellFormat::Unsigned, CompareRule::NumberDesc, kCmdVHistSortSequence, 0, 4, L, true},
    {571, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdVHistSortDevClass, 0, 5, L},
    {572, 650, CellFormat::Text, CompareRule::TextNoCase, kCmdVHistSortVolume, 0, 6, L},
};
// "svhist_voltype": the digit of a kind picks Type=...; the database
// backups are database dumps below level 2.1; anything else is All.
constexpr ParamChoice kVHistTypes[] = {{"1", 3, 8}, {"2", 4}, {"3", 5}, {"4", 6}, {"5", 7}};
// Both dates come first and then both times, unlike the activity log, where date and time
// alternate; the parameter numbers must follow the command template. For the volume type, "1"
// gives 3, or 8 below level 2.1, "2" to "5" give 4 to 7, and any other text gives the default 2.
constexpr CriterionDesc kVHistCriteria[] = {
    {kCritVHistSDate, kCheckCritDate, 1, ParamRule::StarBlank},
    {kCritVHistEDate, kCheckCritDate, 2, ParamRule::StarBlank},
    {kCritVHistSTime, kCheckCritTime, 3, ParamRule::StarBlank},
    {kCritVHistETime, kCheckCritTime, 4, ParamRule::StarBlank},
    {kCritVHistVolType, 0, 5, ParamRule::Choice, kVHistTypes, 2, {2, 1, 0, 0}},
};
// Backup and delete open dialogs of their own instead of working on selected rows, so both have
// the role Always.
constexpr CommandDesc kVHistCommands[] = {
    {kCmdVHistBackup, CmdRole::Always},
    {kCmdVHistPrint, CmdRole::Print},
    {kCmdVHistDelete, CmdRole::Always},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdVHistInclude, CmdRole::Always},
    {kCmdVHistRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdVHistHelpGeneral, CmdRole::Help, 0x10000 + kCmdVHistHelpGeneral},
    {kCmdVHistHelpTask, CmdRole::Help, 0x10000 + kCmdVHistHelpTask},
};
// Below level 2.1 the series and operation sorts leave the menu.
constexpr CommandDesc kVHistCommandsDown[] = {
    {kCmdVHistBackup, CmdRole::Always},
    {kCmdVHistPrint, CmdRole::Print},
    {kCmdVHistDelete, CmdRole::Always},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdVHistInclude, CmdRole::Always},
    {kCmdVHistRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdVHistHelpGeneral, CmdRole::Help, 0x10000 + kCmdVHistHelpGeneral},
    {kCmdVHistHelpTask, CmdRole::Help, 0x10000 + kCmdVHistHelpTask},
    {kCmdVHistSortSeries, CmdRole::Unavailable, 0, true},
    {kCmdVHistSortOperation, CmdRole::Unavailable, 0, true},
};

// What the four lists share: a list of the server's whose component
// index is its slot, titled and printed under one string, in which "nothing
// matched" is an empty list.
KindDesc ServerList(const char* name, int slot, UINT templateId, UINT titleId, vrt::QueryId query, UINT listId,
                    UINT rowIcon, int firstColumnWidth, std::span<const char* const> emptyIds) {
  KindDesc d;
  d.name = name;
  // Kind and slot are the same number for these lists, so a change to one must be made to the
  // other.
  d.kind = slot;
  d.slot = slot;
  d.templateId = templateId;
  d.frameTitleId = titleId;
  d.query = query;
  d.listId = listId;
  d.rowIcon = rowIcon;
  d.printTitleId = titleId;
  d.firstColumnWidth = firstColumnWidth;
  // Works together with emptyMessageIds: an answer with one of those messages counts as an empty
  // list, not as a failure.
  d.emptyOnNoMatch = true;
  d.emptyMessageIds = emptyIds;
  d.makesRowsApart = true;  // rows made while the answer is read
  return d;
}

// A list's own tables and its Delete-key command (0: none).
KindDesc WithTables(KindDesc d, std::span<const ColumnDesc> columns, std::span<const CriterionDesc> criteria,
                    std::span<const CommandDesc> commands, UINT deleteCommand = 0) {
  // d is taken by value, so the caller's descriptor is filled in as a copy and two lists can start
  // from the same base without sharing tables.
  d.columns = columns;
  d.criteria = criteria;
  d.commands = commands;
  d.deleteCommand = deleteCommand;
  return d;
}

// The part both volume history descriptors have in common; only their column and command tables
// differ.
KindDesc VHistBase() {
  KindDesc d = ServerList("CVrtVHist", kSlotVHist, kVHistTemplate, kStrVolHistory, vrt::QueryId::VolHistoryList,
                          9004, kVHistIcon, 180, kNoMatchIds);
  // The same 2.1 level appears in ServerBelow21 and in the volume type criterion; the three must
  // move together.
  d.removedBelow = {2, 1, 0, 0};
  return d;
}

// The date and time of a row as the lists show them: one blank between.
void OneBlankDateTimeView(const RespRow& row, std::size_t j, CellView& view, char* room) {
  // A field that holds no date record is shown as plain text instead of being dropped. The
  // caller's room takes the formatted text.
  if (const DateRecord* d = row.Date(j))
    DateTimeView(*d, " ", view, room);
  else
    ReadCellView(row, j, CellFormat::Text, view, room);
}

}  // namespace

// The descriptor is a function-local static, built on the first call and then the same object for
// the whole run, so the document and the view refer to one description. The last argument makes
// the Delete key cancel processes.
const KindDesc& ProcKind() {
  static const KindDesc k =
      WithTables(ServerList("CVrtProc", kSlotProc, kProcTemplate, kStrProcesses, vrt::QueryId::ProcessList, 9002,
                            kProcIcon, 150, kProcEmptyIds),
                 kProcColumns, kProcCriteria, kProcCommands, kCmdProcCancel);
  return k;
}

// The Delete key cancels sessions here. kSessSortCommands repeats the sort ids of kSessColumns in
// column order, so a column added to one must be added to the other.
const KindDesc& SessKind() {
  static const KindDesc k =
      WithTables(ServerList("CVrtSess", kSlotSess, kSessTemplate, kStrSessions, vrt::QueryId::SessionList, 9003,
                            kSessIcon, 120, kNoMatchIds),
                 kSessColumns, kSessCriteria, kSessCommands, kCmdSessCancel);
  return k;
}

const KindDesc& ALogKind() {
  // No row icon (the 0 before the width) and no Delete-key command, since log entries are only
  // read here.
  static const KindDesc k = WithTables(ServerList("CVrtALog", kSlotALog, kALogTemplate, kStrActLog,
                                                  vrt::QueryId::ActLogList, 9001, 0, 150, kNoMatchIds),
                                       kALogColumns, kALogCriteria, kALogCommands);
  return k;
}

const KindDesc& VHistKind() {
  // No Delete-key command is given: CVrtVHistView catches that key itself in PreTranslateMessage.
  static const KindDesc k = WithTables(VHistBase(), kVHistColumns, kVHistCriteria, kVHistCommands);
  return k;
}

// The five columns left out of seven still read their original answer fields: the sequence number
// is shown in column 2 but comes from field 4, so fields 2 and 3 are passed over.
const KindDesc& VHistKindDownLevel() {
  static const KindDesc k = WithTables(VHistBase(), kVHistColumnsDown, kVHistCriteria, kVHistCommandsDown);
  return k;
}

bool ServerBelow21() { return ServerBelow(2, 1, 0, 0); }

// Called once by the document's constructor and once by the view's. Both must get the same
// descriptor, so the server level has to be known before either is made and must not change in
// between.
const KindDesc& VHistKindForServer() { return ServerBelow21() ? VHistKindDownLevel() : VHistKind(); }

// True when a star stands with other characters: "12*" and "**" give true, while "*" alone, "12"
// and an empty text give false.
bool StarAmongOthers(const std::string& text) { return text.size() > 1 && text.find('*') != std::string::npos; }

}  // namespace vrt::server

using namespace vrt;
using namespace vrt::server;

// ---- processes ------------------------------------------------------------------------

CVrtProcDoc::CVrtProcDoc() : CVrtListDoc(ProcKind()) {}

// A status that ends in "~" is shown with a blank in its place, so "Running~" becomes "Running "
// and keeps its length. Only the last character is looked at. MakeRow applies the same rule to
// packed rows, so the two must stay in step.
void CVrtProcDoc::ReadRowView(const RespRow& row, std::size_t col, CellView& view) {
  CVrtListDoc::ReadRowView(row, col, view);
  // The answer's text stays as it is: the status is changed in a copy.
  if (col == 2 && !view.text.empty() && view.text.back() == '~') {
    // The view may point into the answer itself, so the text is first copied into a cell that can
    // be written to, and the view is then set from that cell.
    ReadRowViewByCell(col, view, [&view](Cell& cell) {
      AssignCell(view, cell);
      cell.text.back() = ' ';
    });
  }
}

// Packs a row straight from the answer when the number, description and status are all there and
// fit the writer. Anything else, such as a null field, goes to the general path of the base class,
// so no row is lost.
std::unique_ptr<CVrtRow> CVrtProcDoc::MakeRow(const RespRow& row) {
  // Process number, description, status, each the column's field.
  const auto field = [this](std::size_t col) {
    // A negative field means that the answer field has the column's own index, which holds for the
    // whole process table today; a column with an explicit field is honoured too.
    const int f = m_kind.columns[col].field;
    return f >= 0 ? static_cast<std::size_t>(f) : col;
  };
  std::uint32_t u = 0;
  std::int32_t s = 0;
  // The number may come as signed or unsigned, and either will do. The values read are not used:
  // PutCell reads the field again and formats it.
  const bool number = row.values != nullptr && (row.Unsigned(field(0), u) || row.Signed(field(0), s));
  const char* description = row.values != nullptr ? row.Text(field(1)) : nullptr;
  const char* status = row.values != nullptr ? row.Text(field(2)) : nullptr;
  if (number && description != nullptr && status != nullptr) {
    const std::string_view d(description), st(status);
    // kTextRoom covers the printed number; the two texts are added at their exact lengths. A
    // 10-character description and a 7-character status ask for kTextRoom + 17.
    const std::size_t textBytes = kTextRoom + d.size() + st.size();
    if (CVrtRow::Writer::Fits(3, textBytes, 1)) {
      CVrtRow::Writer w(m_rowArena, 3, textBytes, 1);
      PutCell(w, row, field(0), m_kind.columns[0].format);
      w.PutText(Cell::Kind::Text, d);
      // The status copied, its "~" a blank.
      char* const at = w.Text();
      std::memcpy(at, st.data(), st.size());
      if (!st.empty() && st.back() == '~') at[st.size() - 1] = ' ';
      // The text was written in place, so the writer is given its end, which must match the bytes
      // copied above.
      w.Put(Cell::Kind::Text, 0, 0, at + st.size());
      return w.Finish();
    }
  }
  // Reached when a field is missing or the row does not fit the writer.
  return CVrtListDoc::MakeRow(row);
}

CVrtProcView::CVrtProcView() : CVrtListView(ProcKind()) {}

int CVrtProcView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Every window that starts a server process refreshes this list.
  SetProcViewRefresh(RefreshOpenProcView);
  return CVrtListView::OnCreate(lpCreateStruct);
}

// The cancel dialog is modal and the list is read again only after OK. The include dialog is not
// waited for.
void CVrtProcView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdProcCancel: {
      CWaitCursor wait;
      CNumCancelDlg dlg(kProcCancelIds, this);
      if (dlg.DoModal() == IDOK) RefreshObject();
      break;
    }
    case kCmdProcInclude:
      // RaiseIncludeDlg brings up a dialog that is already open, so a second one is created only
      // when it reports none. ShowNewIncludeDlg takes over the new object; nothing here deletes
      // it.
      if (!RaiseIncludeDlg()) ShowNewIncludeDlg(new CNumIncludeDlg(kProcIncludeIds, this));
      break;
    default:
      break;
  }
}

// Runs whenever some window has started a process, so it must cope with a list that is not open. A
// missing slot, an empty slot, a view of another class and a view without a window all end in
// doing nothing.
void RefreshOpenProcView() {
  CView** slot = OpenViewSlot(kSlotProc);
  if (slot == nullptr) return;
  if (auto* v = dynamic_cast<CVrtProcView*>(*slot); v != nullptr && v->GetSafeHwnd() != nullptr) v->RefreshObject();
}

// ---- sessions -------------------------------------------------------------------------

const UINT vrt::server::kSessSortCommands[10] = {32849, 32853, 32856, 32859, 32863,
                                                 32866, 32870, 32874, 32878, 32881};

CVrtSessDoc::CVrtSessDoc() : CVrtListDoc(SessKind()) {}

CVrtSessView::CVrtSessView() : CVrtListView(SessKind()) {}

void CVrtSessView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdSessCancel: {
      CWaitCursor wait;
      CNumCancelDlg dlg(kSessCancelIds, this);
      if (dlg.DoModal() == IDOK) RefreshObject();
      break;
    }
    case kCmdSessCancelAll:
      OnFileSessCancelAll();
      break;
    case kCmdSessInclude:
      if (!RaiseIncludeDlg()) ShowNewIncludeDlg(new CNumIncludeDlg(kSessIncludeIds, this));
      break;
    default:
      break;
  }
}

// Asks before acting: any answer but the first button, which returns IDOK, is logged and nothing
// is sent.
void CVrtSessView::OnFileSessCancelAll() {
  MsgRecord& rec = AppMsgRecord();
  // "&Cancel all sessions" and "&Return".
  constexpr std::uint32_t kBoxCancelAll = 0x20404;
  if (DisplayMsgs(this, rec, true, kTitleCancelAll, kBoxCancelAll, TRACE_SRC, kMsgCancelAll) != IDOK) {
    LogMsgs(rec, TRACE_SRC, false, 25062, static_cast<int>(kMsgCancelAll));
    return;
  }
  CWaitCursor wait;
  const CmdParam all{2, ""};
  std::string cmd;
  const std::int16_t built = BuildCommand(GetActionTemplate(ActionId::CancelSession), {&all, 1}, cmd);
  // A command that could not be built is never sent. It takes the failure code instead, so one
  // path below logs and shows both kinds of failure; the internal error recorded next gives that
  // path a message to show.
  short rc = built == kBuildOk ? SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec) : kConvFailed;
  if (built != kBuildOk) Msgs().RecordIntErr(rec);
  if (rc != kConvOk) {
    LogMsgs(rec, TRACE_SRC, false, 25007, "SrvCancelSess", "SendAndReadServerCmd", static_cast<int>(rc));
    DisplayRecordedMsgs(this, rec, kTitleCancelAll);
  }
}

// ---- activity log ---------------------------------------------------------------------

CVrtALogDoc::CVrtALogDoc() : CVrtListDoc(ALogKind()) {}

// Column 0 is the date and time from field 0; any other column is the message text from field 1.
void CVrtALogDoc::ReadRowView(const RespRow& row, std::size_t col, CellView& view) {
  if (col == 0) {
    OneBlankDateTimeView(row, 0, view, TextRoom());
  } else {
    ReadCellView(row, 1, CellFormat::Text, view, TextRoom());
  }
}

// The direct path of the process list, for two cells: date with time, and message. A 40-character
// message asks for kTextRoom + 40, where kTextRoom covers the date. Without a date or a message
// the base class makes the row.
std::unique_ptr<CVrtRow> CVrtALogDoc::MakeRow(const RespRow& row) {
  const DateRecord* date = row.values != nullptr ? row.Date(0) : nullptr;
  const char* message = row.values != nullptr ? row.Text(1) : nullptr;
  if (date != nullptr && message != nullptr) {
    const std::string_view m(message);
    if (CVrtRow::Writer::Fits(2, kTextRoom + m.size(), 1)) {
      CVrtRow::Writer w(m_rowArena, 2, kTextRoom + m.size(), 1);
      // Uses the same single blank as OneBlankDateTimeView, so packed rows and cell views show the
      // same text.
      PutDateTime(w, *date, " ");
      w.PutText(Cell::Kind::Text, m);
      return w.Finish();
    }
  }
  return CVrtListDoc::MakeRow(row);
}

CVrtALogView::CVrtALogView() : CVrtListView(ALogKind()) {}

void CVrtALogView::OnKindCommand(UINT id) {
  // The command is tested first, so other commands do not raise an open include dialog.
  if (id == kCmdALogInclude && !RaiseIncludeDlg()) ShowNewIncludeDlg(new CALogIncludeDlg(this));
}

// Puts "*" back for the dates and times, so a narrowed period does not carry over to the next
// opening. The message number and text criteria are left as they were.
void CVrtALogView::OnDestroyKind() {
  for (UINT id : {kCritALogFDate, kCritALogFTime, kCritALogTDate, kCritALogTTime}) RegWriteCriteria(id, "*");
}

// ---- volume history -------------------------------------------------------------------

CVrtVHistDoc::CVrtVHistDoc() : CVrtListDoc(VHistKindForServer()) {}

// The date column needs the one-blank form; the base class reads the others through the
// descriptor, which also covers the shifted fields of the lower level.
void CVrtVHistDoc::ReadRowView(const RespRow& row, std::size_t col, CellView& view) {
  if (col == 0)
    OneBlankDateTimeView(row, 0, view, TextRoom());
  else
    CVrtListDoc::ReadRowView(row, col, view);
}

std::unique_ptr<CVrtRow> CVrtVHistDoc::MakeRow(const RespRow& row) {
  const std::span<CellView> cells = ReadRowViews(row);
  // Without a series number the row has no operation number either.
  if (cells.size() == std::size(kVHistColumns) && cells[2].kind == Cell::Kind::Null) cells[3] = CellView();
  return PackRow(cells);
}

CVrtVHistView::CVrtVHistView() : CVrtListView(VHistKindForServer()) {}

// Null when there is no document or it is of another class, so callers must test the result.
CVrtVHistDoc* CVrtVHistView::GetVHistDoc() const { return dynamic_cast<CVrtVHistDoc*>(GetDocument()); }

// Delete opens the delete dialog whether or not a row is selected. Returning TRUE marks the key as
// handled, so the base class and the list do not see it.
BOOL CVrtVHistView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
    OnEditVhistDelete();
    return TRUE;
  }
  return CVrtListView::PreTranslateMessage(pMsg);
}

void CVrtVHistView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdVHistBackup:
      OnFileVhistBackup();
      break;
    case kCmdVHistDelete:
      OnEditVhistDelete();
      break;
    case kCmdVHistInclude:
      if (!RaiseIncludeDlg()) ShowNewIncludeDlg(new CVHistIncludeDlg(this));
      break;
    default:
      break;
  }
}

void CVrtVHistView::OnFileVhistBackup() {
  // The member pointer names the document field that tracks this dialog. RaiseOpen tries the
  // dialog found there first, and a new one is made only when it returns false, so repeated
  // commands do not pile up windows.
  if (!CVHistActionDlg::RaiseOpen(this, &CVrtVHistDoc::m_pBackupDlg)) CVHistActionDlg::ShowNew(new CVHistBackupDlg(this));
}

// Reached from both the menu command and the Delete key; the delete dialog has its own document
// field, so it can be open next to the backup dialog.
void CVrtVHistView::OnEditVhistDelete() {
  if (!CVHistActionDlg::RaiseOpen(this, &CVrtVHistDoc::m_pDeleteDlg)) CVHistActionDlg::ShowNew(new CVHistDeleteDlg(this));
}

void CVrtVHistView::OnDestroyKind() {
  if (CVrtVHistDoc* doc = GetVHistDoc()) {
    // The loop runs over copies of the two pointers, so a dialog that clears its document field
    // while closing does not disturb it. SendMessage returns only after WM_CLOSE is handled, so
    // the dialogs get it before the view is gone.
    for (CWnd* dlg : {doc->m_pDeleteDlg, doc->m_pBackupDlg}) {
      if (dlg != nullptr && dlg->GetSafeHwnd() != nullptr) dlg->SendMessage(WM_CLOSE);
    }
  }
  // Runs even without a document. The volume type is not reset, only the dates and times.
  for (UINT id : {kCritVHistSDate, kCritVHistSTime, kCritVHistEDate, kCritVHistETime}) RegWriteCriteria(id, "*");
}

// ---- registration ---------------------------------------------------------------------

void RegisterServerKinds() {
  RegisterServerResources();
  // Set at startup as well as in CVrtProcView::OnCreate, so the callback is in place before the
  // process list has ever been opened.
  SetProcViewRefresh(RefreshOpenProcView);
  RegisterKindClasses(kSlotProc, vrt::Make<CVrtProcDoc>(), vrt::Make<CVrtProcView>(), kProcDocString);
  RegisterKindClasses(kSlotSess, vrt::Make<CVrtSessDoc>(), vrt::Make<CVrtSessView>(), kSessDocString);
  // The activity log passes no document string and relies on the default argument.
  RegisterKindClasses(kSlotALog, vrt::Make<CVrtALogDoc>(), vrt::Make<CVrtALogView>());
  RegisterKindClasses(kSlotVHist, vrt::Make<CVrtVHistDoc>(), vrt::Make<CVrtVHistView>(), kVHistDocString);
}
