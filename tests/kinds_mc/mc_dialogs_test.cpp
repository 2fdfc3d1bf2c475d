// The management class sheets against the test server: Properties with the
// Migration page (by the class's settings), Apply, refusals, print; Add (by
// the server's capability) and Add Using.
#include "mc_fixture.h"

namespace mctest {
namespace {

using namespace mcprop::ids;
using Sent = listtest::Sent;

// Drives the property, Add and Add Using sheets of a management class through the window interface
// and compares the command text the test server received with fixed strings. A test usually serves
// a scenario, opens the list, opens a sheet from it, clears the received commands, acts on the
// controls, and then reads Seq or Texts. The clearing has to come after the sheet is open, or the
// queries made while opening would be the first entries compared. Message boxes are modal, so each
// expected one is registered before the action that raises it.
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Two classes are served that differ in their technique value: "Selective" for ENG:ENGPOL:abc and
// a JSON null for FIN:FINPOL:FINCLASS. The null, not the zero days or the empty destination, is
// what the fixture treats as having no settings.
TEST_F(MCTest, TheMigrationPageFollowsTheClassSettings) {
  Serve(DetailRule("ENG", "ENGPOL", "abc") + DetailRule("FIN", "FINPOL", "FINCLASS", "null", 0, 0, ""));
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  CMCPropDlg* d = OpenProps(v, "ENG:ENGPOL:abc");
  ASSERT_NE(d, nullptr);
  // Nothing is cleared between OpenMC and here, so the order is the whole story: the list query,
  // then the detail of the one class, then the storage pools that fill the destination box.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Query MG * * * ", "Query MG ENG ENGPOL abc Format=gui",
                                               "Query StgPool *"}));
  EXPECT_EQ(d->GetWindowText(), "ENG:ENGPOL:abc - Properties");
  EXPECT_EQ(Text(d->Pg1(), kPgDesc), "Old text");
  EXPECT_EQ(Text(d->Pg1(), kPgDefault), "No");
  CMCMigPage* m = d->Pg2();
  const mcmig::Ids& ids = mcmig::kPropIds;
  EXPECT_EQ(m->IsDlgButtonChecked(ids.selective), BST_CHECKED);
  EXPECT_EQ(Text(m, ids.days), "30");
  // Backup required comes from field 542.
  EXPECT_EQ(m->IsDlgButtonChecked(ids.backup), BST_CHECKED);
  EXPECT_EQ(m->Pools()->GetWindowText(), "MIGPOOL");
  EXPECT_TRUE(Enabled(m, ids.automatic));
  // Filling the controls from the server's answer must not count as a user's change, or an Apply
  // straight after opening would send an update.
  EXPECT_FALSE(d->AnyModified());

  // Without the settings: None, 0 days, unchecked, all disabled.
  CMCPropDlg* f = OpenProps(v, "FIN:FINPOL:FINCLASS");
  ASSERT_NE(f, nullptr);
  CMCMigPage* fm = f->Pg2();
  EXPECT_EQ(fm->IsDlgButtonChecked(ids.none), BST_CHECKED);
  EXPECT_EQ(Text(fm, ids.days), "0");
  EXPECT_EQ(fm->IsDlgButtonChecked(ids.backup), BST_UNCHECKED);
  // Every control is tested, the checked "None" button included, since one left enabled would let
  // a user edit settings this class does not have.
  for (int id : {ids.automatic, ids.selective, ids.none, ids.days, ids.backup, ids.pool}) {
    EXPECT_FALSE(Enabled(fm, id)) << id;
  }
}

