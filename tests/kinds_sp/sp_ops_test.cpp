// The storage pool add sheet in its four modes (Define StgPool sent alone),
// backup and restore with message 8081 and the process notices, the
// Include and Delete dialogs and the properties print.
#include "sp_fixture.h"

namespace sptest {
namespace {

using namespace spadd::ids;
using Sent = listtest::Sent;

// These exact rules answer the queries that fill the dialogs' lists. The window's own query has
// more text after the pool type and still gets the full rows. The names are out of order so that a
// sorted list can be told from an unsorted one.
const char* kCopyPools = R"({"exact": "Query StgPool * Pooltype=Copy", "table": {"columns": [{"id": 400, "type": 1}],
    "rows": [["COPYPOOL"], ["CARTCOPY"]]}},
  {"exact": "Query StgPool * Pooltype=Primary", "table": {"columns": [{"id": 400, "type": 1}],
    "rows": [["TAPEPOOL"], ["BACKUPPOOL"]]}},)";
// Only the query for copy pools finds nothing. The window's list still shows its nine pools, so
// one can be selected for backup or restore.
const char* kNoCopyPool =
    R"({"exact": "Query StgPool * Pooltype=Copy", "returnCode": 11, "messages": ["KWR2034E QUERY STGPOOL: No match."]},)";

// A null list gives an empty vector, so a wrong control id shows up as a failed comparison and not
// as a crash.
std::vector<std::string> Items(CComboBox* c) {
  std::vector<std::string> out;
  for (int i = 0; c != nullptr && i < c->GetCount(); ++i) out.push_back(c->GetLBText(i));
  return out;
}

// Both sheets are filled in as a user would do it, and the exact command is compared. Fields the
// test never touches show the defaults that the sheets send.
TEST_F(SPTest, AddPrimaryAndCopyPoolsSendOneDefinition) {
  Serve(R"({"prefix": "Define StgPool ", "returnCode": 0},)");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  // A primary pool: three tabs; until a class is chosen neither access's
  // settings are enabled.
  CSPAddDlg* d = OpenAdd(kCmdAddPrimary);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Primary Storage Pool - Add");
  ASSERT_EQ(d->PageCount(), 3);
  CSPAddLPPg3* p3 = d->Pg3();
  // Caching and migration processes belong to random access, the other settings to sequential
  // access. With no class chosen the sheet can't know which group applies.
  for (int id : {kCacheYes, kProc, kCollYes, kScratch, kRecl, kReuse})
    EXPECT_FALSE(vrt::TestDriver::Enabled(p3->GetDlgItem(id))) << id;
  // A primary pool may be on either kind of class, so all six classes of the fixture are offered.
  EXPECT_EQ(Items(p3->Combo(kDc)).size(), 6u);
  td.Type(d->Pg1()->GetDlgItem(kName), "NEWDISK");
  d->FlipToPage(2);
  // Random access by the strategy, whatever the class's name.
  Choose(p3, kDc, "BIGDISK");
  // Choosing BIGDISK enables the random access group only: the processes can be edited and the
  // reclamation threshold stays disabled.
  EXPECT_TRUE(vrt::TestDriver::Enabled(p3->GetDlgItem(kProc)));
  EXPECT_FALSE(vrt::TestDriver::Enabled(p3->GetDlgItem(kRecl)));
  // Dropping the queries that opened the window and the sheet makes the definition the first entry
  // of the sequence checked below.
  srv->clearReceived();
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  // Options that don't apply leave just their blanks, as the collocation and reclamation settings
  // do for this random access pool. The thresholds 90 and 70, the caching and the one migration
  // process are defaults.
  EXPECT_EQ(Seq().front(),
            (Sent{"Define StgPool NEWDISK BIGDISK  Access=ReadWrite Maxsize=NOLIMIT  Highmig=90 Lowmig=70    "
                  "Cache=Yes PoolType=Primary   Migprocess=1",
                  1, true}));
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  EXPECT_EQ(CommandsLike("Query StgPool").size(), 1u);  // the list was refreshed

  // A copy pool: two tabs, sequential classes only, the collocation sent.
  d = OpenAdd(kCmdAddCopy);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Copy Storage Pool - Add");
  ASSERT_EQ(d->PageCount(), 2);
  p3 = d->Pg3();
  // DISK and BIGDISK are random access and are left out. The server sends CART, TAPECLASS, REEL13
  // and FILECLS in that order, so the list is also sorted by name.
  EXPECT_EQ(Items(p3->Combo(kDc)), (std::vector<std::string>{"CART", "FILECLS", "REEL13", "TAPECLASS"}));
  EXPECT_EQ(Text(p3, kRecl), "100");
  td.Click(d->GetDlgItem(kHelp));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 0x20284u);
  td.Type(d->Pg1()->GetDlgItem(kName), "VAULT");
  // A copy pool's sheet has two tabs, so the device class page is number 1 here and not 2 as on
  // the primary sheet.
  d->FlipToPage(1);
  Choose(p3, kDc, "TAPECLASS");
  td.Click(p3->GetDlgItem(kCollYes));
  // An emptied reclamation threshold is not refused and not left out: the command below still
  // sends Reclaim=100, the value the field started with.
  Clear(p3->GetDlgItem(kRecl));
  srv->clearReceived();
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  // Migration, caching and the next pool don't appear for a copy pool, only their blanks do.
  // Collocate=Yes comes from the click above, while MaxScratch=0 and ReuseDelay=0 are untouched
  // defaults.
  EXPECT_EQ(Seq().front(), (Sent{"Define StgPool VAULT TAPECLASS  Access=ReadWrite     Collocate=Yes Reclaim=100 "
                                 "MaxScratch=0  PoolType=Copy  ReuseDelay=0 ",
                                 1, true}));
}

