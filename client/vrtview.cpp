#include "client/vrtview.h"

#include <algorithm>

#include "client/convsess.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "client/sortpack.h"
#include "client/vrtviewprt.h"
#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "session/datetime.h"
#include "session/nlmsg.h"
#include "session/options.h"
#include "session/trace.h"

using namespace vrt;

namespace {

constexpr UINT kStrServer = 61459, kStrAsOf = 61460, kStrOpen = 61461, kStrClose = 61462;
constexpr UINT kCmdViewBooks = 33127;
constexpr unsigned kMsgManySelected = 8082;
constexpr std::uint32_t kBoxOkCancel = 0x20101;

std::string LoadOr(UINT id, const char* fallback) {
  std::string s;
  return AfxLoadString(id, s) ? s : std::string(fallback);
}

// A formatted date or time without the blanks that pad it.
std::string Trimmed(const char* text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

CFrameWnd* MainFrame() { return dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }

// Sort context handed to the compare function.
struct SortCtx {
  vrt::list::CompareRule rule;
  std::size_t col;
};

int CALLBACK_Compare(LPARAM a, LPARAM b, LPARAM ctx) {
  const auto* c = reinterpret_cast<const SortCtx*>(ctx);
  const auto* ra = reinterpret_cast<const CVrtRow*>(a);
  const auto* rb = reinterpret_cast<const CVrtRow*>(b);
  if (ra == nullptr || rb == nullptr) return 0;
  return vrt::list::CompareCells(c->rule, ra->View(c->col), rb->View(c->col));
}

}  // namespace

// ---- CVrtView -------------------------------------------------------------------

int CVrtView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  const int rc = CView::OnCreate(lpCreateStruct);
  if (rc != 0) return rc;
  InitCommonControls();
  if (!m_statusBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP, CRect(0, 0, 0, 0), this, kStatusBarId)) {
    return -1;
  }
  const int edges[3] = {0, 0, 0};
  m_statusBar.SetParts(3, edges);
  return 0;
}

void CVrtView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_statusBar.GetSafeHwnd() == nullptr) return;
  m_statusBar.Reposition();
  LayoutStatusParts(cx);
}

void CVrtView::LayoutStatusParts(int cx) {
  // The count and filter parts keep the room of their texts (an empty
  // filter part little); the server part takes three fifths of the bar,
  // more when its text needs it, and what is left when the bar is narrow
  // (cut, with its whole text as tooltip).
  const int countW = std::max(m_statusBar.GetPartWidthFor(m_statusBar.GetText(2)),
                              m_statusBar.GetPartWidthFor("0000 of 0000 selected"));
  const int filterW = m_statusBar.GetPartWidthFor(m_statusBar.GetText(1));
  const int serverW = m_statusBar.GetPartWidthFor(m_statusBar.GetText(0));
  const int server = std::max(0, std::min(std::max(serverW, cx * 3 / 5), cx - filterW - countW));
  const int filter = std::max(server, std::min(std::max(server + filterW, cx * 5 / 6), cx - countW));
  const int edges[3] = {server, filter, -1};
  m_statusBar.SetParts(3, edges);
}

namespace {
// Sets or clears the selected state of every item in one call of the list
// (each item's state read and written back with the bit changed): the list
// tells of the change once, so the status bar and the menu are brought up
// to date once, not for every item.
void SetEverySelected(CListCtrl* pList, bool selected) {
  if (pList == nullptr) return;
  CWaitCursor wait;
  pList->SetItemState(-1, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}
}  // namespace

void CVrtView::SelectAll(CListCtrl* pList) { SetEverySelected(pList, true); }

void CVrtView::DeselectAll(CListCtrl* pList) { SetEverySelected(pList, false); }

std::string CVrtView::CountText(CListCtrl* pList) {
  if (pList == nullptr || pList->GetSafeHwnd() == nullptr) return std::string();
  return std::to_string(pList->GetSelectedCount()) + " of " + std::to_string(pList->GetItemCount()) +
         " selected";
}

std::string CVrtView::ServerText(const std::string& server, const std::string& serverTime,
                                 const std::string& localTime) {
  return LoadOr(kStrServer, "Server: ") + server + LoadOr(kStrAsOf, ". As of ") + serverTime +
         LoadOr(kStrOpen, " (") + localTime + LoadOr(kStrClose, ")");
}

std::string CVrtView::LocalTimeText() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  char date[64] = "";
  char time[64] = "";
  GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, &st, "MM'/'dd'/'yyyy  ", date, sizeof date);
  GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, 0, &st, "HH':'mm':'ss", time, sizeof time);
  // The date's picture ends in two blanks; two more stand before the time.
  return std::string(date) + "  " + time;
}

