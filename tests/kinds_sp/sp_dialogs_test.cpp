// The storage pool dialogs against the test server: the properties sheet
// in its three forms (Update StgPool sent alone), the add sheet in its four
// modes (Define StgPool), backup and restore, include and delete.
#include "sp_fixture.h"

namespace sptest {
namespace {

using namespace spprop::ids;
using Sent = listtest::Sent;

// Each rule matches by prefix, so it accepts any pool name and any parameters. The text ends in a
// comma so that further rules can be appended directly.
const char* kAccept =
    R"({"prefix": "Update StgPool ", "returnCode": 0}, {"prefix": "Define StgPool ", "returnCode": 0},)";

TEST_F(SPTest, EachFormOfThePropertiesSheetHasItsPages) {
  Detail random;  // BACKUPPOOL on DISK
  Detail seq;
  seq.name = "TAPEPOOL";
  seq.dc = "TAPECLASS";
  seq.next = "";
  seq.size = 20;
  seq.unit = 2;
  seq.coll = 2;
  Detail copy;
  copy.name = "COPYPOOL";
  copy.dc = "TAPECLASS";
  copy.type = "Copy";
  copy.next = "";
  copy.recl = 100;
  // File space collocation is only shown from level 2.1.0.10. At a lower level the value 2 in
  // seq.coll would appear as No, and the check of kSCollFs at the end would fail.
  RelogonAtLevel({2, 1, 0, 10});
  Serve(DetailRule(random) + DetailRule(seq) + DetailRule(copy));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* pool;
    int variant;
    std::vector<UINT> pages;
    DWORD help;
  };
  // The device class and the pool type decide the form. A DISK pool gives variant 1, a sequential
  // primary pool variant 2 and a copy pool variant 0. A copy pool has no kPgLR4, the page with the
  // next pool and the migration thresholds, while both primary forms share that page.
  const Case cases[] = {
      {"BACKUPPOOL", 1, {kPgLC1, kPgLR2, kPgLS3, kPgLR4}, 0x20114},
      {"TAPEPOOL", 2, {kPgLC1, kPgLS2, kPgLS3, kPgLR4, kPgLC3}, 0x20282},
      {"COPYPOOL", 0, {kPgLC1, kPgLS2, kPgLC3}, 0x20283},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    // Opening a sheet sends queries, so the record is emptied first and Texts() below holds only
    // those of this pool.
    srv->clearReceived();
    CSPPropDlg* d = OpenProps(v, c.pool);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nVariant, c.variant);
    ASSERT_EQ(d->PageCount(), static_cast<int>(c.pages.size()));
    for (std::size_t i = 0; i < c.pages.size(); ++i)
      EXPECT_EQ(d->Page(static_cast<int>(i))->GetTemplateId(), c.pages[i]);
    EXPECT_EQ(d->GetWindowText(), std::string(c.pool) + " - Properties");
    CSPPage* p1 = d->PageOf(kPgLC1);
    EXPECT_EQ(Text(p1, kDesc), "Disk pool");
    EXPECT_EQ(Text(p1, kWhen), "11/01/2026 09:00:00 ");
    EXPECT_FALSE(d->AnyModified());
    td.Click(d->GetDlgItem(kHelp));
    ASSERT_FALSE(td.helpCalls.empty());
    EXPECT_EQ(td.helpCalls.back().data, c.help);
    const std::vector<std::string> sent = Texts();
    ASSERT_FALSE(sent.empty());
    // Every form asks for the pool and for the pools that may be its next.
    EXPECT_EQ(sent, (std::vector<std::string>{"Query StgPool " + std::string(c.pool) + " Format=GUI",
                                              "Query StgPool * Pooltype=Primary Format=Detailed"}));
    EXPECT_EQ(vrt::TestDriver::Text(d->GetDlgItem(kPrint)), "&Print to file...");
  }
  // The sequential pool: its size, unit and file-space collocation.
  auto* seqDlg = dynamic_cast<CSPPropDlg*>(Dialogs(kPropDlg)[1]);
  // The loop leaves its sheets open, so index 1 is the second one opened, TAPEPOOL. Changing the
  // order of the cases would change which sheet is checked here.
  ASSERT_NE(seqDlg, nullptr);
  CSPPage* p2 = seqDlg->PageOf(kPgLS2);
  EXPECT_EQ(Text(p2, kSSize), "20");
  EXPECT_EQ(p2->Combo(kSUnit)->GetCurSel(), 2);
  EXPECT_TRUE(p2->Checked(kSCollFs));
  // The empty seq.next is shown as a ticked box, not as an empty choice.
  EXPECT_TRUE(seqDlg->PageOf(kPgLR4)->Checked(kNoNext));
}

