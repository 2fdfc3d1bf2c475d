/*
 * Fills and runs the list window of storage pool volumes. One descriptor, built by SPVKind, gives
 * document and view the same columns, criteria and commands. A query goes through serverCmd, which
 * reads the stored criteria, loads the device classes and then asks for the volumes; the reply
 * becomes rows through MakeRow and ReadRowCell. The view turns commands into dialogs or server
 * commands on the selected rows. Varying changes the rows in place, while a confirmed delete
 * queries the list again.
 */
#include "kinds/pool/spvview.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/listdlgs.h"
#include "client/mainfrm.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "client/vrtapp.h"
#include "kinds/pool/spvdlgs.h"
#include "kinds/pool/spvprop.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/datetime.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::list;

namespace vrt::spv {

namespace {

// Field positions in the volume query's field list.
enum : int {
  // These index the fields of a reply, not the columns of the list, and the two orders differ:
  // access is field 7 but column 6, and sides (14) come before mounts (15) although their columns
  // are 11 and 10. Fields 6, 8, 11 and 13 are not shown. The seventh value of each kSPVColumns row
  // makes the link.
  kFVolume = 0, kFPool = 1, kFDevClass = 2, kFCapacity = 3, kFUtil = 4, kFStatus = 5, kFAccess = 7,
  kFReclaim = 9, kFScratch = 10, kFError = 12, kFSides = 14, kFMounts = 15, kFPasses = 16, kFWritten = 17,
  kFRead = 18, kFWriteErrors = 19, kFReadErrors = 20,
};

constexpr CompareRule kText = CompareRule::TextNoCase;
constexpr CompareRule kNumber = CompareRule::NumberDesc;     // larger first, no value last
constexpr CompareRule kDecimal = CompareRule::DecimalDesc;   // larger first, equal ties, no value last
constexpr CompareRule kDate = CompareRule::DateKeyDesc;      // the later date first
constexpr CellFormat kF = CellFormat::Text;
constexpr ColumnAlign kC = ColumnAlign::Center;

// Header, width, format, compare rule, Sort by command, print label, field,
// alignment, print width. The number columns print in their header's width.
constexpr ColumnDesc kSPVColumns[] = {
    {476, 100, kF, kText, kSortCommands[0], 0, kFVolume},
    {477, 100, kF, kText, kSortCommands[1], 0, kFPool},
    {478, 100, kF, kText, kSortCommands[2], 0, kFDevClass},
    {479, 100, kF, kDecimal, kSortCommands[3], 0, kFCapacity},
    {480, 100, kF, kDecimal, kSortCommands[4], 0, kFUtil},
    {481, 100, kF, kText, kSortCommands[5], 0, kFStatus},
    {482, 100, kF, kText, kSortCommands[6], 0, kFAccess},
    {483, 100, kF, kText, kSortCommands[7], 0, kFScratch},
    {484, 100, kF, kDecimal, kSortCommands[8], 0, kFReclaim},
    {485, 100, kF, kText, kSortCommands[9], 0, kFError},
    {486, 100, kF, kNumber, kSortCommands[10], 0, kFMounts, kC, true},
    {487, 100, kF, CompareRule::None, 0, 0, kFSides, kC, true},
    {488, 130, kF, kDate, kSortCommands[12], 0, kFWritten},  // a date and its time
    {489, 100, kF, kNumber, kSortCommands[13], 0, kFPasses, kC, true},
    {490, 100, kF, kNumber, kSortCommands[14], 0, kFWriteErrors, kC, true},
    {491, 130, kF, kDate, kSortCommands[15], 0, kFRead},
    {492, 100, kF, kNumber, kSortCommands[16], 0, kFReadErrors, kC, true},
};

// The three name criteria; access and status are the document's own.
constexpr CriterionDesc kSPVCriteria[] = {
    {kCritPool, 6, 1, ParamRule::Checked},
    {kCritDevClass, 6, 2, ParamRule::Checked},
    {kCritVolume, 5, 3, ParamRule::Checked},
};

// The ten commands with the role Selection or Always each have a case in
// CVrtSPVView::OnKindCommand; those with the roles Print, SelectAll, DeselectAll, Refresh and Help
// have none there. A new Selection or Always command therefore needs a row here and a case in that
// switch.
constexpr CommandDesc kSPVCommands[] = {
    {kCmdOpen, CmdRole::Selection},
    {kCmdMove, CmdRole::Selection},
    {kCmdAudit, CmdRole::Selection},
    {kCmdOnline, CmdRole::Selection},
    {kCmdOffline, CmdRole::Selection},
    {kCmdRestore, CmdRole::Selection, 0, true},
    {kCmdList, CmdRole::Selection},
    {kCmdPrint, CmdRole::Print},
    {kCmdAdd, CmdRole::Always},
    {kCmdDelete, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdInclude, CmdRole::Always},
    {kCmdRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdHelpGeneral, CmdRole::Help, 98741},
    {kCmdHelpTask, CmdRole::Help, 98742},
};

// True for servers before level 2.1, for which SetCriteria leaves out access and status.
bool Below21() { return ServerBelow(2, 1, 0, 0); }

// A word-list criterion as sent: the stored list of known words, or empty
// (left out) for "*", " ", nothing, an unreadable value or anything else.
std::string WordCriterion(UINT id, std::span<const std::string_view> words) {
  // The stored text is taken whole or not at all: one unknown word drops the entire criterion
  // instead of sending the rest. "ReadOnly" comes back as it is, "*" comes back empty.
  std::string v;
  if (RegReadCriteriaText(id, v) != 0) return {};
  return IsWordList(v, words) ? v : std::string();
}

}  // namespace

// The descriptor is built on the first call and lives until the program ends, so the reference may
// be kept. Being a local static, it does not depend on the order in which files are initialised.
const KindDesc& SPVKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtSPV";
    d.kind = 23;
    d.slot = kSlotSPV;
    d.templateId = kSPVTemplate;
    d.frameTitleId = kStrVolumesTitle;
    d.query = QueryId::VolumeList;
    // The order of this table is also the kCol numbering in the header. MakeRow, RowNamed and
    // Varyservercmd address cells by those numbers, so moving a column means renumbering them.
    d.columns = kSPVColumns;
    d.criteria = kSPVCriteria;
    d.commands = kSPVCommands;
    d.listId = 1005;
    d.rowIcon = kIconUnknownClass;
    d.openCommand = kCmdOpen;
    d.deleteCommand = kCmdDelete;
    d.printCaptionId = kStrPrintCaption;
    d.printTitleId = kStrVolumesTitle;
    d.firstColumnWidth = 220;  // a volume's path ("/vorn/stg/backup/vol000123.dsm") after the row's icon
    d.emptyOnNoMatch = true;
    d.removedBelow = {2, 1, 0, 0};
    d.selectAllNeedsItems = true;
    d.makesRowsApart = true;  // rows made while the answer is read
    return d;
  }();
  return k;
}

}  // namespace vrt::spv

