// The copy group sheets against the test server: Properties (loading, the
// No-limit fields, Apply's update, the row, Reset, the print) and Add (the
// defaults, the model, the missing choices), for both twins.
#include "cg_fixture.h"

namespace cgtest {
namespace {

// The other fields keep the defaults of Detail, which describe the archive group
// ENG:ENGPOL:CLASSA, so only the retention differs.
Detail ArchiveNoLimit() {
  Detail d;
  d.retain = kNoLimitCell;
  return d;
}

// The limits, mode, serialization and frequency all differ from the defaults that Add sends (2, 1,
// 30, 60, Modified, shared static, 0). A 10, 365 or 1000 in an expected command therefore comes
// from the loaded group and not from a fallback. The deleted versions have no limit, which covers
// the grayed field.
Detail BackupFin() {
  Detail d;
  d.backup = true;
  d.domain = "FIN";
  d.set = "FINPOL";
  d.cls = "FINCLASS";
  d.verExists = "10";
  d.verDeleted = kNoLimitCell;
  d.retExtra = "365";
  d.retOnly = "1000";
  d.mode = "Absolute";
  d.serial = "Dynamic";
  d.freq = "7";
  return d;
}

TEST_F(CGTest, ArchivePropertiesLoadTheGroupAndItsNoLimit) {
  Serve(DetailRule(ArchiveNoLimit()) + kNameRules, false);
  CVrtCGView* v = OpenACG();
  ASSERT_NE(v, nullptr);
  CCGPropDlg* d = OpenProps(v, "CLASSA");
  ASSERT_NE(d, nullptr);
  // The order is part of the check: first the list, then the detail of the one group, then the
  // pools that fill the destination list.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Query CO * * * STANDARD Type=ARCHIVE",
                                               "Query CO ENG ENGPOL CLASSA STANDARD Type=archive format=detail",
                                               "Query StgPool *"}));
  EXPECT_EQ(d->GetWindowText(), "ENG:ENGPOL:CLASSA:STANDARD - Properties");
  // Tab labels 160 to 162; the Help button has no mnemonic.
  ASSERT_EQ(d->m_tabCtrl.GetItemCount(), 3);
  EXPECT_EQ(d->m_tabCtrl.GetItemText(0), "General");
  EXPECT_EQ(d->m_tabCtrl.GetItemText(1), "Copy control(1 of 2)");
  EXPECT_EQ(d->m_tabCtrl.GetItemText(2), "Copy control(2 of 2)");
  EXPECT_EQ(vrt::TestDriver::Text(d->GetDlgItem(1040)), "Help");
  EXPECT_EQ(vrt::TestDriver::Text(d->GetDlgItem(1039)), "&Print to File...");
  EXPECT_EQ(Text(d->Pg1(), 1042), "ENG");
  EXPECT_EQ(Text(d->Pg1(), 1054), "Archive");
  EXPECT_EQ(Text(d->Pg1(), 1051), "ADMIN");
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg2()->GetDlgItem(1057)), 1);  // "Shared Static"
  EXPECT_EQ(Text(d->Pg3(), 1068), "CMD");
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(1062)), 1);
  // While the No-limit box is checked, the days field and the two controls that belong to it are
  // disabled.
  for (int id : {1060, 1063, 1064}) EXPECT_FALSE(On(d->Pg3(), id)) << id;
  EXPECT_EQ(d->Pg3()->PickedDest(), "BACKUPPOOL");
  // Filling the fields during loading must not count as a change, or closing an untouched sheet
  // would ask about it.
  EXPECT_FALSE(d->AnyModified());
  // The No-limit box gives the days back and counts as a change.
  d->FlipToPage(2);
  td.Click(d->Pg3()->GetDlgItem(1062));
  for (int id : {1060, 1063, 1064}) EXPECT_TRUE(On(d->Pg3(), id)) << id;
  EXPECT_TRUE(d->AnyModified());
  // Typing: digits up to 9999, at most four.
  CWnd* days = d->Pg3()->GetDlgItem(1060);
  // The days field is empty once the box is cleared, since the group had no number. The x is
  // dropped and the 9 stays.
  td.Type(days, "x9");
  EXPECT_EQ(vrt::TestDriver::Text(days), "9");
  // The field already holds 9. Three more nines make 9999, and the final 0 would be a fifth digit,
  // so it is refused.
  td.Type(days, "9990");
  EXPECT_EQ(vrt::TestDriver::Text(days), "9999");
  // Reset: loaded again, nothing to apply.
  d->OnReset();
  // The typed 9999 is gone and the box is checked again, which also disables the days field.
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg3()->GetDlgItem(1062)), 1);
  EXPECT_FALSE(On(d->Pg3(), 1060));
  EXPECT_FALSE(d->AnyModified());
  srv->clearReceived();
  // With no page modified, Apply sends neither an update nor a COMMIT.
  d->OnApply();
  EXPECT_TRUE(Texts().empty());
  // A second open raises the same sheet.
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdOpen));
  td.Pump();
  // The sheet already open for this group is found and used again, so there is no second dialog
  // and no new detail query.
  EXPECT_EQ(Dialogs(ACGPropDesc().dlg).size(), 1u);
  EXPECT_TRUE(Texts().empty());
}

