/*
 * Keeps the property windows that the component tree holds, one per holder pointer, from making to
 * closing. OpenTreeSheet either raises the window the holder already points at or has the maker
 * registered for the component build one, stores it in the holder and shows it filled. While it
 * lives, menu commands pass through a check of the menu's current state, and query results decide
 * whether Apply is enabled. On destruction the window empties the holder, so the next open makes a
 * new one.
 */
#include "client/treesheet.h"

#include <map>

#include "client/about.h"
#include "client/mainfrm.h"
#include "client/prtdlg.h"
#include "platform/app.h"
#include "session/options.h"

CVrtTreeSheet::CVrtTreeSheet(UINT nIDTemplate, CWnd** holder, const Buttons& buttons, UINT bigIcon, UINT menuId)
    : CVrtSheetDlg(nIDTemplate, nullptr, std::string(), nullptr, buttons, bigIcon), m_ppHolder(holder) {
  if (menuId != 0) m_menu.LoadMenu(menuId);
  MapMenuCommand(kCmdViewBooks, [this] { OnViewBooks(); });
  MapMenuCommand(kCmdProductInfo, [this] { OnProductInfo(); });
  // Posted, not sent: closing deletes the object, so it must wait until this command handler has
  // returned.
  MapMenuCommand(kCmdClose, [this] { PostMessage(WM_CLOSE); });
  MapMenuCommand(kCmdHelpTopics, [this] { WinHelp(0, HELP_FINDER); });
  MapMenuCommand(kCmdUsingHelp, [this] { WinHelp(kHelpCtlBase + 0xFC5, HELP_CONTEXT); });
  // Without a command line for the books there is nothing to start.
  if (poOptions().books.empty()) EnableCommand(kCmdViewBooks, false);
}

CVrtTreeSheet::~CVrtTreeSheet() = default;

void CVrtTreeSheet::RemoveCommand(UINT id) {
  if (m_menu.m_hMenu != nullptr) m_menu.DeleteMenu(id, MF_BYCOMMAND);
}

void CVrtTreeSheet::EnableCommand(UINT id, bool on) {
  if (m_menu.m_hMenu != nullptr) m_menu.EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// MF_ERROR has all bits set, so it must be tested before the mask; otherwise a removed command
// would read as grayed (0) instead of missing (-1).
int CVrtTreeSheet::CommandState(UINT id) const {
  if (m_menu.m_hMenu == nullptr) return -1;
  const UINT state = m_menu.GetMenuState(id, MF_BYCOMMAND);
  if (state == MF_ERROR) return -1;
  return (state & (MF_GRAYED | MF_DISABLED)) != 0 ? 0 : 1;
}

// The state is asked each time the command arrives, so a later EnableCommand or RemoveCommand
// takes effect without mapping again. With no menu loaded the state is -1 and fn never runs.
void CVrtTreeSheet::MapMenuCommand(UINT id, std::function<void()> fn) {
  MapCommand(id, [this, id, fn = std::move(fn)] {
    if (CommandState(id) == 1) fn();
  });
  MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->Enable(CommandState(id) == 1 ? TRUE : FALSE); });
}

void CVrtTreeSheet::ShowFilled() {
  UpdatePages(FALSE);
  ShowWindow(SW_SHOW);
}

void CVrtTreeSheet::CloseQuietly() {
  // The handle is copied first because the object may be gone once SendMessage returns.
  const HWND hwnd = GetSafeHwnd();
  if (hwnd == nullptr) return;
  m_bConfirmClose = false;
  SendMessage(WM_CLOSE);
  // A closed window has deleted itself: only its handle may be asked.
  // One that stayed (it cannot: nothing asks) asks again next time.
  if (IsWindow(hwnd)) m_bConfirmClose = true;
}

// The refresh follows whatever the dialog returned, a cancel included.
INT_PTR CVrtTreeSheet::RunModal(CDialog& dlg) {
  CWnd* main = AfxGetMainWnd();
  if (main != nullptr) main->EnableWindow(FALSE);
  const INT_PTR result = dlg.DoModal();
  if (main != nullptr) main->EnableWindow(TRUE);
  if (GetSafeHwnd() != nullptr) OnRefresh();
  return result;
}

namespace {
class CVrtTreeSheetPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtTreeSheetPrtDlg(CVrtTreeSheet* owner) : CVrtPropPrtDlg(owner), m_pOwner(owner) {}
  BOOL OnInitDialog() override {
    CVrtPropPrtDlg::OnInitDialog();
    SetWindowText(m_pOwner->PrintCaption());
    UpdateData(FALSE);
    return TRUE;
  }
  std::int16_t PrintProp(FILE* file) override {
    m_pOwner->PrintTo(file);
    return 0;
  }

