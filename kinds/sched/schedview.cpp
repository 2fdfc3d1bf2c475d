/*
 * Defines the client and the administrative schedule list as tables and gives both one document
 * and one view. SchedulingKind builds each list's description from its parts, and a SchedTwin
 * joins it to a client flag and command ids, on which the shared code branches. The document turns
 * the stored criteria into query parameters and the answer's rows into cells; the view sends
 * commands to the dialogs, with names the document reads back from the rows. RegisterSchedKinds
 * makes these lists and the two event lists known, each after its resources.
 */
#include "kinds/sched/schedview.h"
#include "kinds/sched/schedprop.h"
#include "kinds/sched/schedadd.h"

#include "client/fieldchk.h"
#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "client/vrtapp.h"
#include "kinds/sched/evview.h"
#include "kinds/sched/schedcopy.h"
#include "kinds/sched/scheddlgs.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::sched {

namespace {

// Client schedules: domain, name, action, start (field 4), the startup
// window's length and the period (no sorting), day.
constexpr ColumnDesc kBasColumns[] = {
    {61510, 160, CellFormat::Text, CompareRule::TextNoCase, kBasSortDomain},
    {61511, 120, CellFormat::Text, CompareRule::TextNoCase, kBasSortName},
    {61512, 70, CellFormat::Text, CompareRule::TextNoCase, kBasSortAction},  // "Incremental" whole
    {61513, 120, CellFormat::Text, CompareRule::DateKeyDesc, kBasSortStart, 0, 4},
    {61514, 60, CellFormat::Text, CompareRule::None, 0, 0, 5},
    {61515, 60, CellFormat::Text, CompareRule::None, 0, 0, 6},
    {61516, 70, CellFormat::Text, CompareRule::TextNoCase, kBasSortDay, 0, 7},  // "Wednesday" whole
};
// Administrative schedules: name (field 1), start (4), length, period, day.
constexpr ColumnDesc kAcsColumns[] = {
    {61500, 160, CellFormat::Text, CompareRule::TextNoCase, kAcsSortName, 0, 1},
    {61501, 120, CellFormat::Text, CompareRule::DateKeyDesc, kAcsSortStart, 0, 4},
    {61502, 60, CellFormat::Text, CompareRule::None, 0, 0, 5},
    {61503, 60, CellFormat::Text, CompareRule::None, 0, 0, 6},
    {61504, 70, CellFormat::Text, CompareRule::TextNoCase, kAcsSortDay, 0, 7},
};

// "css_pd" -> @1, "css_sched" -> @2, "css_assonode" -> @3 (only when
// "css_allnode" is not "Yes"): patterns, "*" when a value is not one.
constexpr CriterionDesc kBasCriteria[] = {
    {kCritCssPd, kCheckInclude, 1, ParamRule::Checked},
    {kCritCssSched, kCheckInclude, 2, ParamRule::Checked},
    {kCritCssAssoNode, kCheckInclude, 3, ParamRule::Checked},
};
// Only the name pattern is a criterion here; the query's second parameter is handled by the
// document itself.
constexpr CriterionDesc kAcsCriteria[] = {
    {kCritCsasSched, kCheckInclude, 1, ParamRule::Checked},
};

// OnKindCommand carries out Open, Copy, Add, Delete and Include; the other ids have no branch
// there and rely on their role. The sort commands are not listed, as they belong to their columns
// above.
constexpr CommandDesc kBasCommands[] = {
    {kBasOpen, CmdRole::Selection},       {kBasCopy, CmdRole::Selection},
    {kBasPrint, CmdRole::Print},            {kBasAdd, CmdRole::Always},
    {kBasDelete, CmdRole::Selection},       {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll}, {kBasInclude, CmdRole::Always},
    {kBasRefresh, CmdRole::Refresh},        {kCmdFrameRefresh, CmdRole::Refresh},
    {kBasHelpGeneral, CmdRole::Help, 98710}, {kBasHelpTask, CmdRole::Help, 98711},
};
constexpr CommandDesc kAcsCommands[] = {
    {kAcsOpen, CmdRole::Selection},       {kAcsCopy, CmdRole::Selection},
    {kAcsPrint, CmdRole::Print},            {kAcsAdd, CmdRole::Always},
    {kAcsDelete, CmdRole::Selection},       {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll}, {kAcsInclude, CmdRole::Always},
    {kAcsRefresh, CmdRole::Refresh},        {kCmdFrameRefresh, CmdRole::Refresh},
    {kAcsHelpGeneral, CmdRole::Help, 98706}, {kAcsHelpTask, CmdRole::Help, 98707},
};

// Built once, on the first call, so the reference stays valid and the twin below can use it
// whatever the order in which static objects are set up.
const KindDesc& CSBASKind() {
  static const KindDesc k = SchedulingKind({"CVrtCSBAS", kSlotCSBAS, kBasTemplate, kStrBasTitle,
                                            vrt::QueryId::ClientSchedList, kBasColumns, kBasCriteria, kBasCommands,
                                            8003, kBasIcon, kBasOpen, kBasDelete});
  return k;
}

const KindDesc& CSACSKind() {
  static const KindDesc k = SchedulingKind({"CVrtCSACS", kSlotCSACS, kAcsTemplate, kStrAcsTitle,
                                            vrt::QueryId::AdminSchedList, kAcsColumns, kAcsCriteria, kAcsCommands,
                                            7000, kAcsIcon, kAcsOpen, kAcsDelete});
  return k;
}

}  // namespace

