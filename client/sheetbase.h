// The tabbed, modeless Properties and Add sheets of the object kinds.
//
// CVrtSheetDlg owns the road of a change: its pages sit in a tab control
// and are flipped by it; the first query fills them (the opener closes the
// sheet when FirstQueryResult() is not 0: OpenedSheet); each page carries its own
// modified flag; Apply sends the kind's commands as one numbered sequence
// closed by "COMMIT"; Reset returns to the values last read; closing with
// unapplied changes asks message 8025 when the view wants it; Escape closes;
// the help map answers F1; the sheet registers itself in the document's
// open-dialog entries under its object name.
//
// A kind supplies its pages (AddPage in CreatePages), its first query, the
// commands of an Apply and what follows a successful one, and Reset.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/conv.h"
#include "client/helpmap.h"
#include "platform/tabctrl.h"

class CVrtListView;
class CVrtListDoc;

// The commands of one Apply: numbered from 1 in the order sent; only
// "COMMIT" carries the last-command flag (a change that is one command is
// sent alone instead, with the flag and without "COMMIT": SendAlone). While commands the server has
// taken wait for that flag the sequence is open: the next command would
// join it. A sequence left open (a later step failed before anything was
// sent) is rolled back, by RollBack or at the latest when it goes.
class CVrtCmdSequence {
 public:
  explicit CVrtCmdSequence(vrt::MsgRecord& rec) : m_rec(rec) {}
  ~CVrtCmdSequence();
  CVrtCmdSequence(const CVrtCmdSequence&) = delete;
  CVrtCmdSequence& operator=(const CVrtCmdSequence&) = delete;
  // Sends the next command of the sequence and reads its answer.
  short Send(std::string_view cmd, vrt::SecretSpan secret = {});
  // The same with the room a schedule definition or update may take.
  short Send(std::string_view cmd, vrt::CmdRoom room);
  // Sends "COMMIT" as the next number with the last-command flag.
  short Commit();
  // Sends a change that is one command alone: number 1 with the
  // last-command flag, so it is its own transaction and no "COMMIT"
  // follows (Closed()). Only as the one command of an Apply.
  short SendAlone(std::string_view cmd, vrt::SecretSpan secret = {});
  // Whether the sequence ended with a command sent alone.
  bool Closed() const { return m_closed; }
  // Sends "Rollback" when the sequence is open; the recorded messages
  // (why it stopped) stay.
  void RollBack();
  bool Open() const { return m_open; }
  std::uint16_t Count() const { return m_seq; }
  vrt::MsgRecord& Record() { return m_rec; }

 private:
  short Send(std::string_view cmd, vrt::SecretSpan secret, vrt::CmdRoom room);
  vrt::MsgRecord& m_rec;
  std::uint16_t m_seq = 0;
  bool m_open = false;
  bool m_closed = false;
};

// Hands each row of a sheet's query to fill.
class CVrtSheetRowCB : public vrt::CVrtCallBack {
 public:
  explicit CVrtSheetRowCB(std::function<void(const vrt::RespRow&)> fill) : m_fill(std::move(fill)) {}
  short dataCallback(vrt::RespRow* row, std::intptr_t) override {
    if (row != nullptr && m_fill) m_fill(*row);
    return 0;
  }

 private:
  std::function<void(const vrt::RespRow&)> m_fill;
};

// Values of a sheet's query row: a text (empty when absent), a number (0
// when absent), a date and time as "date time" (empty when absent).
std::string SheetRowText(const vrt::RespRow& row, std::size_t j);
long SheetRowNumber(const vrt::RespRow& row, std::size_t j);
std::string SheetRowDateTime(const vrt::RespRow& row, std::size_t j);
// The text of control id of a window (a page), empty when there is none.
std::string SheetItemText(CWnd* wnd, int id);

// A page of a sheet: keys go to the sheet's own handling (Escape closes,
// Enter presses the default button).
class CVrtSheetPage : public CPropertyPage {
 public:
  explicit CVrtSheetPage(UINT tmpl) : CPropertyPage(tmpl) {}
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  void Enable(int id, bool on);
  bool Checked(int id) const;
  // Maps a notification of one of its controls to a field helper the page holds.
  void MapField(UINT code, int id, std::function<void()> fn) { MapControl(code, static_cast<UINT>(id), std::move(fn)); }
};

