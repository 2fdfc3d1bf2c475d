/*
 * Supplies what the two schedule lists need to be narrowed and to have rows deleted. The Include
 * dialog loads its patterns from the stored criteria when its window is made, checks them as they
 * are typed, and writes them back through Register, which hands a table of fields to
 * StoreCriteria. The Delete dialog leaves the run over the selected rows to its base class and
 * only turns one listed entry into one command. In both, the twin of the opening view decides
 * between the client and the administrative form.
 */
#include "kinds/sched/scheddlgs.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/sched/schedview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::sched;

// ---- Include --------------------------------------------------------------------

CSchedIncludeDlg::CSchedIncludeDlg(CVrtSchedView* pView)
    : CVrtIncludeDlg(pView->Twin().client ? IDD_BAS : IDD_ACS, nullptr,
                     pView->Twin().client ? kBasHelp : kAcsHelp, pView),
      m_pView(pView),
      m_bClient(pView->Twin().client) {
  if (m_bClient) {
    for (int id : {kBasPd, kBasSched, kBasAll, kBasWithNodes, kBasNode, kBasInclude, kBasApply, kBasCancel, kBasHelp})
      m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
    MapControl(EN_CHANGE, kBasPd, [this] { grValidateEF(this, kBasPd, 0, m_strLastPd, kCheckInclude); });
    MapControl(EN_CHANGE, kBasSched, [this] { grValidateEF(this, kBasSched, 0, m_strLastSched, kCheckInclude); });
    MapControl(EN_CHANGE, kBasNode, [this] { grValidateEF(this, kBasNode, 0, m_strLastNode, kCheckInclude); });
    MapControl(BN_CLICKED, kBasAll, [this] { EnableNodeField(false); });
    MapControl(BN_CLICKED, kBasWithNodes, [this] { EnableNodeField(true); });
    MapCommand(kBasInclude, [this] { OnOK(); });
    MapCommand(kBasApply, [this] { OnApply(); });
    MapCommand(kBasCancel, [this] { OnCancel(); });
  } else {
    for (int id : {kAcsSched, kAcsInclude, kAcsApply, kAcsCancel, kAcsHelp})
      m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
    MapControl(EN_CHANGE, kAcsSched, [this] { grValidateEF(this, kAcsSched, 0, m_strLastSched, kCheckInclude); });
    MapCommand(kAcsInclude, [this] { OnOK(); });
    MapCommand(kAcsApply, [this] { OnApply(); });
    MapCommand(kAcsCancel, [this] { OnCancel(); });
  }
  // Create runs OnInitDialog, so the handlers and the help map are set up before it.
  Create(m_bClient ? IDD_BAS : IDD_ACS, nullptr);
}

void CSchedIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (m_bClient) {
    DDX_Text(pDX, kBasPd, m_strPd);
    DDX_Text(pDX, kBasSched, m_strSched);
    DDX_Text(pDX, kBasNode, m_strNode);
    // The radio index counts from kBasAll: 0 lists every schedule, 1 only those with matching
    // nodes, and -1 means that neither button is set.
    DDX_Radio(pDX, kBasAll, m_nAllNode);
  } else {
    DDX_Text(pDX, kAcsSched, m_strSched);
  }
}

// Only switches the controls on or off; a typed node pattern keeps its text and is there again
// when the radio goes back.
void CSchedIncludeDlg::EnableNodeField(bool on) {
  for (int id : {kBasNodeLabel, kBasNode}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  }
}

BOOL CSchedIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  const auto limit = [this](int id, int n) {
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->LimitText(n);
  };
  // The patterns as the list's query reads them: "*" for a value that
  // cannot be read, is empty or is not a pattern.
  if (m_bClient) {
    limit(kBasPd, kMaxName);
    limit(kBasSched, kMaxName);
    limit(kBasNode, kMaxNode);
    std::string all;
    // A choice that cannot be read falls back to its default, so the radio always gets a definite
    // state.
    if (RegReadCriteriaText(kCritCssAllNode, all) != 0) all = RegCriteriaDefault(kCritCssAllNode);
    // Yes means every schedule. Register writes the same string resource that is compared here,
    // and any other stored text selects the choice with nodes.
    m_nAllNode = all == AfxLoadString(kStrYes) ? 0 : 1;
    EnableNodeField(m_nAllNode == 1);
    RegReadCheckedCriteria(kCritCssPd, m_strPd, kCheckInclude);
    RegReadCheckedCriteria(kCritCssSched, m_strSched, kCheckInclude);
    RegReadCheckedCriteria(kCritCssAssoNode, m_strNode, kCheckInclude);
  } else {
    limit(kAcsSched, kMaxName);
    RegReadCheckedCriteria(kCritCsasSched, m_strSched, kCheckInclude);
  }
  // The restore points are taken once the members hold the loaded patterns; taken earlier they
  // would be empty, and a refused keystroke would wipe the pattern.
  KeepTyped();
  HoldInDoc();
  return TRUE;
}

