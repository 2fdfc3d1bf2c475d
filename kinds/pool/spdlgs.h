// The storage pools window's Include dialog (pool name and, from server
// level 2.1, pool type) and its Delete dialog (one "Delete StgPool" per
// listed pool).
#pragma once

#include <string>

#include "client/listdlgs.h"

class CVrtSPView;

class CSPIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 245 };
  static constexpr int kEditName = 3821;
  static constexpr int kAll = 3822, kPrimary = 3823, kCopy = 3824, kTypeGroup = 3825;
  static constexpr int kApply = 1002;
  static constexpr int kHelpButton = 3826;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once; the view shows it.
  explicit CSPIncludeDlg(CVrtSPView* pView);

  CVrtSPView* m_pView;              // not owned
  std::string m_strName;            // 3821, at most 30 characters
  int m_nType = 0;                  // 0 all, 1 primary, 2 copy
  std::string m_strType = "*";      // "Primary", "Copy" or "*"
  std::string m_strLastName = "*";  // the typing check's restore point

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  // Stores the criteria and refreshes the list: 0, or 8 when the name is
  // empty or holds a character a pattern may not hold (shown).
  std::int16_t Register() override;

 protected:
  void KeepTyped() override { m_strLastName = m_strName; }
};

class CSPDeleteDlg : public CVrtListDelDlg {
 public:
  explicit CSPDeleteDlg(CVrtSPView* pView, CWnd* pParent = nullptr);

  // "Delete StgPool" with the pool name as its one value.
  short EntryCommand(const std::string& name, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CSPDeleteDlg::OnOK"; }

 private:
  CVrtSPView* m_pView;
};
