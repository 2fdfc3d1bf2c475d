// The Add Administrator sheet: five pages, empty or filled from a model
// administrator; Add registers the administrator, grants the chosen
// privilege classes and commits, as one numbered sequence, then refreshes
// the list and closes. The sheet sits in the document's other dialogs
// while it is open.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/sheetbase.h"
#include "kinds/admin/admaddpg.h"

class CVrtAdmView;
class CAdmAddDlg;

// Registers the sheet's dialog templates and strings.
void RegisterAdmAddResources();
// The list window's Add command: opens the sheet, empty or modelled on the
// selected administrator.
void OpenAdmAddDlg(CVrtAdmView* view);

// Fills the pages from the model's row of the administrator query.
using CVrtAdmAddCB = CVrtSheetRowCB;

// Add the first value of each row (a domain or pool name) to page 4 or 5.
using CVrtAdmAddNamesCB = CVrtSheetRowCB;
using CVrtAdmAddPDCB = CVrtAdmAddNamesCB;
using CVrtAdmAddSPCB = CVrtAdmAddNamesCB;

class CAdmAddDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled(). model: the name
  // of the administrator whose values the pages start with, or none.
  CAdmAddDlg(CWnd* pParent, const std::optional<std::string>& model, int item, CVrtAdmView* pView);
  ~CAdmAddDlg() override;

  CAdmAddPg1* Pg1() const { return static_cast<CAdmAddPg1*>(Page(0)); }
  CAdmAddPg3* Pg3() const { return static_cast<CAdmAddPg3*>(Page(1)); }
  CAdmAddPg4* Pg4() const { return static_cast<CAdmAddPg4*>(Page(2)); }
  CAdmAddPg5* Pg5() const { return static_cast<CAdmAddPg5*>(Page(3)); }
  CAdmAddPg6* Pg6() const { return static_cast<CAdmAddPg6*>(Page(4)); }
  const std::optional<std::string>& Model() const { return m_model; }
  int Item() const { return m_nItem; }

  // The opener's part: members to controls, enabling, focus, caption, show.
  void ShowFilled();
  // The pages from the model's row of the administrator query.
  void FillFromRow(const vrt::RespRow& row);

  // Add: checks the pages and sends the sequence; on success the list is
  // refreshed and the sheet goes, else it stays with the input.
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;
  bool RegistersEntry() const override { return false; }
  unsigned ApplyFailureTitle() const override { return 8956; }

 private:
  std::optional<std::string> m_model;
  int m_nItem;  // the list item the sheet was opened from
  std::unique_ptr<CVrtAdmAddCB> m_pCB;
  std::unique_ptr<CVrtAdmAddNamesCB> m_pPDCB;
  std::unique_ptr<CVrtAdmAddNamesCB> m_pSPCB;
};