void CVrtView::UpdateStatusBar(int kind, CListCtrl* pList, BOOL countOnly) {
  if (m_statusBar.GetSafeHwnd() == nullptr) return;
  if (!countOnly) {
    DateRecord d{};
    if (GetServerTime(d) == kConvOk) {
      char date[NL_DATE_BUF] = "";
      char time[NL_TIME_BUF] = "";
      NLFormatDateTime(&d, date, time);
      m_serverPart = ServerText(AppSessionLink().Record().serverName,
                                Trimmed(date) + "  " + Trimmed(time), LocalTimeText());
    }
    // Without the server's time the previous text stays.
    m_statusBar.SetText(m_serverPart.c_str(), 0);
    const std::string filter =
        vrt::list::FilterInEffect(kind) ? LoadOr(kStrFilterInEffect, "Filter criteria in effect") : std::string();
    m_statusBar.SetText(filter.c_str(), 1);
  }
  m_statusBar.SetText(CountText(pList).c_str(), 2);
  CRect bar;
  m_statusBar.GetClientRect(&bar);
  LayoutStatusParts(bar.Width());
}

// ---- CVrtListView ---------------------------------------------------------------

CVrtListView::CVrtListView(const vrt::list::KindDesc& kind) : m_kind(kind) { MapKindCommands(); }

CVrtListView::~CVrtListView() = default;

CVrtListDoc* CVrtListView::GetListDoc() const { return dynamic_cast<CVrtListDoc*>(GetDocument()); }

void CVrtListView::MapKindCommands() {
  for (const vrt::list::CommandDesc& c : m_kind.commands) {
    const UINT id = c.id;
    switch (c.role) {
      case vrt::list::CmdRole::Refresh:
        MapCommand(id, [this] { RefreshObject(); });
        break;
      case vrt::list::CmdRole::SelectAll:
        MapCommand(id, [this] { SelectAll(&m_listCtrl); });
        break;
      case vrt::list::CmdRole::DeselectAll:
        MapCommand(id, [this] { DeselectAll(&m_listCtrl); });
        break;
      case vrt::list::CmdRole::Help: {
        const DWORD ctx = c.help;
        MapCommand(id, [ctx] {
          if (CWinApp* app = AfxGetApp()) app->WinHelp(ctx, HELP_CONTEXT);
        });
        break;
      }
      case vrt::list::CmdRole::Print:
        MapCommand(id, [this] {
          CVrtListPrtDlg dlg(this);
          dlg.DoModal();
        });
        break;
      case vrt::list::CmdRole::Selection:
      case vrt::list::CmdRole::Always:
        MapCommand(id, [this, id] { OnKindCommand(id); });
        break;
      case vrt::list::CmdRole::Unavailable:
        break;  // grayed; nothing to run
    }
    MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->Enable(IsCommandEnabled(id)); });
  }
  for (std::size_t col = 0; col < m_kind.columns.size(); ++col) {
    const UINT id = m_kind.columns[col].sortCommand;
    if (id == 0) continue;
    MapCommand(id, [this, col] { SortByColumn(static_cast<int>(col)); });
    MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->Enable(IsCommandEnabled(id)); });
  }
  const UINT list = m_kind.listId;
  MapNotify(LVN_GETDISPINFO, list, [this](NMHDR* h, LRESULT*) {
    auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
    if ((di->item.mask & LVIF_TEXT) == 0) return;
    const auto* row = reinterpret_cast<const CVrtRow*>(di->item.lParam);
    if (row == nullptr) row = RowOfItem(di->item.iItem);
    if (row == nullptr || di->item.iSubItem < 0) return;
    di->item.pszText = const_cast<char*>(row->TextPtr(static_cast<std::size_t>(di->item.iSubItem)));
  });
  MapNotify(LVN_COLUMNCLICK, list, [this](NMHDR* h, LRESULT*) {
    SortByColumn(reinterpret_cast<NMLISTVIEW*>(h)->iSubItem);
  });
  MapNotify(LVN_ITEMCHANGED, list, [this](NMHDR*, LRESULT*) { OnItemChanged(); });
  MapNotify(NM_DBLCLK, list, [this](NMHDR*, LRESULT*) {
    if (m_kind.openCommand != 0 && m_listCtrl.GetSelectedCount() > 0) {
      SendMessage(WM_COMMAND, MAKEWPARAM(m_kind.openCommand, 0), 0);
    }
  });
}

