/*
 * Supplies the policy sets list window as a set of tables plus the few behaviours that tables
 * cannot express. The document and the view are both constructed from the one descriptor returned
 * by PSKind(), so columns, criteria and commands agree between them. Commands particular to this
 * window arrive in OnKindCommand, which opens the matching dialog. A row is identified by domain
 * and set together, since a set name alone can recur in several domains. RegisterPSKind must run
 * before such a window is opened.
 */
#include "kinds/policy/psview.h"

#include "client/mainfrm.h"
#include "client/vrtapp.h"
#include "kinds/policy/psact.h"
#include "kinds/policy/psdlgs.h"
#include "kinds/policy/psprop.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::policy {

namespace {

// The description does not sort.
constexpr ColumnDesc kPSColumns[] = {
    {409, 100, CellFormat::Text, CompareRule::TextNoCase, kPSCmdSortDomain},
    {410, 100, CellFormat::Text, CompareRule::TextNoCase, kPSCmdSortSet},
    {411, 100, CellFormat::Text, CompareRule::TextNoCase, kPSCmdSortMgmtClass},
    {412, 100, CellFormat::Text, CompareRule::None, 0},
};

// "pset_pd" -> @1, "pset_pset" -> @2: name characters with "*" and "?".
constexpr CriterionDesc kPSCriteria[] = {
    {kCritPsPd, 6, 1, ParamRule::Checked},
    {kCritPsSet, 6, 2, ParamRule::Checked},
};

// Commands with the Selection or Always role are the ones OnKindCommand handles, so adding one
// here needs a case there. The sort commands are absent because kPSColumns ties them to their
// columns.
constexpr CommandDesc kPSCommands[] = {
    {kPSCmdOpen, CmdRole::Selection},
    {kPSCmdActivate, CmdRole::Selection},
    {kPSCmdValidate, CmdRole::Selection},
    {kPSCmdPrint, CmdRole::Print},
    {kPSCmdAdd, CmdRole::Always},
    {kPSCmdDelete, CmdRole::Selection},
    {kPSCmdSelectAll, CmdRole::SelectAll},
    {kPSCmdDeselectAll, CmdRole::DeselectAll},
    {kPSCmdInclude, CmdRole::Always},
    {kPSCmdRefresh, CmdRole::Refresh},
    {kPSCmdFrameRefresh, CmdRole::Refresh},
    {kPSCmdHelpGeneral, CmdRole::Help, 98733},
    {kPSCmdHelpTask, CmdRole::Help, 98734},
};

}  // namespace

// Built once, on the first call, and valid until the program ends. The tables it is given have
// static storage, so they last as long.
const KindDesc& PSKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtPS";
    d.kind = 13;
    d.slot = kSlotPS;
    d.templateId = kPSTemplate;
    d.frameTitleId = kStrPolicySets;
    d.query = vrt::QueryId::PolicySetList;
    d.columns = kPSColumns;
    d.criteria = kPSCriteria;
    d.commands = kPSCommands;
    d.listId = 1003;
    d.rowIcon = kPSIcon;
    d.openCommand = kPSCmdOpen;
    d.deleteCommand = kPSCmdDelete;
    d.printCaptionId = kStrPSPrintCaption;
    d.printTitleId = kStrPolicySets;
    d.firstColumnWidth = 100;
    d.emptyOnNoMatch = true;
    d.makesRowsApart = true;  // rows made while the answer is read
    d.refillAfterOpen = true;  // the opened sheets have updated their rows
    return d;
  }();
  return k;
}

// The colon keeps pairs apart: "AB" with "C" gives "AB:C" and "A" with "BC" gives "A:BC", where
// plain joining would give "ABC" for both.
std::string PSKey(const std::string& domain, const std::string& set) { return domain + ":" + set; }

}  // namespace vrt::policy

using namespace vrt::policy;

CVrtPSDoc::CVrtPSDoc() : CVrtListDoc(PSKind()) {}

std::string CVrtPSDoc::RowKey(const CVrtRow& row) const {
  return PSKey(row.Text(kPSColDomain), row.Text(kPSColSet));
}

std::vector<std::string> CVrtPSDoc::RowNames(const CVrtRow& row) const {
  return {row.Text(kPSColDomain), row.Text(kPSColSet)};
}

// The document keeps ownership of the row, so the pointer is good only while that row stays in
// m_rows.
CVrtRow* CVrtPSDoc::RowOf(const std::string& domain, const std::string& set) const {
  for (const auto& r : m_rows) {
    if (r->Text(kPSColDomain) == domain && r->Text(kPSColSet) == set) return r.get();
  }
  return nullptr;
}

CVrtPSView::CVrtPSView() : CVrtListView(PSKind()) {}

CVrtPSDoc* CVrtPSView::GetPSDoc() const { return dynamic_cast<CVrtPSDoc*>(GetDocument()); }

CWnd* CVrtPSView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return CreatePSPropDlg(this, row, item);
}

void CVrtPSView::OnKindCommand(UINT id) {
  switch (id) {
    case kPSCmdOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case kPSCmdAdd:
      OpenPSAddDlgs(this);
      break;
    case kPSCmdActivate:
    // The braces are required: without them the later case labels would jump past the
    // initialisation of dlg.
    case kPSCmdValidate: {
      CPSActDlg dlg(this, id == kPSCmdActivate ? CPSActDlg::kActivate : CPSActDlg::kValidate);
      dlg.DoModal();
      break;
    }
    case kPSCmdDelete:
      OnEditPSDel();
      break;
    case kPSCmdInclude:
      OnViewPSInclude();
      break;
    default:
      break;
  }
}

void CVrtPSView::OnEditPSDel() {
  CWaitCursor wait;
  CVrtPSDelDlg dlg(this);
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtPSView::OnViewPSInclude() {
  CWaitCursor wait;
  // The document is tested first, so RaiseIncludeDlg is not called without one; when it returns
  // true, no second dialog is made.
  if (GetPSDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CPSIncludeDlg(this));
}

void RegisterPSKind() {
  RegisterPSResources();
  RegisterKindClasses(kSlotPS, vrt::Make<CVrtPSDoc>(), vrt::Make<CVrtPSView>());
}
