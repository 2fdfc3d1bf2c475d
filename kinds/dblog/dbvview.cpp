/*
 * Runs the lists of database and recovery log volume sets with one document class and one view
 * class. What differs between the lists sits in a KindDesc (columns, commands, query) and a
 * VolTwin (command numbers, command templates, icons). The document gives each row an icon by its
 * copies; the view enables commands by the copies in the selection, opens the properties and add
 * dialogs and sends deletes one at a time. Volume names enter commands through BuildVolumeCommand,
 * which the properties window uses as well. RegisterDBVKinds ties resources, documents and views
 * together.
 */
#include "kinds/dblog/dbvview.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/mainfrm.h"
#include "client/msgsvc.h"
#include "client/vrtapp.h"
#include "platform/app.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::list;

namespace vrt::dbv {

namespace {

constexpr CompareRule kText = CompareRule::TextNoCase;
constexpr CellFormat kF = CellFormat::Text;

// Entry i sorts column i, and the View menus carry the same numbers, so the order here must stay
// that of the columns.
constexpr UINT kDBVSorts[] = {32833, 32836, 32840, 32845, 32848, 32852};
constexpr UINT kDBRVSorts[] = {32880, 32884, 32887, 32890, 33118, 32899};

// Every volume is a path of some 30 characters ("/vorn/dbm/mirror/db000123.dsm"):
// the copies' columns are as wide as the first column's text, which starts
// after the row's icon.
constexpr ColumnDesc kDBVColumns[] = {
    {61465, 100, kF, kText, kDBVSorts[0]}, {61466, 100, kF, kText, kDBVSorts[1]},
    {61467, 190, kF, kText, kDBVSorts[2]}, {61468, 100, kF, kText, kDBVSorts[3]},
    {61469, 190, kF, kText, kDBVSorts[4]}, {61470, 100, kF, kText, kDBVSorts[5]},
};
constexpr ColumnDesc kDBRVColumns[] = {
    {61472, 100, kF, kText, kDBRVSorts[0]}, {61473, 100, kF, kText, kDBRVSorts[1]},
    {61474, 190, kF, kText, kDBRVSorts[2]}, {61475, 100, kF, kText, kDBRVSorts[3]},
    {61476, 190, kF, kText, kDBRVSorts[4]}, {61477, 100, kF, kText, kDBRVSorts[5]},
};

// The view's IsCommandEnabled answers for add (33159) and for the deletes of copies 2 and 3
// (33064, 33068) itself, so their roles here do not decide whether they are enabled.
constexpr CommandDesc kDBVCommands[] = {
    {32801, CmdRole::Selection}, {33218, CmdRole::Print},        {33159, CmdRole::Always},
    {33060, CmdRole::Selection}, {33064, CmdRole::Selection},    {33068, CmdRole::Selection},
    {33071, CmdRole::Selection}, {33147, CmdRole::SelectAll},    {33148, CmdRole::DeselectAll},
    {33058, CmdRole::Refresh},   {32947, CmdRole::Refresh},      {33180, CmdRole::Help, 98716},
    {33181, CmdRole::Help, 98717},
};
constexpr CommandDesc kDBRVCommands[] = {
    {32855, CmdRole::Selection}, {33217, CmdRole::Print},        {32869, CmdRole::Always},
    {33061, CmdRole::Selection}, {33065, CmdRole::Selection},    {33069, CmdRole::Selection},
    {33072, CmdRole::Selection}, {33147, CmdRole::SelectAll},    {33148, CmdRole::DeselectAll},
    {33057, CmdRole::Refresh},   {32947, CmdRole::Refresh},      {33210, CmdRole::Help, 98746},
    {33211, CmdRole::Help, 98747},
};

// Fills in what differs and sets the values both lists share. Many of the arguments are plain
// UINTs, so a swapped pair would still compile.
KindDesc VolKind(const char* name, int kind, int slot, UINT tmpl, UINT title, QueryId query,
                 std::span<const ColumnDesc> columns, std::span<const CommandDesc> commands, UINT listId,
                 UINT icon, UINT open, UINT printCaption, bool log) {
  KindDesc d;
  d.name = name;
  d.kind = kind;
  d.slot = slot;
  d.templateId = tmpl;
  d.frameTitleId = title;
  d.query = query;
  d.columns = columns;
  d.commands = commands;
  d.listId = listId;
  // This is the icon of a set with one copy, the first in the twin's icons; MakeRow replaces it by
  // the one that fits the row.
  d.rowIcon = icon;
  d.openCommand = open;
  d.deleteCommand = 0;  // the Delete key does nothing here
  d.printCaptionId = printCaption;
  d.printTitleId = title;
  d.firstColumnWidth = 220;  // a volume's path after the row's icon
  d.emptyOnNoMatch = false;  // a server without volumes is an error
  d.selectAllNeedsItems = true;
  d.makesRowsApart = true;  // rows made while the answer is read
  // The log volumes' property windows ask before a refresh closes one
  // with unapplied changes.
  d.refreshAsksBeforeClosing = log;
  return d;
}

// Built on the first call and kept for good. The spans in it point at the constant arrays above,
// which live as long as the program.
const KindDesc& DBVKind() {
  static const KindDesc k = VolKind("CVrtDBV", 7, kSlotDBV, 136, 61464, QueryId::DbVolumeList, kDBVColumns,
                                    kDBVCommands, 1003, 620, 32801, 517, false);
  return k;
}
const KindDesc& DBRVKind() {
  static const KindDesc k = VolKind("CVrtDBRV", 9, kSlotDBRV, 139, 61471, QueryId::LogVolumeList, kDBRVColumns,
                                    kDBRVCommands, 1004, 617, 32855, 518, true);
  return k;
}

}  // namespace

// The values are positional and follow the fields of VolTwin. The twin holds the function DBVKind
// and not its result, so the kind is built only when asked for. The command numbers must match
// menu 136 and kDBVCommands.
const VolTwin& DBVTwin() {
  static const VolTwin t{&DBVKind,
                         "CVrtDBV",
                         32801,
                         33218,
                         33159,
                         {33060, 33064, 33068},
                         33071,
                         "Delete DBVolume @1%",
                         QueryId::DbVolumeMirror,
                         "Define DBVolume @1%",
                         "Define DBCopy @1% @2%",
                         {620, 621, 622},
                         188,
                         192,
                         false};
  return t;
}

const VolTwin& DBRVTwin() {
  static const VolTwin t{&DBRVKind,
                         "CVrtDBRV",
                         32855,
                         33217,
                         32869,
                         {33061, 33065, 33069},
                         33072,
                         "Delete LogVolume @1%",
                         QueryId::LogVolumeMirror,
                         "Define LogVolume @1%",
                         "Define LogCopy @1% @2%",
                         {617, 618, 619},
                         190,
                         193,
                         true};
  return t;
}

// A copy counts as present unless its status is exactly kUndefined, so an empty or unknown status
// means present. Copy 1 is not asked about, as a listed set has it.
Copies CopiesOf(std::string_view status2, std::string_view status3) {
  return Copies{status2 != kUndefined, status3 != kUndefined};
}

// The highest copy decides, not a count: a database set with copies 1 and 3 but no copy 2 gets
// icon 622.
UINT IconFor(const VolTwin& twin, const Copies& c) {
  if (c.copy3) return twin.icons[2];
  if (c.copy2) return twin.icons[1];
  return twin.icons[0];
}

// An empty name or one with a control character is refused. A blank passes here, although the name
// edits of the properties window do not accept one.
bool IsVolumeName(const std::string& name) {
  // A blank is kept inside one quoted value.
  return !name.empty() && !HasControlChar(name);
}

// Fills the template's @1%, @2% with the names in their order. For "Define DBCopy @1% @2%" the
// first is the set's copy 1 and the second the new copy. The first bad name is recorded in the
// application's message record and ends the call before cmd is built.
short BuildVolumeCommand(const char* method, const char* tmpl, const std::vector<std::string>& names,
                         std::string& cmd) {
  MsgRecord& rec = AppMsgRecord();
  std::vector<CmdParam> params;
  // The loop must take the names by reference: params keeps pointers into their text until the
  // command is built, and a copy made for each round would be gone by then.
  for (const std::string& n : names) {
    if (!IsVolumeName(n)) {
      RecordMsg(rec, kMsgKindError, kBoxStyleError, kMsgBadName, n.c_str());
      return kConvFailed;
    }
    params.push_back(CmdParam{1, n.c_str()});
  }
  return BuildMeasuredCommand(method, tmpl, params, cmd);
}

}  // namespace vrt::dbv

