// The storage pool Add sheet: a primary or a copy pool, empty or with the
// values of a model pool (modes 0 primary, 1 copy, 3 primary with a model,
// 4 copy with a model). The chosen device class's access strategy enables
// the random-access or the sequential-access settings. Add sends the one
// "Define StgPool" command alone (number 1 with the last flag).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kinds/pool/dcentry.h"
#include "kinds/pool/spprop.h"

class CVrtSPView;
class CVrtSPObj;

namespace spadd::ids {
inline constexpr UINT kAddDlg = 307, kPg1 = 244, kPg2 = 308, kPg3 = 243;
inline constexpr int kTab = 2596, kHelp = 2595;
// General.
inline constexpr int kAccessGroup = 3051, kAccess = 3052, kAccessRO = 3053, kAccessUn = 3054, kSizeGroup = 3055,
                     kNoLimit = 3056, kSizeLabel = 3057, kSize = 3058, kUnit = 3059, kNameLabel = 3060, kName = 3061,
                     kDescLabel = 3062, kDesc = 3063;
// Migration.
inline constexpr int kNextGroup = 3064, kNoNext = 3065, kNext = 3066, kNextLabel = 3067, kLowLabel = 3069, kLow = 3070,
                     kLowSpin = 3071, kHighLabel = 3072, kHigh = 3073, kHighSpin = 3074;
// Device class.
inline constexpr int kReuse = 3077, kDc = 3078, kDcLabel = 3079, kScratchLabel = 3083, kScratch = 3084,
                     kReclLabel = 3085, kRecl = 3086, kReclSpin = 3087, kReclPct = 3088, kReuseLabel = 3089,
                     kSeqGroup = 3090, kRandGroup = 3091, kCacheGroup = 3092, kCacheYes = 3093, kCacheNo = 3094,
                     kProcLabel = 3095, kProc = 3096, kProcSpin = 3097, kCollLabel = 3967, kCollYes = 3968,
                     kCollNo = 3969, kCollFs = 3970;
inline constexpr unsigned kTitleAdd = 8956;
}  // namespace spadd::ids

class CSPAddLPPg1 : public CSPPage {
 public:
  CSPAddLPPg1();
};
class CSPAddLPPg2 : public CSPPage {
 public:
  CSPAddLPPg2();
};
class CSPAddLPPg3 : public CSPPage {
 public:
  CSPAddLPPg3();
  // The device classes offered (the copy modes: sequential ones only).
  std::vector<CVrtDCEntry> m_classes;
  // -1 no class chosen, 0 random access, 1 sequential access.
  int m_nMedia = -1;
  // Enables the settings of the chosen class's access.
  void ChooseClass(const std::string& name);
  void EnableMedia();
};

class CSPAddDlg : public CVrtAddSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CSPAddDlg(CWnd* pParent, const CVrtSPObj* model, int item, int mode, CVrtSPView* pView);
  ~CSPAddDlg() override;

  int m_nMode;
  bool Primary() const { return m_nMode == 0 || m_nMode == 3; }
  CSPAddLPPg1* Pg1() const { return static_cast<CSPAddLPPg1*>(Page(0)); }
  CSPAddLPPg2* Pg2() const { return Primary() ? static_cast<CSPAddLPPg2*>(Page(1)) : nullptr; }
  CSPAddLPPg3* Pg3() const { return static_cast<CSPAddLPPg3*>(Page(Primary() ? 2 : 1)); }
  void ShowFilled();
  void OnOK() override;
  // The help of a primary or a copy pool's sheet.
  void OnHelp() override;
  DWORD HelpContext() const { return Primary() ? 0x20133 : 0x20284; }

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  unsigned ApplyFailureTitle() const override { return spadd::ids::kTitleAdd; }

 private:
  std::string m_strModel, m_strModelDc;
  std::string m_strModelNext;
  std::unique_ptr<vrt::CVrtCallBack> m_pUsingCB, m_pSPCB, m_pDCCB;
  int m_nItem;
};

// Opens an Add sheet (model null: mode 0 or 1 from the view).
CSPAddDlg* OpenSPAddDlg(CVrtSPView* view, const CVrtSPObj* model, int item);