// Each selected pool serves as the model for one sheet, filled from its detail row. Three models
// are used: a random access primary pool, a sequential copy pool, and a pool whose class the
// server does not know.
TEST_F(SPTest, AddUsingAModelFillsTheSheet) {
  Detail primary;  // BACKUPPOOL on DISK, next TAPEPOOL
  // Size 500 with unit 1 must come out as Maxsize=500K. The copy pool keeps the default size of
  // -11111 and sends no Maxsize.
  primary.size = 500;
  primary.unit = 1;
  Detail copy;
  copy.name = "COPYPOOL";
  copy.dc = "TAPECLASS";
  copy.type = "Copy";
  copy.next = "";
  copy.recl = 90;
  Detail lost;  // on a class the server no longer knows
  lost.name = "LOSTPOOL";
  lost.dc = "GONECLASS";
  // The model's class is asked by its name alone (field 425, its access
  // strategy), and that answer decides the class settings.
  const std::string modelClasses = R"(
      {"exact": "Query DevClass DISK", "table": {"columns": [{"id": 425, "type": 1}], "rows": [["Random"]]}},
      {"exact": "Query DevClass TAPECLASS", "table": {"columns": [{"id": 425, "type": 1}], "rows": [["Sequential"]]}},
      {"exact": "Query DevClass GONECLASS", "returnCode": 11, "messages": ["KWR2034E QUERY DEVCLASS: No match."]},)";
  // The exact class rules stand before the general class rule that Serve appends. Otherwise the
  // query for DISK alone would get the table of all classes.
  Serve(std::string(R"({"prefix": "Define StgPool ", "returnCode": 0},)") + DetailRule(primary) + DetailRule(copy) +
        DetailRule(lost) + modelClasses);
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  // A model whose class matches nothing: the sheet does not open.
  SelectNames(v, {"LOSTPOOL"});
  // A message box is modal and runs inside the command that raises it, so the answer has to be set
  // up before the command is invoked.
  ExpectMessage("No match");
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAddUsing));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Dialogs(kAddDlg).empty());
  // The sheet asks for the model, the pools, all classes and then the model's class. The last
  // query finds nothing, and a Rollback follows it at once. This is the whole sequence, so no
  // definition is sent.
  EXPECT_EQ(Seq(), (std::vector<listtest::Sent>{{"Query StgPool LOSTPOOL Format=GUI", 1, true},
                                                 {"Query StgPool ", 1, true},
                                                 {"Query DevClass  Format=Detailed", 1, true},
                                                 {"Query DevClass GONECLASS", 1, true},
                                                 {"Rollback", 1, true}}));
  SelectNames(v, {"BACKUPPOOL", "COPYPOOL"});
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAddUsing));
  td.Pump();
  // Each sheet asks for the class table and for its own model's class, so two models give two
  // pairs of queries and share no answer.
  EXPECT_EQ(SeqLike("Query DevClass"), (std::vector<listtest::Sent>{{"Query DevClass  Format=Detailed", 1, true},
                                                                     {"Query DevClass DISK", 1, true},
                                                                     {"Query DevClass  Format=Detailed", 1, true},
                                                                     {"Query DevClass TAPECLASS", 1, true}}));
  auto sheets = Dialogs(kAddDlg);
  ASSERT_EQ(sheets.size(), 2u);
  // The commands are kept by pool name, so the checks below do not depend on the order in which
  // the sheets are listed.
  std::map<std::string, std::string> sent;
  for (CWnd* w : sheets) {
    auto* d = dynamic_cast<CSPAddDlg*>(w);
    ASSERT_NE(d, nullptr);
    const std::string name = Text(d->Pg1(), kName);
    // The mode tells a primary model (3) from a copy model (4). The media value follows the
    // class's access strategy: 0 for DISK, which is random, and 1 for TAPECLASS, which is
    // sequential.
    EXPECT_EQ(d->m_nMode, name == "BACKUPPOOL" ? 3 : 4);
    EXPECT_EQ(d->Pg3()->m_nMedia, name == "BACKUPPOOL" ? 0 : 1);
    srv->clearReceived();
    td.Click(d->GetDlgItem(IDOK));
    td.Pump();
    sent[name] = Last("Define StgPool");
  }
  // The next pool, the thresholds and the three migration processes come from the model. Its
  // reclamation value of 60 is not sent, because DISK is random access.
  EXPECT_EQ(sent["BACKUPPOOL"],
            "Define StgPool BACKUPPOOL DISK Description=\"Disk pool\" Access=ReadWrite Maxsize=500K "
            "NextStgpool=TAPEPOOL Highmig=90 Lowmig=70    Cache=Yes PoolType=Primary   Migprocess=3");
  // The model's reclamation threshold of 90 and reuse delay of 2 replace the defaults 100 and 0 of
  // an empty copy pool sheet.
  EXPECT_EQ(sent["COPYPOOL"],
            "Define StgPool COPYPOOL TAPECLASS Description=\"Disk pool\" Access=ReadWrite     "
            "Collocate=Yes Reclaim=90 MaxScratch=0  PoolType=Copy  ReuseDelay=2 ");
}

