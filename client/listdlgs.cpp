/*
 * Carries out three kinds of work for a list window: renaming one object, changing the remembered
 * criteria that narrow the list, and deleting the selected objects. The rename and criteria
 * dialogs find their document through the list view they were given, register there while open and
 * withdraw in OnDestroy. A successful rename, or criteria that were all accepted, ends in
 * RefreshObject on the view. The delete dialog takes down the view's selection when it opens, then
 * builds one command for each entry still selected and sends them through SendPerEntry. Failures
 * travel in the application's one message record, which is filled first and displayed afterwards.
 */
#include "client/listdlgs.h"

#include <numeric>

#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/regcrit.h"
#include "client/msgsvc.h"
#include "client/vrtview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/resource.h"
#include "session/trace.h"

// ---- Rename ---------------------------------------------------------------------

CVrtRenameDlg::CVrtRenameDlg(UINT nIDTemplate, CWnd* pParent, int helpButtonId, CVrtListView* pView,
                             std::string key, unsigned title)
    : CVrtHelpDialog(nIDTemplate, pParent, helpButtonId),
      m_pListView(pView),
      m_strKey(std::move(key)),
      m_nTitle(title) {}

CVrtListDoc* CVrtRenameDlg::ListDoc() const { return m_pListView != nullptr ? m_pListView->GetListDoc() : nullptr; }

// Ties the dialog to the entry of its old key, in the m_pDlg2 place. OnDestroy leaves by the same
// key and place, so m_strKey must not change in between. Without a document nothing is registered.
void CVrtRenameDlg::JoinEntry(const std::function<CVrtObjDlgEntry*()>& make) {
  if (CVrtListDoc* doc = ListDoc()) doc->JoinEntry(m_strKey, &CVrtObjDlgEntry::m_pDlg2, this, make);
}

// UpdateData(FALSE) copies members into the controls, so the caller fills the members first.
CWnd* CVrtRenameDlg::ShowFilled(int newNameId, const std::string& caption) {
  UpdateData(FALSE);
  if (CWnd* edit = GetDlgItem(newNameId)) GotoDlgCtrl(edit);
  SetWindowText(caption);
  ShowWindow(SW_SHOW);
  return this;
}

void CVrtRenameDlg::FailureEnd() {
  vrt::DisplayRecordedMsgs(this, vrt::AppMsgRecord(), m_nTitle);
  BringWindowToTop();
}

// On failure the dialog stays open with what was typed. On success the object is deleted before
// this returns, so a caller must not touch any member afterwards.
void CVrtRenameDlg::SendAndClose(const std::string& cmd, const char* method) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
    FailureEnd();
    return;
  }
  EndDialog(IDOK);
  // The refresh closes this dialog (its old name is gone) but the object
  // lives on until this handler is done with it.
  m_bBusy = true;
  if (m_pListView != nullptr) m_pListView->RefreshObject();
  m_bBusy = false;
  // Exactly one delete happens on either path. If the refresh destroyed the window, PostNcDestroy
  // ran while m_bBusy was set and skipped the delete, so it is made up for here. If the window is
  // still there, m_bBusy is false again and DestroyWindow leads to the delete in PostNcDestroy.
  if (GetSafeHwnd() != nullptr) {
    DestroyWindow();  // deletes the object
  } else {
    delete this;
  }
}

// The base handler only ends the dialog; DestroyWindow is what leads to OnDestroy and
// PostNcDestroy. The object may be gone after it, so it has to be the last statement.
void CVrtRenameDlg::OnCancel() {
  CDialog::OnCancel();
  DestroyWindow();
}

void CVrtRenameDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void CVrtRenameDlg::OnDestroy() {
  if (CVrtListDoc* doc = ListDoc()) doc->LeaveEntry(m_strKey, &CVrtObjDlgEntry::m_pDlg2, this);
  CVrtHelpDialog::OnDestroy();
}

void CVrtRenameDlg::PostNcDestroy() {
  if (!m_bBusy) delete this;
}

// ---- Include --------------------------------------------------------------------

CVrtIncludeDlg::CVrtIncludeDlg(UINT nIDTemplate, CWnd* pParent, int helpButtonId, CVrtListView* pView)
    : CVrtHelpDialog(nIDTemplate, pParent, helpButtonId), m_pListView(pView) {}