// A page with a new-password field and its re-entry field (at most 64
// characters each): each change runs the name-character check against the
// field's last accepted text and, with flagsChanges, raises the page's
// modified flag. The texts are overwritten before they are dropped.
class CVrtPasswordPage : public CVrtSheetPage {
 public:
  CVrtPasswordPage(UINT tmpl, int newId, int reenterId, bool flagsChanges);
  ~CVrtPasswordPage() override;
  std::string m_strLastNew;      // last accepted text of the new-password field
  std::string m_strLastReenter;  // of the re-entry field
  std::string m_strNew;
  std::string m_strReenter;
  void DoDataExchange(CDataExchange* pDX) override;
  // Overwrites and empties the passwords and their last accepted texts.
  void ClearPasswords();
  int NewId() const { return m_newId; }
  int ReenterId() const { return m_reenterId; }

 private:
  int m_newId, m_reenterId;
};

class CVrtSheetDlg : public CVrtHelpDialog {
 public:
  // What a kind's Apply step ended with.
  enum class ApplyResult {
    Ok,       // go on to "COMMIT"
    Failed,   // the messages are recorded: show them under 8947, keep the input
    Stopped,  // the kind has told the user already: nothing more
  };

  // Control ids of the sheet's own buttons.
  struct Buttons {
    int tab = 0;
    int apply = 0;
    int reset = 0;
    int print = 0;
    int help = 0;
  };

  // Made with its window (hidden): the constructor of the kind calls
  // CreateSheet once its own members are set.
  CVrtSheetDlg(UINT nIDTemplate, CWnd* pParent, const std::string& name, CVrtListView* pView,
               const Buttons& buttons, UINT bigIcon);
  ~CVrtSheetDlg() override;

  const std::string& Name() const { return m_strName; }
  CVrtListView* View() const { return m_pView; }
  CVrtListDoc* Doc() const;
  // 0, or the code of the failed first query.
  short FirstQueryResult() const { return m_nFirstQuery; }

  CTabCtrl m_tabCtrl;

  int PageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* Page(int i) const { return i >= 0 && i < PageCount() ? m_pages[static_cast<std::size_t>(i)].page : nullptr; }
  // Hides the page of the current tab, shows page i and selects its tab.
  void FlipToPage(int i);
  // Whether any page that counts for Apply carries its modified flag (a
  // sheet that finds its changes by comparing values says so itself).
  virtual bool AnyModified() const;
  // Clears the modified flags of the pages that count for Apply.
  void ClearModified();
  // Transfers the members of every page to its controls, or back.
  bool UpdatePages(BOOL bSaveAndValidate);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;

  virtual void OnApply();
  virtual void OnReset();
  virtual void OnPrint() {}

 protected:
  BOOL CreateSheet(UINT nIDTemplate, CWnd* pParent);
  // Adds a page: its tab label, its template, where it sits in the
  // client area; counts: whether its modified flag matters for Apply and
  // closing. The sheet owns the page.
  void AddPage(CPropertyPage* page, const std::string& label, UINT templateId, int x, int y, bool counts = true);

  // ---- what a kind supplies ----------------------------------------------
  virtual void CreatePages() = 0;
  // The first query (and the one after an Apply): 0, or 8 with the
  // messages recorded.
  virtual short serverCmd() = 0;
  // After a successful first query, before registration.
  virtual void OnFirstQueryDone() {}
  // The commands of an Apply, before "COMMIT" (none follows a command
  // sent with seq.SendAlone).
  virtual ApplyResult BuildAndSend(CVrtCmdSequence& seq) = 0;
  // After "COMMIT" (or the one command sent alone) succeeded: update the
  // row, clear the flags, query again.
  virtual void OnApplied() {}
  // Whether this sheet registers in the document's entries (an Add sheet
  // registers as one of the document's other dialogs).
  virtual bool RegistersEntry() const { return true; }
  // Title message of an Apply's failure.
  virtual unsigned ApplyFailureTitle() const { return 8947; }
  // Title message under which a failed first query is shown.
  virtual unsigned FirstQueryTitle() const { return vrt::kTitleNone; }
  // Whether closing with unapplied changes asks 8025 (a list's sheet: while
  // its view's m_bConfirmClose is set).
  virtual bool ConfirmsClose() const;
  // The box style of that question: "&Discard" and "&Return" as the
  // property windows ask it.
  virtual std::uint32_t CloseQuestionStyle() const { return 0x20407; }

