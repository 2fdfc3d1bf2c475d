// The volumes window's dialogs against the test server: Delete with and
// without DiscardData, Move Data (return code 21), Audit, the content
// listing file, and Include.
#include <cstdio>
#include <filesystem>

#include "spv_fixture.h"
#include "tests/encodingof.h"

namespace spvtest {
namespace {

using Sents = std::vector<listtest::Sent>;

// Null comes back both when the dialog has no control of that id and when the control is of
// another class, so a caller that uses the result at once relies on the template having a list box
// there.
CListBox* ListBox(CDialog& dlg, int id) { return dynamic_cast<CListBox*>(dlg.GetDlgItem(id)); }

// Runs the same deletion twice, with the DiscardData box left alone and then clicked. Both server
// rules fit OPT1, since "Delete Volume " is a prefix of its command too; only the longer one
// answers with a process, so a message is due for OPT1 and none for the other volume.
TEST_F(SPVTest, DeleteSendsDiscardDataAsCheckedAndReportsProcesses) {
  Serve(Process("Delete Volume OPT1", 71) + R"({"prefix": "Delete Volume ", "returnCode": 0},)");
  for (const bool discard : {false, true}) {
    CVrtSPVView* v = OpenSPV();
    ASSERT_NE(v, nullptr);
    SelectNames(v, {"OPT1", "/stg/vol b.dsm"});
    // The handler is registered before the command is invoked because it has to work while the
    // modal dialog is open. The message expectation is likewise set before the OK click that
    // brings the message up.
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), "Storage Pool Volumes - Delete");
      EXPECT_TRUE(vrt::TestDriver::Visible(dlg.GetDlgItem(1951)));
      EXPECT_EQ(vrt::TestDriver::Checked(dlg.GetDlgItem(1951)), 0);
      if (discard) td.Click(dlg.GetDlgItem(1951));
      // The process of OPT1 is reported under its name.
      ExpectMessage("OPT1");
      td.Click(dlg.GetDlgItem(IDOK));
    });
    // Opening the window has its own volume query. Clearing here, after the opening and the
    // selection, leaves just the deletes and the one refresh to be counted below.
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
    td.Pump();
    // Zero pending shows that the dialog and the message did come up. Without it, a dialog that
    // failed to open would leave the handler's checks unrun and unnoticed.
    EXPECT_EQ(td.PendingModals(), 0u);
    // "Delete Volume ", the name, the discard choice, nothing after it.
    const std::string opt = discard ? "DiscardData=YES" : "DiscardData=NO";
    // The commands are expected in another order than the names were given to SelectNames:
    // "/stg/vol b.dsm" goes first. It is also quoted, having a blank in it, while OPT1 is sent
    // bare.
    EXPECT_EQ(SeqLike("Delete"), (Sents{{"Delete Volume \"/stg/vol b.dsm\" " + opt, 1, true},
                                        {"Delete Volume OPT1 " + opt, 1, true}}));
    EXPECT_EQ(SeqLike("Query Volume").size(), 1u);  // refreshed
    td.Close(v);
    td.Pump();
  }
}

// One dialog is used for two OK clicks inside a single handler: the first has a refusal among its
// three volumes and must leave the dialog open, the second is accepted and ends it.
TEST_F(SPVTest, MoveDataSendsOneCommandPerVolumeAndKeepsTheServersTextOnCode21) {
  const std::string pools = R"({"prefix": "Query StgPool", "table": {"columns": [{"id": 400, "type": 1}],
      "rows": [["COPYPOOL"], ["DISKPOOL"]]}},)";
  // "Move Data " is a prefix of the TAPE02 command as well, so the refusal is given as a longer
  // rule of its own, ahead of the general one that starts process 80.
  Serve(pools + Refuse("Move Data TAPE02", "KWR2233E MOVE DATA: Volume TAPE02 is in use.", 21) +
        Process("Move Data ", 80));
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPE02", "tape01", "OPT1"});
  // First with a target pool: the refused volume keeps the dialog open.
  td.ExpectModal(vrt::ModalMatch::Template(CSPVMoveDlg::IDD), [&](CDialog& dlg) {
    auto* move = dynamic_cast<CSPVMoveDlg*>(&dlg);
    ASSERT_NE(move, nullptr);
    // All three volumes are chosen without a click. The order ignores case: tape01 comes before
    // TAPE02, where a comparison by bytes would put the capitals first.
    EXPECT_EQ(move->ChosenVolumes(), (std::vector<std::string>{"OPT1", "tape01", "TAPE02"}));
    auto* pool = dynamic_cast<CComboBox*>(dlg.GetDlgItem(CSPVMoveDlg::kPool));
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->GetCount(), 2);
    // Index 1 is the second row served, DISKPOOL, which must then show up as Stgpool=DISKPOOL in
    // each of the three commands.
    pool->SetCurSel(1);
    ExpectMessage("OPT1");
    ExpectMessage("tape01");
    // This handler is nested because the refusal's message box opens on top of the Move Data
    // dialog, while that dialog's own handler is still running.
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& msg) {
      const std::string text = vrt::TestDriver::Text(msg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find("Volume TAPE02 is in use."), std::string::npos) << text;
      EXPECT_NE(text.find("KWS5102I Return code 21."), std::string::npos) << text;
      // The message box may show a single button or an OK button; the click goes to the single one
      // if it is visible and to IDOK otherwise.
      td.Click(msg.GetDlgItem(vrt::TestDriver::Visible(msg.GetDlgItem(vrt::kMsgDlgSingle)) ? vrt::kMsgDlgSingle
                                                                                            : IDOK));
    });
    srv->clearReceived();
    td.Click(dlg.GetDlgItem(IDOK));
    td.Pump();
    // The handle is tested first, so visibility is asked only of a window that still exists.
    EXPECT_TRUE(dlg.GetSafeHwnd() != nullptr && vrt::TestDriver::Visible(&dlg));
    EXPECT_EQ(SeqLike("Move"), (Sents{{"Move Data OPT1 Stgpool=DISKPOOL", 1, true},
                                      {"Move Data tape01 Stgpool=DISKPOOL", 1, true},
                                      {"Move Data TAPE02 Stgpool=DISKPOOL", 1, true}}));
    // Then only one volume, no target pool: accepted, the dialog ends.
    ListBox(dlg, CSPVMoveDlg::kList)->SetSel(-1, FALSE);
    // Index -1 with FALSE has just cleared the whole selection, so row 0, which is OPT1, is now
    // the only one chosen.
    ListBox(dlg, CSPVMoveDlg::kList)->SetSel(0, TRUE);
    // Index -1 leaves the pool box without a choice, and the command must then carry no Stgpool at
    // all, not an empty one.
    pool->SetCurSel(-1);
    ExpectMessage("OPT1");
    srv->clearReceived();
    td.Click(dlg.GetDlgItem(IDOK));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdMove));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The log was cleared between the two OK clicks, so this sees the second round alone: one
  // command, with nothing after the volume name.
  EXPECT_EQ(SeqLike("Move"), (Sents{{"Move Data OPT1", 1, true}}));
}

