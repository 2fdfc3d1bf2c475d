// The policy sets window's Include dialog (domain and set patterns) and its
// Delete dialog (one "Delete Policyset" per listed set).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/listdlgs.h"

class CVrtPSView;

class CPSIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 311 };
  static constexpr int kEditDomain = 3526;
  static constexpr int kEditSet = 3527;
  static constexpr int kApply = 1002;
  static constexpr int kHelpButton = 3528;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once; the view shows it.
  explicit CPSIncludeDlg(CVrtPSView* pView);

  CVrtPSView* m_pView;  // not owned
  std::string m_strDomain, m_strSet;
  std::string m_strLastDomain = "*", m_strLastSet = "*";  // the typing checks' restore points

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  std::int16_t Register() override;

 protected:
  void KeepTyped() override {
    m_strLastDomain = m_strDomain;
    m_strLastSet = m_strSet;
  }

 private:
  // The two patterns: store names, edits, checks and values.
  std::array<IncludeField, 2> Fields();
};

class CVrtPSDelDlg : public CVrtListDelDlg {
 public:
  explicit CVrtPSDelDlg(CVrtPSView* pView, CWnd* pParent = nullptr);

  // "Delete Policyset" with the row's domain and set.
  short ObjectCommand(const ListedEntry& entry, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CVrtPSDelDlg::OnOK"; }

 private:
  CVrtPSView* m_pView;
};
