// The management class Properties sheet (General and Migration) with its
// print, and the Add and Add Using sheets, each with the one Migration page
// (mcmig.h).
//
// Apply sends "UPDate MG" with the keywords of every changed page (number
// 1) and COMMIT (number 2, the last flag). Add sends "DEFine MGmtclass" and
// COMMIT; Add Using with copying sends "COPy MGmtclass", "Update
// MGmtclass" and COMMIT, numbered 1, 2, 3.
#pragma once

#include <memory>
#include <string>

#include "client/prtdlg.h"
#include "client/sheetbase.h"
#include "kinds/policy/mcmig.h"

class CVrtMCView;
class CVrtRow;
class CComboBox;

namespace mcprop::ids {
// Properties (259, pages 266 and 273).
inline constexpr UINT kPropDlg = 259, kPropPg = 266;
inline constexpr int kPropTab = 3257, kPropApply = 1002, kPropReset = 3258, kPropPrint = 3259, kPropHelp = 3260;
inline constexpr int kPgDomainLabel = 3261, kPgDomain = 3262, kPgSetLabel = 3263, kPgSet = 3264,
                     kPgClassLabel = 3265, kPgClass = 3266, kPgDescLabel = 3267, kPgDesc = 3268,
                     kPgDefaultLabel = 3269, kPgDefault = 3270, kPgByLabel = 3271, kPgWhenLabel = 3272,
                     kPgWhen = 3273, kPgBy = 3274;
// Add (283, pages 299 and 281).
inline constexpr UINT kAddDlg = 283, kAddPg = 299;
inline constexpr int kAddTab = 3205, kAddHelp = 3206, kAddDomain = 3211, kAddDomainLabel = 3212, kAddSet = 3210,
                     kAddSetLabel = 3207, kAddName = 3213, kAddNameLabel = 3208, kAddDesc = 3214,
                     kAddDescLabel = 3209;
// Add Using (287, pages 288 and 289).
inline constexpr UINT kUsingDlg = 287, kUsingPg = 288;
inline constexpr int kUsingTab = 3227, kUsingHelp = 3228, kUsingDomain = 3235, kUsingDomainLabel = 3229,
                     kUsingSet = 3236, kUsingSetLabel = 3230, kUsingName = 3233, kUsingNameLabel = 3231,
                     kUsingDesc = 3234, kUsingDescLabel = 3232, kUsingCopy = 3237;
// Strings.
inline constexpr UINT kStrPropSuffix = 151, kStrPropGeneral = 575, kStrPropMigration = 159, kStrAddCaption = 203,
                      kStrAddGeneral = 204, kStrAddMigration = 205, kStrUsingCaption = 210, kStrUsingGeneral = 211,
                      kStrUsingMigration = 212, kStrPrintSuffix = 501;
inline constexpr unsigned kMsgValueRefused = 8026, kTitleApply = 8947, kTitleAdd = 8956;
// The server capability that says it manages space.
inline constexpr int kCapSpaceMgmt = 2;
}  // namespace mcprop::ids

// ---- Properties -----------------------------------------------------------------

class CMCPropPg1 : public CVrtSheetPage {
 public:
  CMCPropPg1();
  std::string m_strDomain, m_strSet, m_strClass, m_strDesc, m_strDefault, m_strUpdatedBy, m_strUpdated;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CMCPropDlg : public CVrtSheetDlg {
 public:
  CMCPropDlg(CWnd* pParent, const std::string& domain, const std::string& set, const std::string& mc, int item,
             CVrtMCView* pView);

  CMCPropPg1* Pg1() const { return static_cast<CMCPropPg1*>(Page(0)); }
  CMCMigPage* Pg2() const { return static_cast<CMCMigPage*>(Page(1)); }

  void ShowFilled();
  void OnReset() override;
  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::unique_ptr<vrt::CVrtCallBack> m_pPoolCB;
  std::string m_strDomain, m_strSet, m_strClass;
  int m_nItem;
};

class CVrtMCPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtMCPropPrtDlg(CMCPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CMCPropDlg* m_pOwner;
  std::string m_strTitle;
};

// ---- Add and Add Using ---------------------------------------------------------------

class CMCAddPg1 : public CVrtSheetPage {
 public:
  CMCAddPg1();
  CComboBox* Domains() const;
  CComboBox* Sets() const;
  std::string m_strName, m_strLastName, m_strDesc;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CMCAddUsingPg1 : public CVrtSheetPage {
 public:
  CMCAddUsingPg1();
  std::string m_strDomain, m_strSet, m_strName, m_strLastName, m_strModel, m_strDesc;
  int m_bCopy = 1;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// What the two Add sheets share: the list window's other dialogs, the
// failure title, the checks of the required fields and the definition.
class CMCAddBase : public CVrtAddSheetDlg {
 public:
  CMCAddBase(UINT tmpl, const std::string& name, CVrtMCView* pView, int tab, int help);
  ~CMCAddBase() override;
  CMCMigPage* Pg2() const { return static_cast<CMCMigPage*>(Page(1)); }

 protected:
  unsigned ApplyFailureTitle() const override { return mcprop::ids::kTitleAdd; }
  // The head's definition with the description and, when the server
  // manages space, the Migration page's settings; a refused value points
  // at the description field.
  ApplyResult SendDefinition(CVrtCmdSequence& seq, std::string cmd, CWnd* descField, const std::string& desc,
                             const char* method);
  std::unique_ptr<vrt::CVrtCallBack> m_pPoolCB;
};

class CMCAddDlg : public CMCAddBase {
 public:
  CMCAddDlg(CWnd* pParent, CVrtMCView* pView);
  CMCAddPg1* Pg1() const { return static_cast<CMCAddPg1*>(Page(0)); }
  void ShowFilled();
  void OnOK() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;

 private:
  std::unique_ptr<vrt::CVrtCallBack> m_pDomainCB, m_pSetCB;
  std::string m_strDomainSent, m_strSetSent;
};

class CMCAddUsingDlg : public CMCAddBase {
 public:
  CMCAddUsingDlg(CWnd* pParent, const std::string& domain, const std::string& set, const std::string& mc, int item,
                 CVrtMCView* pView);
  CMCAddUsingPg1* Pg1() const { return static_cast<CMCAddUsingPg1*>(Page(0)); }
  void ShowFilled();
  void OnOK() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;

 private:
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::string m_strModelDomain, m_strModelSet, m_strModelClass;
  int m_nItem;
};

// The list window's hooks: Properties of a row; Add (one Add Using per
// selected row, else one Add).
CWnd* CreateMCPropDlg(CVrtMCView* view, CVrtRow& row, int item);
void OpenMCAddDlgs(CVrtMCView* view);
