/*
 * Puts the server's storage pools into a list window: a kind description names the query, columns,
 * criteria and commands, and a document and view pair built on it does the work. A refresh runs
 * through the document, which turns the criteria into query parameters, loads the device class
 * table, then runs the pool query and makes a row from each answer row, picking its icon from that
 * table. The view turns menu commands into dialogs, for the selected pools or for none. The add
 * dialogs depend on m_nAddMode, which has to be set before EditSpAdd runs.
 */
#include "kinds/pool/spview.h"

#include "client/convsess.h"
#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "client/sheetbase.h"
#include "client/vrtapp.h"
#include "kinds/pool/spadd.h"
#include "kinds/pool/spbkrs.h"
#include "kinds/pool/spdlgs.h"
#include "kinds/pool/spprop.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::pool {

namespace {

// Columns: header, width, cell format, compare rule, Sort by command, print
// label, field of the pool query. Only the pool and the device class sort.
constexpr ColumnDesc kSPColumns[] = {
    {455, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdSortPool, 0, 0},
    {456, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdSortDevClass, 0, 1},
    {457, 100, CellFormat::Text, CompareRule::None, 0, 0, 2},
    {458, 100, CellFormat::Text, CompareRule::None, 0, 0, 10},
    {459, 100, CellFormat::Text, CompareRule::None, 0, 0, 5},
    {460, 100, CellFormat::Text, CompareRule::None, 0, 0, 6},
    {461, 100, CellFormat::Text, CompareRule::None, 0, 0, 7},
    {462, 100, CellFormat::Text, CompareRule::None, 0, 0, 8},
    {463, 100, CellFormat::Text, CompareRule::None, 0, 0, 9},
    {464, 100, CellFormat::Text, CompareRule::None, 0, 0, 17},
    {465, 190, CellFormat::Text, CompareRule::None, 0, 0, 18},  // a volume's path
    {466, 100, CellFormat::Text, CompareRule::None, 0, 0, 20},
    {467, 100, CellFormat::Text, CompareRule::None, 0, 0, 19},
    {468, 100, CellFormat::Text, CompareRule::None, 0, 0, 13},
    {469, 100, CellFormat::Text, CompareRule::None, 0, 0, 14},
    {470, 100, CellFormat::Text, CompareRule::None, 0, 0, 15},
    {471, 100, CellFormat::Text, CompareRule::None, 0, 0, 21},
    {472, 190, CellFormat::Text, CompareRule::None, 0, 0, 18},  // the same
    {473, 100, CellFormat::Text, CompareRule::None, 0, 0, 11},
    {474, 100, CellFormat::Text, CompareRule::None, 0, 0, 16},
    {475, 100, CellFormat::Text, CompareRule::None, 0, 0, 12},
};
// The number columns: a value the server did not send (-1) shows empty.
constexpr std::size_t kNumberColumns[] = {7, 8, 11, 15, 19};
// Positions of the pool type code and the media code in the pool query.
constexpr std::size_t kFieldPoolType = 3, kFieldMedia = 4;

// "sp_sp" -> @1 (name characters with "*" and "?"); "sp_type" is read by
// the document itself (@2, from server level 2.1).
constexpr CriterionDesc kSPCriteria[] = {
    {kCritSpSp, 6, 1, ParamRule::Checked},
    {kCritSpType, 9, 0, ParamRule::Checked},
};

constexpr CommandDesc kSPCommands[] = {
    {kCmdOpen, CmdRole::Selection},
    {kCmdBackup, CmdRole::Selection, 0, true},
    {kCmdRestore, CmdRole::Selection, 0, true},
    {kCmdPrint, CmdRole::Print},
    {kCmdAddPrimary, CmdRole::Always},
    {kCmdAddCopy, CmdRole::Always, 0, true},
    {kCmdAddUsing, CmdRole::Selection},
    {kCmdDelete, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdInclude, CmdRole::Always},
    {kCmdRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdHelpGeneral, CmdRole::Help, 98739},
    {kCmdHelpTask, CmdRole::Help, 98740},
};

// A missing number can arrive in two forms: -1 when read as signed, or 4294967295 (0xFFFFFFFF)
// when the same 32 bits are read as unsigned. Both are tested; text cells never match.
bool IsNoValue(const CellView& c) { return c.kind == Cell::Kind::Number && (c.number == -1 || c.number == 0xFFFFFFFFLL); }

// Tries the field as signed, then as unsigned, and gives -1 when neither read succeeds. An
// unsigned 0xFFFFFFFF also becomes -1 through the cast, so callers have one value to test for "no
// code".
int ReadCode(const vrt::RespRow& row, std::size_t j) {
  std::int32_t s = 0;
  std::uint32_t u = 0;
  if (row.Signed(j, s)) return s;
  if (row.Unsigned(j, u)) return static_cast<std::int32_t>(u);
  return -1;
}

}  // namespace

