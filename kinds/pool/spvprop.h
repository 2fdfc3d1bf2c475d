// The storage pool volume Properties sheet in its two forms, chosen by the
// access strategy of the volume's device class: a random-access volume
// (two tabs: its access mode and status) and a sequential volume (three
// tabs, with its location). Apply sends one "Update Volume" alone.
#pragma once

#include <string>

#include "client/sheetbase.h"
#include "kinds/pool/spprop.h"

class CVrtSPVView;
class CVrtRow;

namespace spvprop::ids {
inline constexpr UINT kPropDlg = 280;
inline constexpr int kTab = 3949, kApply = 1002, kReset = 3950, kPrint = 3951, kHelp = 3952;
inline constexpr UINT kPg1 = 246, kPgR2 = 247, kPgS2 = 248, kPgS3 = 249;
// Page 1.
inline constexpr int kPool = 3843, kVolume = 3856, kCapLabel = 3845, kCap = 3846, kUtil = 3849, kDc = 3851,
                     kByLabel = 3852, kBy = 3853, kWhenLabel = 3854, kWhen = 3855, kLocLabel = 3857, kLoc = 3858;
// Random-access page 2: the access buttons in radio order, the status.
inline constexpr int kRAccess[] = {3836, 3837, 3838, 3839};
inline constexpr int kRStatus = 3841;
// Sequential page 2: the access buttons in radio order (Destroyed before
// Offsite), error state, status, scratch, reclaimable.
inline constexpr int kSAccess[] = {3862, 3863, 3864, 3866, 3865};
inline constexpr int kSError = 3860, kSStatus = 3868, kSScratch = 3870, kSReclaim = 3872;
// Page 3.
inline constexpr int kMounts = 3874, kSides = 3876, kWritten = 3878, kPasses = 3880, kWriteErrors = 3882,
                     kRead = 3884, kReadErrors = 3886;
}  // namespace spvprop::ids

// What the server said of the volume: what Reset shows again and Apply
// compares with.
struct SPVLoaded {
  std::string volume, pool, dc, cap, util, status, reclaim, scratch, error, by, when, location;
  std::string sides, mounts, passes, written, read, writeErrors, readErrors;
  int access = -1;  // radio index (random access: 4 checks nothing)
};

class CSPVPropDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CSPVPropDlg(CWnd* pParent, const CVrtRow& row, int item, CVrtSPVView* pView);

  bool m_bSequential = true;
  bool m_bKnownClass = false;
  SPVLoaded m_loaded;

  CSPPage* PageOf(UINT tmpl) const;
  void ShowFilled();
  void OnReset() override;
  void OnPrint() override;

  // The radio index of a server access code (0 read/write, 1 read-only,
  // 2 unavailable, 3 offsite, 4 destroyed; anything else read/write).
  static int AccessIndex(int code);

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  void Fill(const vrt::RespRow& row);
  void FillPages();
  int CheckedAccess() const;
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  int m_nItem;
  int m_sentAccess = -1;  // the access an Apply changed to (-1: unchanged)
};

// Opens a row's sheet (the view's Open as Properties): null when it could
// not be prepared (the sheet has said why).
CWnd* CreateSPVPropDlg(CVrtSPVView* view, CVrtRow& row, int item);

class CVrtSPVPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtSPVPropPrtDlg(CSPVPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CSPVPropDlg* m_pOwner;
};
