/*
 * Runs the sheet that registers a new administrator. serverCmd queries the model and the domain
 * and pool names, whose rows reach the pages through the three callbacks; ShowFilled then moves
 * the members to the controls and shows the window. On Add, BuildAndSend reads the pages back,
 * checks them, builds both commands and sends the registration before the grant, because the grant
 * names the administrator that the registration makes. OnApplied refreshes the list and destroys
 * the sheet.
 */
#include "kinds/admin/admadd.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/admin/admkind.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/mempool.h"
#include "session/trace.h"

using namespace admadd::ids;

namespace {

constexpr std::uint32_t kBoxStylePasswordsDiffer = 0x30101;
constexpr UINT kStrAddCaption = 362;
constexpr UINT kBigIcon = 604;
constexpr const char* kMethod = "CAdmAddDlg::OnOK";

}  // namespace

using admkind::ids::kMsgBadChar;
using admkind::ids::kMsgRequired;
using admsheet::AuthChoice;
using admsheet::Expand;

// ---- callbacks ------------------------------------------------------------------------

void CAdmAddDlg::FillFromRow(const vrt::RespRow& row) {
  CAdmAddPg1& p1 = *Pg1();
  p1.m_strName = admsheet::Text(row, 0);
  if (CWnd* name = p1.GetDlgItem(kPg1Name)) name->SetFocus();
  p1.m_strContact = admsheet::Text(row, 6);

  CAdmAddPg3& p3 = *Pg3();
  // This also fills pages 4 and 5, which the class page knows from SetAuthPages.
  p3.FillFromRow(row);
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) p3.Enable(id, p3.m_nClass == kClassSpecific);
}

// ---- the sheet -----------------------------------------------------------------------