// Opens the Audit dialog twice on the same two volumes, once with its default settings and once
// with each of them changed, and compares the full option text sent for both volumes.
TEST_F(SPVTest, AuditSendsItsOptionsForEachVolume) {
  Serve(R"({"prefix": "Audit Volume ", "returnCode": 0},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPE02", "/stg/vol b.dsm"});
  // The flags are the wanted state of the controls, not the words sent. Spanning works the other
  // way round from its option: checked gives SkipPartial=No, unchecked gives SkipPartial=Yes.
  struct Case {
    bool fix, spanning, summary;
    const char* options;
  };
  // The blank at the end of each option text is part of what is compared. The first case touches
  // no control, so it pins the text the defaults give.
  const Case cases[] = {
      {false, true, false, "Fix=No SkipPartial=No Quiet=No "},
      {true, false, true, "Fix=Yes SkipPartial=Yes Quiet=Yes "},
  };
  for (const Case& c : cases) {
    td.ExpectModal(vrt::ModalMatch::Template(CSPVAuditDlg::IDD), [&](CDialog& dlg) {
      // The clicks below toggle from these defaults, so they are checked first: were Spanning to
      // open unchecked, the click for the second case would turn it on instead of off.
      EXPECT_EQ(vrt::TestDriver::Checked(dlg.GetDlgItem(CSPVAuditDlg::kFix)), 0);
      EXPECT_EQ(vrt::TestDriver::Checked(dlg.GetDlgItem(CSPVAuditDlg::kSpanning)), 1);
      EXPECT_EQ(vrt::TestDriver::Checked(dlg.GetDlgItem(CSPVAuditDlg::kEach)), 1);
      if (c.fix) td.Click(dlg.GetDlgItem(CSPVAuditDlg::kFix));
      if (!c.spanning) td.Click(dlg.GetDlgItem(CSPVAuditDlg::kSpanning));
      if (c.summary) td.Click(dlg.GetDlgItem(CSPVAuditDlg::kSummary));
      td.Click(dlg.GetDlgItem(IDOK));
    });
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdAudit));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(SeqLike("Audit"), (Sents{{"Audit Volume \"/stg/vol b.dsm\" " + std::string(c.options), 1, true},
                                       {"Audit Volume TAPE02 " + std::string(c.options), 1, true}}));
  }
}