CVrtListDoc* CVrtIncludeDlg::ListDoc() const { return m_pListView != nullptr ? m_pListView->GetListDoc() : nullptr; }

void CVrtIncludeDlg::HoldInDoc() {
  if (CVrtListDoc* doc = ListDoc()) doc->m_pIncludeDlg = this;
}

// KeepTyped runs only once Register has accepted the values; after a refusal it is left out.
void CVrtIncludeDlg::OnApply() {
  if (Register() == 0) KeepTyped();
}

// All or nothing: every field is checked before the first is written, so one refused value leaves
// the remembered criteria as they were and the list is not refreshed.
std::int16_t CVrtIncludeDlg::StoreCriteria(std::span<const IncludeField> fields, unsigned title) {
  if (CheckCriteria(fields, title) != 0) return vrt::kConvFailed;
  for (const IncludeField& f : fields) {
    if (f.value != nullptr) RegWriteCriteria(f.nameId, f.value->c_str());
  }
  if (m_pListView != nullptr) m_pListView->RefreshObject();
  return 0;
}

// Fills the values behind the fields but not the controls; UpdateData(FALSE) must follow for them
// to show.
void CVrtIncludeDlg::ReadCriteria(std::span<const IncludeField> fields) {
  for (const IncludeField& f : fields) {
    if (f.value == nullptr) continue;
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(f.control)); edit != nullptr && f.maxLen > 0) {
      edit->LimitText(f.maxLen);
    }
    RegReadCheckedCriteria(f.nameId, *f.value, f.check);
  }
}

// Requires a non-null f.value, which both callers test. The value is changed in place before it is
// judged: with maxLen 8 a ten-character text is cut to its first 8, and an empty one becomes
// emptyAs if there is one. The substitute has to pass the check too.
bool CVrtIncludeDlg::AcceptField(const IncludeField& f, unsigned title) {
  constexpr unsigned kMsgRequired = 8052, kMsgBadChar = 8050;
  constexpr std::uint32_t kBoxRequired = 0x30001;
  if (f.maxLen > 0 && f.value->size() > static_cast<std::size_t>(f.maxLen)) f.value->resize(f.maxLen);
  if (f.value->empty() && f.emptyAs != nullptr) *f.value = f.emptyAs;
  // What is stored goes into the list's query: pattern characters only.
  const unsigned refusal = f.value->empty()                              ? kMsgRequired
                           : !vrt::TextPassesKind(*f.value, f.check) ? kMsgBadChar
                                                                     : 0;
  if (refusal == 0) return true;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::RecordMsg(rec, vrt::kMsgKindError, kBoxRequired, refusal);
  vrt::DisplayRecordedMsgs(this, rec, title);
  if (CWnd* c = GetDlgItem(f.control)) GotoDlgCtrl(c);
  return false;
}

// Stops at the first refused field, so the user sees one message and the focus lands on that
// field.
std::int16_t CVrtIncludeDlg::CheckCriteria(std::span<const IncludeField> fields, unsigned title) {
  UpdateData(TRUE);
  for (const IncludeField& f : fields) {
    if (f.value != nullptr && !AcceptField(f, title)) return vrt::kConvFailed;
  }
  return 0;
}

// Unlike StoreCriteria, this keeps each accepted value even when another is refused. With three
// fields and the second refused, the first and third are written, the result is kConvFailed and
// the list is not refreshed. Each refused field shows its own message.
std::int16_t CVrtIncludeDlg::StoreEachCriterion(std::span<const IncludeField> fields, unsigned title) {
  UpdateData(TRUE);
  bool refused = false;
  for (const IncludeField& f : fields) {
    if (f.value == nullptr) continue;
    if (AcceptField(f, title)) {
      RegWriteCriteria(f.nameId, f.value->c_str());
    } else {
      refused = true;
    }
  }
  if (refused) return vrt::kConvFailed;
  // AcceptField may have cut or replaced values, so the controls are brought into line with what
  // was stored.
  UpdateData(FALSE);
  if (m_pListView != nullptr) m_pListView->RefreshObject();
  return 0;
}

