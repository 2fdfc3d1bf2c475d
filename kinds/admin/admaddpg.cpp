/*
 * Holds the helpers and pages that read administrator rows, let the user choose privilege classes
 * and turn the choice into a GRANT command. The class page leads: it fills the domain and pool
 * pages from a row, enables or disables them as its buttons change, and collects their names in
 * ReadGrant. BuildMeasuredGrant turns that Grant into text and measures it. The authorization
 * pages keep the names from the row in m_saved, while the user's changes live only in the list
 * box. Enabling follows the controls, so members must be moved to them before SetClassRb runs.
 */
#include "kinds/admin/admaddpg.h"

#include <algorithm>
#include <span>
#include <sstream>
#include <string_view>

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "session/mempool.h"
#include "session/trace.h"
#include "kinds/admin/admadd.h"
#include "platform/ddx.h"

using namespace admadd::ids;

// ---- what both administrator sheets share ------------------------------------------

namespace admsheet {

// Tries the unsigned reading first, then the signed one; a signed -1 comes back as 4294967295. A
// value that is neither gives 0, which FillFromRow treats as a class not held.
std::uint32_t Num(const vrt::RespRow& row, std::size_t j) {
  std::uint32_t u = 0;
  if (row.Unsigned(j, u)) return u;
  std::int32_t v = 0;
  return row.Signed(j, v) ? static_cast<std::uint32_t>(v) : 0;
}

// A null text becomes "", since a std::string must not be made from a null pointer.
std::string Text(const vrt::RespRow& row, std::size_t j) {
  const char* t = row.Text(j);
  return t != nullptr ? t : "";
}

// Splits at white space and cuts each word to maxLen: "PROD TEST" with maxLen 3 gives "PRO" and
// "TES". Null gives an empty list.
std::vector<std::string> Words(const char* text, std::size_t maxLen) {
  std::vector<std::string> out;
  if (text == nullptr) return out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w.substr(0, maxLen));
  return out;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

bool Expand(const char* tmpl, std::initializer_list<std::string> values, std::string& cmd) {
  std::vector<vrt::CmdParam> params;
  // The parameters keep pointers into the caller's strings. v must stay a reference: a copy would
  // die at the end of each turn and leave its pointer dangling.
  for (const std::string& v : values) params.push_back(vrt::CmdParam{1, v.c_str()});
  return vrt::BuildCommand(tmpl, std::span<const vrt::CmdParam>(params), cmd, vrt::kRoomMeasuredLater) == vrt::kBuildOk;
}

void Wipe(std::string& s) {
  // clear() only sets the length to 0, so the characters are overwritten first.
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

// Finds any of the words as a case-sensitive part of the recorded text; without a recorded message
// the answer is false.
bool NewestHolds(const vrt::MsgRecord& rec, std::initializer_list<const char*> words) {
  const char* text = rec.recorded != nullptr ? rec.recorded->text : nullptr;
  if (text == nullptr) return false;
  const std::string_view t(text);
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return t.find(w) != std::string_view::npos; });
}

short QueryAdminAndLists(const char* method, const std::string* admin, vrt::CVrtCallBack* adminCB,
                         vrt::CVrtCallBack* domainsCB, vrt::CVrtCallBack* poolsCB) {
  struct Q {
    vrt::QueryId id;
    std::string value;
    vrt::CVrtCallBack* cb;
  };
  std::vector<Q> queries;
  // The administrator must come first: its row makes CAdmAuthPage::Fill empty the lists of
  // available names, which the next two queries fill. In another order the names would be lost.
  if (admin != nullptr) queries.push_back({vrt::QueryId::AdminDetail, *admin, adminCB});
  queries.push_back({vrt::QueryId::DomainNames, "*", domainsCB});
  queries.push_back({vrt::QueryId::StgPoolNames, "*", poolsCB});
  for (const Q& q : queries) {
    const vrt::CmdParam param{1, q.value.c_str()};
    // A server without any domain or pool answers "nothing matched": an
    // empty list, not a failure; the administrator must exist.
    const vrt::NoMatch noMatch = q.id == vrt::QueryId::AdminDetail ? vrt::NoMatch::Fails : vrt::NoMatch::Empty;
    const short rc = vrt::RunSingleQuery(method, q.id, {&param, 1}, q.cb, noMatch, 2);
    // The first failure ends the run, so later lists stay unqueried and the caller gets that code.
    if (rc != vrt::kConvOk) return rc;
  }
  return vrt::kConvOk;
}

