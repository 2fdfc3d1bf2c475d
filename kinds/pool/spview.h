// The storage pools list window: the kind's descriptor (query, columns,
// criteria, commands), its document, which asks for the device classes
// before the pools, its rows with their own icons, and its view, which
// opens the pool dialogs.
#pragma once

#include <span>

#include <memory>
#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"
#include "kinds/pool/dcentry.h"

namespace vrt::pool {

// Commands of the storage pools window (menu and accelerators 146).
inline constexpr UINT kCmdOpen = 32860;
inline constexpr UINT kCmdBackup = 32867;
inline constexpr UINT kCmdRestore = 32871;
inline constexpr UINT kCmdPrint = 32875;
inline constexpr UINT kCmdAddPrimary = 33075;
inline constexpr UINT kCmdAddCopy = 33077;
inline constexpr UINT kCmdAddUsing = 33079;
inline constexpr UINT kCmdDelete = 32857;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr UINT kCmdSortPool = 32931;
inline constexpr UINT kCmdSortDevClass = 32988;
inline constexpr UINT kCmdInclude = 33066;
inline constexpr UINT kCmdRefresh = 33062;
inline constexpr UINT kCmdFrameRefresh = 32947;
inline constexpr UINT kCmdHelpGeneral = 33203;
inline constexpr UINT kCmdHelpTask = 33204;

inline constexpr UINT kSPTemplate = 146;
inline constexpr UINT kStrStoragePools = 592;
inline constexpr UINT kStrDeleteCaption = 432;   // "Storage Pools - Delete"
inline constexpr UINT kStrPrintCaption = 504;    // "Storage Pools - Print to File"
inline constexpr UINT kStrIncludeCaption = 385;  // "Storage Pools - Include"
inline constexpr UINT kStrProperties = 170;      // " - Properties"
inline constexpr UINT kStrAddPrimary = 308;      // "Primary Storage Pool - Add"
inline constexpr UINT kStrAddCopy = 309;         // "Copy Storage Pool - Add"
inline constexpr UINT kStrBackup = 365;          // " - Backup"
inline constexpr UINT kStrRestore = 364;         // " - Restore"
inline constexpr UINT kCritSpSp = 291;           // "sp_sp"
inline constexpr UINT kCritSpType = 292;         // "sp_type"

// Row icons by device class: primary and copy pools; a class the table
// does not know.
inline constexpr CVrtDCIcons kPrimaryIcons{623, 624, 625, 626};
inline constexpr CVrtDCIcons kCopyIcons{627, 628, 629, 630};
inline constexpr UINT kIconUnknownPrimary = 624, kIconUnknownCopy = 628;

// Columns of a row.
inline constexpr std::size_t kColName = 0, kColDevClass = 1, kColPoolType = 2, kColNext = 3, kColHigh = 7, kColLow = 8,
                             kColCache = 13, kColColloc = 14, kColReclaim = 15, kColMaxSize = 18, kColMaxScratch = 19,
                             kColAccess = 20;

const vrt::list::KindDesc& SPKind();

// Server levels the window asks about.
bool DownLevel12();
bool DownLevel21();
bool DownLevel2110();

}  // namespace vrt::pool

class CVrtSPDoc;

// A pool's row: the columns, and the pool type code (1 copy, 0 primary,
// -1 not sent) and media code (0 random access) that choose the sheet.
class CVrtSPObj : public CVrtRow {
 public:
  CVrtSPObj(std::span<const vrt::list::CellView> cells, int poolType, int media)
      : CVrtRow(cells.data(), cells.size()), m_nPoolType(poolType), m_nMedia(media) {}
  int m_nPoolType;
  int m_nMedia;
  // The properties sheet's form: 0 copy pool, 1 primary pool on random
  // access, 2 primary pool on sequential access. Random access is told by
  // the device class's access strategy when the class is known.
  int Variant(const CVrtDCTable& classes) const;
  bool IsCopy() const { return m_nPoolType == 1; }
};

using CVrtSPCallBack = CVrtRowCallBack;
using CVrtSPDlgEntry = CVrtObjDlgEntry;

class CVrtSPDoc : public CVrtListDoc {
 public:
  CVrtSPDoc();
  // The device classes first (the rows' icons follow them), then the pools.
  short serverCmd() override;
  // The pool name (@1), the pool type (@2, only from server level 2.1) and
  // the window format (@3).
  void SetCriteria() override;
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
  // The first row of that pool name (case counts), or null.
  CVrtSPObj* RowNamed(const std::string& name) const;

  CVrtDCTable m_dcTable;
};

class CVrtSPView : public CVrtListView {
 public:
  CVrtSPView();
  CVrtSPDoc* GetSPDoc() const;
  // The add mode of the last Add command: 0 primary, 1 copy, 2 using (3 or
  // 4 by the model while its sheets are made).
  int m_nAddMode = 0;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void EditSpAdd();
  void OnEditSpDel();
  void OnViewSpInclude();
  void OnFileSpBackupRestore(bool restore);
};

// The list print: the column table's labels and texts.
using CSPPrintDlg = CVrtListPrtDlg;

// Registers the kind's resources and its document and view classes for the
// main frame's storage pools slot. Called once at start-up.
void RegisterSPKind();
// The resources alone (tests).
void RegisterSPResources();
