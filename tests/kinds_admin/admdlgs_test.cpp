// The dialogs of the administrators list: Rename, Delete, Include, the list
// print, and the refresh that closes the dialogs of vanished administrators.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "adm_fixture.h"
#include "tests/platform/layout_check.h"

namespace admtest {
namespace {

// The rows after admin_b was renamed to NEWB.
const char* kRenamedRows = R"([
  ["NEWB", 3, 1, "No", "System"],
  ["ADMIN_C", 1, 1, "Yes", "Policy"],
  ["Admin_A", 12, 30, "No", "Analyst"],
  ["ADMIN_D", null, 5, "No", "Operator"]])";

// A failed cast gives null, so a test that keeps the returned pointer asserts it before use.
CAdmRenameDlg* AsRename(CWnd* w) { return dynamic_cast<CAdmRenameDlg*>(w); }

// Drives one rename from the list to the refreshed list. Row 0 is admin_b because the list still
// has the order the server sent. The dialog must show the old name, refuse empty input without
// sending anything, then send a single command followed by a query whose rows no longer hold
// admin_b.
TEST_F(AdmTest, RenameSendsOneCommandAndTheRefreshClosesTheDialog) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0});
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));  // raises the open one
  ASSERT_EQ(Dialogs(kRenameDlg).size(), 1u);
  CAdmRenameDlg* dlg = AsRename(Dialogs(kRenameDlg).front());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetWindowText(), "admin_b - Rename");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(kRenameCurrent)), "admin_b");
  ASSERT_NE(Doc(v)->FindEntry("admin_b"), nullptr);
  // The document keeps an entry for the administrator that points to its open dialog. The end of
  // the test checks that this entry goes away together with the dialog.
  EXPECT_EQ(Doc(v)->FindEntry("admin_b")->m_pDlg2, dlg);

  // Nothing typed: 8052, nothing sent.
  srv->clearReceived();
  ExpectMessage("required field is empty");
  td.Click(dlg->GetDlgItem(kRenameOk));
  EXPECT_TRUE(Sent().empty());
  // Typed and taken back to nothing: still refused before anything is sent.
  td.Type(dlg->GetDlgItem(kRenameNew), "N");
  td.PressKey(dlg->GetDlgItem(kRenameNew), VK_BACK);
  ExpectMessage("required field is empty");
  td.Click(dlg->GetDlgItem(kRenameOk));
  EXPECT_TRUE(Sent().empty());
  // A blank is refused as it is typed.
  const int beeps = td.beeps;
  // The field is empty again after the backspace, so the result shows that just the blank was
  // dropped: "NE WB" typed leaves "NEWB", and the letters after the refused key still arrive.
  td.Type(dlg->GetDlgItem(kRenameNew), "NE WB");
  EXPECT_GT(td.beeps, beeps);
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(kRenameNew)), "NEWB");

  // The new rows must be in place before OK is clicked, because the query that follows the rename
  // has to find NEWB instead of admin_b. Serve also clears the received commands, so the check
  // below starts with the rename itself.
  Serve(kRenamedRows, R"({"prefix": "RENAME ADMIN", "returnCode": 0},)");
  td.Click(dlg->GetDlgItem(kRenameOk));
  td.Pump();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"RENAME ADMIN admin_b NEWB", "Query Admin *   "}));
  // Sequence 1 with the last flag set means the rename travels as a conversation of its own, not
  // as one part of a longer series.
  EXPECT_EQ(srv->commands().front().sequence, 1);
  EXPECT_TRUE(srv->commands().front().last);
  EXPECT_TRUE(Dialogs(kRenameDlg).empty());
  EXPECT_TRUE(Doc(v)->m_dlgEntries.empty());
  EXPECT_EQ(Names(v).front(), "NEWB");
}

