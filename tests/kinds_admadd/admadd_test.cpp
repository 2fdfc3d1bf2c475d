// The Add Administrator sheet against the test server: empty and modelled
// sheets, the numbered Register/GRANT/COMMIT sequence, the refusals before
// anything is sent, failing commands that keep the input, closing.
#include <algorithm>
#include <functional>
#include <tuple>

#include "client/conv.h"
#include "client/convsess.h"
#include "kinds/admin/admadd.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "tests/kinds_admin/adm_fixture.h"

namespace admaddtest {
namespace {

using namespace admadd::ids;
using admtest::kAdmRows;

// The row of the administrator query for a model.
struct Model {
  std::string name;
  int system = 0;
  std::string domains = {};
  int policy = 0;  // 30 unrestricted, 31 restricted
  std::string pools = {};
  int storage = 0;
  int analyst = 0, op = 0;
  std::string contact = "model contact";
};

std::string DetailRule(const Model& m) {
  return R"({"exact": "Query Admin )" + m.name + R"( Format=gui", "table": {)" + admtest::kAdmDetailColumns + R"(,
    "rows": [[")" + m.name + R"(", "2026-12-01 08:00:00", 13, "2026-11-01 09:00:00", 4, 0, ")" + m.contact +
         R"(", null, )" + std::to_string(m.system) + R"(, ")" + m.domains + R"(", )" + std::to_string(m.policy) +
         R"(, ")" + m.pools + R"(", )" + std::to_string(m.storage) + ", " + std::to_string(m.analyst) + ", " +
         std::to_string(m.op) + R"(, "2026-01-01 10:00:00", "ADMIN"]]}},)";
}

// Domains, pools, and every command of the sequence accepted.
const char* kServeRules = R"(
    {"exact": "Query Domain *", "table": {"columns": [{"id": 500, "type": 1}], "rows": [["STANDARD"], ["DOM2"], ["A"], ["B"]]}},
    {"exact": "Query StgPool *", "table": {"columns": [{"id": 400, "type": 1}], "rows": [["DISKPOOL"], ["TAPEPOOL"]]}},
    {"prefix": "Register ADMIN ", "returnCode": 0}, {"prefix": "GRANT AUTH ", "returnCode": 0},
    {"exact": "COMMIT", "returnCode": 0},)";

using admtest::Cmd;

class AdmAddTest : public admtest::AdmTest {
 protected:
  void SetUp() override {
    AdmTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterAdmAddResources();
  }

  void ServeAdd(const std::string& extraRules = "") { Serve(kAdmRows, extraRules + kServeRules); }

  // The Add command with these rows selected; the sheets it opened.
  std::vector<CAdmAddDlg*> OpenAdd(CVrtAdmView* v, const std::vector<std::string>& models = {}) {
    std::vector<int> items;
    const auto names = Names(v);
    for (const std::string& m : models) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == m) items.push_back(static_cast<int>(i));
      }
    }
    vrt::drive::SelectListItems(&v->m_listCtrl, items);
    srv->clearReceived();
    std::vector<CAdmAddDlg*> out;
    if (!td.InvokeCommand(frame, admkind::ids::kAdd)) return out;
    td.Pump();
    for (CWnd* w : Dialogs(kAddDlg)) out.push_back(dynamic_cast<CAdmAddDlg*>(w));
    return out;
  }
  CAdmAddDlg* OpenOne(CVrtAdmView* v, const std::string& model = "") {
    auto d = OpenAdd(v, model.empty() ? std::vector<std::string>{} : std::vector<std::string>{model});
    return d.size() == 1 ? d[0] : nullptr;
  }

  // Fills name and passwords as the user would.
  void Fill(CAdmAddDlg* d, const std::string& name, const std::string& pw, const std::string& pw2) {
    d->FlipToPage(0);
    td.Paste(d->Pg1()->GetDlgItem(kPg1Name), name, true);
    d->FlipToPage(4);
    td.Paste(d->Pg6()->GetDlgItem(kPg6Password), pw, true);
    td.Paste(d->Pg6()->GetDlgItem(kPg6Reenter), pw2, true);
  }
  void PressAdd(CAdmAddDlg* d) {
    srv->clearReceived();
    td.Click(d->GetDlgItem(kAddOk));
    td.Pump();
  }
  // Expects the sheet's failure display: the text holds part, under the Add title.
  void ExpectFailure(const std::string& part) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, part](CDialog& dlg) {
      const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find(part), std::string::npos) << text;
      EXPECT_EQ(dlg.GetWindowText(), "Add");
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(single) ? vrt::kMsgDlgSingle : IDOK));
    });
  }
  // Specific, the class box of an authorization page, and its Restricted radio.
  void Restrict(CAdmAddDlg* d, int box, int page) {
    d->FlipToPage(1);
    td.Click(d->Pg3()->GetDlgItem(kPg3Specific));
    td.Click(d->Pg3()->GetDlgItem(box));
    d->FlipToPage(page);
    auto* pg = static_cast<CAdmAddAuthPage*>(d->Page(page));
    td.Click(pg->GetDlgItem(pg->m_ids.restricted));
  }
  bool Enabled(CWnd* page, int id) const { return vrt::TestDriver::Enabled(page->GetDlgItem(id)); }
  static void Select(CAdmAddAuthPage* pg, CListBox& list, int index) {
    list.SetCurSel(index);
    pg->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  }
};

