// The administrator Properties sheet against the test server: the numbered
// Apply sequence, the refusals before anything is sent, a refused update.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "adm_fixture.h"
#include "kinds/admin/admprop.h"
#include "tests/platform/layout_check.h"

namespace admtest {
namespace {

// Query 3's row for ADMIN_C: policy restricted to STANDARD, analyst, not locked.
std::string DetailRule(const std::string& name, int policy, const std::string& domains, int locked = 0) {
  // The result is a run of rule objects that ends in a comma, so callers can join it to other
  // rules by plain concatenation. It already accepts every changing command and the COMMIT, which
  // is why a test that wants a refusal puts its own rule in front of this text. The name is used
  // both in the exact query and in the row's first cell, and the two must agree. domains is one
  // blank-separated string, such as "STANDARD DOM2". Nothing is escaped, so no argument may hold a
  // quote.
  return R"({"exact": "Query Admin )" + name + R"( Format=gui", "table": {)" + kAdmDetailColumns + R"(,
    "rows": [[")" + name + R"(", "2026-12-01 08:00:00", 13, "2026-11-01 09:00:00", -9998, )" +
         std::to_string(locked) + R"(, "old contact", null, 0, ")" + domains + R"(", )" + std::to_string(policy) +
         R"(, "", 0, 1, 0, "2026-01-01 10:00:00", "ADMIN"]]}},
    {"exact": "Query Domain *", "table": {"columns": [{"id": 500, "type": 1}], "rows": [["STANDARD"], ["DOM2"]]}},
    {"exact": "Query StgPool *", "table": {"columns": [{"id": 400, "type": 1}], "rows": [["DISKPOOL"]]}},
    {"prefix": "REVOKE AUTH", "returnCode": 0}, {"prefix": "GRANT AUTH", "returnCode": 0},
    {"prefix": "UPDate ADMIN", "returnCode": 0}, {"prefix": "LOCK ADMIN", "returnCode": 0},
    {"prefix": "UNLOCK ADMIN", "returnCode": 0}, {"exact": "COMMIT", "returnCode": 0},)";
}

// Tests describe sent commands as T values: the command text, its number within its sequence, and
// a flag that is true on the command that ends the sequence. A COMMIT numbered 5 with true
// therefore closes five commands, and a single query is numbered 1 with true.
class AdmPropTest : public AdmTest {
 protected:
  // Opens the sheet the way a user does: select the row, run Open, let the messages run, then take
  // the newest dialog with the sheet's template. The result is null if the command could not be
  // run or no such sheet is up.
  CAdmPropDlg* OpenProps(CVrtAdmView* v, const std::string& name) {
    const auto names = Names(v);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The name must match in case too. When no row matches, the selection stays as it was and
      // Open acts on that, so the name has to be in the served rows.
      if (names[i] == name) vrt::drive::SelectListItems(&v->m_listCtrl, {static_cast<int>(i)});
    }
    if (!td.InvokeCommand(frame, kOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(admkind::ids::kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CAdmPropDlg*>(d.back());
  }
  using T = Cmd;
};

// Only the contact is edited, yet Apply sends the state of the whole sheet: it revokes, grants the
// classes again, updates, unlocks and commits.
TEST_F(AdmPropTest, ContactChangeSendsTheWholeNumberedSequence) {
  Serve(kAdmRows, DetailRule("ADMIN_C", 31, "STANDARD"));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmPropDlg* d = OpenProps(v, "ADMIN_C");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "ADMIN_C - Properties");
  EXPECT_EQ(d->Pg1()->m_strContact, "old contact");
  EXPECT_EQ(d->Pg3()->m_nClass, kClassSpecific);
  EXPECT_EQ(d->Pg4()->Authorized(), (std::vector<std::string>{"STANDARD"}));
  EXPECT_EQ(d->Pg4()->m_all.GetCount(), 2);
  EXPECT_FALSE(d->AnyModified());
  // A second open raises the first sheet.
  EXPECT_EQ(OpenProps(v, "ADMIN_C"), d);
  EXPECT_EQ(Dialogs(admkind::ids::kPropDlg).size(), 1u);

  // Forgets the queries that filled the list and the sheet, so that Seq() starts with the first
  // command of Apply.
  srv->clearReceived();
  CWnd* contact = d->Pg1()->GetDlgItem(kPg1Contact);
  // Typing replaces the text that was there: the command below carries CONtact=X without "old
  // contact".
  td.Type(contact, "X");
  ASSERT_TRUE(d->AnyModified());
  td.Click(d->GetDlgItem(kPropApply));
  td.Pump();
  const auto seq = Seq();
  // Further commands may follow the COMMIT, so the size is a lower bound and only the first five
  // are compared.
  ASSERT_GE(seq.size(), 5u);
  EXPECT_EQ(std::vector<T>(seq.begin(), seq.begin() + 5),
            (std::vector<T>{{"REVOKE AUTH ADMIN_C ", 1, false},
                            {"GRANT AUTH ADMIN_C CLASS=A,P  DO=STANDARD ", 2, false},
                            {"UPDate ADMIN ADMIN_C  CONtact=X", 3, false},
                            {"UNLOCK ADMIN ADMIN_C ", 4, false},
                            {"COMMIT", 5, true}}));
  EXPECT_FALSE(d->AnyModified());
  // The row follows what was granted.
  EXPECT_EQ(Column(v, 4)[1], "Policy Analyst ");
}

TEST_F(AdmPropTest, RefusalsSendNothingAndARefusedUpdateKeepsTheInput) {
  Serve(kAdmRows, DetailRule("ADMIN_C", 31, "STANDARD"));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmPropDlg* d = OpenProps(v, "ADMIN_C");
  ASSERT_NE(d, nullptr);

  // Restricted with no authorized domain: refused, never granted unrestricted.
  d->FlipToPage(3);
  // Page numbers count from 0, so page 3 is Pg4. Removing its only entry leaves a restricted
  // policy class with an empty list, which is the state Apply has to refuse.
  d->Pg4()->m_auth.SetCurSel(0);
  d->Pg4()->OnDelete();
  srv->clearReceived();
  // The expectation has to be set before OnApply, because the message comes up during that call.
  ExpectMessage("required field is empty");
  d->OnApply();
  EXPECT_TRUE(Seq().empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 3);
  // Reset brings the deleted domain back, so the next refusal starts from an unmodified sheet.
  d->OnReset();
  EXPECT_FALSE(d->AnyModified());
  EXPECT_EQ(d->Pg4()->Authorized(), (std::vector<std::string>{"STANDARD"}));

  // Two different passwords: 8021 at once, nothing sent.
  d->FlipToPage(5);
  td.Type(d->Pg6()->GetDlgItem(kPg6New), "abc");
  // The two entries differ in case alone. They count as different although a password goes out in
  // capitals, as the own-password test shows.
  td.Type(d->Pg6()->GetDlgItem(kPg6Reenter), "ABC");
  ExpectMessage("not the same");
  d->OnApply();
  EXPECT_TRUE(Seq().empty());
  d->OnReset();

  // The server refuses the contact: 8018, no COMMIT, the input stays.
  Serve(kAdmRows, R"(
    {"prefix": "UPDate ADMIN", "returnCode": 4,
     "messages": [{"number": 2020, "severity": "E", "text": "KWR2020E UPDATE ADMIN: Invalid contact."}]},)" +
                     DetailRule("ADMIN_C", 31, "STANDARD"));
  // Another page is put in front first, so that finding page 0 in front afterwards proves that the
  // refused Apply turned to the contact's page.
  d->FlipToPage(4);
  d->Pg1()->SetDlgItemText(kPg1Contact, "new contact");
  ExpectMessage("did not accept the password or the contact information");
  d->OnApply();
  td.Pump();
  // The update is refused in the middle of the sequence, so what was sent before it must not be
  // made permanent by a COMMIT.
  for (const auto& c : Seq()) EXPECT_NE(std::get<0>(c), "COMMIT");
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 0);
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kPg1Contact)), "new contact");
  EXPECT_TRUE(d->AnyModified());

  // Closing with unapplied changes asks 8025 first.
  ExpectMessage("have not been applied", IDCANCEL);
  // The question is answered with Cancel, so the sheet must still be open afterwards.
  d->SendMessage(WM_CLOSE);
  td.Pump();
  EXPECT_EQ(Dialogs(admkind::ids::kPropDlg).size(), 1u);
}