// Each page contributes its own keywords as a block. A new description sends DESCription alone,
// while a change to one migration control sends all four migration keywords, with the untouched
// ones at their loaded values.
TEST_F(MCTest, ApplySendsTheChangedPagesKeywords) {
  struct Case {
    const char* what;
    std::function<void(CMCPropDlg&)> change;
    const char* sent;
  };
  const mcmig::Ids& ids = mcmig::kPropIds;
  const Case cases[] = {
      {"description", [this](CMCPropDlg& d) { td.Paste(d.Pg1()->GetDlgItem(kPgDesc), "New text"); },
       "UPDate MG ENG ENGPOL abc   DESCription=\"New text\""},
      {"migration",
       [this, &ids](CMCPropDlg& d) {
         d.FlipToPage(1);
         td.Click(d.Pg2()->GetDlgItem(ids.automatic));
         td.Click(d.Pg2()->GetDlgItem(ids.backup));
         // An emptied days box is sent as a number, not left out: the expected command carries
         // AUTOMIGNOnuse=0 where 30 was loaded.
         d.Pg2()->GetDlgItem(ids.days)->SetWindowText("");
       },
       "UPDate MG ENG ENGPOL abc   SPACEMGTECHNique=AUTOMATIC  AUTOMIGNOnuse=0  MIGREQUIRESBkup=No  "
       "MIGDESTination=MIGPOOL"},
      {"typed pool",
       [](CMCPropDlg& d) {
         d.FlipToPage(1);
         // ASSERT_TRUE returns from the enclosing function, here the lambda, so a failure ends the
         // change but not the test body. The comparison of the sent command then fails as well.
         ASSERT_TRUE(vrt::drive::TypeComboText(d.Pg2()->Pools(), "NEWPOOL"));
       },
       "UPDate MG ENG ENGPOL abc   SPACEMGTECHNique=SELECTIVE  AUTOMIGNOnuse=30  MIGREQUIRESBkup=Yes  "
       "MIGDESTination=NEWPOOL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole scenario is served anew for each case, which also empties the received list. The
    // accept rules are needed because the update and the COMMIT both have to succeed for the
    // modified state to clear.
    Serve(DetailRule("ENG", "ENGPOL", "abc") + kAcceptRules);
    CVrtMCView* v = OpenMC();
    ASSERT_NE(v, nullptr);
    CMCPropDlg* d = OpenProps(v, "ENG:ENGPOL:abc");
    ASSERT_NE(d, nullptr);
    srv->clearReceived();
    // An Apply with nothing changed must stay silent. This runs before the change so that the
    // commands read later can come only from the second Apply.
    d->OnApply();
    EXPECT_TRUE(Texts().empty());
    c.change(*d);
    d->OnApply();
    td.Pump();
    const auto seq = Seq();
    // More commands may follow the COMMIT, so only a minimum is asserted. It must be an ASSERT,
    // since the next lines index the first two entries.
    ASSERT_GE(seq.size(), 2u);
    // In these expectations the number rises by one per command of a group and the flag is true on
    // the closing one: the update is 1 and false, its COMMIT 2 and true.
    EXPECT_EQ(seq[0], (Sent{c.sent, 1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    EXPECT_FALSE(d->AnyModified());
    // The list window is closed at the end of each case so that the next OpenMC starts from its
    // own window and query. Neither v nor d may be used after this.
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

// The destination sent is what the pool box shows: a name typed over the
// loaded one (in the list or not, in any case), the default pool for an
// emptied box, a pool chosen with the keys of the closed box or of the
// open list, and the loaded destination itself when the list lacks it.
TEST_F(MCTest, TheMigrationDestinationSentIsWhatThePoolBoxShows) {
  struct Case {
    const char* what;
    const char* loaded;
    std::function<void(CMCMigPage&, CComboBox&)> change;
    const char* backup;
    const char* dest;
  };
  const mcmig::Ids& ids = mcmig::kPropIds;
  // Wrapped in a lambda returning void because ASSERT_TRUE needs such a function. The cases
  // capture it by reference, so it has to be declared before them and outlive the loop.
  const auto typeOver = [](CComboBox& c, const std::string& text) {
    ASSERT_TRUE(vrt::drive::TypeComboText(&c, text));
  };
  // The arrow key cases depend on the box listing its pools in sorted order, BACKUPPOOL, MIGPOOL,
  // SPACEMGPOOL, though the server sends MIGPOOL first. From MIGPOOL, Up therefore gives
  // BACKUPPOOL and Down gives SPACEMGPOOL.
  const Case cases[] = {
      {"a name not in the list", "MIGPOOL", [&](CMCMigPage&, CComboBox& c) { typeOver(c, "NEWPOOL"); }, "Yes",
       "NEWPOOL"},
      {"a name in the list", "MIGPOOL", [&](CMCMigPage&, CComboBox& c) { typeOver(c, "BACKUPPOOL"); }, "Yes",
       "BACKUPPOOL"},
      {"a name in the list in other case", "MIGPOOL",
       [&](CMCMigPage&, CComboBox& c) { typeOver(c, "backuppool"); }, "Yes", "backuppool"},
      {"the box emptied", "MIGPOOL",
       [&](CMCMigPage&, CComboBox& c) { typeOver(c, ""); },
       "Yes", "SPACEMGPOOL"},
      {"Up in the closed box", "MIGPOOL", [&](CMCMigPage&, CComboBox& c) { td.PressKey(&c, VK_UP); }, "Yes",
       "BACKUPPOOL"},
      {"Down in the open list, then Enter", "MIGPOOL",
       [&](CMCMigPage&, CComboBox& c) {
         // The key presses below name no window and go to whatever has the focus, so the box must
         // have it before its list is opened.
         c.SetFocus();
         c.ShowDropDown(TRUE);
         td.PressKey(VK_DOWN);
         td.PressKey(VK_RETURN);
       },
       "Yes", "SPACEMGPOOL"},
      {"Up in the open list, then Escape", "MIGPOOL",
       [&](CMCMigPage&, CComboBox& c) {
         c.SetFocus();
         c.ShowDropDown(TRUE);
         td.PressKey(VK_UP);
         // Escape closes the list but does not bring back MIGPOOL: the box keeps showing the pool
         // reached with Up, and that is the one expected in the command.
         td.PressKey(VK_ESCAPE);
       },
       "Yes", "BACKUPPOOL"},
      {"the label's mnemonic, then a name typed", "MIGPOOL",
       [&](CMCMigPage& m, CComboBox&) {
         // Alt+T is pressed from the days box, so the mnemonic has to move the focus and select
         // the loaded name. Without the selection the typed letters would be added to MIGPOOL
         // instead of replacing it.
         td.PressKey(m.GetDlgItem(ids.days), 'T', FALT);
         // Virtual key codes of letters equal their upper-case characters, so the cast is enough.
         // Shift is what makes the typed text upper case.
         for (char ch : std::string("NEWPOOL")) td.PressKey(static_cast<UINT>(ch), FSHIFT);
       },
       "Yes", "NEWPOOL"},
      {"a loaded destination the list lacks", "OLDPOOL",
       [&](CMCMigPage& m, CComboBox&) { td.Click(m.GetDlgItem(ids.backup)); }, "No", "OLDPOOL"},
      {"a loaded destination that begins a pool's name", "MIG",
       [&](CMCMigPage& m, CComboBox&) { td.Click(m.GetDlgItem(ids.backup)); }, "No", "MIG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Serve(DetailRule("ENG", "ENGPOL", "abc", "\"Selective\"", 30, 1, c.loaded) + kAcceptRules);
    CVrtMCView* v = nullptr;
    CMCPropDlg* d = OpenMigrationTab(v);
    ASSERT_NE(d, nullptr);
    CMCMigPage& m = *d->Pg2();
    ASSERT_NE(m.Pools(), nullptr);
    // Holds for the odd destinations too: OLDPOOL is shown although no such pool is listed, and
    // MIG is not completed to MIGPOOL.
    EXPECT_EQ(m.Pools()->GetWindowText(), c.loaded);
    srv->clearReceived();
    c.change(m, *m.Pools());
    // Checked before the Apply, since a change the page does not notice would send nothing and the
    // failure would be harder to place.
    EXPECT_TRUE(d->AnyModified());
    d->OnApply();
    td.Pump();
    const auto seq = Seq();
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[0], (Sent{std::string("UPDate MG ENG ENGPOL abc   SPACEMGTECHNique=SELECTIVE  AUTOMIGNOnuse=30  "
                                        "MIGREQUIRESBkup=") +
                                c.backup + "  MIGDESTination=" + c.dest,
                            1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

// An Apply leaves the focus in the pool box, the destination read again
// with the caret at its start; the label's mnemonic selects the whole name
// again each time, so what is typed next, or Delete, replaces it.
TEST_F(MCTest, AfterAnApplyTheLabelsMnemonicSelectsTheDestinationToTypeOver) {
  Serve(DetailRule("ENG", "ENGPOL", "abc") + kAcceptRules);
  CVrtMCView* v = nullptr;
  CMCPropDlg* d = OpenMigrationTab(v);
  ASSERT_NE(d, nullptr);
  CMCMigPage& m = *d->Pg2();
  CComboBox* pools = m.Pools();
  ASSERT_NE(pools, nullptr);
  struct Step {
    const char* typed;  // null: Delete
    const char* dest;
  } steps[] = {{"NEWPOOL", "NEWPOOL"}, {"NEWPOOL3", "NEWPOOL3"}, {nullptr, "SPACEMGPOOL"}};
  // The focus starts outside the pool box, so the first round proves that the mnemonic moves it
  // there. Later rounds start with the focus already in the box.
  m.GetDlgItem(mcmig::kPropIds.days)->SetFocus();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed ? s.typed : "Delete");
    srv->clearReceived();
    td.PressKey('T', FALT);
    ASSERT_TRUE(td.Focused(pools));
    if (s.typed != nullptr) {
      // Shift goes only with characters from 'A' up. The '3' of NEWPOOL3 sorts below 'A' and is
      // pressed plain, because Shift with a digit key gives a different character.
      for (char ch : std::string(s.typed)) td.PressKey(static_cast<UINT>(ch), ch >= 'A' ? FSHIFT : 0);
    } else {
      td.PressKey(VK_DELETE);
    }
    // Apply is reached by its mnemonic and not by a click, which would move the focus to the
    // button and defeat the check that it stays in the pool box.
    td.PressKey('A', FALT);
    td.Pump();
    const auto seq = Seq();
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(std::get<0>(seq[0]), std::string("UPDate MG ENG ENGPOL abc   SPACEMGTECHNique=SELECTIVE  AUTOMIGNOnuse=30  "
                                       "MIGREQUIRESBkup=Yes  MIGDESTination=") +
                               s.dest);
    // The server keeps its destination: the box shows it again, focused,
    // the caret at its start.
    EXPECT_EQ(pools->GetWindowText(), "MIGPOOL");
    EXPECT_TRUE(td.Focused(pools));
    // Zero means that start and end are both 0, so nothing is selected. The next round can replace
    // the name only if the mnemonic selects it afresh.
    EXPECT_EQ(pools->GetEditSel(), 0u);
  }
}

TEST_F(MCTest, ARefusedValueOnTheMigrationTabReturnsToTheDescription) {
  // The refusal is placed ahead of kAcceptRules, whose "UPDate MG " prefix also matches the
  // command. The order of the rules decides which answer is given.
  Serve(Refuse("UPDate MG", "KWR2002E UPDATE MGMTCLASS: Missing closing quote character.") +
        DetailRule("ENG", "ENGPOL", "abc") + kAcceptRules);
  CVrtMCView* v = nullptr;
  CMCPropDlg* d = OpenMigrationTab(v);
  ASSERT_NE(d, nullptr);
  td.Click(d->Pg2()->GetDlgItem(mcmig::kPropIds.none));
  srv->clearReceived();
  ExpectTitled("Properties", "did not accept a value");
  d->OnApply();
  td.Pump();
  // The update was sent from the Migration tab, page 1, yet the sheet must go back to page 0 and
  // put the focus in the description.
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 0);
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kPgDesc)));
  // A refused update must not be committed, and the sheet must stay modified so that the user's
  // values can be corrected and applied again.
  for (const std::string& t : Texts()) EXPECT_NE(t, "COMMIT");
  EXPECT_TRUE(d->AnyModified());
  // Reset returns to the values read; closing then asks nothing.
  d->OnReset();
  EXPECT_EQ(d->Pg2()->IsDlgButtonChecked(mcmig::kPropIds.selective), BST_CHECKED);
  EXPECT_FALSE(d->AnyModified());
}

TEST_F(MCTest, PropertiesPrintWritesTheMigrationLinesWhenThereAreSettings) {
  Serve(DetailRule("ENG", "ENGPOL", "abc") + DetailRule("FIN", "FINPOL", "FINCLASS", "null", 0, 0, ""));
  CVrtMCView* v = OpenMC();
  ASSERT_NE(v, nullptr);
  // Answers the print dialog with a path of its own, reads the file written and deletes it, so one
  // call's output cannot be taken for another's.
  auto print = [&](CMCPropDlg* d, const std::string& stem) {
    const std::string path = PrintPath(stem);
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
      td.Paste(dlg.GetDlgItem(1965), path);
      td.Click(dlg.GetDlgItem(IDOK));
    });
    td.Click(d->GetDlgItem(kPropPrint));
    td.Pump();
    std::string text = ReadFile(path);
    std::remove(path.c_str());
    return text;
  };
  // Pads the label to 44 characters, the exact length of "Storage pool destination for migration
  // files". "Policy domain" has 13 and gets 31 spaces. A longer label would be cut by resize.
  auto line = [](std::string label, const std::string& value) {
    label.resize(44, ' ');
    return label + " : " + value + "\n";
  };
  CMCPropDlg* d = OpenProps(v, "ENG:ENGPOL:abc");
  ASSERT_NE(d, nullptr);
  // Taken from the page instead of written out, so the test requires print and page to agree
  // without fixing how a date is displayed.
  const std::string when = Text(d->Pg1(), kPgWhen);
  const std::string head = line("Policy domain", "ENG") + line("Policy set", "ENGPOL") +
                           line("Management class", "abc") + line("Description", "Old text") +
                           line("Default management class?", "No") + line("Last update by", "ADMIN") +
                           line("Last update date/time", when);
  // The 27 dashes match the length of the title line: 14 characters of key, 3 of separator and 10
  // of "Properties".
  EXPECT_EQ(print(d, "mcprops"),
            "\n" + std::string(80, '=') + "\nENG:ENGPOL:abc - Properties\n" + std::string(27, '-') + "\n" + head +
                line("Type of space management allowed", "Selective migration only") +
                line("Eligibility for automatic migration", "After 30 days of non-usage") +
                line("Backup version must exist", "Yes") +
                line("Storage pool destination for migration files", "MIGPOOL"));
  CMCPropDlg* f = OpenProps(v, "FIN:FINPOL:FINCLASS");
  ASSERT_NE(f, nullptr);
  const std::string text = print(f, "mcprops2");
  // Compares just the tail of the file. The last update line must end it, which proves that no
  // migration lines follow for a class without settings.
  EXPECT_EQ(text.substr(text.size() - line("Last update date/time", Text(f->Pg1(), kPgWhen)).size()),
            line("Last update date/time", Text(f->Pg1(), kPgWhen)));
}

TEST_F(MCTest, AddChecksItsListsAndFollowsTheServersCapability) {
  for (bool capable : {false, true}) {
    SCOPED_TRACE(capable);
    // parseScenario replaces the whole scenario, so the capability bit is set after it or it would
    // be overwritten. Serve would drop the bit for the same reason.
    Relogon([capable](testserver::Scenario& sc) {
      sc = testserver::parseScenario(
          listtest::QueryScenario("Query MG", kMCColumns, kMCRows, std::string(kAcceptRules) + kListRules));
      if (capable) sc.server.capabilities[0] |= 0x20;
    });
    CVrtMCView* v = OpenMC();
    ASSERT_NE(v, nullptr);
    // With no row selected the Add command opens the empty Add sheet. With one class selected the
    // same command opens Add Using, as the next test relies on.
    ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdAdd));
    td.Pump();
    auto adds = Dialogs(kAddDlg);
    ASSERT_EQ(adds.size(), 1u);
    auto* add = dynamic_cast<CMCAddDlg*>(adds[0]);
    EXPECT_EQ(add->GetWindowText(), "Management Class - Add");
    CMCAddPg1& pg = *add->Pg1();
    // The set names of every domain, each once.
    ASSERT_EQ(pg.Sets()->GetCount(), 4);
    EXPECT_EQ(pg.Sets()->GetLBText(1), "ENGPOL");
    EXPECT_EQ(pg.Sets()->GetLBText(2), "ENGPOL2");
    EXPECT_EQ(Enabled(add->Pg2(), mcmig::kAddIds.automatic), capable);
    // Each missing choice in turn.
    srv->clearReceived();
    // The checks run in the order domain, set, name and stop at the first gap. Each round fills
    // one in, so the focus must move on to the next.
    ExpectTitled("Add", "required field");
    td.Click(add->GetDlgItem(IDOK));
    td.Pump();
    EXPECT_TRUE(vrt::TestDriver::Focused(pg.Domains()));
    pg.Domains()->SetCurSel(0);
    ExpectTitled("Add", "required field");
    td.Click(add->GetDlgItem(IDOK));
    td.Pump();
    EXPECT_TRUE(vrt::TestDriver::Focused(pg.Sets()));
    pg.Sets()->SetCurSel(1);
    // The Migration page is brought forward first, so the refusal has to switch back to page 0
    // before it can focus the empty name box.
    add->FlipToPage(1);
    ExpectTitled("Add", "required field");
    td.Click(add->GetDlgItem(IDOK));
    td.Pump();
    EXPECT_EQ(add->m_tabCtrl.GetCurSel(), 0);
    EXPECT_TRUE(vrt::TestDriver::Focused(pg.GetDlgItem(kAddName)));
    EXPECT_TRUE(Texts().empty());
    td.Type(pg.GetDlgItem(kAddName), "NEWMC");
    td.Click(add->GetDlgItem(IDOK));
    td.Pump();
    const auto seq = Seq();
    ASSERT_GE(seq.size(), 2u);
    // Nothing was entered but the names, so these are the defaults. A capable server gets the four
    // migration keywords with technique NONE and SPACEMGPOOL, another gets only the empty
    // description.
    EXPECT_EQ(seq[0], (Sent{capable ? "DEFine MGmtclass ENG ENGPOL NEWMC   DESCription=\"\"  SPACEMGTECHnique=NONE  "
                                      "AUTOMIGNOnuse=0  MIGREQUIRESBkup=No  MIGDESTination=SPACEMGPOOL"
                                    : "DEFine MGmtclass ENG ENGPOL NEWMC   DESCription=\"\"",
                            1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    EXPECT_TRUE(Dialogs(kAddDlg).empty());
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

// With the copy box checked, COPy creates the class and an Update then writes the sheet's values
// to it. Unchecked, a single DEFine carries the same values. Either way one COMMIT closes the
// group.
TEST_F(MCTest, AddUsingCopiesOrDefinesWithTheModelsSettings) {
  struct Case {
    bool copy;
    std::vector<Sent> sent;
  };
  const std::string tail = "DESCription=\"Old text\"  SPACEMGTECHnique=SELECTIVE  AUTOMIGNOnuse=30  "
                           "MIGREQUIRESBkup=Yes  MIGDESTination=MIGPOOL";
  const Case cases[] = {
      {true,
       {{"COPy MGmtclass ENG ENGPOL abc NEWMC ", 1, false},
        {"Update MGmtclass ENG ENGPOL NEWMC   " + tail, 2, false},
        {"COMMIT", 3, true}}},
      {false, {{"DEFine MGmtclass ENG ENGPOL NEWMC   " + tail, 1, false}, {"COMMIT", 2, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    Serve(DetailRule("ENG", "ENGPOL", "abc") + kAcceptRules);
    CVrtMCView* v = OpenMC();
    ASSERT_NE(v, nullptr);
    SelectKeys(v, {"ENG:ENGPOL:abc"});
    ASSERT_TRUE(td.InvokeCommand(frame, kMCCmdAdd));
    td.Pump();
    auto dlgs = Dialogs(kUsingDlg);
    ASSERT_EQ(dlgs.size(), 1u);
    auto* d = dynamic_cast<CMCAddUsingDlg*>(dlgs[0]);
    EXPECT_EQ(d->GetWindowText(), "Management Class - Add Using");
    EXPECT_EQ(Text(d->Pg1(), kUsingName), "abc");
    EXPECT_EQ(d->Pg2()->IsDlgButtonChecked(mcmig::kUsingIds.backup), BST_CHECKED);
    EXPECT_EQ(d->Pg2()->Pools()->GetWindowText(), "MIGPOOL");
    // The box starts checked, so one click clears it, and the copy case leaves it alone.
    if (!c.copy) td.Click(d->Pg1()->GetDlgItem(kUsingCopy));
    d->Pg1()->GetDlgItem(kUsingName)->SetWindowText("NEWMC");
    srv->clearReceived();
    td.Click(d->GetDlgItem(IDOK));
    td.Pump();
    auto seq = Seq();
    ASSERT_GE(seq.size(), c.sent.size());
    // Cuts off whatever was sent after the COMMIT, such as a new list query, so that the rest can
    // be compared whole.
    seq.resize(c.sent.size());
    EXPECT_EQ(seq, c.sent);
    EXPECT_TRUE(Dialogs(kUsingDlg).empty());
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

}  // namespace
}  // namespace mctest
