// The management classes list window: the kind's descriptor (query,
// columns, the three criteria, commands), its document, keyed by domain,
// set and class, and its view, which opens the management class dialogs
// and assigns default classes.
#pragma once

#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::policy {

// Commands of the management classes window (menu and accelerators 171).
inline constexpr UINT kMCCmdOpen = 33111;
inline constexpr UINT kMCCmdAssignDefault = 32902;
inline constexpr UINT kMCCmdPrint = 33105;
inline constexpr UINT kMCCmdAdd = 32909;
inline constexpr UINT kMCCmdDelete = 32916;
inline constexpr UINT kMCCmdSelectAll = 33147;
inline constexpr UINT kMCCmdDeselectAll = 33148;
inline constexpr UINT kMCCmdSortDomain = 33076;
inline constexpr UINT kMCCmdSortSet = 33078;
inline constexpr UINT kMCCmdSortClass = 32919;
inline constexpr UINT kMCCmdSortDefault = 32922;
inline constexpr UINT kMCCmdInclude = 32925;
inline constexpr UINT kMCCmdRefresh = 32927;
inline constexpr UINT kMCCmdFrameRefresh = 32947;
inline constexpr UINT kMCCmdHelpGeneral = 33185;
inline constexpr UINT kMCCmdHelpTask = 33186;

inline constexpr UINT kMCTemplate = 171;  // menu, accelerators
inline constexpr UINT kMCIcon = 607;      // every row, and the sheets' big icon
inline constexpr UINT kStrMgmtClasses = 231;
inline constexpr UINT kStrMCDeleteCaption = 236;  // "Management Classes - Delete"
inline constexpr UINT kStrMCPrintCaption = 498;   // "Management Classes - Print to File"
inline constexpr UINT kCritMcPd = 269;            // "mc_pd"
inline constexpr UINT kCritMcSet = 270;           // "mc_pset"
inline constexpr UINT kCritMcMc = 271;            // "mc_mc"
inline constexpr unsigned kTitleAssignDefault = 8928;

// Columns of a row.
inline constexpr std::size_t kMCColDomain = 0, kMCColSet = 1, kMCColClass = 2, kMCColDefault = 3, kMCColDesc = 4;

const vrt::list::KindDesc& MCKind();

// The name a management class is known by in the window: domain ":" set
// ":" class.
std::string MCKey(const std::string& domain, const std::string& set, const std::string& mc);

}  // namespace vrt::policy

using CVrtMCObj = CVrtRow;
using CVrtMCCallBack = CVrtRowCallBack;
using CVrtMCDlgEntry = CVrtObjDlgEntry;

class CVrtMCDoc : public CVrtListDoc {
 public:
  CVrtMCDoc();
  std::string RowKey(const CVrtRow& row) const override;
  bool NamedByFirstColumn() const override { return false; }
  // The domain, the set and the class.
  std::vector<std::string> RowNames(const CVrtRow& row) const override;
  // The first row of that class (case counts), or null.
  CVrtRow* RowOf(const std::string& domain, const std::string& set, const std::string& mc) const;
};

class CVrtMCView : public CVrtListView {
 public:
  CVrtMCView();
  CVrtMCDoc* GetMCDoc() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void OnEditMCDel();
  void OnViewMCInclude();
  // One "Assign DefMg" per selected row, each its own change; a failure is
  // shown and the walk goes on; the list is queried again at the end.
  void OnFileMCAssignDefault();
};

using CVrtMCPrtDlg = CVrtListPrtDlg;

// Registers the kind's resources and its document and view classes for the
// main frame's management classes slot. Called once at start-up.
void RegisterMCKind();
// The resources alone (tests).
void RegisterMCResources();
