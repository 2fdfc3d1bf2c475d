// The dialogs of the administrators list window: Rename (modeless, one per
// administrator), Delete (modal, the selected administrators) and Include
// (modeless, the remembered filter criteria).
#pragma once

#include <string>

#include "client/deldlg.h"
#include "client/helpmap.h"
#include "client/listdlgs.h"

class CVrtAdmView;

class CAdmRenameDlg : public CVrtRenameDlg {
 public:
  // Made with its window (hidden); the opener fills and shows it.
  CAdmRenameDlg(CWnd* pParent, const std::string& name, CVrtAdmView* pView);

  std::string m_strName;       // the name at construction: the registration's
  CVrtAdmView* m_pView;
  BOOL m_bModified = FALSE;    // a keystroke in the new-name field was accepted
  std::string m_strLast;       // last accepted text of the new-name field
  std::string m_strNewName;    // field 1194, at most 64 characters
  std::string m_strShownName;  // field 1192, set by the opener

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnUpdateNewName();
};

class CVrtAdmDelDlg : public CVrtListDelDlg {
 public:
  explicit CVrtAdmDelDlg(CVrtAdmView* pView, CWnd* pParent = nullptr);

  CVrtAdmView* m_pView;

  short EntryCommand(const std::string& name, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CVrtAdmDelDlg::OnOK"; }
};

class CAdmIncludeDlg : public CVrtIncludeDlg {
 public:
  // Made with its window (hidden); the opener captions and shows it.
  explicit CAdmIncludeDlg(CVrtAdmView* pView);

  CVrtAdmView* m_pView;
  std::string m_strLast = "*";  // last accepted text of the name field
  std::string m_strName;        // field 1134, at most 64 characters

  BOOL OnInitDialog() override;
  // Stores the criteria and refreshes the list: 0, or 8 when input is missing.
  std::int16_t Register() override;
  using CVrtIncludeDlg::OnApply;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;

 protected:
  void KeepTyped() override { m_strLast = m_strName; }

 private:
  CListBox* Classes() const;
  std::int16_t Refuse(int focusId, unsigned msg);
};