using namespace vrt::dbv;

// ---- the document -------------------------------------------------------------

CVrtDBVolDoc::CVrtDBVolDoc(const VolTwin& twin) : CVrtListDoc(twin.kind()), m_twin(twin) {}

// Asks for all sets. The value lives in a member because m_pParams points into it, and the pointer
// is taken after the assignment, which may move the data.
void CVrtDBVolDoc::SetCriteria() {
  m_params = {CmdParam{1, "*"}};
  m_pParams = m_params.data();
}

std::unique_ptr<CVrtRow> CVrtDBVolDoc::MakeRow(const RespRow& row) {
  std::unique_ptr<CVrtRow> r = CVrtListDoc::MakeRow(row);
  const Copies c = CopiesOf(r->TextView(kColStatus[1]), r->TextView(kColStatus[2]));
  r->SetIconId(static_cast<int>(IconFor(m_twin, c)));
  return r;
}

// ---- the view -------------------------------------------------------------------

CVrtDBVolView::CVrtDBVolView(const VolTwin& twin) : CVrtListView(twin.kind()), m_twin(twin) {}

// Null when the view has no document or one of another type.
CVrtDBVolDoc* CVrtDBVolView::GetVolDoc() const { return dynamic_cast<CVrtDBVolDoc*>(GetDocument()); }

