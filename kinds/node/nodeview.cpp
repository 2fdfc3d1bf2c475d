/*
 * Describes the nodes list to the shared list machinery and supplies what is special to it. The
 * constant tables give the columns, criteria and commands, NodeKind() gathers them into one
 * descriptor, and the document and view pass that to their base classes. Commands that open a
 * dialog or another window arrive in CVrtNodeView::OnKindCommand, which sends each to its opener.
 * The document's m_stgDocs ties the window to the storage usage windows opened from it, and
 * OnDestroyKind closes those with it. RegisterNodeKind has to run before any of this can be
 * opened.
 */
#include "kinds/node/nodeview.h"

#include <algorithm>

#include "client/fieldchk.h"
#include "client/mainfrm.h"
#include "client/regcrit.h"
#include "client/vrtapp.h"
#include "kinds/node/nodedel.h"
#include "kinds/node/nodeexp.h"
#include "kinds/node/nodeinc.h"
#include "kinds/node/nodeprop.h"
#include "kinds/node/noderen.h"
#include "kinds/node/nodestg.h"
#include "platform/app.h"
#include "platform/resource.h"

using namespace vrt::list;

namespace vrt::node {

namespace {

// Columns: header, width, cell format, compare rule, Sort by command, print label.
constexpr ColumnDesc kNodeColumns[] = {
    {444, 100, CellFormat::Text, CompareRule::TextNoCase, 32789, 105},     // Node Name
    {445, 100, CellFormat::Text, CompareRule::TextNoCase, 32790, 106},     // Platform
    {446, 100, CellFormat::Text, CompareRule::TextNoCase, 32791, 107},     // Domain
    {447, 100, CellFormat::DaysLt1, CompareRule::NumberDesc, 32792, 108},  // Days Since Access
    {448, 100, CellFormat::DaysLt1, CompareRule::NumberDesc, 32793, 109},  // Days Since Password Set
    {449, 100, CellFormat::Text, CompareRule::TextNoCase, 32795, 110},     // Locked
};

// "nodes_node" -> @1, "nodes_pd" -> @2: name characters with "*" and "?".
constexpr CriterionDesc kNodeCriteria[] = {
    {kCritNodesNode, kCheckInclude, 1, ParamRule::Checked},
    {kCritNodesPd, kCheckInclude, 2, ParamRule::Checked},
};

// Show Storage Usage is not offered by a server below 1.2.0.0.
constexpr CommandDesc kNodeCommands[] = {
    {kCmdOpen, CmdRole::Selection},
    {kCmdStgUse, CmdRole::Selection, 0, true},
    {kCmdExport, CmdRole::Selection},
    {kCmdAdd, CmdRole::Always},
    {kCmdImport, CmdRole::Always},
    {kCmdPrint, CmdRole::Print},
    {kCmdRename, CmdRole::Selection},
    {kCmdDelete, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdInclude, CmdRole::Always},
    {kCmdRefresh, CmdRole::Refresh},
    {kCmdFrameRefresh, CmdRole::Refresh},
    {kCmdHelpGeneral, CmdRole::Help, 98725},
    {kCmdHelpTask, CmdRole::Help, 98726},
};

}  // namespace

// Built on the first call and then shared by document and view. Its tables are constants of this
// file, so they stay valid as long as the descriptor does.
const KindDesc& NodeKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtNode";
    d.kind = 11;
    // The same slot under which RegisterNodeKind registers the document and view classes.
    d.slot = kSlotNode;
    d.templateId = kNodeTemplate;
    d.frameTitleId = kStrNodes;
    d.query = vrt::QueryId::NodeList;
    d.columns = kNodeColumns;
    d.criteria = kNodeCriteria;
    d.commands = kNodeCommands;
    d.listId = 1001;
    d.rowIcon = kNodeRowIcon;
    // This command and the delete command below are also cases of OnKindCommand, which does the
    // work.
    d.openCommand = kCmdOpen;
    d.deleteCommand = kCmdDelete;
    d.printCaptionId = 61478;
    d.printTitleId = kStrNodes;
    d.firstColumnWidth = 150;
    d.emptyOnNoMatch = true;
    return d;
  }();
  return k;
}

}  // namespace vrt::node

using namespace vrt::node;

// ---- the document ---------------------------------------------------------------

CVrtNodeDoc::CVrtNodeDoc() : CVrtListDoc(NodeKind()) {}

