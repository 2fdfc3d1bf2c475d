// The server's lists: processes, sessions, the activity log and the
// sequential volume history. Each is its descriptor (query, columns,
// criteria, commands) on the list machinery plus the few overrides that
// are its own: the dialogs it opens and how a row is read.
#pragma once

#include <memory>
#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

class CWnd;

namespace vrt::server {

// ---- processes (menu and accelerators 180) ------------------------------------------
inline constexpr UINT kProcTemplate = 180;
// The document strings of the processes, sessions and volume history
// windows: the strings 180, 182 and 185 are volume property tab labels.
inline constexpr UINT kProcDocString = 20180, kSessDocString = 20182, kVHistDocString = 20185;
inline constexpr UINT kCmdProcPrint = 33214;
inline constexpr UINT kCmdProcCancel = 32817;
inline constexpr UINT kCmdProcSortNumber = 32821;
inline constexpr UINT kCmdProcSortDesc = 32826;
inline constexpr UINT kCmdProcInclude = 32830;
inline constexpr UINT kCmdProcRefresh = 32834;
inline constexpr UINT kCmdProcHelpGeneral = 33195;
inline constexpr UINT kCmdProcHelpTask = 33196;
inline constexpr UINT kStrProcesses = 493;
inline constexpr UINT kCritProcNum = 278;  // "proc_num"
inline constexpr UINT kProcIcon = 331;

// ---- sessions (182) -------------------------------------------------------------------
inline constexpr UINT kSessTemplate = 182;
inline constexpr UINT kCmdSessCancelAll = 32841;
inline constexpr UINT kCmdSessPrint = 33215;
inline constexpr UINT kCmdSessCancel = 32846;
inline constexpr UINT kCmdSessSort0 = 32849;  // ten sort commands, one per column
inline constexpr UINT kCmdSessInclude = 32885;
inline constexpr UINT kCmdSessRefresh = 33115;
inline constexpr UINT kCmdSessHelpGeneral = 33201;
inline constexpr UINT kCmdSessHelpTask = 33202;
inline constexpr UINT kStrSessions = 145;
inline constexpr UINT kCritSessNum = 285;  // "sess_num"
inline constexpr UINT kSessIcon = 596;
inline constexpr unsigned kMsgCancelAll = 8022;
inline constexpr unsigned kTitleCancelAll = 8919;
extern const UINT kSessSortCommands[10];

// ---- activity log (148) ---------------------------------------------------------------
inline constexpr UINT kALogTemplate = 148;
inline constexpr UINT kCmdALogPrint = 33213;
inline constexpr UINT kCmdALogSortDate = 32803;
inline constexpr UINT kCmdALogSortMessage = 32807;
inline constexpr UINT kCmdALogInclude = 32811;
inline constexpr UINT kCmdALogRefresh = 32837;
inline constexpr UINT kCmdALogHelpGeneral = 33160;
inline constexpr UINT kCmdALogHelpTask = 33161;
inline constexpr UINT kStrActLog = 494;
// Remembered criteria: begin date and time, end date and time, message
// number, search text.
inline constexpr UINT kCritALogMsgId = 279, kCritALogMsgTxt = 280, kCritALogFDate = 281, kCritALogFTime = 282,
                      kCritALogTDate = 283, kCritALogTTime = 284;

// ---- volume history (185) -------------------------------------------------------------
inline constexpr UINT kVHistTemplate = 185;
inline constexpr UINT kCmdVHistBackup = 33117;
inline constexpr UINT kCmdVHistPrint = 33216;
inline constexpr UINT kCmdVHistDelete = 32895;
inline constexpr UINT kCmdVHistSortDate = 32903, kCmdVHistSortType = 32904, kCmdVHistSortSeries = 32907,
                      kCmdVHistSortOperation = 32910, kCmdVHistSortSequence = 32914, kCmdVHistSortDevClass = 32917,
                      kCmdVHistSortVolume = 32920;
inline constexpr UINT kCmdVHistInclude = 32923;
inline constexpr UINT kCmdVHistRefresh = 32926;
inline constexpr UINT kCmdVHistHelpGeneral = 33207;
inline constexpr UINT kCmdVHistHelpTask = 33208;
inline constexpr UINT kStrVolHistory = 495;
inline constexpr UINT kVHistIcon = 597;
inline constexpr UINT kCritVHistSDate = 286, kCritVHistSTime = 287, kCritVHistEDate = 288, kCritVHistETime = 289,
                      kCritVHistVolType = 290;

inline constexpr UINT kCmdFrameRefresh = 32947;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr unsigned kTitleInclude = 8935;
inline constexpr unsigned kTitleCancel = 8953;

const vrt::list::KindDesc& ProcKind();
const vrt::list::KindDesc& SessKind();
const vrt::list::KindDesc& ALogKind();
// The volume history of a server at level 2.1 or later, and of an older one
// (no series and no operation numbers).
const vrt::list::KindDesc& VHistKind();
const vrt::list::KindDesc& VHistKindDownLevel();
// The one of the two for the program's server.
const vrt::list::KindDesc& VHistKindForServer();
bool ServerBelow21();

// Whether an entry of a number criterion is refused: a "*" among other
// characters.
bool StarAmongOthers(const std::string& text);

}  // namespace vrt::server