TEST_F(AdmPropTest, AnApplyWithACommandTooLongToSendSendsNothing) {
  // Fifty authorized domains of 31 characters: the GRANT after REVOKE would
  // pass 1,500 characters.
  std::string domains;
  // Adding 10 keeps the suffix at two digits, 10 to 59, so the names all differ and each has 29 +
  // 2 = 31 characters. With 49 blanks between them the list alone takes 50 * 31 + 49 = 1,599
  // characters.
  for (int i = 0; i < 50; ++i) domains += (i > 0 ? " " : "") + std::string(29, 'D') + std::to_string(10 + i);
  Serve(kAdmRows, DetailRule("ADMIN_C", 31, domains));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmPropDlg* d = OpenProps(v, "ADMIN_C");
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Pg4()->Authorized().size(), 50u);
  // The domains are left alone. Editing the contact is enough, since Apply grants the whole list
  // again.
  td.Type(d->Pg1()->GetDlgItem(kPg1Contact), "X");
  srv->clearReceived();
  ExpectMessage("characters longer than");
  d->OnApply();
  td.Pump();
  // Nothing went out, so no sequence waits for its end; the list to shorten is shown.
  EXPECT_TRUE(Seq().empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 3);
  EXPECT_TRUE(d->AnyModified());
  // A completed Apply would have rewritten this cell as "Policy Analyst ", as in the first test.
  EXPECT_EQ(Column(v, 4)[1], "Policy");

  // The next command is one of its own.
  ASSERT_TRUE(td.InvokeCommand(frame, kFrameRefresh));
  // If the refused Apply had left a sequence open, this query would carry a later number or lack
  // the end flag.
  ASSERT_FALSE(Seq().empty());
  EXPECT_EQ(Seq().front(), (T{"Query Admin *   ", 1, true}));
}

