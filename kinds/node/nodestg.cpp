/*
 * Opens storage usage windows for the nodes window and fills them from the server. OpenNodeStgView
 * turns the selection into a name list, makes a document through the window's template, links it
 * to the nodes document, hands it the names with SetQuery and then runs serverCmd. That cuts the
 * list into commands, and MakeRow turns the answers into rows. SetQuery has to come before
 * serverCmd, which does nothing without pending names. The link has two halves, m_pOwnerDoc here
 * and m_stgDocs in the nodes document, and the view's OnDestroyKind undoes both.
 */
#include "kinds/node/nodestg.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/convsess.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/mainfrm.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::list;

namespace vrt::nodestg {

namespace {

// Columns: header, width, cell format, compare rule, Sort by command. The
// storage columns put the largest value first.
constexpr ColumnDesc kStgColumns[] = {
    {444, 100, CellFormat::Text, CompareRule::TextNoCase, kCmdSortName},         // Node Name
    {61487, 100, CellFormat::Text, CompareRule::NumberDesc, kCmdSortBackup},     // Backup (MB)
    {61488, 100, CellFormat::Text, CompareRule::NumberDesc, kCmdSortArchive},    // Archive (MB)
    {61489, 100, CellFormat::Text, CompareRule::NumberDesc, kCmdSortSpaceMgd},   // Space-Managed (MB)
    {61490, 100, CellFormat::Text, CompareRule::NumberDesc, kCmdSortTotal},      // Total (MB)
};

// No refresh: F5 of the main frame (32947) finds no handler here.
constexpr CommandDesc kStgCommands[] = {
    {kCmdPrint, CmdRole::Selection},
    {kCmdSelectAll, CmdRole::SelectAll},
    {kCmdDeselectAll, CmdRole::DeselectAll},
    {kCmdHelpGeneral, CmdRole::Help, 0x10000 + kCmdHelpGeneral},
    {kCmdHelpTask, CmdRole::Help, 0x10000 + kCmdHelpTask},
};

constexpr const char* kMethod = "CVrtNodeStgDoc::servercmd";

}  // namespace

// Built on the first call and then shared, so the document and the view, which both pass it to
// their base class, work from the same tables.
const KindDesc& NodeStgKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtNodeStg";
    d.kind = kStatusKind;
    d.slot = -1;  // any number of these windows: none is recorded
    d.templateId = kStgTemplate;
    d.frameTitleId = kStrTitle;
    d.query = vrt::QueryId::AuditOccupancy;
    d.fields = vrt::kFieldsAuditOccupancy;
    d.columns = kStgColumns;
    d.commands = kStgCommands;
    d.listId = kListId;
    d.rowIcon = kStgRowIcon;
    d.printCaptionId = kStrTitle;
    d.printTitleId = kStrTitle;
    d.firstColumnWidth = 150;
    d.sortNeverGrayed = true;  // as are Select All and Deselect All
    d.makesRowsApart = true;  // rows made while the answer is read
    return d;
  }();
  return k;
}

// Same sum as serverCmd makes after SetCriteria: a domain pattern of 8 characters leaves
// kMaxCommandLen - 38. The result is not clamped, so a very long pattern can make it zero or
// negative.
int NameRoom(const std::string& domain) {
  return static_cast<int>(vrt::kMaxCommandLen) - (kFixedLen + static_cast<int>(domain.size()));
}

}  // namespace vrt::nodestg

using namespace vrt::nodestg;

// ---- the document ---------------------------------------------------------------

CVrtNodeStgDoc::CVrtNodeStgDoc() : CVrtListDoc(NodeStgKind()) {
  // @1 the names of one command, @2 the domain group.
  m_params.resize(2);
  // Points into the vector's buffer, so it has to be set again whenever m_params is resized.
  m_pParams = m_params.data();
}

CVrtNodeStgDoc::~CVrtNodeStgDoc() = default;

// Only stores copies; nothing is sent. The names last for one serverCmd, while the domain stays
// until the next SetQuery.
void CVrtNodeStgDoc::SetQuery(const std::string& nodeNames, const std::string& domain) {
  m_nodeNames = nodeNames;
  m_domain = domain;
}