// Sets what both lists share. The kind number also serves as the slot, and the frame title also as
// the title of the print.
KindDesc SchedulingKind(const SchedKindParts& p) {
  KindDesc d;
  d.name = p.name;
  d.kind = p.kind;
  d.slot = p.kind;
  d.templateId = p.templateId;
  d.frameTitleId = p.titleId;
  d.query = p.query;
  d.columns = p.columns;
  d.criteria = p.criteria;
  d.commands = p.commands;
  d.listId = p.listId;
  d.rowIcon = p.rowIcon;
  d.openCommand = p.openCommand;
  d.deleteCommand = p.deleteCommand;
  d.printTitleId = p.titleId;
  // Equals the width of the first column in both column tables.
  d.firstColumnWidth = 160;
  d.emptyOnNoMatch = true;
  d.makesRowsApart = true;  // rows made while the answer is read
  return d;
}

// The true is the client flag: it gives the list a policy domain, a node criterion and a key of
// two parts.
const SchedTwin& CSBASTwin() {
  static const SchedTwin t{CSBASKind(), true, kBasCopy, kBasDelete, kBasInclude};
  return t;
}

const SchedTwin& CSACSTwin() {
  static const SchedTwin t{CSACSKind(), false, kAcsCopy, kAcsDelete, kAcsInclude};
  return t;
}

}  // namespace vrt::sched

using namespace vrt::sched;

// ---- the document ---------------------------------------------------------------

CVrtSchedDoc::CVrtSchedDoc(const SchedTwin& twin) : CVrtListDoc(twin.kind), m_twin(twin) {
  // The administrative query's second parameter ("Format=Gui") is never
  // sent, but it is there, left out.
  if (!twin.client && m_params.size() < 2) {
    // SetCriteria writes m_params[1], so the place has to exist. Both vectors grow together to
    // keep their indexes in step.
    m_params.resize(2);
    m_paramValues.resize(2);
    // Growing may have moved the vector's storage, so the pointer is taken again.
    m_pParams = m_params.data();
  }
}

void CVrtSchedDoc::SetCriteria() {
  // The base class fills the parameters first; the changes below must come after it or they would
  // be overwritten.
  CVrtListDoc::SetCriteria();
  if (!m_twin.client) {
    m_params[1] = vrt::CmdParam{0, nullptr};
    return;
  }
  // Every schedule, or only those with nodes matching the node pattern.
  std::string all;
  // A nonzero result means that no stored value could be read, and the default is used.
  if (vrt::RegReadCriteriaText(vrt::kCritCssAllNode, all) != 0) all = vrt::RegCriteriaDefault(vrt::kCritCssAllNode);
  // Replaces the node pattern with alternative 2, which carries no text. The comparison is with
  // the string resource, so the stored word has to be exactly that text; any other value keeps the
  // pattern.
  if (all == AfxLoadString(vrt::kStrYes)) m_params[2] = vrt::CmdParam{2, nullptr};
}

std::unique_ptr<CVrtRow> CVrtSchedDoc::MakeRow(const vrt::RespRow& row) {
  std::vector<Cell> cells;
  cells.reserve(m_kind.columns.size());
  for (std::size_t col = 0; col < m_kind.columns.size(); ++col) {
    const ColumnDesc& d = m_kind.columns[col];
    // A column with a negative field reads the field at its own position. Otherwise they differ:
    // the client list's start is column 3 but field 4, and the administrative name is column 0 but
    // field 1.
    const std::size_t j = d.field >= 0 ? static_cast<std::size_t>(d.field) : col;
    // The start shows its date and time joined by one blank.
    const bool full = j < row.count && row.values != nullptr && row.values[j] != nullptr && row.types[j] == 12;
    // Only a present value of type 12 is read as a date. Anything else, or a date that cannot be
    // read, goes to ReadCell in the column's format.
    const DateRecord* date = full ? row.Date(j) : nullptr;
    cells.push_back(date != nullptr ? DateTimeCell(*date, " ") : ReadCell(row, j, d.format));
  }
  return CVrtRow::Make(cells);
}