TEST_F(AdmPropTest, OwnPasswordIsSentMaskedAndKeptOnlyOnceCommitted) {
  const std::string rows = R"([["ADMIN", 1, 1, "No", "System"], ["ADMIN_C", 1, 1, "No", "Policy"]])";
  const std::string refusedCommit = R"({"exact": "COMMIT", "returnCode": 4,
     "messages": [{"number": 9999, "severity": "E", "text": "COMMIT: The transaction failed."}]},)";
  // The refusing COMMIT rule stands before the accepting one that DetailRule brings.
  Serve(rows, refusedCommit + DetailRule("ADMIN", 0, ""));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmPropDlg* d = OpenProps(v, "ADMIN");
  ASSERT_NE(d, nullptr);
  // The program keeps this password for later logons. It is saved to be compared after the refused
  // COMMIT and put back at the end.
  const std::string before = vrt::AppConv().password;
  d->FlipToPage(5);
  td.Type(d->Pg6()->GetDlgItem(kPg6New), "newpw");
  td.Type(d->Pg6()->GetDlgItem(kPg6Reenter), "newpw");
  srv->clearReceived();
  // A refused COMMIT: the kept password stays, the input stays.
  ExpectMessage("transaction failed");
  d->OnApply();
  td.Pump();
  auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  // "newpw" goes out in capitals. It is command 1 and the COMMIT is 2, so no privilege or lock
  // command is sent for the administrator's own entry.
  EXPECT_EQ(seq[0], (T{"UPDate ADMIN ADMIN NEWPW", 1, false}));
  EXPECT_EQ(seq[1], (T{"COMMIT", 2, true}));
  EXPECT_EQ(vrt::AppConv().password, before);
  EXPECT_TRUE(d->AnyModified());
  // The list row, too, changes only after a successful COMMIT: the password age stays at 1 here
  // and becomes "<1" below.
  EXPECT_EQ(Column(v, 2)[0], "       1");

  // Committed: only now does a later logon use the new password.
  Serve(rows, DetailRule("ADMIN", 0, ""));
  // Nothing is typed again: the second Apply works with the entries that the refused one left in
  // place.
  d->OnApply();
  td.Pump();
  seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq[0], (T{"UPDate ADMIN ADMIN NEWPW", 1, false}));
  EXPECT_EQ(seq[1], (T{"COMMIT", 2, true}));
  EXPECT_EQ(vrt::AppConv().password, "NEWPW");
  EXPECT_FALSE(d->AnyModified());
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg6()->GetDlgItem(kPg6New)), "");
  // No REVOKE or GRANT for oneself: the class column stays.
  EXPECT_EQ(Column(v, 4)[0], "System");
  EXPECT_EQ(Column(v, 2)[0], "<1");
  // Puts the shared password back, so that a later logon in this process does not use NEWPW.
  vrt::AppConv().password = before;
}

