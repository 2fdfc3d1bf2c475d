// The storage pool Properties sheet in its three forms (copy pool, primary
// pool on random-access media, primary pool on sequential-access media),
// its six page classes and its print.
//
// Apply sends the one "Update StgPool" command alone (number 1 with the
// last flag, no COMMIT), then queries the pool again, resets the pages and
// updates the list row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/prtdlg.h"
#include "client/sheetbase.h"

class CVrtSPView;
class CVrtSPObj;
class CComboBox;

namespace spprop::ids {
inline constexpr UINT kPropDlg = 276;
inline constexpr int kTab = 3827, kApply = 1002, kReset = 3049, kPrint = 3047, kHelp = 3048;
inline constexpr UINT kPgLC1 = 236, kPgLR2 = 233, kPgLS2 = 240, kPgLS3 = 278, kPgLR4 = 235, kPgLC3 = 238;
// General (1 of 2).
inline constexpr int kName = 3012, kTypeLabel = 3013, kType = 3014, kDescLabel = 3015, kDesc = 3016, kCapLabel = 3017,
                     kCap = 3018, kCapUnit = 3019, kUtilLabel = 3020, kUtil = 3021, kDcLabel = 3022, kDc = 3023,
                     kByLabel = 3024, kBy = 3025, kWhenLabel = 3026, kWhen = 3027, kReuseLabel = 3028, kReuse = 3029,
                     kReuseDays = 3030;
// General (2 of 2), random access.
inline constexpr int kRAccess = 3115, kRAccessRO = 3116, kRAccessUn = 3117, kRAccessGroup = 3118, kRNoLimit = 3119,
                     kRSize = 3120, kRUnit = 3121, kRSizeGroup = 3122, kRSizeLabel = 3123;
// General (2 of 2), copy and sequential.
inline constexpr int kSAccessGroup = 3173, kSAccess = 3174, kSAccessRO = 3175, kSAccessUn = 3176, kSScratchLabel = 3180,
                     kSScratch = 3181, kSSizeGroup = 3182, kSNoLimit = 3183, kSSizeLabel = 3184, kSSize = 3185,
                     kSUnit = 3186, kSCollGroup = 3963, kSCollYes = 3964, kSCollNo = 3965, kSCollFs = 3966;
// Migration (1 of 2).
inline constexpr int kMVolume = 3187, kMElapsedLabel = 3188, kMVolumeLabel = 3189, kMInProgLabel = 3190,
                     kMInProg = 3191, kMElapsed = 3192, kMSeconds = 3193, kMAmountLabel = 3194, kMAmount = 3195,
                     kMMb = 3196, kMPctLabel = 3197, kMPct = 3199;
// Migration (2 of 2).
inline constexpr int kNoNext = 3134, kNextLabel = 3135, kNext = 3136, kNextGroup = 3137, kLowLabel = 3138, kLow = 3139,
                     kLowPct = 3140, kLowSpin = 3141, kHighLabel = 3142, kHigh = 3143, kHighSpin = 3144,
                     kHighPct = 3145, kCacheYes = 3147, kCacheNo = 3148, kCacheGroup = 3149, kProcLabel = 3150,
                     kProc = 3151, kProcSpin = 3152;
// Reclamation.
inline constexpr int kReclLabel = 3040, kRecl = 3041, kReclSpin = 3042, kReclInProgLabel = 3043, kReclInProg = 3044,
                     kReclVolLabel = 3045, kReclVol = 3046;
inline constexpr unsigned kMsgValueRefused = 8026, kMsgRequired = 8052, kTitleApply = 8947;
}  // namespace spprop::ids

namespace spprop::fields {
// Positions in a pool's detail query (its sheets and the Add sheet's model).
enum : std::size_t {
  kFName = 0,
  kFDc = 1,
  kFCap = 2,
  kFUtil = 3,
  kFPctMig = 4,
  kFHigh = 5,
  kFLow = 6,
  kFNext = 7,
  kFSize = 9,
  kFUnit = 10,
  kFAccess = 11,
  kFDesc = 12,
  kFCache = 13,
  kFColl = 14,
  kFRecl = 15,
  kFScratch = 16,
  kFInProg = 17,
  kFAmount = 18,
  kFElapsed = 19,
  kFReclInProg = 20,
  kFVolume = 21,
  kFBy = 22,
  kFWhen = 23,
  kFType = 28,
  kFReuse = 30,
  kFProc = 31
};
// The size of a pool without a limit.
constexpr std::int32_t kNoLimitSize = -11111;
}  // namespace spprop::fields