bool DownLevel12() { return ServerBelow(1, 2, 0, 0); }
bool DownLevel21() { return ServerBelow(2, 1, 0, 0); }
bool DownLevel2110() { return ServerBelow(2, 1, 0, 10); }

// Built once, on the first call, and kept until the program ends, so the document and the view can
// both be constructed from the same object.
const KindDesc& SPKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtSP";
    d.kind = 22;
    d.slot = kSlotSP;
    d.templateId = kSPTemplate;
    d.frameTitleId = kStrStoragePools;
    d.query = vrt::QueryId::StgPoolList;
    d.columns = kSPColumns;
    d.criteria = kSPCriteria;
    d.commands = kSPCommands;
    d.listId = 1002;
    d.rowIcon = kIconUnknownPrimary;
    d.openCommand = kCmdOpen;
    d.deleteCommand = kCmdDelete;
    d.printCaptionId = kStrPrintCaption;
    d.printTitleId = kStrStoragePools;
    d.firstColumnWidth = 150;
    d.emptyOnNoMatch = true;
    d.selectAllNeedsItems = true;
    d.removedBelow = {2, 1, 0, 0};
    d.makesRowsApart = true;  // rows made while the answer is read
    return d;
  }();
  return k;
}

}  // namespace vrt::pool

using namespace vrt::pool;

// ---- the row --------------------------------------------------------------------

int CVrtSPObj::Variant(const CVrtDCTable& classes) const {
  // Gives 0 for a copy pool, 1 for random access and 2 for other classes. When the class is not in
  // the table the media code decides: 0 gives 1, and anything else gives 2, including the -1 that
  // stands for no code.
  if (IsCopy()) return 0;
  if (const CVrtDCEntry* e = classes.Find(Text(kColDevClass))) return e->IsRandom() ? 1 : 2;
  return m_nMedia != 0 ? 2 : 1;
}

// ---- the document ---------------------------------------------------------------

CVrtSPDoc::CVrtSPDoc() : CVrtListDoc(SPKind()) {
  m_params.resize(3);
  m_paramValues.resize(3);
  // Points into the vector's own storage, so a later resize of m_params would leave it dangling
  // unless it is set again.
  m_pParams = m_params.data();
}

// The base call goes first, and slots 1 and 2 are then overwritten. The type is 0 below server
// level 2.1; from there "Primary" gives 2, "Copy" gives 3 and any other text gives 1. The
// comparison is exact, so "primary" gives 1.
void CVrtSPDoc::SetCriteria() {
  CVrtListDoc::SetCriteria();
  std::int16_t type = 0;
  if (!DownLevel21()) {
    std::string v;
    RegReadCheckedCriteria(kCritSpType, v, 9);
    type = v == "Primary" ? 2 : (v == "Copy" ? 3 : 1);
  }
  m_params[1] = vrt::CmdParam{type, nullptr};
  m_params[2] = vrt::CmdParam{2, nullptr};
}

short CVrtSPDoc::serverCmd() {
  // The classes are asked for again each time: icons and forms follow a
  // changed class.
  const short rc = m_dcTable.Query("CVrtSPDoc::serverCmd");
  // The class table must be filled before the pool query, because MakeRow looks up each pool's
  // class in it. If the class query fails, its code is returned and the pools are not asked for.
  if (rc != vrt::kConvOk) return rc;
  return CVrtListDoc::serverCmd();
}

std::unique_ptr<CVrtRow> CVrtSPDoc::MakeRow(const vrt::RespRow& row) {
  const std::span<CellView> cells = ReadRowViews(row);
  // These are column positions, not query fields: column 7, for example, shows field 8, and column
  // 19 shows field 16. Inserting or moving a column means updating kNumberColumns too. The
  // blanking has to come before the row is built from the cells.
  for (std::size_t col : kNumberColumns) {
    if (IsNoValue(cells[col])) cells[col] = CellView();
  }
  // The two codes are read from the answer row itself, since no column shows fields 3 and 4.
  auto r = std::make_unique<CVrtSPObj>(cells, ReadCode(row, kFieldPoolType), ReadCode(row, kFieldMedia));
  const std::string dc = r->Text(kColDevClass);
  // An unread type (-1) does not count as a copy pool here, so with a known class it takes the
  // primary icons.
  const bool copy = r->m_nPoolType != 0 && r->m_nPoolType != -1;
  UINT icon = 0;
  if (const CVrtDCEntry* e = m_dcTable.Find(dc)) {
    const bool down = DownLevel12();
    // Below server level 1.2 the icon follows the access strategy alone.
    icon = CVrtDCTable::IconOf(*e, copy && !down ? kCopyIcons : kPrimaryIcons, down);
  } else {
    icon = r->m_nPoolType == 0 ? kIconUnknownPrimary : kIconUnknownCopy;
  }
  r->SetIconId(static_cast<int>(icon));
  return r;
}