// Tells whether a set is selected and whether all selected sets have copy 2 and copy 3. With one
// set of three copies and one of two, allCopy2 stays true and allCopy3 becomes false.
SelectionCopies CVrtDBVolView::SelectedCopies() const {
  SelectionCopies s;
  if (m_listCtrl.GetSafeHwnd() == nullptr) return s;
  s.allCopy2 = s.allCopy3 = true;
  for (int item : SelectedItems()) {
    const CVrtRow* r = RowOfItem(item);
    if (r == nullptr) continue;
    s.any = true;
    const Copies c = CopiesOf(r->TextView(kColStatus[1]), r->TextView(kColStatus[2]));
    s.allCopy2 = s.allCopy2 && c.copy2;
    s.allCopy3 = s.allCopy3 && c.copy3;
    // The flags only go from true to false and any is already set, so further rows could change
    // nothing.
    if (!s.allCopy2 && !s.allCopy3) break;  // nothing more to learn
  }
  // The flags start as true, so without this step an empty selection would enable the deletes of
  // copies 2 and 3.
  if (!s.any) s.allCopy2 = s.allCopy3 = false;
  return s;
}

// The three commands that depend on copies share one walk through the selection per menu pass. A
// pass number of 0 is not cached, so the selection is read again for each question.
bool CVrtDBVolView::IsCommandEnabled(UINT id) const {
  if (id == m_twin.cmdDelete[1] || id == m_twin.cmdDelete[2] || id == m_twin.cmdAdd) {
    if (MenuPass() == 0 || MenuPass() != m_copiesPass) {
      m_passCopies = SelectedCopies();
      m_copiesPass = MenuPass();
    }
    const SelectionCopies& s = m_passCopies;
    // With nothing selected, add stays enabled, since it then defines a new volume. It is disabled
    // only when all selected sets already have copy 3.
    if (id == m_twin.cmdAdd) return !(s.any && s.allCopy3);
    return id == m_twin.cmdDelete[1] ? s.allCopy2 : s.allCopy3;
  }
  return CVrtListView::IsCommandEnabled(id);
}

BOOL CVrtDBVolView::PreTranslateMessage(MSG* pMsg) {
  // The Delete key does nothing in these lists (deleting asks which copy).
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && m_listCtrl.GetSafeHwnd() != nullptr &&
      m_listCtrl.GetSelectedCount() > 0) {
    // TRUE marks the key as handled, so neither the list nor the base class gets it. With nothing
    // selected the message goes on to the base class.
    return TRUE;
  }
  return CVrtListView::PreTranslateMessage(pMsg);
}

