// The Add Node sheet: three pages (general, password, file-space
// permissions), filled empty or from a model node; Add sends one
// "REGister Node" command, refreshes the nodes list and closes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kinds/node/nodeproppg.h"

class CVrtNodeView;

namespace nodeadd::ids {
inline constexpr UINT kAddDlg = 196;
inline constexpr int kAddTab = 3288, kAddHelp = 3289;
inline constexpr UINT kPg1 = 108, kPg2 = 109, kPg3 = 110;
inline constexpr int kPg1NameLabel = 3290, kPg1Name = 3291, kPg1ContactLabel = 3292, kPg1Contact = 3293,
                     kPg1DomainLabel = 3294, kPg1Domain = 3295, kPg1CompGroup = 3296, kPg1Always = 3297,
                     kPg1Never = 3298, kPg1Client = 3299;
inline constexpr int kPg2Group = 3300, kPg2NewLabel = 3301, kPg2New = 3302, kPg2ReLabel = 3303, kPg2Reenter = 3304;
inline constexpr int kPg3Group = 3305, kPg3Archive = 3306, kPg3Backup = 3307;
// The domain chosen when there is no model.
inline constexpr const char* kDefaultDomain = "STANDARD";
}  // namespace nodeadd::ids

inline constexpr nodeprop::ids::GeneralIds kAddPg1Ids{nodeadd::ids::kPg1Name, nodeadd::ids::kPg1Contact,
                                                      nodeadd::ids::kPg1Domain, nodeadd::ids::kPg1Always,
                                                      nodeadd::ids::kPg1Never};

// The domain to select is the model's, or STANDARD.
class CNodeAddPg1 : public CNodeGeneralPage {
 public:
  CNodeAddPg1();
  std::string m_strLastName;  // last accepted text of the node-name field
};

class CNodeAddPg2 : public CNodePasswordPage {
 public:
  CNodeAddPg2() : CNodePasswordPage(nodeadd::ids::kPg2, nodeadd::ids::kPg2New, nodeadd::ids::kPg2Reenter, false) {}
};

class CNodeAddPg3 : public CNodePermPage {
 public:
  CNodeAddPg3() : CNodePermPage(nodeadd::ids::kPg3, nodeadd::ids::kPg3Archive, nodeadd::ids::kPg3Backup, 1) {}
};

// Copies the model node's name, contact, domain, compression and delete
// permissions into the pages.
using CVrtNodeAddCB = CVrtNodeDetailCB;
using CVrtNodeAddPDCB = CVrtNodeDomainCB;

class CNodeAddDlg : public CNodeSheetDlg {
 public:
  // Made with its window (hidden) and queried; model: the node to copy
  // (none: an empty sheet). The opener closes it when FirstQueryResult()
  // is not 0, else calls ShowFilled().
  CNodeAddDlg(CWnd* pParent, const std::string* model, int item, CVrtNodeView* pView);
  ~CNodeAddDlg() override;

  CNodeAddPg1* Pg1() const { return static_cast<CNodeAddPg1*>(Page(0)); }
  CNodeAddPg2* Pg2() const { return static_cast<CNodeAddPg2*>(Page(1)); }
  CNodeAddPg3* Pg3() const { return static_cast<CNodeAddPg3*>(Page(2)); }
  CNodePermPage* Permissions() const override { return Pg3(); }
  bool HasModel() const { return m_model.has_value(); }

  // The opener's part: members to controls, the domain selected, focus on
  // the node name, caption (with a model), show.
  void ShowFilled();

  // Add: checks the pages, sends "REGister Node", refreshes the list, closes.
  void OnOK() override;

 protected:
  void CreatePages() override;
  unsigned FirstQueryTitle() const override { return nodeprop::ids::kTitleAdd; }
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence&) override { return ApplyResult::Stopped; }
  bool RegistersEntry() const override { return false; }

 private:
  std::optional<std::string> m_model;
  std::unique_ptr<CVrtNodeAddCB> m_pCB;
  std::unique_ptr<CVrtNodeAddPDCB> m_pPDCB;
  int m_nItem;
};
