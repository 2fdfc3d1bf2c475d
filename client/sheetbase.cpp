/*
 * Runs the tabbed sheets that show or add server objects, and sends what the user changed as one
 * numbered sequence of commands. OnInitDialog builds the pages, runs the first query and registers
 * the sheet with the list document. Apply goes through SendSequence: the sheet's BuildAndSend
 * fills a CVrtCmdSequence, which is then committed, or rolled back when something fails. Messages
 * gather in the program's single message record, so a refusal is recorded first and shown later by
 * ShowFailure. The sheet owns its page objects and deletes itself once its window is gone, unless
 * DestroyBeforeDelete ended it. Free functions at the end open sheets and turn row cells into text
 * or numbers.
 */
#include "client/sheetbase.h"

#include <algorithm>
#include <cctype>

#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/vrtdoc.h"
#include "client/vrtview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/frame.h"
#include "platform/resource.h"
#include "session/nlmsg.h"
#include "session/secrets.h"
#include "session/trace.h"

namespace {
constexpr unsigned kMsgConfirmClose = 8025, kMsgPasswordsDiffer = 8021, kMsgBadChar = 8050, kMsgRequired = 8052;
}  // namespace

// ---- the numbered sequence ------------------------------------------------------

CVrtCmdSequence::~CVrtCmdSequence() { RollBack(); }

short CVrtCmdSequence::Send(std::string_view cmd, vrt::SecretSpan secret) { return Send(cmd, secret, vrt::CmdRoom::Standard); }

short CVrtCmdSequence::Send(std::string_view cmd, vrt::CmdRoom room) { return Send(cmd, {}, room); }

short CVrtCmdSequence::Send(std::string_view cmd, vrt::SecretSpan secret, vrt::CmdRoom room) {
  ++m_seq;
  // A command too long to send is refused before it leaves: the sequence
  // stays as it was.
  const bool leaves = cmd.size() <= vrt::CommandRoom(cmd, room);
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, m_seq, 0, m_rec, secret, room);
  // A command the server refused was rolled back with what went before it,
  // and a lost connection took the open sequence with it.
  if (rc == vrt::kConvOk) {
    // From here the server holds uncommitted work, so RollBack and the destructor have something
    // to undo.
    m_open = true;
  } else if (leaves) {
    // With nothing left open, a later RollBack sends nothing. If the second of three commands is
    // refused, the caller's RollBack returns at its first test.
    m_open = false;
  }
  return rc;
}

// Ends the sequence under the next number. The open mark is dropped before the answer is known, so
// a refused commit is not followed by a rollback from the destructor.
short CVrtCmdSequence::Commit() {
  ++m_seq;
  m_open = false;
  return vrt::SendAndReadServerCmd(vrt::AppConv(), "COMMIT", m_seq, 1, m_rec);
}

// Sends one command as a whole change of its own, numbered 1 and with the same closing 1 that
// Commit passes. The closed mark is set whatever the answer, so it only tells SendSequence to skip
// the commit; BuildAndSend has to report a failure through its result.
short CVrtCmdSequence::SendAlone(std::string_view cmd, vrt::SecretSpan secret) {
  m_seq = 1;
  m_open = false;
  m_closed = true;
  return vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, m_seq, 1, m_rec, secret);
}

// Can be called repeatedly: the mark is cleared first, so SendSequence may roll back and the
// destructor then finds nothing to do.
void CVrtCmdSequence::RollBack() {
  if (!m_open) return;
  m_open = false;
  vrt::RollBackServer(vrt::AppConv(), m_rec);
}

// ---- pages ------------------------------------------------------------------------

void CVrtSheetPage::Enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

bool CVrtSheetPage::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

namespace {
// Overwrites the characters before clearing, because clear alone sets the length to zero and
// leaves the text in the buffer.
void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}
}  // namespace

