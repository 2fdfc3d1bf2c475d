/*
 * Describes the archive and backup copy group list windows as tables and runs both with one
 * document class and one view class. Column, criterion and command tables go into one descriptor
 * per twin, and a CGTwin adds the ids and the copy type that the shared code branches on. The
 * document completes the query's parameters and identifies a row by the four names in its first
 * columns. The view takes those names from a row to open its Properties sheet, and routes the Add,
 * Delete and Include commands. Registration binds each twin's document and view to a main-frame
 * slot.
 */
#include "kinds/policy/cgview.h"

#include "client/mainfrm.h"
#include "client/vrtapp.h"
#include "kinds/policy/cgdlgs.h"
#include "kinds/policy/cgsheet.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::policy {

namespace {

// Columns: header, width, cell format, compare rule, Sort by command. The
// names sort as text; the group's own name does not sort; the limits sort
// largest first with "No Limit" above every number.
constexpr ColumnDesc kACGColumns[] = {
    {418, 100, CellFormat::Text, CompareRule::TextNoCase, acg::kCmdSortDomain},
    {419, 100, CellFormat::Text, CompareRule::TextNoCase, acg::kCmdSortPolicySet},
    {420, 100, CellFormat::Text, CompareRule::TextNoCase, acg::kCmdSortMgmtClass},
    {421, 100, CellFormat::Text, CompareRule::None, 0},
    {422, 100, CellFormat::Text, CompareRule::LimitDesc, acg::kCmdSortRetain},
};
// The position of an entry is its column index, so the order must match the kCGCol constants. Both
// twins keep the four names at 0 to 3, which lets NamesOf read a row of either; the limits follow
// from 4.
constexpr ColumnDesc kBCGColumns[] = {
    {423, 100, CellFormat::Text, CompareRule::TextNoCase, bcg::kCmdSortDomain},
    {424, 100, CellFormat::Text, CompareRule::TextNoCase, bcg::kCmdSortPolicySet},
    {425, 100, CellFormat::Text, CompareRule::TextNoCase, bcg::kCmdSortMgmtClass},
    {426, 100, CellFormat::Text, CompareRule::None, 0},
    {427, 100, CellFormat::Text, CompareRule::LimitDesc, bcg::kCmdSortVerExists},
    {428, 100, CellFormat::Text, CompareRule::LimitDesc, bcg::kCmdSortVerDeleted},
    {429, 100, CellFormat::Text, CompareRule::LimitDesc, bcg::kCmdSortRetExtra},
    {430, 100, CellFormat::Text, CompareRule::LimitDesc, bcg::kCmdSortRetOnly},
};

// Domain, policy set and class patterns -> @1, @2, @3.
constexpr CriterionDesc kACGCriteria[] = {
    {acg::kCritPd, 6, 1, ParamRule::Checked},
    {acg::kCritPset, 6, 2, ParamRule::Checked},
    {acg::kCritMc, 6, 3, ParamRule::Checked},
};
// The parameter numbers stop at 3 because SetCriteria puts its fixed values in the places after
// them.
constexpr CriterionDesc kBCGCriteria[] = {
    {bcg::kCritPd, 6, 1, ParamRule::Checked},
    {bcg::kCritPset, 6, 2, ParamRule::Checked},
    {bcg::kCritMc, 6, 3, ParamRule::Checked},
};

// Open, Add, Delete and Include are also matched by id in OnKindCommand, through the CGTwin, so a
// changed id must agree in both places.
constexpr CommandDesc kACGCommands[] = {
    {acg::kCmdOpen, CmdRole::Selection},
    {acg::kCmdPrint, CmdRole::Print},
    {acg::kCmdAdd, CmdRole::Always},
    {acg::kCmdDelete, CmdRole::Selection},
    {33147, CmdRole::SelectAll},
    {33148, CmdRole::DeselectAll},
    {acg::kCmdInclude, CmdRole::Always},
    {acg::kCmdRefresh, CmdRole::Refresh},
    {kCGFrameRefresh, CmdRole::Refresh},
    {acg::kCmdHelpGeneral, CmdRole::Help, 98698},
    {acg::kCmdHelpTask, CmdRole::Help, 98699},
};
constexpr CommandDesc kBCGCommands[] = {
    {bcg::kCmdOpen, CmdRole::Selection},
    {bcg::kCmdPrint, CmdRole::Print},
    {bcg::kCmdAdd, CmdRole::Always},
    {bcg::kCmdDelete, CmdRole::Selection},
    {33147, CmdRole::SelectAll},
    {33148, CmdRole::DeselectAll},
    {bcg::kCmdInclude, CmdRole::Always},
    {bcg::kCmdRefresh, CmdRole::Refresh},
    {kCGFrameRefresh, CmdRole::Refresh},
    {bcg::kCmdHelpGeneral, CmdRole::Help, 98702},
    {bcg::kCmdHelpTask, CmdRole::Help, 98703},
};

// Returned by value, so each twin fills in its own copy of these shared settings.
KindDesc CGDesc() {
  KindDesc d;
  d.firstColumnWidth = 100;
  d.emptyOnNoMatch = true;  // a filter that matches nothing is an empty list
  d.makesRowsApart = true;  // rows made while the answer is read
  return d;
}

}  // namespace

