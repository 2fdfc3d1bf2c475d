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

  explicit CVrtNodeDelDlg(CWnd* pParent = nullptr);

  CVrtNodeView* m_pView = nullptr;  // set by the caller before the dialog runs

  // The remove command of one node, its name as the server listed it: 0, or
  // 8 with the messages recorded.
  short EntryCommand(const std::string& name, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CVrtNodeDelDlg::OnOK"; }
};
