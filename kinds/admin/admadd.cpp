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

constexpr unsigned kMsgContactRefused = 8018, kMsgPasswordsDiffer = 8021, kMsgRequired = 8052,
                   kMsgBadChar = 8050;
constexpr std::uint32_t kBoxStylePasswordsDiffer = 0x30101;
constexpr UINT kStrAddCaption = 362;
constexpr UINT kBigIcon = 604;
constexpr const char* kMethod = "CAdmAddDlg::OnOK";

std::uint32_t Num(const vrt::RespRow& row, std::size_t j) {
  std::uint32_t u = 0;
  if (row.Unsigned(j, u)) return u;
  std::int32_t v = 0;
  return row.Signed(j, v) ? static_cast<std::uint32_t>(v) : 0;
}

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> out;
  if (text == nullptr) return out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

bool Expand(const char* tmpl, std::initializer_list<std::string> values, std::string& cmd) {
  std::vector<vrt::CmdParam> params;
  for (const std::string& v : values) params.push_back(vrt::CmdParam{1, v.c_str()});
  return vrt::BuildCommand(tmpl, std::span<const vrt::CmdParam>(params), cmd) == vrt::kBuildOk;
}

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

void Focus(CWnd* page, int id, bool selectAll = false) {
  CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
  if (c == nullptr) return;
  c->SetFocus();
  if (selectAll) c->SendMessage(EM_SETSEL, 0, -1);
}

// The privilege classes chosen on pages 3 to 5, as the GRANT command needs them.
enum class State { NotChosen, Unrestricted, Restricted };
struct Grant {
  std::vector<std::string> classes;
  State policy = State::NotChosen, storage = State::NotChosen;
  std::vector<std::string> domains, pools;
  bool noGrant = false;
};

State AuthChoice(bool box, const CAdmAddAuthPage& pg, std::vector<std::string>& names) {
  if (!box) return State::NotChosen;
  if (pg.Checked(pg.m_ids.unrestricted)) return State::Unrestricted;
  if (!pg.Checked(pg.m_ids.restricted)) return State::NotChosen;
  names = pg.Authorized();
  return State::Restricted;
}

Grant ReadGrant(const CAdmAddPg3& p3, const CAdmAddAuthPage& p4, const CAdmAddAuthPage& p5) {
  Grant g;
  if (p3.Checked(kPg3System)) {
    g.classes = {"SYSTEM"};
  } else if (p3.Checked(kPg3Specific)) {
    if (p3.Checked(kPg3Analyst)) g.classes.push_back("A");
    if (p3.Checked(kPg3Operator)) g.classes.push_back("O");
    g.policy = AuthChoice(p3.Checked(kPg3Policy), p4, g.domains);
    if (g.policy != State::NotChosen) g.classes.push_back("P");
    g.storage = AuthChoice(p3.Checked(kPg3Storage), p5, g.pools);
    if (g.storage != State::NotChosen) g.classes.push_back("ST");
    g.noGrant = g.classes.empty();
  } else if (p3.Checked(kPg3None)) {
    g.noGrant = true;
  }
  return g;
}

// Whether the newest recorded message holds one of the words.
bool NewestHolds(const vrt::MsgRecord& rec, std::initializer_list<const char*> words) {
  const char* text = rec.recorded != nullptr ? rec.recorded->text : nullptr;
  if (text == nullptr) return false;
  const std::string_view t(text);
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return t.find(w) != std::string_view::npos; });
}

}  // namespace

// ---- callbacks ------------------------------------------------------------------------