bool CVrtListView::IsCommandEnabled(UINT id) const {
  const bool hasWindow = m_listCtrl.GetSafeHwnd() != nullptr;
  const bool selected = hasWindow && m_listCtrl.GetSelectedCount() > 0;
  const bool items = hasWindow && m_listCtrl.GetItemCount() > 0;
  for (const vrt::list::ColumnDesc& c : m_kind.columns) {
    if (c.sortCommand == id) return items || m_kind.sortNeverGrayed;
  }
  for (const vrt::list::CommandDesc& c : m_kind.commands) {
    if (c.id != id) continue;
    switch (c.role) {
      case vrt::list::CmdRole::Selection:
      case vrt::list::CmdRole::Print:
        return selected;
      case vrt::list::CmdRole::SelectAll:
      case vrt::list::CmdRole::DeselectAll:
        return items || !m_kind.selectAllNeedsItems;
      case vrt::list::CmdRole::Unavailable:
        return false;
      default:
        return true;
    }
  }
  return true;
}

void CVrtListView::SetMenuState(bool activation) {
  CFrameWnd* frame = MainFrame();
  CMenu* menu = frame != nullptr ? frame->GetMenu() : nullptr;
  if (menu == nullptr) return;
  // The pass's number while it runs, never 0.
  struct Pass {
    unsigned& now;
    Pass(unsigned& n, unsigned& count) : now(n) { now = ++count == 0 ? ++count : count; }
    ~Pass() { now = 0; }
  } pass(m_menuPass, m_menuPasses);
  const auto& below = m_kind.removedBelow;
  const bool downLevel =
      activation && IsServerDownLevel(AppSessionLink().Record(), below[0], below[1], below[2], below[3]) != FALSE;
  auto set = [&](UINT id) {
    menu->EnableMenuItem(id, MF_BYCOMMAND | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
  };
  for (const vrt::list::CommandDesc& c : m_kind.commands) {
    if (downLevel && c.downLevelRemoved) {
      menu->DeleteMenu(c.id, MF_BYCOMMAND);
      continue;
    }
    set(c.id);
  }
  for (const vrt::list::ColumnDesc& c : m_kind.columns) {
    if (c.sortCommand != 0) set(c.sortCommand);
  }
  if (activation) {
    menu->EnableMenuItem(kCmdViewBooks, MF_BYCOMMAND | (poOptions().books.empty() ? MF_GRAYED : MF_ENABLED));
  }
}

void CVrtListView::OnItemChanged() {
  UpdateStatusBar(m_kind.kind, &m_listCtrl, TRUE);
  SetMenuState(false);
}

int CVrtListView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CVrtView::OnCreate(lpCreateStruct) != 0) return 8;
  if (CView** slot = vrt::list::OpenViewSlot(m_kind.slot)) *slot = this;
  m_strCaption = AfxLoadString(m_kind.captionId);
  m_listCtrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_SHOWSELALWAYS | LVS_REPORT, CRect(0, 0, 0, 0), this,
                    m_kind.listId);
  CVrtListDoc* doc = GetListDoc();
  if (doc == nullptr) return 0;
  const short rc = doc->serverCmd();
  if (rc != kConvOk) {
    MsgRecord& rec = AppMsgRecord();
    const std::string method = std::string(m_kind.name) + "View::OnCreate";
    LogFailure(rec, TRACE_SRC, method.c_str(), "SendServerCmd", rc);
    DisplayRecordedMsgs(this, rec, kTitleNone);
    return 8;  // the window is made all the same (only -1 stops it)
  }
  return 0;
}