// Both fields are checked at each change. The page is marked modified only when grValidateEF
// returns 0 and flagsChanges is set; without flagsChanges, typing a password alone does not make
// these handlers mark the page.
CVrtPasswordPage::CVrtPasswordPage(UINT tmpl, int newId, int reenterId, bool flagsChanges)
    : CVrtSheetPage(tmpl), m_newId(newId), m_reenterId(reenterId) {
  MapControl(EN_CHANGE, newId, [this, flagsChanges] {
    if (grValidateEF(this, m_newId, 0, m_strLastNew, vrt::kCheckName) == 0 && flagsChanges) SetModified(TRUE);
  });
  MapControl(EN_CHANGE, reenterId, [this, flagsChanges] {
    if (grValidateEF(this, m_reenterId, 0, m_strLastReenter, vrt::kCheckName) == 0 && flagsChanges) {
      SetModified(TRUE);
    }
  });
}

CVrtPasswordPage::~CVrtPasswordPage() { ClearPasswords(); }

void CVrtPasswordPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, m_newId, m_strNew);
  DDV_MaxChars(pDX, m_strNew, 64);
  DDX_Text(pDX, m_reenterId, m_strReenter);
  DDV_MaxChars(pDX, m_strReenter, 64);
}

// The two "last" strings are handed to the field check and wiped along with the passwords. Only
// the strings are emptied; text in the edit controls stays.
void CVrtPasswordPage::ClearPasswords() {
  Wipe(m_strNew);
  Wipe(m_strReenter);
  Wipe(m_strLastNew);
  Wipe(m_strLastReenter);
}

// ---- the sheet --------------------------------------------------------------------

CVrtSheetDlg::CVrtSheetDlg(UINT nIDTemplate, CWnd* pParent, const std::string& name, CVrtListView* pView,
                           const Buttons& buttons, UINT bigIcon)
    : CVrtHelpDialog(nIDTemplate, pParent, buttons.help), m_strName(name), m_pView(pView), m_ids(buttons),
      m_bigIcon(bigIcon) {
  // An id of 0 or less stands for a button the sheet does not have, and no handler is mapped for
  // it.
  if (m_ids.apply > 0) MapCommand(static_cast<UINT>(m_ids.apply), [this] { OnApply(); });
  if (m_ids.reset > 0) MapCommand(static_cast<UINT>(m_ids.reset), [this] { OnReset(); });
  if (m_ids.print > 0) MapCommand(static_cast<UINT>(m_ids.print), [this] { OnPrint(); });
  const UINT tab = static_cast<UINT>(m_ids.tab);
  // This notice comes before the tab control changes its selection, so GetCurSel still names the
  // page to hide; in TCN_SELCHANGE it names the new one. A result of 0 lets the change go on.
  MapNotify(TCN_SELCHANGING, tab, [this](NMHDR*, LRESULT* result) {
    ShowPage(m_tabCtrl.GetCurSel(), false);
    if (result != nullptr) *result = 0;
  });
  MapNotify(TCN_SELCHANGE, tab, [this](NMHDR*, LRESULT* result) {
    ShowPage(m_tabCtrl.GetCurSel(), true);
    m_tabCtrl.SetFocus();
    if (result != nullptr) *result = 0;
  });
}

CVrtSheetDlg::~CVrtSheetDlg() {
  // AddPage hands the page objects over to the sheet. Their windows are destroyed earlier, in
  // OnDestroy.
  for (PageSlot& p : m_pages) delete p.page;
}

BOOL CVrtSheetDlg::CreateSheet(UINT nIDTemplate, CWnd* pParent) { return Create(nIDTemplate, pParent); }

CVrtListDoc* CVrtSheetDlg::Doc() const { return m_pView != nullptr ? m_pView->GetListDoc() : nullptr; }

void CVrtSheetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, m_ids.tab, m_tabCtrl);
}

// Takes ownership of the page. Its place in m_pages must equal its tab index, since ShowPage and
// FlipToPage use one number for both. Pages added with counts false are ignored by AnyModified and
// ClearModified. Only the first page starts visible.
void CVrtSheetDlg::AddPage(CPropertyPage* page, const std::string& label, UINT templateId, int x, int y,
                           bool counts) {
  const int index = PageCount();
  m_pages.push_back(PageSlot{page, counts});
  m_tabCtrl.InsertItem(TCIF_TEXT | TCIF_PARAM, index, label.c_str(), -1, reinterpret_cast<LPARAM>(page));
  page->Create(templateId, this);
  page->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowPage(index, index == 0);
}