// Only the properties window is opened through here; the add dialogs come from OpenAddDialogs.
CWnd* CVrtDBVolView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return OpenDBVolPropDlg(this, row, item);
}

void CVrtDBVolView::OnKindCommand(UINT id) {
  if (id == m_twin.cmdOpen) {
    OpenEntryDialogs(EntryDlg::Props);
  } else if (id == m_twin.cmdAdd) {
    OpenAddDialogs();
  } else if (id == m_twin.cmdDeleteAll) {
    DeleteAll();
  } else {
    // The index of the matching command is the index of the copy: in the database list 33064 gives
    // n = 1, which deletes copy 2.
    for (int n = 0; n < 3; ++n) {
      if (id == m_twin.cmdDelete[n]) DeleteCopy(n);
    }
  }
}

// With nothing selected, one dialog opens with an empty volume name. Otherwise each dialog gets
// the name of its set's copy 1, and an item without a row is skipped.
void CVrtDBVolView::OpenAddDialogs() {
  CWaitCursor wait;
  const std::vector<int> items = SelectedItems();
  if (items.empty()) {
    OpenDBVolAddDlg(this, std::string(), 0);
    return;
  }
  // One add-mirrored dialog per selected set.
  for (int item : items) {
    if (const CVrtRow* r = RowOfItem(item)) OpenDBVolAddDlg(this, r->Text(kColName[0]), item);
  }
}

namespace {

// Sends one delete alone (number 1, the last flag): 0, or the failure
// with the messages recorded and logged. A process the server started is
// shown with the volume's name.
short SendDelete(CWnd* owner, const VolTwin& twin, const std::string& volume, ProcNotice& notice,
                 bool* process) {
  MsgRecord& rec = AppMsgRecord();
  const std::string method = std::string(twin.name) + "View::Delete";
  std::string cmd;
  // A refused name has already been recorded by BuildVolumeCommand, so the caller only has to show
  // the record.
  short rc = BuildVolumeCommand(method.c_str(), twin.deleteTmpl, {volume}, cmd);
  if (rc != kConvOk) return rc;
  rc = SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, method.c_str(), "SendAndReadServerCmd", rc);
    return rc;
  }
  // The process number is read before Show is handed the same record. The pointer may be null:
  // DeleteCopy does not need the answer, while DeleteAll uses it to leave a set.
  if (process != nullptr) *process = rec.processId != 0;
  notice.Show(owner, rec, kTitleDelete, false, volume.c_str());
  return kConvOk;
}

// The selected sets' names and copies, taken before the first question: a
// refresh while a question is up leaves them valid.
struct SetCopies {
  std::string names[3];
  Copies copies;
};
std::vector<SetCopies> RowsOf(const CVrtDBVolView& v) {
  std::vector<SetCopies> rows;
  for (int item : v.SelectedItems()) {
    const CVrtRow* r = v.RowOfItem(item);
    if (r == nullptr) continue;
    SetCopies s;
    // Names are taken for all three columns, whether the copy exists or not; copies tells which of
    // them DeleteAll may use.
    for (int k = 0; k < 3; ++k) s.names[k] = r->Text(kColName[k]);
    s.copies = CopiesOf(r->TextView(kColStatus[1]), r->TextView(kColStatus[2]));
    rows.push_back(std::move(s));
  }
  return rows;
}

}  // namespace

// Deletes copy n (0 to 2) of the selected sets, with a question for each. Cancel skips one set
// only: with three selected and Cancel on the second, the first and third are still deleted. A
// failure ends the loop, so later sets are not asked about.
void CVrtDBVolView::DeleteCopy(int n) {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  ProcNotice notice;
  const std::vector<SetCopies> rows = RowsOf(*this);
  bool failed = false;
  for (const SetCopies& r : rows) {
    const std::string& volume = r.names[n];
    if (DisplayMsgs(this, rec, true, kTitleDelete, 0x20108, TRACE_SRC, kMsgDeleteCopy, volume.c_str()) !=
        IDOK) {
      LogMsgs(rec, TRACE_SRC, false, 25062, static_cast<int>(kMsgDeleteCopy));
      continue;
    }
    // Tested before the command goes out, because SendDelete needs the notice right after the
    // delete, when it could no longer be taken back.
    if (!notice.Ready()) {
      Msgs().RecordIntErr(rec);
      failed = true;
      break;
    }
    if (SendDelete(this, m_twin, volume, notice, nullptr) != kConvOk) {
      failed = true;
      break;
    }
  }
  if (failed) {
    // The list still shows the sets as they were.
    DisplayRecordedMsgs(this, rec, kTitleDeleteFailed);
    return;
  }
  RefreshObject();
}

