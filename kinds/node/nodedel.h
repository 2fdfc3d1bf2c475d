// The node Delete dialog (template 150): lists the selected nodes, every
// one selected, and sends one remove command per name still selected when
// Delete is pressed. A failed command is shown and the next node is tried;
// a node the server no longer knows counts as removed.
#pragma once

#include <string>

#include "client/listdlgs.h"

class CVrtNodeView;

class CVrtNodeDelDlg : public CVrtListDelDlg {
 public:
  static constexpr UINT kStrCaption = 172;  // "Nodes - Delete"
  static constexpr unsigned kTitleDelete = 8953;

  explicit CVrtNodeDelDlg(CWnd* pParent = nullptr);

  CVrtNodeView* m_pView = nullptr;  // set by the caller before the dialog runs

  void OnOK() override;

  // Removes one node: 0 when the server removed it or does not know it,
  // else 8 with the messages recorded (logged, not shown).
  static short RemoveNode(const std::string& name);

 protected:
  CVrtListView* ListView() const override;
};