void CVrtListView::OnInitialUpdate() {
  std::vector<std::string> titles;
  for (const vrt::list::ColumnDesc& c : m_kind.columns) titles.push_back(AfxLoadString(c.titleId));
  CView::OnInitialUpdate();
  if (CFrameWnd* f = GetParentFrame(); f != nullptr && m_kind.frameTitleId != 0) {
    f->SetWindowText(AfxLoadString(m_kind.frameTitleId));
  }
  if (CWnd* main = AfxGetMainWnd()) main->SetWindowText(m_strCaption);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int col = static_cast<int>(i);
    // The widths are of the system font the windows were drawn for.
    const int width = ScaleColumnWidth(i == 0 ? m_kind.firstColumnWidth : m_kind.columns[i].width);
    const vrt::list::ColumnAlign a = m_kind.columns[i].align;
    const int fmt = a == vrt::list::ColumnAlign::Left    ? LVCFMT_LEFT
                    : a == vrt::list::ColumnAlign::Right ? LVCFMT_RIGHT
                                                         : LVCFMT_CENTER;
    if (m_listCtrl.InsertColumn(col, titles[i], fmt, width) < 0) return;
    // Day counts are numbers in eight places: a text among them ("<1")
    // ends where they end.
    if (m_kind.columns[i].format == vrt::list::CellFormat::Days8) m_listCtrl.SetColumnPlaces(col, 8);
    // A column starts wide enough to show its heading whole.
    m_listCtrl.SetColumnWidth(col, std::max(width, m_listCtrl.GetHeaderFitWidth(col)));
  }
}

void CVrtListView::FillImageLists(int rows) {
  // Every row shows the kind's icon unless it names one of its own.
  const CVrtListDoc* doc = GetListDoc();
  // The rows name few icons, mostly the same one row after row: the rows
  // are read once into runs of one icon (not at all while none names its
  // own), and each run goes into a list in one add.
  struct IconRun {
    UINT id;
    int count;
  };
  std::vector<IconRun> runs;
  if (!doc->RowsNameIcons()) {
    runs.push_back({m_kind.rowIcon, rows});
  } else {
    for (int i = 0; i < rows; ++i) {
      const int own = doc->m_rows[static_cast<std::size_t>(i)]->GetIconId();
      const UINT id = own != 0 ? static_cast<UINT>(own) : m_kind.rowIcon;
      if (runs.empty() || runs.back().id != id)
        runs.push_back({id, 1});
      else
        ++runs.back().count;
    }
  }
  // Each icon is loaded once (none for a kind whose rows show no icon).
  UINT lastId = 0;
  HICON lastIcon = nullptr;
  bool loaded = false;
  const auto iconOf = [&](UINT id) {
    if (!loaded || id != lastId) {
      loaded = true;
      lastId = id;
      lastIcon = id != 0 ? AfxLoadIcon(id) : nullptr;
    }
    return lastIcon;
  };
  for (CImageList* l : {&m_imageListNormal, &m_imageListSmall}) {
    if (!l->IsCreated()) {
      l->Create(32, 32, 0, rows, 1);
    } else {
      l->Remove(-1);
    }
    for (const IconRun& run : runs) {
      if (HICON icon = iconOf(run.id)) l->Add(icon, run.count);
    }
  }
  // Row i shows image i: lists that lack an image are not attached.
  if (m_imageListNormal.GetImageCount() == rows && m_imageListSmall.GetImageCount() == rows) {
    m_listCtrl.SetImageList(&m_imageListSmall, LVSIL_SMALL);
    m_listCtrl.SetImageList(&m_imageListNormal, LVSIL_NORMAL);
  }
}

