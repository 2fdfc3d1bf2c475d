// The Properties sheet of one administrator: three queries fill its six
// pages; Apply sends REVOKE, GRANT, the update and LOCK or UNLOCK as one
// numbered sequence closed by COMMIT, then updates the row and queries
// again.
#pragma once

#include <memory>
#include <string>

#include "client/sheetbase.h"
#include "kinds/admin/admproppg.h"

class CVrtAdmView;
class CAdmPropDlg;

// Fills the pages from the administrator's row.
using CVrtAdmPropCB = CVrtSheetRowCB;

// Add the first value of each row (a domain or pool name) to page 4 or 5.
using CVrtAdmPropNamesCB = CVrtSheetRowCB;
using CVrtAdmPropPDCB = CVrtAdmPropNamesCB;
using CVrtAdmPropSPCB = CVrtAdmPropNamesCB;

class CAdmPropDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CAdmPropDlg(CWnd* pParent, const std::string& name, int item, CVrtAdmView* pView);

  CAdmPropPg1* Pg1() const { return static_cast<CAdmPropPg1*>(Page(0)); }
  CAdmPropPg2* Pg2() const { return static_cast<CAdmPropPg2*>(Page(1)); }
  CAdmPropPg3* Pg3() const { return static_cast<CAdmPropPg3*>(Page(2)); }
  CAdmPropPg4* Pg4() const { return static_cast<CAdmPropPg4*>(Page(3)); }
  CAdmPropPg5* Pg5() const { return static_cast<CAdmPropPg5*>(Page(4)); }
  CAdmPropPg6* Pg6() const { return static_cast<CAdmPropPg6*>(Page(5)); }

  // The opener's part: members to controls, enabling, focus, caption, show.
  void ShowFilled();
  // The pages from the administrator's row.
  void FillFromRow(const vrt::RespRow& row);
  // Whether the sheet's administrator is the one logged on.
  bool IsSelf() const;
  bool IsConsole() const;

  void OnReset() override;
  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  std::unique_ptr<CVrtAdmPropCB> m_pCB;
  std::unique_ptr<CVrtAdmPropNamesCB> m_pPDCB;
  std::unique_ptr<CVrtAdmPropNamesCB> m_pSPCB;

  // What the Apply in progress chose, for the row and the saved lists.
  struct Choice {
    admsheet::Grant grant;
    bool passwordSent = false;
    bool privilegeSent = false;
    bool locked = false;
  } m_choice;
  std::string m_pendingPassword;  // replaces the kept one once COMMIT succeeded
};
