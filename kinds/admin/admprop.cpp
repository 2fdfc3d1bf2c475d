/*
 * Runs the Properties sheet of one administrator: it queries the server, spreads the answer over
 * six pages and turns the user's changes into a sequence of commands. serverCmd() feeds three
 * callbacks, one for the administrator's row and two for the names on pages 4 and 5. Apply has two
 * halves that share m_choice and m_pendingPassword: BuildAndSend() fills them while it checks,
 * builds and sends, and OnApplied() uses them after the commit to update the kept password, the
 * list row and the sheet. The signed-on administrator and SERVER_CONSOLE have some fields disabled
 * and some commands left out.
 */
#include "kinds/admin/admprop.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/admin/admkind.h"
#include "kinds/admin/admpropprt.h"
#include "platform/app.h"
#include "platform/resource.h"
#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace admkind::ids;

namespace {

constexpr const char* kApplyMethod = "CAdmPropDlg::OnApply";
constexpr UINT kStrPropSuffix = 222, kStrPasswordNew = 300, kStrYes = 117, kStrNo = 118;
constexpr UINT kStrSystem = 398, kStrAnalyst = 399, kStrOperator = 400, kStrPolicy = 401, kStrStorage = 402;
// Row columns of the administrators list.
constexpr std::size_t kColPwDays = 2, kColLocked = 3, kColClass = 4;

// The sizes are compared first, so std::equal never reads past the end of b. The characters are
// taken as unsigned char because std::toupper is undefined for negative values. "Admin" and
// "ADMIN" are equal here.
bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

std::string DateText(const vrt::RespRow& row, std::size_t j) {
  const DateRecord* d = row.Date(j);
  // A column without a date gives an empty text rather than a formatted blank.
  if (d == nullptr) return {};
  char date[NL_DATE_BUF] = {};
  char time[NL_TIME_BUF] = {};
  NLFormatDateTime(d, date, time);
  return std::string(date) + " " + time;
}

int Days(const vrt::RespRow& row, std::size_t j) {
  std::int32_t v = 0;
  // The column may arrive signed or unsigned, so both readings are tried; if neither works the
  // result is 0. The value -9998 is also shown as 0, while other negative values pass through.
  if (!row.Signed(j, v)) {
    std::uint32_t u = 0;
    if (!row.Unsigned(j, u)) return 0;
    v = static_cast<std::int32_t>(u);
  }
  return v == -9998 ? 0 : v;
}

}  // namespace

using admsheet::AuthChoice;
using admsheet::Expand;
using admsheet::Num;

// ---- callbacks ------------------------------------------------------------------------

void CAdmPropDlg::FillFromRow(const vrt::RespRow& row) {
  CAdmPropPg1& p1 = *Pg1();
  p1.m_strName = admsheet::Text(row, 0);
  // Both fields are enabled first and then disabled again where needed, because this also runs for
  // the query after an Apply. The console loses lock, contact and password; the signed-on
  // administrator loses the lock and the class buttons but keeps contact and password.
  p1.Enable(kPg1Locked, true);
  p1.Enable(kPg1Contact, true);
  if (IsConsole()) {
    for (int id : {kPg1Locked, kPg1ContactLabel, kPg1Contact}) p1.Enable(id, false);
    for (int id : {kPg6New, kPg6NewLabel, kPg6Reenter, kPg6ReLabel}) Pg6()->Enable(id, false);
  }
  if (IsSelf()) {
    p1.Enable(kPg1Locked, false);
    for (int id : {kPg3None, kPg3Specific, kPg3System}) Pg3()->Enable(id, false);
  }
  p1.m_strContact = admsheet::Text(row, 6);
  p1.m_bLocked = Num(row, 5) == 1 ? 1 : 0;

  CAdmPropPg2& p2 = *Pg2();
  p2.m_strLastAccess = DateText(row, 1);
  p2.m_nDaysSinceAccess = Days(row, 2);
  p2.m_strRegisteredOn = DateText(row, 15);
  p2.m_strRegisteredBy = admsheet::Text(row, 16);
  p2.m_nDaysSincePassword = Days(row, 4);

  Pg3()->FillFromRow(row);
  Pg6()->m_strLastUpdate = DateText(row, 3);
}

// ---- the sheet -----------------------------------------------------------------------