TEST_F(AdmAddTest, EmptyAddQueriesDomainsAndPoolsAndRegistersWithCommit) {
  ServeAdd();
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmAddDlg* d = OpenOne(v);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Seq(), (std::vector<Cmd>{{"Query Domain *", 1, true}, {"Query StgPool *", 1, true}}));
  EXPECT_EQ(d->GetWindowText(), "Administrator - Add");
  EXPECT_TRUE(vrt::TestDriver::Visible(d));
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 0);
  EXPECT_EQ(d->m_tabCtrl.GetItemCount(), 5);
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPg1Name)));
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Name)), "");
  EXPECT_EQ(Doc(v)->m_others, (std::vector<CWnd*>{d}));
  EXPECT_TRUE(Doc(v)->m_dlgEntries.empty());
  // None, and every privilege control disabled.
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(kPg3None)), 1);
  for (int id : {kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}) EXPECT_FALSE(Enabled(d->Pg3(), id)) << id;
  for (const AuthIds* ids : {&kPg4Ids, &kPg5Ids}) {
    for (int id : {ids->unrestricted, ids->restricted, ids->allLabel, ids->all, ids->authLabel, ids->auth, ids->add,
                   ids->del}) {
      CWnd* page = ids == &kPg4Ids ? static_cast<CWnd*>(d->Pg4()) : d->Pg5();
      EXPECT_FALSE(Enabled(page, id)) << id;
    }
  }
  EXPECT_EQ(d->Pg4()->m_all.GetCount(), 4);
  EXPECT_EQ(d->Pg5()->m_all.GetCount(), 2);
  // F1 help on the sheet's controls.
  EXPECT_EQ(d->m_helpMap.GetCount(), 27);
  for (int id : {kAddTab, kAddOk, kPg1Name, kPg3None, kPg4Ids.del, kPg5Ids.add, kPg6Reenter}) {
    std::uint32_t help = 0;
    EXPECT_TRUE(d->m_helpMap.LookupHelpId(id, help)) << id;
    EXPECT_EQ(help, 0x80000000u + static_cast<std::uint32_t>(id));
  }

  // None: no GRANT; an empty contact goes as two quotes; the password as typed.
  Fill(d, "JOE", "Secret1", "Secret1");
  PressAdd(d);
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(std::vector<Cmd>(seq.begin(), seq.begin() + 2),
            (std::vector<Cmd>{{"Register ADMIN JOE Secret1 CONtact=\"\"", 1, false}, {"COMMIT", 2, true}}));
  // The sheet is gone, and the list was queried again.
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  EXPECT_TRUE(Doc(v)->m_others.empty());
  ASSERT_EQ(seq.size(), 3u);
  EXPECT_EQ(std::get<0>(seq[2]).rfind("Query Admin", 0), 0u);
}

