#include "kinds/admin/admaddpg.h"

#include <algorithm>

#include "client/fieldchk.h"
#include "kinds/admin/admadd.h"
#include "platform/ddx.h"

using namespace admadd::ids;

namespace {
// Overwrites a password text before it is emptied.
void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}
}  // namespace

void CAdmAddPage::Enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

bool CAdmAddPage::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

// ---- page 1 -------------------------------------------------------------------------

CAdmAddPg1::CAdmAddPg1(CAdmAddDlg* owner) : CAdmAddPage(kPg1, owner) {
  // Name characters only; the contact is free text.
  MapControl(EN_CHANGE, kPg1Name, [this] { grValidateEF(this, kPg1Name, 0, m_strLastName, vrt::kCheckName); });
}

void CAdmAddPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg1Contact, m_strContact);
  DDV_MaxChars(pDX, m_strContact, 255);
  DDX_Text(pDX, kPg1Name, m_strName);
  DDV_MaxChars(pDX, m_strName, 64);
}

// ---- page 3 -------------------------------------------------------------------------

CAdmAddPg3::CAdmAddPg3(CAdmAddDlg* owner) : CAdmAddPage(kPg3, owner) {
  MapControl(BN_CLICKED, kPg3System, [this] { if (Checked(kPg3System)) OnSystemOrNone(); });
  MapControl(BN_CLICKED, kPg3None, [this] { if (Checked(kPg3None)) OnSystemOrNone(); });
  MapControl(BN_CLICKED, kPg3Specific, [this] { if (Checked(kPg3Specific)) OnSpecific(); });
  MapControl(BN_CLICKED, kPg3Policy, [this] { OnPolicy(); });
  MapControl(BN_CLICKED, kPg3Storage, [this] { OnStorage(); });
}

void CAdmAddPg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, kPg3System, m_nClass);
  DDX_Check(pDX, kPg3Analyst, m_bAnalyst);
  DDX_Check(pDX, kPg3Operator, m_bOperator);
  DDX_Check(pDX, kPg3Policy, m_bPolicy);
  DDX_Check(pDX, kPg3Storage, m_bStorage);
}

void CAdmAddPg3::OnSystemOrNone() {
  m_pOwner->Pg4()->ForceUnrestricted();
  m_pOwner->Pg5()->ForceUnrestricted();
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) Enable(id, false);
}

void CAdmAddPg3::OnSpecific() {
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) Enable(id, true);
  m_pOwner->Pg4()->DisableAll();
  m_pOwner->Pg5()->DisableAll();
  // Analyst and Operator change no enabling; pages 4 and 5 follow their boxes.
  OnPolicy();
  OnStorage();
}

void CAdmAddPg3::OnPolicy() { m_pOwner->Pg4()->FollowClassBox(Checked(kPg3Policy)); }

void CAdmAddPg3::OnStorage() { m_pOwner->Pg5()->FollowClassBox(Checked(kPg3Storage)); }

void CAdmAddPg3::SetAdad3Rb() {
  if (Checked(kPg3None)) {
    OnSystemOrNone();
  } else if (Checked(kPg3Specific)) {
    OnSpecific();
  } else if (Checked(kPg3System)) {
    OnSystemOrNone();
  }
}

// ---- pages 4 and 5 ---------------------------------------------------------------------

CAdmAddAuthPage::CAdmAddAuthPage(UINT tmpl, CAdmAddDlg* owner, const admadd::ids::AuthIds& ids)
    : CAdmAddPage(tmpl, owner), m_ids(ids) {
  MapControl(BN_CLICKED, m_ids.unrestricted, [this] { if (Checked(m_ids.unrestricted)) OnUnrestricted(); });
  MapControl(BN_CLICKED, m_ids.restricted, [this] { if (Checked(m_ids.restricted)) OnRestricted(); });
  MapControl(LBN_SELCHANGE, m_ids.all, [this] { Enable(m_ids.add, true); });
  MapControl(LBN_SELCHANGE, m_ids.auth, [this] { Enable(m_ids.del, true); });
  MapControl(BN_CLICKED, m_ids.add, [this] { OnAdd(); });
  MapControl(BN_CLICKED, m_ids.del, [this] { OnDelete(); });
}

void CAdmAddAuthPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, m_ids.unrestricted, m_nRestricted);
  DDX_Control(pDX, m_ids.all, m_all);
  DDX_Control(pDX, m_ids.auth, m_auth);
}

std::vector<std::string> CAdmAddAuthPage::Authorized() const {
  std::vector<std::string> out;
  for (int i = 0; i < m_auth.GetCount(); ++i) {
    std::string t;
    m_auth.GetText(i, t);
    out.push_back(t);
  }
  return out;
}

void CAdmAddAuthPage::Fill(bool restricted, const std::vector<std::string>& names) {
  m_nRestricted = restricted ? kRestricted : kUnrestricted;
  m_all.ResetContent();
  m_auth.ResetContent();
  if (!restricted) return;
  for (const std::string& n : names) m_auth.AddString(n);
}

void CAdmAddAuthPage::EnableLists(bool on) {
  for (int id : {m_ids.allLabel, m_ids.all, m_ids.authLabel, m_ids.auth}) Enable(id, on);
}

void CAdmAddAuthPage::DisableAll() {
  for (int id : {m_ids.unrestricted, m_ids.restricted, m_ids.add, m_ids.del}) Enable(id, false);
  EnableLists(false);
}

void CAdmAddAuthPage::ForceUnrestricted() {
  CheckDlgButton(m_ids.unrestricted, BST_CHECKED);
  CheckDlgButton(m_ids.restricted, BST_UNCHECKED);
  DisableAll();
}

void CAdmAddAuthPage::FollowClassBox(bool set) {
  if (!set) {
    DisableAll();
    return;
  }
  Enable(m_ids.unrestricted, true);
  Enable(m_ids.restricted, true);
  EnableLists(!Checked(m_ids.unrestricted));
}

void CAdmAddAuthPage::OnUnrestricted() {
  EnableLists(false);
  Enable(m_ids.add, false);
  Enable(m_ids.del, false);
}

void CAdmAddAuthPage::OnRestricted() {
  EnableLists(true);
  Enable(m_ids.add, false);
  Enable(m_ids.del, false);
}

void CAdmAddAuthPage::OnAdd() {
  Enable(m_ids.add, false);
  const int sel = m_all.GetCurSel();
  if (sel != LB_ERR) {
    std::string name;
    m_all.GetText(sel, name);
    // The authorized list holds each name once, whatever its letter case.
    if (!name.empty() && name.size() < 1500 && m_auth.FindStringExact(-1, name) == LB_ERR) m_auth.AddString(name);
  }
  Enable(m_ids.allLabel, true);
  Enable(m_ids.all, true);
  m_all.SetCurSel(-1);
}

void CAdmAddAuthPage::OnDelete() {
  const int sel = m_auth.GetCurSel();
  if (sel != LB_ERR) m_auth.DeleteString(static_cast<UINT>(sel));
  Enable(m_ids.del, false);
}

// ---- page 6 -------------------------------------------------------------------------

CAdmAddPg6::CAdmAddPg6(CAdmAddDlg* owner) : CAdmAddPage(kPg6, owner) {
  MapControl(EN_CHANGE, kPg6Password,
             [this] { grValidateEF(this, kPg6Password, 0, m_strLastPassword, vrt::kCheckName); });
  MapControl(EN_CHANGE, kPg6Reenter,
             [this] { grValidateEF(this, kPg6Reenter, 0, m_strLastReenter, vrt::kCheckName); });
}

CAdmAddPg6::~CAdmAddPg6() { ClearPasswords(); }

void CAdmAddPg6::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg6Reenter, m_strReenter);
  DDV_MaxChars(pDX, m_strReenter, 64);
  DDX_Text(pDX, kPg6Password, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, 64);
}

void CAdmAddPg6::ClearPasswords() {
  Wipe(m_strPassword);
  Wipe(m_strReenter);
  Wipe(m_strLastPassword);
  Wipe(m_strLastReenter);
}
