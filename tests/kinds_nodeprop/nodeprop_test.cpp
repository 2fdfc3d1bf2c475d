// The node Properties sheet against the test server: its two queries, the
// fixed update / lock / COMMIT sequence and its failure paths, the refusals
// before anything is sent, closing, and the properties print file.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>

#include "nodeprop_fixture.h"

namespace nodeproptest {
namespace {

using namespace nodeprop::ids;
using vrt::TestDriver;

// Adds nothing to NodeSheetTest; it only gives the Properties tests their own suite name, while
// rules, opening and layout helpers stay in the fixture.
class NodePropTest : public NodeSheetTest {};

TEST_F(NodePropTest, OpensFilledFromBothQueriesAndASecondOpenRaisesIt) {
  // The rules have to stand before the nodes window opens, because opening it already queries the
  // server.
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  // Drops what opening the list sent, so Seq() below holds the sheet's own commands and nothing
  // else.
  srv->clearReceived();
  CNodePropDlg* d = OpenProps(v, "NODEA");
  ASSERT_NE(d, nullptr);
  // One numbered sequence: the node, then every domain.
  EXPECT_EQ(Seq(), (std::vector<Sent>{{"Query Node NODEA Format=gui", 1, false}, {"Query Domain *", 2, true}}));
  EXPECT_EQ(d->GetWindowText(), "NODEA - Properties");
  EXPECT_TRUE(TestDriver::Visible(d));
  CNodePropPg1* p1 = d->Pg1();
  EXPECT_EQ(Text(p1, kPg1Name), "NODEA");
  EXPECT_EQ(Text(p1, kPg1Contact), "old contact");
  EXPECT_TRUE(TestDriver::Focused(p1->GetDlgItem(kPg1Contact)));
  EXPECT_EQ(d->SelectedDomain(), "STANDARD");
  EXPECT_EQ(d->DomainList()->GetCount(), 2);
  // These boxes mirror DetailRule's defaults: compression code 2 ticks Client, and locked 0 leaves
  // the lock box clear.
  EXPECT_EQ(TestDriver::Checked(p1->GetDlgItem(kPg1Client)), 1);
  EXPECT_EQ(TestDriver::Checked(p1->GetDlgItem(kPg1Locked)), 0);
  EXPECT_EQ(Text(d->Pg2(), kPg2Platform), "Linux");
  // 13 and 44 are the numbers DetailRule puts in columns 721 and 722.
  EXPECT_EQ(Text(d->Pg2(), kPg2DaysAccess), "13");
  EXPECT_EQ(Text(d->Pg2(), kPg2DaysPw), "44");
  // A null cell is an empty text.
  EXPECT_EQ(Text(d->Pg2(), kPg2RegBy), "");
  EXPECT_EQ(Text(d->Pg5(), kPg5FirstValue + 4), "");
  // Page 5 shows the last seven columns of the detail row in order: offset 0 is Tcp/Ip, 1 is 1024,
  // 2 is 2048, 3 the duration, and 4 the null idle wait checked above.
  EXPECT_EQ(Text(d->Pg5(), kPg5FirstValue + 1), "1024");
  EXPECT_EQ(TestDriver::Checked(d->Pg4()->GetDlgItem(kPg4Archive)), 1);
  EXPECT_EQ(TestDriver::Checked(d->Pg4()->GetDlgItem(kPg4Backup)), 0);
  EXPECT_FALSE(d->AnyModified());

  // The same pointer and a dialog count of one together show that the second command found the
  // open sheet instead of building another.
  EXPECT_EQ(OpenProps(v, "NODEA"), d);
  EXPECT_EQ(Dialogs(kPropDlg).size(), 1u);
  // Apply with nothing changed sends nothing, even after looking at a page.
  srv->clearReceived();
  d->FlipToPage(3);
  d->OnApply();
  EXPECT_TRUE(Seq().empty());
}

TEST_F(NodePropTest, ApplySendsUpdateLockAndCommitNumberedOneTwoThree) {
  // edit changes the open sheet and expected is the exact command sequence. pwDays and locked are
  // the texts the list's columns 4 and 5 must show afterwards.
  struct Case {
    const char* what;
    std::function<void(CNodePropDlg&)> edit;
    std::vector<Sent> expected;
    std::string pwDays, locked;
  };
  // UPDate carries the domain, compression and both delete permissions even if they did not
  // change, while the contact appears only when edited. An unchanged password leaves its place
  // empty, hence the two blanks after NODEA. A lock command goes out in each case, UNLOCK included
  // when the box was never touched.
  const Case cases[] = {
      {"only the lock box",
       [this](CNodePropDlg& d) { td.Click(d.Pg1()->GetDlgItem(kPg1Locked)); },
       {{"UPDate Node NODEA  DOMain=STANDARD COMPression=Client BACKDELete=No ARCHDELete=Yes", 1, false},
        {"LOCK Node NODEA ", 2, false},
        {"COMMIT", 3, true}},
       "30", "Yes"},
      {"password, contact with a blank, domain, compression, permissions",
       [this](CNodePropDlg& d) {
         d.FlipToPage(2);
         // The blank is dropped by the field as it is typed, so this matches the re-entry
         // "secret", and the command carries it in upper case as SECRET.
         td.Type(d.Pg3()->GetDlgItem(kPg3New), "se cret");
         td.Type(d.Pg3()->GetDlgItem(kPg3Reenter), "secret");
         d.FlipToPage(0);
         // The blank makes the command quote the contact; a single word such as "edited" in the
         // failure test goes out without quotes.
         d.Pg1()->SetDlgItemText(kPg1Contact, "Room 12");
         d.SelectDomain("DOM2");
         td.Click(d.Pg1()->GetDlgItem(kPg1Always));
         d.FlipToPage(3);
         // Each click flips what DetailRule delivered: backup goes from 0 to Yes and archive from
         // 1 to No.
         td.Click(d.Pg4()->GetDlgItem(kPg4Backup));
         td.Click(d.Pg4()->GetDlgItem(kPg4Archive));
       },
       {{"UPDate Node NODEA SECRET CONtact=\"Room 12\" DOMain=DOM2 COMPression=Yes BACKDELete=Yes ARCHDELete=No", 1,
         false},
        {"UNLOCK Node NODEA ", 2, false},
        {"COMMIT", 3, true}},
       "<1", "No"},
      {"a cleared contact and Never",
       [this](CNodePropDlg& d) {
         // Clearing the contact is a change too, so the command must send CONtact="" and not leave
         // the keyword out, which would mean unchanged.
         d.Pg1()->SetDlgItemText(kPg1Contact, "");
         td.Click(d.Pg1()->GetDlgItem(kPg1Never));
       },
       {{"UPDate Node NODEA  CONtact=\"\" DOMain=STANDARD COMPression=No BACKDELete=No ARCHDELete=Yes", 1, false},
        {"UNLOCK Node NODEA ", 2, false},
        {"COMMIT", 3, true}},
       "30", "No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Serve();
    CVrtNodeView* v = OpenNodes();
    ASSERT_NE(v, nullptr);
    CNodePropDlg* d = OpenProps(v, "NODEA");
    ASSERT_NE(d, nullptr);
    c.edit(*d);
    // Without a change Apply sends nothing, so an edit that failed to register is caught here and
    // not as a missing command later.
    ASSERT_TRUE(d->AnyModified());
    srv->clearReceived();
    td.Click(d->GetDlgItem(kPropApply));
    td.Pump();
    auto seq = Seq();
    // Has to be an ASSERT: the iterators below step three elements in, which is only valid when
    // that many commands arrived.
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(std::vector<Sent>(seq.begin(), seq.begin() + 3), c.expected);
    // Then the sheet asks again.
    EXPECT_EQ(std::vector<Sent>(seq.begin() + 3, seq.end()),
              (std::vector<Sent>{{"Query Node NODEA Format=gui", 1, false}, {"Query Domain *", 2, true}}));
    // After the second pair of queries the sheet counts as freshly read, and the password fields
    // are empty again so that the next Apply does not resend the password.
    EXPECT_FALSE(d->AnyModified());
    EXPECT_EQ(Text(d->Pg3(), kPg3New), "");
    // The node's row follows what was applied.
    const auto names = Column(v, 0);
    // The row is looked up by name, so the check does not depend on how the list is sorted.
    const auto row = std::find(names.begin(), names.end(), "NODEA") - names.begin();
    EXPECT_EQ(Column(v, 4)[static_cast<std::size_t>(row)], c.pwDays);
    // The detail rule still answers locked 0 after the Apply, so "Yes" in the first case has to
    // come from what was applied and not from the repeated query.
    EXPECT_EQ(Column(v, 5)[static_cast<std::size_t>(row)], c.locked);
    // Closing the list's document must take the sheet with it. The next round depends on that,
    // since OpenProps returns the last Properties dialog it finds.
    v->GetDocument()->OnCloseDocument();
    td.Pump();
    EXPECT_TRUE(Dialogs(kPropDlg).empty());
  }
}

// A contact typed with a keyboard beyond the client's characters, pasted
// or committed by an input method reaches the server as the field shows
// it: what the client cannot hold is refused with a beep as it comes,
// never sent as "?".
TEST_F(NodePropTest, AContactBeyondTheClientsCharactersIsRefusedNeverSentAsQuestionMarks) {
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodePropDlg* d = OpenProps(v, "NODEA");
  ASSERT_NE(d, nullptr);
  CWnd* contact = d->Pg1()->GetDlgItem(kPg1Contact);
  // A known text to start from, so that a refused entry can be told from one accepted in part.
  contact->SetWindowText("Room 12");
  const int beeps = td.beeps;
  // The bytes are UTF-8. The literal is split before the "d" because a hex escape takes in all hex
  // digits that follow, so "\xB3d" would be read as one escape.
  td.Enter(contact, "Dvo\xC5\x99\xC3\xA1k Erd\xC5\x91s I\xC5\x9F\xC4\xB1k \xC5\x81\xC3\xB3" "d\xC5\xBA",
           TestDriver::Entry::Clipboard);
  td.Enter(contact, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2 M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC",
           TestDriver::Entry::InputMethod);
  // Pasted or composed text is refused as a whole, with one beep per entry: even the letters the
  // client could hold, such as the \xC3\xBC in the second text, are left out.
  EXPECT_EQ(Text(d->Pg1(), kPg1Contact), "Room 12");
  EXPECT_EQ(td.beeps - beeps, 2);
  contact->SetWindowText("");
  // Keys arrive one at a time, so here only \xC5\x99 is refused, with the third beep, and the
  // characters around it stay in the field.
  td.Enter(contact, "Dvo\xC5\x99\xC3\xA1k M\xC3\xBCller", TestDriver::Entry::Keys);
  EXPECT_EQ(td.beeps - beeps, 3);
  srv->clearReceived();
  td.Click(d->GetDlgItem(kPropApply));
  td.Pump();
  const auto seq = Seq();
  ASSERT_FALSE(seq.empty());
  // The two accented letters that were accepted leave as single bytes, \xE1 and \xFC, not as the
  // two-byte UTF-8 they were typed in.
  EXPECT_EQ(std::get<0>(seq[0]),
            "UPDate Node NODEA  CONtact=\"Dvo\xE1k M\xFCller\" DOMain=STANDARD COMPression=Client BACKDELete=No "
            "ARCHDELete=Yes");
  v->GetDocument()->OnCloseDocument();
  td.Pump();
}

TEST_F(NodePropTest, AFailingCommandEndsTheSequenceAndKeepsTheInput) {
  // sent lists the commands up to and including the one that fails, message is a part of the text
  // shown, and tab is the page in front afterwards.
  struct Case {
    std::string rule;
    std::vector<std::string> sent;
    std::string message;
    int tab;
  };
  // Both UPDate refusals give the sheet's own wording and bring page 0 forward. For UNLOCK and
  // COMMIT the server's text is shown and the sheet stays on page 2, where the test left it.
  const Case cases[] = {
      {Refuse("UPDate Node", "KWR2020E UPDATE NODE: Invalid contact."),
       {"UPDate Node NODEA SECRET CONtact=edited DOMain=STANDARD COMPression=Client BACKDELete=No ARCHDELete=Yes"},
       "did not accept the password or the contact information", 0},
      {Refuse("UPDate Node", "KWR2002E UPDATE NODE: Missing closing quote character."),
       {"UPDate Node NODEA SECRET CONtact=edited DOMain=STANDARD COMPression=Client BACKDELete=No ARCHDELete=Yes"},
       "did not accept the password or the contact information", 0},
      {Refuse("UNLOCK Node", "KWR2222E UNLOCK NODE: Node is busy."),
       {"UPDate Node NODEA SECRET CONtact=edited DOMain=STANDARD COMPression=Client BACKDELete=No ARCHDELete=Yes",
        "UNLOCK Node NODEA "},
       "Node is busy", 2},
      {Refuse("COMMIT", "KWR9999E COMMIT: The transaction failed."),
       {"UPDate Node NODEA SECRET CONtact=edited DOMain=STANDARD COMPression=Client BACKDELete=No ARCHDELete=Yes",
        "UNLOCK Node NODEA ", "COMMIT"},
       "transaction failed", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The refusing rule goes first because kAcceptRules also matches the same command and would
    // otherwise be able to answer it with code 0.
    Serve(c.rule + DetailRule("NODEA") + kAcceptRules);
    CVrtNodeView* v = OpenNodes();
    ASSERT_NE(v, nullptr);
    CNodePropDlg* d = OpenProps(v, "NODEA");
    ASSERT_NE(d, nullptr);
    d->FlipToPage(2);
    td.Type(d->Pg3()->GetDlgItem(kPg3New), "secret");
    td.Type(d->Pg3()->GetDlgItem(kPg3Reenter), "secret");
    // Set without flipping to page 0, so page 2 is still in front at Apply and a final tab of 0
    // proves that the sheet moved there itself.
    d->Pg1()->SetDlgItemText(kPg1Contact, "edited");
    srv->clearReceived();
    ExpectTitled("Properties", c.message);
    d->OnApply();
    td.Pump();
    std::vector<std::string> sent;
    // Rollbacks are left out in both spellings, so the comparison covers only the commands of the
    // sequence itself.
    for (const Sent& s : Seq()) {
      if (std::get<0>(s) != "ROLLBACK" && std::get<0>(s) != "Rollback") sent.push_back(std::get<0>(s));
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(d->m_tabCtrl.GetCurSel(), c.tab);
    EXPECT_TRUE(d->AnyModified());
    EXPECT_EQ(Text(d->Pg1(), kPg1Contact), "edited");
    EXPECT_EQ(Text(d->Pg3(), kPg3New), "secret");
    // Nothing was taken as applied.
    EXPECT_EQ(Column(v, 4)[2], "30");
    // The member keeps the value last read while the control holds "edited"; a failed Apply must
    // not copy one into the other.
    EXPECT_EQ(d->Pg1()->m_strContact, "old contact");
    v->GetDocument()->OnCloseDocument();
    td.Pump();
  }
  // The password never reached the error log.
  const std::string log = vrt::testdirs::scratchDir() + "/vrterror.log";
  // The search is for the upper-case form because that is how the password stands in the commands.
  // A log that does not exist reads as empty text and passes too.
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("SECRET"), std::string::npos);
}

TEST_F(NodePropTest, RefusalsBeforeSendingShowThePageAndFocusTheField) {
  // pw and re are typed into the two password fields, clearDomain removes the domain selection,
  // and tab and focus name the page and control that must end up in front.
  struct Case {
    const char* what;
    const char* pw;
    const char* re;
    bool clearDomain;
    const char* message;
    int tab, focus;
  };
  // The comparison is case-sensitive although the password is sent in upper case, so abc and ABC
  // are refused. A mismatch puts the focus on the new password, a missing entry on whichever field
  // is empty.
  const Case cases[] = {
      {"different passwords", "abc", "abd", false, "not the same", 2, kPg3New},
      {"passwords differing in case", "abc", "ABC", false, "not the same", 2, kPg3New},
      {"re-entry missing", "abc", "", false, "required field is empty", 2, kPg3Reenter},
      {"new password missing", "", "abc", false, "required field is empty", 2, kPg3New},
      {"no domain shown", "", "", true, "required field is empty", 0, kPg1Domain},
  };
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodePropDlg* d = OpenProps(v, "NODEA");
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the previous case, which lets one sheet serve them all.
    d->OnReset();
    d->FlipToPage(2);
    td.Type(d->Pg3()->GetDlgItem(kPg3New), c.pw);
    td.Type(d->Pg3()->GetDlgItem(kPg3Reenter), c.re);
    d->FlipToPage(0);
    // Makes sure there is a change to apply. The last case types no password, and Apply on an
    // untouched sheet would send nothing for that reason alone.
    td.Click(d->Pg1()->GetDlgItem(kPg1Locked));
    if (c.clearDomain) d->DomainList()->SetCurSel(-1);
    // No case expects page 4, so the tab check below proves that the refusal itself switched
    // pages.
    d->FlipToPage(4);
    srv->clearReceived();
    ExpectMessage(c.message);
    d->OnApply();
    td.Pump();
    EXPECT_TRUE(Seq().empty());
    EXPECT_EQ(d->m_tabCtrl.GetCurSel(), c.tab);
    CWnd* page = d->Page(c.tab);
    EXPECT_TRUE(TestDriver::Focused(page->GetDlgItem(c.focus)));
    EXPECT_TRUE(d->AnyModified());
  }
  // Characters outside the name set cannot be typed.
  d->OnReset();
  d->FlipToPage(2);
  td.Type(d->Pg3()->GetDlgItem(kPg3New), "a b*c");
  EXPECT_EQ(Text(d->Pg3(), kPg3New), "abc");
  // Reset returns to the values last read.
  d->FlipToPage(0);
  td.Click(d->Pg1()->GetDlgItem(kPg1Always));
  d->OnReset();
  EXPECT_FALSE(d->AnyModified());
  EXPECT_EQ(TestDriver::Checked(d->Pg1()->GetDlgItem(kPg1Client)), 1);
  EXPECT_EQ(Text(d->Pg3(), kPg3New), "");
  EXPECT_EQ(d->SelectedDomain(), "STANDARD");
}

TEST_F(NodePropTest, ClosingAsksOnlyWhileTheViewWantsItAndAFailedQueryShowsNoSheet) {
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodePropDlg* d = OpenProps(v, "NODEA");
  ASSERT_NE(d, nullptr);
  // Gives the sheet an unapplied change, without which closing would have nothing to ask about.
  td.Click(d->Pg1()->GetDlgItem(kPg1Locked));
  // Escape with changes asks 8025; Cancel keeps the sheet.
  ExpectMessage("have not been applied", IDCANCEL);
  td.PressKey(d->Pg1()->GetDlgItem(kPg1Contact), VK_ESCAPE);
  td.Pump();
  ASSERT_EQ(Dialogs(kPropDlg).size(), 1u);
  // The node vanished: the refresh closes the sheet without asking.
  SetRows(R"([["NODED", "Mac", "DOM2", null, 5, "No"]])", DetailRule("NODEA"));
  // DetailRule still answers for NODEA, so it is the missing list row that closes the sheet. The
  // sheet is still modified at this point, yet no message is expected.
  td.InvokeCommand(frame, vrt::node::kCmdRefresh);
  td.Pump();
  EXPECT_TRUE(Dialogs(kPropDlg).empty());
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());

  // A node the server no longer knows: its messages under the sheet's
  // title, and no sheet.
  SetRows(listtest::kRowsJson, R"({"exact": "Query Node NODEC Format=gui", "returnCode": 11,
      "messages": ["KWR2034E QUERY NODE: No match found using this criteria."]},)");
  // Brings the original rows back into the list; NODEC has to be there before OpenProps can select
  // it.
  td.InvokeCommand(frame, vrt::node::kCmdRefresh);
  td.Pump();
  ExpectTitled("Properties", "No match found");
  EXPECT_EQ(OpenProps(v, "NODEC"), nullptr);
  EXPECT_TRUE(Dialogs(kPropDlg).empty());
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
}

TEST_F(NodePropTest, PrintWritesThePagesAsTheyStandByteForByte) {
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodePropDlg* d = OpenProps(v, "NODEA");
  ASSERT_NE(d, nullptr);
  // Unapplied: the contact and domain print as shown, the compression and
  // lock state as last read.
  d->Pg1()->SetDlgItemText(kPg1Contact, "edited");
  d->SelectDomain("DOM2");
  td.Click(d->Pg1()->GetDlgItem(kPg1Always));
  td.Click(d->Pg1()->GetDlgItem(kPg1Locked));
  // The process id keeps runs side by side from sharing a file, and removing a leftover matters
  // because the whole content is compared.
  const std::string path = ::testing::TempDir() + "/node-prop-" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  // Set up before the click because the dialog is modal: the handler has to fill in the path and
  // press OK while the click is still being processed.
  td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "NODEA - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path, true);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  td.Click(d->GetDlgItem(kPropPrint));
  td.Pump();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The dates are taken from the pages as displayed, so the test does not fix a date format.
  const std::string lastAccess = Text(d->Pg2(), kPg2LastAccess), regOn = Text(d->Pg2(), kPg2RegOn),
                    pwUpdate = Text(d->Pg3(), kPg3LastUpdate);
  // Guards the comparison below, where an empty field would match an empty printed value.
  ASSERT_FALSE(lastAccess.empty());
  // Labels are padded to 41 characters before the colon, and the dashes match the 18 characters of
  // the title. Compression prints "Client determine" and Locked prints "No" despite the two clicks
  // above, and null values leave nothing after the colon.
  EXPECT_EQ(text.str(), "\n" + std::string(80, '=') + "\n" +
                            "NODEA - Properties\n"
                            "------------------\n"
                            "Node Name                                : NODEA\n"
                            "Contact information                      : edited\n"
                            "Policy Domain Name                       : DOM2\n"
                            "Compression                              : Client determine\n"
                            "Locked                                   : No\n"
                            "Last password update                     : " + pwUpdate + "\n"
                            "Platform                                 : Linux\n"
                            "Last access                              : " + lastAccess + "\n"
                            "Days since last access                   : 13\n"
                            "Registered on                            : " + regOn + "\n"
                            "Registered by                            : \n"
                            "Days since password set                  : 44\n"
                            "Can delete archive                       : Yes\n"
                            "Can delete backup data                   : No\n"
                            "Last communication method used           : Tcp/Ip\n"
                            "Bytes received last session              : 1024\n"
                            "Bytes sent last session                  : 2048\n"
                            "Duration of last session                 : 00:00:05\n"
                            "Percent idle wait last session           : \n"
                            "Percent communication wait last session  : 3.5\n"
                            "Percent media wait last session          : 0.0\n");
  std::remove(path.c_str());
}

// Page 1's domain list and the sheet's Print to File answer letters of
// their own: Alt+M reaches the list, a second Alt+M leaves it there, and
// Alt+P still prints.
TEST_F(NodePropTest, ThePolicyDomainAndPrintToFileEachAnswerTheirOwnLetter) {
  Serve();
  CVrtNodeView* v = OpenNodes();
  ASSERT_NE(v, nullptr);
  CNodePropDlg* d = OpenProps(v, "NODEA");
  ASSERT_NE(d, nullptr);
  CWnd* domain = d->Pg1()->GetDlgItem(kPg1Domain);
  td.PressKey(d->Pg1()->GetDlgItem(kPg1Contact), 'M', FALT);
  EXPECT_TRUE(TestDriver::Focused(domain));
  // If another control shared the letter, a repeated Alt+M would move the focus on to it.
  td.PressKey('M', FALT);
  EXPECT_TRUE(TestDriver::Focused(domain));
  td.ExpectModal(vrt::ModalMatch::Template(256), [](CDialog& dlg) { dlg.EndDialog(IDCANCEL); });
  td.PressKey('P', FALT);
  td.Pump();
  // Shows that Alt+P really opened the print dialog; otherwise the expected modal would still be
  // waiting.
  EXPECT_EQ(td.PendingModals(), 0u);
  // The letters must act only as shortcuts: neither may change the list's selection or mark the
  // sheet as modified.
  EXPECT_EQ(d->SelectedDomain(), "STANDARD");
  EXPECT_FALSE(d->AnyModified());
}

}  // namespace
}  // namespace nodeproptest
