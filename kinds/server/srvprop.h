// The server window, held by the component tree: the server's general
// settings on two pages, Apply of the six Set commands and COMMIT as one
// numbered sequence, Disable, Enable and Halt with their questions, and the
// device configuration backup, export and import dialogs it opens.
#pragma once

#include <memory>
#include <string>

#include "client/treesheet.h"

namespace srvprop::ids {
inline constexpr UINT kDlg = 328, kMenu = 200, kPg1 = 218, kPg2 = 219, kBackupDevDlg = 224;
inline constexpr int kTab = 3724, kApply = 1002, kReset = 3725, kPrint = 3726, kHelp = 3727;
inline constexpr int kName = 3736, kNameLabel = 3728, kAccounting = 3729, kAuthentication = 3730, kOpen = 3733,
                     kRegBox = 3734, kClosed = 3735, kPwExp = 3738, kRetention = 3737;
inline constexpr int kAvail = 3745, kInstalled = 3746, kRestarted = 3747, kAvailLabel = 3742,
                     kInstalledLabel = 3743, kRestartedLabel = 3744;
inline constexpr int kDevFiles = 3684, kDevOk = 3960, kDevCancel = 3961, kDevHelp = 3962;
inline constexpr UINT kCmdDisable = 33102, kCmdEnable = 33104, kCmdHalt = 33106, kCmdImport = 33110,
                      kCmdExport = 33112, kCmdBackupDev = 33114, kCmdRefresh = 33116;
}  // namespace srvprop::ids

class CSEPropDlg;

class CSEPropPg1 : public CVrtSheetPage {
 public:
  CSEPropPg1();
  std::string m_strLastName, m_strLastPwExp, m_strLastRetention;
  std::string m_strName;
  int m_bAccounting = 0;
  int m_bAuthentication = 0;
  int m_nRegistration = 0;  // 0 Open, 1 Closed
  int m_nPwExp = 1;
  int m_nRetention = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CSEPropPg2 : public CVrtSheetPage {
 public:
  CSEPropPg2();
  std::string m_strAvail, m_strInstalled, m_strRestarted;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The device configuration backup: one command, with file names only when
// one plain name is given.
class CSEBackupDevDlg : public CVrtHelpDialog {
 public:
  explicit CSEBackupDevDlg(CSEPropDlg* owner);
  std::string m_strFiles = "*";
  std::string m_strLast;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }
  // The command the file names give.
  static std::string Command(const std::string& files);

 private:
  CSEPropDlg* m_pOwner;
};

class CSEPropDlg : public CVrtTreeSheet {
 public:
  explicit CSEPropDlg(CWnd** holder);
  ~CSEPropDlg() override;

  CSEPropPg1* Pg1() const { return static_cast<CSEPropPg1*>(Page(0)); }
  CSEPropPg2* Pg2() const { return static_cast<CSEPropPg2*>(Page(1)); }

  // The open child dialogs, owned by this window: they go before it does,
  // and each clears its reference when it goes.
  CWnd* m_pBackupDevDlg = nullptr;
  CWnd* m_pExportDlg = nullptr;
  CWnd* m_pImportDlg = nullptr;

  void ShowFilled() override;
  void OnRefresh() override;
  void OnApply() override;
  void OnReset() override;
  std::string PrintCaption() const override;
  void PrintTo(FILE* file) override;
  void OnClose() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  void FillFromRow(const vrt::RespRow& row);
  void OnDisable();
  void OnEnable();
  void OnHalt();
  // Asks 8055 when page 1 holds unapplied changes: false when declined.
  bool GoOnDespiteChanges(unsigned title);
  void SendSimple(const char* cmd, unsigned title);
  template <class Dlg>
  void OpenChild(CWnd*& ref);
  std::unique_ptr<CVrtSheetRowCB> m_pCB;
};

// Registers the resources of the server window and its dialogs and the
// tree's maker of the window.
void RegisterSrvPropKind();