void CVrtSheetDlg::LayoutAroundPages() {
  if (m_tabCtrl.GetSafeHwnd() == nullptr || m_pages.empty()) return;
  std::vector<CWnd*> pages;
  for (const PageSlot& p : m_pages)
    if (p.page->GetSafeHwnd() != nullptr) pages.push_back(p.page);
  m_tabCtrl.FitSheet(pages);
}

void CVrtSheetDlg::ShowPage(int i, bool show) {
  CPropertyPage* page = Page(i);
  if (page == nullptr || page->GetSafeHwnd() == nullptr) return;
  page->ShowWindow(show ? SW_SHOW : SW_HIDE);
  // A hidden page is disabled too, so its controls cannot take input while another page is shown.
  page->EnableWindow(show ? TRUE : FALSE);
}

void CVrtSheetDlg::FlipToPage(int i) {
  if (Page(i) == nullptr) return;
  // The page shown already stays: hiding it would take the focus from the
  // field a refusal has just given it.
  if (m_tabCtrl.GetCurSel() != i) ShowPage(m_tabCtrl.GetCurSel(), false);
  ShowPage(i, true);
  // Setting the selection from code sends no TCN_SELCHANGING or TCN_SELCHANGE, which is why the
  // pages are hidden and shown by hand above. It comes last because GetCurSel must still give the
  // old page there.
  m_tabCtrl.SetCurSel(i);
}

bool CVrtSheetDlg::AnyModified() const {
  for (const PageSlot& p : m_pages) {
    if (p.counts && p.page->IsModified()) return true;
  }
  return false;
}

void CVrtSheetDlg::ClearModified() {
  for (PageSlot& p : m_pages) {
    if (p.counts) p.page->SetModified(FALSE);
  }
}

// Goes on after a page fails, so every page with a window is exchanged; the result is false if one
// or more failed.
bool CVrtSheetDlg::UpdatePages(BOOL bSaveAndValidate) {
  bool ok = true;
  for (PageSlot& p : m_pages) {
    if (p.page->GetSafeHwnd() != nullptr && !p.page->UpdateData(bSaveAndValidate)) ok = false;
  }
  return ok;
}

BOOL CVrtSheetDlg::OnInitDialog() {
  // The base class runs the data exchange that attaches m_tabCtrl, so it must come before
  // CreatePages inserts tabs.
  CDialog::OnInitDialog();
  CreatePages();
  LayoutAroundPages();
  m_tabCtrl.SetCurSel(0);
  // Filling the new pages' controls is not a change of the user's.
  ClearModified();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CVrtSheetDlg::OnInitDialog", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, FirstQueryTitle());
    // The failed result is kept for the opener, which can have KeepOpenedDialog close the sheet.
    // The sheet is not registered in this case.
    m_nFirstQuery = rc;
    return FALSE;
  }
  OnFirstQueryDone();
  // Cleared a second time because filling fields from the query can raise change notices that mark
  // pages modified.
  ClearModified();
  if (m_bigIcon != 0) SetIcon(AfxLoadIcon(m_bigIcon), TRUE);
  Register();
  return FALSE;
}

void CVrtSheetDlg::Register() {
  CVrtListDoc* doc = Doc();
  if (doc == nullptr) return;
  if (!RegistersEntry()) {
    doc->AddOther(this);
    return;
  }
  doc->JoinEntry(m_strName, &CVrtObjDlgEntry::m_pPropDlg, this);
}

// Mirrors Register, so RegistersEntry and m_strName must not change while the sheet is open.
// OnDestroy also calls this for a sheet whose first query failed and which never registered.
void CVrtSheetDlg::Unregister() {
  CVrtListDoc* doc = Doc();
  if (doc == nullptr) return;
  if (!RegistersEntry()) {
    doc->RemoveOther(this);
    return;
  }
  doc->LeaveEntry(m_strName, &CVrtObjDlgEntry::m_pPropDlg, this);
}