// Row 1 is ADMIN_C, renamed to a name the list already holds. The server's return code 4 must
// bring up its message, leave the dialog open with the typed name, and cause no new query: the
// commands end with the rollback.
TEST_F(AdmTest, FailedRenameShowsTheServersMessageAndStaysOpen) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  ASSERT_EQ(Dialogs(kRenameDlg).size(), 1u);
  CWnd* dlg = Dialogs(kRenameDlg).front();
  Serve(kAdmRows, R"({"prefix": "RENAME ADMIN", "returnCode": 4,
     "messages": [{"number": 2147, "severity": "E", "text": "RENAME ADMIN: Administrator ADMIN_D is already defined."}]},)");
  td.Type(dlg->GetDlgItem(kRenameNew), "ADMIN_D");
  ExpectMessage("already defined");
  td.Click(dlg->GetDlgItem(kRenameOk));
  td.Pump();
  // (The conversation rolls a failed command back.)
  EXPECT_EQ(Sent(), (std::vector<std::string>{"RENAME ADMIN ADMIN_C ADMIN_D", "Rollback"}));
  ASSERT_EQ(Dialogs(kRenameDlg).size(), 1u);
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(kRenameNew)), "ADMIN_D");
  // Cancel closes it and its entry.
  td.Click(dlg->GetDlgItem(kRenameCancel));
  td.Pump();
  EXPECT_TRUE(Dialogs(kRenameDlg).empty());
  EXPECT_TRUE(Doc(v)->m_dlgEntries.empty());
}

// Two selected rows open two dialogs, one for each name. The test then separates a query that
// failed, which says nothing about who still exists, from one that succeeded without ADMIN_C,
// which must close that dialog and leave ADMIN_D's alone.
TEST_F(AdmTest, RefreshClosesOnlyTheDialogsOfVanishedAdministrators) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1, 3});  // ADMIN_C, ADMIN_D
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  ASSERT_EQ(Dialogs(kRenameDlg).size(), 2u);
  // A refresh that fails shows why and closes nothing.
  Serve("[]", R"({"prefix": "Query Admin", "returnCode": 4,
     "messages": [{"number": 944, "severity": "E", "text": "Server busy."}]},)");
  // The failing rule stands ahead of the fixture's own query rule and so answers in its place. The
  // row list is empty as well, so code that compared the dialogs with the result of a failed query
  // would close both of them.
  ExpectMessage("Server busy.");
  ASSERT_TRUE(td.InvokeCommand(frame, kRefresh));
  EXPECT_EQ(Dialogs(kRenameDlg).size(), 2u);
  // Another console removed ADMIN_C.
  Serve(R"([["Admin_A", 12, 30, "No", "Analyst"], ["ADMIN_D", null, 5, "No", "Operator"]])");
  ASSERT_TRUE(td.InvokeCommand(frame, kFrameRefresh));
  ASSERT_EQ(Dialogs(kRenameDlg).size(), 1u);
  EXPECT_EQ(AsRename(Dialogs(kRenameDlg).front())->m_strName, "ADMIN_D");
  EXPECT_EQ(Doc(v)->m_dlgEntries.size(), 1u);
  EXPECT_EQ(v->m_bConfirmClose, 1);
  // Closing the window closes the rest.
  td.Close(v);
  td.Pump();
  EXPECT_TRUE(Dialogs(kRenameDlg).empty());
  EXPECT_EQ(openViews[1], nullptr);
}

// Covers three outcomes in one run: an error that is shown, an administrator already gone, and a
// success. A failure must not stop the names after it, and the list is queried once at the end,
// not after each command. The two exact rules come before the "Remove Adm " prefix rule, which
// would otherwise answer for these names too.
TEST_F(AdmTest, DeleteRemovesTheNamesStillSelectedOneCommandEach) {
  // admin_b fails, ADMIN_C is gone already (11), ADMIN_D goes.
  Serve(kAdmRows, R"(
    {"exact": "Remove Adm admin_b", "returnCode": 4,
     "messages": [{"number": 2152, "severity": "E", "text": "REMOVE ADMIN: Administrator admin_b is in use."}]},
    {"exact": "Remove Adm ADMIN_C", "returnCode": 11,
     "messages": [{"number": 2061, "severity": "E", "text": "REMOVE ADMIN: Administrator ADMIN_C is not defined."}]},
    {"prefix": "Remove Adm ", "returnCode": 0},)");
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 1, 2, 3});
  // The handler is registered before the command is invoked, because the dialog is modal and runs
  // inside that call. Its whole interaction, including the click on OK, has to happen in the
  // handler.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    auto* d = dynamic_cast<CVrtAdmDelDlg*>(&dlg);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(1946)), "Administrators");
    // The kind's name, set after the layout, shows whole.
    for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << fault;
    EXPECT_FALSE(vrt::TestDriver::Visible(dlg.GetDlgItem(1951)));
    CListBox* list = d->GetList();
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetSelCount(), 4);
    list->SetSel(list->FindStringExact(-1, "Admin_A"), FALSE);  // kept
    // One message is announced although two commands fail: return code 4 for admin_b is shown,
    // while code 11 for ADMIN_C, which is no longer defined, passes without a message.
    ExpectMessage("is in use");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kDelete));
  td.Pump();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Remove Adm admin_b", "Rollback", "Remove Adm ADMIN_C", "Rollback",
                                              "Remove Adm ADMIN_D", "Query Admin *   "}));
  // The loop covers the rollbacks and the final query too. With every command at sequence 1 and
  // flagged last, no deletion shares a conversation with another, so rolling one back cannot undo
  // a neighbour.
  for (const auto& r : srv->commands()) {
    EXPECT_EQ(r.sequence, 1);
    EXPECT_TRUE(r.last);
  }
}

