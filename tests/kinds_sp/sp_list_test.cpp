// The storage pools window against the test server: the device-class and
// pool queries by server level and criteria, columns, row icons, sorting,
// menus by level and the list print.
#include "sp_fixture.h"

namespace sptest {
namespace {

// Each case logs on again at a server level, stores the criteria and runs serverCmd() on a
// document that has no window, then compares the exact commands sent. The device classes must be
// asked before the pools, and the vector comparison checks that order along with the text.
TEST_F(SPTest, QueriesFollowTheLevelAndTheRememberedCriteria) {
  // A null name or type means the test does not write that criterion for the case, so the stored
  // value is left as it is.
  struct Case {
    std::array<std::uint16_t, 4> level;
    const char* name;
    const char* type;
    const char* dc;
    const char* pools;
  };
  // The expected texts keep the blanks of options that were left out. At 1.2 the pool type is
  // dropped but its separating blank stays, which gives "Query StgPool *  Format=GUI" with two
  // blanks.
  const Case cases[] = {
      {{2, 1, 0, 0}, nullptr, nullptr, "Query DevClass  Format=GUI", "Query StgPool * Pooltype=Any Format=GUI"},
      {{2, 1, 0, 10},
       "TAPE*",
       "Primary",
       "Query DevClass  Format=GUI",
       "Query StgPool TAPE* Pooltype=Primary Format=GUI"},
      {{2, 1, 0, 0}, "*", "Copy", "Query DevClass  Format=GUI", "Query StgPool * Pooltype=Copy Format=GUI"},
      // The type is compared exactly; a blank in the name is refused.
      {{2, 1, 0, 0}, "A B", "primary", "Query DevClass  Format=GUI", "Query StgPool * Pooltype=Any Format=GUI"},
      // Below 2.1 no pool type is sent, whatever is remembered.
      {{1, 2, 0, 0}, "*", "Copy", "Query DevClass  Format=GUI", "Query StgPool *  Format=GUI"},
      // Below 1.2 the classes come in the detailed format.
      {{1, 1, 0, 0}, "*", "Copy", "Query DevClass  Format=Detailed", "Query StgPool *  Format=GUI"},
  };
  for (const Case& c : cases) {
    // The pool query labels a failure, but the first and fourth cases share one text and so do the
    // last two. Look at the criteria or the class query as well to tell them apart.
    SCOPED_TRACE(c.pools);
    RelogonAtLevel(c.level);
    if (c.name != nullptr) RegWriteCriteria(kCritSpSp, c.name);
    if (c.type != nullptr) RegWriteCriteria(kCritSpType, c.type);
    // A new document for each case keeps the row and class counts below from adding up over the
    // loop.
    CVrtSPDoc doc;
    EXPECT_EQ(doc.serverCmd(), 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{c.dc, c.pools}));
    // The test server gives the same nine pools and six classes whatever the criteria say, so
    // these counts prove that the answers were read, not that anything was filtered.
    EXPECT_EQ(doc.m_rows.size(), 9u);
    EXPECT_EQ(doc.m_dcTable.Entries().size(), 6u);
  }
  // Never written: both remembered as "*".
  EXPECT_EQ(Remembered(kCritSpSp), "*");
}

// The icon comes from two lookups: the pool's class in the document's class table, and the pool's
// type. GONECLASS is missing from that table, so the two LOST pools cover the failed lookup.
TEST_F(SPTest, RowIconsFollowTheDeviceClassAndThePoolType) {
  // For the sequential classes a copy pool's icon is the primary one plus 4: CART gives 625 and
  // 629, TAPECLASS 626 and 630, and the unlisted GONECLASS 624 and 628.
  const std::pair<const char*, int> expected[] = {
      {"BACKUPPOOL", 623}, {"CARTPOOL", 625}, {"CARTCOPY", 629}, {"TAPEPOOL", 626}, {"COPYPOOL", 630},
      {"REELPOOL", 626},   {"FILECOPY", 628}, {"LOSTPOOL", 624}, {"LOSTCOPY", 628},
  };
  {
    // The inner block ends this document before the test logs on at another level, so the checks
    // below work on rows read at the new level.
    CVrtSPDoc doc;
    ASSERT_EQ(doc.serverCmd(), 0);
    for (const auto& [name, icon] : expected) {
      ASSERT_NE(doc.RowNamed(name), nullptr) << name;
      EXPECT_EQ(doc.RowNamed(name)->GetIconId(), icon) << name;
    }
  }
  // Below 1.2 only the access strategy counts, copy pools included.
  RelogonAtLevel({1, 1, 0, 0});
  // CARTCOPY is a copy pool but gets 624, the same as the primary TAPEPOOL, because both classes
  // are sequential. LOSTCOPY has no class entry to take a strategy from and gets 628.
  CVrtSPDoc doc;
  ASSERT_EQ(doc.serverCmd(), 0);
  EXPECT_EQ(doc.RowNamed("BACKUPPOOL")->GetIconId(), 623);
  EXPECT_EQ(doc.RowNamed("CARTCOPY")->GetIconId(), 624);
  EXPECT_EQ(doc.RowNamed("TAPEPOOL")->GetIconId(), 624);
  EXPECT_EQ(doc.RowNamed("LOSTCOPY")->GetIconId(), 628);
}

// One document runs the query twice with different class answers. The icon is looked up in the
// current table, so a stale or doubled entry would show up as a wrong icon or a wrong count.
TEST_F(SPTest, TheClassTableIsReplacedByEachQuery) {
  CVrtSPDoc doc;
  ASSERT_EQ(doc.serverCmd(), 0);
  EXPECT_EQ(doc.RowNamed("CARTPOOL")->GetIconId(), 625);
  // CART became a random-access class: a new query sees it, and the table
  // does not grow.
  Serve("", kSPRows, R"({"prefix": "Query DevClass", "table": {"columns": [
    {"id": 406, "type": 1}, {"id": 491, "type": 2}, {"id": 425, "type": 1}], "rows": [
    ["CART", 0, "Random"], ["TAPECLASS", null, "Sequential"]]}},)");
  // The caller drops the pool rows before asking again. The class table gets no such call, because
  // serverCmd() replaces it itself.
  doc.DeleteRows();
  ASSERT_EQ(doc.serverCmd(), 0);
  // The first answer had six classes and the second has two. The count must be 2, where appending
  // would give 8.
  EXPECT_EQ(doc.m_dcTable.Entries().size(), 2u);
  // CART was sequential with type 4 and gave 625. It is now random access with type 0, so the same
  // pool gets the icon of a disk pool.
  EXPECT_EQ(doc.RowNamed("CARTPOOL")->GetIconId(), 623);
  EXPECT_EQ(doc.RowNamed("CARTPOOL")->Variant(doc.m_dcTable), 1);
  // A class row without a type code keeps the code of the row before it.
  EXPECT_EQ(doc.m_dcTable.Find("TAPECLASS")->m_nDevType, 0);
  // DISK is no longer in the table, so BACKUPPOOL falls from 623 to 624, the icon of a primary
  // pool whose class is not listed.
  EXPECT_EQ(doc.RowNamed("BACKUPPOOL")->GetIconId(), 624);
}

