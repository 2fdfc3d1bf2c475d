// The node Properties sheet and the Add Node sheet.
//
// The Properties sheet of one node: the node detail query and the domain
// query fill its five pages; Apply sends the update (number 1), LOCK or
// UNLOCK (number 2) and COMMIT (number 3), then updates the node's row and
// queries again.
#pragma once

#include <memory>
#include <string>

#include "kinds/node/nodeproppg.h"

class CWnd;
class CVrtNodeView;
class CVrtRow;
class CNodePropDlg;

// Registers the sheets' dialog templates and strings.
void RegisterNodePropResources();
// Opens the Properties sheet of row (list item item); 0 when it could not
// be shown (its first query failed and said why).
CWnd* CreateNodePropDlg(CVrtNodeView* view, CVrtRow& row, int item);
// The list window's Add command.
void OpenNodeAddDlg(CVrtNodeView* view);

// Fills the pages from the node's detail row.
using CVrtNodePropCB = CVrtNodeDetailCB;
using CVrtNodePropPDCB = CVrtNodeDomainCB;

class CNodePropDlg : public CNodeSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CNodePropDlg(CWnd* pParent, const std::string& name, int item, CVrtNodeView* pView);

  CNodePropPg1* Pg1() const { return static_cast<CNodePropPg1*>(Page(0)); }
  CNodePropPg2* Pg2() const { return static_cast<CNodePropPg2*>(Page(1)); }
  CNodePropPg3* Pg3() const { return static_cast<CNodePropPg3*>(Page(2)); }
  CNodePropPg4* Pg4() const { return static_cast<CNodePropPg4*>(Page(3)); }
  CNodePropPg5* Pg5() const { return static_cast<CNodePropPg5*>(Page(4)); }
  CNodePermPage* Permissions() const override { return Pg4(); }
  void FillFromDetail(const nodeprop::NodeDetail& n) override;

  // The opener's part: members to controls, the domain selected, focus on
  // the contact, caption, show.
  void ShowFilled();

  void OnReset() override;
  void OnPrint() override;

 protected:
  void CreatePages() override;
  unsigned FirstQueryTitle() const override { return nodeprop::ids::kTitleProps; }
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  // Members of every page to its controls, the domain selected again.
  void ShowMembers();

  std::unique_ptr<CVrtNodePropCB> m_pCB;
  std::unique_ptr<CVrtNodePropPDCB> m_pPDCB;
  int m_nItem;
  // What the Apply in progress sent, for the row.
  bool m_bPasswordSent = false;
  bool m_bLockSent = false;
  std::string m_strSentDomain;
};