TEST_F(SPTest, ApplySendsOneUpdateAloneAndUpdatesTheRow) {
  Detail random;  // BACKUPPOOL on DISK
  Detail seq;
  seq.name = "TAPEPOOL";
  seq.dc = "TAPECLASS";
  seq.next = "";
  Detail copy;
  copy.name = "COPYPOOL";
  copy.dc = "TAPECLASS";
  copy.type = "Copy";
  copy.next = "";
  copy.recl = 100;
  copy.coll = 0;
  Serve(std::string(kAccept) + DetailRule(random) + DetailRule(seq) + DetailRule(copy));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* pool;
    std::function<void(CSPPropDlg*)> edit;
    const char* sent;
  };
  // An update carries the form's other values along with the changed one: the first case changes
  // only the access, yet size, next pool, thresholds, cache and processes are sent too. The
  // description is left out unless it was edited. A parameter that is left out still leaves its
  // blanks, so the runs of spaces in these strings must match exactly.
  const Case cases[] = {
      {"BACKUPPOOL", [this](CSPPropDlg* d) { td.Click(Show(d, kPgLR2)->GetDlgItem(kRAccessRO)); },
       "Update StgPool BACKUPPOOL  Access=ReadOnly Maxsize=NOLIMIT NextStgpool=TAPEPOOL Highmig=90 Lowmig=70  "
       "  Cache=Yes   Migprocess=3"},
      {"BACKUPPOOL",
       [this](CSPPropDlg* d) {
         // The no-limit box is cleared before a size is entered; 20 with megabytes then becomes
         // Maxsize=20M. Emptied thresholds go out as 90 and 70, the numbers the first case sends.
         // An emptied description is sent as "", which differs from leaving the parameter out.
         // Access is ReadWrite again because the served detail does not change with the first
         // case's update.
         CSPPage* p = Show(d, kPgLR2);
         td.Click(p->GetDlgItem(kRNoLimit));
         td.Paste(p->GetDlgItem(kRSize), "20");
         Choose(p, kRUnit, "megabytes");
         CSPPage* m = Show(d, kPgLR4);
         td.Click(m->GetDlgItem(kNoNext));
         Clear(m->GetDlgItem(kHigh));
         Clear(m->GetDlgItem(kLow));
         Clear(Show(d, kPgLC1)->GetDlgItem(kDesc));
       },
       "Update StgPool BACKUPPOOL Description=\"\" Access=ReadWrite Maxsize=20M NextStgpool=\"\" Highmig=90 "
       "Lowmig=70    Cache=Yes   Migprocess=3"},
      {"TAPEPOOL",
       [this](CSPPropDlg* d) {
         // A description with blanks is sent in quotes. The emptied reclamation field goes out as
         // 60 here and as 100 for the copy pool below.
         td.Paste(Show(d, kPgLC1)->GetDlgItem(kDesc), "Tape pool two");
         Clear(Show(d, kPgLC3)->GetDlgItem(kRecl));
       },
       "Update StgPool TAPEPOOL Description=\"Tape pool two\" Access=ReadWrite Maxsize=NOLIMIT NextStgpool=\"\" "
       "Highmig=90 Lowmig=70 Collocate=Yes Reclaim=60 MaxScratch=5  ReuseDelay=2  "},
      {"COPYPOOL",
       [this](CSPPropDlg* d) {
         td.Click(Show(d, kPgLS2)->GetDlgItem(kSCollYes));
         Clear(Show(d, kPgLC3)->GetDlgItem(kRecl));
       },
       "Update StgPool COPYPOOL  Access=ReadWrite     Collocate=Yes Reclaim=100 MaxScratch=5  ReuseDelay=2  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    CSPPropDlg* d = OpenProps(v, c.pool);
    ASSERT_NE(d, nullptr);
    c.edit(d);
    EXPECT_TRUE(d->AnyModified());
    srv->clearReceived();
    td.Click(d->GetDlgItem(kApply));
    td.Pump();
    const auto sent = Seq();
    ASSERT_FALSE(sent.empty());
    // Only the first command is compared, since others may follow it. The update carries number 1,
    // and the loop makes sure that no COMMIT comes after it.
    EXPECT_EQ(sent.front(), (Sent{c.sent, 1, true}));
    for (const auto& s : sent) EXPECT_NE(std::get<0>(s), "COMMIT");
    EXPECT_FALSE(d->AnyModified());
    // The flag belongs to the view, which outlives the sheet, so it is cleared just for this close
    // and set again for the next case.
    v->m_bConfirmClose = 0;
    d->SendMessage(WM_CLOSE);
    v->m_bConfirmClose = 1;
    td.Pump();
  }
  // The rows took what was sent.
  SelectNames(v, {"BACKUPPOOL"});
  const int item = v->SelectedItems().front();
  // The second BACKUPPOOL case ran last, so its values are the ones in the row. The command's 20M
  // is shown as "20 M", and the next pool is empty.
  EXPECT_EQ(v->m_listCtrl.GetItemText(item, kColMaxSize), "20 M");
  EXPECT_EQ(v->m_listCtrl.GetItemText(item, kColNext), "");
  SelectNames(v, {"COPYPOOL"});
  EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), kColColloc), "Yes");
}