// The volume lists of Move Data, Audit and List Volume Content open with
// every volume chosen; a click chooses one alone, Ctrl+Down and
// Ctrl+Space add another, and only the chosen ones are handled.
TEST_F(SPVTest, VolumeListsChooseAsExtendedLists) {
  // Just the pool list and Audit Volume get rules here, because Move Data and the content listing
  // are cancelled and send no command of their own.
  Serve(R"({"prefix": "Query StgPool", "table": {"columns": [{"id": 400, "type": 1}], "rows": [["DISKPOOL"]]}},)"
        R"({"prefix": "Audit Volume ", "returnCode": 0},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPE02", "tape01", "OPT1"});
  struct Case {
    UINT command, dialog;
    int list;
  };
  const Case cases[] = {{kCmdMove, CSPVMoveDlg::IDD, CSPVMoveDlg::kList},
                        {kCmdAudit, CSPVAuditDlg::IDD, CSPVAuditDlg::kList},
                        {kCmdList, CSPVListDlg::IDD, CSPVListDlg::kList}};
  // Cleared once before the loop and not in each pass, so the check at the end covers what all
  // three dialogs sent together.
  srv->clearReceived();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    td.ExpectModal(vrt::ModalMatch::Template(c.dialog), [&](CDialog& dlg) {
      CListBox* box = ListBox(dlg, c.list);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetSelItems(), (std::vector<int>{0, 1, 2}));
      // The point (10, 5) falls in the first row, as the selection {0} after it shows; the two
      // other rows lose their choice.
      td.ClickAt(box, 10, 5);
      EXPECT_EQ(box->GetSelItems(), std::vector<int>{0});
      // Ctrl+Down moves the focus and leaves the selection alone: from row 0 to 1, then to 2.
      // Ctrl+Space then adds row 2, which gives {0, 2} with row 1 passed over.
      td.PressKey(VK_DOWN, FCONTROL);
      td.PressKey(VK_DOWN, FCONTROL);
      td.PressKey(VK_SPACE, FCONTROL);
      EXPECT_EQ(box->GetSelItems(), (std::vector<int>{0, 2}));
      // Only Audit is carried through; the two others are cancelled once their lists have been
      // checked.
      td.Click(dlg.GetDlgItem(c.command == kCmdAudit ? IDOK : IDCANCEL));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, c.command));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
  }
  // Rows 0 and 2 are OPT1 and TAPE02. tape01, the row passed over with Ctrl+Down, must get no
  // command.
  EXPECT_EQ(SeqLike("Audit"), (Sents{{"Audit Volume OPT1 Fix=No SkipPartial=No Quiet=No ", 1, true},
                                     {"Audit Volume TAPE02 Fix=No SkipPartial=No Quiet=No ", 1, true}}));
}

// Compares the whole listing file byte by byte for three choices of range. One volume has content
// and the other is refused with code 11, so the file must hold a section for both while the dialog
// stays open over the refusal.
TEST_F(SPVTest, ContentListingFileForAllFirstAndLast) {
  // The rows carry the awkward values on purpose: a percent sign, which must reach the file as it
  // is, a number already grouped with a comma, and a null in place of a file name.
  const std::string rows = R"({"columns": [{"id": 700, "type": 1}, {"id": 536, "type": 1}, {"id": 200, "type": 1},
      {"id": 960, "type": 1}, {"id": 961, "type": 1}, {"id": 962, "type": 1}, {"id": 963, "type": 1}],
      "rows": [["NODEA", "Bkup", "/home", "/docs/100% done.txt", "1,024", "1/1", "No"],
               ["NODEB", "Arch", "/", null, "12", "1/2", "Yes"]]})";
  Serve(R"({"prefix": "Query Content OPT1", "table": )" + rows + "}," +
        Refuse("Query Content TAPE02", "KWR2034E QUERY CONTENT: No match found.", 11));
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPE02", "OPT1"});
  const std::string path = PrintPath("spvcontent");
  const std::string header =
      "Node Name*File Type*File Space Name*Client Name of File*Size of Stored File*"
      "Part of File Stored on this Volume/Total Parts*Cached Copy";
  // Builds one volume's part of the expected file. Each underline is as long as the text above it:
  // "List Volume Content to File - OPT1" has 34 characters and gets 34 dashes, the one for TAPE02
  // gets 36. The body follows directly, and may be empty.
  const auto section = [&](const std::string& volume, const std::string& body) {
    const std::string title = "List Volume Content to File - " + volume;
    return "\n" + title + "\n" + std::string(title.size(), '-') + "\n" + header + "\n" +
           std::string(header.size(), '-') + "\n" + body;
  };
  // Every field is followed by a tab, the last one too, so each row ends in a tab and a newline.
  // The null file name leaves an empty field, seen as two tabs in a row after "/". The header
  // keeps its asterisks and is not split into tabs.
  const std::string opt1Rows =
      "NODEA\tBkup\t/home\t/docs/100% done.txt\t1,024\t1/1\tNo\t\n"
      "NODEB\tArch\t/\t\t12\t1/2\tYes\t\n";
  struct Case {
    int radio;
    const char* count;
    bool append;
    const char* option;
  };
  // The same typed 5 is sent as Count=5 for the first files and as Count=-5 for the last ones; for
  // all files the option is left out. Append is on in the middle case only, so both ways of
  // opening the file are covered.
  const Case cases[] = {
      {CSPVListDlg::kAll, nullptr, false, ""},
      {CSPVListDlg::kFirst, "5", true, " Count=5"},
      {CSPVListDlg::kLast, "5", false, " Count=-5"},
  };
  for (const Case& c : cases) {
    // Each pass starts without a file, so what is read afterwards was written in this pass. It
    // also means that the append case adds to a file that does not exist yet.
    std::remove(path.c_str());
    td.ExpectModal(vrt::ModalMatch::Template(CSPVListDlg::IDD), [&](CDialog& dlg) {
      td.Paste(dlg.GetDlgItem(CSPVListDlg::kFile), path);
      td.Paste(dlg.GetDlgItem(CSPVListDlg::kFilespace), "/my files");
      // A click toggles the box, so it is made only when the state differs from the wanted one.
      // The pass thus works whatever state the dialog opens in.
      if (vrt::TestDriver::Checked(dlg.GetDlgItem(CSPVListDlg::kAppend)) != (c.append ? 1 : 0)) {
        td.Click(dlg.GetDlgItem(CSPVListDlg::kAppend));
      }
      td.Click(dlg.GetDlgItem(c.radio));
      // Each of the two count choices has its own edit box, so the number has to go into the one
      // beside the chosen radio button.
      if (c.count != nullptr) td.Paste(dlg.GetDlgItem(c.radio == CSPVListDlg::kFirst ? CSPVListDlg::kFirstCount
                                                                                       : CSPVListDlg::kLastCount),
                                       c.count);
      auto* type = dynamic_cast<CComboBox*>(dlg.GetDlgItem(CSPVListDlg::kType));
      ASSERT_NE(type, nullptr);
      type->SetCurSel(type->FindStringExact(-1, "Backup"));
      // The volume without content is reported; the dialog stays open.
      ExpectMessage("No match found");
      srv->clearReceived();
      td.Click(dlg.GetDlgItem(IDOK));
      td.Pump();
      EXPECT_EQ(SeqLike("Query Content"),
                (Sents{{"Query Content OPT1" + std::string(c.option) + " Filespace=\"/my files\" Type=Backup "
                        "Format=Detailed", 1, true},
                       {"Query Content TAPE02" + std::string(c.option) + " Filespace=\"/my files\" Type=Backup "
                        "Format=Detailed", 1, true}}));
      // The refusal of TAPE02 has kept the dialog open, so it has to be cancelled for the command
      // below to return.
      td.Click(dlg.GetDlgItem(IDCANCEL));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdList));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // With append on, the text begins with an empty line and a rule of 80 equals signs, even in a
    // new file. TAPE02 still gets its title and header, with no rows beneath.
    const std::string expected = (c.append ? "\n" + std::string(80, '=') + "\n" : std::string()) +
                                 section("OPT1", opt1Rows) + section("TAPE02", "");
    EXPECT_EQ(ReadFile(path), expected) << c.option;
  }
  std::remove(path.c_str());
}

