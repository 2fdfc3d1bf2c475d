// The server export and import dialogs of the server window: the classes
// offered, the commands, the refusals, and the process notice.
#include "tests/kinds_srvprop/srvprop_fixture.h"

namespace srvtest {
namespace {

class SrvExpTest : public SrvPropTest {
 protected:
  void SetUp() override {
    SrvPropTest::SetUp();
    StartAt("2.1");
    if (HasFatalFailure()) return;
    AddRules(R"([{"exact": "Query DevClass Format=GUI",
                  "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 1}],
                            "rows": [["DISK", ""], ["LTOTAPE", "LTO"], ["FILEDEV", "FILE"]]}}])");
    d = Open();
    ASSERT_NE(d, nullptr);
  }
  template <class Dlg>
  Dlg* OpenDlg(UINT cmd, CWnd*& ref) {
    srv->clearReceived();
    EXPECT_TRUE(td.InvokeCommand(d, cmd));
    td.Pump();
    return dynamic_cast<Dlg*>(ref);
  }
  CSEPropDlg* d = nullptr;
};

CVrtSheetPage* PageOf(CVrtSheetDlg* dlg, int i) { return static_cast<CVrtSheetPage*>(dlg->Page(i)); }

TEST_F(SrvExpTest, ExportWithTheDefaultsSendsScratchAndTheClass) {
  auto* e = OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetWindowText(), "Server - Export");
  EXPECT_EQ(ChangeTexts(), std::vector<std::string>{});
  EXPECT_EQ(e->m_classList.GetCount(), 2);  // DISK cannot take an export
  e->m_classList.SetCurSel(e->m_classList.FindStringExact(-1, "LTOTAPE"));
  srv->clearReceived();
  ExpectMsg("61");
  td.Click(e->GetDlgItem(kExpOk));
  td.Pump();
  EXPECT_EQ(Changes(), (std::vector<Cmd>{Cmd{"Export Server FileData=None Preview=No DevClass=LTOTAPE Scratch=Yes ", 1, true}}));
  EXPECT_EQ(d->m_pExportDlg, nullptr);
}

// The volume names take the single quotes the other kinds use (inner
// single quotes doubled) when they hold a blank, "=" or a quote.
TEST_F(SrvExpTest, ExportVolumeNamesGoWholeAndQuotedWhenTheyHoldABlank) {
  struct Case {
    const char* vols;
    const char* sent;
  } cases[] = {
      {"VOL1,VOL2", "Export Server FileData=All Preview=No DevClass=FILEDEV Scratch=No Volumenames=VOL1,VOL2"},
      {"VOL1 VOL2", "Export Server FileData=All Preview=No DevClass=FILEDEV Scratch=No Volumenames='VOL1 VOL2'"},
      {"EXP 1,EXP'2", "Export Server FileData=All Preview=No DevClass=FILEDEV Scratch=No Volumenames='EXP 1,EXP''2'"},
      {"V=1", "Export Server FileData=All Preview=No DevClass=FILEDEV Scratch=No Volumenames='V=1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vols);
    auto* e = OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg);
    ASSERT_NE(e, nullptr);
    td.Click(PageOf(e, 0)->GetDlgItem(3697));
    e->FlipToPage(1);
    td.Click(PageOf(e, 1)->GetDlgItem(kExpScratch));
    e->m_classList.SetCurSel(e->m_classList.FindStringExact(-1, "FILEDEV"));
    td.Paste(PageOf(e, 1)->GetDlgItem(kExpVols), c.vols);
    ExpectMsg("61");
    td.Click(e->GetDlgItem(kExpOk));
    td.Pump();
    ASSERT_EQ(ChangeTexts().size(), 1u);
    EXPECT_EQ(ChangeTexts()[0], c.sent);
  }
}