using namespace vrt::spv;

// ---- the document ---------------------------------------------------------------

CVrtSPVDoc::CVrtSPVDoc() : CVrtListDoc(SPVKind()) {}

// Rebuilds the query parameters from the stored criteria. The parameters hold pointers into the
// member strings, so these must not change between this call and the building of the command.
void CVrtSPVDoc::SetCriteria() {
  RegReadCheckedCriteria(kCritPool, m_pool, 6);
  RegReadCheckedCriteria(kCritDevClass, m_devClass, 6);
  RegReadCheckedCriteria(kCritVolume, m_volume, 5);
  // Cleared first so that words from an earlier query do not linger when the server is below 2.1
  // and the block below is skipped.
  m_access.clear();
  m_status.clear();
  // An empty string becomes the parameter {0, nullptr}, which leaves the criterion out. With the
  // access words "ReadOnly" the fourth parameter is {2, "ReadOnly"} instead.
  if (!Below21()) {
    m_access = WordCriterion(kCritAccess, kAccessWords);
    m_status = WordCriterion(kCritStatus, kStatusWords);
  }
  // The query's six parameters: the three names, access and status, the
  // window format.
  m_params = {CmdParam{1, m_pool.c_str()},
              CmdParam{1, m_devClass.c_str()},
              CmdParam{1, m_volume.c_str()},
              m_access.empty() ? CmdParam{0, nullptr} : CmdParam{2, m_access.c_str()},
              m_status.empty() ? CmdParam{0, nullptr} : CmdParam{2, m_status.c_str()},
              CmdParam{1, nullptr}};
  m_pParams = m_params.data();
}