// Only a restricted class gets a name list. Classes P and ST with domains D1 and D2 and
// unrestricted storage give CLASS=P,ST and DO=D1,D2 but no STG=. An empty restricted list would
// give a bare "DO=", so callers must rule that out first.
bool BuildGrant(const std::string& name, const Grant& g, std::string& cmd) {
  if (!Expand("GRANT AUTH @1% CLASS=@2% ", {name, Join(g.classes)}, cmd)) return false;
  if (g.policy == AuthChoice::Restricted) cmd += " DO=" + Join(g.domains) + " ";
  if (g.storage == AuthChoice::Restricted) cmd += " STG=" + Join(g.pools) + " ";
  return true;
}

GrantFit BuildMeasuredGrant(const char* method, const std::string& name, const Grant& g, std::string& cmd) {
  if (!BuildGrant(name, g, cmd)) {
    vrt::Msgs().RecordIntErr(vrt::AppMsgRecord());
    return GrantFit::Failed;
  }
  if (vrt::CheckCommandLength(method, cmd) == vrt::kConvOk) return GrantFit::Fits;
  // Blames the longer joined list: 900 characters of pools against 400 of domains gives
  // PoolsTooLong. Equal lengths count as domains.
  return Join(g.pools).size() > Join(g.domains).size() ? GrantFit::PoolsTooLong : GrantFit::DomainsTooLong;
}

}  // namespace admsheet

// ---- the privilege-class page -------------------------------------------------------

CAdmClassPage::CAdmClassPage(UINT tmpl, const ClassIds& ids, int defaultClass)
    : CVrtSheetPage(tmpl), m_ids(ids), m_nClass(defaultClass) {
  MapControl(BN_CLICKED, m_ids.analyst, [this] { OnAnalystOrOperator(); });
  MapControl(BN_CLICKED, m_ids.op, [this] { OnAnalystOrOperator(); });
  MapControl(BN_CLICKED, m_ids.policy, [this] { OnPolicy(); });
  MapControl(BN_CLICKED, m_ids.storage, [this] { OnStorage(); });
  // The radio handlers act only when their button is on at the time of the click.
  MapControl(BN_CLICKED, m_ids.system, [this] { if (Checked(m_ids.system)) OnSystemOrNone(); });
  MapControl(BN_CLICKED, m_ids.none, [this] { if (Checked(m_ids.none)) OnSystemOrNone(); });
  MapControl(BN_CLICKED, m_ids.specific, [this] { if (Checked(m_ids.specific)) OnSpecific(); });
}

// DDX_Radio takes the group's first button and exchanges a zero-based index: 0 System, 1 None, 2
// Specific.
void CAdmClassPage::DoDataExchange(CDataExchange* pDX) {
  // The radio group's order on the page: System, None, Specific.
  DDX_Radio(pDX, m_ids.system, m_nClass);
  DDX_Check(pDX, m_ids.analyst, m_bAnalyst);
  DDX_Check(pDX, m_ids.op, m_bOperator);
  DDX_Check(pDX, m_ids.policy, m_bPolicy);
  DDX_Check(pDX, m_ids.storage, m_bStorage);
}

// Both pages must exist here; the other methods accept null pages. The binding has to happen
// before any row arrives, because Fill and AddName work directly on the list objects.
void CAdmClassPage::SetAuthPages(CAdmAuthPage* domains, CAdmAuthPage* pools) {
  m_pDomains = domains;
  m_pPools = pools;
  for (CAdmAuthPage* p : {domains, pools}) p->UpdateData(FALSE);  // binds the list objects
}

void CAdmClassPage::FillFromRow(const vrt::RespRow& row) {
  using admsheet::Num;
  // System overrides the single classes, whose boxes then keep their earlier values. Otherwise 30
  // and 31 both tick the box, and 31 also makes the page restricted: policy 31 with "D1 D2" in
  // column 9 gives Specific, Policy ticked and those two names authorized.
  const bool system = Num(row, 8) == 1;
  const std::uint32_t policy = Num(row, 10), storage = Num(row, 12);
  if (!system) {
    m_bPolicy = policy == 30 || policy == 31;
    m_bStorage = storage == 30 || storage == 31;
    m_bAnalyst = Num(row, 13) == 1;
    m_bOperator = Num(row, 14) == 1;
  }
  m_nClass = system ? kClassSystem
                    : (m_bPolicy || m_bStorage || m_bAnalyst || m_bOperator) ? kClassSpecific : kClassNone;
  if (m_pDomains != nullptr) m_pDomains->Fill(policy == 31, row.Text(9));
  if (m_pPools != nullptr) m_pPools->Fill(storage == 31, row.Text(11));
}