void CVrtSheetDlg::ShowFailure(unsigned title) {
  // The message box and BringWindowToTop can move the focus, so the field chosen by FocusOnFailure
  // is noted first and given it back, provided its window still exists.
  const HWND focus = ::GetFocus();
  vrt::DisplayRecordedMsgs(this, vrt::AppMsgRecord(), title);
  BringWindowToTop();
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
}

// Records the message and moves the focus but shows nothing. The box appears when BuildAndSend
// returns Failed and SendSequence calls ShowFailure.
void CVrtSheetDlg::RefuseField(unsigned msg, int page, CWnd* control, bool selectAll) {
  // An error: the display heads it with the action that did not succeed.
  vrt::RecordMsg(vrt::AppMsgRecord(), vrt::kMsgKindError, vrt::kBoxStyleWarning, msg);
  FocusOnFailure(page, control, selectAll);
}

// Returns false, with the record untouched, when neither listed message is in it; the caller then
// treats the failure as a general one.
bool CVrtSheetDlg::RefusedField(unsigned msg, int page, CWnd* control, bool dropServer) {
  static constexpr const char* kRefusedValue[] = {"KWR2020E", "KWR2002E"};
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (!AnyMessageHolds(rec, kRefusedValue)) return false;
  // Must come before RefuseField, or the new message would be dropped together with the server's.
  if (dropServer) vrt::Msgs().DestroyMsgsAndInit(rec);
  RefuseField(msg, page, control, true);
  return true;
}

void CVrtSheetDlg::FocusOnFailure(int page, CWnd* control, bool selectAll) {
  // The page is shown first because a control on a hidden, disabled page cannot take the focus.
  FlipToPage(page);
  if (control == nullptr) return;
  control->SetFocus();
  if (selectAll) control->SendMessage(EM_SETSEL, 0, -1);
}

// Stopped means the user has already been told, so SendSequence stays silent; Failed means a
// message is recorded and still to be shown. For example, "abc" and "abd" give Stopped, "abc" and
// an empty second field give Failed with the focus on the second, and two empty fields give None
// unless required. The password argument is set only for Given.
CVrtSheetDlg::PasswordCheck CVrtSheetDlg::CheckPasswords(int page, CVrtPasswordPage& pg, bool required,
                                                         bool normalize, std::uint32_t differStyle,
                                                         std::string& password) {
  auto text = [&pg](int id) {
    CWnd* c = pg.GetDlgItem(id);
    return c != nullptr ? c->GetWindowText() : std::string();
  };
  // Read straight from the controls, so no UpdateData is needed first. They are compared as typed:
  // "abc" and "ABC" differ even when normalize is set.
  std::string pw = text(pg.NewId()), pw2 = text(pg.ReenterId());
  // The passwords typed are known to every output from now on, sent or not.
  secRemember(pw);
  secRemember(pw2);
  PasswordCheck result = PasswordCheck::Given;
  if (!pw.empty() && !pw2.empty() && pw != pw2) {
    vrt::DisplayMsgs(this, vrt::AppMsgRecord(), true, vrt::kTitleNone, differStyle, TRACE_SRC, kMsgPasswordsDiffer);
    FocusOnFailure(page, pg.GetDlgItem(pg.NewId()), true);
    result = PasswordCheck::Stopped;
  } else if (pw.empty() && pw2.empty() && !required) {
    result = PasswordCheck::None;
  } else if (pw.empty() || pw2.empty()) {
    RefuseField(kMsgRequired, page, pg.GetDlgItem(pw.empty() ? pg.NewId() : pg.ReenterId()));
    result = PasswordCheck::Failed;
  } else {
    if (normalize) {
      // Trimmed in place and put in capitals: no copy is left behind.
      const auto e = pw.find_last_not_of(" \t\r\n");
      // For " ab " the last kept character is at 2, so erasing from 3 leaves " ab", and the next
      // line removes the leading blank. A text of blanks only becomes empty here.
      pw.erase(e == std::string::npos ? 0 : e + 1);
      pw.erase(0, pw.find_first_not_of(" \t\r\n"));
      std::transform(pw.begin(), pw.end(), pw.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    }
    // Only name characters ever reach a command.
    if (vrt::IsCommandName(pw)) {
      password = pw;
    } else {
      RefuseField(kMsgBadChar, page, pg.GetDlgItem(pg.NewId()));
      result = PasswordCheck::Failed;
    }
  }
  // The branches above set result instead of returning, so that both copies are wiped here. The
  // copy in password is the caller's to wipe.
  Wipe(pw);
  Wipe(pw2);
  return result;
}

void CVrtSheetDlg::OnApply() {
  CWaitCursor wait;
  if (!AnyModified()) return;
  SendSequence("CVrtSheetDlg::OnApply");
}

void CVrtSheetDlg::SendSequence(const char* method) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CVrtCmdSequence seq(rec);
  const ApplyResult r = BuildAndSend(seq);
  // What the server has taken of a sequence that stops here is undone
  // before the user hears why.
  if (r != ApplyResult::Ok) seq.RollBack();
  // Stopped ends without a box because whoever stopped the sequence has already spoken to the
  // user.
  if (r == ApplyResult::Stopped) return;
  if (r == ApplyResult::Failed) {
    ShowFailure(ApplyFailureTitle());
    return;
  }
  // A change sent as one command alone is complete: no "COMMIT" follows.
  if (seq.Closed()) {
    // OnApplied may destroy the window and with it this object, as the Add sheets do, so no member
    // may be used after it. The sequence's destructor still runs, but works on rec, which does not
    // belong to the sheet.
    OnApplied();
    return;
  }
  // A commit the server refused undid the whole sequence: the input stays
  // and nothing is taken as applied.
  const short rc = seq.Commit();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
    ShowFailure(ApplyFailureTitle());
    return;
  }
  OnApplied();
}