 private:
  CVrtTreeSheet* m_pOwner;
};
}  // namespace

// Runs the dialog directly, not through RunModal, so printing does not query the values again.
void CVrtTreeSheet::OnPrint() {
  CVrtTreeSheetPrtDlg dlg(this);
  dlg.DoModal();
}

// The rule is as long as the title in bytes: "Server" gives six dashes below it.
void CVrtTreeSheet::PrintTitle(FILE* file, const std::string& title) {
  vrt::PrtWrite(file, title + "\n" + std::string(title.size(), '-') + "\n");
}

BOOL CVrtTreeSheet::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
    OnRefresh();
    return TRUE;
  }
  return CVrtSheetDlg::PreTranslateMessage(pMsg);
}

BOOL CVrtTreeSheet::OnInitDialog() {
  // The window's commands in a bar of its own, above the pages.
  if (m_menu.m_hMenu != nullptr) SetMenu(&m_menu);
  const BOOL result = CVrtSheetDlg::OnInitDialog();
  NoteQuery(FirstQueryResult());
  return result;
}

// The first success is remembered: results 0 and then 8 leave Apply enabled, while 8 alone keeps
// it disabled. ApplyAllowed() is asked anew on each call.
void CVrtTreeSheet::NoteQuery(short rc) {
  if (rc == 0) m_bQueried = true;
  if (CWnd* apply = GetDlgItem(m_ids.apply)) apply->EnableWindow(m_bQueried && ApplyAllowed() ? TRUE : FALSE);
}

void CVrtTreeSheet::OnDestroy() {
  // Windows destroys a menu still attached to a window being destroyed; m_menu owns that handle,
  // so it is detached first.
  SetMenu(nullptr);
  if (m_ppHolder != nullptr && *m_ppHolder == this) *m_ppHolder = nullptr;
  CVrtSheetDlg::OnDestroy();
}

void CVrtTreeSheet::OnViewBooks() {
  if (CMainFrame* main = VrtMainFrame()) main->OnViewBooks();
  BringWindowToTop();
}

void CVrtTreeSheet::OnProductInfo() {
  CAboutDlg about;
  about.DoModal();
  BringWindowToTop();
}

bool RowNumber(const vrt::RespRow& row, std::size_t j, std::int32_t& out) {
  std::uint32_t u = 0;
  if (row.Signed(j, out)) return true;
  if (!row.Unsigned(j, u)) return false;
  // Values above 2147483647 wrap to negative: 4294967295 becomes -1.
  out = static_cast<std::int32_t>(u);
  return true;
}

// ---- opening from the tree ---------------------------------------------------------

namespace {
// Built on first use, so a kind may register during static initialization, whatever the order of
// the source files.
std::map<int, TreeSheetMaker>& Makers() {
  static std::map<int, TreeSheetMaker> makers;
  return makers;
}
}  // namespace

void RegisterTreeSheet(int component, TreeSheetMaker make) { Makers()[component] = std::move(make); }

// An empty function counts as not registered. The pointer leads into the map and stays valid when
// other components are added.
const TreeSheetMaker* TreeSheetMakerOf(int component) {
  const auto it = Makers().find(component);
  return it != Makers().end() && it->second ? &it->second : nullptr;
}

CVrtTreeSheet* OpenTreeSheet(int component, CWnd** holder) {
  if (holder == nullptr) return nullptr;
  if (*holder != nullptr && ::IsWindow((*holder)->m_hWnd)) {
    (*holder)->BringWindowToTop();
    // Null when the held window is not a CVrtTreeSheet, although it has been raised.
    return dynamic_cast<CVrtTreeSheet*>(*holder);
  }
  *holder = nullptr;
  const TreeSheetMaker* make = TreeSheetMakerOf(component);
  if (make == nullptr) return nullptr;
  CVrtTreeSheet* sheet = (*make)(holder);
  if (sheet == nullptr) return nullptr;
  // Without a window no destroy message will ever free the object, so it is deleted here and the
  // holder stays null.
  if (sheet->GetSafeHwnd() == nullptr) {
    delete sheet;
    return nullptr;
  }
  // The window shows also when its first query failed: it has said why,
  // and its pages stay empty.
  *holder = sheet;
  sheet->ShowFilled();
  return sheet;
}