void CVrtIncludeDlg::OnOK() {
  if (Register() != 0) return;
  EndDialog(IDOK);
  DestroyWindow();
}

void CVrtIncludeDlg::OnCancel() {
  CDialog::OnCancel();
  DestroyWindow();
}

void CVrtIncludeDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void CVrtIncludeDlg::OnDestroy() {
  // Cleared only while the document still points at this dialog; otherwise closing an older dialog
  // would drop the pointer to a newer one.
  if (CVrtListDoc* doc = ListDoc(); doc != nullptr && doc->m_pIncludeDlg == this) doc->m_pIncludeDlg = nullptr;
  CVrtHelpDialog::OnDestroy();
}

// ---- Delete ---------------------------------------------------------------------

CVrtListDelDlg::CVrtListDelDlg(CWnd* pParent, UINT objectsId, UINT captionId)
    : CVrtDelDlg(pParent), m_nObjectsId(objectsId), m_nCaptionId(captionId) {}

void ListedEntries::Reserve(std::size_t objects) {
  m_texts.reserve(objects);
  m_byText.reserve(objects);
  m_namesEnd.reserve(objects);
}

// Names of all objects lie in one row, and m_namesEnd records where each object's names stop.
// Objects with 2, 0 and 1 names give ends 2, 2 and 3, so the third object's names run from 2 up to
// 3. A name equal to the text shares its kept copy.
void ListedEntries::Add(std::string_view text, std::span<const std::string> names) {
  const std::string_view kept = m_kept.Keep(text);
  m_texts.push_back(kept);
  m_byText.push_back(false);
  for (const std::string& n : names) m_names.push_back(n == text ? kept : m_kept.Keep(n));
  m_namesEnd.push_back(static_cast<std::uint32_t>(m_names.size()));
}

// Keeps only a view of the text, so its storage must stay unchanged until Listed. No name is
// added, but the end is still recorded to keep the arrays in step.
void ListedEntries::Add(std::string_view text) {
  m_texts.push_back(text);
  m_byText.push_back(true);
  m_namesEnd.push_back(static_cast<std::uint32_t>(m_names.size()));
}

// Called once the list box holds the texts. m_byText and the names stay, because Entry still needs
// them.
void ListedEntries::Listed() {
  m_texts.clear();
  m_texts.shrink_to_fit();
}

// The caller hands back the text from the list box, since the views are dropped by then. For an
// entry added by text alone, that text is also its only name.
ListedEntry ListedEntries::Entry(std::size_t i, std::string listed) const {
  ListedEntry e{std::move(listed), {}};
  if (m_byText[i]) {
    e.names.push_back(e.text);
  } else {
    for (std::size_t k = i == 0 ? 0 : m_namesEnd[i - 1]; k < m_namesEnd[i]; ++k) e.names.emplace_back(m_names[k]);
  }
  return e;
}

BOOL CVrtListDelDlg::OnInitDialog() {
  CVrtDelDlg::OnInitDialog();
  m_strObjects = AfxLoadString(m_nObjectsId);
  m_strCaption = AfxLoadString(m_nCaptionId);
  SetWindowText(m_strCaption);
  UpdateData(FALSE);
  m_entries = EntriesToList();
  // The list shows the texts, filled at once; each item knows its object
  // by its data.
  std::vector<DWORD_PTR> places(m_entries.size());
  // Item data is the entry's index, so three objects carry 0, 1 and 2 whatever position the list
  // box gives them.
  std::iota(places.begin(), places.end(), DWORD_PTR{0});
  FillList(m_entries.Texts(), places);
  m_entries.Listed();
  // Index -1 addresses every item: all start selected, and the user deselects what should stay.
  if (CListBox* list = GetList()) list->SetSel(-1, TRUE);
  return FALSE;
}

ListedEntries CVrtListDelDlg::EntriesToList() const {
  ListedEntries out;
  CVrtListView* view = ListView();
  const CVrtListDoc* doc = view != nullptr ? view->GetListDoc() : nullptr;
  if (doc == nullptr) return out;
  const std::vector<int> items = view->SelectedItems();
  out.Reserve(items.size());
  // Objects named by the text of their first column alone: the list takes
  // that text from each row itself.
  const bool byFirst = doc->NamedByFirstColumn();
  for (int item : items) {
    const CVrtRow* row = view->RowOfItem(item);
    // A skipped item leaves no gap: if the second of three items has no row, the entries are
    // numbered 0 and 1.
    if (row == nullptr) continue;
    if (byFirst) {
      out.Add(row->TextView(0));
    } else {
      out.Add(doc->RowKey(*row), doc->RowNames(*row));
    }
  }
  return out;
}