// Return code 11 means that nothing matched and counts as an empty answer, not as a failure. The
// test follows this through the class query, the pool query and the add sheet.
TEST_F(SPTest, NothingMatchedIsAnEmptyListAndNoClassesStillListThePools) {
  // No class at all: the pools are listed, each with the unknown icon.
  Serve(R"({"prefix": "Query DevClass", "returnCode": 11, "messages": ["KWR2034E QUERY DEVCLASS: No match."]},)");
  {
    CVrtSPDoc doc;
    // The class query's return code 11 does not become the result of serverCmd() and does not stop
    // the pool query after it.
    ASSERT_EQ(doc.serverCmd(), 0);
    EXPECT_TRUE(doc.m_dcTable.Empty());
    ASSERT_EQ(doc.m_rows.size(), 9u);
    // COPYPOOL has 630 while TAPECLASS is listed. With an empty table it drops to 628, as LOSTCOPY
    // does.
    EXPECT_EQ(doc.RowNamed("COPYPOOL")->GetIconId(), 628);
  }
  // No pool: an empty window, no message.
  Serve(R"({"prefix": "Query StgPool", "returnCode": 11, "messages": ["KWR2034E QUERY STGPOOL: No match."]},)");
  // Serve puts the given rules before the usual pool rows, so the "No match" rule must win over
  // the nine rows that are still in the scenario.
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  // Adding a pool depends neither on a selection nor on the number of rows, otherwise the first
  // pool of a server could not be defined from here.
  EXPECT_EQ(MenuEnabled(kCmdAddPrimary), 1);
  // Nothing to select or sort: the count-dependent commands are grayed.
  for (UINT id : {kCmdSelectAll, kCmdDeselectAll, kCmdSortPool, kCmdSortDevClass}) EXPECT_EQ(MenuEnabled(id), 0) << id;
  // The first pool of such a server can be defined: the add sheet's pool
  // list is empty, not an error.
  Serve(R"({"prefix": "Query StgPool", "returnCode": 11, "messages": ["KWR2034E QUERY STGPOOL: No match."]},
           {"prefix": "Define StgPool ", "returnCode": 0},)");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdAddPrimary));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  auto sheets = Dialogs(spadd::ids::kAddDlg);
  ASSERT_EQ(sheets.size(), 1u);
  auto* d = dynamic_cast<CSPAddDlg*>(sheets.front());
  ASSERT_NE(d, nullptr);
  // The pool query of the add sheet also gets return code 11, which has to leave the next pool
  // list empty and still let the sheet open.
  EXPECT_EQ(d->Pg2()->Combo(spadd::ids::kNext)->GetCount(), 0);
  td.Type(d->Pg1()->GetDlgItem(spadd::ids::kName), "FIRSTPOOL");
  // Pages are numbered from 0, so 2 is the third tab of a primary pool's sheet, the one with the
  // device class.
  d->FlipToPage(2);
  Choose(d->Pg3(), spadd::ids::kDc, "DISK");
  td.Click(d->GetDlgItem(IDOK));
  td.Pump();
  // The blank after DISK makes the prefix match the whole class name. The options behind it are
  // left to the add sheet tests.
  EXPECT_EQ(CommandsLike("Define StgPool FIRSTPOOL DISK ").size(), 1u);
  EXPECT_TRUE(Dialogs(spadd::ids::kAddDlg).empty());
}