short CVrtAdmAddCB::dataCallback(vrt::RespRow* row, std::intptr_t) {
  if (row == nullptr) return 0;
  CAdmAddDlg& d = *m_pOwner;
  CAdmAddPg1& p1 = *d.Pg1();
  p1.m_strName = row->Text(0) != nullptr ? row->Text(0) : "";
  if (CWnd* name = p1.GetDlgItem(kPg1Name)) name->SetFocus();
  p1.m_strContact = row->Text(6) != nullptr ? row->Text(6) : "";

  CAdmAddPg3& p3 = *d.Pg3();
  const std::uint32_t policy = Num(*row, 10), storage = Num(*row, 12);
  if (Num(*row, 8) == 1) {
    p3.m_nClass = kClassSystem;
  } else {
    p3.m_bPolicy = policy == 30 || policy == 31;
    p3.m_bStorage = storage == 30 || storage == 31;
    p3.m_bAnalyst = Num(*row, 13) == 1;
    p3.m_bOperator = Num(*row, 14) == 1;
    p3.m_nClass = p3.m_bPolicy || p3.m_bStorage || p3.m_bAnalyst || p3.m_bOperator ? kClassSpecific : kClassNone;
  }
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) p3.Enable(id, p3.m_nClass == kClassSpecific);

  d.Pg4()->Fill(policy == 31, Words(row->Text(9)));
  d.Pg5()->Fill(storage == 31, Words(row->Text(11)));
  return 0;
}

short CVrtAdmAddNamesCB::dataCallback(vrt::RespRow* row, std::intptr_t) {
  if (row == nullptr || row->Text(0) == nullptr) return 0;
  CAdmAddAuthPage* pg = m_bPools ? static_cast<CAdmAddAuthPage*>(m_pOwner->Pg5()) : m_pOwner->Pg4();
  pg->m_all.AddString(row->Text(0));
  return 0;
}

// ---- the sheet -----------------------------------------------------------------------

CAdmAddDlg::CAdmAddDlg(CWnd* pParent, const std::optional<std::string>& model, int item, CVrtAdmView* pView)
    : CVrtSheetDlg(kAddDlg, pParent, model.value_or(""), pView, Buttons{kAddTab, 0, 0, 0, kAddHelp}, kBigIcon),
      m_model(model),
      m_nItem(item),
      m_pCB(std::make_unique<CVrtAdmAddCB>(this)),
      m_pPDCB(std::make_unique<CVrtAdmAddNamesCB>(this, false)),
      m_pSPCB(std::make_unique<CVrtAdmAddNamesCB>(this, true)) {
  MapCommand(kAddOk, [this] { OnOK(); });
  MapCommand(kAddCancel, [this] { OnCancel(); });
  for (int id : {1074, 4022, 4023, 1075, 1079, 1080, 1082, 1083, 1088, 1084, 1085, 1086, 1087, 1089, 1090, 1092, 1095,
                 1094, 1096, 1097, 1098, 1100, 1101, 1103, 1104, 1107, 1109}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  CreateSheet(kAddDlg, pParent);
}

CAdmAddDlg::~CAdmAddDlg() {
  // The list window deletes an open sheet when it closes: the sheet's own
  // destruction (leaving the document's list, the pages) runs here, once.
  m_bDeleting = true;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CAdmAddDlg::PostNcDestroy() {
  // While the list window closes (m_bConfirmClose clear) it deletes the
  // sheet itself.
  if (!m_bDeleting && (m_pView == nullptr || m_pView->m_bConfirmClose != 0)) delete this;
}

void CAdmAddDlg::CreatePages() {
  AddPage(new CAdmAddPg1(this), AfxLoadString(524), kPg1, 30, 50, false);
  AddPage(new CAdmAddPg3(this), AfxLoadString(225), kPg3, 30, 50, false);
  AddPage(new CAdmAddPg4(this), AfxLoadString(227), kPg4, 30, 40, false);
  AddPage(new CAdmAddPg5(this), AfxLoadString(228), kPg5, 30, 40, false);
  AddPage(new CAdmAddPg6(this), AfxLoadString(226), kPg6, 30, 50, false);
  for (CAdmAddAuthPage* p : {static_cast<CAdmAddAuthPage*>(Pg4()), static_cast<CAdmAddAuthPage*>(Pg5())}) {
    p->UpdateData(FALSE);  // binds the list objects
  }
}

short CAdmAddDlg::serverCmd() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::ConvSession& s = vrt::AppConv();
  struct Q {
    vrt::QueryId id;
    std::string value;
    vrt::CVrtCallBack* cb;
  };
  std::vector<Q> queries;
  if (m_model) queries.push_back({vrt::QueryId::AdminDetail, *m_model, m_pCB.get()});
  queries.push_back({vrt::QueryId::DomainNames, "*", m_pPDCB.get()});
  queries.push_back({vrt::QueryId::StgPoolNames, "*", m_pSPCB.get()});
  const int pool = mpCreate(2);
  if (pool <= 0) {
    vrt::LogMsgs(rec, TRACE_SRC, false, 25063);
    vrt::Msgs().RecordIntErr(rec);
    return vrt::kConvFailed;
  }
  for (const Q& q : queries) {
    const vrt::QueryTemplate& t = vrt::GetQueryTemplate(q.id);
    std::string cmd;
    if (!Expand(t.text, {q.value}, cmd)) {
      vrt::LogFailure(rec, TRACE_SRC, "CAdmAddDlg::serverCmd", "BuildCommand", vrt::kBuildError);
      vrt::Msgs().RecordIntErr(rec);
      mpDestroy(pool);
      return vrt::kConvFailed;
    }
    short rc = vrt::SendServerCmd(s, cmd, 1, 1, rec);
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, "CAdmAddDlg::serverCmd", "SendServerCmd", rc);
      mpDestroy(pool);
      return rc;
    }
    rc = vrt::ReadServerResp(s, t.fields, pool, q.cb, 0, rec);
    // A server without any domain or pool answers "nothing matched": an
    // empty list, not a failure.
    if (rc != vrt::kConvOk && q.cb != m_pCB.get() && rec.serverRc == 11) {
      vrt::Msgs().DestroyMsgsAndInit(rec);
      rc = vrt::kConvOk;
    }
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, "CAdmAddDlg::serverCmd", "ReadServerResp", rc);
      mpDestroy(pool);
      return rc;
    }
  }
  mpDestroy(pool);
  return vrt::kConvOk;
}

