// The policy domains list window: the kind's descriptor (query, columns,
// the one criterion, commands), its document and its view, which opens the
// domain dialogs.
#pragma once

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::policy {

// Commands of the policy domains window (menu and accelerators 144).
inline constexpr UINT kCmdOpen = 32804;
inline constexpr UINT kCmdExport = 32808;
inline constexpr UINT kCmdPrint = 33107;
inline constexpr UINT kCmdAdd = 32812;
inline constexpr UINT kCmdDelete = 32819;
inline constexpr UINT kCmdImport = 32815;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr UINT kCmdSortName = 32843;
inline constexpr UINT kCmdSortPolicySet = 32839;
inline constexpr UINT kCmdSortMgmtClass = 32872;
inline constexpr UINT kCmdSortNodes = 32876;
inline constexpr UINT kCmdInclude = 32828;
inline constexpr UINT kCmdRefresh = 32832;
inline constexpr UINT kCmdFrameRefresh = 32947;
inline constexpr UINT kCmdHelpGeneral = 33193;
inline constexpr UINT kCmdHelpTask = 33194;

inline constexpr UINT kPDTemplate = 144;  // menu, accelerators, document string
inline constexpr UINT kPDIcon = 602;      // every row, and the sheets' big icon
inline constexpr UINT kStrPolicyDomains = 232;
inline constexpr UINT kStrDeleteCaption = 237;   // "Policy Domains - Delete"
inline constexpr UINT kStrPrintCaption = 497;    // "Policy Domains - Print to File"
inline constexpr UINT kCritPdPd = 265;           // "pd_pd"

// Columns of a row.
inline constexpr std::size_t kColName = 0, kColPolicySet = 1, kColMgmtClass = 2, kColNodes = 3, kColDesc = 4;

const vrt::list::KindDesc& PDKind();

}  // namespace vrt::policy

// Rows, their data callback and the open-dialog entries are the
// machinery's own; the list print reads the column table.
using CVrtPDObj = CVrtRow;
using CVrtPDCallBack = CVrtRowCallBack;
using CVrtPDDlgEntry = CVrtObjDlgEntry;

class CVrtPDDoc : public CVrtListDoc {
 public:
  CVrtPDDoc();
  // The first row of that domain name (case counts), or null.
  CVrtRow* RowNamed(const std::string& name) const;
  // Sets a row's node count (its value and its text together).
  static void SetNodeCount(CVrtRow& row, std::size_t count);
};

class CVrtPDView : public CVrtListView {
 public:
  CVrtPDView();
  CVrtPDDoc* GetPDDoc() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void OnEditPDDel();
  void OnViewPDInclude();
};

// The list print: the column table's labels and texts (the view's Print
// command opens it).
using CVrtPDPrtDlg = CVrtListPrtDlg;

// Registers the kind's resources and its document and view classes for the
// main frame's policy domains slot. Called once at start-up.
void RegisterPDKind();
// The resources alone (tests).
void RegisterPDResources();