// The sheet checks one field after the other and stops at the first empty one, so each click on OK
// raises one message. The test fills the fields one by one until a command gets through to the
// server.
TEST_F(SPTest, AddRefusesMissingFieldsAndShowsTheServersRefusal) {
  Serve(Refuse("Define StgPool", "KWR2020E DEFINE STGPOOL: Invalid parameter - RECLAIM."));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  CSPAddDlg* d = OpenAdd(kCmdAddPrimary);
  ASSERT_NE(d, nullptr);
  srv->clearReceived();
  // No name: the General tab; no class: the Device Class tab; a size
  // required once the limit is off.
  ExpectMessage("required field is empty");
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  // The sheet moves to the tab with the missing field, where tab 0 holds the name. After the name
  // is filled in, the same click leads to tab 2 for the class.
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 0);
  td.Type(d->Pg1()->GetDlgItem(kName), "NEWPOOL");
  ExpectMessage("required field is empty");
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 2);
  Choose(d->Pg3(), kDc, "TAPECLASS");
  d->FlipToPage(0);
  // A new sheet starts without a size limit, so this click turns the limit on and makes the size a
  // required field.
  td.Click(d->Pg1()->GetDlgItem(kNoLimit));
  Clear(d->Pg1()->GetDlgItem(kSize));
  ExpectMessage("required field is empty");
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  // Three refused attempts have sent nothing, so the single definition counted further down must
  // come from the last click.
  EXPECT_TRUE(CommandsLike("Define").empty());
  // The server refuses a value: 8026 first; the sheet stays with the input.
  td.Type(d->Pg1()->GetDlgItem(kSize), "5");
  ExpectMessage("did not accept a value");
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(CommandsLike("Define").size(), 1u);
  // A refusal by the server keeps the sheet open with its input, unlike a successful definition,
  // which closes it.
  EXPECT_EQ(Dialogs(kAddDlg).size(), 1u);
  EXPECT_EQ(Text(d->Pg1(), kName), "NEWPOOL");
}

