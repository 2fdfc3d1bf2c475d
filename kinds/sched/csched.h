// The central scheduler window, held by the component tree: the server's
// scheduling modes and limits on three pages. Apply sends the Set commands
// as one numbered sequence closed by COMMIT; the values the server last
// reported (or took) are remembered beside the edited ones, and only a
// difference from them counts as a change.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "client/treesheet.h"
#include "platform/spin.h"

namespace csched::ids {
inline constexpr UINT kDlg = 343, kPg1 = 135, kPg2 = 137, kPg3 = 335;
inline constexpr int kTab = 1670, kApply = 1002, kReset = 1671, kPrint = 1672, kHelp = 1673;
inline constexpr int kAny = 1674, kPolling = 1675, kPrompted = 1676, kModeBox = 1677;
inline constexpr int kMaxSess = 1682, kMaxSessLabel = 1678, kMaxSessSpin = 1686;
inline constexpr int kRetention = 1683, kRetentionLabel = 1679;
inline constexpr int kRandom = 1684, kRandomLabel = 1680, kRandomPct = 1689, kRandomSpin = 1687;
inline constexpr int kQpUse = 1690, kQpOverride = 1691, kQpBox = 1694, kHoursLabel = 1692, kHours = 1693;
inline constexpr int kRtUse = 1696, kRtOverride = 1697, kRtBox = 1695, kTimesLabel = 1698, kTimes = 1699;
inline constexpr int kRpUse = 1700, kRpOverride = 1701, kRpBox = 1704, kMinutesLabel = 1702, kMinutes = 1703;
}  // namespace csched::ids

class CCSPropDlg;

// Values of the window: mode (0 Any, 1 Client polling, 2 Server prompted,
// -1 none), maximum sessions, event retention, randomization, and per
// client option a choice (0 client defined, 1 override, -1 none) with its
// number.
struct CSValues {
  int mode = -1, maxSessions = 0, retention = 0, randomize = 0;
  int queryChoice = -1, hours = 1;
  int retryChoice = -1, times = 0;
  int periodChoice = -1, minutes = 1;
  bool operator==(const CSValues&) const = default;
};

class CCSPropPg1 : public CVrtSheetPage {
 public:
  explicit CCSPropPg1(CCSPropDlg* owner);
  CCSPropDlg* m_pOwner;
  CSpinButtonCtrl m_spinRandom, m_spinMaxSess;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL SetCspr1Rb();
};

class CCSPropPg2 : public CVrtSheetPage {
 public:
  explicit CCSPropPg2(CCSPropDlg* owner);
  CCSPropDlg* m_pOwner;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL SetCspr2Rb();
};

class CCSPropPg3 : public CVrtSheetPage {
 public:
  explicit CCSPropPg3(CCSPropDlg* owner);
  CCSPropDlg* m_pOwner;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL SetCspr3Rb();
};

class CCSPropDlg : public CVrtTreeSheet {
 public:
  explicit CCSPropDlg(CWnd** holder);
  ~CCSPropDlg() override;

  CCSPropPg1* Pg1() const { return static_cast<CCSPropPg1*>(Page(0)); }
  CCSPropPg2* Pg2() const { return static_cast<CCSPropPg2*>(Page(1)); }
  CCSPropPg3* Pg3() const { return static_cast<CCSPropPg3*>(Page(2)); }

  CSValues m_cur;  // what the pages hold
  CSValues m_rem;  // what the server last reported or took

  // The values as the controls show them now, read without validation.
  CSValues FromControls() const;
  // Whether the shown values differ from the remembered ones.
  bool Changed() const { return !(FromControls() == m_rem); }
  // The Set commands of an Apply, in sending order, for these values.
  static bool BuildCommands(const CSValues& v, std::vector<std::string>& out);

  void ShowFilled() override;
  void OnApply() override;
  void OnReset() override;
  std::string PrintCaption() const override;
  void PrintTo(FILE* file) override;
  void OnClose() override;
  void RunRules();

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override { m_rem = m_cur; }
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  void Fill(const vrt::RespRow& row);
  std::unique_ptr<CVrtSheetRowCB> m_pCB;
};

// Registers the window's resources and the tree's maker of the window.
void RegisterCSchedKind();
