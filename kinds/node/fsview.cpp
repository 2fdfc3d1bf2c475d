#include "kinds/node/fsview.h"

#include <algorithm>

#include "client/fieldchk.h"
#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "client/vrtapp.h"
#include "kinds/node/fsdel.h"
#include "kinds/node/fsinc.h"
#include "kinds/node/fsren.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/nlmsg.h"

using namespace vrt::list;

namespace vrt::fs {

namespace {

// Columns: header, width, cell format, compare rule, Sort by command, print
// label (the title), field position. The file space name comes first
// although the server sends the node name first.
constexpr ColumnDesc kFSColumns[] = {
    {434, 100, CellFormat::Text, CompareRule::TextNoCase, kSortCommands[0], 0, 1},     // File Space Name
    {435, 100, CellFormat::Text, CompareRule::TextNoCase, kSortCommands[1], 0, 0},     // Node Name
    {436, 100, CellFormat::Text, CompareRule::TextNoCase, kSortCommands[2], 0, 2},     // Platform
    {437, 100, CellFormat::Text, CompareRule::TextNoCase, kSortCommands[3], 0, 3},     // File Space Type
    {438, 100, CellFormat::Text, CompareRule::DecimalDesc, kSortCommands[4], 0, 4},    // Capacity (MB)
    {439, 100, CellFormat::Text, CompareRule::DecimalDesc, kSortCommands[5], 0, 5},    // %Util
    // A date with its four-digit year and the time: wider than 100.
    {440, 120, CellFormat::Text, CompareRule::DateKeyDesc, kSortCommands[6], 0, 6},    // Last Backup Start
    {441, 100, CellFormat::DaysLt1, CompareRule::NumberDesc, kSortCommands[7], 0, 7},  // Days Since ... Started
    {442, 100, CellFormat::Text, CompareRule::DateKeyDesc, kSortCommands[8], 0, 8},    // Last Backup Completion
    {443, 100, CellFormat::DaysLt1, CompareRule::NumberDesc, kSortCommands[9], 0, 9},  // Days Since ... Completed
};
static_assert(std::size(kFSColumns) == kColumnCount);

// "fs_node" -> @1 (name characters with "*" and "?"), "fs_fs" -> @2 (any
// text but control characters).
constexpr CriterionDesc kFSCriteria[] = {
    {kCritFsNode, kCheckInclude, 1, ParamRule::Checked},
    {kCritFsFs, kCheckAnyText, 2, ParamRule::Checked},
};

constexpr CommandDesc kFSCommands[] = {
    {kCmdPrint, CmdRole::Print},
    {kCmdRename, CmdRole::Selection},
    {kCmdDelete, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdInclude, CmdRole::Always},
    {kCmdRefresh, CmdRole::Refresh},
    {kCmdHelpGeneral, CmdRole::Help, kHelpCmdBase + kCmdHelpGeneral},
    {kCmdHelpTask, CmdRole::Help, kHelpCmdBase + kCmdHelpTask},
};

// A day count the server sent as text, or 0, shows "<1" and ranks with the
// other "<1" counts; no value shows empty and ranks last.
void AsDayCount(CellView& c) {
  if (c.kind == Cell::Kind::Number && c.number == 0) {
    c.kind = Cell::Kind::Text;
    c.text = "<1";
  }
}

}  // namespace

const KindDesc& FSKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtFS";
    d.kind = 10;
    d.slot = kSlotFS;
    d.templateId = kFSTemplate;
    d.frameTitleId = kStrFileSpaces;
    d.query = vrt::QueryId::FilespaceDetail;
    d.fields = vrt::kFieldsFilespaceDetail;
    d.columns = kFSColumns;
    d.criteria = kFSCriteria;
    d.commands = kFSCommands;
    d.listId = kListId;
    d.rowIcon = kFSRowIcon;
    d.openCommand = 0;  // Enter has no meaning here
    d.deleteCommand = kCmdDelete;
    d.printCaptionId = kStrPrintCaption;
    d.printTitleId = 0;
    d.firstColumnWidth = 180;  // a path of a file space ("/export/home/projects") after the row's icon
    d.emptyOnNoMatch = true;
    d.selectAllNeedsItems = true;
    return d;
  }();
  return k;
}

std::string FSKey(std::string_view node, std::string_view fs) {
  std::string key = std::to_string(node.size());
  key += ':';
  key += node;
  key += fs;
  return key;
}

}  // namespace vrt::fs