// ---- processes ------------------------------------------------------------------------

class CVrtProcDoc : public CVrtListDoc {
 public:
  CVrtProcDoc();
  // A status ending in "~" shows a blank in its place.
  void ReadRowView(const vrt::RespRow& row, std::size_t col, vrt::list::CellView& view) override;
  // A row of a number and two texts is written cell by cell as ReadRowView
  // reads it; any other is made of its views.
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
};

class CVrtProcView : public CVrtListView {
 public:
  CVrtProcView();
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

 protected:
  void OnKindCommand(UINT id) override;
};

// Refreshes the open processes window, when there is one (the message
// service's process notices call it).
void RefreshOpenProcView();

// ---- sessions -------------------------------------------------------------------------

class CVrtSessDoc : public CVrtListDoc {
 public:
  CVrtSessDoc();
};

class CVrtSessView : public CVrtListView {
 public:
  CVrtSessView();
  // Asks 8022; on yes sends "Cancel Session All" (the list is not refreshed).
  void OnFileSessCancelAll();

 protected:
  void OnKindCommand(UINT id) override;
};

// ---- activity log ---------------------------------------------------------------------

class CVrtALogDoc : public CVrtListDoc {
 public:
  CVrtALogDoc();
  bool MakesRowsApart() const override { return true; }
  // The date and time joined by one blank, and the message.
  void ReadRowView(const vrt::RespRow& row, std::size_t col, vrt::list::CellView& view) override;
  // A row of a date and a text is written cell by cell as ReadRowView reads
  // it; any other is made of its views.
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
};

class CVrtALogView : public CVrtListView {
 public:
  CVrtALogView();

 protected:
  void OnKindCommand(UINT id) override;
  // The begin and end dates and times are forgotten with the window.
  void OnDestroyKind() override;
};

// ---- volume history -------------------------------------------------------------------

class CVrtVHistDoc : public CVrtListDoc {
 public:
  CVrtVHistDoc();
  // The date and time joined by one blank; a row without a series number
  // has no operation number either.
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
  void ReadRowView(const vrt::RespRow& row, std::size_t col, vrt::list::CellView& view) override;

  // The open Delete and Backup dialogs (they set and clear these; the
  // view closes them when it goes).
  CWnd* m_pDeleteDlg = nullptr;
  CWnd* m_pBackupDlg = nullptr;
};

class CVrtVHistView : public CVrtListView {
 public:
  CVrtVHistView();
  CVrtVHistDoc* GetVHistDoc() const;
  // The Delete key opens the Delete dialog, rows selected or not.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnFileVhistBackup();
  void OnEditVhistDelete();

 protected:
  void OnKindCommand(UINT id) override;
  void OnDestroyKind() override;
};

// ---- registration ---------------------------------------------------------------------

// The four kinds' resources, document and view classes, and the process
// notices' refresh of the processes window. Called once at start-up.
void RegisterServerKinds();
// The resources alone (tests).
void RegisterServerResources();