// The view shows the fields in its own order, not in the server's: the next pool is sent eleventh
// and shown fourth. Checking whole rows catches a value that lands under the wrong title.
TEST_F(SPTest, OpensWithItsColumnsAndShowsUnsentNumbersEmpty) {
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[kSlotSP], v);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Storage Pools");
  // The width list covers the first 18 of the 21 columns. Its two 190s stand at positions 10 and
  // 17, counted from 0, which are the two volume columns, so a column put in front of them must
  // shift the widths too.
  ExpectColumns(v, {"Storage Pool",
                    "Device Class",
                    "Pool Type",
                    "Next Storage Pool",
                    "Estimated Capacity (MB)",
                    "Percent Utilized",
                    "Percent Available for Migration",
                    "High Migration Threshold",
                    "Low Migration Threshold",
                    "Migration in Progress",
                    "Volume being Migrated",
                    "Elapsed Migration Time (seconds)",
                    "Amount Migrated (MB)",
                    "Caching Enabled",
                    "Collocation Enabled",
                    "Reclamation Threshold",
                    "Reclamation in Progress",
                    "Volume being Reclaimed",
                    "Maximum Size File",
                    "Maximum Scratch Volumes",
                    "Access Mode"},
                150,  // the volumes being migrated and reclaimed: room for their paths
                {150, 100, 100, 100, 100, 100, 100, 100, 100, 100, 190, 100, 100, 100, 100, 100, 100, 190});
  using Row = std::vector<std::string>;
  // The unsent -1 of both thresholds and of the elapsed time shows as empty text, while an amount
  // of "0" stays "0". The server sends VOL1 once, and it fills both volume columns.
  EXPECT_EQ(
      vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
      (Row{"TAPEPOOL", "TAPECLASS", "Primary", "",    "4,000.0", "20.5", "20.5", "",         "",   "No",        "VOL1",
           "",         "0",         "No",      "Yes", "60",      "No",   "VOL1", "No Limit", "50", "Read/Write"}));
  // BACKUPPOOL is the second row, as the server sent it, because nothing has sorted the list yet.
  // Its reclamation threshold and scratch count are -1 and show as empty.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1),
            (Row{"BACKUPPOOL", "DISK", "Primary", "TAPEPOOL", "1,024.0", "12.5", "10.0", "90",   "70", "Yes",       "",
                 "30",         "12",   "Yes",     "",         "",        "",     "",     "20 M", "",   "Read/Write"}));
  using Col = std::vector<std::string>;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortPool));
  EXPECT_EQ(Column(v, 0), (Col{"BACKUPPOOL", "CARTCOPY", "CARTPOOL", "COPYPOOL", "FILECOPY", "LOSTCOPY", "LOSTPOOL",
                               "REELPOOL", "TAPEPOOL"}));
  // Only the pool and the device class sort.
  const Col before = Column(v, 0);
  // Column 7 is the high migration threshold. Its values are mixed in pool name order (90, empty,
  // 80), so a sort by it would move rows.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 7);
  EXPECT_EQ(Column(v, 0), before);
  // Several pools share a class, and only the class column is compared, so the order of pools
  // within one class is not fixed here.
  vrt::drive::ClickListHeader(&v->m_listCtrl, 1);
  EXPECT_EQ(Column(v, 1),
            (Col{"CART", "CART", "DISK", "FILECLS", "GONECLASS", "GONECLASS", "REEL13", "TAPECLASS", "TAPECLASS"}));
}

