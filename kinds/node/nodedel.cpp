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

short CVrtNodeDelDlg::RemoveNode(const std::string& name) {
  MsgRecord& rec = AppMsgRecord();
  if (!IsCommandName(name)) {
    // Not a node name the command can carry: nothing is sent for it.
    RecordMsg(rec, kMsgKindError, kBoxStyleError, kMsgBadName, name.c_str());
    return kConvFailed;
  }
  const CmdParam param{1, name.c_str()};
  std::string cmd;
  const std::int16_t built = BuildCommand(GetActionTemplate(ActionId::RemoveNode), {&param, 1}, cmd);
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, kMethodOK, "BuildCommand", built);
    Msgs().RecordIntErr(rec);
    return kConvFailed;
  }
  const short rc = SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc == kConvOk) return kConvOk;
  if (rec.serverRc == 11) {
    // Removed meanwhile by someone else: what was asked for is done.
    Msgs().DestroyMsgsAndInit(rec);
    return kConvOk;
  }
  LogFailure(rec, TRACE_SRC, kMethodOK, "SendAndReadServerCmd", rc);
  return kConvFailed;
}

void CVrtNodeDelDlg::OnOK() {
  CWaitCursor wait;
  CListBox* list = GetList();
  if (list != nullptr) {
    const int count = list->GetCount();
    for (int i = 0; i < count; ++i) {
      if (list->GetSel(i) <= 0) continue;
      if (RemoveNode(list->GetText(i)) != kConvOk) {
        DisplayRecordedMsgs(this, AppMsgRecord(), kTitleDelete);
      }
    }
  }
  // Each command was its own transaction; the list refreshes whatever
  // happened.
  CVrtDelDlg::OnOK();
}
