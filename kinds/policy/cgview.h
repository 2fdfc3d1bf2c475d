// The archive and backup copy group list windows: twins on one document
// and one view, each described by its descriptor (query, columns,
// criteria, commands) and a few values of its own (CGTwin).
//
// A copy group is named by four names (policy domain, policy set,
// management class, copy group); they joined by ":" are its key in the
// open-dialog registry and its entry in the Delete dialog.
#pragma once

#include <array>
#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::policy {

// Commands of the archive copy groups window (menu and accelerators 173).
namespace acg {
inline constexpr UINT kCmdOpen = 32932, kCmdPrint = 33101, kCmdAdd = 32934, kCmdDelete = 32940;
inline constexpr UINT kCmdSortDomain = 33070, kCmdSortPolicySet = 33073, kCmdSortMgmtClass = 33074,
                      kCmdSortRetain = 32929;
inline constexpr UINT kCmdInclude = 32975, kCmdRefresh = 32979;
inline constexpr UINT kCmdHelpGeneral = 33162, kCmdHelpTask = 33163;
inline constexpr UINT kTemplate = 173, kIcon = 605;
inline constexpr UINT kStrTitle = 229, kStrDeleteCaption = 234, kStrPrintCaption = 499;
inline constexpr UINT kCritPd = 272, kCritPset = 273, kCritMc = 274;
}  // namespace acg

// Commands of the backup copy groups window (menu and accelerators 175).
namespace bcg {
inline constexpr UINT kCmdOpen = 32971, kCmdPrint = 33103, kCmdAdd = 32960, kCmdDelete = 32967;
inline constexpr UINT kCmdSortDomain = 33059, kCmdSortPolicySet = 33063, kCmdSortMgmtClass = 33067,
                      kCmdSortVerExists = 32943, kCmdSortVerDeleted = 32946, kCmdSortRetExtra = 32949,
                      kCmdSortRetOnly = 32952;
inline constexpr UINT kCmdInclude = 32956, kCmdRefresh = 32958;
inline constexpr UINT kCmdHelpGeneral = 33166, kCmdHelpTask = 33167;
inline constexpr UINT kTemplate = 175, kIcon = 606;
inline constexpr UINT kStrTitle = 230, kStrDeleteCaption = 235, kStrPrintCaption = 500;
inline constexpr UINT kCritPd = 275, kCritPset = 276, kCritMc = 277;
}  // namespace bcg

inline constexpr UINT kCGFrameRefresh = 32947;

// Columns of a row: the four names first.
inline constexpr std::size_t kCGColDomain = 0, kCGColPolicySet = 1, kCGColMgmtClass = 2, kCGColGroup = 3;
// The archive group's retention; the backup group's four limits.
inline constexpr std::size_t kCGColRetain = 4;
inline constexpr std::size_t kCGColVerExists = 4, kCGColVerDeleted = 5, kCGColRetExtra = 6, kCGColRetOnly = 7;

// The four names of a copy group.
using CGNames = std::array<std::string, 4>;
std::string CGKey(const CGNames& names);

// What tells the twins apart.
struct CGTwin {
  const vrt::list::KindDesc& (*kind)();
  bool backup;            // the copy type
  UINT cmdOpen, cmdAdd, cmdDelete, cmdInclude;
  UINT objectsId;         // the Delete dialog's objects ("Archive Copy Groups")
  UINT deleteCaptionId;
};

const vrt::list::KindDesc& ACGKind();
const vrt::list::KindDesc& BCGKind();
const CGTwin& ACGTwin();
const CGTwin& BCGTwin();

}  // namespace vrt::policy

// Rows, their data callback and the open-dialog entries are the
// machinery's own; the list prints read the column table.
using CVrtACGObj = CVrtRow;
using CVrtBCGObj = CVrtRow;
using CVrtACGCallBack = CVrtRowCallBack;
using CVrtBCGCallBack = CVrtRowCallBack;
using CVrtACGDlgEntry = CVrtObjDlgEntry;
using CVrtBCGDlgEntry = CVrtObjDlgEntry;
using CVrtACGPrtDlg = CVrtListPrtDlg;
using CVrtBCGPrtDlg = CVrtListPrtDlg;

// The document of both: the kind's three criteria, then the fixed group
// name "STANDARD" (and, for archive groups, the type "ARCHIVE").
class CVrtCGDoc : public CVrtListDoc {
 public:
  explicit CVrtCGDoc(const vrt::policy::CGTwin& twin);
  const vrt::policy::CGTwin& Twin() const { return m_twin; }
  void SetCriteria() override;
  std::string RowKey(const CVrtRow& row) const override;
  bool NamedByFirstColumn() const override { return false; }
  // The four names (NamesOf).
  std::vector<std::string> RowNames(const CVrtRow& row) const override;
  // The first row of those four names (case counts), or null.
  CVrtRow* RowNamed(const vrt::policy::CGNames& names) const;
  static vrt::policy::CGNames NamesOf(const CVrtRow& row);

 private:
  const vrt::policy::CGTwin& m_twin;
};

class CVrtCGView : public CVrtListView {
 public:
  explicit CVrtCGView(const vrt::policy::CGTwin& twin);
  const vrt::policy::CGTwin& Twin() const { return m_twin; }
  CVrtCGDoc* GetCGDoc() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  const vrt::policy::CGTwin& m_twin;
};

class CVrtACGDoc : public CVrtCGDoc {
 public:
  CVrtACGDoc() : CVrtCGDoc(vrt::policy::ACGTwin()) {}
};
class CVrtBCGDoc : public CVrtCGDoc {
 public:
  CVrtBCGDoc() : CVrtCGDoc(vrt::policy::BCGTwin()) {}
};
class CVrtACGView : public CVrtCGView {
 public:
  CVrtACGView() : CVrtCGView(vrt::policy::ACGTwin()) {}
};
class CVrtBCGView : public CVrtCGView {
 public:
  CVrtBCGView() : CVrtCGView(vrt::policy::BCGTwin()) {}
};

// Register the kinds' resources and classes for their main-frame slots.
// Called once at start-up.
void RegisterACGKind();
void RegisterBCGKind();
// The resources of both (tests).
void RegisterCGResources();
