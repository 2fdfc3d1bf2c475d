// The file space Include dialog (template 327): edits the node-name and
// file-space-name patterns of the file spaces list, stores them and
// refreshes the list. Modeless; the document holds it while it is open.
#pragma once

#include <string>

#include "client/listdlgs.h"

class CVrtFSView;

class CFSIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 327 };
  static constexpr int kEditFS = 1935;
  static constexpr int kEditNode = 1936;
  static constexpr int kApply = 1002;
  static constexpr int kHelpButton = 1939;
  static constexpr int kMaxNode = 64;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once.
  CFSIncludeDlg(CWnd* pParent, CVrtFSView* pView);

  CVrtFSView* m_pView;        // not owned
  std::string m_strNode;      // 1936, at most 64 characters
  std::string m_strFS;        // 1935
  std::string m_strLastNode;  // the typing checks' restore points
  std::string m_strLastFS;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // Stores the two patterns and refreshes the list: 0, or 8 when a field
  // is empty or holds a character its pattern may not hold (shown).
  std::int16_t Register() override;

 protected:
  void KeepTyped() override;

 private:
  void Refuse(unsigned msg, int focusId);
};