const KindDesc& ACGKind() {
  static const KindDesc k = [] {
    KindDesc d = CGDesc();
    d.name = "CVrtACG";
    d.kind = 15;
    d.slot = kSlotACG;
    d.templateId = acg::kTemplate;
    d.frameTitleId = acg::kStrTitle;
    d.query = vrt::QueryId::ArchiveCopyGroupList;
    d.columns = kACGColumns;
    d.criteria = kACGCriteria;
    d.commands = kACGCommands;
    d.listId = 1005;
    d.rowIcon = acg::kIcon;
    d.openCommand = acg::kCmdOpen;
    d.deleteCommand = acg::kCmdDelete;
    d.printCaptionId = acg::kStrPrintCaption;
    d.printTitleId = acg::kStrTitle;
    return d;
  }();
  return k;
}

const KindDesc& BCGKind() {
  static const KindDesc k = [] {
    KindDesc d = CGDesc();
    d.name = "CVrtBCG";
    d.kind = 16;
    d.slot = kSlotBCG;
    d.templateId = bcg::kTemplate;
    d.frameTitleId = bcg::kStrTitle;
    d.query = vrt::QueryId::BackupCopyGroupList;
    d.columns = kBCGColumns;
    d.criteria = kBCGCriteria;
    d.commands = kBCGCommands;
    d.listId = 1006;
    d.rowIcon = bcg::kIcon;
    d.openCommand = bcg::kCmdOpen;
    d.deleteCommand = bcg::kCmdDelete;
    d.printCaptionId = bcg::kStrPrintCaption;
    d.printTitleId = bcg::kStrTitle;
    return d;
  }();
  return k;
}

// The initializer is positional and must follow CGTwin's field order. The kind is stored as a
// function address, so the descriptor is built when a document or view constructor first calls it.
// The window title also serves as the Delete dialog's objects text.
const CGTwin& ACGTwin() {
  static const CGTwin t{&ACGKind, false, acg::kCmdOpen, acg::kCmdAdd, acg::kCmdDelete, acg::kCmdInclude,
                        acg::kStrTitle, acg::kStrDeleteCaption};
  return t;
}

const CGTwin& BCGTwin() {
  static const CGTwin t{&BCGKind, true, bcg::kCmdOpen, bcg::kCmdAdd, bcg::kCmdDelete, bcg::kCmdInclude,
                        bcg::kStrTitle, bcg::kStrDeleteCaption};
  return t;
}

// All four names are needed, since groups in different classes can share the other three: domain
// D1, set P1, class M1 and group STANDARD give "D1:P1:M1:STANDARD".
std::string CGKey(const CGNames& names) {
  return names[0] + ":" + names[1] + ":" + names[2] + ":" + names[3];
}

}  // namespace vrt::policy

using namespace vrt::policy;

// ---- the document ---------------------------------------------------------------

namespace {
constexpr const char* kGroupName = "STANDARD";
constexpr const char* kArchiveType = "ARCHIVE";
}  // namespace

