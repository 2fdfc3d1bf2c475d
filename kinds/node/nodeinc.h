// The node Include dialog (template 111): edits the two filter criteria of
// the nodes list, a node-name pattern and a policy-domain pattern chosen
// from or typed into the list of the server's policy domains, stores them
// and refreshes the list. Modeless; the node document holds it while it is
// open, so at most one exists.
#pragma once

#include <memory>
#include <string>

#include "client/conv.h"
#include "client/onequery.h"
#include "client/listdlgs.h"

class CComboBox;
class CVrtNodeView;

class CNodeIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 111 };
  static constexpr int kEditNode = 3355;
  static constexpr int kComboPd = 3356;
  static constexpr int kApply = 1002;
  static constexpr int kHelpButton = 3360;
  static constexpr int kMaxNode = 64;
  static constexpr int kMaxPd = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once, which runs the domain query; the
  // view shows it when the list holds a domain, else closes it.
  CNodeIncludeDlg(CWnd* pParent, CVrtNodeView* pView);
  ~CNodeIncludeDlg() override;

  CVrtNodeView* m_pView;          // not owned
  std::string m_strNode;          // 3355, at most 64 characters
  std::string m_strPd;            // 3356's text, at most 30 characters
  std::string m_strLastNode = "*";  // the typing checks' restore points
  std::string m_strLastPd = "*";
  std::unique_ptr<vrt::CVrtListFillCB> m_pCallBack;

  BOOL OnInitDialog() override;
  void OnDestroy() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // Stores the two patterns and refreshes the list: 0, or 8 when a field
  // is empty or holds a character patterns may not hold (shown).
  std::int16_t Register() override;
  // The domain query into the list (nothing matched: an empty list): 0,
  // or the failing step's code.
  short serverCmd();
  // Whether the domain query answered (the dialog is then shown).
  bool Queried() const { return m_bQueried; }
  int DomainCount() const;
  CComboBox* DomainList() const;

 protected:
  void KeepTyped() override;

 private:
  bool m_bQueried = false;
};
