// The node Export and Import dialogs: tabbed, modeless dialogs of the nodes
// window that start server processes moving node definitions (and their
// file data) to or from volumes of a device class. Both fill their
// device-class list from the server when they open and register in the
// nodes document's other dialogs while open.
//
// Export sends the node list in pieces, one "Export Node" command per piece,
// as one numbered sequence; a piece leaves the list only once the sequence
// carrying it succeeded, so a press after a failure sends the names that
// were not exported. Import sends one "Import Node" command, measured first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/expimp.h"
#include "client/sheetbase.h"
#include "platform/combobox.h"
#include "platform/tabctrl.h"

class CVrtNodeView;

namespace nodexfer::ids {
// Export (215) and its pages.
inline constexpr UINT kExportDlg = 215, kExportPg1 = 113, kExportPg2 = 114;
inline constexpr int kExportTab = 3308, kExportHelp = 3309;
inline constexpr int kExFsLabel = 3319, kExFsEdit = 3320;
inline constexpr int kExPreview = 3321, kExDevLabel = 3322, kExDevList = 3323, kExVolLabel = 3324,
                     kExVolEdit = 3325, kExScratch = 3326, kExGroup = 3327;
inline constexpr int kExRadios[] = {3310, 3312, 3313, 3314, 3315, 3316, 3317};
// Import (214) and its pages.
inline constexpr UINT kImportDlg = 214, kImportPg1 = 115, kImportPg2 = 116, kImportPg3 = 117;
inline constexpr int kImportTab = 3328, kImportHelp = 3329;
inline constexpr int kImNodes = 3332, kImDomains = 3333;
inline constexpr int kImFsLabel = 3336, kImFsEdit = 3337, kImAdjust = 3334, kImReplace = 3335;
inline constexpr int kImDevList = 3349, kImVolEdit = 3351, kImPreview = 3352;
inline constexpr int kImRadios[] = {3344, 3343, 3342, 3341, 3340, 3339, 3338};
// Tab labels.
inline constexpr UINT kStrExTypeOfData = 304, kStrExDestination = 591;
inline constexpr UINT kStrImGeneral = 305, kStrImTypeOfData = 306, kStrImSource = 307;
// Title messages of the two dialogs' displays.
inline constexpr unsigned kTitleExport = 8883, kTitleImport = 8880;
inline constexpr UINT kBigIcon = 600;
}  // namespace nodexfer::ids

using CNodeXferPage = CVrtSheetPage;

namespace nodexfer {
// The text without leading and trailing white space.
std::string Trimmed(const std::string& s);
}  // namespace nodexfer

// The "Type of data" page both dialogs share: seven FileData radio buttons
// and the file-space names, which (with the adjust-dates check of the
// import) only a data choice other than "Node definitions only" enables.
class CNodeDataPage : public CNodeXferPage {
 public:
  CNodeDataPage(UINT tmpl, const int (&radios)[7], int fsLabel, int fsEdit, int adjust);

  int m_nRadio = -1;
  std::string m_strFsNames;  // at most 1024 characters

  // The FileData selector of the chosen radio button (None for any other).
  std::uint16_t FileData() const { return vrt::FileDataSelector(m_nRadio); }
  bool NodeDefinitionsOnly() const { return FileData() == 1; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void EnableData(bool on);
  const int (&m_radios)[7];
  int m_fsLabel, m_fsEdit, m_adjust;
};

// What the two dialogs share: the pages in a tab control, the device-class
// query at opening, registration in the document's other dialogs, and the
// refusals that show the page of the field at fault.
class CNodeXferDlg : public CVrtSheetDlg {
 public:
  CNodeXferDlg(UINT tmpl, CVrtNodeView* pView, int tab, int help, unsigned failTitle);

  // The selected device class, or empty.
  std::string DevClassText();

