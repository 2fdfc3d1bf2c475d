// The node storage usage window: backup, archive, space-managed and total
// storage of a set of nodes, one row per node. The nodes window opens a new
// one for its selection with each Show Storage Usage command and runs its
// query, cut into as many numbered commands as the node names need; the
// window has no criteria, no refresh and no dialogs but its print.
#pragma once

#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

class CDocTemplate;
class CVrtNodeDoc;
class CVrtNodeView;

namespace vrt::nodestg {

// Commands of the window (menu 158; the accelerators hold Ctrl+P only).
inline constexpr UINT kCmdPrint = 32944;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr UINT kCmdSortName = 32941;
inline constexpr UINT kCmdSortBackup = 32930;
inline constexpr UINT kCmdSortArchive = 32933;
inline constexpr UINT kCmdSortSpaceMgd = 32937;
inline constexpr UINT kCmdSortTotal = 32935;
inline constexpr UINT kCmdHelpGeneral = 33191;
inline constexpr UINT kCmdHelpTask = 33192;

inline constexpr UINT kStgTemplate = 158;   // menu, accelerators, icon, document string
inline constexpr UINT kStgRowIcon = 611;
inline constexpr UINT kStrTitle = 61486;    // "Nodes - Storage Usage"
inline constexpr UINT kStrPrintTail = 501;  // " - Print to File"
inline constexpr UINT kListId = 1010;
inline constexpr int kStatusKind = 24;
inline constexpr unsigned kTitleStgFailed = 8865;
// What one command holds besides the names and the domain pattern.
inline constexpr int kFixedLen = 30;

// Columns: node name, then backup, archive, space-managed and total (MB).
enum Column { kColName, kColBackup, kColArchive, kColSpaceMgd, kColTotal };

const vrt::list::KindDesc& NodeStgKind();

// The room that one command leaves for node names with this domain pattern.
int NameRoom(const std::string& domain);

}  // namespace vrt::nodestg

// Rows and the data callback are the list machinery's own: the name and
// the four values, the space-managed one "---" (and 0 for sorting) below
// server level 2.1.0.0.
using CVrtNodeStgObj = CVrtRow;
using CVrtNodeStgCallBack = CVrtRowCallBack;

class CVrtNodeStgDoc : public CVrtListDoc {
 public:
  CVrtNodeStgDoc();
  ~CVrtNodeStgDoc() override;

  // What the nodes window hands over before it runs the query: the node
  // names joined by "," (or the node list's name pattern) and the
  // policy-domain pattern (empty: no domain group).
  void SetQuery(const std::string& nodeNames, const std::string& domain);

  // The query: the pending node names in pieces of whole names, one
  // numbered command each; the rows of every piece are appended in arrival
  // order. A piece that matched nothing is empty and the next pieces are
  // still queried; any other failure stops and shows the recorded messages
  // under 8865 (the rows that came stay). The names are consumed: with none
  // pending (the view's creation) nothing is sent. 0 or 8.
  short serverCmd() override;
  // The domain parameter (selector 1 with the pattern, else 0).
  void SetCriteria() override;
  // A server below 2.1.0.0 keeps no space-managed storage (learnt once per
  // query: the rows may be made on a thread of their own).
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;

  // The nodes document that opened this one (it lists this one in its
  // m_stgDocs until the view goes).
  CVrtNodeDoc* m_pOwnerDoc = nullptr;
  // Room for names and the fixed length of the last query.
  int m_nRoom = 0;
  bool m_bNoSpaceMgd = false;  // the server keeps no space-managed storage
  int m_nFixedLen = vrt::nodestg::kFixedLen;

 private:
  std::string m_nodeNames;
  std::string m_domain;
};

class CVrtNodeStgView : public CVrtListView {
 public:
  CVrtNodeStgView();

  CVrtNodeStgDoc* GetStgDoc() const;

 protected:
  void OnKindCommand(UINT id) override;  // Print to File
  // Leaves the owning nodes document's list of storage windows.
  void OnDestroyKind() override;
};

// Print to File: the list machinery's print with this window's caption.
class CVrtNoSuPrtDlg : public CVrtListPrtDlg {
 public:
  explicit CVrtNoSuPrtDlg(CVrtNodeStgView* pView, CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;

  std::string m_strTitle;
  CVrtNodeStgView* m_pView;
};

// Registers the window's resources (menu and accelerators 158, strings,
// row icon) and its document and view classes for the main frame's
// storage-usage template slot (the window has no open-view slot).
void RegisterNodeStgResources();
// The nodes window's Show Storage Usage command: opens a new window for
// the selected nodes (every node: the node list's criteria) and runs its
// query. Without a selected row it refuses with "VORN internal error!".
void OpenNodeStgView(CVrtNodeView* view);
// The template new storage windows open through: the main frame's slot,
// else the application's template of resource 158; null when neither is.
CDocTemplate* NodeStgTemplate();
