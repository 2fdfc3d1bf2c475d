#include "kinds/admin/admproppg.h"

#include "client/fieldchk.h"
#include "kinds/admin/admprop.h"
#include "platform/ddx.h"
#include <algorithm>

using namespace admkind::ids;

namespace {
// Overwrites a password text before it is emptied.
void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}
}  // namespace

void CAdmPropPage::Enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

// ---- page 1 -----------------------------------------------------------------------

CAdmPropPg1::CAdmPropPg1(CAdmPropDlg* owner) : CAdmPropPage(kPg1, owner) {
  MapControl(BN_CLICKED, kPg1Locked, [this] { SetModified(TRUE); });
  MapControl(EN_CHANGE, kPg1Contact, [this] { SetModified(TRUE); });
}

void CAdmPropPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg1Name, m_strName);
  DDX_Text(pDX, kPg1Contact, m_strContact);
  DDV_MaxChars(pDX, m_strContact, 255);
  DDX_Check(pDX, kPg1Locked, m_bLocked);
}

// ---- page 2 -----------------------------------------------------------------------

void CAdmPropPg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg2LastAccess, m_strLastAccess);
  DDX_Text(pDX, kPg2RegOn, m_strRegisteredOn);
  DDX_Text(pDX, kPg2Days, m_nDaysSinceAccess);
  DDX_Text(pDX, kPg2RegBy, m_strRegisteredBy);
  DDX_Text(pDX, kPg2PwDays, m_nDaysSincePassword);
}

// ---- page 3 -----------------------------------------------------------------------

CAdmPropPg3::CAdmPropPg3(CAdmPropDlg* owner) : CAdmPropPage(kPg3, owner) {
  MapControl(BN_CLICKED, kPg3Analyst, [this] { OnAdpr3CbAnalyst(); });
  MapControl(BN_CLICKED, kPg3Operator, [this] { OnAdpr3CbOperator(); });
  MapControl(BN_CLICKED, kPg3Policy, [this] { OnAdpr3CbPolicy(); });
  MapControl(BN_CLICKED, kPg3Storage, [this] { OnAdpr3CbStorage(); });
  MapControl(BN_CLICKED, kPg3System, [this] { if (Checked(kPg3System)) OnAdpr3RbSystem(); });
  MapControl(BN_CLICKED, kPg3None, [this] { if (Checked(kPg3None)) OnAdpr3RbNone(); });
  MapControl(BN_CLICKED, kPg3Specific, [this] { if (Checked(kPg3Specific)) OnAdpr3RbSpecific(); });
}

void CAdmPropPg3::DoDataExchange(CDataExchange* pDX) {
  // The radio group's order on the page: System, None, Specific.
  DDX_Radio(pDX, kPg3System, m_nClass);
  DDX_Check(pDX, kPg3Analyst, m_bAnalyst);
  DDX_Check(pDX, kPg3Operator, m_bOperator);
  DDX_Check(pDX, kPg3Policy, m_bPolicy);
  DDX_Check(pDX, kPg3Storage, m_bStorage);
}

bool CAdmPropPg3::Checked(int id) { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CAdmPropPg3::OnAdpr3CbPolicy() {
  SetModified(TRUE);
  m_pOwner->Pg4()->FollowClassBox(Checked(kPg3Policy));
}

void CAdmPropPg3::OnAdpr3CbStorage() {
  SetModified(TRUE);
  m_pOwner->Pg5()->FollowClassBox(Checked(kPg3Storage));
}

void CAdmPropPg3::RuleS() {
  SetModified(TRUE);
  m_pOwner->Pg4()->ForceUnrestricted();
  m_pOwner->Pg5()->ForceUnrestricted();
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) Enable(id, false);
}

void CAdmPropPg3::OnAdpr3RbSystem() { RuleS(); }
void CAdmPropPg3::OnAdpr3RbNone() { RuleS(); }

void CAdmPropPg3::OnAdpr3RbSpecific() {
  SetModified(TRUE);
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) Enable(id, true);
  m_pOwner->Pg4()->DisableAll();
  m_pOwner->Pg5()->DisableAll();
  OnAdpr3CbAnalyst();
  OnAdpr3CbOperator();
  OnAdpr3CbPolicy();
  OnAdpr3CbStorage();
}

void CAdmPropPg3::SetAdpr3Rb() {
  const BOOL was = IsModified();
  if (Checked(kPg3None)) {
    OnAdpr3RbNone();
  } else if (Checked(kPg3Specific)) {
    OnAdpr3RbSpecific();
  } else if (Checked(kPg3System)) {
    OnAdpr3RbSystem();
  }
  SetModified(was);
}

// ---- pages 4 and 5 ------------------------------------------------------------------