 protected:
  bool RegistersEntry() const override { return false; }
  ApplyResult BuildAndSend(CVrtCmdSequence&) override { return ApplyResult::Stopped; }
  short serverCmd() override;
  unsigned FirstQueryTitle() const override { return m_failTitle; }
  virtual CComboBox& DevClassList() = 0;

  // Records message num, shows page tab with focus on the control and
  // gives 8 (the press then ends with Refused).
  short Refuse(unsigned num, int tab, CWnd* focus);
  // The failure end: the recorded messages under the dialog's title, the
  // dialog on top, the field at fault (if any) focused again.
  void Refused();
  // Sends one template expansion's parameters through their values.
  void SetParam(std::size_t i, std::int16_t sel, std::string value = {});

  unsigned m_failTitle;
  CWnd* m_pFocusAfter = nullptr;
  std::array<std::string, 9> m_values;
  std::array<vrt::CmdParam, 9> m_params{};
};

// ---- Export --------------------------------------------------------------------

class CNodeExportPg2 : public CNodeXferPage {
 public:
  CNodeExportPg2();
  CComboBox m_devClass;
  std::string m_strVolNames;  // at most 1024 characters
  int m_bPreview = 0;
  int m_bScratch = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPreview();
};

class CNodeExportDlg : public CNodeXferDlg {
 public:
  CNodeExportDlg(CWnd* pParent, CVrtNodeView* pView);

  CNodeDataPage* Pg1() const { return static_cast<CNodeDataPage*>(Page(0)); }
  CNodeExportPg2* Pg2() const { return static_cast<CNodeExportPg2*>(Page(1)); }

  // The node names to export, joined by ",".
  void SetNodeList(const std::string& names) { m_nodes = vrt::NameListCutter(names); }
  std::string NodeList() const { return m_nodes.Rest(); }
  // Characters of a command that are not node names, as the last press
  // counted them, and what that leaves for the names.
  int Reserve() const { return m_nReserve; }
  int Room() const { return m_nReserve < 1500 ? 1500 - m_nReserve : 0; }

  void OnOK() override;

 protected:
  void CreatePages() override;
  CComboBox& DevClassList() override { return Pg2()->m_devClass; }

 private:
  short NoExOkCriteria();
  vrt::NameListCutter m_nodes;
  int m_nReserve = 150;
};

// ---- Import --------------------------------------------------------------------

class CNodeImportPg1 : public CNodeXferPage {
 public:
  CNodeImportPg1();
  std::string m_strLastNodes = "*", m_strLastDomains = "*";
  std::string m_strNodes = "*";    // at most 1024 characters
  std::string m_strDomains = "*";  // at most 1024 characters
  void DoDataExchange(CDataExchange* pDX) override;
};

class CNodeImportPg2 : public CNodeDataPage {
 public:
  CNodeImportPg2();
  int m_bAdjust = 0;
  int m_bReplace = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CNodeImportPg3 : public CNodeXferPage {
 public:
  CNodeImportPg3() : CNodeXferPage(nodexfer::ids::kImportPg3) {}
  CComboBox m_devClass;
  std::string m_strVolNames;  // at most 1024 characters
  int m_bPreview = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CNodeImportDlg : public CNodeXferDlg {
 public:
  CNodeImportDlg(CWnd* pParent, CVrtNodeView* pView);

  CNodeImportPg1* Pg1() const { return static_cast<CNodeImportPg1*>(Page(0)); }
  CNodeImportPg2* Pg2() const { return static_cast<CNodeImportPg2*>(Page(1)); }
  CNodeImportPg3* Pg3() const { return static_cast<CNodeImportPg3*>(Page(2)); }

  void OnOK() override;

 protected:
  void CreatePages() override;
  CComboBox& DevClassList() override { return Pg3()->m_devClass; }

 private:
  short NoImOkCriteria();
};

// Registers the dialogs' templates and strings.
void RegisterNodeExpImpResources();
// The nodes window's Export and Import commands.
void OpenNodeExportDlg(CVrtNodeView* view);
void OpenNodeImportDlg(CVrtNodeView* view);
