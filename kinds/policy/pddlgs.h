// The policy domains window's Include dialog (the domain-name criterion)
// and its Delete dialog (one "Delete Domain" per listed domain).
#pragma once

#include <array>
#include <string>

#include "client/listdlgs.h"

class CVrtPDView;

class CPDIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 594 };
  static constexpr int kEditName = 3450;
  static constexpr int kApply = 1002;
  static constexpr int kHelpButton = 3451;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once; the view shows it.
  explicit CPDIncludeDlg(CVrtPDView* pView);

  CVrtPDView* m_pView;              // not owned
  std::string m_strName;            // 3450, at most 30 characters
  std::string m_strLastName = "*";  // the typing check's restore point

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  // Stores the criterion and refreshes the list: 0, or 8 when it is empty
  // or holds a character a pattern may not hold (shown).
  std::int16_t Register() override;

 protected:
  void KeepTyped() override { m_strLastName = m_strName; }

 private:
  // The name pattern: store name, edit, check and value.
  std::array<IncludeField, 1> Fields();
};

class CVrtPDDelDlg : public CVrtListDelDlg {
 public:
  explicit CVrtPDDelDlg(CVrtPDView* pView, CWnd* pParent = nullptr);

  // "Delete Domain" with the domain name as its one value.
  short EntryCommand(const std::string& name, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CVrtPDDelDlg::OnOK"; }

 private:
  CVrtPDView* m_pView;
};
