/*
 * Shows one node's properties on five pages and applies the user's changes. Creating the sheet
 * runs the detail and domain queries, whose callbacks fill page members and the domain list;
 * ShowFilled then moves the members to the controls and shows the window. An Apply goes through
 * BuildAndSend, which sends the update and then the lock state, and notes in m_bPasswordSent,
 * m_bLockSent and m_strSentDomain what was sent. OnApplied uses these notes to correct the node's
 * list row and then queries again.
 */
#include "kinds/node/nodeprop.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/nodepropprt.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace nodeprop::ids;

namespace {

// Columns of the nodes list that an Apply changes.
constexpr std::size_t kColDomain = 2, kColPwDays = 4, kColLocked = 5;
constexpr std::uint32_t kBoxStylePasswordsDiffer = 0x40001;

}  // namespace

// ---- callbacks ------------------------------------------------------------------------

void CNodePropDlg::FillFromDetail(const nodeprop::NodeDetail& n) {
  // Only members are set here. The controls follow when ShowMembers runs, so a detail row can
  // arrive before anything is shown.
  CNodeSheetDlg::FillFromDetail(n);
  Pg1()->m_bLocked = n.locked ? 1 : 0;
  CNodePropPg2& p2 = *Pg2();
  p2.m_strPlatform = n.platform;
  p2.m_strLastAccess = n.lastAccess;
  p2.m_nDaysSinceAccess = n.daysAccess;
  p2.m_strRegisteredOn = n.regOn;
  p2.m_strRegisteredBy = n.regBy;
  p2.m_nDaysSincePassword = n.daysPw;
  Pg3()->m_strLastUpdate = n.pwUpdate;
  Pg5()->m_session = n.session;
}

// ---- the sheet -----------------------------------------------------------------------

CNodePropDlg::CNodePropDlg(CWnd* pParent, const std::string& name, int item, CVrtNodeView* pView)
    : CNodeSheetDlg(kPropDlg, name, pView, Buttons{kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp}),
      m_pCB(DetailCallback()),
      m_pPDCB(std::make_unique<CVrtNodePropPDCB>(this)),
      m_nItem(item) {
  // The first query runs during creation and uses m_pCB and m_pPDCB, so both must be made in the
  // initialiser list above.
  CreateSheet(kPropDlg, pParent);
  for (int id : {3365, 1922, 3374, 3369, 3370, 3371, 3372, 3375, 3376, 3377, 3378, 3379, 3380, 3390, 3389, 3391,
                 3393, 3394, 3403, 3404, 3405, 3406, 3407, 3408, 3409, 3361, 3362, 3363}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kPropTab, kHelpDlgBase + kPropDlg);
  m_helpMap.AddHelpId(kPropApply, kHelpCmdBase + 1001);
}

void CNodePropDlg::CreatePages() {
  // Pages 2 and 5 only show data: their flags never count.
  AddPage(new CNodePropPg1, AfxLoadString(111), kPg1, 30, 50);
  // Pg1() to Pg5() cast Page(0) to Page(4) without a check, so this order has to stay.
  AddPage(new CNodePropPg2, AfxLoadString(112), kPg2, 30, 50, false);
  AddPage(new CNodePropPg3, AfxLoadString(113), kPg3, 30, 50);
  AddPage(new CNodePropPg4, AfxLoadString(114), kPg4, 30, 50);
  AddPage(new CNodePropPg5, AfxLoadString(115), kPg5, 30, 50, false);
}

short CNodePropDlg::serverCmd() {
  // The first query reads this node alone. The second asks with "*" for every domain, because the
  // list must also offer those the node is not in.
  return QueryNodeAndDomains("CNodePropDlg::serverCmd", &m_strName, m_pCB.get(), "*", m_pPDCB.get());
}

void CNodePropDlg::OnFirstQueryDone() { Pg3()->ClearPasswords(); }

void CNodePropDlg::ShowMembers() {
  UpdatePages(FALSE);
  SelectDomain(Pg1()->m_strDomain);
  // Filling the password fields must not leave their texts behind.
  Pg3()->ClearPasswords();
  // Has to be last: setting the controls above can raise change messages, which would leave the
  // sheet marked as edited.
  ClearModified();
}

void CNodePropDlg::ShowFilled() {
  ShowMembers();
  nodeprop::FocusAll(Pg1()->GetDlgItem(kPg1Contact));
  SetWindowText(m_strName + AfxLoadString(kStrPropSuffix));
  ShowWindow(SW_SHOW);
}

void CNodePropDlg::OnReset() {
  CWaitCursor wait;
  Pg3()->ClearPasswords();
  // Goes back to the page members, which hold the values last read or applied, without asking the
  // server.
  ShowMembers();
}

void CNodePropDlg::OnPrint() {
  CVrtNodePropPrtDlg dlg(this);
  dlg.DoModal();
}