CAdmPropDlg::CAdmPropDlg(CWnd* pParent, const std::string& name, int, CVrtAdmView* pView)
    : CVrtSheetDlg(kPropDlg, pParent, name, pView, Buttons{kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp},
                   kRowIconId),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { FillFromRow(row); })),
      m_pPDCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { Pg4()->AddName(row.Text(0)); })),
      m_pSPCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { Pg5()->AddName(row.Text(0)); })) {
  for (int id : {1146, 1147, 1148, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1166, 1168,
                 1169, 1171, 1172, 1174, 1175, 1176, 1177, 1179, 1180, 1182, 1183, 1187, 1188, 1190, 1140, 1141,
                 1142, 1143}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kPropApply, kHelpCmdBase + static_cast<DWORD>(kPropApply));
  // Comes after the initializers and help ids because the callbacks must exist before a query can
  // use them. They capture this, so they must not outlive the sheet, which owns them.
  CreateSheet(kPropDlg, pParent);
}

void CAdmPropDlg::CreatePages() {
  // Page 2 shows read-only data: its flag never counts.
  AddPage(new CAdmPropPg1(this), AfxLoadString(223), kPg1, 30, 50);
  AddPage(new CAdmPropPg2(this), AfxLoadString(224), kPg2, 30, 50, false);
  AddPage(new CAdmPropPg3(this), AfxLoadString(225), kPg3, 30, 50);
  // Page numbers elsewhere count from 0 in this order: 3 is Pg4() with the domains, 4 is Pg5()
  // with the pools, 5 is Pg6() with the passwords. Moving an AddPage() call would break the casts
  // and focus targets that use them.
  AddPage(new CAdmPropPg4(this), AfxLoadString(227), kPg4, 30, 40);
  AddPage(new CAdmPropPg5(this), AfxLoadString(228), kPg5, 30, 40);
  AddPage(new CAdmPropPg6(this), AfxLoadString(226), kPg6, 30, 50);
  Pg3()->SetAuthPages(Pg4(), Pg5());
}

// Compares with the name of the current connection, ignoring case, so "joe" signed on as "JOE"
// still counts as oneself.
bool CAdmPropDlg::IsSelf() const { return SameNoCase(m_strName, vrt::AppConv().name); }
bool CAdmPropDlg::IsConsole() const { return SameNoCase(m_strName, "SERVER_CONSOLE"); }

short CAdmPropDlg::serverCmd() {
  return admsheet::QueryAdminAndLists("CAdmPropDlg::serverCmd", &m_strName, m_pCB.get(), m_pPDCB.get(),
                                      m_pSPCB.get());
}

void CAdmPropDlg::OnFirstQueryDone() { Pg6()->ClearPasswords(); }

void CAdmPropDlg::ShowFilled() {
  UpdatePages(FALSE);
  Pg3()->SetClassRb();
  // Follows the filling of the controls, so that the filling itself does not count as a change by
  // the user.
  ClearModified();
  if (CWnd* c = Pg1()->GetDlgItem(kPg1Contact)) {
    c->SetFocus();
    c->SendMessage(EM_SETSEL, 0, -1);
  }
  SetWindowText(m_strName + AfxLoadString(kStrPropSuffix));
  ShowWindow(SW_SHOW);
}

void CAdmPropDlg::OnReset() {
  CWaitCursor wait;
  // Reset works from what the sheet already holds and sends no query. The passwords are cleared on
  // both sides of UpdatePages(), which copies members into the controls.
  Pg4()->RefillAuthorized();
  Pg5()->RefillAuthorized();
  Pg6()->ClearPasswords();
  UpdatePages(FALSE);
  Pg6()->ClearPasswords();
  Pg3()->SetClassRb();
  ClearModified();
}

void CAdmPropDlg::OnPrint() {
  CVrtAdmPropPrtDlg dlg(this);
  dlg.DoModal();
}