TEST_F(SrvExpTest, ExportRefusesAMissingClassOrVolumesAndPreviewSendsOnlyTheDataChoice) {
  auto* e = OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg);
  ASSERT_NE(e, nullptr);
  // A refusal: the action that did not succeed heads it.
  ExpectMsg("KWS8000I The export did not succeed.\n\nKWS8052E A required field is empty.");
  td.Click(e->GetDlgItem(kExpOk));
  td.Pump();
  EXPECT_TRUE(ChangeTexts().empty());
  EXPECT_EQ(e->m_tabCtrl.GetCurSel(), 1);

  e->m_classList.SetCurSel(0);
  td.Click(PageOf(e, 1)->GetDlgItem(kExpScratch));
  ExpectMsg("required field");
  td.Click(e->GetDlgItem(kExpOk));
  td.Pump();
  EXPECT_TRUE(ChangeTexts().empty());
  EXPECT_TRUE(vrt::TestDriver::Focused(PageOf(e, 1)->GetDlgItem(kExpVols)));

  td.Click(PageOf(e, 1)->GetDlgItem(kExpPreview));
  EXPECT_FALSE(vrt::TestDriver::Enabled(PageOf(e, 1)->GetDlgItem(kExpClass)));
  ExpectMsg("61");
  td.Click(e->GetDlgItem(kExpOk));
  td.Pump();
  EXPECT_EQ(ChangeTexts(), std::vector<std::string>{"Export Server FileData=None Preview=Yes   "});
}

TEST_F(SrvExpTest, ImportNeedsAClassEvenForAPreviewAndSendsItsChoices) {
  auto* i = OpenDlg<CSEImpDlg>(kCmdImport, d->m_pImportDlg);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->GetWindowText(), "Server - Import");
  i->FlipToPage(1);
  td.Click(PageOf(i, 1)->GetDlgItem(kImpPreview));
  i->FlipToPage(0);
  // A refusal, as the export's: the action that did not succeed heads it.
  std::string caption;
  ExpectMsg("KWS8000I The import did not succeed.\n\nKWS8052E A required field is empty.", IDOK, &caption);
  td.Click(i->GetDlgItem(kImpOk));
  td.Pump();
  EXPECT_TRUE(ChangeTexts().empty());
  EXPECT_EQ(i->m_tabCtrl.GetCurSel(), 1);
  EXPECT_EQ(caption, "Import");

  i->FlipToPage(0);
  td.Click(PageOf(i, 0)->GetDlgItem(3714));
  td.Click(PageOf(i, 0)->GetDlgItem(kImpDates));
  td.Click(PageOf(i, 0)->GetDlgItem(kImpReplace));
  i->m_classList.SetCurSel(i->m_classList.FindStringExact(-1, "LTOTAPE"));
  ExpectMsg("62");
  td.Click(i->GetDlgItem(kImpOk));
  td.Pump();
  EXPECT_EQ(Changes(), (std::vector<Cmd>{Cmd{
                           "Import Server FileData=BackupActive Preview=Yes DevClass=LTOTAPE Dates=Relative  ReplaceDefs=Yes",
                           1, true}}));
}

TEST_F(SrvExpTest, ImportVolumeNamesAreQuotedAsTheExportsAndBlankOnesLeftOut) {
  struct Case {
    const char* vols;
    const char* sent;
  } cases[] = {
      {"VOL1", "Import Server FileData=None Preview=No DevClass=LTOTAPE Dates=Absolute VolumeNames=VOL1 ReplaceDefs=No"},
      {"EXP 1,EXP'2",
       "Import Server FileData=None Preview=No DevClass=LTOTAPE Dates=Absolute VolumeNames='EXP 1,EXP''2' ReplaceDefs=No"},
      {"  ", "Import Server FileData=None Preview=No DevClass=LTOTAPE Dates=Absolute  ReplaceDefs=No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vols);
    auto* i = OpenDlg<CSEImpDlg>(kCmdImport, d->m_pImportDlg);
    ASSERT_NE(i, nullptr);
    i->FlipToPage(1);
    i->m_classList.SetCurSel(i->m_classList.FindStringExact(-1, "LTOTAPE"));
    td.Paste(PageOf(i, 1)->GetDlgItem(kImpVols), c.vols);
    ExpectMsg("62");
    td.Click(i->GetDlgItem(kImpOk));
    td.Pump();
    EXPECT_EQ(Changes(), (std::vector<Cmd>{Cmd{c.sent, 1, true}}));
  }
}

// The device class is what the class box shows: a class typed in full is
// chosen and sent; a name the list lacks and an emptied box are refused
// (the class is required), whatever was chosen before; a key of the closed
// box chooses as a pick does.
// A class refused as missing has its whole text selected in the box:
// what is typed next replaces it.
TEST_F(SrvExpTest, ARefusedClassIsSelectedAndWhatIsTypedReplacesIt) {
  auto* e = OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg);
  ASSERT_NE(e, nullptr);
  e->FlipToPage(1);
  e->m_classList.SetFocus();
  for (char ch : std::string("NEWCLASS")) td.PressKey(static_cast<UINT>(ch), FSHIFT);
  ExpectMsg("required field");
  td.PressKey(VK_RETURN);
  td.Pump();
  EXPECT_TRUE(ChangeTexts().empty());
  ASSERT_TRUE(vrt::TestDriver::Focused(&e->m_classList));
  td.PressKey('Z', FSHIFT);
  EXPECT_EQ(e->m_classList.GetWindowText(), "Z");
  td.Click(e->GetDlgItem(kExpCancel));
  td.Pump();
}