// The process numbers 45 and 46 are made up in the server's answers. Finding them in the notices
// shows that they are taken from the reply.
TEST_F(SPTest, BackupAndRestoreSendTheirCommandAndReportTheProcess) {
  Serve(std::string(kCopyPools) +
        R"({"prefix": "Backup StgPool ", "process": 45, "messages": ["KWR2110I BACKUP STGPOOL: Process 45 started."]},
           {"prefix": "Restore StgPool ", "process": 46, "messages": ["KWR2110I RESTORE STGPOOL: Process 46 started."]},)");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"BACKUPPOOL", "TAPEPOOL"});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdBackup));
  td.Pump();
  auto backups = Dialogs(CSPBackupDlg::IDD);
  ASSERT_EQ(backups.size(), 2u);
  // Which of the two pools the first dialog belongs to is left open, so the name is read from the
  // dialog and used in the checks below.
  auto* b = dynamic_cast<CSPBackupDlg*>(backups.front());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetWindowText(), b->m_strName + " - Backup");
  // Only copy pools are offered as the target, sorted by name although the server sends COPYPOOL
  // first.
  EXPECT_EQ(Items(b->Combo(CSPBackupDlg::kCopyPool)), (std::vector<std::string>{"CARTCOPY", "COPYPOOL"}));
  // Without a copy pool: 8052, nothing sent.
  srv->clearReceived();
  ExpectMessage("required field is empty");
  td.Click(b->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_TRUE(CommandsLike("Backup").empty());
  Choose(b, CSPBackupDlg::kCopyPool, "COPYPOOL");
  td.Click(b->GetDlgItem(CSPBackupDlg::kPreviewYes));
  // An emptied process count is sent as MaxProcess=1 and does not bring up the required field
  // message.
  Clear(b->GetDlgItem(CSPBackupDlg::kProc));
  // The name is copied before OK because a successful backup closes the dialog, and b must not be
  // used after that.
  const std::string pool = b->m_strName;
  ExpectMessage("started process 45 for " + pool);
  td.Click(b->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Seq().back(), (Sent{"Backup StgPool " + pool + "  COPYPOOL MaxProcess=1 Preview=Yes", 1, true}));
  // Only the dialog that sent its backup has closed. The one for the other selected pool stays
  // open.
  EXPECT_EQ(Dialogs(CSPBackupDlg::IDD).size(), 1u);

  // Restore with neither list chosen: the pool, the processes and the preview.
  SelectNames(v, {"TAPEPOOL"});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRestore));
  td.Pump();
  auto restores = Dialogs(vrt::pool::rsids::kDlg);
  ASSERT_EQ(restores.size(), 1u);
  auto* r = dynamic_cast<CSPRestoreDlg*>(restores.front());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetWindowText(), "TAPEPOOL - Restore");
  // The list for the new pool holds primary pools, and the pool being restored is itself among
  // them.
  EXPECT_EQ(Items(r->Combo(vrt::pool::rsids::kNewPool)), (std::vector<std::string>{"BACKUPPOOL", "TAPEPOOL"}));
  srv->clearReceived();
  ExpectMessage("started process 46 for TAPEPOOL");
  td.Click(r->GetDlgItem(IDOK));
  td.Pump();
  // Without a choice in either list both pool options are left out, and only their blanks remain
  // between the name and MaxProcess.
  EXPECT_EQ(Seq().back(), (Sent{"Restore StgPool TAPEPOOL    MaxProcess=1 Preview=No", 1, true}));
  // A second restore with both pools and the preview.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRestore));
  td.Pump();
  // Taking the first dialog relies on the earlier restore dialog having closed after its OK,
  // otherwise that one would be picked up here.
  r = dynamic_cast<CSPRestoreDlg*>(Dialogs(vrt::pool::rsids::kDlg).front());
  ASSERT_NE(r, nullptr);
  Choose(r, vrt::pool::rsids::kCopyPool, "CARTCOPY");
  Choose(r, vrt::pool::rsids::kNewPool, "BACKUPPOOL");
  td.Click(r->GetDlgItem(vrt::pool::rsids::kPreview));
  td.Paste(r->GetDlgItem(vrt::pool::rsids::kProc), "4");
  srv->clearReceived();
  ExpectMessage("started process 46");
  td.Click(r->GetDlgItem(IDOK));
  td.Pump();
  // Both options now appear, with the copy pool before the new pool, in the place where the first
  // restore had only blanks.
  EXPECT_EQ(
      Seq().back(),
      (Sent{"Restore StgPool TAPEPOOL  CopyStgPool=CARTCOPY NewStgPool=BACKUPPOOL MaxProcess=4 Preview=Yes", 1, true}));
}