// The listing file named with letters beyond ASCII, in a folder named so,
// is the file the system knows by that name in the locale's character set.
TEST_F(SPVTest, ContentListingFileIsTheOneItsNameNamesInTheLocalesEncoding) {
  Serve(R"({"prefix": "Query Content OPT1", "table": {"columns": [{"id": 700, "type": 1}], "rows": [["NODEA"]]}},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"OPT1"});
  const std::string dir = PrintPath("spvcontent-dir");
  // The typed name has one byte for each accented letter. The literal is split after \xFC because
  // a hex escape takes in every hex digit that follows, and the "be" of "bersicht" would count as
  // two more; the "n" after \xE4 ends that escape by itself.
  const std::string typed = dir + "/inhalt-\xFC" "bersicht/b\xE4nder.txt";
  // What the system should see for the same typed name: in UTF-8 the byte FC becomes the pair C3
  // BC and E4 becomes C3 A4, while under ISO-8859-1 and C the bytes stay as typed.
  const struct {
    const char* locale;
    std::string folder, file;
  } cases[] = {
      {"de_DE.UTF-8", "/inhalt-\xC3\xBC" "bersicht", "/b\xC3\xA4nder.txt"},
      {"de_DE.ISO-8859-1", "/inhalt-\xFC" "bersicht", "/b\xE4nder.txt"},
      {"C", "/inhalt-\xFC" "bersicht", "/b\xE4nder.txt"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that it lives for the whole pass: the dialog's writing of the
    // file happens while this locale is in force.
    EncodingOf locale(c.locale);
    // The folder is made under the name the system should know. A listing written under a wrongly
    // converted name would miss it, and the read below would not find the file.
    std::filesystem::create_directories(dir + c.folder);
    td.ExpectModal(vrt::ModalMatch::Template(CSPVListDlg::IDD), [&](CDialog& dlg) {
      td.Paste(dlg.GetDlgItem(CSPVListDlg::kFile), typed);
      td.Click(dlg.GetDlgItem(IDOK));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdList));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    // Searching backwards from position 0 can match only at the start, so this compares just the
    // beginning of the file. The rule of equals signs is expected although the append box was not
    // touched: the dialog opens with it checked.
    EXPECT_EQ(ReadFile(dir + c.folder + c.file).rfind("\n" + std::string(80, '=') + "\n\nList Volume Content to File - OPT1\n", 0),
              0u)
        << c.locale;
    // The last two cases name the very same file, so one left over from ISO-8859-1 could satisfy
    // the check for C even if nothing had been written.
    std::filesystem::remove_all(dir);
  }
}

// A name the locale's character set cannot write is refused as such, and
// no file is made.
TEST_F(SPVTest, ContentListingNameTheSystemCannotWriteIsRefused) {
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"OPT1"});
  const std::string dir = PrintPath("spvcontent-euro");
  std::filesystem::create_directories(dir);
  // Byte 80 is the euro sign in the Windows Western character set, and ISO-8859-1 has no euro, so
  // the name typed below has no form in this locale.
  EncodingOf latin1("de_DE.ISO-8859-1");
  td.ExpectModal(vrt::ModalMatch::Template(CSPVListDlg::IDD), [&](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(CSPVListDlg::kFile), dir + "/Preis-\x80.txt");
    ExpectMessage("file names on this system cannot have", IDCANCEL);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdList));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The folder was made empty just for this test, so a file under any name, even a changed one,
  // would show here.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