void CAdmAddDlg::OnFirstQueryDone() {
  Pg1()->m_strLastName = Pg1()->m_strName;
  Pg6()->ClearPasswords();
}

void CAdmAddDlg::ShowFilled() {
  UpdatePages(FALSE);
  Pg3()->SetAdad3Rb();
  Focus(Pg1(), kPg1Name, true);
  SetWindowText(AfxLoadString(kStrAddCaption));
  ShowWindow(SW_SHOW);
}

LRESULT CAdmAddDlg::OnHelpHitTest(WPARAM, LPARAM) { return 0; }

void CAdmAddDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CVrtCmdSequence seq(rec);
  const ApplyResult r = BuildAndSend(seq);
  if (r == ApplyResult::Stopped) return;
  if (r == ApplyResult::Ok) {
    // A refused COMMIT undid the registration: a failure like any other.
    const short rc = seq.Commit();
    if (rc == vrt::kConvOk) {
      OnApplied();
      return;
    }
    vrt::LogFailure(rec, TRACE_SRC, kMethod, "SendAndReadServerCmd", rc);
  }
  // The field of the cause keeps the focus once the messages are read.
  const HWND focus = ::GetFocus();
  ShowFailure(ApplyFailureTitle());
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
}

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
  auto refuse = [&](unsigned msg, int page, CWnd* pg, int id) {
    vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, msg);
    FlipToPage(page);
    Focus(pg, id);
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
  const Grant g = ReadGrant(*Pg3(), *Pg4(), *Pg5());
  if (g.policy == State::Restricted && g.domains.empty()) return refuse(kMsgRequired, 2, Pg4(), kPg4Ids.auth);
  if (g.storage == State::Restricted && g.pools.empty()) return refuse(kMsgRequired, 3, Pg5(), kPg5Ids.auth);

  // Passwords, sent exactly as typed.
  CAdmAddPg6& p6 = *Pg6();
  const std::string& pw = p6.m_strPassword;
  if (pw.empty() || p6.m_strReenter.empty()) {
    return refuse(kMsgRequired, 4, &p6, pw.empty() ? kPg6Password : kPg6Reenter);
  }
  if (pw != p6.m_strReenter) {
    vrt::DisplayMsgs(this, rec, true, vrt::kTitleNone, kBoxStylePasswordsDiffer, TRACE_SRC, kMsgPasswordsDiffer);
    FlipToPage(4);
    Focus(&p6, kPg6Password, true);
    return ApplyResult::Stopped;
  }
  if (!vrt::IsCommandName(pw)) return refuse(kMsgBadChar, 4, &p6, kPg6Password);

  // Both commands are built before anything is sent: one that would not fit
  // is refused while nothing has changed on the server.
  std::string grant;
  if (!g.noGrant && !g.classes.empty()) {
    if (!Expand("GRANT AUTH @1% CLASS=@2% ", {name, Join(g.classes)}, grant)) {
      vrt::Msgs().RecordIntErr(rec);
      return ApplyResult::Failed;
    }
    if (g.policy == State::Restricted) grant += " DO=" + Join(g.domains) + " ";
    if (g.storage == State::Restricted) grant += " STG=" + Join(g.pools) + " ";
    if (vrt::CheckCommandLength(kMethod, grant) != vrt::kConvOk) {
      // The longer list is the one to shorten.
      const bool pools = Join(g.pools).size() > Join(g.domains).size();
      FlipToPage(pools ? 3 : 2);
      Focus(pools ? static_cast<CWnd*>(Pg5()) : Pg4(), pools ? kPg5Ids.auth : kPg4Ids.auth);
      return ApplyResult::Failed;
    }
  }
  std::string reg;
  if (!Expand("Register ADMIN @1% ", {name}, reg)) {
    vrt::Msgs().RecordIntErr(rec);
    return ApplyResult::Failed;
  }
  const vrt::SecretSpan secret{reg.size(), pw.size()};
  reg += pw;
  vrt::BuildStringCmd(contact, reg, "CONtact");

  short rc = seq.Send(reg, secret);
  Wipe(reg);
  if (rc != vrt::kConvOk) {
    if (NewestHolds(rec, {"KWR2020E", "KWR2002E"})) {
      vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, kMsgContactRefused);
      FlipToPage(0);
      Focus(&p1, kPg1Contact);
    }
    if (NewestHolds(rec, {"KWR2149E"})) {
      FlipToPage(0);
      Focus(&p1, kPg1Name);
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

namespace {

void OpenOne(CVrtAdmView* view, const std::optional<std::string>& model, int item) {
  auto* dlg = new CAdmAddDlg(nullptr, model, item, view);
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return;
  }
  // A sheet whose first query failed goes at once (it has said why).
  if (dlg->FirstQueryResult() != 0) {
    dlg->SendMessage(WM_CLOSE);
    return;
  }
  dlg->ShowFilled();
}

}  // namespace

void OpenAdmAddDlg(CVrtAdmView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  const std::vector<int> items = view->SelectedItems();
  if (items.empty()) {
    OpenOne(view, std::nullopt, 0);
    return;
  }
  if (!view->AskManySelected()) return;
  // The names first: each sheet's queries may run while the next is made.
  std::vector<std::pair<std::string, int>> models;
  for (int item : items) {
    if (CVrtRow* row = view->RowOfItem(item)) models.emplace_back(row->Text(0), item);
  }
  for (const auto& [name, item] : models) OpenOne(view, name, item);
}