// Each model fills the pages; with a new name and password, Add sends
// Register (1), the model's classes in GRANT (2) and COMMIT (3).
TEST_F(AdmAddTest, AddUsingAModelStartsFromItsValuesAndGrantsItsClasses) {
  struct Case {
    Model model;
    int radio;
    std::vector<std::string> authDomains, authPools;
    std::function<void(CAdmAddDlg*)> edit;  // what the user changes besides name and password
    std::string grant;                                   // empty: no GRANT, COMMIT is 2
    std::string contactClause;
  };
  const std::vector<Case> cases = {
      {{.name = "admin_b", .system = 1, .analyst = 1}, kClassSystem, {}, {}, nullptr, "GRANT AUTH JOE CLASS=SYSTEM ",
       " CONtact=\"model contact\""},
      {{.name = "ADMIN_C", .domains = "A B", .policy = 31, .contact = "x"}, kClassSpecific, {"A", "B"}, {}, nullptr,
       "GRANT AUTH JOE CLASS=P  DO=A,B ", " CONtact=x"},
      {{.name = "Admin_A", .storage = 30, .analyst = 1, .contact = ""}, kClassSpecific, {}, {}, nullptr,
       "GRANT AUTH JOE CLASS=A,ST ", " CONtact=\"\""},
      {{.name = "ADMIN_D", .pools = "DISKPOOL TAPEPOOL", .storage = 31, .op = 1},
       kClassSpecific,
       {},
       {"DISKPOOL", "TAPEPOOL"},
       nullptr,
       "GRANT AUTH JOE CLASS=O,ST  STG=DISKPOOL,TAPEPOOL ",
       " CONtact=\"model contact\""},
      // Specific with every box cleared: no GRANT.
      {{.name = "Admin_A", .analyst = 1, .contact = ""},
       kClassSpecific,
       {},
       {},
       [this](CAdmAddDlg* d) {
         d->FlipToPage(1);
         td.Click(d->Pg3()->GetDlgItem(kPg3Analyst));
       },
       "",
       " CONtact=\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model.name + " " + c.grant);
    ServeAdd(DetailRule(c.model));
    CVrtAdmView* v = OpenAdm();
    ASSERT_NE(v, nullptr);
    CAdmAddDlg* d = OpenOne(v, c.model.name);
    ASSERT_NE(d, nullptr);
    const auto queries = Seq();
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries[0], (Cmd{"Query Admin " + c.model.name + " Format=gui", 1, true}));
    EXPECT_EQ(d->Model(), c.model.name);
    EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Name)), c.model.name);
    EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Contact)), c.model.contact);
    EXPECT_EQ(d->Pg3()->m_nClass, c.radio);
    const bool specific = c.radio == kClassSpecific;
    EXPECT_EQ(Enabled(d->Pg3(), kPg3Analyst), specific);
    EXPECT_EQ(d->Pg4()->Authorized(), c.authDomains);
    EXPECT_EQ(d->Pg5()->Authorized(), c.authPools);
    EXPECT_EQ(vrt::TestDriver::Checked(d->Pg4()->GetDlgItem(kPg4Ids.restricted)), c.model.policy == 31 ? 1 : 0);
    EXPECT_EQ(Enabled(d->Pg4(), kPg4Ids.auth), c.model.policy == 31);
    EXPECT_EQ(Enabled(d->Pg5(), kPg5Ids.unrestricted), specific && c.model.storage != 0);
    // The "All" lists come after the model's values.
    EXPECT_EQ(d->Pg4()->m_all.GetCount(), 4);

    if (c.edit) c.edit(d);
    Fill(d, "JOE", "PW", "PW");
    PressAdd(d);
    std::vector<Cmd> want = {{"Register ADMIN JOE PW" + c.contactClause, 1, false}};
    if (!c.grant.empty()) want.emplace_back(c.grant, 2, false);
    want.emplace_back("COMMIT", static_cast<uint32_t>(want.size() + 1), true);
    auto seq = Seq();
    ASSERT_GE(seq.size(), want.size());
    seq.resize(want.size());
    EXPECT_EQ(seq, want);
    EXPECT_TRUE(Dialogs(kAddDlg).empty());
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmAddTest, EachSelectedAdministratorOpensASheetOfItsOwn) {
  ServeAdd(DetailRule({.name = "Admin_A", .analyst = 1}) + DetailRule({.name = "ADMIN_D", .op = 1}));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  const auto sheets = OpenAdd(v, {"Admin_A", "ADMIN_D"});
  ASSERT_EQ(sheets.size(), 2u);
  std::vector<std::string> opened;
  for (CAdmAddDlg* d : sheets) opened.push_back(d->Pg1()->m_strName);
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{"ADMIN_D", "Admin_A"}));
  EXPECT_EQ(Doc(v)->m_others.size(), 2u);
  // The same model again: a third sheet, not the first one raised.
  EXPECT_EQ(OpenAdd(v, {"Admin_A"}).size(), 3u);
}