  // Shows the recorded messages under the title and raises the sheet; the
  // control that had the focus (the field of the cause) keeps it.
  void ShowFailure(unsigned title);
  // The kind's commands and "COMMIT" as one numbered sequence; then what
  // follows a success (OnApplied), or the failure shown under
  // ApplyFailureTitle() (method names the step in the log).
  void SendSequence(const char* method);
  // Records message msg as an error (the display puts the action message
  // before it), shows page and focuses control (with selectAll its whole
  // text): the field a refusal is about.
  void RefuseField(unsigned msg, int page, CWnd* control, bool selectAll = false);
  // After a refused command: when the newest recorded message is the
  // server's refusal of a value ("KWR2020E" or "KWR2002E"), records msg
  // (after dropping the server's messages, with dropServer; else ahead of
  // them), shows page and focuses control with its text selected. True then;
  // false, with nothing changed, for any other refusal.
  bool RefusedField(unsigned msg, int page, CWnd* control, bool dropServer);
  // Shows page and focuses control (with selectAll its whole text).
  virtual void FocusOnFailure(int page, CWnd* control, bool selectAll = false);

  // The two fields of a password page (index page), as they stand: both
  // filled and equal give the password (Given), with normalize trimmed and
  // in capitals, and only name characters pass (else message 8050,
  // Failed); both filled and different show message 8021 at once in a box
  // of differStyle (Stopped); one filled, or none when required, record
  // message 8052 for the empty field (Failed); none: None.
  enum class PasswordCheck { None, Given, Stopped, Failed };
  PasswordCheck CheckPasswords(int page, CVrtPasswordPage& pg, bool required, bool normalize,
                               std::uint32_t differStyle, std::string& password);

  // For a sheet that sits in the document's other dialogs, which the list
  // window deletes when it closes: the derived destructor calls it, so the
  // window goes first, while the sheet can still leave the document, and
  // the window's end does not delete the object a second time.
  void DestroyBeforeDelete();

  void PostNcDestroy() override;

  std::string m_strName;
  CVrtListView* m_pView;
  Buttons m_ids;
  UINT m_bigIcon;
  short m_nFirstQuery = 0;

 private:
  struct PageSlot {
    CPropertyPage* page;
    bool counts;
  };
  void Register();
  void Unregister();
  // Activates the list window that opened the sheet, its list focused.
  void ReturnToOpener();
  // Fits the tab control around its tabs and the largest page, no larger,
  // and the sheet around it (CTabCtrl::FitSheet).
  void LayoutAroundPages();
  void ShowPage(int i, bool show);
  std::vector<PageSlot> m_pages;
  bool m_bDeleting = false;
};

// An Add sheet of a list window: it sits among the document's other
// dialogs, and a success refreshes the list and closes it.
class CVrtAddSheetDlg : public CVrtSheetDlg {
 public:
  using CVrtSheetDlg::CVrtSheetDlg;

 protected:
  bool RegistersEntry() const override { return false; }
  void OnApplied() override;
  // Records 8052 for an empty required field and shows it under
  // ApplyFailureTitle(): false then.
  bool Required(const std::string& value, CWnd* field);
};

// Takes a dialog its opener has just made (hidden, its first query run):
// without a window it is deleted; when its first query failed (the dialog
// has said why) it is closed at once, without the question about
// unapplied changes. True: the opener fills and shows it.
bool KeepOpenedDialog(CWnd* dlg, short firstQuery, CVrtListView* view);

template <class Dlg>
Dlg* OpenedDialog(Dlg* dlg, CVrtListView* view) {
  return KeepOpenedDialog(dlg, dlg->FirstQueryResult(), view) ? dlg : nullptr;
}

// The list window's Add command: after the question about many selected
// rows, open(model, item) for each selected row (model: its name), or
// open(nullptr, 0) once when none is selected.
void OpenAddSheets(CVrtListView* view, const std::function<void(const std::string* model, int item)>& open);

// The same for a sheet, whose view is its own.
template <class Sheet>
Sheet* OpenedSheet(Sheet* sheet) {
  return OpenedDialog(sheet, sheet->View());
}