// Makes the query too long by way of the file space name and checks that it is neither sent nor
// cut to fit, and that the listing file is not created.
TEST_F(SPVTest, ContentQueryOverTheLengthLimitIsRefusedWhole) {
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"OPT1"});
  const std::string path = PrintPath("spvlong");
  td.ExpectModal(vrt::ModalMatch::Template(CSPVListDlg::IDD), [&](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(CSPVListDlg::kFile), path);
    // "Query Content OPT1" alone has 18 characters; with 1490 more the text is at least 1508 long,
    // over the limit of 1500 before the keywords are even counted.
    td.Paste(dlg.GetDlgItem(CSPVListDlg::kFilespace), std::string(1490, 'f'));
    ExpectMessage("longer than the 1500 characters");
    srv->clearReceived();
    td.Click(dlg.GetDlgItem(IDOK));
    td.Pump();
    EXPECT_TRUE(SeqLike("Query Content").empty());
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdList));
  td.Pump();
  // The file must not exist afterwards, so the length has to be found out before the listing file
  // is opened for writing.
  EXPECT_FALSE(std::ifstream(path).good());
}

// The pool and device class patterns are what their boxes show: a name
// typed over the one shown, in the list or not, is stored and queried; an
// emptied pool box is refused, an emptied class box stands for every class.
TEST_F(SPVTest, IncludeTakesThePoolAndClassTypedInTheirBoxes) {
  Serve(R"({"prefix": "Query StgPool", "table": {"columns": [{"id": 400, "type": 1}], "rows": [["TAPEPOOL"], ["DISKPOOL"]]}},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  // Include is not modal: the command returns with the dialog open, and the document holds the
  // pointer to it. That is why no handler is registered and the test works on the dialog directly.
  auto* inc = dynamic_cast<CSPVIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  auto* pools = dynamic_cast<CComboBox*>(inc->GetDlgItem(CSPVIncludeDlg::kComboPool));
  auto* classes = dynamic_cast<CComboBox*>(inc->GetDlgItem(CSPVIncludeDlg::kComboDevClass));
  ASSERT_NE(pools, nullptr);
  ASSERT_NE(classes, nullptr);
  ASSERT_GT(classes->GetCount(), 0);
  // Taken from the box itself, so the case of a class that is in the list does not depend on which
  // classes the server answers with.
  const std::string firstClass = classes->GetLBText(0);
  struct Case {
    std::string pool, devClass;
    std::string query;  // the pool and class part of the volume query; empty: refused
  };
  // In turn: both names outside the lists, both in them, the class emptied, and the pool emptied.
  // The third must query DEVclass=*, the fourth must query nothing.
  const Case cases[] = {
      {"NEWPOOL", "NEWCLASS", "STGpool=NEWPOOL DEVclass=NEWCLASS "},
      {"DISKPOOL", firstClass, "STGpool=DISKPOOL DEVclass=" + firstClass + " "},
      {"DISKPOOL", "", "STGpool=DISKPOOL DEVclass=* "},
      {"", "NEWCLASS", ""},
  };
  // An ASSERT in here leaves only the lambda, and the test goes on after it. The second check
  // makes sure that the box shows exactly the typed text and has not completed it from its list.
  const auto typeOver = [](CComboBox* c, const std::string& text) {
    ASSERT_TRUE(vrt::drive::TypeComboText(c, text));
    EXPECT_EQ(c->GetWindowText(), text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool + "/" + c.devClass);
    // Each box shows a chosen entry before the typing.
    ASSERT_TRUE(vrt::drive::ChooseComboText(pools, "TAPEPOOL"));
    // The last class is chosen, so in the case that types the first one the box changes to another
    // entry if there is more than one.
    ASSERT_TRUE(vrt::drive::ChooseComboEntry(classes, classes->GetCount() - 1));
    typeOver(pools, c.pool);
    typeOver(classes, c.devClass);
    srv->clearReceived();
    if (c.query.empty()) ExpectTitled("Include Criteria", "required field is empty");
    td.Click(inc->GetDlgItem(CSPVIncludeDlg::kApply));
    td.Pump();
    // A refused Apply must not reach the server. The checks of the stored criteria belong to the
    // accepted cases, so this case leaves the pass here.
    if (c.query.empty()) {
      EXPECT_TRUE(SeqLike("Query Volume").empty());
      continue;
    }
    ASSERT_FALSE(SeqLike("Query Volume").empty());
    // The latest volume query is the one that Apply caused; its first element is the command text.
    const std::string sent = std::get<0>(SeqLike("Query Volume").back());
    EXPECT_NE(sent.find(c.query), std::string::npos) << sent;
    EXPECT_EQ(Remembered(kCritPool), c.pool);
    // An emptied class is stored as "*", the same pattern that is sent, and not as an empty text.
    EXPECT_EQ(Remembered(kCritDevClass), c.devClass.empty() ? "*" : c.devClass);
  }
  td.Click(inc->GetDlgItem(IDCANCEL));
  td.Pump();
}

TEST_F(SPVTest, IncludeWritesTheChosenAccessAndStatusLists) {
  Serve(R"({"prefix": "Query StgPool", "table": {"columns": [{"id": 400, "type": 1}], "rows": [["TAPEPOOL"], ["DISKPOOL"]]}},)");
  // Stored before the dialog is opened, because the dialog takes its first selection from these
  // criteria; the check for rows 1 and 3 relies on it.
  RegWriteCriteria(kCritAccess, "ReadOnly,Offsite");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  auto* inc = dynamic_cast<CSPVIncludeDlg*>(v->GetListDoc()->m_pIncludeDlg);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(inc->GetWindowText(), "Storage Pool Volumes - Include");
  auto* pools = dynamic_cast<CComboBox*>(inc->GetDlgItem(CSPVIncludeDlg::kComboPool));
  ASSERT_NE(pools, nullptr);
  EXPECT_EQ(pools->GetCount(), 2);
  auto* classes = dynamic_cast<CComboBox*>(inc->GetDlgItem(CSPVIncludeDlg::kComboDevClass));
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes->GetCount(), 3);
  CListBox* access = dynamic_cast<CListBox*>(inc->GetDlgItem(CSPVIncludeDlg::kAccessList));
  CListBox* status = dynamic_cast<CListBox*>(inc->GetDlgItem(CSPVIncludeDlg::kStatusList));
  ASSERT_NE(access, nullptr);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(access->GetSelItems(), (std::vector<int>{1, 3}));  // reopened as stored
  status->SetSel(-1, TRUE);                                    // all: "*"
  // Chosen as in any extended list: a click chooses ReadWrite alone, Down
  // ReadOnly alone, Ctrl+Down twice and Ctrl+Space add Offsite,
  // Ctrl+Shift+Down adds Destroyed.
  td.ClickAt(access, 10, 5);
  EXPECT_EQ(access->GetSelItems(), std::vector<int>{0});
  // From row 0: Down gives {1}, two Ctrl+Down move the focus over 2 to 3, Ctrl+Space makes it {1,
  // 3}. Shift then extends from row 3 to 4, and Ctrl held with it keeps row 1, which Shift alone
  // would drop.
  td.PressKey(VK_DOWN);
  td.PressKey(VK_DOWN, FCONTROL);
  td.PressKey(VK_DOWN, FCONTROL);
  td.PressKey(VK_SPACE, FCONTROL);
  td.PressKey(VK_DOWN, FCONTROL | FSHIFT);
  EXPECT_EQ(access->GetSelItems(), (std::vector<int>{1, 3, 4}));
  // An empty pool name is refused first; nothing is written.
  inc->SetDlgItemText(CSPVIncludeDlg::kComboPool, "");
  // The volume name is emptied too, yet one message is expected: Apply stops at the first empty
  // field and does not report both.
  inc->SetDlgItemText(CSPVIncludeDlg::kEditVolume, "");
  ExpectTitled("Include Criteria", "required field is empty");
  td.Click(inc->GetDlgItem(CSPVIncludeDlg::kApply));
  td.Pump();
  // The list now has three rows chosen, so an unchanged stored value shows that the refusal came
  // before any writing.
  EXPECT_EQ(Remembered(kCritAccess), "ReadOnly,Offsite");
  // A pattern such as TAPE* is not an entry of the box; it is accepted as typed and sent
  // unchanged.
  inc->SetDlgItemText(CSPVIncludeDlg::kComboPool, "TAPE*");
  inc->SetDlgItemText(CSPVIncludeDlg::kEditVolume, "*");
  inc->SetDlgItemText(CSPVIncludeDlg::kComboDevClass, "");
  srv->clearReceived();
  td.Click(inc->GetDlgItem(CSPVIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Remembered(kCritAccess), "ReadOnly,Offsite,Destroyed");
  // With every status row chosen the stored text is "*" and not a list of all the names, whereas
  // access, chosen in part, is stored name by name with commas.
  EXPECT_EQ(Remembered(kCritStatus), "*");
  EXPECT_EQ(Remembered(kCritDevClass), "*");
  EXPECT_EQ(vrt::TestDriver::Text(inc->GetDlgItem(CSPVIncludeDlg::kComboDevClass)), "*");
  ASSERT_FALSE(SeqLike("Query Volume").empty());
  EXPECT_NE(std::get<0>(SeqLike("Query Volume").back()).find("STGpool=TAPE* DEVclass=* Access=ReadOnly,Offsite,Destroyed"),
            std::string::npos);
  td.Click(inc->GetDlgItem(IDCANCEL));
  td.Pump();
  // Closing the dialog must also reset the document's pointer, or it would be left pointing to a
  // window that is gone.
  EXPECT_EQ(v->GetListDoc()->m_pIncludeDlg, nullptr);
}

}  // namespace
}  // namespace spvtest