TEST_F(SrvExpTest, TheDeviceClassSentIsTheClassTheBoxShows) {
  struct Case {
    const char* what;
    bool import;
    std::function<void(CComboBox&)> change;
    const char* sent;  // nullptr: refused as missing
  };
  const auto typeOver = [](CComboBox& c, const std::string& text) {
    ASSERT_TRUE(vrt::drive::TypeComboText(&c, text));
  };
  const auto empty = [&](CComboBox& c) { typeOver(c, ""); };
  const char* exported = "Export Server FileData=None Preview=No DevClass=FILEDEV Scratch=Yes ";
  const char* imported = "Import Server FileData=None Preview=No DevClass=FILEDEV Dates=Absolute  ReplaceDefs=No";
  const Case cases[] = {
      {"export: a name in the list", false, [&](CComboBox& c) { typeOver(c, "FILEDEV"); }, exported},
      {"export: a name not in the list", false, [&](CComboBox& c) { typeOver(c, "NEWDEV"); }, nullptr},
      {"export: the box emptied", false, empty, nullptr},
      {"export: Up in the closed box", false, [&](CComboBox& c) { td.PressKey(&c, VK_UP); }, exported},
      {"import: a name in the list", true, [&](CComboBox& c) { typeOver(c, "FILEDEV"); }, imported},
      {"import: a name not in the list", true, [&](CComboBox& c) { typeOver(c, "NEWDEV"); }, nullptr},
      {"import: the box emptied", true, empty, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSEXferDlg* x = c.import ? static_cast<CSEXferDlg*>(OpenDlg<CSEImpDlg>(kCmdImport, d->m_pImportDlg))
                             : static_cast<CSEXferDlg*>(OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg));
    ASSERT_NE(x, nullptr);
    x->FlipToPage(1);
    x->m_classList.SetCurSel(x->m_classList.FindStringExact(-1, "LTOTAPE"));
    c.change(x->m_classList);
    srv->clearReceived();
    ExpectMsg(c.sent == nullptr ? "required field" : c.import ? "62" : "61");
    td.Click(x->GetDlgItem(c.import ? kImpOk : kExpOk));
    td.Pump();
    if (c.sent == nullptr) {
      EXPECT_TRUE(ChangeTexts().empty());
      td.Click(x->GetDlgItem(c.import ? kImpCancel : kExpCancel));
      td.Pump();
    } else {
      EXPECT_EQ(Changes(), (std::vector<Cmd>{Cmd{c.sent, 1, true}}));
    }
  }
}

// Closing either dialog with a change asks whether to discard it, with
// "&Discard" and "&Cancel": Alt+C keeps the dialog and what was typed,
// Alt+D closes it. Without a change it closes at once.
TEST_F(SrvExpTest, ClosingWithAChangeAsksDiscardOrCancel) {
  struct Case {
    const char* name;
    UINT cmd;
    CWnd*& ref;
    int vols;
  } cases[] = {{"export", kCmdExport, d->m_pExportDlg, kExpVols}, {"import", kCmdImport, d->m_pImportDlg, kImpVols}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* x = OpenDlg<CSEXferDlg>(c.cmd, c.ref);
    ASSERT_NE(x, nullptr);
    x->FlipToPage(1);
    CWnd* vols = PageOf(x, 1)->GetDlgItem(c.vols);
    td.Type(vols, "VOL1");
    const auto ask = [&](UINT key) {
      td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [&, key](CDialog& box) {
        EXPECT_NE(vrt::TestDriver::Text(box.GetDlgItem(vrt::kMsgDlgText)).find("have not been applied"),
                  std::string::npos);
        EXPECT_EQ(vrt::TestDriver::Text(box.GetDlgItem(IDOK)), "&Discard");
        EXPECT_EQ(vrt::TestDriver::Text(box.GetDlgItem(IDCANCEL)), "&Cancel");
        td.PressKey(key, FALT);
      });
      td.Close(x);
      td.Pump();
      EXPECT_EQ(td.PendingModals(), 0u);
    };
    ask('C');
    ASSERT_EQ(c.ref, x);
    EXPECT_EQ(vrt::TestDriver::Text(vols), "VOL1");
    ask('D');
    EXPECT_EQ(c.ref, nullptr);
    EXPECT_EQ(Changes(), std::vector<Cmd>{});
    // Unchanged, it closes without a question.
    x = OpenDlg<CSEXferDlg>(c.cmd, c.ref);
    ASSERT_NE(x, nullptr);
    td.Close(x);
    td.Pump();
    EXPECT_EQ(c.ref, nullptr);
  }
}