using namespace vrt::fs;

// ---- the open-dialog entry ------------------------------------------------------

CVrtFSDlgEntry::CVrtFSDlgEntry(const std::string& node, const std::string& fs) : m_strNode(node), m_strFS(fs) {
  SetName(FSKey(node, fs).c_str());
}

// ---- the document ---------------------------------------------------------------

CVrtFSDoc::CVrtFSDoc() : CVrtListDoc(FSKind()) {}

void CVrtFSDoc::ReadFSView(const vrt::RespRow& row, std::size_t col, CellView& v, char* room) const {
  const ColumnDesc& d = m_kind.columns[col];
  const auto j = static_cast<std::size_t>(d.field);
  // A backup date shows "date time" by the national formats (one blank
  // between them); its key comes from the date record, and the column sorts
  // the latest backup first (a file space never backed up last).
  if (col == kColStart || col == kColEnd) {
    if (const DateRecord* date = row.Date(j)) {
      vrt::list::DateTimeView(*date, " ", v, room);
      return;
    }
  }
  vrt::list::ReadCellView(row, j, d.format, v, room);
  if (col == kColStartDays || col == kColEndDays) AsDayCount(v);
}

std::unique_ptr<CVrtRow> CVrtFSDoc::MakeRow(const vrt::RespRow& row) {
  // The texts formatted for the row stay here until it is packed.
  char rooms[kColumnCount][vrt::list::kTextRoom];
  CellView views[kColumnCount];
  for (std::size_t col = 0; col < kColumnCount; ++col) ReadFSView(row, col, views[col], rooms[col]);
  return CVrtRow::MakeFromViews(views, kColumnCount, &m_rowArena);
}

void CVrtFSDoc::ReadRowCell(const vrt::RespRow& row, std::size_t col, Cell& c) {
  char room[vrt::list::kTextRoom];
  CellView v;
  ReadFSView(row, col, v, room);
  vrt::list::AssignCell(v, c);
}

std::string CVrtFSDoc::RowKey(const CVrtRow& row) const { return FSKey(row.Text(kColNode), row.Text(kColFS)); }

CVrtFSDlgEntry* CVrtFSDoc::FindFSEntry(const std::string& node, const std::string& fs) const {
  return dynamic_cast<CVrtFSDlgEntry*>(FindEntry(FSKey(node, fs)));
}

bool CVrtFSDoc::RemoveRow(const std::string& node, const std::string& fs) {
  for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
    if ((*it)->Text(kColFS) == fs && (*it)->Text(kColNode) == node) {
      m_rows.erase(it);
      return true;
    }
  }
  return false;
}

// ---- the view -------------------------------------------------------------------

CVrtFSView::CVrtFSView() : CVrtListView(FSKind()) {}

CVrtFSDoc* CVrtFSView::GetFSDoc() const { return dynamic_cast<CVrtFSDoc*>(GetDocument()); }

CWnd* CVrtFSView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int) {
  if (which != EntryDlg::Second) return nullptr;
  const std::string fs = row.Text(kColFS);
  auto* dlg = new CFSRenameDlg(nullptr, fs, row.Text(kColNode), this);
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return nullptr;
  }
  dlg->m_strFS = fs;
  return dlg->ShowFilled(CFSRenameDlg::kEditNew, AfxLoadString(kStrRenameCaption));
}

void CVrtFSView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdRename:
      OpenEntryDialogs(EntryDlg::Second);
      break;
    case kCmdDelete:
      OnEditFsDe();
      break;
    case kCmdInclude:
      OnViewFsInclude();
      break;
    default:
      break;
  }
}

void CVrtFSView::OnEditFsDe() {
  CWaitCursor wait;
  // The dialog removes the rows the server no longer knows; a deletion
  // the server carries out shows at the next refresh.
  CFSDeleteDlg dlg(nullptr);
  dlg.m_pView = this;
  dlg.DoModal();
}

void CVrtFSView::OnViewFsInclude() {
  CWaitCursor wait;
  if (GetFSDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CFSIncludeDlg(nullptr, this), kStrIncludeCaption);
}

// ---- registration ---------------------------------------------------------------

void RegisterFSKind() {
  RegisterFSResources();
  RegisterKindClasses(kSlotFS, vrt::Make<CVrtFSDoc>(), vrt::Make<CVrtFSView>());
}