TEST_F(AdmPropTest, PrintWritesThePagesAsTheyStandByteForByte) {
  // The domains are served as "STANDARD DOM2" but printed as "DOM2,STANDARD", so the order of the
  // server's answer does not show in the file.
  Serve(kAdmRows, DetailRule("ADMIN_C", 31, "STANDARD DOM2"));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmPropDlg* d = OpenProps(v, "ADMIN_C");
  ASSERT_NE(d, nullptr);
  // An unapplied edit is printed as it stands.
  d->Pg1()->SetDlgItemText(kPg1Contact, "edited");
  // The process id keeps test runs that go on at the same time out of each other's file.
  const std::string path = ::testing::TempDir() + "/adm-prop-" + std::to_string(::getpid()) + ".txt";
  // Printing appends by default, so a file left from an earlier run would put old text in front of
  // the expected one.
  std::remove(path.c_str());
  // OnPrint runs a modal dialog and returns only when that closes, so the handler that fills in
  // the path and presses OK is registered beforehand.
  td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "ADMIN_C - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path, true);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  d->OnPrint();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The dates are read back from the sheet's own controls, so the expected text does not depend on
  // how a date is formatted.
  const std::string lastAccess = vrt::TestDriver::Text(d->Pg2()->GetDlgItem(kPg2LastAccess));
  const std::string regOn = vrt::TestDriver::Text(d->Pg2()->GetDlgItem(kPg2RegOn));
  const std::string pwUpdate = vrt::TestDriver::Text(d->Pg6()->GetDlgItem(kPg6LastUpdate));
  // An empty control would match an empty value in the file, and the comparison would prove
  // nothing about the date.
  ASSERT_FALSE(lastAccess.empty());
  // Appending (the default) starts with the base's ruler.
  EXPECT_EQ(text.str(), "\n" + std::string(80, '=') + "\n" +
                        "ADMIN_C - Properties\n"
                        "--------------------\n"
                        "Administrator name         : ADMIN_C\n"
                        "Contact information        : edited\n"
                        "Locked                     : No\n"
                        "Last access                : " + lastAccess + "\n"
                        "Days since last access     : 13\n"
                        "Registered on              : " + regOn + "\n"
                        "Registered by              : ADMIN\n"
                        "Days since password set    : 0\n"
                        "Privilege class            : \n"
                        "   System                  : No\n"
                        "   Analyst                 : Yes\n"
                        "   Operator                : No\n"
                        "   Policy                  : DOM2,STANDARD\n"
                        "   Storage                 : No\n"
                        "Last password update       : " + pwUpdate + "\n");
  std::remove(path.c_str());
}