// A kind must override this or ObjectCommand. Reaching this version records an internal error, and
// SendPerEntry then displays it and counts the entry as failed.
short CVrtListDelDlg::EntryCommand(const std::string&, std::string&) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::LogFailure(rec, TRACE_SRC, Method(), "EntryCommand", vrt::kConvFailed);
  vrt::Msgs().RecordIntErr(rec);
  return vrt::kConvFailed;
}

short CVrtListDelDlg::ObjectCommand(const ListedEntry& entry, std::string& cmd) {
  return EntryCommand(entry.names.empty() ? entry.text : entry.names.front(), cmd);
}

short CVrtListDelDlg::BuildEntryCommand(vrt::ActionId action, std::span<const vrt::CmdParam> params,
                                        std::string& cmd) {
  return BuildEntryCommand(vrt::GetActionTemplate(action), params, cmd);
}

short CVrtListDelDlg::BuildEntryCommand(const char* tmpl, std::span<const vrt::CmdParam> params,
                                        std::string& cmd) {
  return vrt::BuildMeasuredCommand(Method(), tmpl, params, cmd, kMsgOneObjectTooLong);
}

void CVrtListDelDlg::OnOK() {
  CWaitCursor wait;
  // The objects still selected, in list order, as the rows named them.
  std::vector<std::pair<int, std::size_t>> entries;  // the item, its entry
  CListBox* list = GetList();
  if (list != nullptr) {
    for (int i : list->GetSelItems()) {
      const auto at = static_cast<std::size_t>(list->GetItemData(i));
      if (at < m_entries.size()) entries.emplace_back(i, at);
    }
  }
  PerEntrySend send;
  // Runs only inside SendPerEntry below, so capturing locals by reference holds. The list is not
  // null here, because entries is filled only from it.
  send.build = [&](std::size_t i, std::string& cmd) {
    const auto [item, at] = entries[i];
    return ObjectCommand(m_entries.Entry(at, list->GetText(item)), cmd);
  };
  SendPerEntry(this, entries.size(), Method(), kTitleDelete, send);
  CVrtDelDlg::OnOK();
}

// ---- one command per entry --------------------------------------------------------

std::size_t SendPerEntry(CWnd* owner, std::size_t count, const char* method, unsigned title,
                         const PerEntrySend& send) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  std::unique_ptr<vrt::ProcNotice> notice;
  if (send.processObject && count > 0) {
    notice = std::make_unique<vrt::ProcNotice>();
    if (!notice->Ready()) {
      vrt::Msgs().RecordIntErr(rec);
      vrt::DisplayRecordedMsgs(owner, rec, title);
      // Nothing has been sent yet, so every entry counts as failed.
      return count;
    }
  }
  std::size_t failed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string cmd;
    if (!send.build || send.build(i, cmd) != vrt::kConvOk ||
        vrt::CheckCommandLength(method, cmd, kMsgOneObjectTooLong) != vrt::kConvOk) {
      vrt::DisplayRecordedMsgs(owner, rec, title);
      ++failed;
      continue;
    }
    const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
    if (rc == vrt::kConvOk) {
      if (notice) notice->Show(owner, rec, title, false, send.processObject(i).c_str());
      if (send.done) send.done(i);
      continue;
    }
    // Tested before the failure is counted, so such an entry is neither logged nor displayed; it
    // reports through gone instead of done.
    if (rec.serverRc == 11 && send.goneIsDone) {
      // Gone already (deleted by someone else): what was asked for is done.
      vrt::Msgs().DestroyMsgsAndInit(rec);
      if (send.gone) send.gone(i);
      continue;
    }
    ++failed;
    vrt::LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
    if (send.refused) send.refused(rec);
    vrt::DisplayRecordedMsgs(owner, rec, title);
  }
  return failed;
}