// Reads the controls as they stand, not the members. Specific with Analyst ticked and Policy
// restricted to D1 gives classes A and P and domains D1.
admsheet::Grant CAdmClassPage::ReadGrant() const {
  admsheet::Grant g;
  if (Checked(m_ids.system)) {
    g.system = true;
    g.classes = {"SYSTEM"};
  } else if (Checked(m_ids.specific)) {
    g.analyst = Checked(m_ids.analyst);
    if (g.analyst) g.classes.push_back("A");
    g.op = Checked(m_ids.op);
    if (g.op) g.classes.push_back("O");
    if (m_pDomains != nullptr) g.policy = m_pDomains->Choice(Checked(m_ids.policy), g.domains);
    // A ticked box alone is not enough: if neither button on the page is on, Choice answers
    // NotChosen and the class is left out.
    if (g.policy != admsheet::AuthChoice::NotChosen) g.classes.push_back("P");
    if (m_pPools != nullptr) g.storage = m_pPools->Choice(Checked(m_ids.storage), g.pools);
    if (g.storage != admsheet::AuthChoice::NotChosen) g.classes.push_back("ST");
    g.none = g.classes.empty();
  } else if (Checked(m_ids.none)) {
    g.none = true;
  }
  // With no button of the group on, classes is empty as well, so a caller must test it besides
  // none.
  return g;
}

void CAdmClassPage::OnPolicy() {
  SetModified(TRUE);
  if (m_pDomains != nullptr) m_pDomains->FollowClassBox(Checked(m_ids.policy));
}

void CAdmClassPage::OnStorage() {
  SetModified(TRUE);
  if (m_pPools != nullptr) m_pPools->FollowClassBox(Checked(m_ids.storage));
}

void CAdmClassPage::OnSystemOrNone() {
  SetModified(TRUE);
  for (CAdmAuthPage* pg : {m_pDomains, m_pPools}) {
    if (pg != nullptr) pg->ForceUnrestricted();
  }
  // The boxes are disabled but keep their ticks, so going back to Specific restores the earlier
  // choice; until then ReadGrant ignores them.
  for (int id : {m_ids.analyst, m_ids.op, m_ids.policy, m_ids.storage}) Enable(id, false);
}

void CAdmClassPage::OnSpecific() {
  SetModified(TRUE);
  for (int id : {m_ids.analyst, m_ids.op, m_ids.policy, m_ids.storage}) Enable(id, true);
  // Turns everything off first, including Add and Delete, which FollowClassBox does not touch when
  // its box is set. OnPolicy and OnStorage then enable what belongs to a ticked box.
  for (CAdmAuthPage* pg : {m_pDomains, m_pPools}) {
    if (pg != nullptr) pg->DisableAll();
  }
  // Analyst and Operator change no enabling; the authorization pages
  // follow their boxes.
  OnPolicy();
  OnStorage();
}

void CAdmClassPage::SetClassRb() {
  // The handlers below mark the page as modified; putting the old flag back keeps a mere refresh
  // of the enabling from counting as input.
  const BOOL was = IsModified();
  if (Checked(m_ids.none) || Checked(m_ids.system)) {
    OnSystemOrNone();
  } else if (Checked(m_ids.specific)) {
    OnSpecific();
  }
  SetModified(was);
}

// ---- the authorization pages ---------------------------------------------------------

CAdmAuthPage::CAdmAuthPage(UINT tmpl, const AuthIds& ids, std::size_t maxName)
    : CVrtSheetPage(tmpl), m_ids(ids), m_maxName(maxName) {
  MapControl(BN_CLICKED, m_ids.unrestricted, [this] { if (Checked(m_ids.unrestricted)) OnUnrestricted(); });
  MapControl(BN_CLICKED, m_ids.restricted, [this] { if (Checked(m_ids.restricted)) OnRestricted(); });
  MapControl(LBN_SELCHANGE, m_ids.all, [this] {
    SetModified(TRUE);
    Enable(m_ids.add, true);
  });
  MapControl(LBN_SELCHANGE, m_ids.auth, [this] {
    SetModified(TRUE);
    Enable(m_ids.del, true);
  });
  MapControl(BN_CLICKED, m_ids.add, [this] { OnAdd(); });
  MapControl(BN_CLICKED, m_ids.del, [this] { OnDelete(); });
}

void CAdmAuthPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, m_ids.unrestricted, m_nRestricted);
  DDX_Control(pDX, m_ids.all, m_all);
  DDX_Control(pDX, m_ids.auth, m_auth);
}