// Index 1 is @2, the domain group; @1 is filled for each piece in serverCmd. An 8 character domain
// makes m_nFixedLen 30 + 8 = 38, and the count starts again from kFixedLen on each call, so it
// does not grow from query to query.
void CVrtNodeStgDoc::SetCriteria() {
  m_nFixedLen = kFixedLen;
  if (!m_domain.empty()) {
    // The parameter holds a bare pointer into m_domain, so m_domain must not change until the last
    // command of the query is built.
    m_params[1] = vrt::CmdParam{1, m_domain.c_str()};
    m_nFixedLen += static_cast<int>(m_domain.size());
  } else {
    m_params[1] = vrt::CmdParam{0, ""};
  }
  m_pParams = m_params.data();
}

short CVrtNodeStgDoc::serverCmd() {
  if (m_nodeNames.empty()) return vrt::kConvOk;
  CWaitCursor wait;
  MsgRecord& rec = vrt::AppMsgRecord();
  m_bNothingMatched = false;
  SetCriteria();
  // Needs the m_nFixedLen that SetCriteria has just set. The value stays signed because a long
  // domain can push it below zero; the test further down then gives a room of 0 instead of a huge
  // unsigned number. A room of 200 lets a piece have 199 characters.
  m_nRoom = static_cast<int>(vrt::kMaxCommandLen) - m_nFixedLen;
  // Has to be known before the first row arrives, since MakeRow reads it for each row.
  m_bNoSpaceMgd = IsServerDownLevel(AppSessionLink().Record(), 2, 1, 0, 0);
  // The list is consumed whatever happens: it is valid for this query only.
  vrt::NameListCutter names(m_nodeNames);
  m_nodeNames.clear();

  // Only a list shorter than the room goes out whole: a piece holds at
  // most room - 1 characters.
  const std::size_t room = m_nRoom > 1 ? static_cast<std::size_t>(m_nRoom - 1) : 0;
  const char* tmpl = vrt::GetQueryTemplate(m_kind.query).text;
  const short rc = vrt::QueryNamePieces(
      kMethod, names, room,
      [this, tmpl](const std::string& piece, std::string& cmd) {
        // Only @1 changes from piece to piece; @2 keeps what SetCriteria put there.
        m_params[0] = vrt::CmdParam{1, piece.c_str()};
        const short r = vrt::BuildMeasuredCommand(kMethod, tmpl, m_params, cmd);
        // Drops the pointer to the piece's text, which belongs to the caller and need not live on
        // after this call.
        m_params[0] = vrt::CmdParam{0, ""};
        return r;
      },
      m_kind.fields, 2, m_pCallBack.get());
  if (rc != vrt::kConvOk) {
    // The owner stays null when the document has no view, so the messages can still be shown.
    CWnd* owner = nullptr;
    if (!GetViews().empty()) owner = GetViews().front();
    DisplayRecordedMsgs(owner, rec, kTitleStgFailed);
  }
  return rc;
}

// Works on views of the row's cells and replaces one of them in place before PackRow makes the
// stored row. A row with three cells or fewer has no space-managed cell and passes unchanged.
std::unique_ptr<CVrtRow> CVrtNodeStgDoc::MakeRow(const vrt::RespRow& row) {
  const std::span<vrt::list::CellView> cells = ReadRowViews(row);
  if (m_bNoSpaceMgd && kColSpaceMgd < cells.size()) {
    // Servers below 2.1.0.0 keep no space-managed storage: shown as
    // "---", sorted as 0.
    vrt::list::CellView none;
    none.kind = Cell::Kind::Number;
    none.text = "---";
    cells[kColSpaceMgd] = none;
  }
  return PackRow(cells);
}

// ---- the view -------------------------------------------------------------------

CVrtNodeStgView::CVrtNodeStgView() : CVrtListView(NodeStgKind()) {}

// Null when the view has no document or one of another class, so callers have to test it.
CVrtNodeStgDoc* CVrtNodeStgView::GetStgDoc() const { return dynamic_cast<CVrtNodeStgDoc*>(GetDocument()); }

void CVrtNodeStgView::OnKindCommand(UINT id) {
  if (id != kCmdPrint) return;
  CVrtNoSuPrtDlg dlg(this, this);
  dlg.DoModal();
}

