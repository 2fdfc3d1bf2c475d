// The file space Rename dialog (template 325): shows the node and the file
// space, takes the new name and sends the rename command; on success the
// list refreshes and the dialog goes. Modeless, one per file space of a
// node, registered in the document's open-dialog entries.
#pragma once

#include <string>

#include "client/listdlgs.h"

class CVrtFSView;

class CFSRenameDlg : public CVrtRenameDlg {
 public:
  enum { IDD = 325 };
  static constexpr int kEditNode = 1941;
  static constexpr int kEditFS = 1943;
  static constexpr int kEditNew = 1944;
  static constexpr int kHelpButton = 1945;
  static constexpr unsigned kTitleRename = 8943;

  // Makes the (hidden) window at once; GetSafeHwnd() is null when it could
  // not be made.
  CFSRenameDlg(CWnd* pParent, const std::string& fsName, const std::string& nodeName, CVrtFSView* pView);

  std::string m_strOldName;   // the registration key with the node name
  std::string m_strNodeName;
  CVrtFSView* m_pView;        // not owned
  std::string m_strNewName;   // 1944
  std::string m_strFS;        // 1943, set by the opener
  std::string m_strNode;      // 1941

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // The rename command: 0 and the text, or 8 with the refusal recorded.
  static short BuildRenameCommand(const std::string& node, const std::string& oldName,
                                  const std::string& newName, std::string& cmd);
};