// Names the server listed go back byte for byte, one quoted value where
// they must be, whether the server speaks ASCII or EBCDIC: Delete and Rename
// check only what the user typed.
TEST_F(AdmTest, DeleteAndRenameSendTheListedNamesAsTheyAre) {
  // These bytes are not valid UTF-8 and so cannot stand in the JSON scenario. The rows carry the
  // marker @HIGH@ instead, which is replaced by the raw bytes once the scenario has been parsed.
  const std::string high = std::string("AD") + "\xE9\xFC\xFF";
  const std::string rows = R"([["@HIGH@", 1, 1, "No", "System"], ["BAD NAME", 1, 1, "No", "System"]])";
  CVrtAdmView* v = nullptr;
  for (const int codePage : {kCodePageAscii, kCodePageEbcdic}) {
    SCOPED_TRACE(codePage);
    Serve(rows, R"({"prefix": "Remove Adm ", "returnCode": 0}, {"prefix": "RENAME ADMIN ", "returnCode": 0},)");
    // The code page is changed in the scenario as part of logging on again, so each pass talks to
    // the server in the new encoding. The marker has to be replaced in both passes, since Serve
    // has just loaded fresh rows.
    Relogon([&](testserver::Scenario& sc) {
      sc.server.codePage = static_cast<uint8_t>(codePage);
      listtest::PutText(sc, "@HIGH@", high);
    });
    // One view serves both passes. In the second pass it still holds the earlier rows, so the
    // refresh below is what loads the list under the new code page.
    if (v == nullptr) v = OpenAdm();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(td.InvokeCommand(frame, kRefresh));
    td.Pump();
    ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDOK)); });
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kDelete));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // Only the name with a blank is quoted, since unquoted it would read as two words. The high
    // bytes go out unquoted and unchanged.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Remove Adm " + high, "Remove Adm \"BAD NAME\"", "Query Admin *   "}));

    for (const auto& [name, sent] : {std::pair<std::string, std::string>{high, high}, {"BAD NAME", "\"BAD NAME\""}}) {
      // Rename opens a dialog for each selected row, and everything is still selected from the
      // delete. Clearing the selection first leaves exactly one dialog for the name picked by its
      // text.
      v->DeselectAll(&v->m_listCtrl);
      for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
        if (v->m_listCtrl.GetItemText(i, 0) == name) vrt::drive::SelectListItems(&v->m_listCtrl, {i});
      }
      ASSERT_TRUE(td.InvokeCommand(frame, kRename));
      ASSERT_EQ(Dialogs(kRenameDlg).size(), 1u);
      CAdmRenameDlg* dlg = AsRename(Dialogs(kRenameDlg).front());
      ASSERT_NE(dlg, nullptr);
      td.Type(dlg->GetDlgItem(kRenameNew), "NEWB");
      srv->clearReceived();
      td.Click(dlg->GetDlgItem(kRenameOk));
      td.Pump();
      EXPECT_EQ(td.PendingModals(), 0u);
      ASSERT_FALSE(Sent().empty());
      EXPECT_EQ(Sent().front(), "RENAME ADMIN " + sent + " NEWB");
      // The served rows still contain the old name after the rename, so here the dialog closes
      // because the command succeeded and not because its administrator vanished from the list.
      EXPECT_TRUE(Dialogs(kRenameDlg).empty());
    }
  }
}