void CVrtNodeStgView::OnDestroyKind() {
  CWaitCursor wait;
  CVrtNodeStgDoc* doc = GetStgDoc();
  // Also ends a second call, because the first one clears m_pOwnerDoc below.
  if (doc == nullptr || doc->m_pOwnerDoc == nullptr) return;
  std::vector<CDocument*>& docs = doc->m_pOwnerDoc->m_stgDocs;
  // The last match goes (a document is listed once).
  const auto it = std::find(docs.rbegin(), docs.rend(), static_cast<CDocument*>(doc));
  // A reverse iterator's base() is one element further on, so the step with std::next is needed to
  // erase the match itself: for B in {A, B, C}, it.base() is C and std::next(it).base() is B. When
  // the nodes window is closing it has already taken the document out, and nothing is found here.
  if (it != docs.rend()) docs.erase(std::next(it).base());
  doc->m_pOwnerDoc = nullptr;
}

// ---- print ----------------------------------------------------------------------

CVrtNoSuPrtDlg::CVrtNoSuPrtDlg(CVrtNodeStgView* pView, CWnd* pParent)
    : CVrtListPrtDlg(pView, pParent), m_pView(pView) {}

BOOL CVrtNoSuPrtDlg::OnInitDialog() {
  CVrtListPrtDlg::OnInitDialog();
  // The two strings join to "Nodes - Storage Usage - Print to File".
  m_strTitle = AfxLoadString(kStrTitle) + AfxLoadString(kStrPrintTail);
  SetWindowText(m_strTitle);
  // TRUE lets the dialog manager set the initial focus.
  return TRUE;
}

// ---- the nodes window's command -------------------------------------------------

CDocTemplate* NodeStgTemplate() {
  if (CMainFrame* f = VrtMainFrame(); f != nullptr && f->m_pTemplate[kSlotNodeStg] != nullptr) {
    return f->m_pTemplate[kSlotNodeStg];
  }
  if (CWinApp* app = AfxGetApp()) {
    for (CCmdTarget* t : app->GetDocTemplates()) {
      // The list holds command targets; one that is not a document template casts to null and is
      // skipped.
      auto* dt = dynamic_cast<CDocTemplate*>(t);
      if (dt != nullptr && dt->GetResourceId() == kStgTemplate) return dt;
    }
  }
  return nullptr;
}

void OpenNodeStgView(CVrtNodeView* view) {
  if (view == nullptr) return;
  CVrtNodeDoc* nodeDoc = view->GetNodeDoc();
  const std::vector<int> selected = view->SelectedItems();
  if (nodeDoc == nullptr || selected.empty()) {
    AfxMessageBox("VORN internal error!", MB_OK | MB_ICONERROR);
    return;
  }
  // Every row selected: the nodes the list's criteria describe.
  std::string names;
  std::string domain;
  // With 5 rows listed and all 5 selected, the stored patterns are sent instead of 5 names. With
  // NODE1 and NODE2 selected, names becomes "NODE1,NODE2" and domain stays empty, so no domain
  // group is sent.
  if (static_cast<int>(selected.size()) == view->m_listCtrl.GetItemCount()) {
    RegReadCheckedCriteria(vrt::kCritNodesNode, names, vrt::kCheckInclude);
    RegReadCheckedCriteria(vrt::kCritNodesPd, domain, vrt::kCheckInclude);
  } else {
    for (const std::string& n : view->SelectedRowNames()) {
      if (!names.empty()) names += ",";
      names += n;
    }
  }
  CDocTemplate* tmpl = NodeStgTemplate();
  if (tmpl == nullptr) {
    AfxMessageBox("VORN internal error!", MB_OK | MB_ICONERROR);
    return;
  }
  CWaitCursor wait;
  // A null path asks for a new, empty document with its window. Its names are not set yet, so a
  // serverCmd run while the view is created sends nothing.
  auto* doc = dynamic_cast<CVrtNodeStgDoc*>(tmpl->OpenDocumentFile(nullptr));
  if (doc == nullptr) return;
  // Both halves of the link are in place before the query runs, so the window can take itself off
  // the list whenever it closes.
  doc->m_pOwnerDoc = nodeDoc;
  doc->SetQuery(names, domain);
  nodeDoc->m_stgDocs.push_back(doc);
  doc->serverCmd();
  // Runs whatever serverCmd returned, because rows that came before a failure are kept. The null
  // sender means that no view is left out.
  doc->UpdateAllViews(nullptr);
}