CVrtSheetDlg::ApplyResult CAdmPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  // Both results of an earlier Apply are dropped first; otherwise a password from a failed attempt
  // could be taken over by a later successful one.
  m_choice = Choice{};
  admsheet::Wipe(m_pendingPassword);
  CAdmPropPg1& p1 = *Pg1();
  CAdmPropPg3& p3 = *Pg3();
  std::string contact;
  if (CWnd* c = p1.GetDlgItem(kPg1Contact)) contact = c->GetWindowText().substr(0, 257);
  m_choice.locked = p1.IsDlgButtonChecked(kPg1Locked) == BST_CHECKED;

  // The privilege classes. Specific with no class chosen is None.
  admsheet::Grant& g = m_choice.grant;
  g = p3.ReadGrant();
  if (g.none && p3.Checked(kPg3Specific)) {
    p3.CheckRadioButton(kPg3System, kPg3None, kPg3None);
    p3.SetClassRb();
  }
  // A restricted privilege with no authorized name would be granted
  // unrestricted: refuse it instead.
  for (auto [choice, names, page] : {std::tuple{g.policy, &g.domains, 3}, std::tuple{g.storage, &g.pools, 4}}) {
    auto* pg = static_cast<CAdmAuthPage*>(Page(page));
    if (choice == AuthChoice::Restricted && names->empty()) {
      RefuseField(kMsgRequired, page, pg->GetDlgItem(pg->m_ids.auth));
      return ApplyResult::Failed;
    }
  }

  // Password check: both fields or none.
  std::string password;
  admsheet::WipeOnExit wipePw{password};
  const PasswordCheck pc = CheckPasswords(5, *Pg6(), false, true, vrt::kBoxStyleWarning, password);
  // Stopped and Failed are passed on as different results. Only Given adds a password to the
  // update command below.
  if (pc == PasswordCheck::Stopped) return ApplyResult::Stopped;
  if (pc == PasswordCheck::Failed) return ApplyResult::Failed;
  const bool sendPassword = pc == PasswordCheck::Given;

  // Every command is built and measured before the first is sent: one that
  // would not fit stops the Apply while nothing has changed on the server.
  struct Step {
    std::string cmd;
    vrt::SecretSpan secret;
    enum Kind { Revoke, Grant, Update, Lock } kind;
  };
  std::vector<Step> steps;
  // Declared after steps and so destroyed before it, while the commands still exist. It therefore
  // runs on each return from here on, including the early ones, and wipes the update command that
  // may carry the password.
  struct WipeSteps {
    std::vector<Step>& steps;
    ~WipeSteps() {
      for (Step& st : steps) admsheet::Wipe(st.cmd);
    }
  } wipeSteps{steps};
  auto add = [&](const char* tmpl, Step::Kind kind) -> Step* {
    Step st{{}, {}, kind};
    if (!Expand(tmpl, {m_strName}, st.cmd)) {
      vrt::Msgs().RecordIntErr(rec);
      return nullptr;
    }
    steps.push_back(std::move(st));
    // The pointer is good only until the next push_back, which may move the steps; callers finish
    // with it before adding another.
    return &steps.back();
  };

  // Privilege commands, never for oneself.
  if (!IsSelf() && (!g.classes.empty() || g.none)) {
    // REVOKE precedes GRANT so that classes no longer chosen disappear. Changing from policy to
    // storage revokes everything and then grants storage; choosing None sends the REVOKE alone.
    if (add("REVOKE AUTH @1% ", Step::Revoke) == nullptr) return ApplyResult::Failed;
    if (!g.none) {
      Step st{{}, {}, Step::Grant};
      const admsheet::GrantFit fit = admsheet::BuildMeasuredGrant(kApplyMethod, m_strName, g, st.cmd);
      if (fit == admsheet::GrantFit::PoolsTooLong) FocusOnFailure(4, Pg5()->GetDlgItem(Pg5()->m_ids.auth));
      if (fit == admsheet::GrantFit::DomainsTooLong) FocusOnFailure(3, Pg4()->GetDlgItem(Pg4()->m_ids.auth));
      if (fit != admsheet::GrantFit::Fits) return ApplyResult::Failed;
      steps.push_back(std::move(st));
    }
  }

  // The update: password and contact.
  const bool contactChanged = contact != p1.m_strContact;
  if (!IsConsole() && (sendPassword || contactChanged)) {
    Step* st = add("UPDate ADMIN @1% ", Step::Update);
    if (st == nullptr) return ApplyResult::Failed;
    if (sendPassword) {
      // The span starts at the command's length before the password is appended, so it must be
      // taken first. If the text so far is "UPDate ADMIN JOE ", 17 characters, an 8-character
      // password gets start 17 and length 8.
      st->secret = vrt::SecretSpan{st->cmd.size(), password.size()};
      st->cmd += password;
    }
    if (contactChanged) vrt::BuildStringCmd(contact, st->cmd, "CONtact");
  }

  // Lock state, every time, never for oneself or the console.
  if (!IsConsole() && !IsSelf()) {
    if (add(m_choice.locked ? "LOCK ADMIN @1% " : "UNLOCK ADMIN @1% ", Step::Lock) == nullptr) {
      return ApplyResult::Failed;
    }
  }
  for (const Step& st : steps) {
    if (vrt::CheckCommandLength(kApplyMethod, st.cmd) != vrt::kConvOk) return ApplyResult::Failed;
  }

  // The steps go out in the order they were added, and the first real failure ends the loop,
  // leaving the later ones unsent.
  for (const Step& st : steps) {
    short rc = seq.Send(st.cmd, st.secret);
    // An administrator without any privilege has nothing to revoke.
    if (rc != vrt::kConvOk && st.kind == Step::Revoke && rec.serverRc == 11) {
      vrt::Msgs().DestroyMsgsAndInit(rec);
      rc = vrt::kConvOk;
    }
    if (rc != vrt::kConvOk) {
      if (st.kind == Step::Update) RefusedField(admsheet::kMsgContactRefused, 0, p1.GetDlgItem(kPg1Contact), false);
      vrt::LogFailure(rec, TRACE_SRC, kApplyMethod, "SendAndReadServerCmd", rc);
      return ApplyResult::Failed;
    }
    if (st.kind == Step::Revoke) m_choice.privilegeSent = true;
    if (st.kind == Step::Update && sendPassword) {
      m_choice.passwordSent = true;
      // Only one's own new password matters to this connection, and it waits here until
      // OnApplied() knows the sequence was committed.
      if (IsSelf()) m_pendingPassword = password;
    }
  }
  return ApplyResult::Ok;
}

