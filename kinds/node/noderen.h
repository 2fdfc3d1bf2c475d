// The node Rename dialog (template 112): shows a node's name, takes the new
// one and sends the rename command; on success the nodes list refreshes
// and the dialog goes. Modeless, one per node, registered in the node
// document's open-dialog entries beside the node's Properties dialog.
#pragma once

#include <string>

#include "client/listdlgs.h"

class CVrtNodeView;

class CNodeRenameDlg : public CVrtRenameDlg {
 public:
  enum { IDD = 112 };
  static constexpr int kEditCur = 3413;
  static constexpr int kEditNew = 3410;
  static constexpr int kHelpButton = 3416;
  static constexpr UINT kStrCaptionTail = 175;  // " - Rename"
  static constexpr unsigned kTitleRename = 8943;

  // Makes the (hidden) window at once; GetSafeHwnd() is null when it
  // could not be made.
  CNodeRenameDlg(CWnd* pParent, const std::string& nodeName, CVrtNodeView* pView);

  std::string m_strNodeName;   // the node, as the row named it
  CVrtNodeView* m_pView;       // not owned
  int m_bEdited = 0;           // the new name was changed (and accepted) once
  std::string m_strLastNew;    // the typing check's restore point
  std::string m_strNewName;    // 3410
  std::string m_strCurName;    // 3413, set by the opener

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // The rename command for the current and the new name: 0 and the text,
  // or the expansion's failure.
  static std::int16_t BuildRenameCommand(const std::string& oldName, const std::string& newName,
                                         std::string& cmd);

 private:
  void OnNewNameChange();
};