CAdmPropAuthPage::CAdmPropAuthPage(UINT tmpl, CAdmPropDlg* owner, int offset)
    : CAdmPropPage(tmpl, owner), m_offset(offset) {
  MapControl(BN_CLICKED, Id(kPg4Unrestricted), [this] {
    if (IsDlgButtonChecked(Id(kPg4Unrestricted)) == BST_CHECKED) OnUnrestricted();
  });
  MapControl(BN_CLICKED, Id(kPg4Restricted), [this] {
    if (IsDlgButtonChecked(Id(kPg4Restricted)) == BST_CHECKED) OnRestricted();
  });
  MapControl(LBN_SELCHANGE, Id(kPg4All), [this] {
    SetModified(TRUE);
    Enable(Id(kPg4Add), true);
  });
  MapControl(LBN_SELCHANGE, Id(kPg4Auth), [this] {
    SetModified(TRUE);
    Enable(Id(kPg4Delete), true);
  });
  MapControl(BN_CLICKED, Id(kPg4Add), [this] { OnAdd(); });
  MapControl(BN_CLICKED, Id(kPg4Delete), [this] { OnDelete(); });
}

void CAdmPropAuthPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, Id(kPg4Unrestricted), m_nRestricted);
  DDX_Control(pDX, Id(kPg4All), m_all);
  DDX_Control(pDX, Id(kPg4Auth), m_auth);
}

std::vector<std::string> CAdmPropAuthPage::Authorized() const {
  std::vector<std::string> out;
  for (int i = 0; i < m_auth.GetCount(); ++i) {
    std::string t;
    m_auth.GetText(i, t);
    out.push_back(t);
  }
  return out;
}

void CAdmPropAuthPage::RefillAuthorized() {
  m_auth.ResetContent();
  for (const std::string& n : m_saved) m_auth.AddString(n);
}

void CAdmPropAuthPage::EnableLists(bool on) {
  for (int id : {kPg4AllLabel, kPg4All, kPg4AuthLabel, kPg4Auth}) Enable(Id(id), on);
}

void CAdmPropAuthPage::DisableAll() {
  for (int id : {kPg4Unrestricted, kPg4Restricted, kPg4Add, kPg4Delete}) Enable(Id(id), false);
  EnableLists(false);
}

void CAdmPropAuthPage::ForceUnrestricted() {
  CheckDlgButton(Id(kPg4Unrestricted), BST_CHECKED);
  CheckDlgButton(Id(kPg4Restricted), BST_UNCHECKED);
  DisableAll();
}

void CAdmPropAuthPage::FollowClassBox(bool set) {
  if (!set) {
    DisableAll();
    return;
  }
  Enable(Id(kPg4Unrestricted), true);
  Enable(Id(kPg4Restricted), true);
  EnableLists(IsDlgButtonChecked(Id(kPg4Unrestricted)) != BST_CHECKED);
}

void CAdmPropAuthPage::OnUnrestricted() {
  SetModified(TRUE);
  EnableLists(false);
  Enable(Id(kPg4Add), false);
  Enable(Id(kPg4Delete), false);
}

void CAdmPropAuthPage::OnRestricted() {
  SetModified(TRUE);
  EnableLists(true);
  Enable(Id(kPg4Add), false);
  Enable(Id(kPg4Delete), false);
}

void CAdmPropAuthPage::OnAdd() {
  SetModified(TRUE);
  Enable(Id(kPg4Add), false);
  const int sel = m_all.GetCurSel();
  if (sel != LB_ERR) {
    std::string name;
    m_all.GetText(sel, name);
    if (!name.empty() && name.size() < 1500 && m_auth.FindStringExact(-1, name) == LB_ERR) m_auth.AddString(name);
  }
  Enable(Id(kPg4AllLabel), true);
  Enable(Id(kPg4All), true);
  m_all.SetCurSel(-1);
}

void CAdmPropAuthPage::OnDelete() {
  SetModified(TRUE);
  const int sel = m_auth.GetCurSel();
  if (sel != LB_ERR) m_auth.DeleteString(static_cast<UINT>(sel));
  Enable(Id(kPg4Delete), false);
}

// ---- page 6 -----------------------------------------------------------------------

CAdmPropPg6::CAdmPropPg6(CAdmPropDlg* owner) : CAdmPropPage(kPg6, owner) {
  MapControl(EN_CHANGE, kPg6New, [this] {
    if (grValidateEF(this, kPg6New, 0, m_strLastNew, vrt::kCheckName) == 0) SetModified(TRUE);
  });
  MapControl(EN_CHANGE, kPg6Reenter, [this] {
    if (grValidateEF(this, kPg6Reenter, 0, m_strLastReenter, vrt::kCheckName) == 0) SetModified(TRUE);
  });
}

void CAdmPropPg6::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg6LastUpdate, m_strLastUpdate);
  DDX_Text(pDX, kPg6New, m_strNew);
  DDV_MaxChars(pDX, m_strNew, 64);
  DDX_Text(pDX, kPg6Reenter, m_strReenter);
  DDV_MaxChars(pDX, m_strReenter, 64);
}

void CAdmPropPg6::ClearPasswords() {
  Wipe(m_strNew);
  Wipe(m_strReenter);
  Wipe(m_strLastNew);
  Wipe(m_strLastReenter);
}
