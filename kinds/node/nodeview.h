// The nodes list window: the kind's descriptor (query, columns, criteria,
// commands), its document, which also lists the storage-usage documents
// opened from it, and its view, which opens the node dialogs.
#pragma once

#include <vector>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

class CDocument;

namespace vrt::node {

// Commands of the nodes window (menu and accelerators 141).
inline constexpr UINT kCmdOpen = 32782;       // Open as Properties
inline constexpr UINT kCmdStgUse = 32783;     // Show Storage Usage
inline constexpr UINT kCmdExport = 32784;
inline constexpr UINT kCmdPrint = 32785;
inline constexpr UINT kCmdAdd = 32776;
inline constexpr UINT kCmdImport = 32786;
inline constexpr UINT kCmdRename = 32787;
inline constexpr UINT kCmdDelete = 32777;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr UINT kCmdInclude = 32796;
inline constexpr UINT kCmdRefresh = 32797;
inline constexpr UINT kCmdFrameRefresh = 32947;
inline constexpr UINT kCmdHelpGeneral = 33189;
inline constexpr UINT kCmdHelpTask = 33190;
inline constexpr UINT kCmdSortName = 32789;

inline constexpr UINT kNodeTemplate = 141;  // menu, accelerators, icon, document string
inline constexpr UINT kNodeRowIcon = 600;
inline constexpr UINT kStrNodes = 156;      // "Nodes"

const vrt::list::KindDesc& NodeKind();

}  // namespace vrt::node

// The rows, the data callback and the open-dialog entries of the nodes
// list are the machinery's own.
using CVrtNodeObj = CVrtRow;
using CVrtNodeCallBack = CVrtRowCallBack;
using CVrtNodeDlgEntry = CVrtObjDlgEntry;
// The node list print: the column table's labels and texts.
using CVrtNodePrtDlg = CVrtListPrtDlg;

class CVrtNodeDoc : public CVrtListDoc {
 public:
  CVrtNodeDoc();
  ~CVrtNodeDoc() override;
  bool MakesRowsApart() const override { return true; }

  // The storage-usage documents opened from this window that are still
  // open; each removes itself when its view goes.
  std::vector<CDocument*> m_stgDocs;
};

class CVrtNodeView : public CVrtListView {
 public:
  CVrtNodeView();

  CVrtNodeDoc* GetNodeDoc() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;
  // Closes the storage-usage windows opened from this one.
  void OnDestroyKind() override;

 private:
  void OnEditNodeDel();
  void OnViewNodeInclude();
};

// Registers the kind's resources (strings, dialog templates, menu,
// accelerators, row icon) and its document and view classes for the main
// frame's nodes slot. Called once at start-up, before the kind templates
// are made.
void RegisterNodeKind();
// The resources alone (tests).
void RegisterNodeResources();