// Pool names as a server may send them, beyond ASCII ("HH" E9 FC FF, and
// every byte from 80 to FF): the Delete dialog and a properties Apply send
// each name back byte for byte, whether the server speaks ASCII or EBCDIC.
TEST_F(SPTest, NamesBeyondAsciiGoBackToTheServerByteForByte) {
  std::string high;
  for (int b = 0x80; b < 0x100; ++b) high += static_cast<char>(b);
  Detail detail;
  // The rules are JSON text, where such single bytes would not be valid UTF-8. A placeholder
  // stands in the rules and the rows, and PutText puts the real name in its place when the
  // scenario is set up.
  detail.name = "@NAME@";
  detail.next = "";
  const std::string rows =
      R"([["@NAME@", "DISK", "Primary", 0, 0, "1,024.0", "12.5", "10.0", 90, 70, "", "20 M", "Read/Write", "Yes", "", -1, -1, "Yes", "", "12", 30, ""]])";
  // The view is opened once and kept for all four combinations. Later passes depend on the refresh
  // below to bring in the row with the new name.
  CVrtSPView* v = nullptr;
  for (const int codePage : {kCodePageAscii, kCodePageEbcdic}) {
    for (const std::string& name : {std::string("HH\xE9\xFC\xFF"), high}) {
      SCOPED_TRACE("code page " + std::to_string(codePage) + ", " + ::testing::PrintToString(name));
      Serve(std::string(kAccept) + DetailRule(detail) + R"({"prefix": "Delete StgPool ", "returnCode": 0},)", rows);
      Relogon([&](testserver::Scenario& sc) {
        sc.server.codePage = static_cast<uint8_t>(codePage);
        listtest::PutText(sc, "@NAME@", name);
      });
      if (v == nullptr) v = OpenSP();
      ASSERT_NE(v, nullptr);
      ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
      td.Pump();

      SelectNames(v, {name});
      ASSERT_EQ(v->SelectedItems().size(), 1u);
      // The answer to the confirmation has to be registered before the command is invoked, because
      // the modal dialog runs inside that call.
      td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) { td.Click(d.GetDlgItem(IDOK)); });
      srv->clearReceived();
      ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
      td.Pump();
      EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{"Delete StgPool " + name}));

      CSPPropDlg* d = OpenProps(v, name);
      ASSERT_NE(d, nullptr);
      // The edit only serves to give Apply something to send; the name in the resulting command is
      // what matters.
      td.Paste(Show(d, kPgLC1)->GetDlgItem(kDesc), "X", true);
      srv->clearReceived();
      td.Click(d->GetDlgItem(kApply));
      td.Pump();
      const std::vector<std::string> updates = CommandsLike("Update StgPool");
      ASSERT_EQ(updates.size(), 1u);
      // Searching from position 0 and expecting 0 tests the start of the command. The blank after
      // X ends the value, so extra characters in the description would be noticed as well.
      EXPECT_EQ(updates[0].rfind("Update StgPool " + name + " Description=X ", 0), 0u) << updates[0];
      v->m_bConfirmClose = 0;
      d->SendMessage(WM_CLOSE);
      v->m_bConfirmClose = 1;
      td.Pump();
    }
  }
}