// Backup and restore ask the same question when the server has no copy pool. Cancel opens nothing,
// while going on opens a dialog that can still restore but can't back up.
TEST_F(SPTest, NoCopyPoolAsksWhetherToGoOn) {
  Serve(std::string(kNoCopyPool) + R"({"prefix": "Restore StgPool ", "returnCode": 0},)");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"TAPEPOOL"});
  // Cancel: no dialog.
  ExpectMessage("no copy storage pool", IDCANCEL);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdBackup));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Dialogs(CSPBackupDlg::IDD).empty());
  // Continue: the dialog with an empty list; Backup then asks for one.
  ExpectMessage("no copy storage pool", IDOK);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdBackup));
  td.Pump();
  ASSERT_EQ(Dialogs(CSPBackupDlg::IDD).size(), 1u);
  auto* b = dynamic_cast<CSPBackupDlg*>(Dialogs(CSPBackupDlg::IDD).front());
  // The missing copy pools are an empty list in the dialog, so OK runs into the check for a
  // required field and sends no backup.
  EXPECT_EQ(b->Combo(CSPBackupDlg::kCopyPool)->GetCount(), 0);
  ExpectMessage("required field is empty");
  td.Click(b->GetDlgItem(IDOK));
  td.Pump();
  // Restore after Continue sends no copy pool option; no process, no notice.
  ExpectMessage("no copy storage pool", IDOK);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRestore));
  td.Pump();
  auto* r = dynamic_cast<CSPRestoreDlg*>(Dialogs(vrt::pool::rsids::kDlg).front());
  ASSERT_NE(r, nullptr);
  srv->clearReceived();
  td.Click(r->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The answer to this restore carries a return code but no process, so the dialog closes without
  // a notice.
  EXPECT_EQ(Last("Restore"), "Restore StgPool TAPEPOOL    MaxProcess=1 Preview=No");
  EXPECT_TRUE(Dialogs(vrt::pool::rsids::kDlg).empty());
  // Closing the list window deletes the dialogs still open.
  frame->DestroyWindow();
  frame = nullptr;  // the frame deleted itself
  td.Pump();
  EXPECT_TRUE(Dialogs(CSPBackupDlg::IDD).empty());
}

