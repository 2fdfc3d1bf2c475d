// The modeless Backup and Restore dialogs of a storage pool, one per
// selected pool. Each asks for the pools its lists offer while it is made
// (no copy pool at all asks message 8081: Continue opens the dialog with an
// empty list, Cancel closes it), sends its one command and reports the
// server process it started.
#pragma once

#include <memory>
#include <string>

#include "client/conv.h"
#include "client/helpmap.h"

class CVrtSPView;
class CVrtListView;
class CComboBox;

// What the pool and volume operation dialogs share: the pool (or volume)
// they work on, the maximum-processes field with its spin (1..999, typing
// checked), the lists filled while the dialog is made, the list window's
// other dialogs, and the command sent alone with its process notice.
class CSPOpDlg : public CVrtHelpDialog {
 public:
  CSPOpDlg(UINT tmpl, const std::string& name, int item, CVrtListView* pView, int procEdit, int procSpin,
           int helpButton);
  ~CSPOpDlg() override;

  std::string m_strName;
  int m_nMaxProcess = 1;
  std::string m_strLastProcess = "1";
  // 0, or the code of the failed preparation (the dialog has said why).
  std::uint16_t m_nQueryResult = 0;
  int m_bShowErrors = 1;
  int m_bArmed = 0;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  CComboBox* Combo(int id) const;
  // The list's chosen text, or empty.
  std::string Chosen(int id) const;

 protected:
  // Makes the window (hidden) and runs the queries.
  void CreateOp(UINT tmpl);
  virtual std::uint16_t serverCmd() = 0;
  // Fills a list with the pools of a type (2 primary, 3 copy); none of
  // type copy asks message 8081.
  std::uint16_t QueryPools(const char* method, std::int16_t type, int list);
  // The maximum processes as sent: an empty field counts as 1 (and shows 1).
  std::string MaxProcess();
  // Sends cmd alone; success reports the started process under title and
  // closes; failure shows the messages under title and stays.
  void SendOp(const char* method, const std::string& cmd, unsigned title);
  void PostNcDestroy() override;

  CVrtListView* m_pView;
  int m_nItem;
  int m_procEdit, m_procSpin;

 private:
  bool m_bDeleting = false;
};

class CSPBackupDlg : public CSPOpDlg {
 public:
  enum { IDD = 241 };
  static constexpr int kPreviewNo = 3810, kPreviewYes = 3811, kProc = 3813, kProcSpin = 3814, kName = 3817,
                       kHelpButton = 3818, kCopyPool = 3819;
  static constexpr unsigned kTitle = 8847;

  CSPBackupDlg(CWnd* pParent, const std::string& name, int item, CVrtSPView* pView);
  int m_nPreview = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 protected:
  std::uint16_t serverCmd() override;
};

class CSPRestoreDlg : public CSPOpDlg {
 public:
  CSPRestoreDlg(CWnd* pParent, const std::string& name, int item, CVrtSPView* pView);
  static constexpr unsigned kTitle = 8846;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 protected:
  std::uint16_t serverCmd() override;
};

// Opens and shows the dialog of a selected pool (nothing when its
// preparation failed or the user cancelled).
CSPBackupDlg* OpenSPBackupDlg(CVrtSPView* view, const std::string& pool, int item);
CSPRestoreDlg* OpenSPRestoreDlg(CVrtSPView* view, const std::string& pool, int item);
