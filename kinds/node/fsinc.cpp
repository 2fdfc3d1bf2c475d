/*
 * Lets the user edit the two patterns that choose the rows of the file spaces list. Opening reads
 * the stored patterns into the members, typing is checked against restore points, and registering
 * checks both texts again, stores them and refreshes the view. Without a view the patterns are
 * only stored.
 */
#include "kinds/node/fsinc.h"

#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/node/fsview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"

using namespace vrt;

namespace {
constexpr unsigned kMsgRequired = 8052;
constexpr unsigned kMsgBadChar = 8050;
}  // namespace

CFSIncludeDlg::CFSIncludeDlg(CWnd* pParent, CVrtFSView* pView)
    : CVrtIncludeDlg(IDD, pParent, kHelpButton, pView), m_pView(pView) {
  m_helpMap.AddHelpId(kEditNode, kHelpCtlBase + kEditNode);
  m_helpMap.AddHelpId(kEditFS, kHelpCtlBase + kEditFS);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 3357);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + 3289);
  m_helpMap.AddHelpId(kApply, kHelpCmdBase + 1001);
  MapControl(EN_CHANGE, kEditNode, [this] { grValidateEF(this, kEditNode, 0, m_strLastNode, kCheckInclude); });
  MapControl(EN_CHANGE, kEditFS, [this] { grValidateEF(this, kEditFS, 0, m_strLastFS, kCheckNoSpace); });
  MapCommand(kApply, [this] { OnApply(); });
  // Comes last: the handlers and help ids are in place by then, and a call from this class's own
  // constructor reaches the OnInitDialog override below.
  Create(IDD, pParent);
}

void CFSIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditNode, m_strNode);
  DDX_Text(pDX, kEditFS, m_strFS);
}

BOOL CFSIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kEditNode))) edit->LimitText(kMaxNode);
  // The patterns as the list reads them.
  RegReadCheckedCriteria(kCritFsNode, m_strNode, kCheckInclude);
  RegReadCheckedCriteria(kCritFsFs, m_strFS, vrt::fs::kCheckAnyText);
  m_strLastNode = m_strNode;
  m_strLastFS = m_strFS;
  HoldInDoc();
  return FALSE;
}

void CFSIncludeDlg::Refuse(unsigned msg, int focusId) {
  RecordMsg(AppMsgRecord(), kMsgKindError, kBoxStyleWarning, msg);
  DisplayRecordedMsgs(this, AppMsgRecord(), kTitleInclude);
  if (CWnd* c = GetDlgItem(focusId)) GotoDlgCtrl(c);
}

std::int16_t CFSIncludeDlg::Register() {
  CWaitCursor wait;
  UpdateData(TRUE);
  // LimitText holds back typing only, so a longer text set by other means is cut here: 70
  // characters become the first 64.
  if (m_strNode.size() > static_cast<std::size_t>(kMaxNode)) m_strNode.resize(kMaxNode);
  struct Field {
    const std::string& value;
    int id;
    int check;
  };
  const Field fields[] = {{m_strNode, kEditNode, kCheckInclude}, {m_strFS, kEditFS, vrt::fs::kCheckAnyText}};
  // Both fields must pass before either is written, so a bad file space pattern leaves the stored
  // node pattern as it was. The first bad field, node before file space, gets the message and the
  // focus.
  for (const Field& f : fields) {
    if (f.value.empty()) {
      Refuse(kMsgRequired, f.id);
      return kConvFailed;
    }
    // A pasted text passes no typing check: what is stored is checked here.
    // (A file space pattern goes into the query quoted when it needs it, so
    // one read from the settings with a blank is kept as it stands.)
    if (!TextPassesKind(f.value, f.check) || HasControlChar(f.value)) {
      Refuse(kMsgBadChar, f.id);
      return kConvFailed;
    }
  }
  RegWriteCriteria(kCritFsNode, m_strNode.c_str());
  RegWriteCriteria(kCritFsFs, m_strFS.c_str());
  if (m_pView != nullptr) m_pView->RefreshObject();
  return 0;
}

// Makes the members' present texts the ones a refused keystroke falls back to.
void CFSIncludeDlg::KeepTyped() {
  m_strLastNode = m_strNode;
  m_strLastFS = m_strFS;
}