// Asks once for the whole selection, then deletes set by set. A failure ends everything, while a
// started process ends only the current set. Messages at the end name the copies that were left.
void CVrtDBVolView::DeleteAll() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  if (DisplayMsgs(this, rec, true, kTitleDelete, 0x20108, TRACE_SRC, kMsgDeleteAll) != IDOK) {
    LogMsgs(rec, TRACE_SRC, false, 25062, static_cast<int>(kMsgDeleteAll));
    RefreshObject();
    return;
  }
  ProcNotice notice;
  const std::vector<SetCopies> rows = RowsOf(*this);
  // The copies still there when the loop stopped (a failure) or left a set
  // (a process started for one of its copies).
  std::vector<std::string> remaining;
  bool failed = false;
  bool deleted = false;
  for (std::size_t i = 0; i < rows.size() && !failed; ++i) {
    const SetCopies& r = rows[i];
    // Mirror copies before copy 1: copy 3, copy 2, copy 1.
    std::vector<std::string> copies;
    // A set with copies 1, 2 and 3 gives the order 3, 2, 1, and a set without mirrors gives copy 1
    // alone. Missing copies must stay out, or a delete would be sent for a volume that is not
    // there.
    if (r.copies.copy3) copies.push_back(r.names[2]);
    if (r.copies.copy2) copies.push_back(r.names[1]);
    copies.push_back(r.names[0]);
    for (std::size_t k = 0; k < copies.size(); ++k) {
      bool process = false;
      if (!notice.Ready()) Msgs().RecordIntErr(rec);
      if (!notice.Ready() || SendDelete(this, m_twin, copies[k], notice, &process) != kConvOk) {
        failed = true;
        // The failed copy itself is still there, so the list starts at k. If copy 2 fails in the
        // order 3, 2, 1, copies 2 and 1 remain.
        remaining.insert(remaining.end(), copies.begin() + static_cast<std::ptrdiff_t>(k), copies.end());
        break;
      }
      // Also set when the server has only started a process for the copy.
      deleted = true;
      if (process) {
        // The server works on that copy: the set's other copies stay.
        remaining.insert(remaining.end(), copies.begin() + static_cast<std::ptrdiff_t>(k) + 1, copies.end());
        // Leaves only the inner loop, so the next set is still handled. The copy being worked on
        // is not listed: a process for copy 2 leaves just copy 1.
        break;
      }
    }
  }
  std::string left;
  for (const std::string& v : remaining) left += (left.empty() ? "" : ", ") + v;
  if (failed) {
    // The names left over are added to the failure's messages only if an earlier delete went
    // through; otherwise the failure alone is shown.
    if (deleted) RecordMsg(rec, kMsgKindError, kBoxStyleWarning, kMsgDeleteStopped, left.c_str());
    DisplayRecordedMsgs(this, rec, kTitleDeleteFailed);
    // What was deleted before the stop is shown as gone.
    if (deleted) RefreshObject();
    return;
  }
  // Reached without a failure, so names here come from sets left because of a process, and an
  // information box is enough.
  if (!left.empty()) {
    DisplayMsgs(this, rec, true, kTitleDelete, kBoxStyleInfo, TRACE_SRC, kMsgDeleteStopped, left.c_str());
  }
  RefreshObject();
}

// ---- registration ---------------------------------------------------------------

void RegisterDBVKinds() {
  // The resources come first because the kinds name their menus, strings and icons by number. The
  // slots below must be those that DBVKind and DBRVKind carry.
  RegisterDBVResources();
  RegisterKindClasses(kSlotDBV, vrt::Make<CVrtDBVDoc>(), vrt::Make<CVrtDBVView>());
  RegisterKindClasses(kSlotDBRV, vrt::Make<CVrtDBRVDoc>(), vrt::Make<CVrtDBRVView>());
}