CVrtSheetDlg::ApplyResult CNodePropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  // Cleared before the first possible return, so that a failed Apply cannot leave the notes of an
  // earlier one.
  m_bPasswordSent = false;
  m_bLockSent = false;
  m_strSentDomain.clear();
  CNodePropPg1& p1 = *Pg1();
  CNodePropPg3& p3 = *Pg3();
  CNodePropPg4& p4 = *Pg4();

  std::string cmd;
  if (!nodeprop::NodeCommand("UPDate Node @1% ", p1.m_strName, cmd)) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodePropDlg::OnApply", "BuildCommand", vrt::kBuildError);
    vrt::Msgs().RecordIntErr(rec);
    return ApplyResult::Failed;
  }

  // The password: both fields or none.
  std::string password;
  vrt::SecretSpan secret;
  const PasswordCheck pc = CheckPasswords(2, p3, false, true, kBoxStylePasswordsDiffer, password);
  // Stopped and Failed end the Apply before anything is sent, and Given adds the password below.
  // Any other result goes on with an update that has no password clause.
  if (pc == PasswordCheck::Stopped || pc == PasswordCheck::Failed) {
    nodeprop::Wipe(cmd);
    return pc == PasswordCheck::Stopped ? ApplyResult::Stopped : ApplyResult::Failed;
  }
  if (pc == PasswordCheck::Given) {
    // Must be taken before the append, while cmd.size() is still the place where the password will
    // start. With 16 characters in cmd and a password text of 8, the span is 16 and 8. It stays
    // right because later clauses are only added behind it.
    secret = vrt::SecretSpan{cmd.size(), password.size()};
    cmd += password;
    nodeprop::Wipe(password);
  }

  // The contact, when it differs from the one last read or applied.
  const std::string contact = nodeprop::ItemText(&p1, kPg1Contact).substr(0, 257);
  // An unchanged contact adds no clause. A cleared field differs from a stored text too, so it is
  // passed on as a change.
  if (contact != p1.m_strContact) vrt::BuildStringCmd(contact, cmd, "CONtact");

  // The domain, on every Apply; none shown is a required field left empty.
  const std::string domain = SelectedDomain();
  if (domain.empty()) {
    // The command may already hold the password here, so this early return has to wipe it as well.
    nodeprop::Wipe(cmd);
    RequireField(0, DomainList());
    return ApplyResult::Failed;
  }
  cmd += " DOMain=" + vrt::QuoteValue(domain);
  cmd += p1.CompressionClause() + p4.DeleteClauses();

  short rc = seq.Send(cmd, secret);
  // Wiped before rc is looked at, so that success and failure are both covered. The string is then
  // reused for the lock command.
  nodeprop::Wipe(cmd);
  if (rc != vrt::kConvOk) {
    RefusedField(kMsgContactRefused, 0, p1.GetDlgItem(kPg1Contact), false);
    vrt::LogFailure(rec, TRACE_SRC, "CNodePropDlg::OnApply", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  // An update the server refused ends the Apply here, so the lock state is not sent and the notes
  // below stay cleared.
  if (rec.serverRc != 0) return ApplyResult::Failed;
  m_bPasswordSent = !secret.empty();
  m_strSentDomain = domain;

  // The lock state, on every Apply.
  m_bLockSent = p1.Checked(kPg1Locked);
  if (!nodeprop::NodeCommand(m_bLockSent ? "LOCK Node @1% " : "UNLOCK Node @1% ", p1.m_strName, cmd)) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodePropDlg::OnApply", "BuildCommand", vrt::kBuildError);
    vrt::Msgs().RecordIntErr(rec);
    return ApplyResult::Failed;
  }
  rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodePropDlg::OnApply", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  if (rec.serverRc != 0) return ApplyResult::Failed;
  // Only the update and the lock command have been accepted at this point. The COMMIT, number 3 of
  // the sequence, is not sent by this method.
  return ApplyResult::Ok;
}

void CNodePropDlg::OnApplied() {
  CNodePropPg1& p1 = *Pg1();
  ClearModified();
  p1.m_strDomain = m_strSentDomain;
  // Reads the applied values into the members, so that a later Reset goes back to them and not to
  // the values from before the Apply. The same is done for page 4 below.
  p1.UpdateData(TRUE);
  Pg3()->ClearPasswords();
  Pg3()->UpdateData(FALSE);
  Pg3()->ClearPasswords();
  Pg4()->UpdateData(TRUE);
  // Repeated because the exchanges above write to controls and can mark pages as changed again.
  ClearModified();

  if (CVrtListDoc* doc = Doc()) {
    for (auto& r : doc->m_rows) {
      // The row is found by the node name in column 0 and the search ends at the first match. If
      // the node is no longer listed, no row changes.
      if (r->Text(0) != p1.m_strName) continue;
      // Set only when a password went out with this Apply; otherwise the row keeps its day count.
      if (m_bPasswordSent) r->SetText(kColPwDays, "<1");
      r->SetText(kColDomain, m_strSentDomain);
      r->SetText(kColLocked, AfxLoadString(m_bLockSent ? kStrYes : kStrNo));
      break;
    }
    doc->UpdateAllViews(nullptr);
  }
  // Emptied first because the domain query in serverCmd fills the list anew.
  if (CComboBox* list = DomainList()) list->ResetContent();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  // The changes are already applied, so a failure here concerns only reading them back: it is
  // shown, and the members are not written to the controls.
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodePropDlg::OnApplied", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, kTitleApply);
    return;
  }
  ShowMembers();
}

// ---- the list window's hook -----------------------------------------------------------

CWnd* CreateNodePropDlg(CVrtNodeView* view, CVrtRow& row, int item) {
  CNodePropDlg* dlg = OpenedSheet(new CNodePropDlg(nullptr, row.Text(0), item, view));
  // Null means that the first query failed and has been reported, so ShowFilled runs only on a
  // sheet whose members were filled.
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}