CAdmAddDlg::CAdmAddDlg(CWnd* pParent, const std::optional<std::string>& model, int item, CVrtAdmView* pView)
    : CVrtSheetDlg(kAddDlg, pParent, model.value_or(""), pView, Buttons{kAddTab, 0, 0, 0, kAddHelp}, kBigIcon),
      m_model(model),
      m_nItem(item),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { FillFromRow(row); })),
      m_pPDCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { Pg4()->AddName(row.Text(0)); })),
      m_pSPCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { Pg5()->AddName(row.Text(0)); })) {
  MapCommand(kAddOk, [this] { OnOK(); });
  MapCommand(kAddCancel, [this] { OnCancel(); });
  for (int id : {1074, 4022, 4023, 1075, 1079, 1080, 1082, 1083, 1088, 1084, 1085, 1086, 1087, 1089, 1090, 1092, 1095,
                 1094, 1096, 1097, 1098, 1100, 1101, 1103, 1104, 1107, 1109}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  // Comes last: the callbacks that take the query's rows must exist before the sheet is made and
  // queried.
  CreateSheet(kAddDlg, pParent);
}

// Deleted by the closing list window.
CAdmAddDlg::~CAdmAddDlg() { DestroyBeforeDelete(); }

// The order fixes the indexes behind Page(0) to Page(4). Pg1() to Pg6() cast by index without a
// check, and BuildAndSend passes the same indexes when it refuses a field, so a page added or
// moved here must be changed in those places too.
void CAdmAddDlg::CreatePages() {
  AddPage(new CAdmAddPg1(this), AfxLoadString(524), kPg1, 30, 50, false);
  AddPage(new CAdmAddPg3(this), AfxLoadString(225), kPg3, 30, 50, false);
  AddPage(new CAdmAddPg4(this), AfxLoadString(227), kPg4, 30, 40, false);
  AddPage(new CAdmAddPg5(this), AfxLoadString(228), kPg5, 30, 40, false);
  AddPage(new CAdmAddPg6(this), AfxLoadString(226), kPg6, 30, 50, false);
  Pg3()->SetAuthPages(Pg4(), Pg5());
}

// Without a model the null pointer leaves out the administrator query, and only the two name lists
// are read.
short CAdmAddDlg::serverCmd() {
  return admsheet::QueryAdminAndLists("CAdmAddDlg::serverCmd", m_model ? &*m_model : nullptr, m_pCB.get(),
                                      m_pPDCB.get(), m_pSPCB.get());
}

// The name check on page 1 works against m_strLastName, so it has to start equal to the name just
// filled in.
void CAdmAddDlg::OnFirstQueryDone() {
  Pg1()->m_strLastName = Pg1()->m_strName;
  Pg6()->ClearPasswords();
}

void CAdmAddDlg::ShowFilled() {
  // Must precede SetClassRb, which reads the radio buttons from the controls and not from
  // m_nClass.
  UpdatePages(FALSE);
  Pg3()->SetClassRb();
  if (CWnd* name = Pg1()->GetDlgItem(kPg1Name)) {
    name->SetFocus();
    // Selects the whole name, so that typing replaces the model's name.
    name->SendMessage(EM_SETSEL, 0, -1);
  }
  SetWindowText(AfxLoadString(kStrAddCaption));
  ShowWindow(SW_SHOW);
}

LRESULT CAdmAddDlg::OnHelpHitTest(WPARAM, LPARAM) { return 0; }

void CAdmAddDlg::OnOK() {
  CWaitCursor wait;
  // A refused COMMIT undid the registration: a failure like any other.
  SendSequence(kMethod);
}

// Hides the sheet first, so that it is not on screen while the list is queried again.
void CAdmAddDlg::OnApplied() {
  ShowWindow(SW_HIDE);
  if (m_pView != nullptr) m_pView->RefreshObject();
  DestroyWindow();
}

void CAdmAddDlg::OnCancel() { DestroyWindow(); }

void CAdmAddDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

CVrtSheetDlg::ApplyResult CAdmAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  // A value the data exchange refused has been shown already.
  if (!UpdatePages(TRUE)) return ApplyResult::Stopped;
  // Takes the page index, not the number in the page's name: Pg4() is page 2 and Pg5() is page 3.
  auto refuse = [&](unsigned msg, int page, CWnd* pg, int id) {
    RefuseField(msg, page, pg->GetDlgItem(id));
    return ApplyResult::Failed;
  };

  // Name.
  CAdmAddPg1& p1 = *Pg1();
  const std::string name = p1.m_strName;
  if (name.empty()) return refuse(kMsgRequired, 0, &p1, kPg1Name);
  // Only name characters ever reach the command.
  if (!vrt::IsCommandName(name)) return refuse(kMsgBadChar, 0, &p1, kPg1Name);
  const std::string contact = p1.m_strContact.substr(0, 257);

  // Privilege classes. A restricted privilege without any authorized name
  // would be granted unrestricted: it is refused instead.
  const admsheet::Grant g = Pg3()->ReadGrant();
  if (g.policy == AuthChoice::Restricted && g.domains.empty()) return refuse(kMsgRequired, 2, Pg4(), kPg4Ids.auth);
  if (g.storage == AuthChoice::Restricted && g.pools.empty()) return refuse(kMsgRequired, 3, Pg5(), kPg5Ids.auth);

  // Passwords, sent exactly as typed.
  std::string pw;
  // Declared after pw and therefore destroyed before it, so the wipe still finds a live string on
  // every return below.
  admsheet::WipeOnExit wipePw{pw};
  const PasswordCheck pc = CheckPasswords(4, *Pg6(), true, false, kBoxStylePasswordsDiffer, pw);
  if (pc == PasswordCheck::Stopped) return ApplyResult::Stopped;
  if (pc != PasswordCheck::Given) return ApplyResult::Failed;

  // Both commands are built before anything is sent: one that would not fit
  // is refused while nothing has changed on the server.
  std::string grant;
  // With None chosen, or Specific without a class, grant stays empty and the second send is
  // skipped.
  if (!g.none && !g.classes.empty()) {
    const admsheet::GrantFit fit = admsheet::BuildMeasuredGrant(kMethod, name, g, grant);
    // The cursor goes to the authorized list that takes more room, where removing names helps
    // most.
    if (fit == admsheet::GrantFit::PoolsTooLong) FocusOnFailure(3, Pg5()->GetDlgItem(kPg5Ids.auth));
    if (fit == admsheet::GrantFit::DomainsTooLong) FocusOnFailure(2, Pg4()->GetDlgItem(kPg4Ids.auth));
    if (fit != admsheet::GrantFit::Fits) return ApplyResult::Failed;
  }
  std::string reg;
  if (!Expand("Register ADMIN @1% ", {name}, reg)) {
    vrt::Msgs().RecordIntErr(rec);
    return ApplyResult::Failed;
  }
  // Taken before the password is appended, when reg.size() is still its offset. If reg is
  // "Register ADMIN ADM1 ", an 8-character password gives the span 20, 8. The contact goes in
  // afterwards and so does not shift it.
  const vrt::SecretSpan secret{reg.size(), pw.size()};
  reg += pw;
  vrt::BuildStringCmd(contact, reg, "CONtact");

  short rc = seq.Send(reg, secret);
  // Done before rc is looked at, so the failure path overwrites the command with the password too.
  admsheet::Wipe(reg);
  if (rc != vrt::kConvOk) {
    // The name gets the focus only if RefusedField did not take the failure as one of the contact.
    if (!RefusedField(admsheet::kMsgContactRefused, 0, p1.GetDlgItem(kPg1Contact), false) &&
        admsheet::NewestHolds(rec, {"KWR2149E"})) {
      FocusOnFailure(0, p1.GetDlgItem(kPg1Name));
    }
    vrt::LogFailure(rec, TRACE_SRC, kMethod, "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  if (!grant.empty()) {
    rc = seq.Send(grant);
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, kMethod, "SendAndReadServerCmd", rc);
      return ApplyResult::Failed;
    }
  }
  return ApplyResult::Ok;
}

// ---- the list window's Add command ------------------------------------------------------

void OpenAdmAddDlg(CVrtAdmView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  OpenAddSheets(view, [view](const std::string* model, int item) {
    // Copies the name into the optional; a null model becomes "no model", which is different from
    // an empty name.
    const std::optional<std::string> name = model != nullptr ? std::optional<std::string>(*model) : std::nullopt;
    if (CAdmAddDlg* dlg = OpenedSheet(new CAdmAddDlg(nullptr, name, item, view))) dlg->ShowFilled();
  });
}