// A page of the pool sheets: its numeric fields check each change (digits,
// within their range) against their last accepted text, and an accepted
// change marks the page modified; the migration and reclamation pages check
// only once the sheet has armed them.
class CSPPage : public CVrtSheetPage {
 public:
  explicit CSPPage(UINT tmpl, bool armedAtStart = true) : CVrtSheetPage(tmpl), m_bArmed(armedAtStart ? 1 : 0) {}
  int m_bArmed;
  std::string Text(int id) const;
  void SetText(int id, const std::string& text);
  // Sets a numeric field and its last accepted text together (no change).
  void SetNumber(int id, const std::string& text);
  void Hide(int id);
  CComboBox* Combo(int id) const;
  // The checked radio of first..last as 0.., or -1.
  int Radio(int first, int last) const;
  void SetRadio(int first, int last, int index);
  // Fills a unit list with "bytes" to "terabytes" (index 0 to 4).
  void FillUnits(int id);

 protected:
  void NumField(int id, long min, long max);
  void Flags(UINT code, int id);
  // The size group: the check box enables or disables the size, its label
  // and the unit; enabled, the size text is selected.
  void SizeToggle(int check, int size, int label, int unit);
  std::map<int, std::string> m_last;
};

// The parameters of a pool sheet's one command, set by their 1-based
// position: an alternative and, for a value, its text.
class CSPCmdParams {
 public:
  explicit CSPCmdParams(std::size_t count) : m_params(count), m_values(count) {}
  void Set(int at, std::int16_t sel, std::string value = {});
  // The parameters, each chosen one pointing at its text.
  std::span<const vrt::CmdParam> Params();

 private:
  std::vector<vrt::CmdParam> m_params;
  std::vector<std::string> m_values;
};

// A number field's text as sent: empty as the given default, else its
// leading number.
std::string SPNumberText(const std::string& text, int empty);
// An integer at position j of a query row (signed or unsigned); false when
// the row holds none there.
bool SPRowInt(const vrt::RespRow& row, std::size_t j, int& out);

class CSPPropLCPg1 : public CSPPage {
 public:
  CSPPropLCPg1();
};
class CSPPropLRPg2 : public CSPPage {
 public:
  CSPPropLRPg2();
};
class CSPPropLSPg2 : public CSPPage {
 public:
  CSPPropLSPg2();
};
class CSPPropLSPg3 : public CSPPage {
 public:
  CSPPropLSPg3();
};
class CSPPropLRPg4 : public CSPPage {
 public:
  CSPPropLRPg4();
};
class CSPPropLCPg3 : public CSPPage {
 public:
  CSPPropLCPg3();
};

// What the server said of the pool: what Reset returns to and Apply
// compares with.
struct SPLoaded {
  std::string name, type, dc, cap, util, desc, by, when, next;
  std::string pctMig, inProg, amount, volume, reclInProg;
  int elapsed = -1;
  int reuse = 0, access = 0, coll = 1, scratch = 0, high = 90, low = 70, recl = 60, cache = 1, proc = 1;
  bool noLimit = true;
  std::string size = "1";
  int unit = -1;
};

class CSPPropDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CSPPropDlg(CWnd* pParent, const CVrtSPObj& row, int variant, int item, CVrtSPView* pView);

  int m_nVariant;  // 0 copy, 1 random-access primary, 2 sequential primary
  SPLoaded m_loaded;

  // The page of a class, or null when the form has none.
  CSPPage* PageOf(UINT tmpl) const;
  void ShowFilled();
  void OnReset() override;
  void OnPrint() override;
  // The help of the sheet's form.
  void OnHelp() override;
  DWORD HelpContext() const { return m_nVariant == 1 ? 0x20114 : (m_nVariant == 2 ? 0x20282 : 0x20283); }
  // The tab of a page class, or -1.
  int TabOf(UINT tmpl) const;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  void Fill(const vrt::RespRow& row);
  void FillPages();
  void UpdateRow();
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::unique_ptr<vrt::CVrtCallBack> m_pNextCB;
  int m_nItem;
  bool m_bRowChanged = false;
  // What the last Apply sent, for the row.
  int m_sentAccess = 0, m_sentColl = 1, m_sentCache = 1;
  std::string m_sentRecl, m_sentScratch, m_sentSize, m_sentNext, m_sentHigh, m_sentLow;
  int m_sentUnit = 0;
  bool m_sentNoLimit = true;
};

// Opens a row's sheet (the view's Open as Properties): null when its
// query failed (the sheet has said why).
CWnd* CreateSPPropDlg(CVrtSPView* view, const CVrtSPObj& row, int item);

class CVrtSPPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtSPPropPrtDlg(CSPPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CSPPropDlg* m_pOwner;
};
