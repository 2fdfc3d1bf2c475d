/*
 * Lets the user edit the two patterns that filter the nodes list. The constructor sets up help,
 * typing checks and the Apply command and then creates the window, whose OnInitDialog reads the
 * stored patterns and queries the policy domains through m_pCallBack into the combo box. Only
 * after a successful query is the dialog held in the document. On Apply, Register passes both
 * fields to StoreCriteria, and KeepTyped makes the current patterns the new restore points.
 */
#include "kinds/node/nodeinc.h"

#include "client/fieldchk.h"
#include "client/onequery.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "session/mempool.h"
#include "session/trace.h"

using namespace vrt;

namespace {
constexpr char kMethodInit[] = "CNodeIncludeDlg::OnInitDialog";
constexpr char kMethodQuery[] = "CNodeIncludeDlg::serverCmd";
}  // namespace

CNodeIncludeDlg::CNodeIncludeDlg(CWnd* pParent, CVrtNodeView* pView)
    : CVrtIncludeDlg(IDD, pParent, kHelpButton, pView),
      m_pView(pView),
      m_pCallBack(std::make_unique<CVrtListFillCB>(FillNames::EveryRow, [this](const std::string& name) {
        // The combo box is looked up for every row, since this callback is made before the window
        // exists. Without a list the name is dropped.
        if (CComboBox* list = DomainList()) list->AddString(name.c_str());
      })) {
  m_helpMap.AddHelpId(kEditNode, kHelpCtlBase + kEditNode);
  m_helpMap.AddHelpId(kComboPd, kHelpCtlBase + kComboPd);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + kHelpButton);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 3357);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(kApply, kHelpCmdBase + 1001);
  MapControl(EN_CHANGE, kEditNode,
             [this] { grValidateEF(this, kEditNode, 0, m_strLastNode, kCheckInclude); });
  MapControl(CBN_EDITCHANGE, kComboPd,
             [this] { grValidateEF(this, kComboPd, kCtrlComboEdit, m_strLastPd, kCheckInclude); });
  MapCommand(kApply, [this] { OnApply(); });
  // Has to follow the mappings above: creation runs OnInitDialog, and change messages can arrive
  // as soon as the fields exist.
  Create(IDD, pParent);
}

CNodeIncludeDlg::~CNodeIncludeDlg() = default;

CComboBox* CNodeIncludeDlg::DomainList() const { return dynamic_cast<CComboBox*>(GetDlgItem(kComboPd)); }

int CNodeIncludeDlg::DomainCount() const {
  const CComboBox* list = DomainList();
  return list != nullptr ? list->GetCount() : 0;
}

void CNodeIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditNode, m_strNode);
  DDX_Text(pDX, kComboPd, m_strPd);
}

BOOL CNodeIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kEditNode))) edit->LimitText(kMaxNode);
  if (CComboBox* list = DomainList()) list->LimitText(kMaxPd);
  // The patterns as the list reads them: "*" for a value that cannot be
  // read, is empty or holds a character a pattern may not hold.
  RegReadCheckedCriteria(kCritNodesNode, m_strNode, kCheckInclude);
  RegReadCheckedCriteria(kCritNodesPd, m_strPd, kCheckInclude);
  const short rc = serverCmd();
  // Both outcomes return FALSE, so the opener must ask Queried() instead. After a failure the
  // restore points stay "*" and the document does not hold the dialog.
  if (rc != kConvOk) {
    MsgRecord& rec = AppMsgRecord();
    LogFailure(rec, TRACE_SRC, kMethodInit, "SendServerCmd", rc);
    DisplayRecordedMsgs(this, rec, kTitleInclude);
    return FALSE;
  }
  m_strLastNode = m_strNode;
  m_strLastPd = m_strPd;
  HoldInDoc();
  return FALSE;
}

short CNodeIncludeDlg::serverCmd() {
  // Every policy domain; a server without any gives an empty list, and a
  // pattern can still be typed.
  const CmdParam param{1, "*"};
  // NoMatch::Empty turns "nothing matched" into kConvOk, so m_bQueried can be true while
  // DomainCount() is 0.
  const short rc = RunSingleQuery(kMethodQuery, QueryId::DomainNames, {&param, 1}, m_pCallBack.get(), NoMatch::Empty);
  m_bQueried = rc == kConvOk;
  return rc;
}

std::int16_t CNodeIncludeDlg::Register() {
  CWaitCursor wait;
  const IncludeField fields[] = {
      {kCritNodesNode, kEditNode, kCheckInclude, kMaxNode, &m_strNode},
      {kCritNodesPd, kComboPd, kCheckInclude, kMaxPd, &m_strPd},
  };
  return StoreCriteria(fields, kTitleInclude);
}

void CNodeIncludeDlg::KeepTyped() {
  m_strLastNode = m_strNode;
  m_strLastPd = m_strPd;
}

void CNodeIncludeDlg::OnDestroy() {
  // The callback carries a pointer to this dialog, so it is dropped before the base class takes
  // the window down.
  m_pCallBack.reset();
  CVrtIncludeDlg::OnDestroy();
}