// Compares names exactly, case included, and gives null when none matches. The row still belongs
// to m_rows, so the pointer must not be kept across a reload.
CVrtSPObj* CVrtSPDoc::RowNamed(const std::string& name) const {
  for (const auto& r : m_rows) {
    if (r->Text(kColName) == name) return dynamic_cast<CVrtSPObj*>(r.get());
  }
  return nullptr;
}

// ---- the view -------------------------------------------------------------------

CVrtSPView::CVrtSPView() : CVrtListView(SPKind()) {}

CVrtSPDoc* CVrtSPView::GetSPDoc() const { return dynamic_cast<CVrtSPDoc*>(GetDocument()); }

// Only the properties dialog is made here; any other kind, or a row that is not a pool, gives
// null.
CWnd* CVrtSPView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  auto* sp = dynamic_cast<CVrtSPObj*>(&row);
  if (which != EntryDlg::Props || sp == nullptr) return nullptr;
  return CreateSPPropDlg(this, *sp, item);
}

void CVrtSPView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case kCmdAddPrimary:
      m_nAddMode = 0;
      EditSpAdd();
      break;
    case kCmdAddCopy:
      m_nAddMode = 1;
      EditSpAdd();
      break;
    case kCmdAddUsing:
      m_nAddMode = 2;
      EditSpAdd();
      break;
    case kCmdBackup:
      OnFileSpBackupRestore(false);
      break;
    case kCmdRestore:
      OnFileSpBackupRestore(true);
      break;
    case kCmdDelete:
      OnEditSpDel();
      break;
    case kCmdInclude:
      OnViewSpInclude();
      break;
    default:
      break;
  }
}

void CVrtSPView::EditSpAdd() {
  CWaitCursor wait;
  // Modes 0 and 1 open one dialog without a model row; mode 2 opens one for each selected pool.
  if (m_nAddMode != 2) {
    OpenSPAddDlg(this, nullptr, 0);
    return;
  }
  if (!AskManySelected()) return;
  for (int item : SelectedItems()) {
    auto* row = dynamic_cast<CVrtSPObj*>(RowOfItem(item));
    if (row == nullptr) continue;
    // The call below passes no mode, so it is set on the view first. With a primary and a copy
    // pool selected, the mode is 3 for the first dialog and 4 for the second.
    m_nAddMode = row->IsCopy() ? 4 : 3;
    OpenSPAddDlg(this, row, item);
  }
  m_nAddMode = 2;
}

void CVrtSPView::OnFileSpBackupRestore(bool restore) {
  CWaitCursor wait;
  if (!AskManySelected()) return;
  // Names are copied out before any dialog opens, so the second loop holds no row pointers that a
  // change to the list could invalidate.
  std::vector<std::pair<std::string, int>> pools;
  for (int item : SelectedItems()) {
    if (const CVrtRow* row = RowOfItem(item)) pools.emplace_back(row->Text(kColName), item);
  }
  for (const auto& [name, item] : pools) {
    if (restore) {
      OpenSPRestoreDlg(this, name, item);
    } else {
      OpenSPBackupDlg(this, name, item);
    }
  }
}

void CVrtSPView::OnEditSpDel() {
  CWaitCursor wait;
  CSPDeleteDlg dlg(this);
  // The list is reloaded only when the dialog ends with IDOK; a cancel leaves it as it was.
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtSPView::OnViewSpInclude() {
  CWaitCursor wait;
  // An Include dialog that is already open is raised instead of a second one being made.
  if (GetSPDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CSPIncludeDlg(this), kStrIncludeCaption);
}

// ---- registration ---------------------------------------------------------------

void RegisterSPKind() {
  RegisterSPResources();
  // The slot must be the one SPKind puts in its description, so a change to it has to be made in
  // both places.
  RegisterKindClasses(kSlotSP, vrt::Make<CVrtSPDoc>(), vrt::Make<CVrtSPView>());
}