void CVrtListView::OnUpdate(CView*, LPARAM, CObject*) {
  if (m_listCtrl.GetSafeHwnd() == nullptr) return;
  CWaitCursor wait;
  m_listCtrl.DeleteAllItems();
  CVrtListDoc* doc = GetListDoc();
  const int n = doc != nullptr ? static_cast<int>(doc->m_rows.size()) : 0;
  if (n > 0) {
    FillImageLists(n);
    m_listCtrl.SetItemCount(n);
    // Row i is item i, shows image i and asks every text on demand.
    const bool filled =
        m_listCtrl.AppendCallbackItemsOf(n, static_cast<int>(m_kind.columns.size()), 0, [doc](int i) {
          return reinterpret_cast<LPARAM>(doc->m_rows[static_cast<std::size_t>(i)].get());
        }) >= 0;
    if (filled) m_listCtrl.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  SetMenuState(false);
  UpdateStatusBar(m_kind.kind, &m_listCtrl, FALSE);
}

void CVrtListView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (bActivate) {
    if (CWnd* main = AfxGetMainWnd()) main->SetWindowText(m_strCaption);
  }
  SetMenuState(true);
  UpdateStatusBar(m_kind.kind, &m_listCtrl, TRUE);
  CVrtView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CVrtListView::OnSize(UINT nType, int cx, int cy) {
  CVrtView::OnSize(nType, cx, cy);
  if (m_listCtrl.GetSafeHwnd() == nullptr) return;
  RECT part{};
  if (m_statusBar.GetSafeHwnd() != nullptr) m_statusBar.GetRect(0, &part);
  RECT bar{};
  if (m_statusBar.GetSafeHwnd() != nullptr) m_statusBar.GetWindowRect(&bar);
  ScreenToClient(&bar);
  const int top = bar.top + part.bottom;
  m_listCtrl.MoveWindow(0, top, cx, std::max(0, cy - top));
}

void CVrtListView::OnSetFocus(CWnd* pOldWnd) {
  CVrtView::OnSetFocus(pOldWnd);
  if (m_listCtrl.GetSafeHwnd() != nullptr) m_listCtrl.SetFocus();
}

BOOL CVrtListView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && m_listCtrl.GetSafeHwnd() != nullptr && m_listCtrl.GetSelectedCount() > 0) {
    if (pMsg->wParam == VK_RETURN && m_kind.openCommand != 0) {
      PostMessage(WM_COMMAND, MAKEWPARAM(m_kind.openCommand, 0), 0);
      return TRUE;
    }
    if (pMsg->wParam == VK_DELETE && m_kind.deleteCommand != 0) {
      SendMessage(WM_COMMAND, MAKEWPARAM(m_kind.deleteCommand, 0), 0);
      return TRUE;
    }
  }
  return CVrtView::PreTranslateMessage(pMsg);
}

void CVrtListView::OnDestroy() {
  CWaitCursor wait;
  CVrtListDoc* doc = GetListDoc();
  CVrtView::OnDestroy();
  if (m_listCtrl.GetSafeHwnd() != nullptr) {
    m_listCtrl.DeleteAllItems();
    for (int c = m_listCtrl.GetColumnCount() - 1; c >= 0; --c) m_listCtrl.DeleteColumn(c);
  }
  if (doc != nullptr) {
    doc->DeleteRows();
    m_bConfirmClose = 0;
    CloseEntryDialogs(false);
    // Deleting a dialog destroys its window; it leaves the array itself.
    while (!doc->m_others.empty()) {
      CWnd* dlg = doc->m_others.back();
      delete dlg;
      doc->RemoveOther(dlg);
    }
    if (doc->m_pIncludeDlg != nullptr && doc->m_pIncludeDlg->GetSafeHwnd() != nullptr) {
      doc->m_pIncludeDlg->SendMessage(WM_CLOSE);
    }
  }
  OnDestroyKind();
  if (CView** slot = vrt::list::OpenViewSlot(m_kind.slot); slot != nullptr && *slot == this) *slot = nullptr;
}

// ---- rows, selection and dialogs ------------------------------------------------

std::vector<int> CVrtListView::SelectedItems() const {
  std::vector<int> out;
  if (m_listCtrl.GetSafeHwnd() == nullptr) return out;
  for (int i = m_listCtrl.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_listCtrl.GetNextItem(i, LVNI_SELECTED)) {
    out.push_back(i);
  }
  return out;
}

CVrtRow* CVrtListView::RowOfItem(int item) const {
  if (m_listCtrl.GetSafeHwnd() == nullptr || item < 0 || item >= m_listCtrl.GetItemCount()) return nullptr;
  return reinterpret_cast<CVrtRow*>(m_listCtrl.GetItemData(item));
}

std::vector<std::string> CVrtListView::SelectedRowNames() const {
  std::vector<std::string> names;
  for (int i : SelectedItems()) {
    if (const CVrtRow* r = RowOfItem(i)) names.push_back(r->Text(0));
  }
  return names;
}

std::vector<std::string> CVrtListView::SelectedRowKeys() const {
  std::vector<std::string> keys;
  const CVrtListDoc* doc = GetListDoc();
  if (doc == nullptr) return keys;
  for (int i : SelectedItems()) {
    if (const CVrtRow* r = RowOfItem(i)) keys.push_back(doc->RowKey(*r));
  }
  return keys;
}