// The export and import are the server window's own: closing the server
// window asks a changed one first, and what the user answers holds. Cancel
// keeps the dialog and the server window with it, Discard lets both go.
// Closed by the tree (the program ends) or destroyed, the server window
// takes them along and nothing asks.
TEST_F(SrvExpTest, TheServerWindowGoesWithItsDialogsAndAsksOnlyWhatItHonours) {
  const auto openBoth = [&] {
    auto* e = OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg);
    auto* i = OpenDlg<CSEImpDlg>(kCmdImport, d->m_pImportDlg);
    EXPECT_NE(i, nullptr);
    if (e == nullptr) return e;
    e->FlipToPage(1);
    td.Type(PageOf(e, 1)->GetDlgItem(kExpVols), "VOL1");
    return e;
  };
  const auto closeAnswering = [&](UINT key) {
    td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [&, key](CDialog& box) {
      EXPECT_NE(vrt::TestDriver::Text(box.GetDlgItem(vrt::kMsgDlgText)).find("have not been applied"),
                std::string::npos);
      EXPECT_EQ(vrt::TestDriver::Text(box.GetDlgItem(IDCANCEL)), "&Cancel");
      td.PressKey(key, FALT);
    });
    td.Close(d);
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
  };
  auto* e = openBoth();
  ASSERT_NE(e, nullptr);
  closeAnswering('C');
  ASSERT_EQ(tree->m_pSEPropDlg, d);
  EXPECT_EQ(d->m_pExportDlg, e);
  EXPECT_NE(d->m_pImportDlg, nullptr);
  EXPECT_EQ(vrt::TestDriver::Text(PageOf(e, 1)->GetDlgItem(kExpVols)), "VOL1");
  closeAnswering('D');
  EXPECT_EQ(tree->m_pSEPropDlg, nullptr);
  for (CWnd* w : td.TopLevelWindows()) EXPECT_EQ(dynamic_cast<CSEXferDlg*>(w), nullptr);

  struct Way {
    const char* name;
    std::function<void(CSEPropDlg*)> close;
  } ways[] = {{"the tree closes it", [](CSEPropDlg* s) { s->CloseQuietly(); }},
              {"destroyed", [](CSEPropDlg* s) { s->DestroyWindow(); }}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(openBoth(), nullptr);
    w.close(d);
    td.Pump();
    EXPECT_EQ(tree->m_pSEPropDlg, nullptr);
    for (CWnd* t : td.TopLevelWindows()) EXPECT_EQ(dynamic_cast<CSEXferDlg*>(t), nullptr);
  }
}

TEST_F(SrvExpTest, AFailedExportIsShownAndTheDialogStays) {
  AddRules(R"([{"prefix": "Export Server ", "returnCode": 4,
                "messages": [{"number": 2700, "severity": "E", "text": "EXPORT SERVER: No drives."}]}])");
  auto* e = OpenDlg<CSEExpDlg>(kCmdExport, d->m_pExportDlg);
  ASSERT_NE(e, nullptr);
  e->m_classList.SetCurSel(0);
  // The failure's title names the operation; the server's message under it
  // names the object.
  std::string caption;
  ExpectMsg("KWS8000I The export did not succeed.\n\nKWR2700E No drives.", IDOK, &caption);
  td.Click(e->GetDlgItem(kExpOk));
  td.Pump();
  EXPECT_EQ(caption, "Export");
  EXPECT_EQ(d->m_pExportDlg, e);
  // Closing the server window closes its dialogs.
  td.Close(d);
  td.Pump();
  EXPECT_EQ(tree->m_pSEPropDlg, nullptr);
  for (CWnd* w : td.TopLevelWindows()) EXPECT_EQ(dynamic_cast<CSEExpDlg*>(w), nullptr);
}

}  // namespace
}  // namespace srvtest
