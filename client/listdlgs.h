// Bases of the dialogs a list window opens for itself: the modeless Rename
// dialog of one row, registered as the second dialog of the row's entry in
// the document's open-dialog registry, the modeless Include dialog, which
// the document holds while it is open (both delete themselves when their
// window goes and refresh the list when they have changed what it shows),
// and the modal Delete dialog of the selected rows.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/deldlg.h"
#include "client/helpmap.h"
#include "client/msgrec.h"
#include "platform/textsort.h"

class CVrtListDoc;
class CVrtListView;
class CVrtObjDlgEntry;

class CVrtRenameDlg : public CVrtHelpDialog {
 public:
  // key: the name the registry knows the row by; title: the message title
  // of the dialog's failures.
  CVrtRenameDlg(UINT nIDTemplate, CWnd* pParent, int helpButtonId, CVrtListView* pView, std::string key,
                unsigned title);

  void OnCancel() override;
  void OnClose() override;
  // Leaves the row's entry (which goes when it holds no dialog any more).
  void OnDestroy() override;

  // The opener's last step, once the fields' values are set: the fields
  // filled, the new-name field focused (its text selected), the caption set
  // and the dialog shown. The dialog.
  CWnd* ShowFilled(int newNameId, const std::string& caption);

 protected:
  // From OnInitDialog: the dialog becomes the second dialog of its row's
  // entry, made with make (default: a plain entry named by the key) when
  // the row has none yet.
  void JoinEntry(const std::function<CVrtObjDlgEntry*()>& make = {});
  // Shows the recorded messages under the dialog's title and raises it.
  void FailureEnd();
  // Sends the rename command. A failure is logged under method and shown,
  // and the dialog stays; on success the list refreshes (the row is listed
  // under its new name, so the refresh closes the dialog) and the dialog goes.
  void SendAndClose(const std::string& cmd, const char* method);
  void PostNcDestroy() override;

  CVrtListDoc* ListDoc() const;

 private:
  CVrtListView* m_pListView;  // not owned
  std::string m_strKey;
  unsigned m_nTitle;
  bool m_bBusy = false;  // inside the refresh: the object outlives its window
};

// One criterion of an Include dialog: its remembered value, its field, the
// check kind its text must pass, its most characters, and the member that
// holds the text taken from the field.
struct IncludeField {
  UINT nameId = 0;
  int control = 0;
  int check = 0;
  int maxLen = 0;
  std::string* value = nullptr;
  // An optional field: an empty text is taken as this value (null: the
  // field is required).
  const char* emptyAs = nullptr;
};

class CVrtIncludeDlg : public CVrtHelpDialog {
 public:
  CVrtIncludeDlg(UINT nIDTemplate, CWnd* pParent, int helpButtonId, CVrtListView* pView);

  // Stores the criteria and refreshes the list: 0, or 8 when the input was
  // refused (and the refusal shown).
  virtual std::int16_t Register() = 0;

  // Register; when accepted the dialog goes.
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  // The document no longer holds the dialog.
  void OnDestroy() override;

 protected:
  // From OnInitDialog: the document holds the dialog while it is open.
  void HoldInDoc();
  // Apply: Register; when accepted, KeepTyped.
  void OnApply();
  // The usual Register: the fields taken (cut to their lengths) and all
  // checked first (none empty: 8052; each passing its check kind: 8050),
  // the first refusal shown under title with the focus on its field and
  // nothing written; else every value written and the list refreshed. 0 or 8.
  std::int16_t StoreCriteria(std::span<const IncludeField> fields, unsigned title);
  // From OnInitDialog: each field's edit limited to its length and its
  // value read from the store by its check kind.
  void ReadCriteria(std::span<const IncludeField> fields);
  // The checks of StoreCriteria alone (the fields taken, nothing written):
  // 0, or 8 with the first refusal shown and its field focused.
  std::int16_t CheckCriteria(std::span<const IncludeField> fields, unsigned title);
  // Each field on its own, in order: an accepted one is written at once, a
  // refused one shows its refusal under title and takes the focus, and the
  // next is still checked. With none refused the edits show what was
  // stored and the list is refreshed: 0; else 8 and no refresh.
  std::int16_t StoreEachCriterion(std::span<const IncludeField> fields, unsigned title);
  // The stored values become the typing checks' restore points.
  virtual void KeepTyped() {}
  void PostNcDestroy() override { delete this; }

  CVrtListDoc* ListDoc() const;

 private:
  // Cuts the field to its length and checks it: true, or false with the
  // refusal (8052 empty, 8050 a character outside its kind) shown under
  // title and the field focused.
  bool AcceptField(const IncludeField& f, unsigned title);
  CVrtListView* m_pListView;  // not owned
};

// The refusal of a command for one object that is too long for the server
// (with the excess): selecting fewer objects cannot help there.
inline constexpr unsigned kMsgOneObjectTooLong = 8121;