// Each refusal shows its message, flips to the page of the cause, focuses
// the field, sends nothing and keeps the sheet with its input.
TEST_F(AdmAddTest, RefusalsBeforeSendingKeepTheInput) {
  struct Case {
    const char* what;
    std::string name, pw, pw2;
    std::function<void(CAdmAddDlg*)> edit;
    std::string message;
    bool underTitle;  // shown under the sheet's failure title (8021 stands alone)
    int tab;
    std::function<CWnd*(CAdmAddDlg*)> focus;
  };
  auto nameField = [](CAdmAddDlg* d) { return d->Pg1()->GetDlgItem(kPg1Name); };
  auto pwField = [](CAdmAddDlg* d) { return d->Pg6()->GetDlgItem(kPg6Password); };
  const std::vector<Case> cases = {
      {"no name", "", "PW", "PW", nullptr, "required field is empty", true, 0, nameField},
      {"no password", "JOE", "", "PW", nullptr, "required field is empty", true, 4, pwField},
      {"no second password", "JOE", "PW", "", nullptr, "required field is empty", true, 4,
       [](CAdmAddDlg* d) { return d->Pg6()->GetDlgItem(kPg6Reenter); }},
      {"passwords differ in case", "JOE", "pw", "PW", nullptr, "not the same", false, 4, pwField},
      {"restricted policy without a domain", "JOE", "PW", "PW",
       [this](CAdmAddDlg* d) { Restrict(d, kPg3Policy, 2); }, "required field is empty", true, 2,
       [](CAdmAddDlg* d) { return d->Pg4()->GetDlgItem(kPg4Ids.auth); }},
      {"restricted storage without a pool", "JOE", "PW", "PW",
       [this](CAdmAddDlg* d) { Restrict(d, kPg3Storage, 3); }, "required field is empty", true, 3,
       [](CAdmAddDlg* d) { return d->Pg5()->GetDlgItem(kPg5Ids.auth); }},
      // 60 domains of 30 characters: the GRANT would not fit one command.
      {"domains too many for one command", "JOE", "PW", "PW",
       [this](CAdmAddDlg* d) {
         Restrict(d, kPg3Policy, 2);
         for (int i = 0; i < 60; ++i) d->Pg4()->m_auth.AddString("DOMAIN_" + std::string(21, 'X') + std::to_string(10 + i));
       },
       "longer than the 1500", true, 2, [](CAdmAddDlg* d) { return d->Pg4()->GetDlgItem(kPg4Ids.auth); }},
  };
  ServeAdd();
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAdmAddDlg* d = OpenOne(v);
    ASSERT_NE(d, nullptr);
    if (c.edit) c.edit(d);
    Fill(d, c.name, c.pw, c.pw2);
    // Start from another page: the one of the cause is shown alone.
    d->FlipToPage(c.tab == 3 ? 0 : 3);
    if (c.underTitle) {
      ExpectFailure(c.message);
    } else {
      ExpectMessage(c.message);
    }
    PressAdd(d);
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_TRUE(Seq().empty());
    ASSERT_EQ(Dialogs(kAddDlg).size(), 1u);
    EXPECT_EQ(d->m_tabCtrl.GetCurSel(), c.tab);
    EXPECT_TRUE(vrt::TestDriver::Visible(d->Page(c.tab)));
    for (int i = 0; i < d->PageCount(); ++i) {
      if (i != c.tab) {
        EXPECT_FALSE(vrt::TestDriver::Visible(d->Page(i))) << i;
      }
    }
    EXPECT_TRUE(vrt::TestDriver::Focused(c.focus(d)));
    EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Name)), c.name);
    EXPECT_EQ(vrt::TestDriver::Text(d->Pg6()->GetDlgItem(kPg6Password)), c.pw);
    td.Click(d->GetDlgItem(kAddCancel));
    td.Pump();
    EXPECT_TRUE(Dialogs(kAddDlg).empty());
  }
}