void CAdmAuthPage::AddName(const char* name) {
  // Cut to the same length as the names in Fill, so that OnAdd can recognise a name that is
  // already authorized.
  if (name != nullptr) m_all.AddString(std::string(name).substr(0, m_maxName));
}

std::vector<std::string> CAdmAuthPage::Authorized() const {
  std::vector<std::string> out;
  for (int i = 0; i < m_auth.GetCount(); ++i) {
    std::string t;
    m_auth.GetText(i, t);
    out.push_back(t);
  }
  return out;
}

// Empties the available names too, so it must run before AddName delivers them. The names are
// ignored unless restricted is set, and the radio choice shows only after the next
// UpdateData(FALSE).
void CAdmAuthPage::Fill(bool restricted, const char* names) {
  m_nRestricted = restricted ? kRestricted : kUnrestricted;
  m_all.ResetContent();
  m_saved.clear();
  if (restricted) m_saved = admsheet::Words(names, m_maxName);
  RefillAuthorized();
}

// Returns to the names of the last Fill; additions and deletions made in the list box are dropped.
void CAdmAuthPage::RefillAuthorized() {
  m_auth.ResetContent();
  for (const std::string& n : m_saved) m_auth.AddString(n);
}

// Writes names only for Restricted, and the list may then be empty; it is for the caller to refuse
// that.
admsheet::AuthChoice CAdmAuthPage::Choice(bool box, std::vector<std::string>& names) const {
  if (!box) return admsheet::AuthChoice::NotChosen;
  if (Checked(m_ids.unrestricted)) return admsheet::AuthChoice::Unrestricted;
  if (!Checked(m_ids.restricted)) return admsheet::AuthChoice::NotChosen;
  names = Authorized();
  return admsheet::AuthChoice::Restricted;
}

void CAdmAuthPage::EnableLists(bool on) {
  for (int id : {m_ids.allLabel, m_ids.all, m_ids.authLabel, m_ids.auth}) Enable(id, on);
}

void CAdmAuthPage::DisableAll() {
  for (int id : {m_ids.unrestricted, m_ids.restricted, m_ids.add, m_ids.del}) Enable(id, false);
  EnableLists(false);
}

// Changes the buttons but not the authorized names, which stay in the disabled list.
void CAdmAuthPage::ForceUnrestricted() {
  CheckDlgButton(m_ids.unrestricted, BST_CHECKED);
  CheckDlgButton(m_ids.restricted, BST_UNCHECKED);
  DisableAll();
}

void CAdmAuthPage::FollowClassBox(bool set) {
  if (!set) {
    DisableAll();
    return;
  }
  Enable(m_ids.unrestricted, true);
  Enable(m_ids.restricted, true);
  // Add and Delete are left alone here; selecting a name in a list enables them.
  EnableLists(!Checked(m_ids.unrestricted));
}

void CAdmAuthPage::OnUnrestricted() {
  SetModified(TRUE);
  EnableLists(false);
  Enable(m_ids.add, false);
  Enable(m_ids.del, false);
}

void CAdmAuthPage::OnRestricted() {
  SetModified(TRUE);
  EnableLists(true);
  Enable(m_ids.add, false);
  Enable(m_ids.del, false);
}

void CAdmAuthPage::OnAdd() {
  SetModified(TRUE);
  // Off again because the selection is dropped at the end; the next selection turns it back on.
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

void CAdmAuthPage::OnDelete() {
  SetModified(TRUE);
  const int sel = m_auth.GetCurSel();
  // Removes the name from the list box only; m_saved keeps it for RefillAuthorized.
  if (sel != LB_ERR) m_auth.DeleteString(static_cast<UINT>(sel));
  Enable(m_ids.del, false);
}

// ---- the Add sheet's own pages --------------------------------------------------------

CAdmAddPg1::CAdmAddPg1(CAdmAddDlg* owner) : CAdmAddPage(kPg1, owner) {
  // Name characters only; the contact is free text.
  MapControl(EN_CHANGE, kPg1Name, [this] { grValidateEF(this, kPg1Name, 0, m_strLastName, vrt::kCheckName); });
}

// Each DDV_MaxChars must directly follow the DDX_Text of its own field, since a failed check puts
// the focus on the control exchanged last.
void CAdmAddPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg1Contact, m_strContact);
  DDV_MaxChars(pDX, m_strContact, 255);
  DDX_Text(pDX, kPg1Name, m_strName);
  DDV_MaxChars(pDX, m_strName, 64);
}
