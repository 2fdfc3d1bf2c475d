// The node picker of the client schedule windows: a modal dialog that lists
// the nodes of the schedule's policy domain matching a name pattern, and
// hands the picked names to the association list of the page that opened
// it. A name the list already holds (case ignored) is not listed again.
#pragma once

#include <memory>
#include <string>

#include "client/fieldchk.h"
#include "client/helpmap.h"
#include "client/onequery.h"
#include "platform/controls.h"

class CVrtCSBASAddNodeDlg : public CVrtHelpDialog {
 public:
  static constexpr UINT IDD = 156;
  static constexpr int kPd = 2016, kPattern = 2017, kInclude = 2018, kNodes = 2019, kSelectAll = 2020,
                       kDeselectAll = 2021, kAdd = 2022, kApply = 2023, kCancel = 2024, kHelp = 2025;
  static constexpr int kMaxPattern = 64;
  static constexpr UINT kStrCaption = 126;

  explicit CVrtCSBASAddNodeDlg(CWnd* parent);
  ~CVrtCSBASAddNodeDlg() override;

  // Set by the opener before DoModal.
  std::string m_strSched;
  CListBox* m_pTarget = nullptr;  // the page's association list, not owned
  std::string m_strPd;

  std::string m_strPattern = "*";

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }

  // Include: the pattern saved (a refusal changes nothing), then the node
  // list filled anew from the server.
  void OnInclude();
  void OnSelectAll();
  void OnDeselectAll();
  // Apply: the picked names handed over; the dialog stays open.
  void OnApply();
  // The Select buttons follow the list's items and selection.
  void UpdateSelectButtons();

  CListBox* NodeList() const;

 private:
  // Each selected name, top first, joins the end of the target list unless
  // it is there already; the item is deselected.
  void Transfer();

  void Enable(int id, bool on);

  std::unique_ptr<vrt::CVrtListFillCB> m_pCB;
  CCharCheckIncludeEdit m_editPattern;
};

// Opens the picker over the application for a page's association list.
void PickScheduleNodes(CWnd* page, int listId, const std::string& sched, const std::string& pd);

// The picker's template and caption.
void RegisterSchedNodeResources();