namespace spvtest {
namespace {

// Opens one Restore dialog for each chosen volume, completes just one, and follows the document's
// count of open dialogs from two to one. The other is left open on purpose, to see it go when the
// list window closes.
TEST_F(SPVTest, RestoreSendsOneCommandPerVolumeAndReportsItsProcess) {
  Serve(R"({"prefix": "Query StgPool * Pooltype=Primary", "table": {"columns": [{"id": 400, "type": 1}],
             "rows": [["DISKPOOL"], ["TAPEPOOL"]]}},
           {"prefix": "Query StgPool * Pooltype=Copy", "table": {"columns": [{"id": 400, "type": 1}],
             "rows": [["COPYPOOL"]]}},)" +
        Process("Restore Volume ", 90));
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPE02", "/stg/vol b.dsm"});
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRestore));
  td.Pump();
  // These dialogs are not modal either, so both are open at once and are looked up by their
  // template id after the command has returned.
  auto dlgs = Dialogs(vrt::pool::rsids::kDlg);
  ASSERT_EQ(dlgs.size(), 2u);
  auto* d = dynamic_cast<CSPVRestoreDlg*>(dlgs.front());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "/stg/vol b.dsm - Restore");
  EXPECT_EQ(vrt::TestDriver::Text(d->GetDlgItem(vrt::pool::rsids::kNameLabel)), "Volume");
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 2u);
  auto* copy = dynamic_cast<CComboBox*>(d->GetDlgItem(vrt::pool::rsids::kCopyPool));
  ASSERT_NE(copy, nullptr);
  copy->SetCurSel(0);
  // An empty maximum counts as 1.
  d->SetDlgItemText(vrt::pool::rsids::kProc, "");
  ExpectTitled("Restore Volume", "/stg/vol b.dsm");
  srv->clearReceived();
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The two blanks before MaxProcess are part of the command and must be kept in the comparison.
  // Only the volume of this dialog is sent, although two were chosen in the list.
  EXPECT_EQ(SeqLike("Restore"),
            (Sents{{"Restore Volume \"/stg/vol b.dsm\" CopyStgPool=COPYPOOL  MaxProcess=1 Preview=No", 1, true}}));
  EXPECT_EQ(Dialogs(vrt::pool::rsids::kDlg).size(), 1u);
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 1u);
  // Below level 2.1 there is no Restore in the menu.
  RelogonAtLevel({2, 0, 0, 0});
  // The second Restore dialog is still open here; closing the list window has to take it along,
  // which the next check confirms.
  td.Close(v);
  td.Pump();
  EXPECT_TRUE(Dialogs(vrt::pool::rsids::kDlg).empty());
  ASSERT_NE(OpenSPV(), nullptr);
  // -1 means that the menu has no such item at all, as opposed to one that is there but disabled.
  EXPECT_EQ(MenuEnabled(kCmdRestore), -1);
}

}  // namespace
}  // namespace spvtest

