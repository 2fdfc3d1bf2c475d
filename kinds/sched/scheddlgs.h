// The Include and Delete dialogs of the two schedule lists. One class each
// serves both windows; the twin of the opening view picks the template and
// the fields.
//
// Include (modeless, one per list): client schedules take a domain and a
// schedule pattern and whether only schedules with associated nodes
// matching a node pattern are listed; administrative schedules take a
// schedule pattern. Delete (modal): one "Delete Schedule" per listed
// schedule that is still selected.
#pragma once

#include <string>
#include <vector>

#include "client/listdlgs.h"

class CVrtSchedView;

class CSchedIncludeDlg : public CVrtIncludeDlg {
 public:
  // Client schedules (template 172).
  static constexpr UINT IDD_BAS = 172;
  static constexpr int kBasPd = 1601, kBasSched = 1603, kBasAll = 1604, kBasWithNodes = 1605,
                       kBasNodeLabel = 1606, kBasNode = 1607, kBasInclude = 1609, kBasApply = 1610,
                       kBasCancel = 1611, kBasHelp = 1612;
  // Administrative command schedules (template 151).
  static constexpr UINT IDD_ACS = 151;
  static constexpr int kAcsSched = 1340, kAcsInclude = 1341, kAcsApply = 1342, kAcsCancel = 1343,
                       kAcsHelp = 1344;
  static constexpr int kMaxName = 30, kMaxNode = 64;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once; the view shows it.
  explicit CSchedIncludeDlg(CVrtSchedView* pView);

  CVrtSchedView* m_pView;  // not owned
  bool m_bClient;
  std::string m_strPd;       // 1601
  std::string m_strSched;    // 1603 or 1340
  std::string m_strNode;     // 1607
  int m_nAllNode = -1;       // 0: every schedule; 1: with associated nodes
  std::string m_strAllNode;  // "Yes" or "No", as stored
  std::string m_strLastPd, m_strLastSched, m_strLastNode;  // the typing checks' restore points

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  // Stores the criteria and refreshes the list: 0, or 8 when a pattern is
  // empty or holds a character patterns may not hold (shown).
  std::int16_t Register() override;

 protected:
  void KeepTyped() override;

 private:
  // The node pattern's label and field follow the radios.
  void EnableNodeField(bool on);
};

using CCSBASIncludeDlg = CSchedIncludeDlg;
using CCSACSIncludeDlg = CSchedIncludeDlg;

class CVrtSchedDelDlg : public CVrtListDelDlg {
 public:
  explicit CVrtSchedDelDlg(CVrtSchedView* pView, CWnd* pParent = nullptr);

  // Client schedules: the command names the row's domain and schedule.
  // Administrative schedules: the name, then "Type=Admin".
  short ObjectCommand(const ListedEntry& entry, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override;

 private:
  CVrtSchedView* m_pView;
};

using CVrtCSBASDelDlg = CVrtSchedDelDlg;
using CVrtCSACSDelDlg = CVrtSchedDelDlg;