// A name too long for one command: refused with the message that names the
// limit and the excess, before anything is sent (never "internal error").
TEST_F(SPTest, ADeleteTooLongForOneCommandIsRefusedWithTheLimit) {
  const std::string name(2000, 'P');
  Serve(R"({"prefix": "Delete StgPool ", "returnCode": 0},)",
        R"([[")" + name + R"(", "DISK", "Primary", 0, 0, "1,024.0", "12.5", "10.0", 90, 70, "", "20 M", "Read/Write", "Yes", "", -1, -1, "Yes", "", "12", 30, ""]])");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {name});
  // Two modal dialogs are expected in this order: the delete confirmation, then the refusal. The
  // refusal's text is copied while its dialog is still open, because it cannot be read once the
  // dialog has ended.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) { td.Click(d.GetDlgItem(IDOK)); });
  std::string shown;
  td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [&](CDialog& m) {
    shown = vrt::TestDriver::Text(m.GetDlgItem(vrt::kMsgDlgText));
    m.EndDialog(IDOK);
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  td.Pump();
  // The server has a rule that would accept this delete, so an empty record shows that the refusal
  // came from the client.
  EXPECT_TRUE(CommandsLike("Delete").empty());
  // "Delete StgPool " and the name: 515 over the 1500.
  // One object: its own name is the remedy, not fewer objects.
  EXPECT_NE(shown.find("KWS8121E The command for this object is 515 characters longer than the 1500"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Select fewer"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("internal error"), std::string::npos) << shown;
}

TEST_F(SPTest, RefusalsOfTheUpdate) {
  Detail random;
  // The refusal's id is not on the answer's first line.
  Serve(std::string(R"({"prefix": "Update StgPool", "returnCode": 4, "messages": [
          "KWR2100I UPDATE STGPOOL: Checking the parameters.",
          "KWR2020E UPDATE STGPOOL: Invalid parameter - HIGHMIG."]},)") +
        DetailRule(random));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  CSPPropDlg* d = OpenProps(v, "BACKUPPOOL");
  ASSERT_NE(d, nullptr);
  // A size required while the limit is off: nothing is sent.
  CSPPage* p = Show(d, kPgLR2);
  // The box starts ticked, so this click turns the limit on and makes the size a required field.
  td.Click(p->GetDlgItem(kRNoLimit));
  Clear(p->GetDlgItem(kRSize));
  // Leaving the page makes the later tab check meaningful: Apply must itself return to tab 1, the
  // page with the empty field.
  d->FlipToPage(0);
  srv->clearReceived();
  ExpectMessage("required field is empty");
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 1);
  // The server's refusal of a value: 8026 in front of its message.
  td.Paste(p->GetDlgItem(kRSize), "5");
  EXPECT_TRUE(vrt::TestDriver::Focused(p->GetDlgItem(kRSize)));
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [](CDialog& dlg) {
    const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
    // Both texts must appear in one message, the client's explanation before the server's line.
    // The served answer opens with an informational line, so the error has to be found on its
    // second line.
    const auto ours = text.find("did not accept a value"), theirs = text.find("KWR2020E");
    EXPECT_NE(ours, std::string::npos) << text;
    EXPECT_NE(theirs, std::string::npos) << text;
    EXPECT_LT(ours, theirs) << text;
    dlg.EndDialog(IDOK);
  });
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  // A refused update leaves the sheet modified and the typed 5 in place, so the value can be
  // corrected and applied again.
  EXPECT_TRUE(d->AnyModified());
  EXPECT_EQ(Text(p, kRSize), "5");
  v->m_bConfirmClose = 0;
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