std::string CVrtListView::SelectedNames(const std::string& whenAll) const {
  const std::vector<int> sel = SelectedItems();
  if (!sel.empty() && static_cast<int>(sel.size()) == m_listCtrl.GetItemCount() &&
      !vrt::list::FilterInEffect(m_kind.kind)) {
    return whenAll;
  }
  std::string out;
  for (const std::string& name : SelectedRowNames()) {
    if (!out.empty()) out += ",";
    out += name;
  }
  return out;
}

bool CVrtListView::AskManySelected() {
  if (static_cast<int>(m_listCtrl.GetSelectedCount()) <= m_kind.askAbove) return true;
  // Asked without an owner: the box belongs to the main window.
  const int answer = DisplayMsgs(nullptr, AppMsgRecord(), true, kTitleNone, kBoxOkCancel, TRACE_SRC, kMsgManySelected);
  return answer != IDCANCEL;
}

void CVrtListView::OpenEntryDialogs(EntryDlg which) {
  CWaitCursor wait;
  if (!AskManySelected()) return;
  CVrtListDoc* doc = GetListDoc();
  if (doc == nullptr) return;
  for (int item : SelectedItems()) {
    CVrtRow* row = RowOfItem(item);
    if (row == nullptr) continue;
    CVrtObjDlgEntry* e = doc->FindEntry(doc->RowKey(*row));
    CWnd* open = e == nullptr ? nullptr : (which == EntryDlg::Props ? e->m_pPropDlg : e->m_pDlg2);
    if (open != nullptr && open->GetSafeHwnd() != nullptr) {
      open->ShowWindow(SW_SHOW);
      open->BringWindowToTop();
      continue;
    }
    CreateEntryDialog(which, *row, item);
  }
  if (m_kind.refillAfterOpen) doc->UpdateAllViews(nullptr);
}

void CVrtListView::CloseEntryDialogs(bool onlyVanished, bool asking) {
  CVrtListDoc* doc = GetListDoc();
  if (doc == nullptr) return;
  const int keep = m_bConfirmClose;
  if (!asking) m_bConfirmClose = 0;
  auto registered = [doc](const CVrtObjDlgEntry* e) {
    return std::find(doc->m_dlgEntries.begin(), doc->m_dlgEntries.end(), e) != doc->m_dlgEntries.end();
  };
  // The rows are walked once for all entries, before any dialog closes.
  const std::unordered_set<const CVrtObjDlgEntry*> listed =
      onlyVanished ? doc->ListedEntries() : std::unordered_set<const CVrtObjDlgEntry*>{};
  for (std::size_t i = doc->m_dlgEntries.size(); i-- > 0;) {
    if (i >= doc->m_dlgEntries.size()) continue;  // closing removed more than one
    CVrtObjDlgEntry* e = doc->m_dlgEntries[i];
    if (listed.count(e) != 0) continue;
    if (e->m_pPropDlg != nullptr) e->m_pPropDlg->SendMessage(WM_CLOSE);
    // Closing the Properties dialog may have removed the entry.
    if (registered(e) && e->m_pDlg2 != nullptr) e->m_pDlg2->SendMessage(WM_CLOSE);
  }
  m_bConfirmClose = keep;
}

void CVrtListView::RefreshObject() {
  CWaitCursor wait;
  CVrtListDoc* doc = GetListDoc();
  if (doc == nullptr) return;
  m_listCtrl.DeleteAllItems();
  doc->DeleteRows();
  const short rc = doc->serverCmd();
  if (rc != kConvOk && !doc->LastNothingMatched()) {
    // The list is not known: no dialog is closed on its account, and the
    // user learns why the list is empty or short.
    DisplayRecordedMsgs(this, AppMsgRecord(), kTitleNone);
  } else if (m_kind.refreshAsksBeforeClosing) {
    CloseEntryDialogs(true, true);
  } else {
    m_bConfirmClose = 0;
    CloseEntryDialogs(true);
  }
  if (!m_kind.refreshAsksBeforeClosing) m_bConfirmClose = 1;
  doc->UpdateAllViews(nullptr);
}

bool CVrtListView::RaiseIncludeDlg() {
  CVrtListDoc* doc = GetListDoc();
  CWnd* dlg = doc != nullptr ? doc->m_pIncludeDlg : nullptr;
  if (dlg == nullptr || dlg->GetSafeHwnd() == nullptr) return false;
  dlg->ShowWindow(SW_SHOW);
  dlg->BringWindowToTop();
  return true;
}