// Stores one pattern for administrative schedules and four values for client schedules. The table
// points at the members themselves, so they must stay alive until StoreCriteria returns.
std::int16_t CSchedIncludeDlg::Register() {
  CWaitCursor wait;
  if (!m_bClient) {
    const IncludeField fields[] = {{kCritCsasSched, kAcsSched, kCheckInclude, kMaxName, &m_strSched}};
    return StoreCriteria(fields, kTitleNone);
  }
  // The radio's choice is stored first; an empty node pattern is "*".
  m_strAllNode = AfxLoadString(IsDlgButtonChecked(kBasWithNodes) == BST_CHECKED ? kStrNo : kStrYes);
  // The first entry has control 0 and no check because its text comes from the radios and not from
  // a typed field.
  const IncludeField fields[] = {
      {kCritCssAllNode, 0, kCheckNone, 0, &m_strAllNode},
      {kCritCssPd, kBasPd, kCheckInclude, kMaxName, &m_strPd},
      {kCritCssSched, kBasSched, kCheckInclude, kMaxName, &m_strSched},
      {kCritCssAssoNode, kBasNode, kCheckInclude, kMaxNode, &m_strNode, "*"},
  };
  const std::int16_t rc = StoreCriteria(fields, kTitleNone);
  if (rc == 0) UpdateData(FALSE);  // the node field shows the "*" it stood for
  return rc;
}

void CSchedIncludeDlg::KeepTyped() {
  m_strLastPd = m_strPd;
  m_strLastSched = m_strSched;
  m_strLastNode = m_strNode;
}

// ---- Delete ---------------------------------------------------------------------

CVrtSchedDelDlg::CVrtSchedDelDlg(CVrtSchedView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrSchedules, kStrDelCaption), m_pView(pView) {}

CVrtListView* CVrtSchedDelDlg::ListView() const { return m_pView; }

// The name for the log follows the twin; without a view it is the administrative one.
const char* CVrtSchedDelDlg::Method() const {
  return m_pView != nullptr && m_pView->Twin().client ? "CVrtCSBASDelDlg::OnOK" : "CVrtCSACSDelDlg::OnOK";
}

// A client entry must hold exactly two names, so {"STANDARD", "NIGHTLY"} gives the domain STANDARD
// and the schedule NIGHTLY. With any other count the domain stays empty and the entry is refused.
// Administrative entries use their last name alone.
short CVrtSchedDelDlg::ObjectCommand(const ListedEntry& entry, std::string& cmd) {
  const bool client = m_pView != nullptr && m_pView->Twin().client;
  const std::vector<std::string>& names = entry.names;
  const std::string domain = client && names.size() == 2 ? names[0] : std::string();
  const std::string name = names.empty() ? std::string() : names.back();
  MsgRecord& rec = AppMsgRecord();
  if (name.empty() || (client && domain.empty())) {
    // Nothing may be sent that names no schedule.
    RecordMsg(rec, kMsgKindError, 0x30001, 8052);
    return kConvFailed;
  }
  // Both templates take the domain place first and the name second; administrative schedules fill
  // the first with alternative 0 and no text.
  const CmdParam params[] = {{static_cast<std::int16_t>(client ? 1 : 0), client ? domain.c_str() : nullptr},
                             {1, name.c_str()}};
  return BuildMeasuredCommand(Method(),
                              GetActionTemplate(client ? ActionId::DeleteSchedule : ActionId::DeleteAdminSchedule),
                              params, cmd);
}