void CVrtSheetDlg::OnReset() {
  CWaitCursor wait;
  UpdatePages(FALSE);
  // Comes after the update, since writing the old values back into the controls can mark the pages
  // modified again.
  ClearModified();
}

BOOL CVrtSheetDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    // Posted, not called, so the sheet is not destroyed while its own message is still being
    // translated. It goes through OnClose and its question.
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

bool CVrtSheetDlg::ConfirmsClose() const { return m_pView != nullptr && m_pView->m_bConfirmClose != 0; }

void CVrtSheetDlg::OnClose() {
  if (ConfirmsClose() && AnyModified()) {
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    const int answer = vrt::DisplayMsgs(this, rec, true, vrt::kTitleNone, CloseQuestionStyle(), TRACE_SRC,
                                        kMsgConfirmClose);
    // Only Cancel keeps the sheet open; after another answer the changes are dropped unsent.
    if (answer == IDCANCEL) {
      BringWindowToTop();
      return;
    }
  }
  CWaitCursor wait;
  DestroyWindow();
}

// Closes without the question OnClose asks about unsent changes.
void CVrtSheetDlg::OnOK() { DestroyWindow(); }

void CVrtSheetDlg::OnCancel() { PostMessage(WM_CLOSE); }

void CVrtSheetDlg::OnDestroy() {
  // The sheet the user worked in hands the activation back to the list
  // window that opened it, not to whichever window comes next.
  if (CWnd::GetActiveWindow() == this) ReturnToOpener();
  // The sheet leaves the document while its name and view are still usable; PostNcDestroy may
  // delete the object soon after.
  Unregister();
  for (PageSlot& p : m_pages) {
    if (p.page->GetSafeHwnd() != nullptr) p.page->DestroyWindow();
  }
  CDialog::OnDestroy();
}

void CVrtSheetDlg::ReturnToOpener() {
  if (m_pView == nullptr || !::IsWindow(m_pView->m_hWnd) || !m_pView->IsWindowVisible()) return;
  if (CFrameWnd* child = m_pView->GetParentFrame()) child->ActivateFrame();
  m_pView->SetFocus();
}

LRESULT CVrtSheetDlg::OnHelpHitTest(WPARAM, LPARAM lParam) { return HelpHitTestAt(lParam); }

