// The database volumes and recovery log volumes list windows: twins on one
// document and one view class, each built with its twin record (the kind's
// descriptor, its command ids, its commands' texts and its row icons).
// A row is a mirrored volume set: the name and status of copies 1, 2 and 3.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"

namespace vrt::dbv {

// Columns of a row: the name and status of each copy.
inline constexpr std::size_t kColName[3] = {0, 2, 4};
inline constexpr std::size_t kColStatus[3] = {1, 3, 5};
// The status of a copy the set does not have (compared exactly).
inline constexpr const char* kUndefined = "Undefined";
// The status of a copy that is offline.
inline constexpr const char* kOffLine = "Off-Line";
// The status code of a copy the set does not have.
inline constexpr long kNoCopyCode = 23;

// Message numbers and titles of the volume operations.
inline constexpr unsigned kMsgDeleteCopy = 8006;   // "Delete volume %s?"
inline constexpr unsigned kMsgDeleteAll = 8007;    // "Delete every copy of the selected sets?"
inline constexpr unsigned kMsgDeleteStopped = 8089;  // the copies a stopped Delete All left
inline constexpr unsigned kMsgBadName = 8086;
inline constexpr unsigned kTitleDeleteFailed = 8951;
inline constexpr unsigned kTitleDelete = 8952;

// What one twin is made of.
struct VolTwin {
  const vrt::list::KindDesc& (*kind)();
  const char* name;           // class stem of the log ("CVrtDBV")
  UINT cmdOpen, cmdPrint, cmdAdd;
  UINT cmdDelete[3];          // Delete Volume 1, 2, 3
  UINT cmdDeleteAll;
  const char* deleteTmpl;     // "Delete DBVolume @1%"
  QueryId mirrorQuery;        // the query of one set (add-mirrored dialog)
  const char* defineVolumeTmpl;  // "Define DBVolume @1%"
  const char* defineCopyTmpl;    // "Define DBCopy @1% @2%"
  UINT icons[3];              // copy 1 alone, with copy 2, with copy 3
  UINT addCaption, addMirroredCaption;
  bool log;                   // the recovery log side
};
const VolTwin& DBVTwin();
const VolTwin& DBRVTwin();

// Which copies a set has, from its status texts ("Undefined": none).
struct Copies {
  bool copy2 = false;
  bool copy3 = false;
};
Copies CopiesOf(std::string_view status2, std::string_view status3);
// The row icon of a set by its copies (copy 3 is looked at first).
UINT IconFor(const VolTwin& twin, const Copies& c);

// Whether a volume name can go into a command as one value (quoted when it
// holds a blank): not empty and no control character.
bool IsVolumeName(const std::string& name);
// Builds a volume command from a template and volume names (each inserted
// as one value): 0, or 8 with the messages recorded (a name that cannot be
// one value: 8086).
short BuildVolumeCommand(const char* method, const char* tmpl, const std::vector<std::string>& names,
                         std::string& cmd);

// The menu rule of the selection: the copies every selected row has.
struct SelectionCopies {
  bool any = false;       // at least one row selected
  bool allCopy2 = false;  // every selected row has a copy 2
  bool allCopy3 = false;  // every selected row has a copy 3
};

}  // namespace vrt::dbv

class CVrtDBVolDoc : public CVrtListDoc {
 public:
  explicit CVrtDBVolDoc(const vrt::dbv::VolTwin& twin);
  const vrt::dbv::VolTwin& Twin() const { return m_twin; }

  // The query's one parameter: every volume ("*").
  void SetCriteria() override;
  // The six texts of a set and its icon by its copies.
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;

 private:
  const vrt::dbv::VolTwin& m_twin;
};

class CVrtDBVDoc : public CVrtDBVolDoc {
 public:
  CVrtDBVDoc() : CVrtDBVolDoc(vrt::dbv::DBVTwin()) {}
};
class CVrtDBRVDoc : public CVrtDBVolDoc {
 public:
  CVrtDBRVDoc() : CVrtDBVolDoc(vrt::dbv::DBRVTwin()) {}
};

class CVrtDBVolView : public CVrtListView {
 public:
  explicit CVrtDBVolView(const vrt::dbv::VolTwin& twin);
  const vrt::dbv::VolTwin& Twin() const { return m_twin; }
  CVrtDBVolDoc* GetVolDoc() const;

  // Delete Volume 2 and 3 only when every selected set has that copy; Add
  // only while some selected set has room for another copy.
  bool IsCommandEnabled(UINT id) const override;
  vrt::dbv::SelectionCopies SelectedCopies() const;

  // Deletes copy n (0, 1, 2) of each selected set, asking for each.
  void DeleteCopy(int n);
  // Deletes every copy of each selected set, mirror copies first.
  void DeleteAll();

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  void OpenAddDialogs();
  const vrt::dbv::VolTwin& m_twin;
  // The selection's copies as one menu pass found them (its three
  // commands ask in turn), and that pass's number.
  mutable vrt::dbv::SelectionCopies m_passCopies;
  mutable unsigned m_copiesPass = 0;
};

class CVrtDBVView : public CVrtDBVolView {
 public:
  CVrtDBVView() : CVrtDBVolView(vrt::dbv::DBVTwin()) {}
};
class CVrtDBRVView : public CVrtDBVolView {
 public:
  CVrtDBRVView() : CVrtDBVolView(vrt::dbv::DBRVTwin()) {}
};

// The windows a volume list opens (dbvadd.cpp, dbvprop.cpp): an add dialog
// (volume empty) or the add-mirrored dialog of a set; the properties window
// of a set. Each is shown, or null when it could not be made.
CWnd* OpenDBVolAddDlg(CVrtDBVolView* view, const std::string& volume, int item);
CWnd* OpenDBVolPropDlg(CVrtDBVolView* view, CVrtRow& row, int item);

// Registers the resources and the document and view classes of both
// windows for their main-frame slots. Called once at start-up.
void RegisterDBVKinds();
// The resources alone (tests).
void RegisterDBVResources();