void CVrtListView::ShowNewIncludeDlg(CDialog* dlg, UINT captionId) {
  if (dlg == nullptr) return;
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return;
  }
  if (captionId != 0) dlg->SetWindowText(AfxLoadString(captionId));
  dlg->UpdateData(FALSE);
  dlg->ShowWindow(SW_SHOW);
}

namespace {

using vrt::list::CompareRule;
using vrt::list::PackedKey;
using vrt::list::WholeKey;
using vrt::textsort::TextKey;

// What a header sort works on.
struct SortRoom {
  std::vector<DWORD_PTR> data;  // the rows, in the list's order
  std::vector<PackedKey> packed, packedBuffer;
  std::vector<TextKey> text, textBuffer;
  vrt::textsort::TextBlocks textKeys;  // the texts' keys in a locale's order
  vrt::list::TextKeys nameKeys;  // the same of the texts among other values
  std::vector<WholeKey> whole, wholeBuffer;
  std::vector<int> order;  // the places of the rows, sorted
};

// Takes each row's key out once (keyOf(row, place)), sorts the keys
// (sort(keys, buffer)) and leaves the rows' places in order
// (placeOf(key)); false when an item has no row.
template <class Key, class KeyOf, class Sort, class PlaceOf>
bool SortKeys(SortRoom& s, std::vector<Key>& keys, std::vector<Key>& buffer, KeyOf keyOf, Sort sort,
              PlaceOf placeOf) {
  const std::size_t n = s.data.size();
  keys.resize(n);
  // The rows lie apart in memory: each is asked for a few rows before its
  // key is taken, so the taking does not wait on it.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(reinterpret_cast<const void*>(s.data[i + kAhead]));
    const auto* row = reinterpret_cast<const CVrtRow*>(s.data[i]);
    if (row == nullptr) return false;
    keys[i] = keyOf(*row, static_cast<int>(i));
  }
  sort(keys, buffer);
  s.order.resize(n);
  for (std::size_t k = 0; k < n; ++k) s.order[k] = placeOf(keys[k]);
  return true;
}

// The rows' places in the order of the column's keys by a rule of the
// other rules than the text ones: packed keys where the rule's key packs,
// whole ones else; each key as taken from its cell and then given to
// `adjust` (T: what its texts then are).
template <CompareRule R, vrt::list::Texts T, class Adjust>
bool SortKeysOf(SortRoom& s, std::size_t col, Adjust adjust) {
  if constexpr (vrt::list::Packs(R)) {
    return SortKeys(
        s, s.packed, s.packedBuffer,
        [col, &adjust](const CVrtRow& row, int i) {
          vrt::list::SortKey k = vrt::list::SortKeyOf(R, row.View(col));
          adjust(k);
          return vrt::list::PackKey<R>(k, i);
        },
        [](std::vector<PackedKey>& keys, std::vector<PackedKey>& buffer) {
          vrt::list::StableMergeSort(
              keys, buffer, [](const PackedKey& a, const PackedKey& b) { return vrt::list::PackedLess<R, T>(a, b); });
        },
        [](const PackedKey& k) { return k.item(); });
  } else {
    return SortKeys(
        s, s.whole, s.wholeBuffer,
        [col, &adjust](const CVrtRow& row, int i) {
          WholeKey w{vrt::list::SortKeyOf(R, row.View(col)), i};
          adjust(w.key);
          return w;
        },
        [](std::vector<WholeKey>& keys, std::vector<WholeKey>& buffer) {
          vrt::list::StableMergeSort(keys, buffer, [](const WholeKey& a, const WholeKey& b) {
            return vrt::list::CompareKeys<T>(R, a.key, b.key) < 0;
          });
        },
        [](const WholeKey& k) { return k.item; });
  }
}

