/*
 * Describes the administrators list mostly as data and adds the few behaviours that data cannot
 * express. AdminKind() builds one descriptor from the tables, and the document and the view both
 * hand it to their shared list bases. Commands peculiar to this kind reach OnKindCommand(), which
 * opens a dialog or asks the base for one per entry; CreateEntryDialog() then makes the Properties
 * or Rename dialog for a given row. RegisterAdminKind() ties it together by registering the
 * resources and then the two classes for the slot.
 */
#include "kinds/admin/admkind.h"

#include "client/mainfrm.h"
#include "client/sheetbase.h"
#include "client/vrtapp.h"
#include "kinds/admin/admadd.h"
#include "kinds/admin/admdlgs.h"
#include "kinds/admin/admexp.h"
#include "kinds/admin/admprop.h"
#include "platform/app.h"
#include "platform/resource.h"

namespace admkind {

using namespace vrt::list;
using namespace ids;

namespace {

constexpr ColumnDesc kColumns[] = {
    {404, 100, CellFormat::Text, CompareRule::TextNoCase, kSortName},
    {405, 100, CellFormat::Days8, CompareRule::NumberDesc, kSortAccess},
    {406, 100, CellFormat::Days8, CompareRule::NumberDesc, kSortPassword},
    {407, 100, CellFormat::Text, CompareRule::TextNoCase, kSortLocked},
    {408, 100, CellFormat::Text, CompareRule::TextNoCase, kSortClass},
};
// "admins_admin" -> @1 (name pattern), "admins_priv" -> @2 (classes).
constexpr CriterionDesc kCriteria[] = {
    {kStrAdminName, 6, 1, ParamRule::Checked},
    {kStrAdminPriv, 0, 2, ParamRule::ClassList},
};
// The print, select, refresh and help ids have no case in CVrtAdmView::OnKindCommand(), which
// ignores them, so their handling rests on the role given here. An id with role Selection or
// Always needs a case there as well.
constexpr CommandDesc kCommands[] = {
    {kOpen, CmdRole::Selection},        {kExport, CmdRole::Selection},
    {kAdd, CmdRole::Always},            {kImport, CmdRole::Always},
    {kPrint, CmdRole::Print},           {kRename, CmdRole::Selection},
    {kDelete, CmdRole::Selection},      {kInclude, CmdRole::Always},
    {kSelectAll, CmdRole::SelectAll},   {kDeselectAll, CmdRole::DeselectAll},
    {kRefresh, CmdRole::Refresh},       {kFrameRefresh, CmdRole::Refresh},
    {kHelpGeneral, CmdRole::Help, 98700}, {kHelpTask, CmdRole::Help, 98701},
};

}  // namespace

const KindDesc& AdminKind() {
  // Built on the first call and shared from then on, so the document and the view refer to the
  // same descriptor and it outlives both.
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtAdm";
    d.kind = 0;
    d.slot = kSlotAdm;
    d.templateId = kTemplate;
    d.frameTitleId = kStrFrameTitle;
    d.query = vrt::QueryId::AdminList;
    d.columns = kColumns;
    d.criteria = kCriteria;
    d.commands = kCommands;
    d.listId = kListId;
    d.rowIcon = kRowIconId;
    d.openCommand = kOpen;
    d.deleteCommand = kDelete;
    d.printCaptionId = kStrPrintCaption;
    d.printTitleId = kStrPrintTitle;
    d.emptyOnNoMatch = false;  // "nothing matched" is shown
    d.makesRowsApart = true;  // rows made while the answer is read
    return d;
  }();
  return k;
}

}  // namespace admkind

// ---- document -----------------------------------------------------------------

CVrtAdmDoc::CVrtAdmDoc() : CVrtListDoc(admkind::AdminKind()) {
  // The callback gets a pointer back to this document, which owns it.
  m_pCallBack = std::make_unique<CVrtAdmCallBack>(this);
}

// ---- view ---------------------------------------------------------------------

CVrtAdmView::CVrtAdmView() : CVrtListView(admkind::AdminKind()) {}

// Null when the view has no document or one of another class, so callers have to check.
CVrtAdmDoc* CVrtAdmView::GetAdmDoc() const { return dynamic_cast<CVrtAdmDoc*>(GetDocument()); }

std::string CVrtAdmView::ExportNames() const { return SelectedNames("*"); }

CWnd* CVrtAdmView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which == EntryDlg::Props) {
    // A sheet whose first query failed goes at once (it has said why).
    CAdmPropDlg* props = OpenedDialog(new CAdmPropDlg(nullptr, row.Text(0), item, this), this);
    if (props != nullptr) props->ShowFilled();
    return props;
  }
  auto* dlg = new CAdmRenameDlg(nullptr, row.Text(0), this);
  // Without a window there will be no window destruction to end the dialog's life, so it is
  // deleted by hand and the caller gets null.
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return nullptr;
  }
  dlg->m_strShownName = row.Text(0);
  // The new-name field starts with the current name, and the caption is that name followed by the
  // suffix string.
  return dlg->ShowFilled(admkind::ids::kRenameNew, row.Text(0) + AfxLoadString(admkind::ids::kStrRenameSuffix));
}

void CVrtAdmView::OnKindCommand(UINT id) {
  switch (id) {
    case admkind::ids::kOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case admkind::ids::kRename:
      OpenEntryDialogs(EntryDlg::Second);
      break;
    case admkind::ids::kDelete:
      OnEditAdDelete();
      break;
    case admkind::ids::kInclude:
      OnViewAdInclude();
      break;
    case admkind::ids::kAdd:
      OpenAdmAddDlg(this);
      break;
    case admkind::ids::kExport:
      OpenAdmExportDlg(this);
      break;
    case admkind::ids::kImport:
      OpenAdmImportDlg(this);
      break;
    default:
      break;
  }
}

void CVrtAdmView::OnEditAdDelete() {
  CWaitCursor wait;
  CVrtAdmDelDlg dlg(this);
  // The list is read again only after OK; a cancelled deletion leaves it as it was.
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtAdmView::OnViewAdInclude() {
  CWaitCursor wait;
  // One Include dialog serves the window: when RaiseIncludeDlg() reports true, no second one is
  // made.
  if (GetListDoc() == nullptr || RaiseIncludeDlg()) return;
  ShowNewIncludeDlg(new CAdmIncludeDlg(this), admkind::ids::kStrIncludeCaption);
}

// ---- registration -------------------------------------------------------------

void RegisterAdminKind() {
  // Resources go first, so that the template and strings named in the descriptor exist before the
  // classes using them are registered.
  admkind::RegisterAdminResources();
  RegisterAdmAddResources();
  RegisterAdmExpImpResources();
  RegisterKindClasses(kSlotAdm, vrt::Make<CVrtAdmDoc>(), vrt::Make<CVrtAdmView>());
}