// A delete of one name too long for a command is refused with the limit
// and the excess, and the message does not ask for fewer items.
TEST_F(AdmTest, DeleteOfOneOverlongNameNamesTheLimit) {
  // "Remove Adm " is 11 characters, so with this name the command has 2011, which is 511 more than
  // the limit of 1500. Both numbers appear in the expected message, so changing the command's
  // wording changes the 511.
  const std::string name(2000, 'A');
  Serve(R"([[")" + name + R"(", 1, 1, "No", "System"]])", R"({"prefix": "Remove Adm ", "returnCode": 0},)");
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    ExpectExactText("Delete",
                    "KWS8121E The command for this object is 511 characters longer than the 1500 characters the "
                    "server accepts, so it was not sent. Its name is too long for a command.\n\n");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query Admin *   "}));
}

// Index -1 deselects every entry of the list box, so OK is clicked with no name left. The query
// still follows, just as it does after a real deletion.
TEST_F(AdmTest, DeleteWithNothingLeftSelectedSendsNothingAndRefreshes) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {2});
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
    dynamic_cast<CVrtDelDlg&>(dlg).GetList()->SetSel(-1, FALSE);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kDelete));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query Admin *   "}));
}

// Follows the criteria from the dialog to the stored values and on to the query text. Apply and OK
// both store and query; only OK closes the dialog and clears the document's pointer to it.
TEST_F(AdmTest, IncludeWritesTheCriteriaAndQueriesAgain) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kInclude));
  ASSERT_TRUE(td.InvokeCommand(frame, kInclude));  // raises the open one
  ASSERT_EQ(Dialogs(kIncludeDlg).size(), 1u);
  CWnd* dlg = Dialogs(kIncludeDlg).front();
  EXPECT_EQ(dlg->GetWindowText(), "Administrators - Include");
  EXPECT_EQ(Doc(v)->m_pIncludeDlg, dlg);
  CWnd* name = dlg->GetDlgItem(kIncludeName);
  auto* classes = dynamic_cast<CListBox*>(dlg->GetDlgItem(kIncludeClasses));
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(vrt::TestDriver::Text(name), "*");
  ASSERT_EQ(classes->GetCount(), 6);
  EXPECT_EQ(classes->GetText(0), "All");
  EXPECT_EQ(classes->GetSelItems(), (std::vector<int>{0}));

  // A comma is refused as it is typed; "?" and "*" are taken.
  td.Paste(name, "AD", true);
  const int beeps = td.beeps;
  td.Type(name, ",");
  EXPECT_GT(td.beeps, beeps);
  td.Type(name, "?*");
  EXPECT_EQ(vrt::TestDriver::Text(name), "AD?*");

  // No class chosen: 8052, nothing stored.
  classes->SetSel(-1, FALSE);
  ExpectMessage("required field is empty");
  td.Click(dlg->GetDlgItem(kIncludeApply));
  // The field already shows "AD?*" at this point, so the old "*" proves that a missing class holds
  // back the name as well; the criteria are stored together or not at all.
  EXPECT_EQ(Remembered(kStrAdminName), "*");

  // Storage is chosen before Policy on purpose: the stored text and the query both follow the
  // order of the list, not the order of selection.
  classes->SetSel(classes->FindStringExact(-1, "Storage"), TRUE);
  classes->SetSel(classes->FindStringExact(-1, "Policy"), TRUE);
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(kIncludeApply));  // stores, queries, stays
  EXPECT_EQ(Remembered(kStrAdminName), "AD?*");
  EXPECT_EQ(Remembered(kStrAdminPriv), "Policy,Storage");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query Admin AD?*  Class=Policy,Storage "}));
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
  ASSERT_EQ(Dialogs(kIncludeDlg).size(), 1u);

  classes->SetSel(0, TRUE);  // "All" with the others: stored, no restriction
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(kIncludeOk));
  td.Pump();
  EXPECT_EQ(Remembered(kStrAdminPriv), "All,Policy,Storage");
  // "All" is stored next to the other classes but removes the Class part from the query. The
  // blanks around the absent part remain, which is why three follow the name.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Query Admin AD?*   "}));
  EXPECT_TRUE(Dialogs(kIncludeDlg).empty());
  EXPECT_EQ(Doc(v)->m_pIncludeDlg, nullptr);
}

