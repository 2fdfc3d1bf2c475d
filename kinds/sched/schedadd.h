// The administrative command schedule add window: a new schedule, empty
// with the defaults and the server's time as its start, or prefilled from
// a selected schedule (the model). Add sends the whole schedule as one
// define closed by "COMMIT"; a refusal keeps the window open with the
// user's input.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/sheetbase.h"
#include "kinds/sched/schedtiming.h"

class CVrtSchedView;

namespace schedadd::ids {
inline constexpr UINT kAcsAddDlg = 342, kAcsAddPg1 = 138;
inline constexpr int kAcsAddTab = 1288, kAcsAddHelp = 1289, kAcsAddOk = 1, kAcsAddCancel = 2;
inline constexpr int kAcsAddName = 1293, kAcsAddDesc = 1294, kAcsAddCmd = 1295, kAcsAddYes = 1296, kAcsAddNo = 1297;
}  // namespace schedadd::ids

class CCSACSAddPg1 : public CVrtSheetPage {
 public:
  CCSACSAddPg1();
  std::string m_strCmd, m_strDesc, m_strSched;
  int m_nActive = -1;  // 0 Yes, 1 No, -1 none chosen
  void DoDataExchange(CDataExchange* pDX) override;
};

class CCSACSAddDlg : public CVrtSheetDlg {
 public:
  CCSACSAddDlg(const std::optional<std::string>& model, int item, CVrtSchedView* pView);
  ~CCSACSAddDlg() override;

  std::optional<std::string> m_model;
  int m_nItem;

  CCSACSAddPg1* Pg1() const { return static_cast<CCSACSAddPg1*>(Page(0)); }
  vrt::sched::CSchedTimingPg* TimingPg() const { return static_cast<vrt::sched::CSchedTimingPg*>(Page(1)); }
  // The define command of the values as they stand.
  std::int16_t BuildDefine(std::string& cmd) const;
  void ShowFilled();

  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;
  bool RegistersEntry() const override { return false; }
  unsigned ApplyFailureTitle() const override { return 8956; }

 private:
  std::unique_ptr<CVrtSheetRowCB> m_pCB;
};

// The list's Add: one window per selected schedule, or one empty window.
void OpenSchedAddDlgs(CVrtSchedView* pView);
// Templates and strings of the add window.
void RegisterSchedAddResources();