std::string CVrtSchedDoc::Domain(const CVrtRow& row) const {
  return m_twin.client ? row.Text(kBasColDomain) : std::string();
}

std::string CVrtSchedDoc::Name(const CVrtRow& row) const {
  return row.Text(m_twin.client ? kBasColName : kAcsColName);
}

// The domain is part of the client key, so NIGHTLY in PD1 and in PD2 stay apart as "PD1:NIGHTLY"
// and "PD2:NIGHTLY".
std::string CVrtSchedDoc::RowKey(const CVrtRow& row) const {
  return m_twin.client ? Domain(row) + ":" + Name(row) : Name(row);
}

std::vector<std::string> CVrtSchedDoc::RowNames(const CVrtRow& row) const {
  if (m_twin.client) return {Domain(row), Name(row)};
  return {Name(row)};
}

// ---- the view -------------------------------------------------------------------

CVrtSchedView::CVrtSchedView(const SchedTwin& twin) : CVrtListView(twin.kind), m_twin(twin) {}

// Null if the view's document is of another class; the callers test for it.
CVrtSchedDoc* CVrtSchedView::GetSchedDoc() const { return dynamic_cast<CVrtSchedDoc*>(GetDocument()); }

CWnd* CVrtSchedView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  return which == EntryDlg::Props ? OpenSchedPropDlg(this, row, item) : nullptr;
}

// The twin holds no id for Add, so that one is chosen by the client flag. An id that matches
// nothing is ignored.
void CVrtSchedView::OnKindCommand(UINT id) {
  if (id == m_twin.kind.openCommand) {
    OpenEntryDialogs(EntryDlg::Props);
  } else if (id == (m_twin.client ? kBasAdd : kAcsAdd)) {
    OpenSchedAddDlgs(this);
  } else if (id == m_twin.cmdCopy) {
    OnFileCopy();
  } else if (id == m_twin.cmdDelete) {
    OnEditDel();
  } else if (id == m_twin.cmdInclude) {
    OnViewInclude();
  }
}

void CVrtSchedView::OnFileCopy() {
  CWaitCursor wait;
  CVrtSchedDoc* doc = GetSchedDoc();
  // A false answer stops the whole command before the first dialog opens.
  if (doc == nullptr || !AskManySelected()) return;
  for (int item : SelectedItems()) {
    const CVrtRow* row = RowOfItem(item);
    if (row == nullptr) continue;
    // One dialog for each selected row; the domain is empty for administrative schedules.
    OpenSchedCopyDlg(this, doc->Domain(*row), doc->Name(*row));
  }
}

void CVrtSchedView::OnEditDel() {
  CWaitCursor wait;
  CVrtSchedDelDlg dlg(this);
  // The list is read again only after IDOK; leaving the dialog any other way keeps it as it is.
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtSchedView::OnViewInclude() {
  CWaitCursor wait;
  // If an Include dialog is already open it is raised and no second one is made.
  if (GetSchedDoc() == nullptr || RaiseIncludeDlg()) return;
  // Made with new and not freed here, so the dialog can outlive this call.
  ShowNewIncludeDlg(new CSchedIncludeDlg(this));
}

// ---- registration ---------------------------------------------------------------

void RegisterSchedKinds() {
  // The resources go first, so that the templates and strings are there when the classes that use
  // them are registered.
  RegisterSchedResources();
  RegisterSchedPropResources();
  RegisterSchedAddResources();
  RegisterKindClasses(kSlotCSBAS, vrt::Make<CVrtCSBASDoc>(), vrt::Make<CVrtCSBASView>(), kBasDocString);
  // The only one of the four kinds registered without a document string.
  RegisterKindClasses(kSlotCSACS, vrt::Make<CVrtCSACSDoc>(), vrt::Make<CVrtCSACSView>());
  RegisterEventResources();
  RegisterKindClasses(kSlotCSBAE, vrt::Make<CVrtCSBAEDoc>(), vrt::Make<CVrtCSBAEView>(), kBaeDocString);
  RegisterKindClasses(kSlotCSACE, vrt::Make<CVrtCSACEDoc>(), vrt::Make<CVrtCSACEView>(), kAceDocString);
}
