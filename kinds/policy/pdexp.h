// The policy domains window's modal Export and Import dialogs: each fills
// its device-class list when it opens, checks its fields, builds one
// "Export Policy" or "Import Policy", measures it and sends it alone, then
// reports the process the server started.
#pragma once

#include <span>
#include <string>

#include "client/cmdtmpl.h"

#include "client/helpmap.h"

class CVrtPDView;
class CComboBox;

namespace pdexp::ids {
inline constexpr UINT kExportDlg = 322, kImportDlg = 323;
inline constexpr int kExPreview = 3431, kExGroup = 3432, kExDevLabel = 3433, kExDev = 3434, kExVolLabel = 3435,
                     kExVol = 3436, kExScratch = 3437, kExHelp = 3438;
inline constexpr int kImDomLabel = 3447, kImDomains = 3448, kImGroup = 3446, kImDevLabel = 3442, kImDev = 3444,
                     kImVolLabel = 3443, kImVol = 3445, kImReplace = 3439, kImPreview = 3441, kImHelp = 3440;
inline constexpr unsigned kTitleExport = 8870, kTitleExportProc = 8871, kTitleImport = 8867, kTitleImportProc = 8868;
inline constexpr unsigned kMsgExportTooLong = 8059, kMsgImportTooLong = 8060;
}  // namespace pdexp::ids

// What both share: the device-class list, the refusals with the focus on
// the field, and the sending of the one measured command.
class CPDXferDlg : public CVrtHelpDialog {
 public:
  CPDXferDlg(UINT tmpl, int helpButton, int devList, CVrtPDView* pView);

  CComboBox* DevClassList() const;
  // The chosen device class, or empty.
  std::string DevClassText() const;
  // The device-class query into the list ("DISK" is never offered): 0, or 8.
  short serverCmd();
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }

 protected:
  // The framework's set-up, then the query (its failure shown: the list
  // stays empty).
  BOOL InitWithClasses();
  // Records num and focuses the field: the press has failed.
  void Refuse(unsigned num, int focusId);
  // Expands, measures (tooLong and the excess when over the limit) and
  // sends the command; reports its process under procTitle. True on
  // success; else the messages are shown under failTitle and the dialog stays.
  bool SendOne(const char* method, const char* tmpl, std::span<const vrt::CmdParam> params, unsigned tooLong,
               unsigned procTitle, unsigned failTitle);
  void Failed(unsigned title);

  CVrtPDView* m_pView;
  int m_devList;
};

class CPDExportDlg : public CPDXferDlg {
 public:
  explicit CPDExportDlg(CVrtPDView* pView);
  int m_bScratch = 1;
  int m_bPreview = 0;
  std::string m_strVolNames, m_strLastVolNames;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void EnableDestination(bool on);
};

class CPDImportDlg : public CPDXferDlg {
 public:
  explicit CPDImportDlg(CVrtPDView* pView);
  std::string m_strDomains = "*", m_strLastDomains = "*";
  std::string m_strVolNames, m_strLastVolNames;
  int m_bReplace = 0;
  int m_bPreview = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
