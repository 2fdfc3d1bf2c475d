/*
 * Describes the policy domains list to the shared list machinery and carries out the commands
 * special to it. The tables of columns, criteria and commands meet in PDKind, whose single
 * descriptor both the document and the view hand to their base classes. OnKindCommand opens the
 * property sheets, the Add sheets or a dialog, and a confirmed delete refreshes the list.
 * RegisterPDKind registers the resources first and then the classes.
 */
#include "kinds/policy/pdview.h"

#include "client/mainfrm.h"
#include "client/vrtapp.h"
#include "kinds/policy/pddlgs.h"
#include "kinds/policy/pdexp.h"
#include "kinds/policy/pdprop.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::policy {

namespace {

// Columns: header, width, cell format, compare rule, Sort by command, print
// label, field, alignment, print width. The node count sorts largest first
// and prints in its header's width; the description does not sort.
constexpr ColumnDesc kPDColumns[] = {
    {121, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdSortName},
    {122, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdSortPolicySet},
    {123, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdSortMgmtClass},
    {124, 100, CellFormat::Text, CompareRule::NumberDesc, kCmdSortNodes, 0, -1, ColumnAlign::Center, true},
    {125, 100, CellFormat::Text, CompareRule::None, 0},
};

// "pd_pd" -> @1: name characters with "*" and "?".
constexpr CriterionDesc kPDCriteria[] = {
    {kCritPdPd, 6, 1, ParamRule::Checked},
};

// The six commands with the role Selection or Always are the ones that have a case in
// CVrtPDView::OnKindCommand, so a new command of either role needs a case there too. The Sort by
// commands are named in kPDColumns instead.
constexpr CommandDesc kPDCommands[] = {
    {kCmdOpen, CmdRole::Selection},
    {kCmdExport, CmdRole::Selection},
    {kCmdPrint, CmdRole::Print},
    {kCmdAdd, CmdRole::Always},
    {kCmdDelete, CmdRole::Selection},
    {kCmdImport, CmdRole::Always},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdInclude, CmdRole::Always},
    {kCmdRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdHelpGeneral, CmdRole::Help, 98729},
    {kCmdHelpTask, CmdRole::Help, 98730},
};

// "No match" heads the answer of a domain query that matched nothing.
constexpr const char* kPDEmptyIds[] = {"KWR2034E"};

}  // namespace

// Built once, on the first call, and shared from then on. As a local static it is ready for its
// first caller whatever order other globals start up in.
const KindDesc& PDKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtPD";
    d.kind = 12;
    d.slot = kSlotPD;
    d.templateId = kPDTemplate;
    d.frameTitleId = kStrPolicyDomains;
    d.query = vrt::QueryId::DomainList;
    d.columns = kPDColumns;
    d.criteria = kPDCriteria;
    d.commands = kPDCommands;
    d.listId = 1002;
    d.rowIcon = kPDIcon;
    d.openCommand = kCmdOpen;
    d.deleteCommand = kCmdDelete;
    d.printCaptionId = kStrPrintCaption;
    d.printTitleId = kStrPolicyDomains;
    d.firstColumnWidth = 100;
    d.emptyOnNoMatch = true;
    d.emptyMessageIds = kPDEmptyIds;
    d.makesRowsApart = true;  // rows made while the answer is read
    d.refillAfterOpen = true;  // the opened sheets have updated their rows
    return d;
  }();
  return k;
}

}  // namespace vrt::policy

using namespace vrt::policy;

// ---- the document ---------------------------------------------------------------

CVrtPDDoc::CVrtPDDoc() : CVrtListDoc(PDKind()) {}

// The row stays owned by m_rows, so the pointer is good only as long as the row is kept there.
CVrtRow* CVrtPDDoc::RowNamed(const std::string& name) const {
  for (const auto& r : m_rows) {
    if (r->Text(kColName) == name) return r.get();
  }
  return nullptr;
}

// Replaces the whole cell. The number is kept beside the text because the node column compares by
// number: as texts, "9" would rank above "10".
void CVrtPDDoc::SetNodeCount(CVrtRow& row, std::size_t count) {
  Cell c;
  c.kind = Cell::Kind::Number;
  c.number = static_cast<std::int64_t>(count);
  c.text = FormatCell(CellFormat::DaysLt1, c);
  row.SetCell(kColNodes, c);
}

// ---- the view -------------------------------------------------------------------

CVrtPDView::CVrtPDView() : CVrtListView(PDKind()) {}

CVrtPDDoc* CVrtPDView::GetPDDoc() const { return dynamic_cast<CVrtPDDoc*>(GetDocument()); }

// Props is the only entry dialog this list has; a request for another kind gets null.
CWnd* CVrtPDView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return CreatePDPropDlg(this, row, item);
}

void CVrtPDView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case kCmdAdd:
      OpenPDAddDlgs(this);
      break;
    case kCmdExport: {
      CPDExportDlg dlg(this);
      dlg.DoModal();
      break;
    }
    case kCmdImport: {
      CPDImportDlg dlg(this);
      dlg.DoModal();
      break;
    }
    case kCmdDelete:
      OnEditPDDel();
      break;
    case kCmdInclude:
      OnViewPDInclude();
      break;
    default:
      break;
  }
}

void CVrtPDView::OnEditPDDel() {
  CWaitCursor wait;
  CVrtPDDelDlg dlg(this);
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtPDView::OnViewPDInclude() {
  CWaitCursor wait;
  // Without a document there is no list to filter, and when RaiseIncludeDlg reports true no second
  // Include dialog is made.
  if (GetPDDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CPDIncludeDlg(this));
}

// ---- registration ---------------------------------------------------------------

void RegisterPDKind() {
  RegisterPDResources();
  RegisterKindClasses(kSlotPD, vrt::Make<CVrtPDDoc>(), vrt::Make<CVrtPDView>());
}