// For an owner that deletes the sheet itself. The mark keeps PostNcDestroy from deleting it first,
// which would free the object twice.
void CVrtSheetDlg::DestroyBeforeDelete() {
  if (GetSafeHwnd() == nullptr) return;
  m_bDeleting = true;
  DestroyWindow();
}

void CVrtSheetDlg::PostNcDestroy() {
  // A sheet closed in the normal way frees itself, so it must have been made with new and its
  // pointer is dead once DestroyWindow returns.
  if (!m_bDeleting) delete this;
}

// ---- opening ------------------------------------------------------------------------

bool KeepOpenedDialog(CWnd* dlg, short firstQuery, CVrtListView* view) {
  if (dlg == nullptr) return false;
  // Without a window there is no PostNcDestroy to come that would free the dialog, so it is
  // deleted here.
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return false;
  }
  if (firstQuery == 0) return true;
  // The view's confirmation is switched off while the failed sheet closes, so OnClose asks
  // nothing. WM_CLOSE is sent, not posted, so the close is over before the setting is restored.
  // The caller must not use dlg after a false result.
  const int confirm = view != nullptr ? view->m_bConfirmClose : 0;
  if (view != nullptr) view->m_bConfirmClose = 0;
  dlg->SendMessage(WM_CLOSE);
  if (view != nullptr) view->m_bConfirmClose = confirm;
  return false;
}

void OpenAddSheets(CVrtListView* view, const std::function<void(const std::string* model, int item)>& open) {
  if (view == nullptr) return;
  if (!view->AskManySelected()) return;
  const std::vector<int> items = view->SelectedItems();
  if (items.empty()) {
    // With nothing selected one blank sheet opens; the null model, not the item number 0, tells
    // the callback so.
    open(nullptr, 0);
    return;
  }
  // The names first: each sheet's queries may run while the next is made.
  std::vector<std::pair<std::string, int>> models;
  for (int item : items) {
    // The name is copied out of the row, so it does not depend on the list staying unchanged.
    // Items without a row are skipped.
    if (const CVrtRow* row = view->RowOfItem(item)) models.emplace_back(row->Text(0), item);
  }
  // The name pointers are good only until this function returns, so a sheet that needs its model
  // later must copy it.
  for (const auto& [name, item] : models) open(&name, item);
}

// ---- Add sheets ----------------------------------------------------------------------

void CVrtAddSheetDlg::OnApplied() {
  // Refreshed first, because DestroyWindow normally deletes this object and m_pView with it.
  if (m_pView != nullptr) m_pView->RefreshObject();
  DestroyWindow();
}

// Shows the refusal itself, so a caller inside BuildAndSend should answer Stopped; Failed would
// make SendSequence show a failure again.
bool CVrtAddSheetDlg::Required(const std::string& value, CWnd* field) {
  if (!value.empty()) return true;
  RefuseField(kMsgRequired, 0, field);
  ShowFailure(ApplyFailureTitle());
  return false;
}

// ---- values of a query row ----------------------------------------------------------

std::string SheetRowText(const vrt::RespRow& row, std::size_t j) {
  const char* t = row.Text(j);
  return t != nullptr ? t : "";
}

long SheetRowNumber(const vrt::RespRow& row, std::size_t j) {
  std::uint32_t u = 0;
  std::int32_t s = 0;
  // The unsigned reading is tried before the signed one. A cell that is neither gives 0, which
  // cannot be told from a real zero.
  if (row.Unsigned(j, u)) return static_cast<long>(u);
  if (row.Signed(j, s)) return s;
  return 0;
}

std::string SheetRowDateTime(const vrt::RespRow& row, std::size_t j) {
  const DateRecord* d = row.Date(j);
  // A cell without a date gives an empty text, not the lone blank that joining two empty parts
  // would leave.
  if (d == nullptr) return {};
  char date[NL_DATE_BUF] = {};
  char time[NL_TIME_BUF] = {};
  NLFormatDateTime(d, date, time);
  return std::string(date) + " " + time;
}

std::string SheetItemText(CWnd* wnd, int id) {
  CWnd* c = wnd != nullptr ? wnd->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}