// One command per entry of a delete (or any operation on several selected
// objects): each entry's command is built, measured and sent as its own
// sequence (number 1, the last flag); an answer of code 11 (the object is
// gone) counts as done; each failure is shown at once under title, owned by
// owner, and the next entry is still tried.
struct PerEntrySend {
  // The command of entry i: 0, or 8 with the messages recorded (nothing is
  // sent for it).
  std::function<short(std::size_t i, std::string& cmd)> build;
  // When set: the process the server started for entry i is reported with
  // this name of its object.
  std::function<std::string(std::size_t i)> processObject;
  // After entry i was found gone (code 11).
  std::function<void(std::size_t i)> gone;
  // After the server accepted entry i's command.
  std::function<void(std::size_t i)> done;
  // Whether code 11 counts as done (a delete); false: it is a failure.
  bool goneIsDone = true;
  // Before a refusal of the server is shown: the kind may add a note of its
  // own to the recorded messages.
  std::function<void(vrt::MsgRecord& rec)> refused;
};
// The number of entries that failed.
std::size_t SendPerEntry(CWnd* owner, std::size_t count, const char* method, unsigned title,
                         const PerEntrySend& send);

// One object a list dialog names: the text its list shows and the names
// its command is built from (CVrtListDoc::RowNames).
struct ListedEntry {
  std::string text;
  std::vector<std::string> names;
};

// The objects a list dialog names, each with the text its list is to
// show. An object named by that text alone keeps nothing of its own: its
// name is the text the list shows (byte for byte), and its text is the
// row's own until the list is filled. The other objects keep their texts
// and names in large blocks (textsort::TextBlocks), not in a block of the
// heap each. A long list's dialog thus takes little memory, in few blocks.
class ListedEntries {
 public:
  void Reserve(std::size_t objects);
  // Adds an object: the text its list shows and its names, or (text alone,
  // which must stay where it is until the list is filled) an object named
  // by its text alone.
  void Add(std::string_view text, std::span<const std::string> names);
  void Add(std::string_view text);
  std::size_t size() const { return m_byText.size(); }
  // The objects' texts in the order they were added, for the list.
  std::span<const std::string_view> Texts() const { return m_texts; }
  // The list is filled: the texts are the list's from now on.
  void Listed();
  // Object i as it was added, given the text the list shows for it.
  ListedEntry Entry(std::size_t i, std::string listed) const;

 private:
  vrt::textsort::TextBlocks m_kept;
  std::vector<std::string_view> m_texts;
  std::vector<bool> m_byText;              // named by its text alone
  std::vector<std::string_view> m_names;   // the other objects' names in turn
  std::vector<std::uint32_t> m_namesEnd;   // where object i's names end in m_names
};

class CVrtListDelDlg : public CVrtDelDlg {
 public:
  static constexpr unsigned kTitleDelete = 8953;

  // objectsId: the kind's objects above the list ("Nodes"); captionId: the
  // dialog's caption.
  CVrtListDelDlg(CWnd* pParent, UINT objectsId, UINT captionId);

  std::string m_strCaption;

  // The objects and the caption; the names of the view's selected rows
  // listed, every one selected.
  BOOL OnInitDialog() override;
  // Deletes every entry still selected, in list order, with SendPerEntry
  // and the kind's EntryCommand; ends with IDOK whatever happened (each
  // command was its own transaction, so the list refreshes).
  void OnOK() override;

 protected:
  // The view whose selection is listed (null: none).
  virtual CVrtListView* ListView() const = 0;
  // The delete command of an object named by one column, from its name:
  // 0, or 8 with the messages recorded.
  virtual short EntryCommand(const std::string& name, std::string& cmd);
  // The delete command of one listed object: by default EntryCommand with
  // its one name (a kind whose objects are named by several columns builds
  // it from entry.names). 0, or 8 with the messages recorded.
  virtual short ObjectCommand(const ListedEntry& entry, std::string& cmd);
  // The method the log names for a failed delete.
  virtual const char* Method() const { return "CVrtListDelDlg::OnOK"; }
  // The objects listed: the view's selected rows, each shown by its key
  // (CVrtListDoc::RowKey) with its names (RowNames); the rows of a kind
  // named by their first column, by that column's text alone.
  virtual ListedEntries EntriesToList() const;
  // An entry's command from the action's template (or a template text) and
  // values, measured (BuildMeasuredCommand: one too long is refused with
  // kMsgOneObjectTooLong): 0, or 8 with the failure logged under Method()
  // and recorded.
  short BuildEntryCommand(vrt::ActionId action, std::span<const vrt::CmdParam> params, std::string& cmd);
  short BuildEntryCommand(const char* tmpl, std::span<const vrt::CmdParam> params, std::string& cmd);

 private:
  UINT m_nObjectsId;
  UINT m_nCaptionId;
  ListedEntries m_entries;  // by the list items' data
};