// Three states are compared: nothing selected, one pool selected, and a stored criterion picked up
// by a refresh.
TEST_F(SPTest, MenusFollowTheSelectionAndTheServerLevel) {
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  // These commands act on the selected pools, so they are grayed as long as no row is selected,
  // even though the list has rows.
  const UINT bySelection[] = {kCmdOpen, kCmdPrint, kCmdAddUsing, kCmdDelete, kCmdBackup, kCmdRestore};
  for (UINT id : bySelection) EXPECT_EQ(MenuEnabled(id), 0) << id;
  for (UINT id : {kCmdAddPrimary, kCmdAddCopy, kCmdInclude, kCmdSortPool, kCmdSortDevClass, kCmdSelectAll,
                  kCmdDeselectAll})
    EXPECT_EQ(MenuEnabled(id), 1) << id;
  SelectNames(v, {"TAPEPOOL"});
  for (UINT id : bySelection) EXPECT_EQ(MenuEnabled(id), 1) << id;
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdHelpGeneral));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98739u);
  // Filter note: a pool type counts from 2.1 on.
  RegWriteCriteria(kCritSpType, "Copy");
  // The criterion is written straight to the registry while the window is open, so it takes a
  // refresh to reach the query and the status bar.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
  td.Pump();
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
}

// The level is set before the window opens, and the copy pool type is stored on purpose: at 2.0 it
// must influence neither the Include dialog nor the filter note.
TEST_F(SPTest, BelowLevelTwoOneThereIsNoBackupRestoreOrCopyPool) {
  RelogonAtLevel({2, 0, 0, 0});
  RegWriteCriteria(kCritSpType, "Copy");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  // MenuEnabled gives 1 for an enabled command and 0 for a grayed one. The -1 here means that the
  // menu does not have the command at all.
  for (UINT id : {kCmdBackup, kCmdRestore, kCmdAddCopy}) EXPECT_EQ(MenuEnabled(id), -1) << id;
  // The Include dialog has no pool type there.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdInclude));
  td.Pump();
  auto inc = Dialogs(CSPIncludeDlg::IDD);
  ASSERT_EQ(inc.size(), 1u);
  for (int id : {CSPIncludeDlg::kAll, CSPIncludeDlg::kPrimary, CSPIncludeDlg::kCopy}) {
    EXPECT_FALSE(vrt::TestDriver::Visible(inc.front()->GetDlgItem(id))) << id;
  }
  inc.front()->SendMessage(WM_CLOSE);
  td.Pump();
  EXPECT_EQ(MenuEnabled(kCmdAddPrimary), 1);
  // "Copy" is still stored, but below 2.1 it is not sent to the server, so the status bar must not
  // claim that a filter is in effect.
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "");
}

