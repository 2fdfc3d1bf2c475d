// The management classes window's Include dialog (domain, set and class
// patterns) and its Delete dialog (one "Delete MGmtclass" per listed class).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/listdlgs.h"

class CVrtMCView;

class CMCIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 312 };
  static constexpr int kEditDomain = 3253;
  static constexpr int kEditSet = 3255;
  static constexpr int kEditClass = 3251;
  static constexpr int kApply = 1002;
  static constexpr int kHelpButton = 3256;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once; the view shows it.
  explicit CMCIncludeDlg(CVrtMCView* pView);

  CVrtMCView* m_pView;  // not owned
  std::string m_strDomain, m_strSet, m_strClass;
  std::string m_strLastDomain = "*", m_strLastSet = "*", m_strLastClass = "*";

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  std::int16_t Register() override;

 protected:
  void KeepTyped() override {
    m_strLastDomain = m_strDomain;
    m_strLastSet = m_strSet;
    m_strLastClass = m_strClass;
  }

 private:
  // The three patterns: store names, edits, checks and values.
  std::array<IncludeField, 3> Fields();
};

class CVrtMCDelDlg : public CVrtListDelDlg {
 public:
  explicit CVrtMCDelDlg(CVrtMCView* pView, CWnd* pParent = nullptr);

  // "Delete MGmtclass" with the row's domain, set and class.
  short ObjectCommand(const ListedEntry& entry, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CVrtMCDelDlg::OnOK"; }

 private:
  CVrtMCView* m_pView;
};