short CVrtSPVDoc::serverCmd() {
  // RunSingleQuery reports through a pointer to this flag, so the result of the previous query has
  // to be wiped first.
  m_bNothingMatched = false;
  SetCriteria();
  // The classes first: each row takes its icon from its class as it comes.
  if (m_devClasses.Query("CVrtSPVDoc::serverCmd") != kConvOk) return 8;
  const QueryTemplate& q = GetQueryTemplate(QueryId::VolumeList);
  QueryOptions opt;
  // No matching volume is a valid answer that gives an empty list, not a failure.
  opt.noMatch = NoMatch::Empty;
  opt.poolBlocks = 2;
  opt.nothingMatched = &m_bNothingMatched;
  return RunSingleQuery("CVrtSPVDoc::serverCmd", q.text, m_params, q.fields, m_pCallBack.get(), opt);
}

// Translates the column into its reply field, then reads that field. Column 10 (mounts), for
// example, reads field 15. Fields that hold a date take the branch below, the others go through
// the column's format.
void CVrtSPVDoc::ReadRowCell(const RespRow& row, std::size_t col, Cell& c) {
  const auto j = static_cast<std::size_t>(Desc().columns[col].field);
  if (const DateRecord* dr = row.Date(j)) {
    // A date shows its date and its time parts joined by one blank.
    DateTimeCellInto(*dr, " ", c);
    return;
  }
  ReadCellInto(row, j, Desc().columns[col].format, c);
  // Without this an empty text would take part in sorting as a value, and the rules that put rows
  // without a value last would not see it.
  if (c.kind == Cell::Kind::Text && c.text.empty()) c.kind = Cell::Kind::Null;  // an empty value sorts as no value
}

// The base class must fill the cells first, because the icon is looked up from the device class
// cell. The class table must be loaded by then, which serverCmd sees to.
std::unique_ptr<CVrtRow> CVrtSPVDoc::MakeRow(const RespRow& row) {
  std::unique_ptr<CVrtRow> r = CVrtListDoc::MakeRow(row);
  r->SetIconId(static_cast<int>(IconForClass(r->Text(kColDevClass))));
  return r;
}

UINT CVrtSPVDoc::IconForClass(const std::string& devClass) const {
  return m_devClasses.IconFor(devClass, kVolumeIcons, kIconUnknownClass);
}

// Searches the rows in turn and gives the first exact match. The row stays owned by m_rows, so the
// pointer must not be kept once the rows are replaced.
CVrtRow* CVrtSPVDoc::RowNamed(const std::string& volume) const {
  for (const auto& r : m_rows) {
    if (r->Text(kColVolume) == volume) return r.get();
  }
  return nullptr;
}

// ---- the view -------------------------------------------------------------------

CVrtSPVView::CVrtSPVView() : CVrtListView(SPVKind()) {}

// Null when there is no document or it is of another type; callers have to check.
CVrtSPVDoc* CVrtSPVView::GetSPVDoc() const { return dynamic_cast<CVrtSPVDoc*>(GetDocument()); }

// Only the properties dialog is supported, the one kind that OnKindCommand asks for.
CWnd* CVrtSPVView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return CreateSPVPropDlg(this, row, item);
}