TEST_F(AdmPropTest, ServerConsoleGetsOnlyPrivilegeCommandsAndNoneRevokesAlone) {
  const std::string rows = R"([["SERVER_CONSOLE", 1, 1, "No", "Analyst"], ["ADMIN_C", 1, 1, "No", "Policy"]])";
  Serve(rows, DetailRule("SERVER_CONSOLE", 0, ""));
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  CAdmPropDlg* d = OpenProps(v, "SERVER_CONSOLE");
  ASSERT_NE(d, nullptr);
  // Contact, lock and password cannot be edited for this name, which leaves the privilege classes
  // as the thing to apply.
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->Pg1()->GetDlgItem(kPg1Contact)));
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->Pg1()->GetDlgItem(kPg1Locked)));
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->Pg6()->GetDlgItem(kPg6New)));
  d->FlipToPage(2);
  td.Click(d->Pg3()->GetDlgItem(kPg3None));
  ASSERT_TRUE(d->AnyModified());
  // Choosing no class also disables the single class boxes, so none can be ticked beside it.
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->Pg3()->GetDlgItem(kPg3Analyst)));
  srv->clearReceived();
  d->OnApply();
  td.Pump();
  const auto seq = Seq();
  ASSERT_GE(seq.size(), 2u);
  // With no class left there is nothing to grant, so the REVOKE is followed directly by the
  // COMMIT. No update or unlock is sent either.
  EXPECT_EQ(seq[0], (T{"REVOKE AUTH SERVER_CONSOLE ", 1, false}));
  EXPECT_EQ(seq[1], (T{"COMMIT", 2, true}));
  EXPECT_EQ(Column(v, 4)[0], "");
}

// The demo's rules answer the sheet's queries and its Apply.
TEST_F(AdmPropTest, DemoRulesAnswerThePropertiesSheet) {
  std::ifstream in(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo_admin.rules.json");
  std::stringstream rules;
  rules << in.rdbuf();
  std::string rulesText = rules.str();
  ASSERT_FALSE(rulesText.empty());
  // Cuts the text down to what lies between the first '[' and the last ']' and adds a comma, which
  // gives the same form as DetailRule. The first '[' of the file must therefore open the rule
  // list.
  rulesText = rulesText.substr(rulesText.find('[') + 1);
  rulesText = rulesText.substr(0, rulesText.rfind(']')) + ",";
  Serve("[]", rulesText);
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  // Takes whatever name the demo lists first, so the test does not depend on the demo's names.
  const std::string name = Names(v).at(0);
  CAdmPropDlg* d = OpenProps(v, name);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Pg1()->m_strName, name);
  EXPECT_GT(d->Pg5()->m_all.GetCount(), 0);
  // The sheet lays out, its six tabs within its width; every page sits
  // inside the tab control, and no page covers a button.
  for (const std::string& fault : layoutcheck::LayoutFaults(*d)) ADD_FAILURE() << fault;
  RECT tab, dlg;
  // GetWindowRect gives screen coordinates for the tab, the pages, the buttons and the dialog
  // alike, so they can be compared directly.
  d->GetDlgItem(kPropTab)->GetWindowRect(&tab);
  d->GetWindowRect(&dlg);
  for (int i = 0; i < d->PageCount(); ++i) {
    RECT pg;
    d->Page(i)->GetWindowRect(&pg);
    EXPECT_TRUE(pg.left >= tab.left && pg.right <= tab.right && pg.top >= tab.top && pg.bottom <= tab.bottom) << i;
    for (int id : {kPropApply, kPropReset, kPropPrint, kPropHelp}) {
      RECT b;
      d->GetDlgItem(id)->GetWindowRect(&b);
      // Two rectangles are apart when one ends at or before the point where the other begins, in
      // at least one direction. One true condition out of the four is enough.
      EXPECT_TRUE(b.top >= pg.bottom || b.bottom <= pg.top || b.left >= pg.right || b.right <= pg.left) << i << " " << id;
      EXPECT_LE(b.bottom, dlg.bottom) << id;
    }
  }
  // The sheet ends unmodified only if the demo's rules accept each command of this Apply,
  // including the COMMIT.
  d->Pg1()->SetDlgItemText(kPg1Contact, "changed");
  d->OnApply();
  td.Pump();
  EXPECT_FALSE(d->AnyModified());
}

}  // namespace
}  // namespace admtest