CVrtNodeDoc::~CVrtNodeDoc() = default;

// ---- the view -------------------------------------------------------------------

CVrtNodeView::CVrtNodeView() : CVrtListView(NodeKind()) {}

// Null when no document is attached or it is of another class; the callers here test for it.
CVrtNodeDoc* CVrtNodeView::GetNodeDoc() const { return dynamic_cast<CVrtNodeDoc*>(GetDocument()); }

// Props gives the properties dialog and any other value the Rename dialog, which OnKindCommand
// asks for as EntryDlg::Second. A null result means that no window could be made.
CWnd* CVrtNodeView::CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) {
  if (which == EntryDlg::Props) return CreateNodePropDlg(this, row, item);
  auto* dlg = new CNodeRenameDlg(nullptr, row.Text(0), this);
  // The constructor is expected to have made the window. If it did not, nothing else will destroy
  // the object, so it is deleted here.
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return nullptr;
  }
  // Set before the dialog is shown. The caption is the node's name followed by the tail string.
  dlg->m_strCurName = row.Text(0);
  return dlg->ShowFilled(CNodeRenameDlg::kEditNew, row.Text(0) + AfxLoadString(CNodeRenameDlg::kStrCaptionTail));
}

// Print, Refresh, Select All, Deselect All and Help have roles of their own in kNodeCommands and
// no case here; an id without a case is ignored.
void CVrtNodeView::OnKindCommand(UINT id) {
  switch (id) {
    case kCmdOpen:
      OpenEntryDialogs(EntryDlg::Props);
      break;
    case kCmdRename:
      OpenEntryDialogs(EntryDlg::Second);
      break;
    case kCmdAdd:
      OpenNodeAddDlg(this);
      break;
    case kCmdStgUse:
      OpenNodeStgView(this);
      break;
    case kCmdExport:
      OpenNodeExportDlg(this);
      break;
    case kCmdImport:
      OpenNodeImportDlg(this);
      break;
    case kCmdDelete:
      OnEditNodeDel();
      break;
    case kCmdInclude:
      OnViewNodeInclude();
      break;
    default:
      break;
  }
}

void CVrtNodeView::OnEditNodeDel() {
  CWaitCursor wait;
  CVrtNodeDelDlg dlg(nullptr);
  // The dialog gets no parent window, so it has to be given its view before DoModal starts.
  dlg.m_pView = this;
  // The list is queried again only after IDOK; on any other result it stays as it was.
  if (dlg.DoModal() == IDOK) RefreshObject();
}

void CVrtNodeView::OnViewNodeInclude() {
  CWaitCursor wait;
  // A true result from RaiseIncludeDlg ends the command, so an Include dialog that is already open
  // is not joined by a second one.
  if (GetNodeDoc() == nullptr || RaiseIncludeDlg()) return;
  auto* dlg = new CNodeIncludeDlg(nullptr, this);
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return;
  }
  // UpdateData(FALSE) copies the members into the controls while the dialog is still hidden, so it
  // appears already filled.
  if (dlg->Queried()) {
    dlg->UpdateData(FALSE);
    dlg->ShowWindow(SW_SHOW);
  } else {
    // The domain query failed (its messages were shown): the dialog goes.
    dlg->SendMessage(WM_CLOSE);
  }
}

// OnCloseDocument can lead to the storage view's OnDestroyKind, which searches this same vector.
// The loop therefore holds no iterator and looks at the vector afresh on each turn.
void CVrtNodeView::OnDestroyKind() {
  CVrtNodeDoc* doc = GetNodeDoc();
  if (doc == nullptr) return;
  // Last first; a document leaves the array before it closes, so one that
  // also removes itself finds nothing left to remove.
  while (!doc->m_stgDocs.empty()) {
    CDocument* d = doc->m_stgDocs.back();
    doc->m_stgDocs.pop_back();
    if (d != nullptr) d->OnCloseDocument();
  }
}

// ---- registration ---------------------------------------------------------------

void RegisterNodeKind() {
  // Resources go in before the classes that use them. The storage usage call also registers that
  // window's own document and view classes, which OpenNodeStgView depends on.
  RegisterNodeResources();
  RegisterNodePropResources();
  RegisterNodeStgResources();
  RegisterNodeExpImpResources();
  RegisterKindClasses(kSlotNode, vrt::Make<CVrtNodeDoc>(), vrt::Make<CVrtNodeView>());
}