TEST_F(SPTest, BelowLevelTwoOneThereIsNoPoolTypeOrReuseDelay) {
  // The level is set before the list and the sheet are opened, as it decides both the query that
  // is sent and the fields that are enabled.
  RelogonAtLevel({2, 0, 0, 0});
  Detail seq;
  seq.name = "TAPEPOOL";
  seq.dc = "TAPECLASS";
  seq.next = "";
  seq.coll = 2;  // file space: shown as No below 2.1.0.10
  Serve(std::string(R"({"prefix": "Update StgPool ", "returnCode": 0},)") + DetailRule(seq));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  CSPPropDlg* d = OpenProps(v, "TAPEPOOL");
  ASSERT_NE(d, nullptr);
  // Pooltype=Primary is left out at this level, and its place remains as a second blank.
  EXPECT_EQ(Last("Query StgPool *"), "Query StgPool *  Format=Detailed");
  CSPPage* p1 = d->PageOf(kPgLC1);
  EXPECT_FALSE(vrt::TestDriver::Enabled(p1->GetDlgItem(kType)));
  EXPECT_FALSE(vrt::TestDriver::Enabled(p1->GetDlgItem(kReuse)));
  CSPPage* p2 = Show(d, kPgLS2);
  EXPECT_FALSE(vrt::TestDriver::Enabled(p2->GetDlgItem(kSCollFs)));
  EXPECT_TRUE(p2->Checked(kSCollNo));
  // Only the access is changed, yet the command also carries Collocate=No. The file space value
  // that the sheet showed as No is thus sent as No. ReuseDelay is missing altogether, which leaves
  // the blanks at the end.
  td.Click(p2->GetDlgItem(kSAccessUn));
  srv->clearReceived();
  td.Click(d->GetDlgItem(kApply));
  td.Pump();
  EXPECT_EQ(Last("Update"),
            "Update StgPool TAPEPOOL  Access=Unavailable Maxsize=NOLIMIT NextStgpool=\"\" Highmig=90 "
            "Lowmig=70 Collocate=No Reclaim=60 MaxScratch=5    ");
  v->m_bConfirmClose = 0;
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

TEST_F(SPTest, NumberFieldsRefuseWhatTheirRangeDoesNot) {
  Detail seq;
  seq.name = "TAPEPOOL";
  seq.dc = "TAPECLASS";
  Serve(DetailRule(seq));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  CSPPropDlg* d = OpenProps(v, "TAPEPOOL");
  ASSERT_NE(d, nullptr);
  struct Case {
    UINT page;
    int id;
    const char* typed;
    const char* kept;
  };
  // Each case gives a text that the field must refuse and the value that must remain. 10000, 101
  // and 100 are too high for their fields, 0 is too low for reclamation, and x is not a number.
  // The low threshold refuses 100, while the high one is tried with 101.
  const Case cases[] = {
      {kPgLC1, kReuse, "10000", "2"}, {kPgLR4, kHigh, "101", "90"},  {kPgLR4, kLow, "100", "70"},
      {kPgLC3, kRecl, "0", "60"},     {kPgLS2, kSScratch, "x", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CSPPage* p = Show(d, c.page);
    ASSERT_NE(p, nullptr);
    td.Paste(p->GetDlgItem(c.id), c.typed);
    EXPECT_EQ(Text(p, c.id), c.kept);
  }
  // A refused entry must not count as a change, or Apply would have something to send although
  // every field still shows its old value.
  EXPECT_FALSE(d->AnyModified());
  v->m_bConfirmClose = 0;
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

}  // namespace
}  // namespace sptest
