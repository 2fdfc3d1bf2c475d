// The file spaces list window: the kind's descriptor (query, columns,
// criteria, commands), its document, whose rows and open-dialog entries
// are named by node and file space together, its view, which opens the
// Delete, Rename and Include dialogs, and its print dialog.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::fs {

// Commands of the file spaces window (menu and accelerators 142).
inline constexpr UINT kCmdPrint = 33082;
inline constexpr UINT kCmdRename = 33083;
inline constexpr UINT kCmdDelete = 33084;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr UINT kCmdInclude = 33098;
inline constexpr UINT kCmdRefresh = 33097;
inline constexpr UINT kCmdHelpGeneral = 33182;
inline constexpr UINT kCmdHelpTask = 33209;
// View, Sort by: one command per column, in column order.
inline constexpr UINT kSortCommands[] = {33085, 33086, 33092, 33088, 33091, 33090, 33093, 33094, 33095, 33096};

inline constexpr UINT kFSTemplate = 142;  // menu, accelerators, icon, document string
inline constexpr UINT kFSRowIcon = 612;
inline constexpr UINT kStrFileSpaces = 502;    // "File Spaces"
inline constexpr UINT kStrPrintCaption = 507;  // "File Spaces - Print to File"
inline constexpr UINT kStrIncludeCaption = 382;
inline constexpr UINT kStrDeleteCaption = 383;
inline constexpr UINT kStrRenameCaption = 384;
inline constexpr int kListId = 1021;
// Check kind of the file space pattern: no character is refused (file
// space names hold blanks, slashes and colons; the query quotes a value
// that needs it).
inline constexpr int kCheckAnyText = 9;

// Columns, left to right (the server sends the node name first).
enum Column : int {
  kColFS,
  kColNode,
  kColPlatform,
  kColType,
  kColCapacity,
  kColUtil,
  kColStart,
  kColStartDays,
  kColEnd,
  kColEndDays,
  kColumnCount
};

const vrt::list::KindDesc& FSKind();

// The name the open-dialog registry knows a file space of a node by. The
// node's length leads, so no pair of texts can stand for another.
std::string FSKey(std::string_view node, std::string_view fs);

// The decimal number a text begins with (capacity and utilisation sort by it).
using vrt::list::LeadingNumber;

}  // namespace vrt::fs

// The rows and the data callback are the machinery's own.
using CVrtFSObj = CVrtRow;
using CVrtFSCallBack = CVrtRowCallBack;

// The open Rename dialog of one file space of one node (m_pDlg2); named
// by FSKey of the two.
class CVrtFSDlgEntry : public CVrtObjDlgEntry {
 public:
  CVrtFSDlgEntry(const std::string& node, const std::string& fs);

  std::string m_strNode;
  std::string m_strFS;
};

class CVrtFSDoc : public CVrtListDoc {
 public:
  CVrtFSDoc();

  // One cell per column: the two dates as "date time" with keys from the
  // date record, the day counts with "<1" for a text or 0.
  void ReadRowCell(const vrt::RespRow& row, std::size_t col, vrt::list::Cell& cell);
  // The row from views of those cells, read in one pass (a long list's
  // rows are made here).
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
  bool MakesRowsApart() const override { return true; }
  // Node and file space together.
  std::string RowKey(const CVrtRow& row) const override;
  bool NamedByFirstColumn() const override { return false; }

  CVrtFSDlgEntry* FindFSEntry(const std::string& node, const std::string& fs) const;
  // Deletes the first row of that file space of that node; false when
  // none is listed. The caller updates the views.
  bool RemoveRow(const std::string& node, const std::string& fs);

 private:
  // A column's view, a formatted text written into room (kTextRoom bytes).
  void ReadFSView(const vrt::RespRow& row, std::size_t col, vrt::list::CellView& view, char* room) const;
};

class CVrtFSView : public CVrtListView {
 public:
  CVrtFSView();

  CVrtFSDoc* GetFSDoc() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void OnEditFsDe();
  void OnViewFsInclude();
};

// The list print: the ten column titles as labels and the shown texts,
// without a title line (the kind has no print title).
using CFSPrintDlg = CVrtListPrtDlg;

// Registers the kind's resources and its document and view classes for the
// main frame's file spaces slot.
void RegisterFSKind();
// The resources alone (tests): strings, menu and accelerators 142, the
// Delete (326), Rename (325) and Include (327) templates, the row icon.
void RegisterFSResources();