// The expected file is built from the texts instead of being stored whole. Two pools are enough,
// as between them they have filled, empty and unsent fields.
TEST_F(SPTest, PrintsTheListByteForByte) {
  Serve("", R"([
  ["TAPEPOOL", "TAPECLASS", "Primary", 0, 1, "4,000.0", "20.5", "20.5", -1, -1, "", "No Limit", "Read/Write", "No", "Yes", 60, 50, "No", "VOL1", "0", -1, "No"],
  ["BACKUPPOOL", "DISK", "Primary", 0, 0, "1,024.0", "12.5", "10.0", 90, 70, "TAPEPOOL", "20 M", "Read/Write", "Yes", "", -1, -1, "Yes", "", "12", 30, ""]])");
  CVrtSPView* v = OpenSP();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("splist");
  // The print command works on the selection and is grayed without one, so the rows are selected
  // first.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  PrintList(kCmdPrint, path, "Storage Pools - Print to File", 1);
  std::string header, rule, row1, row2;
  const std::vector<std::string> titles = {"Storage Pool",
                                           "Device Class",
                                           "Pool Type",
                                           "Next Storage Pool",
                                           "Estimated Capacity (MB)",
                                           "Percent Utilized",
                                           "Percent Available for Migration",
                                           "High Migration Threshold",
                                           "Low Migration Threshold",
                                           "Migration in Progress",
                                           "Volume being Migrated",
                                           "Elapsed Migration Time (seconds)",
                                           "Amount Migrated (MB)",
                                           "Caching Enabled",
                                           "Collocation Enabled",
                                           "Reclamation Threshold",
                                           "Reclamation in Progress",
                                           "Volume being Reclaimed",
                                           "Maximum Size File",
                                           "Maximum Scratch Volumes",
                                           "Access Mode"};
  const std::vector<std::string> r1 = {"TAPEPOOL", "TAPECLASS", "Primary", "",     "4,000.0",  "20.5", "20.5",
                                       "",         "",          "No",      "VOL1", "",         "0",    "No",
                                       "Yes",      "60",        "No",      "VOL1", "No Limit", "50",   "Read/Write"};
  const std::vector<std::string> r2 = {"BACKUPPOOL", "DISK", "Primary", "TAPEPOOL", "1,024.0", "12.5", "10.0",
                                       "90",         "70",   "Yes",     "",         "30",      "12",   "Yes",
                                       "",           "",     "",        "",         "20 M",    "",     "Read/Write"};
  // The width must be at least the length of the text: the subtraction is unsigned and would wrap
  // to a huge count of blanks. One more blank separates the columns, and it also follows the last
  // one.
  auto pad = [](const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' ') + " "; };
  for (std::size_t c = 0; c < titles.size(); ++c) {
    // A column is as wide as its longest text, title included. For the first column that is 12,
    // from "Storage Pool" against "TAPEPOOL" with 8 and "BACKUPPOOL" with 10.
    const std::size_t w = std::max({titles[c].size(), r1[c].size(), r2[c].size()});
    header += pad(titles[c], w);
    row1 += pad(r1[c], w);
    row2 += pad(r2[c], w);
  }
  // The lower rule is as long as the padded header line, so it also runs under the blank behind
  // the last column.
  const std::string expected = "\n" + std::string(80, '=') + "\nStorage Pools \n-------------\n" + header + "\n" +
                               std::string(header.size(), '-') + "\n" + row1 + "\n" + row2 + "\n";
  EXPECT_EQ(ReadFile(path), expected);
  // The comparison above does not end the test when it fails, so the printed file is removed in
  // that case too.
  std::remove(path.c_str());
}

}  // namespace
}  // namespace sptest
