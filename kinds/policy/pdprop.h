// The policy domain Properties sheet (three pages: general, retention,
// assigned nodes) with its print, and the Add and Add Using sheets.
//
// Apply sends one "UPDate Domain" with the keywords of every changed page
// (number 1) and COMMIT (number 2, the last flag), then queries again and
// updates the row. Add sends "DEFine DOmain" and COMMIT; Add Using with
// copying sends "COPy DOmain", "Update Domain" and COMMIT, numbered 1, 2, 3.
#pragma once

#include <memory>
#include <string>

#include "client/prtdlg.h"
#include "client/sheetbase.h"

class CVrtPDView;
class CVrtRow;
class CListBox;

namespace pdprop::ids {
// Properties (257) and its pages.
inline constexpr UINT kPropDlg = 257, kPg1 = 265, kPg2 = 272, kPg3 = 271;
inline constexpr int kPropTab = 3452, kPropApply = 1002, kPropReset = 3453, kPropPrint = 3454, kPropHelp = 3455;
inline constexpr int kPg1NameLabel = 3456, kPg1Name = 3457, kPg1DescLabel = 3458, kPg1Desc = 3459,
                     kPg1SetLabel = 3460, kPg1Set = 3461, kPg1ActLabel = 3462, kPg1Act = 3463,
                     kPg1DaysLabel = 3464, kPg1Days = 3470, kPg1McLabel = 3465, kPg1Mc = 3466,
                     kPg1NodesLabel = 3468, kPg1Nodes = 3467;
inline constexpr int kPg2BackLabel = 3471, kPg2ArchLabel = 3472, kPg2ByLabel = 3473, kPg2WhenLabel = 3474,
                     kPg2Back = 3475, kPg2Arch = 3476, kPg2By = 3477, kPg2When = 3478;
inline constexpr int kPg3Label = 3481, kPg3List = 3482;
// Add (295, page 300) and Add Using (284, page 595).
inline constexpr UINT kAddDlg = 295, kAddPg = 300, kUsingDlg = 284, kUsingPg = 595;
inline constexpr int kAddTab = 3418, kAddHelp = 3419, kUsingTab = 3503, kUsingHelp = 3430;
struct AddPageIds {
  int name, desc, back, arch, copy;
};
inline constexpr AddPageIds kAddIds{3426, 3425, 3421, 3423, 0};
inline constexpr AddPageIds kUsingIds{3505, 3507, 3509, 3512, 3514};
// Strings.
inline constexpr UINT kStrPropSuffix = 149, kStrGeneral1 = 154, kStrGeneral2 = 155, kStrNodesTab = 156;
inline constexpr UINT kStrAddCaption = 199, kStrAddTab = 200, kStrUsingCaption = 206, kStrUsingTab = 207;
inline constexpr UINT kStrPrintSuffix = 501;
// Messages.
inline constexpr unsigned kMsgValueRefused = 8026, kTitleApply = 8947, kTitleAdd = 8956;
}  // namespace pdprop::ids

// ---- Properties -----------------------------------------------------------------

class CPDPropPg1 : public CVrtSheetPage {
 public:
  CPDPropPg1();
  std::string m_strName, m_strDesc, m_strPolicySet, m_strActivated, m_strMgmtClass;
  int m_nDays = 0;
  int m_nNodes = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPDPropPg2 : public CVrtSheetPage {
 public:
  CPDPropPg2();
  int m_nBackup = 0, m_nArchive = 0;
  std::string m_strLastBackup = "0", m_strLastArchive = "0";
  std::string m_strUpdatedBy, m_strUpdated;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPDPropPg3 : public CVrtSheetPage {
 public:
  CPDPropPg3();
  CListBox* Nodes() const;
  std::vector<std::string> NodeNames() const;
};

class CPDPropDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CPDPropDlg(CWnd* pParent, const std::string& name, int item, CVrtPDView* pView);

  CPDPropPg1* Pg1() const { return static_cast<CPDPropPg1*>(Page(0)); }
  CPDPropPg2* Pg2() const { return static_cast<CPDPropPg2*>(Page(1)); }
  CPDPropPg3* Pg3() const { return static_cast<CPDPropPg3*>(Page(2)); }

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
  // The row of the domain takes the pages' policy set, class, node count
  // (and, with desc, the description).
  void UpdateRow(bool desc);
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::unique_ptr<vrt::CVrtCallBack> m_pPDCB;
  int m_nItem;
  bool m_bRetentionSent = false;
  std::string m_strSentBackup, m_strSentArchive;
};

class CVrtPDPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtPDPropPrtDlg(CPDPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CPDPropDlg* m_pOwner;
  std::string m_strTitle;
};

// ---- Add and Add Using ---------------------------------------------------------------

// The one page of both: name, description, the two retentions and (Add
// Using) whether the model's policy is copied.
class CPDAddPage : public CVrtSheetPage {
 public:
  CPDAddPage(UINT tmpl, const pdprop::ids::AddPageIds& ids);
  const pdprop::ids::AddPageIds& Ids() const { return m_ids; }
  std::string m_strName, m_strDesc;
  int m_nBackup = 30, m_nArchive = 365;
  int m_bCopy = 1;
  std::string m_strLastName, m_strLastBackup = "30", m_strLastArchive = "365";
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  pdprop::ids::AddPageIds m_ids;
};
using CPDAddPg1 = CPDAddPage;
using CPDAddUsingPg1 = CPDAddPage;

// What the two Add sheets share: the page, the list window's other
// dialogs, and OK sending the definition as one numbered change.
class CPDAddBase : public CVrtAddSheetDlg {
 public:
  CPDAddBase(UINT tmpl, const std::string& model, CVrtPDView* pView, int tab, int help, UINT pageTmpl,
             const pdprop::ids::AddPageIds& ids, UINT tabLabel);
  ~CPDAddBase() override;
  CPDAddPage* Pg() const { return static_cast<CPDAddPage*>(Page(0)); }
  void ShowFilled(UINT captionId);
  void OnOK() override;

 protected:
  void CreatePages() override;
  unsigned FirstQueryTitle() const override { return vrt::kTitleNone; }
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  unsigned ApplyFailureTitle() const override { return pdprop::ids::kTitleAdd; }
  // Whether the model's policy is copied first.
  virtual bool Copies() const { return false; }

  UINT m_pageTmpl;
  pdprop::ids::AddPageIds m_pageIds;
  UINT m_tabLabel;
};

class CPDAddDlg : public CPDAddBase {
 public:
  CPDAddDlg(CWnd* pParent, CVrtPDView* pView);

 protected:
  short serverCmd() override { return vrt::kConvOk; }
};

class CPDAddUsingDlg : public CPDAddBase {
 public:
  CPDAddUsingDlg(CWnd* pParent, const std::string& model, int item, CVrtPDView* pView);
  const std::string& ModelName() const { return m_strModel; }

 protected:
  short serverCmd() override;
  void OnFirstQueryDone() override;
  bool Copies() const override;

 private:
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  std::string m_strModel;  // the model's name as its query gave it
  int m_nItem;
};

// The list window's hooks: Properties of a row; Add (one Add Using per
// selected row, else one Add).
CWnd* CreatePDPropDlg(CVrtPDView* view, CVrtRow& row, int item);
void OpenPDAddDlgs(CVrtPDView* view);
