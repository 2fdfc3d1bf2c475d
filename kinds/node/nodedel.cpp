#include "kinds/node/nodedel.h"

#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;

namespace {
constexpr char kMethodOK[] = "CVrtNodeDelDlg::OnOK";
constexpr unsigned kMsgBadName = 8086;
}  // namespace

CVrtNodeDelDlg::CVrtNodeDelDlg(CWnd* pParent) : CVrtListDelDlg(pParent, node::kStrNodes, kStrCaption) {}

CVrtListView* CVrtNodeDelDlg::ListView() const { return m_pView; }

short CVrtNodeDelDlg::EntryCommand(const std::string& name, std::string& cmd) {
  MsgRecord& rec = AppMsgRecord();
  if (!IsCommandName(name)) {
    // Not a node name the command can carry: nothing is sent for it.
    RecordMsg(rec, kMsgKindError, kBoxStyleError, kMsgBadName, name.c_str());
    return kConvFailed;
  }
  const CmdParam param{1, name.c_str()};
  return BuildMeasuredCommand(kMethodOK, GetActionTemplate(ActionId::RemoveNode), {&param, 1}, cmd);
}