// A command the server refuses ends the sequence without COMMIT; the
// messages show under the sheet's title; the sheet stays with its input and
// the field of the cause focused; the list is not queried again.
TEST_F(AdmAddTest, AFailingCommandEndsTheSequenceAndKeepsTheInput) {
  struct Case {
    const char* what;
    std::string rule;
    std::string message;
    std::vector<std::string> sent;
    int tab;
    int focus;  // page 1 control, or 0
  };
  const std::string refusedRegister = R"({"prefix": "Register ADMIN ", "returnCode": 4, "messages": [)";
  const std::vector<Case> cases = {
      {"name taken",
       refusedRegister + R"({"number": 2149, "severity": "E", "text": "Administrator JOE is already registered."}]},)",
       "already registered", {"Register ADMIN JOE PW CONtact=\"\""}, 0, kPg1Name},
      {"contact refused",
       refusedRegister + R"({"number": 2020, "severity": "E", "text": "Invalid contact."}]},)",
       "did not accept the password or the contact information", {"Register ADMIN JOE PW CONtact=\"\""}, 0, kPg1Contact},
      {"grant refused",
       R"({"prefix": "GRANT AUTH ", "returnCode": 4, "messages": [{"number": 2037, "severity": "E", "text": "Bad class."}]},)",
       "Bad class", {"Register ADMIN JOE PW CONtact=\"\"", "GRANT AUTH JOE CLASS=SYSTEM "}, 1, 0},
      {"commit refused",
       R"({"exact": "COMMIT", "returnCode": 4, "messages": [{"number": 9999, "severity": "E", "text": "The transaction failed."}]},)",
       "transaction failed",
       {"Register ADMIN JOE PW CONtact=\"\"", "GRANT AUTH JOE CLASS=SYSTEM ", "COMMIT"}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServeAdd(c.rule);
    CVrtAdmView* v = OpenAdm();
    ASSERT_NE(v, nullptr);
    CAdmAddDlg* d = OpenOne(v);
    ASSERT_NE(d, nullptr);
    d->FlipToPage(1);
    td.Click(d->Pg3()->GetDlgItem(kPg3System));
    Fill(d, "JOE", "PW", "PW");
    d->FlipToPage(1);
    ExpectFailure(c.message);
    PressAdd(d);
    EXPECT_EQ(td.PendingModals(), 0u);
    std::vector<std::string> sent;
    for (const auto& [text, n, last] : Seq()) {
      if (text.rfind("ROLLBACK", 0) != 0 && text.rfind("Rollback", 0) != 0) sent.push_back(text);
    }
    EXPECT_EQ(sent, c.sent);
    ASSERT_EQ(Dialogs(kAddDlg).size(), 1u);
    EXPECT_EQ(d->m_tabCtrl.GetCurSel(), c.tab);
    if (c.focus != 0) {
      EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(c.focus)));
    }
    EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Name)), "JOE");
    EXPECT_EQ(vrt::TestDriver::Text(d->Pg6()->GetDlgItem(kPg6Password)), "PW");
    EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(kPg3System)), 1);
    // Pressed again once the server accepts: the whole sequence from 1.
    ServeAdd();
    PressAdd(d);
    const auto seq = Seq();
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq[0], (Cmd{"Register ADMIN JOE PW CONtact=\"\"", 1, false}));
    EXPECT_EQ(seq[2], (Cmd{"COMMIT", 3, true}));
    EXPECT_TRUE(Dialogs(kAddDlg).empty());
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmAddTest, PrivilegeControlsFollowTheClassAndTheAuthorizedListHoldsEachNameOnce) {
  ServeAdd();
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmAddDlg* d = OpenOne(v);
  ASSERT_NE(d, nullptr);
  CAdmAddPg4* p4 = d->Pg4();
  d->FlipToPage(1);
  td.Click(d->Pg3()->GetDlgItem(kPg3Specific));
  EXPECT_TRUE(Enabled(d->Pg3(), kPg3Policy));
  EXPECT_FALSE(Enabled(p4, kPg4Ids.unrestricted));
  td.Click(d->Pg3()->GetDlgItem(kPg3Policy));
  EXPECT_TRUE(Enabled(p4, kPg4Ids.restricted));
  // None came first: Unrestricted is checked, so the lists stay disabled.
  EXPECT_FALSE(Enabled(p4, kPg4Ids.all));
  d->FlipToPage(2);
  td.Click(p4->GetDlgItem(kPg4Ids.restricted));
  EXPECT_TRUE(Enabled(p4, kPg4Ids.all));
  EXPECT_TRUE(Enabled(p4, kPg4Ids.auth));
  EXPECT_FALSE(Enabled(p4, kPg4Ids.add));
  const int dom2 = p4->m_all.FindStringExact(-1, "DOM2");
  Select(p4, p4->m_all, dom2);
  EXPECT_TRUE(Enabled(p4, kPg4Ids.add));
  td.Click(p4->GetDlgItem(kPg4Ids.add));
  EXPECT_FALSE(Enabled(p4, kPg4Ids.add));
  EXPECT_EQ(p4->m_all.GetCurSel(), LB_ERR);
  Select(p4, p4->m_all, dom2);
  td.Click(p4->GetDlgItem(kPg4Ids.add));
  Select(p4, p4->m_all, p4->m_all.FindStringExact(-1, "STANDARD"));
  td.Click(p4->GetDlgItem(kPg4Ids.add));
  EXPECT_EQ(p4->Authorized(), (std::vector<std::string>{"DOM2", "STANDARD"}));
  Select(p4, p4->m_auth, 1);
  EXPECT_TRUE(Enabled(p4, kPg4Ids.del));
  td.Click(p4->GetDlgItem(kPg4Ids.del));
  EXPECT_FALSE(Enabled(p4, kPg4Ids.del));
  EXPECT_EQ(p4->Authorized(), (std::vector<std::string>{"DOM2"}));
  // System forces both pages unrestricted and disables them.
  d->FlipToPage(1);
  td.Click(d->Pg3()->GetDlgItem(kPg3System));
  EXPECT_EQ(vrt::TestDriver::Checked(p4->GetDlgItem(kPg4Ids.unrestricted)), 1);
  EXPECT_FALSE(Enabled(p4, kPg4Ids.restricted));
  EXPECT_FALSE(Enabled(d->Pg3(), kPg3Policy));
  // Specific again: page 4 follows its box (Unrestricted now: lists off).
  td.Click(d->Pg3()->GetDlgItem(kPg3Specific));
  EXPECT_TRUE(Enabled(p4, kPg4Ids.unrestricted));
  EXPECT_FALSE(Enabled(p4, kPg4Ids.all));
  EXPECT_FALSE(Enabled(d->Pg5(), kPg5Ids.unrestricted));
  // Typing a blank into the name is refused.
  d->FlipToPage(0);
  td.Type(d->Pg1()->GetDlgItem(kPg1Name), "AB C");
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Name)), "ABC");
}