// The rows' places in the order of the column's keys by the rule known
// when the sort is made; lambdas, not functions' addresses, so that the
// comparison is inlined.
template <CompareRule R>
bool SortRowsAs(SortRoom& s, std::size_t col) {
  if constexpr (vrt::list::IsTextRule(R)) {
    if constexpr (R == CompareRule::TextNoCase) {
      const vrt::textsort::NameOrder& names = vrt::textsort::Names();
      if (!names.ByRanks()) {
        // A locale's order: each row's text as its key, copied where the
        // keys lie together, the copies sorted by their bytes.
        vrt::textsort::TextBlocks& copies = s.textKeys;
        copies.Reuse();
        return SortKeys(
            s, s.text, s.textBuffer,
            [col, &names, &copies](const CVrtRow& row, int i) {
              const char* text = vrt::list::SortKeyOf(R, row.View(col)).text;
              return vrt::textsort::MakeTextKey<vrt::textsort::Case::Exact>(names.KeepKey(text, copies).data(), i);
            },
            [](std::vector<TextKey>& keys, std::vector<TextKey>& buffer) {
              vrt::textsort::SortTextKeys<vrt::textsort::Case::Exact>(keys, buffer);
            },
            [](const TextKey& k) { return k.item(); });
      }
    }
    constexpr vrt::textsort::Case C = vrt::list::CaseOf(R);
    return SortKeys(
        s, s.text, s.textBuffer,
        [col](const CVrtRow& row, int i) {
          return vrt::textsort::MakeTextKey<C>(vrt::list::SortKeyOf(R, row.View(col)).text, i);
        },
        [](std::vector<TextKey>& keys, std::vector<TextKey>& buffer) { vrt::textsort::SortTextKeys<C>(keys, buffer); },
        [](const TextKey& k) { return k.item(); });
  } else {
    using vrt::list::Texts;
    if constexpr (vrt::list::ComparesNames(R)) {
      const vrt::textsort::NameOrder& names = vrt::textsort::Names();
      if (!names.ByRanks()) {
        // A locale's order: each text the rule compares as a name is
        // taken as its key, made once, and the keys compare by their bytes.
        vrt::list::TextKeys& keys = s.nameKeys;
        keys.Reuse();
        return SortKeysOf<R, Texts::Keys>(s, col, [&names, &keys](vrt::list::SortKey& k) {
          vrt::list::KeyTexts(R, k, keys, names);
        });
      }
    }
    return SortKeysOf<R, Texts::Names>(s, col, [](vrt::list::SortKey&) {});
  }
}

bool SortRows(CompareRule rule, SortRoom& s, std::size_t col) {
  switch (rule) {
    case CompareRule::None: return SortRowsAs<CompareRule::None>(s, col);
    case CompareRule::TextNoCase: return SortRowsAs<CompareRule::TextNoCase>(s, col);
    case CompareRule::TextExact: return SortRowsAs<CompareRule::TextExact>(s, col);
    case CompareRule::NumberAsc: return SortRowsAs<CompareRule::NumberAsc>(s, col);
    case CompareRule::NumberDesc: return SortRowsAs<CompareRule::NumberDesc>(s, col);
    case CompareRule::DateKey: return SortRowsAs<CompareRule::DateKey>(s, col);
    case CompareRule::DateKeyDesc: return SortRowsAs<CompareRule::DateKeyDesc>(s, col);
    case CompareRule::DecimalDesc: return SortRowsAs<CompareRule::DecimalDesc>(s, col);
    case CompareRule::LimitDesc: return SortRowsAs<CompareRule::LimitDesc>(s, col);
    case CompareRule::UnitDesc: return SortRowsAs<CompareRule::UnitDesc>(s, col);
  }
  return false;
}

}  // namespace

struct CVrtListView::SortScratch : SortRoom {};

void CVrtListView::SortByColumn(int col) {
  if (col < 0 || col >= static_cast<int>(m_kind.columns.size())) return;
  CWaitCursor wait;
  SortCtx ctx{m_kind.columns[static_cast<std::size_t>(col)].compare, static_cast<std::size_t>(col)};
  // Each row's key is taken out once; the keys are sorted side by side
  // with the places they came from, and the list takes that order.
  if (!m_sortScratch) m_sortScratch = std::make_unique<SortScratch>();
  SortScratch& s = *m_sortScratch;
  m_listCtrl.GetAllItemData(s.data);
  if (s.data.size() < 2 || !SortRows(ctx.rule, s, ctx.col)) {
    // An item without a row compares equal to every other: only the
    // list's own sort gives such a list its order.
    m_listCtrl.SortItems(&CALLBACK_Compare, reinterpret_cast<DWORD_PTR>(&ctx));
    return;
  }
  m_listCtrl.ReorderItems(s.order);
}

CWnd* CVrtListView::CreateEntryDialog(EntryDlg, CVrtRow&, int) { return nullptr; }

void CVrtListView::OnKindCommand(UINT) {}