void CVrtSPVView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case kCmdOnline:
      Varyservercmd(1);
      break;
    case kCmdOffline:
      Varyservercmd(2);
      break;
    // The braces are required: without them the later case labels would jump past the
    // initialisation of dlg, which C++ forbids.
    case kCmdMove: {
      CSPVMoveDlg dlg(this);
      dlg.DoModal();
      break;
    }
    case kCmdAudit: {
      CSPVAuditDlg dlg(this);
      dlg.DoModal();
      break;
    }
    case kCmdList: {
      CSPVListDlg dlg(this);
      dlg.DoModal();
      break;
    }
    case kCmdDelete:
      OnEditSpvDel();
      break;
    case kCmdRestore:
      OnFileSpvRestore();
      break;
    case kCmdAdd:
      OpenSPVAddDlgs(this);
      break;
    case kCmdInclude:
      OnViewSpvInclude();
      break;
    default:
      break;
  }
}

void CVrtSPVView::Varyservercmd(int choice) {
  CWaitCursor wait;
  // The index passed to the two callbacks counts in this vector, not in the list. With items 2 and
  // 5 selected, index 0 is item 2 and index 1 is item 5; an item without a row is skipped.
  std::vector<CVrtRow*> rows;
  for (int item : SelectedItems()) {
    if (CVrtRow* r = RowOfItem(item)) rows.push_back(r);
  }
  bool changed = false;
  PerEntrySend send;
  send.goneIsDone = false;
  // The first parameter carries only the choice, 1 for online or 2 for offline, and the second the
  // volume name. The name points into the row's cell, so that cell must stay unchanged while the
  // command is built.
  send.build = [&](std::size_t i, std::string& cmd) -> short {
    const std::string& name = rows[i]->Text(kColVolume);
    const CmdParam params[] = {{static_cast<std::int16_t>(choice), nullptr}, {1, name.c_str()}};
    return BuildMeasuredCommand("CVrtSPVView::Varyservercmd", GetActionTemplate(ActionId::VaryVolume), params, cmd);
  };
  // Writes the new status into the row itself, so no new query is needed to show it.
  send.done = [&](std::size_t i) {
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = choice == 1 ? "On-Line" : "Off-Line";
    rows[i]->SetCell(kColStatus, std::move(c));
    changed = true;
  };
  SendPerEntry(nullptr, rows.size(), "CVrtSPVView::Varyservercmd", kTitleVary, send);
  // Repaints once after the last volume, and not at all if none was accepted. The null sender
  // means that this view is updated too.
  if (changed) {
    if (CVrtListDoc* doc = GetListDoc()) doc->UpdateAllViews(nullptr);
  }
}

// Opens one restore dialog for each selected row, or none if AskManySelected returns false.
void CVrtSPVView::OnFileSpvRestore() {
  CWaitCursor wait;
  if (!AskManySelected()) return;
  // No lookup: restoring a volume twice opens two dialogs.
  for (int item : SelectedItems()) {
    if (const CVrtRow* r = RowOfItem(item)) OpenSPVRestoreDlg(this, r->Text(kColVolume), item);
  }
}

void CVrtSPVView::OnEditSpvDel() {
  CWaitCursor wait;
  CSPVDeleteDlg dlg(this);
  // Cancelling leaves the list alone; after OK it is queried again so that deleted volumes
  // disappear.
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtSPVView::OnViewSpvInclude() {
  CWaitCursor wait;
  // An Include dialog that is already open is raised instead of creating a second one.
  if (GetSPVDoc() == nullptr || RaiseIncludeDlg()) return;
  auto* dlg = new CSPVIncludeDlg(this);
  // The dialog queries while it is constructed. If that failed it is closed by message before it
  // is ever shown, and the pointer is not used again.
  if (dlg->m_nQueryResult != 0) {
    dlg->SendMessage(WM_CLOSE);
    return;
  }
  ShowNewIncludeDlg(dlg, kStrIncludeCaption);
}

// ---- registration ---------------------------------------------------------------

void RegisterSPVKind() {
  // The menu, strings, icons and templates go in first, so they exist by the time a window of this
  // kind can be opened.
  RegisterSPVResources();
  RegisterKindClasses(kSlotSPV, vrt::Make<CVrtSPVDoc>(), vrt::Make<CVrtSPVView>());
}