// Each case changes a freshly loaded group, applies it, and compares the whole command sequence
// and then the list row.
TEST_F(CGTest, ArchiveApplySendsTheChangedPagesThenCommit) {
  struct Case {
    const char* name;
    std::function<void(CCGPropDlg*)> change;
    std::string update;
    std::string row;  // the row's retention afterwards
  };
  // Keywords are sent by page. A change on the second page sends only Serial, while any change on
  // the third sends both RETVer and DESTination, even if just one of them was touched. Freq=CMD
  // goes along in each case. The order of the keywords is fixed: Serial comes before RETVer when
  // both pages changed.
  const Case cases[] = {
      {"serialization only",
       [this](CCGPropDlg* d) {
         d->FlipToPage(1);
         td.Click(d->Pg2()->GetDlgItem(1059));
       },
       "UPDate CO ENG ENGPOL CLASSA STANDARD type=archive Freq=CMD  Serial=SHRDYnamic", "No Limit"},
      {"destination only",
       [](CCGPropDlg* d) { vrt::drive::ChooseComboText(d->Pg3()->Dest(), "DISKPOOL"); },
       "UPDate CO ENG ENGPOL CLASSA STANDARD type=archive Freq=CMD  RETVer=Nolimit DESTination=DISKPOOL", "No Limit"},
      {"days emptied",
       [this](CCGPropDlg* d) {
         // The box is cleared but no days are given. The empty field is sent as 365, and the row
         // has to show that number too.
         d->FlipToPage(2);
         td.Click(d->Pg3()->GetDlgItem(1062));
         d->Pg3()->GetDlgItem(1060)->SetWindowText("");
       },
       "UPDate CO ENG ENGPOL CLASSA STANDARD type=archive Freq=CMD  RETVer=365 DESTination=BACKUPPOOL", "365"},
      {"days and serialization",
       [this](CCGPropDlg* d) {
         d->FlipToPage(1);
         td.Click(d->Pg2()->GetDlgItem(1056));
         d->FlipToPage(2);
         td.Click(d->Pg3()->GetDlgItem(1062));
         // Clearing the box leaves the field empty, so typing gives exactly 40 and needs no
         // clearing first.
         td.Type(d->Pg3()->GetDlgItem(1060), "40");
       },
       "UPDate CO ENG ENGPOL CLASSA STANDARD type=archive Freq=CMD  Serial=STatic RETVer=40 DESTination=BACKUPPOOL",
       "40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rules are served again and the window is opened anew for each case, so each one starts
    // from a group with No Limit.
    Serve(DetailRule(ArchiveNoLimit()) + kNameRules + kAcceptRules, false);
    CVrtCGView* v = OpenACG();
    ASSERT_NE(v, nullptr);
    CCGPropDlg* d = OpenProps(v, "CLASSA");
    ASSERT_NE(d, nullptr);
    c.change(d);
    srv->clearReceived();
    d->OnApply();
    td.Pump();
    const auto seq = Seq();
    // The checks below read the first three entries, so a shorter sequence has to stop the test
    // here.
    ASSERT_GE(seq.size(), 3u);
    // The update is expected with false as its last value and the COMMIT after it with true,
    // unlike the deletes in the list test, which carry true themselves and have no COMMIT between
    // them.
    EXPECT_EQ(seq[0], (Sent{c.update, 1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    EXPECT_EQ(std::get<0>(seq[2]), "Query CO ENG ENGPOL CLASSA STANDARD Type=archive format=detail");
    EXPECT_FALSE(d->AnyModified());
    // The row shows what was sent before the list is queried again.
    SelectClasses(v, {"CLASSA"});
    // The detail rule served above still holds No Limit, so a 365 or 40 in the row comes from the
    // values that were sent and not from the answer to the new detail query.
    EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), 4), c.row);
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(CGTest, BackupApplySendsEveryKeywordOfAChangedPage) {
  struct Case {
    const char* name;
    std::function<void(CCGPropDlg*)> change;
    std::string update;
    std::vector<std::string> row;  // columns 4 to 7 afterwards
  };
  // This ends in one blank and each keyword part begins with two, so three blanks stand after
  // type=backup. The texts are compared exactly, so the blanks matter.
  const std::string fixed = "UPDate CO FIN FINPOL FINCLASS STANDARD type=backup ";
  // The third page's keywords as loaded, up to RETExtra, so that a case can add its own RETOnly.
  // The last case cuts the text before RETExtra and puts Nolimit there instead.
  const std::string pg3 = "  FREQuency=7  VERExists=10  VERDeleted=Nolimit  RETExtra=365";
  const Case cases[] = {
      {"mode only",
       [this](CCGPropDlg* d) {
         // Only the mode changes, yet SERialization goes along because it is on the same page.
         // Nothing from the third page is sent, and the row keeps its four limits.
         d->FlipToPage(1);
         td.Click(d->Pg2()->GetDlgItem(1466));
       },
       fixed + "  MODE=Modified  SERialization=DYnamic", {"10", "No Limit", "365", "1000"}},
      {"retain only 90",
       [this](CCGPropDlg* d) {
         d->FlipToPage(2);
         // The field holds 1000, and typing would add to that text instead of replacing it.
         d->Pg3()->GetDlgItem(1474)->SetWindowText("");
         td.Type(d->Pg3()->GetDlgItem(1474), "90");
       },
       fixed + pg3 + "  RETOnly=90 DESTination=BACKUPPOOL", {"10", "No Limit", "365", "90"}},
      {"versions deleted given, versions and frequency emptied",
       [this](CCGPropDlg* d) {
         d->FlipToPage(2);
         // The click clears the No-limit box and so enables the field that the next line types
         // into. The two fields emptied afterwards fall back to fixed values: 2 for the versions
         // and 0 for the frequency, not to the loaded 10 and 7.
         td.Click(d->Pg3()->GetDlgItem(1497));
         td.Type(d->Pg3()->GetDlgItem(1493), "3");
         d->Pg3()->GetDlgItem(1492)->SetWindowText("");
         d->Pg3()->GetDlgItem(1479)->SetWindowText("");
       },
       fixed + "  FREQuency=0  VERExists=2  VERDeleted=3  RETExtra=365  RETOnly=1000 DESTination=BACKUPPOOL",
       {"2", "3", "365", "1000"}},
      {"extra days unlimited",
       [this](CCGPropDlg* d) {
         d->FlipToPage(2);
         // Here the click sets No limit in place of the loaded 365. RETOnly keeps its 1000, so the
         // two retentions are independent.
         td.Click(d->Pg3()->GetDlgItem(1496));
       },
       fixed + pg3.substr(0, pg3.find("  RETExtra")) + "  RETExtra=Nolimit  RETOnly=1000 DESTination=BACKUPPOOL",
       {"10", "No Limit", "No Limit", "1000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(DetailRule(BackupFin()) + kNameRules + kAcceptRules, true);
    CVrtCGView* v = OpenBCG();
    ASSERT_NE(v, nullptr);
    CCGPropDlg* d = OpenProps(v, "FINCLASS");
    ASSERT_NE(d, nullptr);
    // Tab labels 163 to 165; the Help button has no mnemonic.
    EXPECT_EQ(d->m_tabCtrl.GetItemText(0), "General");
    EXPECT_EQ(d->m_tabCtrl.GetItemText(1), "Copy control(1 of 2)");
    EXPECT_EQ(d->m_tabCtrl.GetItemText(2), "Copy control(2 of 2)");
    EXPECT_EQ(vrt::TestDriver::Text(d->GetDlgItem(1445)), "Help");
    EXPECT_EQ(vrt::TestDriver::Checked(d->Pg2()->GetDlgItem(1467)), 1);
    EXPECT_EQ(vrt::TestDriver::Checked(d->Pg2()->GetDlgItem(1472)), 1);
    // The deleted versions were loaded without a limit, so their field starts disabled.
    EXPECT_FALSE(On(d->Pg3(), 1493));
    EXPECT_FALSE(On(d->Pg3(), 1495));
    c.change(d);
    srv->clearReceived();
    d->OnApply();
    td.Pump();
    const auto seq = Seq();
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[0], (Sent{c.update, 1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    // The row is looked up by its class name after Apply, because a refreshed list need not keep
    // the old position or selection.
    SelectClasses(v, {"FINCLASS"});
    const int item = v->SelectedItems().front();
    std::vector<std::string> row;
    for (int col = 4; col < 8; ++col) row.push_back(v->m_listCtrl.GetItemText(item, col));
    EXPECT_EQ(row, c.row);
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(CGTest, ApplyWithoutADestinationSendsNothing) {
  Detail gone = BackupFin();
  gone.dest = "OLDPOOL";  // no listed pool begins so
  Serve(DetailRule(gone) + kNameRules + kAcceptRules, true);
  CVrtCGView* v = OpenBCG();
  ASSERT_NE(v, nullptr);
  CCGPropDlg* d = OpenProps(v, "FINCLASS");
  ASSERT_NE(d, nullptr);
  // A pool name that matches no entry leaves the list without a choice. This differs from Add,
  // where an empty name picks the first entry.
  EXPECT_EQ(d->Pg3()->PickedDest(), "");
  d->FlipToPage(2);
  // Any edit on the third page will do. Without one, Apply would have nothing to send and would
  // never reach the check for the destination.
  td.Type(d->Pg3()->GetDlgItem(1479), "1");
  srv->clearReceived();
  ExpectTitled("Properties", "");
  d->OnApply();
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Texts().empty());
  // The typed frequency stays pending, so the user can choose a pool and apply again.
  EXPECT_TRUE(d->AnyModified());
}

// One sheet is taken through a refused update, both answers to the closing question, and a refresh
// that removes its group.
TEST_F(CGTest, ARefusedApplyKeepsTheChangesAndClosingAsks) {
  Serve(R"({"prefix": "UPDate CO ", "returnCode": 4, "messages": ["KWR1234E UPDATE COPYGROUP: Pool is busy."]},)" +
            DetailRule(BackupFin()) + kNameRules + kAcceptRules,
        true);
  CVrtCGView* v = OpenBCG();
  ASSERT_NE(v, nullptr);
  CCGPropDlg* d = OpenProps(v, "FINCLASS");
  ASSERT_NE(d, nullptr);
  d->FlipToPage(1);
  td.Click(d->Pg2()->GetDlgItem(1473));
  srv->clearReceived();
  ExpectTitled("Properties", "Pool is busy");
  d->OnApply();
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // A COMMIT may only follow an accepted update. After code 4 the sequence has to end without one.
  for (const std::string& t : Texts()) EXPECT_NE(t, "COMMIT");
  EXPECT_TRUE(d->AnyModified());
  // Closing with the change asks; Return keeps the sheet, Discard closes it.
  ExpectMessage("have not been applied", IDCANCEL);
  td.Close(d);
  td.Pump();
  ASSERT_EQ(Dialogs(BCGPropDesc().dlg).size(), 1u);
  ExpectMessage("have not been applied", IDOK);
  td.Close(d);
  td.Pump();
  EXPECT_TRUE(Dialogs(BCGPropDesc().dlg).empty());
  // The document must drop its entry together with the sheet, since the same group is opened again
  // right below.
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
  // A refresh that finds the group gone closes its sheet without asking.
  d = OpenProps(v, "FINCLASS");
  ASSERT_NE(d, nullptr);
  d->FlipToPage(2);
  // A change is made again so that the sheet would ask if the user closed it. Only then does the
  // silent close after the refresh prove anything.
  td.Type(d->Pg3()->GetDlgItem(1479), "1");
  // The third argument replaces the listed groups. FINCLASS is missing from it, so the refresh
  // finds no row for the open sheet.
  Serve("", true, R"([["STANDARD", "STANDARD", "STANDARD", "STANDARD", 2, 1, 30, 60]])");
  ASSERT_TRUE(td.InvokeCommand(frame, bcg::kCmdRefresh));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Dialogs(BCGPropDesc().dlg).empty());
}

// Code 11 is read in two ways: for the pools it means an empty list and no message, for the group
// itself it is an error.
TEST_F(CGTest, SheetsOpenOnAServerWithoutPools) {
  Serve(DetailRule(ArchiveNoLimit()) +
            R"({"exact": "Query StgPool *", "returnCode": 11, "messages": ["KWR2034E QUERY STGPOOL: No match."]},)" +
            kNameRules,
        false);
  CVrtCGView* v = OpenACG();
  ASSERT_NE(v, nullptr);
  CCGPropDlg* d = OpenProps(v, "CLASSA");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(d->Pg3()->Dest()->GetCount(), 0);
  // The group itself must exist: "nothing matched" closes its sheet.
  Serve(R"({"prefix": "Query CO ENG ENGPOL CLASSB", "returnCode": 11, "messages": ["KWR2034E gone"]},)" +
            std::string(kNameRules),
        false);
  // The message is expected under the program's title and not under "Properties", as the failures
  // of an open sheet are.
  ExpectTitled("Vorn System Administrator", "gone");
  SelectClasses(v, {"CLASSB"});
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdOpen));
  td.Pump();
  // The one sheet left is that of CLASSA, opened before; the one for CLASSB is gone.
  EXPECT_EQ(Dialogs(ACGPropDesc().dlg).size(), 1u);
}

// The label is brought to exactly the given width, which fills short labels with blanks but also
// cuts long ones. "Length of time to retain archive version" has 40 characters and just fits its
// width of 40. "Length of time to retain extra backup version" has 45, so at width 44 its final n
// is lost from the expected line.
std::string PropLine(std::string label, std::size_t width, const std::string& value) {
  label.resize(width, ' ');
  return label + " : " + value + "\n";
}

TEST_F(CGTest, PropertiesPrintsWriteEveryLineAtTheirWidths) {
  // The expected lines come from a function because the update time is known only once the sheet
  // shows it; it is then read from the first page and passed in.
  struct Case {
    bool backup;
    Detail detail;
    std::string cls;
    std::function<std::string(const std::string& when)> lines;
  };
  const Case cases[] = {
      {false, ArchiveNoLimit(), "CLASSA",
       [](const std::string& when) {
         auto l = [](const std::string& a, const std::string& b) { return PropLine(a, 40, b); };
         return l("Policy domain", "ENG") + l("Policy set", "ENGPOL") + l("Management class", "CLASSA") +
                l("Copy group", "STANDARD") + l("Copy type", "Archive") + l("Last update by", "ADMIN") +
                l("Last update date/time", when) + l("Copy serialization", "Shared static") +
                l("Copy frequency", "CMD") + l("Length of time to retain archive version", "No limit") +
                l("Destination storage pool", "BACKUPPOOL");
       }},
      {true, BackupFin(), "FINCLASS",
       [](const std::string& when) {
         // The backup print uses a wider label column. The heading above the two version counts
         // has no value and no colon, so it is written out in full instead of going through this
         // helper.
         auto l = [](const std::string& a, const std::string& b) { return PropLine(a, 44, b); };
         return l("Policy domain", "FIN") + l("Policy set", "FINPOL") + l("Management class", "FINCLASS") +
                l("Copy group", "STANDARD") + l("Copy type", "Backup") + l("Last update by", "ADMIN") +
                l("Last update date/time", when) + l("Copy mode", "Absolute") +
                l("Copy serialization", "Dynamic") + l("Copy frequency", "7") +
                "Number of backup versions to keep            \n" + l("If client data exists", "10") +
                l("If client data is deleted", "No limit") +
                l("Length of time to retain extra backup version", "365") +
                l("Length of time to retain only backup version", "1000") +
                l("Destination storage pool", "BACKUPPOOL");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    Serve(DetailRule(c.detail) + kNameRules, c.backup);
    CVrtCGView* v = c.backup ? OpenBCG() : OpenACG();
    ASSERT_NE(v, nullptr);
    CCGPropDlg* d = OpenProps(v, c.cls);
    ASSERT_NE(d, nullptr);
    const std::string key = c.detail.domain + ":" + c.detail.set + ":" + c.cls + ":STANDARD";
    const std::string path = PrintPath("cgprops");
    // The handler must be in place before the print button is clicked, as the dialog is answered
    // during that click. It refers to key and path, which live until the end of the round.
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), key + " - Print to File");
      td.Paste(dlg.GetDlgItem(1965), path);
      td.Click(dlg.GetDlgItem(IDOK));
    });
    td.Click(d->GetDlgItem(d->SheetDesc().buttons.print));
    td.Pump();
    const std::string caption = key + " - Properties";
    // The line under the caption is as long as the caption itself: for ENG:ENGPOL:CLASSA:STANDARD
    // - Properties that is 26 + 13 = 39 dashes.
    const std::string expected = "\n" + std::string(80, '=') + "\n" + caption + "\n" +
                                 std::string(caption.size(), '-') + "\n" +
                                 c.lines(Text(d->Pg1(), d->SheetDesc().general->edits[6]));
    // A mismatch is recorded without ending the test, so the file is still removed in the next
    // line.
    EXPECT_EQ(ReadFile(path), expected);
    std::remove(path.c_str());
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(CGTest, AddWithoutAModelSendsTheDefaults) {
  struct Case {
    bool backup;
    std::string define;
  };
  // Unlike an update, which names only the changed pages, a definition carries every setting even
  // if nothing was touched. The numbers are the sheet's defaults, and 365, 2 and 0 are also what
  // emptied fields fall back to on the Properties sheet.
  const Case cases[] = {
      {false, "Define CO STANDARD STANDARD STANDARD STANDARD type=archive  DESTination=ARCHIVEPOOL Serial=SHRSTatic "
              "Freq=CMD RETVer=365"},
      {true, "Define CO STANDARD STANDARD STANDARD STANDARD type=backup  DESTination=ARCHIVEPOOL MODE=Modified "
             "Serial=SHRSTatic Frequency=0 VERExists=2 VERDeleted=1 RETExtra=30 RETOnly=60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    // No detail rule is served, because without a selected row there is no model to query.
    Serve(std::string(kNameRules) + kAcceptRules, c.backup);
    CVrtCGView* v = c.backup ? OpenBCG() : OpenACG();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(td.InvokeCommand(frame, v->Twin().cmdAdd));
    td.Pump();
    const CGSheetDesc& sd = c.backup ? BCGAddDesc() : ACGAddDesc();
    auto* add = LastDialog<CCGAddDlg>(sd.dlg);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetWindowText(), c.backup ? "Backup Copy Group - Add" : "Archive Copy Group - Add");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(add->Pg1()->Picked(i), "STANDARD") << i;
    EXPECT_EQ(add->Pg1()->Combo(1)->GetCount(), 3);  // "engpol" once
    EXPECT_EQ(Text(add->Pg1(), sd.names->group), "STANDARD");
    // The pool list answers a search for nothing with its first entry.
    EXPECT_EQ(add->Pg3()->PickedDest(), "ARCHIVEPOOL");
    srv->clearReceived();
    td.Click(add->GetDlgItem(IDOK));
    td.Pump();
    const auto seq = Seq();
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq[0], (Sent{c.define, 1, false}));
    EXPECT_EQ(seq[1], (Sent{"COMMIT", 2, true}));
    // Only the beginning is compared, since the archive query goes on with its type and the backup
    // query does not.
    EXPECT_EQ(std::get<0>(seq[2]).rfind("Query CO * * * STANDARD", 0), 0u);
    EXPECT_TRUE(Dialogs(sd.dlg).empty());
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

// A missing destination must stop the definition before anything is sent and lead the user to the
// field.
TEST_F(CGTest, AddOnAServerWithoutPoolsAsksForOne) {
  Serve(R"({"exact": "Query StgPool *", "returnCode": 11, "messages": ["KWR2034E QUERY STGPOOL: No match."]},)" +
            std::string(kNameRules) + kAcceptRules,
        false);
  CVrtCGView* v = OpenACG();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, acg::kCmdAdd));
  td.Pump();
  auto* add = LastDialog<CCGAddDlg>(ACGAddDesc().dlg);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Pg3()->Dest()->GetCount(), 0);
  srv->clearReceived();
  ExpectTitled("Add", "required");
  td.Click(add->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_TRUE(Texts().empty());
  // OK was clicked on another page, so the sheet has to turn to the third tab before the
  // destination list can take the focus.
  EXPECT_EQ(add->m_tabCtrl.GetCurSel(), 2);
  EXPECT_TRUE(vrt::TestDriver::Focused(add->Pg3()->Dest()));
  EXPECT_EQ(Dialogs(ACGAddDesc().dlg).size(), 1u);
}

TEST_F(CGTest, AddFromSelectedRowsStartsFromEachModel) {
  // The first model shares the backup values except for its names and versions: no limit on
  // existing versions, and 1 for deleted ones.
  Detail eng = BackupFin();
  eng.domain = "ENG";
  eng.set = "ENGPOL";
  eng.cls = "CLASSA";
  eng.verExists = kNoLimitCell;
  eng.verDeleted = "1";
  Serve(DetailRule(eng) + DetailRule(BackupFin()) + kNameRules + kAcceptRules, true);
  CVrtCGView* v = OpenBCG();
  ASSERT_NE(v, nullptr);
  SelectClasses(v, {"CLASSA", "FINCLASS"});
  ASSERT_TRUE(td.InvokeCommand(frame, bcg::kCmdAdd));
  td.Pump();
  auto adds = Dialogs(BCGAddDesc().dlg);
  // Each selected row gets its own Add sheet, and the document keeps both in m_others so that it
  // can close them later.
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 2u);
  auto* add = dynamic_cast<CCGAddDlg*>(adds.front());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Pg1()->Picked(0), "ENG");
  EXPECT_EQ(add->Pg1()->Picked(2), "CLASSA");
  // The model's No Limit arrives as a checked box with its number field disabled, just as on the
  // Properties sheet.
  EXPECT_EQ(vrt::TestDriver::Checked(add->Pg3()->GetDlgItem(1419)), 1);
  EXPECT_FALSE(On(add->Pg3(), 1417));
  EXPECT_EQ(add->Pg3()->PickedDest(), "BACKUPPOOL");
  // The class chosen in the lists is the one defined; the group is STANDARD.
  ASSERT_TRUE(vrt::drive::ChooseComboText(add->Pg1()->Combo(2), "CLASSB"));
  // Emptying the field drops the model's 1000, and the definition then sends the default:
  // RETOnly=60. The other values still come from the model, such as RETExtra=365.
  add->Pg3()->GetDlgItem(1431)->SetWindowText("");
  srv->clearReceived();
  td.Click(add->GetDlgItem(IDOK));
  td.Pump();
  ASSERT_FALSE(Seq().empty());
  EXPECT_EQ(Seq().front(), (Sent{"Define CO ENG ENGPOL CLASSB STANDARD type=backup  DESTination=BACKUPPOOL "
                                 "MODE=Absolute Serial=DYnamic Frequency=7 VERExists=Nolimit VERDeleted=1 "
                                 "RETExtra=365 RETOnly=60",
                                 1, false}));
  // Closing the window closes the other.
  v->GetParentFrame()->DestroyWindow();
  // The sheet for FINCLASS was never answered; it has to go together with the list it was opened
  // from.
  td.Pump();
  EXPECT_TRUE(Dialogs(BCGAddDesc().dlg).empty());
}

}  // namespace
}  // namespace cgtest
