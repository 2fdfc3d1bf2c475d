// The policy sets list window: the kind's descriptor (query, columns, the
// two criteria, commands), its document, keyed by domain and set, and its
// view, which opens the policy set dialogs.
#pragma once

#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::policy {

// Commands of the policy sets window (menu and accelerators 169).
inline constexpr UINT kPSCmdOpen = 32889;
inline constexpr UINT kPSCmdActivate = 32893;
inline constexpr UINT kPSCmdValidate = 32898;
inline constexpr UINT kPSCmdPrint = 33109;
inline constexpr UINT kPSCmdAdd = 32879;
inline constexpr UINT kPSCmdDelete = 32886;
inline constexpr UINT kPSCmdSelectAll = 33147;
inline constexpr UINT kPSCmdDeselectAll = 33148;
inline constexpr UINT kPSCmdSortDomain = 32844;
inline constexpr UINT kPSCmdSortSet = 32861;
inline constexpr UINT kPSCmdSortMgmtClass = 32864;
inline constexpr UINT kPSCmdInclude = 32851;
inline constexpr UINT kPSCmdRefresh = 32854;
inline constexpr UINT kPSCmdFrameRefresh = 32947;
inline constexpr UINT kPSCmdHelpGeneral = 33197;
inline constexpr UINT kPSCmdHelpTask = 33198;

inline constexpr UINT kPSTemplate = 169;  // menu, accelerators, document string
inline constexpr UINT kPSIcon = 608;      // every row, and the sheets' big icon
inline constexpr UINT kStrPolicySets = 233;
inline constexpr UINT kStrPSDeleteCaption = 239;  // "Policy Sets - Delete"
inline constexpr UINT kStrPSPrintCaption = 496;   // "Policy Sets - Print to File"
inline constexpr UINT kCritPsPd = 266;            // "pset_pd"
inline constexpr UINT kCritPsSet = 268;           // "pset_pset"

// Columns of a row.
inline constexpr std::size_t kPSColDomain = 0, kPSColSet = 1, kPSColMgmtClass = 2, kPSColDesc = 3;

const vrt::list::KindDesc& PSKind();

// The name a policy set is known by in the window: domain ":" set.
std::string PSKey(const std::string& domain, const std::string& set);

}  // namespace vrt::policy

using CVrtPSObj = CVrtRow;
using CVrtPSCallBack = CVrtRowCallBack;
using CVrtPSDlgEntry = CVrtObjDlgEntry;

class CVrtPSDoc : public CVrtListDoc {
 public:
  CVrtPSDoc();
  std::string RowKey(const CVrtRow& row) const override;
  bool NamedByFirstColumn() const override { return false; }
  // The domain and the set.
  std::vector<std::string> RowNames(const CVrtRow& row) const override;
  // The first row of that domain and set (case counts), or null.
  CVrtRow* RowOf(const std::string& domain, const std::string& set) const;
};

class CVrtPSView : public CVrtListView {
 public:
  CVrtPSView();
  CVrtPSDoc* GetPSDoc() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void OnEditPSDel();
  void OnViewPSInclude();
};

using CVrtPSPrtDlg = CVrtListPrtDlg;

// Registers the kind's resources and its document and view classes for the
// main frame's policy sets slot. Called once at start-up.
void RegisterPSKind();
// The resources alone (tests).
void RegisterPSResources();