void CAdmPropDlg::OnApplied() {
  // The kept password changes only now that the whole sequence is committed.
  if (!m_pendingPassword.empty()) {
    std::string& kept = vrt::AppConv().password;
    admsheet::Wipe(kept);
    kept = m_pendingPassword;
    admsheet::Wipe(m_pendingPassword);
  }
  const admsheet::Grant& g = m_choice.grant;
  for (auto [choice, pg] : {std::pair{g.policy, static_cast<CAdmAuthPage*>(Pg4())},
                            std::pair{g.storage, static_cast<CAdmAuthPage*>(Pg5())}}) {
    // m_saved follows what was applied: a restricted privilege keeps its list of names, while an
    // unrestricted or unchosen one empties both the list control and the saved names.
    if (choice == AuthChoice::Restricted) {
      pg->m_saved = pg->Authorized();
    } else {
      pg->m_auth.ResetContent();
      pg->m_saved.clear();
    }
  }
  // Takes the applied control values into the members. Page 1 is read-only and page 5 holds the
  // passwords, which are cleared below instead of being taken over.
  for (int i : {0, 2, 3, 4}) Page(i)->UpdateData(TRUE);
  Pg6()->ClearPasswords();
  Pg6()->UpdateData(FALSE);
  Pg6()->ClearPasswords();
  ClearModified();

  if (CVrtListDoc* doc = Doc()) {
    for (auto& r : doc->m_rows) {
      // The row is patched in place, so the list needs no new query. If no row matches, for
      // instance after the list was filtered, nothing is changed.
      if (r->Text(0) != m_strName) continue;
      if (m_choice.passwordSent) r->SetText(kColPwDays, AfxLoadString(kStrPasswordNew));
      r->SetText(kColLocked, AfxLoadString(m_choice.locked ? kStrYes : kStrNo));
      // The class column follows only what the server was really told.
      if (m_choice.privilegeSent) {
        std::string cls;
        if (g.system) {
          cls = AfxLoadString(kStrSystem);
        } else if (!g.none) {
          for (auto [chosen, str] : {std::pair{g.policy != AuthChoice::NotChosen, kStrPolicy},
                                     std::pair{g.storage != AuthChoice::NotChosen, kStrStorage},
                                     std::pair{g.analyst, kStrAnalyst}, std::pair{g.op, kStrOperator}}) {
            // Several classes are joined in this fixed order, each followed by a space, so policy
            // with operator gives the two texts in that order. System stands alone, and None
            // leaves the column empty.
            if (chosen) cls += AfxLoadString(str) + " ";
          }
        }
        r->SetText(kColClass, cls);
      }
      break;
    }
    doc->UpdateAllViews(nullptr);
  }
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  // Reads the administrator back, so that the sheet shows what the server now holds, such as dates
  // the commands changed. On failure the messages are shown and the controls keep their present
  // contents.
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CAdmPropDlg::OnApplied", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    return;
  }
  UpdatePages(FALSE);
  Pg3()->SetClassRb();
  ClearModified();
}
