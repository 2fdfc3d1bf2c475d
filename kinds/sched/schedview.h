// The two schedule list windows, client (backup/archive) schedules and
// administrative command schedules: one document and one view class,
// each window a descriptor of its own (query, criteria, columns, commands)
// plus the few ids in which its dialogs differ.
#pragma once

#include <span>
#include <string>

#include "client/kindbase.h"
#include "client/regcrit.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::sched {

// Commands of the client schedules window (menu and accelerators 163).
inline constexpr UINT kBasOpen = 32992, kBasCopy = 32993, kBasPrint = 32995, kBasAdd = 33001, kBasDelete = 33005;
inline constexpr UINT kBasSortDomain = 33015, kBasSortName = 33017, kBasSortAction = 33024, kBasSortStart = 33019,
                      kBasSortDay = 33021;
inline constexpr UINT kBasInclude = 33012, kBasRefresh = 33013, kBasHelpGeneral = 33174, kBasHelpTask = 33175;
// Commands of the administrative command schedules window (menu 134).
inline constexpr UINT kAcsOpen = 32981, kAcsCopy = 32983, kAcsPrint = 32989, kAcsAdd = 32950, kAcsDelete = 32954;
inline constexpr UINT kAcsSortName = 32969, kAcsSortStart = 32973, kAcsSortDay = 32977;
inline constexpr UINT kAcsInclude = 32962, kAcsRefresh = 32965, kAcsHelpGeneral = 33170, kAcsHelpTask = 33171;
// Shared by every list window.
inline constexpr UINT kCmdSelectAll = 33147, kCmdDeselectAll = 33148, kCmdFrameRefresh = 32947;

inline constexpr UINT kBasTemplate = 163, kAcsTemplate = 134;
// The document string: string 163 is a copy group tab label.
inline constexpr UINT kBasDocString = 20163;
inline constexpr UINT kBasIcon = 610, kAcsIcon = 609;
inline constexpr UINT kStrAcsTitle = 61492, kStrBasTitle = 61493;
inline constexpr UINT kStrPrintTail = 501;    // " - Print to File"
inline constexpr UINT kStrSchedules = 387;    // "Schedules"
inline constexpr UINT kStrDelCaption = 386;   // "Schedules - Delete"
inline constexpr UINT kStrCopyTail = 388;     // " - Copy"

// Remembered criteria.
inline constexpr UINT kCritCssSched = 245, kCritCssPd = 246, kCritCssAssoNode = 247;

inline constexpr UINT kCritCsasSched = 257;

// Columns of a client schedule row (the administrative row has no domain
// and no action: its name is column 0).
inline constexpr std::size_t kBasColDomain = 0, kBasColName = 1;
inline constexpr std::size_t kAcsColName = 0;

// What the four scheduling windows share in their descriptors: the title
// names the frame and the print file, the first column is 160 wide and
// "nothing matched" is an empty list.
struct SchedKindParts {
  const char* name;
  int kind;  // component index and slot alike
  UINT templateId, titleId;
  QueryId query;
  std::span<const list::ColumnDesc> columns;
  std::span<const list::CriterionDesc> criteria;
  std::span<const list::CommandDesc> commands;
  UINT listId, rowIcon, openCommand, deleteCommand;
};
list::KindDesc SchedulingKind(const SchedKindParts& parts);

// What one schedule window is: its descriptor and the commands its view
// handles itself.
struct SchedTwin {
  const list::KindDesc& kind;
  bool client;  // client schedules: a policy domain names a schedule too
  UINT cmdCopy, cmdDelete, cmdInclude;
};
const SchedTwin& CSBASTwin();
const SchedTwin& CSACSTwin();

}  // namespace vrt::sched

using CVrtSchedObj = CVrtRow;
using CVrtCSBASObj = CVrtRow;
using CVrtCSACSObj = CVrtRow;
using CVrtCSBASDlgEntry = CVrtObjDlgEntry;
using CVrtCSACSDlgEntry = CVrtObjDlgEntry;

// The document of either schedule list: the criteria rules of its twin,
// rows whose start shows date and time joined by one blank, and rows known
// by "domain:schedule" (client) or the schedule name (administrative).
class CVrtSchedDoc : public CVrtListDoc {
 public:
  explicit CVrtSchedDoc(const vrt::sched::SchedTwin& twin);

  const vrt::sched::SchedTwin& Twin() const { return m_twin; }

  void SetCriteria() override;
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
  std::string RowKey(const CVrtRow& row) const override;
  bool NamedByFirstColumn() const override { return false; }
  // Client schedules: the domain and the schedule; administrative ones:
  // the schedule.
  std::vector<std::string> RowNames(const CVrtRow& row) const override;

  // The policy domain and the schedule name of a row (the domain is empty
  // for an administrative schedule).
  std::string Domain(const CVrtRow& row) const;
  std::string Name(const CVrtRow& row) const;

 private:
  const vrt::sched::SchedTwin& m_twin;
};

class CVrtCSBASDoc : public CVrtSchedDoc {
 public:
  CVrtCSBASDoc() : CVrtSchedDoc(vrt::sched::CSBASTwin()) {}
};
class CVrtCSACSDoc : public CVrtSchedDoc {
 public:
  CVrtCSACSDoc() : CVrtSchedDoc(vrt::sched::CSACSTwin()) {}
};

// The view of either schedule list: Open as Property, Copy, Delete and
// Include; Add comes later (its command stays grayed).
class CVrtSchedView : public CVrtListView {
 public:
  explicit CVrtSchedView(const vrt::sched::SchedTwin& twin);

  const vrt::sched::SchedTwin& Twin() const { return m_twin; }
  CVrtSchedDoc* GetSchedDoc() const;

  // One copy dialog per selected schedule (more than 50 asks first).
  void OnFileCopy();
  void OnEditDel();
  void OnViewInclude();

 protected:
  void OnKindCommand(UINT id) override;
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;

 private:
  const vrt::sched::SchedTwin& m_twin;
};

class CVrtCSBASView : public CVrtSchedView {
 public:
  CVrtCSBASView() : CVrtSchedView(vrt::sched::CSBASTwin()) {}
};
class CVrtCSACSView : public CVrtSchedView {
 public:
  CVrtCSACSView() : CVrtSchedView(vrt::sched::CSACSTwin()) {}
};

using CVrtCSBASPrtDlg = CVrtListPrtDlg;
using CVrtCSACSPrtDlg = CVrtListPrtDlg;

// Registers the resources and the document and view classes of the
// scheduling windows for their main-frame slots. Called once at start-up.
void RegisterSchedKinds();
// The resources alone (tests).
void RegisterSchedResources();