TEST_F(AdmAddTest, ClosingAsksNothingAndTheListWindowDeletesOpenSheets) {
  ServeAdd();
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmAddDlg* d = OpenOne(v);
  ASSERT_NE(d, nullptr);
  Fill(d, "JOE", "PW", "PW");
  // Escape closes with the input unsent and nothing asked.
  td.PressKey(d->Pg6()->GetDlgItem(kPg6Password), VK_ESCAPE);
  td.Pump();
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  EXPECT_TRUE(Doc(v)->m_others.empty());
  d = OpenOne(v);
  ASSERT_NE(d, nullptr);
  td.Close(d);
  td.Pump();
  EXPECT_TRUE(Dialogs(kAddDlg).empty());

  // Two sheets open when the list window closes: both go, each once.
  ASSERT_EQ(OpenAdd(v, {}).size(), 1u);
  ASSERT_EQ(OpenAdd(v, {}).size(), 2u);
  EXPECT_EQ(Doc(v)->m_others.size(), 2u);
  td.Close(v);
  td.Pump();
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  EXPECT_EQ(td.Failures(), std::vector<std::string>{});
}

TEST_F(AdmAddTest, AFailedFirstQueryClosesTheSheet) {
  ServeAdd(R"({"exact": "Query StgPool *", "returnCode": 4,
     "messages": [{"number": 9998, "severity": "E", "text": "Pools are unavailable."}]},)");
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  ExpectMessage("Pools are unavailable");
  EXPECT_TRUE(OpenAdd(v).empty());
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Doc(v)->m_others.empty());
}