TEST_F(AdmTest, IncludeShowsTheRememberedCriteria) {
  struct Case {
    const char* name;
    const char* priv;
    const char* shownName;
    std::vector<std::string> shownClasses;
  };
  // Unusable stored values fall back to the defaults. A name with a blank or an empty name shows
  // "*"; a class matches regardless of case; "*" among the classes selects All alone; and
  // "Policy;Storage" is no known class, since only commas separate, so it also shows All.
  const Case cases[] = {
      {"AD*", "Policy,Storage", "AD*", {"Policy", "Storage"}},
      {"AD MIN", "SYSTEM", "*", {"System"}},
      {"", "Policy,*", "*", {"All"}},
      {"A", "Policy;Storage", "A", {"All"}},
  };
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    // The criteria are written before the dialog opens, because it reads them then. Each pass ends
    // with Cancel, as a dialog left open would merely be raised and would keep showing the earlier
    // case.
    RegWriteCriteria(kStrAdminName, c.name);
    RegWriteCriteria(kStrAdminPriv, c.priv);
    ASSERT_TRUE(td.InvokeCommand(frame, kInclude));
    ASSERT_EQ(Dialogs(kIncludeDlg).size(), 1u);
    CWnd* dlg = Dialogs(kIncludeDlg).front();
    EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(kIncludeName)), c.shownName) << c.name;
    auto* classes = dynamic_cast<CListBox*>(dlg->GetDlgItem(kIncludeClasses));
    std::vector<std::string> shown;
    for (int i : classes->GetSelItems()) shown.push_back(classes->GetText(i));
    EXPECT_EQ(shown, c.shownClasses) << c.priv;
    td.Click(dlg->GetDlgItem(kIncludeCancel));
    td.Pump();
    EXPECT_TRUE(Dialogs(kIncludeDlg).empty());
  }
}

// The cell padded with blanks to the column's width, then the separator.
std::string Cell(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' ') + " "; }
// The widths are the lengths of the five column titles. With one separator each they add up to 79
// + 5 = 84, the length of the dashed line in the print. At most five cells may be passed, none
// longer than its column.
std::string Line(const std::vector<std::string>& cells) {
  const std::size_t widths[] = {18, 17, 23, 6, 15};
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) out += Cell(cells[i], widths[i]);
  return out + "\n";
}

TEST_F(AdmTest, PrintWritesTheListByteForByte) {
  CVrtAdmView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  // Sorting by name ignores case, giving Admin_A, admin_b, ADMIN_C, ADMIN_D. The row indexes
  // selected next depend on that order.
  ASSERT_TRUE(td.InvokeCommand(frame, kSortName));
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 3});  // Admin_A, ADMIN_D
  const std::string path = PrintPath("adm-print");
  PrintList(kPrint, path, "Administrator - Print to File", 2);
  // Appending to a formatted print starts with a ruler; the columns are as
  // wide as their titles (no text here is longer).
  EXPECT_EQ(ReadFile(path), "\n" + std::string(80, '=') + "\n" +
                                "Administrators \n"
                                "--------------\n"
                                "Administrator Name Days Since Access Days Since Password Set Locked Privilege Class \n" +
                                std::string(84, '-') + "\n" + Line({"Admin_A", "      12", "      30", "No", "Analyst"}) +
                                Line({"ADMIN_D", "", "       5", "No", "Operator"}));

  // Every row, delimited with commas, appended.
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  // The file is removed first, so the appended output starts an empty file and the comparison sees
  // this print alone.
  std::remove(path.c_str());
  PrintList(kPrint, path, "", 1, {1988, 1982});
  // Day counts stay right-aligned to eight characters even when delimited, so 12 has six blanks
  // before it. The text "<1" is written as it is, a null leaves nothing between its commas, and
  // each line ends with a comma.
  EXPECT_EQ(ReadFile(path),
            "Administrators,\n"
            "Administrator Name,Days Since Access,Days Since Password Set,Locked,Privilege Class,\n"
            "Admin_A,      12,      30,No,Analyst,\n"
            "admin_b,       3,<1,No,System,\n"
            "ADMIN_C,<1,,Yes,Policy,\n"
            "ADMIN_D,,       5,No,Operator,\n");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace admtest
