// The schedule add windows, client (backup/archive) and administrative
// command twins in one class: a new schedule, empty with the defaults and
// the server's time as its start, or prefilled from a selected schedule
// (the model). Add sends the whole schedule as one define (a client
// schedule's nodes follow in association batches) closed by "COMMIT"; a
// refusal undoes the whole Add and keeps the window open with the user's
// input, so a second Add sends it all again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/sheetbase.h"
#include "kinds/sched/schedtiming.h"

class CVrtSchedView;
class CCSBASPropPg2;

namespace schedadd::ids {
inline constexpr int kAddOk = 1, kAddCancel = 2;
// Client schedule add window 309, its pages 155 and 157 (timing 159).
inline constexpr UINT kBasAddDlg = 309, kBasAddPg1 = 155, kBasAddPg2 = 157;
inline constexpr int kBasAddTab = 1568, kBasAddHelp = 1567;
inline constexpr int kBasAddPd = 1573, kBasAddName = 1574, kBasAddDesc = 1575, kBasAddNodes = 1577,
                     kBasAddAddNodes = 1578, kBasAddDelNode = 1579;
inline constexpr int kBasAddOptions = 1583, kBasAddObjects = 1584, kBasAddAction = 1585;
// Administrative command schedule add window 342, its page 138 (timing 140).
inline constexpr UINT kAcsAddDlg = 342, kAcsAddPg1 = 138;
inline constexpr int kAcsAddTab = 1288, kAcsAddHelp = 1289, kAcsAddOk = kAddOk, kAcsAddCancel = kAddCancel;
inline constexpr int kAcsAddName = 1293, kAcsAddDesc = 1294, kAcsAddCmd = 1295, kAcsAddYes = 1296, kAcsAddNo = 1297;
}  // namespace schedadd::ids

class CCSBASAddPg1 : public CVrtSheetPage {
 public:
  CCSBASAddPg1();
  std::string m_strDesc, m_strSched, m_strPd;
  std::vector<std::string> m_nodes, m_domains;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateButtons();
};

class CCSACSAddPg1 : public CVrtSheetPage {
 public:
  CCSACSAddPg1();
  std::string m_strCmd, m_strDesc, m_strSched;
  int m_nActive = -1;  // 0 Yes, 1 No, -1 none chosen
  void DoDataExchange(CDataExchange* pDX) override;
};

class CSchedAddDlg : public CVrtSheetDlg {
 public:
  // model: the selected schedule's domain (client) and name; none for an
  // empty add.
  CSchedAddDlg(const std::optional<std::pair<std::string, std::string>>& model, int item, CVrtSchedView* pView);
  ~CSchedAddDlg() override;

  bool m_bClient;
  std::optional<std::pair<std::string, std::string>> m_model;
  int m_nItem;

  CCSBASAddPg1* BasPg1() const { return m_bClient ? static_cast<CCSBASAddPg1*>(Page(0)) : nullptr; }
  CCSBASPropPg2* BasPg2() const;
  CCSACSAddPg1* AcsPg1() const { return m_bClient ? nullptr : static_cast<CCSACSAddPg1*>(Page(0)); }
  vrt::sched::CSchedTimingPg* TimingPg() const {
    return static_cast<vrt::sched::CSchedTimingPg*>(Page(m_bClient ? 2 : 1));
  }
  std::string ShownName() const;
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
  void FillRow(const vrt::RespRow& row);
  std::unique_ptr<CVrtSheetRowCB> m_pCB, m_pAssCB, m_pPDCB;
};

using CCSBASAddDlg = CSchedAddDlg;
using CCSACSAddDlg = CSchedAddDlg;

// The list's Add: one window per selected schedule, or one empty window.
void OpenSchedAddDlgs(CVrtSchedView* pView);
// Templates and strings of the add windows.
void RegisterSchedAddResources();