namespace spvtest {
namespace {

// The pools and the device class of each.
const char* kAddRules = R"(
    {"exact": "Query StgPool DISKPOOL ", "table": {"columns": [{"id": 406, "type": 1}], "rows": [["DISK"]]}},
    {"exact": "Query StgPool TAPEPOOL ", "table": {"columns": [{"id": 406, "type": 1}], "rows": [["LTO"]]}},
    {"exact": "Query StgPool  ", "table": {"columns": [{"id": 400, "type": 1}], "rows": [["TAPEPOOL"], ["DISKPOOL"]]}},
    {"prefix": "Define Volume ", "returnCode": 0},)";

// Goes through the Add Volume dialog four times with no volume selected in the list: two entries
// are refused for a missing field, one volume is defined in a disk pool and one in a tape pool.
// The pool's device class decides whether Offsite and the location can be used.
TEST_F(SPVTest, AddDefinesAVolumeByThePoolsKind) {
  Serve(kAddRules);
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* pool;  // null: none chosen
    const char* volume;
    int access;        // button index
    const char* command;  // null: refused, nothing sent
  };
  // The access index counts from the ReadWrite button, so 1 is ReadOnly and 3 is Offsite. The disk
  // command ends in a blank where the location would follow; the tape one quotes "Shelf 3" because
  // of its blank.
  const Case cases[] = {
      {nullptr, "V1", 0, nullptr},
      {"TAPEPOOL", "", 0, nullptr},
      // A location typed for a disk pool is not sent, nor can Offsite be chosen.
      {"DISKPOOL", "/stg/new.dsm", 1, "Define Volume DISKPOOL /stg/new.dsm Access=ReadOnly "},
      {"TAPEPOOL", "TAPE09", 3, "Define Volume TAPEPOOL TAPE09 Access=Offsite Location=\"Shelf 3\""},
  };
  for (const Case& c : cases) {
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdAdd));
    td.Pump();
    auto dlgs = Dialogs(CSPVAddDlg::IDD);
    ASSERT_EQ(dlgs.size(), 1u);
    auto* d = dynamic_cast<CSPVAddDlg*>(dlgs.front());
    ASSERT_NE(d, nullptr);
    // Every pool: the template with both parameters left out.
    EXPECT_EQ(SeqLike("Query StgPool"), (Sents{{"Query StgPool  ", 1, true}}));
    EXPECT_EQ(d->GetWindowText(), "Add Volume");
    EXPECT_EQ(vrt::TestDriver::Checked(d->GetDlgItem(CSPVAddDlg::kReadWrite)), 1);
    auto* pools = dynamic_cast<CComboBox*>(d->GetDlgItem(CSPVAddDlg::kPool));
    ASSERT_NE(pools, nullptr);
    if (c.pool != nullptr) {
      pools->SelectString(-1, c.pool);
      // Choosing an entry from code does not send the notice that a user's choice does, so the
      // query for the pool's device class is started by hand. Without it the Offsite button and
      // the location would not follow the pool.
      d->QueryStgPool();
      const bool tape = std::string(c.pool) == "TAPEPOOL";
      EXPECT_EQ(vrt::TestDriver::Enabled(d->GetDlgItem(CSPVAddDlg::kOffsite)), tape);
      EXPECT_EQ(vrt::TestDriver::Enabled(d->GetDlgItem(CSPVAddDlg::kLocation)), tape);
    }
    d->SetDlgItemText(CSPVAddDlg::kVolume, c.volume);
    // The location is filled in for every case, the disk pool included, so that its absence from
    // the disk command is the dialog's doing and not that of an empty box.
    d->SetDlgItemText(CSPVAddDlg::kLocation, "Shelf 3");
    d->CheckRadioButton(CSPVAddDlg::kReadWrite, CSPVAddDlg::kOffsite, CSPVAddDlg::kReadWrite + c.access);
    if (c.command == nullptr) ExpectTitled("Add", "required field is empty");
    // Cleared a second time, to drop the pool queries made by the opening and by the choice of a
    // pool.
    srv->clearReceived();
    td.Click(d->GetDlgItem(IDOK));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    if (c.command == nullptr) {
      EXPECT_TRUE(SeqLike("Define").empty());
      // The focus must land on the field that was missing: the pool box when no pool was chosen,
      // the volume box when the name was empty.
      EXPECT_TRUE(vrt::TestDriver::Focused(d->GetDlgItem(c.pool == nullptr ? CSPVAddDlg::kPool : CSPVAddDlg::kVolume)));
      td.Click(d->GetDlgItem(IDCANCEL));
      td.Pump();
    } else {
      EXPECT_EQ(SeqLike("Define"), (Sents{{c.command, 1, true}}));
      EXPECT_EQ(SeqLike("Query Volume").size(), 1u);  // the list refreshed
    }
    EXPECT_TRUE(Dialogs(CSPVAddDlg::IDD).empty());
    // Whether ended by OK or by Cancel, the dialog must also leave the document's list, so the
    // next pass starts with none open.
    EXPECT_TRUE(v->GetListDoc()->m_others.empty());
  }
}

