/*
 * Describes the management classes list as data and adds the few actions that are special to it.
 * MCKind builds one descriptor, and both the document and the view hand it to their generic base
 * classes, which do the listing. The document identifies a row by its domain, set and class
 * together. The view turns commands into dialogs or, for the default class, into one server
 * command per selected row, and then refreshes the list. RegisterMCKind must run before the window
 * can be opened.
 */
#include "kinds/policy/mcview.h"

#include <vector>

#include "client/listdlgs.h"
#include "client/mainfrm.h"
#include "client/vrtapp.h"
#include "kinds/policy/mcdlgs.h"
#include "kinds/policy/mcprop.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::policy {

namespace {

// The default flag sorts as text; the description does not sort.
constexpr ColumnDesc kMCColumns[] = {
    {413, 100, CellFormat::Text, CompareRule::TextNoCase, kMCCmdSortDomain},
    {414, 100, CellFormat::Text, CompareRule::TextNoCase, kMCCmdSortSet},
    {415, 100, CellFormat::Text, CompareRule::TextNoCase, kMCCmdSortClass},
    {416, 100, CellFormat::Text, CompareRule::TextNoCase, kMCCmdSortDefault},
    {417, 100, CellFormat::Text, CompareRule::None, 0},
};

// "mc_pd" -> @1, "mc_pset" -> @2, "mc_mc" -> @3: name characters with "*" and "?".
constexpr CriterionDesc kMCCriteria[] = {
    {kCritMcPd, 6, 1, ParamRule::Checked},
    {kCritMcSet, 6, 2, ParamRule::Checked},
    {kCritMcMc, 6, 3, ParamRule::Checked},
};

// The sort commands are not listed here because kMCColumns ties each to its column. Two ids share
// the Refresh role, one of them for the frame.
constexpr CommandDesc kMCCommands[] = {
    {kMCCmdOpen, CmdRole::Selection},
    {kMCCmdAssignDefault, CmdRole::Selection},
    {kMCCmdPrint, CmdRole::Print},
    {kMCCmdAdd, CmdRole::Always},
    {kMCCmdDelete, CmdRole::Selection},
    {kMCCmdSelectAll, CmdRole::SelectAll},
    {kMCCmdDeselectAll, CmdRole::DeselectAll},
    {kMCCmdInclude, CmdRole::Always},
    {kMCCmdRefresh, CmdRole::Refresh},
    {kMCCmdFrameRefresh, CmdRole::Refresh},
    {kMCCmdHelpGeneral, CmdRole::Help, 98721},
    {kMCCmdHelpTask, CmdRole::Help, 98722},
};

}  // namespace

// The static is built on the first call and then shared, so the reference stays valid for the rest
// of the run and callers may keep it.
const KindDesc& MCKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtMC";
    d.kind = 14;
    d.slot = kSlotMC;
    d.templateId = kMCTemplate;
    d.frameTitleId = kStrMgmtClasses;
    d.query = vrt::QueryId::MgmtClassList;
    d.columns = kMCColumns;
    d.criteria = kMCCriteria;
    d.commands = kMCCommands;
    d.listId = 1004;
    d.rowIcon = kMCIcon;
    d.openCommand = kMCCmdOpen;
    d.deleteCommand = kMCCmdDelete;
    d.printCaptionId = kStrMCPrintCaption;
    d.printTitleId = kStrMgmtClasses;
    d.firstColumnWidth = 100;
    d.emptyOnNoMatch = true;
    d.makesRowsApart = true;  // rows made while the answer is read
    return d;
  }();
  return k;
}

// The colons keep different splits apart: "AB", "C", "M" gives "AB:C:M" and "A", "BC", "M" gives
// "A:BC:M", where plain joining would make both "ABCM".
std::string MCKey(const std::string& domain, const std::string& set, const std::string& mc) {
  return domain + ":" + set + ":" + mc;
}

}  // namespace vrt::policy

using namespace vrt::policy;

CVrtMCDoc::CVrtMCDoc() : CVrtListDoc(MCKind()) {}

std::string CVrtMCDoc::RowKey(const CVrtRow& row) const {
  return MCKey(row.Text(kMCColDomain), row.Text(kMCColSet), row.Text(kMCColClass));
}

std::vector<std::string> CVrtMCDoc::RowNames(const CVrtRow& row) const {
  return {row.Text(kMCColDomain), row.Text(kMCColSet), row.Text(kMCColClass)};
}

// Walks the rows in order and stops at the first match. The document keeps ownership, so the
// pointer is good only while m_rows still holds that row.
CVrtRow* CVrtMCDoc::RowOf(const std::string& domain, const std::string& set, const std::string& mc) const {
  for (const auto& r : m_rows) {
    if (r->Text(kMCColDomain) == domain && r->Text(kMCColSet) == set && r->Text(kMCColClass) == mc) return r.get();
  }
  return nullptr;
}

CVrtMCView::CVrtMCView() : CVrtListView(MCKind()) {}

CVrtMCDoc* CVrtMCView::GetMCDoc() const { return dynamic_cast<CVrtMCDoc*>(GetDocument()); }

CWnd* CVrtMCView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which != EntryDlg::Props) return nullptr;
  return CreateMCPropDlg(this, row, item);
}

// Handles only the commands that need code of this kind; an id without a case here is ignored.
void CVrtMCView::OnKindCommand(UINT id) {
  switch (id) {
    case kMCCmdOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case kMCCmdAdd:
      OpenMCAddDlgs(this);
      break;
    case kMCCmdAssignDefault:
      OnFileMCAssignDefault();
      break;
    case kMCCmdDelete:
      OnEditMCDel();
      break;
    case kMCCmdInclude:
      OnViewMCInclude();
      break;
    default:
      break;
  }
}

void CVrtMCView::OnEditMCDel() {
  CWaitCursor wait;
  CVrtMCDelDlg dlg(this);
  if (dlg.DoModal() == IDOK) RefreshObject();
}

// When RaiseIncludeDlg returns true the method stops, so no second Include dialog is made for this
// view.
void CVrtMCView::OnViewMCInclude() {
  CWaitCursor wait;
  if (GetMCDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CMCIncludeDlg(this));
}

void CVrtMCView::OnFileMCAssignDefault() {
  CWaitCursor wait;
  struct Names {
    std::string domain, set, mc;
  };
  // The names are copied out first, so the commands are built from these strings and not from row
  // pointers.
  std::vector<Names> rows;
  for (int item : SelectedItems()) {
    if (const CVrtRow* r = RowOfItem(item)) rows.push_back({r->Text(kMCColDomain), r->Text(kMCColSet), r->Text(kMCColClass)});
  }
  PerEntrySend send;
  // Captures rows by reference, so send must not be used after this method returns. Row i gives
  // "Assign DefMg", then domain, set and class in that order, each passed through QuoteValue.
  send.build = [&rows](std::size_t i, std::string& cmd) {
    cmd = "Assign DefMg " + vrt::QuoteValue(rows[i].domain) + " " + vrt::QuoteValue(rows[i].set) + " " +
          vrt::QuoteValue(rows[i].mc) + " ";
    return vrt::kConvOk;
  };
  SendPerEntry(this, rows.size(), "CVrtMCDoc::AssignDefault", kTitleAssignDefault, send);
  RefreshObject();
}

void RegisterMCKind() {
  RegisterMCResources();
  RegisterKindClasses(kSlotMC, vrt::Make<CVrtMCDoc>(), vrt::Make<CVrtMCView>());
}
