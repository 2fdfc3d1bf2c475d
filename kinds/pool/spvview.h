// The storage pool volumes list window: the kind's descriptor (volume
// query, 17 columns, five criteria, commands), its document, which asks
// for the device classes before the volumes so each row gets its icon, and
// its view, which varies volumes online or offline and opens the volume
// dialogs.
#pragma once

#include <string>
#include <string_view>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"
#include "kinds/pool/dcentry.h"

namespace vrt::spv {

// Commands of the volumes window (menu and accelerators 197).
inline constexpr UINT kCmdOpen = 32921;
inline constexpr UINT kCmdMove = 32896;
inline constexpr UINT kCmdAudit = 32901;
inline constexpr UINT kCmdOnline = 32905;
inline constexpr UINT kCmdOffline = 32908;
inline constexpr UINT kCmdRestore = 32911;
inline constexpr UINT kCmdList = 32915;
inline constexpr UINT kCmdPrint = 32918;
inline constexpr UINT kCmdAdd = 32924;
inline constexpr UINT kCmdDelete = 32928;
inline constexpr UINT kCmdSelectAll = 33147;
inline constexpr UINT kCmdDeselectAll = 33148;
inline constexpr UINT kCmdInclude = 32825;
inline constexpr UINT kCmdRefresh = 33080;
inline constexpr UINT kCmdFrameRefresh = 32947;
inline constexpr UINT kCmdHelpGeneral = 33205;
inline constexpr UINT kCmdHelpTask = 33206;
// View > Sort by, in the order of the columns (Writeable Sides has none).
inline constexpr UINT kSortCommands[] = {32986, 32982, 32984, 32942, 32939, 32945, 32948, 32951,
                                         32955, 32957, 32959, 0,     32963, 32966, 32970, 32974, 32978};

inline constexpr UINT kSPVTemplate = 197;
inline constexpr UINT kStrVolumesTitle = 503;     // "Storage Pool Volumes"
inline constexpr UINT kStrVolumes = 178;          // "Volumes"
inline constexpr UINT kStrDeleteCaption = 433;    // "Storage Pool Volumes - Delete"
inline constexpr UINT kStrIncludeCaption = 370;   // "Storage Pool Volumes - Include"
inline constexpr UINT kStrPrintCaption = 506;     // "Volumes - Print to File"
inline constexpr UINT kCritPool = 293, kCritVolume = 294, kCritDevClass = 295, kCritAccess = 296,
                      kCritStatus = 297;

// Row icons by device class (the unknown class's is the storage pools'
// own 624).
inline constexpr UINT kIconUnknownClass = 624;
inline constexpr UINT kIconDisk = 631;
inline constexpr UINT kIconSequential = 632;
inline constexpr UINT kIconOptical = 633;
inline constexpr UINT kIconTape = 634;

// Titles of the messages of the volume operations.
inline constexpr unsigned kTitleVary = 8977;
inline constexpr unsigned kTitleDelete = 8953;
inline constexpr unsigned kTitleAudit = 8903;
inline constexpr unsigned kTitleMove = 8904;

// Columns of a row.
inline constexpr std::size_t kColVolume = 0, kColPool = 1, kColDevClass = 2, kColCapacity = 3, kColUtil = 4,
                             kColStatus = 5, kColAccess = 6, kColScratch = 7, kColReclaim = 8, kColError = 9,
                             kColMounts = 10, kColSides = 11, kColWritten = 12, kColPasses = 13,
                             kColWriteErrors = 14, kColRead = 15, kColReadErrors = 16;

const vrt::list::KindDesc& SPVKind();

// The words a volume's access and its status may be narrowed to.
inline constexpr std::string_view kAccessWords[] = {"ReadWrite", "ReadOnly", "Unavailable", "Offsite", "Destroyed"};
inline constexpr std::string_view kStatusWords[] = {"Online", "Offline", "Empty", "Pending", "Filling", "Full"};

// The volume icons by device class: disk (random access), other
// sequential media, optical, tape.
inline constexpr CVrtDCIcons kVolumeIcons{kIconDisk, kIconSequential, kIconOptical, kIconTape};

}  // namespace vrt::spv

using CVrtSPVObj = CVrtRow;
using CVrtSPVCallBack = CVrtRowCallBack;
using CVrtSPVDlgEntry = CVrtObjDlgEntry;

class CVrtSPVDoc : public CVrtListDoc {
 public:
  CVrtSPVDoc();

  // The device classes first (each row's icon comes from its class), then
  // the volumes. 0, or 8 with the failing step logged and the messages
  // recorded; no volume matched is an empty list.
  short serverCmd() override;
  // The three name criteria as checked values; access and status (level
  // 2.1 and later) only as comma lists of the known words.
  void SetCriteria() override;
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
  void ReadRowCell(const vrt::RespRow& row, std::size_t col, vrt::list::Cell& cell);
  void ReadRowView(const vrt::RespRow& row, std::size_t col, vrt::list::CellView& view) override {
    ReadRowViewByCell(col, view, [&](vrt::list::Cell& cell) { ReadRowCell(row, col, cell); });
  }

  // The row of that volume name (case counts), or null.
  CVrtRow* RowNamed(const std::string& volume) const;
  // The icon of a row of that device class.
  UINT IconForClass(const std::string& devClass) const;
  // The device classes of the last query.
  const CVrtDCTable& DevClasses() const { return m_devClasses; }

  // What the access and status criteria send (empty: left out).
  const std::string& AccessSent() const { return m_access; }
  const std::string& StatusSent() const { return m_status; }

 private:
  std::string m_pool, m_volume, m_devClass, m_access, m_status;
  CVrtDCTable m_devClasses;
};

class CVrtSPVView : public CVrtListView {
 public:
  CVrtSPVView();
  CVrtSPVDoc* GetSPVDoc() const;

  // Varies every selected volume online (1) or offline (2), one command
  // each; a volume the server accepts shows its new status at once.
  void Varyservercmd(int choice);

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void OnFileSpvRestore();
  void OnEditSpvDel();
  void OnViewSpvInclude();
};

using CSPVPrintDlg = CVrtListPrtDlg;

// Registers the kind's resources and its document and view classes for the
// main frame's volumes slot. Called once at start-up.
void RegisterSPVKind();
// The resources alone (tests).
void RegisterSPVResources();