// With volumes selected, the same Add command opens one dialog for each and fills it from a query
// of that volume. TAPE02 answers with a full row; OPT1 answers with three columns only, so the
// fields it lacks must not stop the filling.
TEST_F(SPVTest, AddUsingModelsFillsFromEachSelectedVolume) {
  Serve(std::string(kAddRules) + R"({"prefix": "Query Volume TAPE02 ", "table": {"columns": [
      {"id": 417, "type": 1}, {"id": 400, "type": 1}, {"id": 406, "type": 1}, {"id": 427, "type": 1},
      {"id": 1, "type": 1}, {"id": 419, "type": 1}, {"id": 451, "type": 2}, {"id": 404, "type": 1},
      {"id": 446, "type": 2}, {"id": 436, "type": 1}, {"id": 420, "type": 1}, {"id": 452, "type": 2},
      {"id": 437, "type": 1}, {"id": 453, "type": 2}, {"id": 438, "type": 2}, {"id": 439, "type": 2},
      {"id": 440, "type": 2}, {"id": 441, "type": 12}, {"id": 442, "type": 12}, {"id": 443, "type": 2},
      {"id": 444, "type": 2}, {"id": 422, "type": 1}, {"id": 423, "type": 12}, {"id": 464, "type": 1}],
      "rows": [["TAPE02", "TAPEPOOL", "LTO", "512.0", "50.0", "Filling", 1, "ReadOnly", 1, "12.5", "No", 0, "No", 0,
                2, 7, 1, null, null, 3, 1, "ADMIN", null, "Vault A"]]}},
    {"prefix": "Query Volume OPT1 ", "table": {"columns": [{"id": 417, "type": 1}, {"id": 400, "type": 1},
      {"id": 446, "type": 2}], "rows": [["OPT1", "DISKPOOL", 4]]}},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPE02", "OPT1"});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAdd));
  td.Pump();
  auto dlgs = Dialogs(CSPVAddDlg::IDD);
  ASSERT_EQ(dlgs.size(), 2u);
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 2u);
  // The dialogs are told apart by the volume they show and not by their place in the list, so the
  // check does not depend on the order in which they were opened.
  for (CWnd* w : dlgs) {
    auto* d = dynamic_cast<CSPVAddDlg*>(w);
    ASSERT_NE(d, nullptr);
    const std::string volume = vrt::TestDriver::Text(d->GetDlgItem(CSPVAddDlg::kVolume));
    const std::string pool = d->Chosen(CSPVAddDlg::kPool);
    if (volume == "TAPE02") {
      EXPECT_EQ(pool, "TAPEPOOL");
      EXPECT_EQ(vrt::TestDriver::Checked(d->GetDlgItem(3893)), 1);
      EXPECT_EQ(vrt::TestDriver::Text(d->GetDlgItem(CSPVAddDlg::kLocation)), "Vault A");
    } else {
      // A destroyed model checks no button.
      EXPECT_EQ(volume, "OPT1");
      EXPECT_EQ(pool, "DISKPOOL");
      // The ids of the access buttons are consecutive, so the loop covers each from ReadWrite to
      // Offsite. OPT1 has 4 in column 446, one past the last button's index 3.
      for (int id = CSPVAddDlg::kReadWrite; id <= CSPVAddDlg::kOffsite; ++id) {
        EXPECT_EQ(vrt::TestDriver::Checked(d->GetDlgItem(id)), 0) << id;
      }
    }
  }
  // The window closing takes its open add dialogs along.
  td.Close(v);
  td.Pump();
  EXPECT_TRUE(Dialogs(CSPVAddDlg::IDD).empty());
}

}  // namespace
}  // namespace spvtest
