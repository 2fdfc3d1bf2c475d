// The copy group windows' Include dialog (the domain, policy set and class
// patterns) and Delete dialog (one "Delete Co" per listed group, with the
// copy type as its selector), one class each for both twins.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/listdlgs.h"

class CVrtCGView;

// Controls of one twin's Include dialog.
struct CGIncludeIds {
  UINT dlg;
  int labels[3];
  int edits[3];
  int help;
  DWORD editHelp[3];
  DWORD helpButtonHelp;
  UINT crit[3];  // the remembered values
};
const CGIncludeIds& ACGIncludeIds();
const CGIncludeIds& BCGIncludeIds();

class CCGIncludeDlg : public CVrtIncludeDlg {
 public:
  static constexpr int kApply = 1002;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once; the view shows it.
  explicit CCGIncludeDlg(CVrtCGView* pView);

  const CGIncludeIds& Ids() const { return m_ids; }
  std::string m_str[3];                      // domain, policy set, class patterns
  std::string m_strLast[3] = {"*", "*", "*"};  // the typing checks' restore points

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  std::int16_t Register() override;

 protected:
  void KeepTyped() override;

 private:
  // The three patterns: store names, edits, checks and values.
  std::array<IncludeField, 3> Fields();
  const CGIncludeIds& m_ids;
};
using CACGIncludeDlg = CCGIncludeDlg;
using CBCGIncludeDlg = CCGIncludeDlg;

class CVrtCGDelDlg : public CVrtListDelDlg {
 public:
  explicit CVrtCGDelDlg(CVrtCGView* pView, CWnd* pParent = nullptr);

  // "Delete Co" with the row's domain, policy set and class (its group's
  // own name is not sent) and the copy type.
  short ObjectCommand(const ListedEntry& entry, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override;

 private:
  CVrtCGView* m_pView;
};
using CVrtACGDelDlg = CVrtCGDelDlg;
using CVrtBCGDelDlg = CVrtCGDelDlg;
