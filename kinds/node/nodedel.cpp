#include "kinds/node/nodedel.h"

#include "client/conv.h"
#include "client/msgsvc.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;

CVrtNodeDelDlg::CVrtNodeDelDlg(CWnd* pParent) : CVrtListDelDlg(pParent, node::kStrNodes, kStrCaption) {}

CVrtListView* CVrtNodeDelDlg::ListView() const { return m_pView; }

short CVrtNodeDelDlg::EntryCommand(const std::string& name, std::string& cmd) {
  // The name goes back as the server listed it, one quoted value where it
  // must be.
  const CmdParam param{1, name.c_str()};
  return BuildEntryCommand(ActionId::RemoveNode, {&param, 1}, cmd);
}
