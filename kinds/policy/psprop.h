// The policy set Properties sheet (one page; the set named "ACTIVE" is
// read-only) with its print, and the Add and Add Using sheets.
//
// Apply sends "UPDate Policyset" (number 1) and COMMIT (number 2, the last
// flag), then queries again and updates the row. Add sends "DEFine
// Policyset" and COMMIT; Add Using with copying sends "COPy POlicyset",
// "Update POlicyset" and COMMIT, numbered 1, 2, 3.
#pragma once

#include <memory>
#include <string>

#include "client/prtdlg.h"
#include "client/sheetbase.h"

class CVrtPSView;
class CVrtRow;
class CComboBox;

namespace psprop::ids {
// Properties (258) and its page (262).
inline constexpr UINT kPropDlg = 258, kPropPg = 262;
inline constexpr int kPropTab = 3532, kPropApply = 1002, kPropReset = 3533, kPropPrint = 3534, kPropHelp = 3535;
inline constexpr int kPgDomainLabel = 3536, kPgDomain = 3537, kPgSetLabel = 3538, kPgSet = 3539,
                     kPgDescLabel = 3540, kPgDesc = 3541, kPgMcLabel = 3542, kPgMc = 3543, kPgByLabel = 3544,
                     kPgBy = 3545, kPgWhenLabel = 3546, kPgWhen = 3547;
// Add (282, page 301) and Add Using (285, page 286).
inline constexpr UINT kAddDlg = 282, kAddPg = 301, kUsingDlg = 285, kUsingPg = 286;
inline constexpr int kAddTab = 3495, kAddHelp = 3496, kUsingTab = 3515, kUsingHelp = 3516;
inline constexpr int kAddDomain = 3501, kAddDomainLabel = 3502, kAddSet = 3498, kAddSetLabel = 3497,
                     kAddDesc = 3500, kAddDescLabel = 3499;
inline constexpr int kUsingDomain = 3522, kUsingDomainLabel = 3517, kUsingSet = 3520, kUsingSetLabel = 3518,
                     kUsingDesc = 3521, kUsingDescLabel = 3519, kUsingCopy = 3523;
// Strings.
inline constexpr UINT kStrPropSuffix = 150, kStrGeneral = 157, kStrAddCaption = 201, kStrAddTab = 202,
                      kStrUsingCaption = 208, kStrUsingTab = 209, kStrPrintSuffix = 501;
// Messages.
inline constexpr unsigned kMsgValueRefused = 8026, kTitleApply = 8947, kTitleAdd = 8956;
// The policy set whose values the server keeps for itself.
inline constexpr const char* kActiveSet = "ACTIVE";
}  // namespace psprop::ids

// ---- Properties -----------------------------------------------------------------

class CPSPropPg1 : public CVrtSheetPage {
 public:
  CPSPropPg1();
  std::string m_strDomain, m_strSet, m_strDesc, m_strMgmtClass, m_strUpdatedBy, m_strUpdated;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPSPropDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CPSPropDlg(CWnd* pParent, const std::string& domain, const std::string& set, int item, CVrtPSView* pView);

  CPSPropPg1* Pg1() const { return static_cast<CPSPropPg1*>(Page(0)); }
  const std::string& Domain() const { return m_strDomain; }
  const std::string& Set() const { return m_strSet; }
  // Whether the sheet shows the set that only the server changes.
  bool ReadOnly() const { return m_strSet == psprop::ids::kActiveSet; }

  void ShowFilled();
  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  // The list's row of this set takes the page's class (and, with desc, the
  // description as sent).
  void UpdateRow(const std::string* desc);
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::string m_strDomain, m_strSet;
  int m_nItem;
  std::string m_strSentDesc;
};

class CVrtPSPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtPSPropPrtDlg(CPSPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CPSPropDlg* m_pOwner;
  std::string m_strTitle;
};

// ---- Add and Add Using ---------------------------------------------------------------

class CPSAddPg1 : public CVrtSheetPage {
 public:
  CPSAddPg1();
  CComboBox* Domains() const;
  std::string m_strDomain;  // the entry the opener selects (empty: the first)
  std::string m_strSet, m_strLastSet, m_strDesc;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPSAddUsingPg1 : public CVrtSheetPage {
 public:
  CPSAddUsingPg1();
  std::string m_strDomain, m_strSet, m_strLastSet, m_strDesc;
  int m_bCopy = 1;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// What the two Add sheets share: the list window's other dialogs, the
// failure title, and a success refreshing the list and closing the sheet.
class CPSAddBase : public CVrtAddSheetDlg {
 public:
  CPSAddBase(UINT tmpl, const std::string& name, CVrtPSView* pView, int tab, int help);
  ~CPSAddBase() override;

 protected:
  unsigned ApplyFailureTitle() const override { return psprop::ids::kTitleAdd; }
  // Sends the definition (or the copy's update) of set in domain with the
  // description: a refused value points at the description field.
  ApplyResult SendDefinition(CVrtCmdSequence& seq, const std::string& head, const char* keyword, CWnd* descField,
                             const std::string& desc);
};

class CPSAddDlg : public CPSAddBase {
 public:
  CPSAddDlg(CWnd* pParent, CVrtPSView* pView);
  CPSAddPg1* Pg() const { return static_cast<CPSAddPg1*>(Page(0)); }
  void ShowFilled();
  void OnOK() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;

 private:
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::string m_strDomainSent;
};

class CPSAddUsingDlg : public CPSAddBase {
 public:
  CPSAddUsingDlg(CWnd* pParent, const std::string& domain, const std::string& set, int item, CVrtPSView* pView);
  CPSAddUsingPg1* Pg() const { return static_cast<CPSAddUsingPg1*>(Page(0)); }
  const std::string& ModelSet() const { return m_strModelSet; }
  void ShowFilled();
  void OnOK() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;

 private:
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::string m_strModelDomain, m_strModelSet;
  int m_nItem;
};

// The list window's hooks: Properties of a row; Add (one Add Using per
// selected row, else one Add).
CWnd* CreatePSPropDlg(CVrtPSView* view, CVrtRow& row, int item);
void OpenPSAddDlgs(CVrtPSView* view);