// Sized once here, three criteria plus one or two fixed values, because m_pParams points into the
// vector's storage. A later resize could leave that pointer dangling, and also the text pointers
// that SetCriteria stores.
CVrtCGDoc::CVrtCGDoc(const CGTwin& twin) : CVrtListDoc(twin.kind()), m_twin(twin) {
  const std::size_t n = twin.backup ? 4 : 5;
  m_params.resize(n);
  m_paramValues.resize(n);
  m_pParams = m_params.data();
}

// The base runs first, then the fixed values go in at index 3 and, for archive only, index 4. Each
// string is assigned before its c_str() is taken, since assigning afterwards could invalidate the
// pointer; m_paramValues must stay unchanged while the parameters are in use.
void CVrtCGDoc::SetCriteria() {
  CVrtListDoc::SetCriteria();
  m_paramValues[3] = kGroupName;
  m_params[3] = vrt::CmdParam{1, m_paramValues[3].c_str()};
  if (!m_twin.backup) {
    m_paramValues[4] = kArchiveType;
    m_params[4] = vrt::CmdParam{1, m_paramValues[4].c_str()};
  }
}

CGNames CVrtCGDoc::NamesOf(const CVrtRow& row) {
  return {row.Text(kCGColDomain), row.Text(kCGColPolicySet), row.Text(kCGColMgmtClass), row.Text(kCGColGroup)};
}

std::string CVrtCGDoc::RowKey(const CVrtRow& row) const { return CGKey(NamesOf(row)); }

std::vector<std::string> CVrtCGDoc::RowNames(const CVrtRow& row) const {
  const CGNames names = NamesOf(row);
  return {names.begin(), names.end()};
}

// The row still belongs to m_rows, so the pointer is good only while the document keeps that row.
CVrtRow* CVrtCGDoc::RowNamed(const CGNames& names) const {
  for (const auto& r : m_rows) {
    if (NamesOf(*r) == names) return r.get();
  }
  return nullptr;
}

// ---- the view -------------------------------------------------------------------

CVrtCGView::CVrtCGView(const CGTwin& twin) : CVrtListView(twin.kind()), m_twin(twin) {}

// Null when there is no document or it is of another class, so callers have to check.
CVrtCGDoc* CVrtCGView::GetCGDoc() const { return dynamic_cast<CVrtCGDoc*>(GetDocument()); }

// The names are a temporary that lives only for this call, so the sheet must copy what it keeps.
CWnd* CVrtCGView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return CreateCGPropDlg(this, CVrtCGDoc::NamesOf(row), item);
}

// The ids differ per twin and are known only at run time, hence a chain of comparisons and not a
// switch. An id that matches none is ignored.
void CVrtCGView::OnKindCommand(UINT id) {
  if (id == m_twin.cmdOpen) {
    OpenEntryDialogs(EntryDlg::Props);
  } else if (id == m_twin.cmdAdd) {
    OpenCGAddDlgs(this);
  } else if (id == m_twin.cmdDelete) {
    CWaitCursor wait;
    CVrtCGDelDlg dlg(this);
    // The list is queried again only after OK; a cancelled dialog leaves it as it is.
    if (dlg.DoModal() == IDOK) RefreshObject();
  } else if (id == m_twin.cmdInclude) {
    CWaitCursor wait;
    // When RaiseIncludeDlg returns true, no second Include dialog is made.
    if (GetCGDoc() == nullptr || RaiseIncludeDlg()) return;
    ShowNewIncludeDlg(new CCGIncludeDlg(this));
  }
}

// ---- registration ---------------------------------------------------------------

void RegisterACGKind() {
  // Both registrations make this call, so RegisterCGResources has to tolerate running twice.
  RegisterCGResources();
  RegisterKindClasses(kSlotACG, vrt::Make<CVrtACGDoc>(), vrt::Make<CVrtACGView>());
}

void RegisterBCGKind() {
  RegisterCGResources();
  RegisterKindClasses(kSlotBCG, vrt::Make<CVrtBCGDoc>(), vrt::Make<CVrtBCGView>());
}