// With every trace flag on, the typed password shows only masked, also on a
// server that does not ask for the challenge, where the command travels in
// clear: the transport's byte dump shows its verb header only.
TEST_F(AdmAddTest, ThePasswordNeverReachesTheTrace) {
  ServeAdd();
  Relogon([](testserver::Scenario& sc) { sc.server.authentication = false; });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(vrt::AppSessionLink().Record().encrypted);
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmAddDlg* d = OpenOne(v);
  ASSERT_NE(d, nullptr);
  Fill(d, "JOE", "Hidden7pw", "Hidden7pw");
  char* text = nullptr;
  std::size_t size = 0;
  FILE* mem = open_memstream(&text, &size);
  ASSERT_NE(mem, nullptr);
  trSetFile(mem);
  std::fill(std::begin(trFlags), std::end(trFlags), 1);
  PressAdd(d);
  std::fill(std::begin(trFlags), std::end(trFlags), 0);
  trSetFile(stderr);  // closes the memory stream
  const std::string traced(text, size);
  std::free(text);
  ASSERT_FALSE(Seq().empty());
  EXPECT_EQ(std::get<0>(Seq()[0]), "Register ADMIN JOE Hidden7pw CONtact=\"\"");
  EXPECT_NE(traced.find("Register ADMIN JOE ****"), std::string::npos) << traced.substr(0, 2000);
  EXPECT_EQ(traced.find("Hidden"), std::string::npos) << traced;
  EXPECT_NE(traced.find("bytes not shown"), std::string::npos) << traced.substr(0, 2000);
  // The password typed is known to every output.
  EXPECT_EQ(secMasked("as typed: HIDDEN7PW."), "as typed: ****.");
  secForgetAll();
}

// The demo server answers the sheet: its queries and a registration.
TEST_F(AdmAddTest, DemoAnswersTheAddSheet) {
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  });
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  ASSERT_FALSE(Names(v).empty());
  const std::string model = Names(v).at(0);
  CAdmAddDlg* d = OpenOne(v, model);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Pg1()->m_strName, model);
  EXPECT_GT(d->Pg4()->m_all.GetCount(), 0);
  EXPECT_GT(d->Pg5()->m_all.GetCount(), 0);
  // A name the demo already has is refused with the server's message.
  Fill(d, model, "PW", "PW");
  ExpectFailure("already registered");
  PressAdd(d);
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPg1Name)));
  Fill(d, "NEWADMIN", "PW", "PW");
  PressAdd(d);
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  const auto seq = Seq();
  ASSERT_FALSE(seq.empty());
  EXPECT_EQ(std::get<0>(seq[0]).rfind("Register ADMIN NEWADMIN PW", 0), 0u);
  EXPECT_EQ(std::get<0>(seq.back()).rfind("Query Admin", 0), 0u);
}

}  // namespace
}  // namespace admaddtest