TEST_F(SPTest, IncludeStoresTheCriteriaAndDeleteSendsOneCommandPerPool) {
  // The rule for COPYPOOL has to stand before the general one, whose prefix would match that
  // command as well and accept it.
  Serve(Refuse("Delete StgPool COPYPOOL", "KWR2034E DELETE STGPOOL: No match.", 11) +
        R"({"prefix": "Delete StgPool ", "returnCode": 0},)");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  auto inc = Dialogs(CSPIncludeDlg::IDD);
  ASSERT_EQ(inc.size(), 1u);
  CWnd* dlg = inc.front();
  EXPECT_EQ(dlg->GetWindowText(), "Storage Pools - Include");
  EXPECT_EQ(Text(dlg, CSPIncludeDlg::kEditName), "*");
  td.Paste(dlg->GetDlgItem(CSPIncludeDlg::kEditName), "TAPE*");
  td.Click(dlg->GetDlgItem(CSPIncludeDlg::kPrimary));
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Remembered(kCritSpSp), "TAPE*");
  EXPECT_EQ(Remembered(kCritSpType), "Primary");
  EXPECT_EQ(Last("Query StgPool"), "Query StgPool TAPE* Pooltype=Primary Format=GUI");
  // The criteria are set back and the list is read again, so that the deletion below starts from
  // an unfiltered window.
  RegWriteCriteria(kCritSpSp, "*");
  RegWriteCriteria(kCritSpType, "*");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  td.Pump();

  SelectNames(v, {"COPYPOOL", "TAPEPOOL"});
  // The handler runs while the modal dialog is up, so it must be registered before the delete
  // command. One dialog confirms both pools.
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Storage Pools - Delete");
    td.Click(d.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // "Delete StgPool " and the name, nothing after it; each pool alone.
  std::vector<listtest::Sent> deletes;
  for (const auto& s : Seq()) {
    // Searching backwards from position 0 can only match at the start of the text, so this tests
    // whether the command begins with "Delete".
    if (std::get<0>(s).rfind("Delete", 0) == 0) deletes.push_back(s);
  }
  // The refused COPYPOOL does not stop TAPEPOOL from being sent. COPYPOOL goes first although the
  // server lists TAPEPOOL before it.
  EXPECT_EQ(deletes, (std::vector<listtest::Sent>{{"Delete StgPool COPYPOOL", 1, true}, {"Delete StgPool TAPEPOOL", 1, true}}));
  // The list is read again once after both deletions, not after each pool.
  EXPECT_EQ(CommandsLike("Query StgPool").size(), 1u);
}

// The properties of a sequential primary pool are opened, printed to a file and compared as a
// whole, so a change to a label, a unit or the order of the lines fails here.
TEST_F(SPTest, PrintsTheSheetsPropertiesByteForByte) {
  Detail seq;
  seq.name = "TAPEPOOL";
  seq.dc = "TAPECLASS";
  seq.next = "";
  seq.size = 20;
  seq.unit = 2;
  // The percent sign checks that the description is printed as plain text. Used as a format string
  // it would be garbled.
  seq.desc = "100% tape";
  Serve(DetailRule(seq));
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  CSPPropDlg* d = OpenProps(v, "TAPEPOOL");
  ASSERT_NE(d, nullptr);
  const std::string path = PrintPath("spprop");
  td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "TAPEPOOL - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  td.Click(d->GetDlgItem(spprop::ids::kPrint));
  td.Pump();
  // The label is a copy that is padded to 32 characters. A longer one would be cut off, but the
  // longest here, "Percent Available for Migration", has 31.
  auto line = [](std::string label, const std::string& value) {
    label.resize(32, ' ');
    return label + " : " + value + "\n";
  };
  const std::string caption = "TAPEPOOL - Properties";
  // Several values are converted for print: 20 with unit 2 becomes "20 megabytes", an empty next
  // pool "None", and 2026-11-01 the date 11/01/2026 with a blank after the time. VOL7 is sent once
  // and appears on both volume lines.
  const std::string expected = "\n" + std::string(80, '=') + "\n" + caption + "\n" + std::string(caption.size(), '-') +
                               "\n" + line("Storage Pool", "TAPEPOOL") + line("Pool Type", "Primary") +
                               line("Description", "100% tape") + line("Estimated Capacity", "1,024.0 MB") +
                               line("Percent Utilized", "12.5") + line("Device Class", "TAPECLASS") +
                               line("Last update by", "ADMIN") + line("Last update date/time", "11/01/2026 09:00:00 ") +
                               line("Reuse Delay", "2 days") + line("Access Mode", "Read/write") +
                               line("Collocation Enabled", "Yes") + line("Maximum Scratch Volumes", "5") +
                               line("Maximum Size File", "20 megabytes") + line("Migration in Progress", "No") +
                               line("Elapsed migration time", "12 seconds") + line("Amount migrated", "0 MB") +
                               line("Percent Available for Migration", "10.0") + line("Volume Being Migrated", "VOL7") +
                               line("Next Storage Pool", "None") + line("Low Migration Threshold", "70 %") +
                               line("High Migration Threshold", "90 %") + line("Reclamation Threshold", "60 %") +
                               line("Reclamation in Progress", "No") + line("Volume being Reclaimed", "VOL7");
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
  v->m_bConfirmClose = 0;
  d->SendMessage(WM_CLOSE);
  td.Pump();
}

}  // namespace
}  // namespace sptest
