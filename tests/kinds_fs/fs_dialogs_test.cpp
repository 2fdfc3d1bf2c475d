// The file space Delete, Rename and Include dialogs against the test
// server: the commands they send (names quoted so that none can add a
// keyword), the type of data and owner choices, process notices, file
// spaces the server no longer knows, refusals before anything is sent, the
// settings written and the list re-queried.
#include "fs_fixture.h"
#include "platform/controls.h"
#include "tests/platform/layout_check.h"

namespace fstest {
namespace {

class FSDialogTest : public FSTest {
 protected:
  // Runs the Delete dialog on these file spaces: checks the listed
  // entries, lets choose act on it, then presses Delete; thenExpect
  // queues the message dialogs that follow.
  void RunDelete(CVrtFSView* v, const std::vector<std::pair<std::string, std::string>>& pairs,
                 const std::function<void(CFSDeleteDlg&)>& choose, const std::function<void()>& thenExpect = nullptr) {
    Select(v, pairs);
    td.ExpectModal(vrt::ModalMatch::Template(CFSDeleteDlg::IDD), [&, choose](CDialog& dlg) {
      auto& del = dynamic_cast<CFSDeleteDlg&>(dlg);
      EXPECT_EQ(dlg.GetWindowText(), "File Spaces - Delete");
      EXPECT_EQ(del.GetList()->GetSelCount(), del.GetList()->GetCount()) << "every entry selected";
      EXPECT_EQ(vrt::TestDriver::Checked(dlg.GetDlgItem(CFSDeleteDlg::kRadioAll)), 1);
      if (choose) choose(del);
      td.Click(dlg.GetDlgItem(IDOK));
    });
    if (thenExpect) thenExpect();  // the messages the deletions show
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
    td.Pump();
  }
  CFSRenameDlg* OpenRename(CVrtFSView* v, const std::string& node, const std::string& fs) {
    Select(v, {{node, fs}});
    if (!td.InvokeCommand(frame, kCmdRename)) return nullptr;
    td.Pump();
    return RenameDlgOf(v, node, fs);
  }
  CFSIncludeDlg* OpenInclude(CVrtFSView* v) {
    if (!td.InvokeCommand(frame, kCmdInclude)) return nullptr;
    td.Pump();
    return dynamic_cast<CFSIncludeDlg*>(v->GetFSDoc()->m_pIncludeDlg);
  }
  // Empties a field as a user does: everything selected, then Backspace.
  void Clear(CWnd* edit) {
    td.Paste(edit, "");
    td.PressKey(edit, VK_BACK);
    EXPECT_EQ(vrt::TestDriver::Text(edit), "");
  }
};

TEST_F(FSDialogTest, DeleteSendsTheChosenTypeOfDataAndTheOwner) {
  vrt::AppSessionLink().Record().serverCapabilities[0] |= 0x20;  // space management
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  struct Case {
    int radio;
    const char* owner;
    const char* command;
  };
  const Case cases[] = {
      {CFSDeleteDlg::kRadioAll, "", "Delete Filespace NODEA /home Type=Any"},
      {CFSDeleteDlg::kRadioBackup, "anna", "Delete Filespace NODEA /home Type=Backup Owner=anna"},
      {CFSDeleteDlg::kRadioArchive, "", "Delete Filespace NODEA /home Type=Archive"},
      // The owner is quoted: it cannot add a keyword.
      {CFSDeleteDlg::kRadioAll, "x Type=Any", "Delete Filespace NODEA /home Type=Any Owner=\"x Type=Any\""},
      // Migrated data has no owner: the field is disabled and left out.
      {CFSDeleteDlg::kRadioMigrated, "anna", "Delete Filespace NODEA /home Type=Spacemanaged"},
  };
  for (const Case& c : cases) {
    RunDelete(v, {{"NODEA", "/home"}}, [&](CFSDeleteDlg& dlg) {
      EXPECT_TRUE(vrt::TestDriver::Enabled(dlg.GetDlgItem(CFSDeleteDlg::kRadioMigrated)));
      td.Paste(dlg.GetDlgItem(CFSDeleteDlg::kEditOwner), c.owner);
      td.Click(dlg.GetDlgItem(c.radio));
      const bool ownerOn = c.radio != CFSDeleteDlg::kRadioMigrated;
      EXPECT_EQ(vrt::TestDriver::Enabled(dlg.GetDlgItem(CFSDeleteDlg::kEditOwner)), ownerOn);
      EXPECT_EQ(vrt::TestDriver::Enabled(dlg.GetDlgItem(CFSDeleteDlg::kOwnerLabel)), ownerOn);
    });
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{c.command}));
  }
  // The row stays until the next refresh.
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 5);
}

// Enter in the delete dialog cancels it, from the list and from the owner
// field alike: Cancel is its default button.
TEST_F(FSDialogTest, EnterInTheDeleteDialogDeletesNothing) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  for (int from : {static_cast<int>(CFSDeleteDlg::kList), static_cast<int>(CFSDeleteDlg::kEditOwner)}) {
    SCOPED_TRACE(from);
    Select(v, {{"NODEA", "/home"}});
    td.ExpectModal(vrt::ModalMatch::Template(CFSDeleteDlg::IDD),
                   [&](CDialog& dlg) { td.PressKey(dlg.GetDlgItem(from), VK_RETURN); });
    srv->clearReceived();
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_TRUE(CommandsLike("Delete").empty());
  }
}

// File space names, often long paths alike in their beginnings, show whole
// once the list is scrolled sideways, its bar shown only when a name is
// wider than the list; the list shows at least eight names whole and no
// part of another, and the dialog stays on a 1024x768 screen. Short names
// stand first and last among the long ones. The list scrolls sideways by
// a character at a time.
TEST_F(FSDialogTest, DeleteShowsEveryNameWholeEightAtATime) {
  const std::string head = "/export/projects/engineering/simulation-results/wind-tunnel-series-B/run-";
  std::string longRows = R"([["FILESRV", "/", "AIX", "JFS", "1.0", "1.0", null, null, null, null])";
  for (int i = 0; i < 12; ++i) {
    longRows += R"(, ["FILESRV", ")" + head + std::to_string(400 + i) +
                R"(-high-resolution", "AIX", "JFS", "1.0", "1.0", null, null, null, null])";
  }
  longRows += R"(, ["WORKSTATION", "/", "AIX", "JFS", "1.0", "1.0", null, null, null, null]])";
  struct Case {
    const char* what;
    std::string rows;
    bool bar;
  };
  const Case cases[] = {
      {"long paths", longRows, true},
      {"short names", kFSRows, false},
  };
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRows(c.rows);
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdRefresh));
    td.Pump();
    SelectItemsWhere(v, [](int) { return true; });
    td.ExpectModal(vrt::ModalMatch::Template(CFSDeleteDlg::IDD), [&](CDialog& dlg) {
      td.Pump();
      CWnd* list = dlg.GetDlgItem(CFSDeleteDlg::kList);
      EXPECT_EQ(layoutcheck::ShowsHorizontalBar(list), c.bar);
      auto* box = static_cast<CListBox*>(list);
      EXPECT_EQ(box->GetCount(), v->m_listCtrl.GetItemCount());
      for (int row = 0; row < box->GetCount(); ++row) {
        EXPECT_TRUE(layoutcheck::ShowsRowWholeScrolledRight(list, row)) << box->GetText(row);
      }
      const layoutcheck::ItemRoom room = layoutcheck::ItemRoomOf(list);
      EXPECT_GE(room.whole, 8);
      EXPECT_FALSE(room.part);
      const std::vector<std::string> faults = layoutcheck::LayoutFaults(dlg);
      EXPECT_TRUE(faults.empty()) << faults.front();
      // A click on the bar's arrow, Right and Left scroll by an average
      // character, as in Nodes - Delete; the caret stays.
      if (c.bar) {
        const layoutcheck::SidewaysSteps steps = layoutcheck::SidewaysStepsOf(list);
        EXPECT_TRUE(layoutcheck::ScrollsByACharacter(steps)) << layoutcheck::Described(steps);
      }
      td.Click(dlg.GetDlgItem(IDCANCEL));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
  }
}

TEST_F(FSDialogTest, WithoutSpaceManagementMigratedCannotBeChosen) {
  vrt::AppSessionLink().Record().serverCapabilities[0] &= static_cast<std::uint8_t>(~0x20);
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  RunDelete(v, {{"NODEB", "/home"}}, [&](CFSDeleteDlg& dlg) {
    EXPECT_FALSE(vrt::TestDriver::Enabled(dlg.GetDlgItem(CFSDeleteDlg::kRadioMigrated)));
    EXPECT_TRUE(vrt::TestDriver::Enabled(dlg.GetDlgItem(CFSDeleteDlg::kRadioBackup)));
  });
  EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{"Delete Filespace NODEB /home Type=Any"}));
}

TEST_F(FSDialogTest, DeleteQuotesNamesAndGoesInListOrder) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  // Names with a blank, a colon and backslashes; the node is never quoted.
  RunDelete(v, {{"NODEC", "/data:archive"}, {"NODEB", "\\\\nodeb\\c$"}, {"NODEA", "/usr local"}},
            [&](CFSDeleteDlg& dlg) {
              const CListBox* list = dlg.GetList();
              ASSERT_EQ(list->GetCount(), 3);
              // Sorted by their "node:file space" texts.
              EXPECT_EQ(list->GetText(0), "NODEA:/usr local");
              EXPECT_EQ(list->GetText(1), "NODEB:\\\\nodeb\\c$");
              EXPECT_EQ(list->GetText(2), "NODEC:/data:archive");
            });
  EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{"Delete Filespace NODEA \"/usr local\" Type=Any",
                                                               "Delete Filespace NODEB \\\\nodeb\\c$ Type=Any",
                                                               "Delete Filespace NODEC /data:archive Type=Any"}));
  // An entry taken out of the selection is not deleted; with none left
  // nothing is sent and the dialog closes.
  RunDelete(v, {{"NODEA", "/home"}, {"NODEB", "/home"}},
            [&](CFSDeleteDlg& dlg) { dlg.GetList()->SetSel(0, FALSE); });
  EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{"Delete Filespace NODEB /home Type=Any"}));
  RunDelete(v, {{"NODEA", "/home"}}, [&](CFSDeleteDlg& dlg) { dlg.GetList()->SetSel(-1, FALSE); });
  EXPECT_TRUE(CommandsLike("Delete").empty());
  EXPECT_EQ(td.PendingModals(), 0u);
}

TEST_F(FSDialogTest, QuotingHelpersKeepEveryNameOneWord) {
  struct Case {
    const char* fs;
    const char* newName;
    const char* del;
    const char* ren;
  };
  const Case cases[] = {
      {"/home", "/home2", "Delete Filespace N1 /home Type=Any", "Rename Filespace N1 /home /home2"},
      {"/usr local", "/usr/local", "Delete Filespace N1 \"/usr local\" Type=Any",
       "Rename Filespace N1 \"/usr local\" /usr/local"},
      {"a \"b\"", "c d", "Delete Filespace N1 'a \"b\"' Type=Any", "Rename Filespace N1 'a \"b\"' \"c d\""},
      {"it's \"x\"", "y", "Delete Filespace N1 'it''s \"x\"' Type=Any", "Rename Filespace N1 'it''s \"x\"' y"},
      {"x Type=Backup", "z=1", "Delete Filespace N1 \"x Type=Backup\" Type=Any",
       "Rename Filespace N1 \"x Type=Backup\" \"z=1\""},
  };
  for (const Case& c : cases) {
    std::string cmd;
    EXPECT_EQ(CFSDeleteDlg::BuildDeleteCommand("N1", c.fs, CFSDeleteDlg::kAll, nullptr, cmd), 0);
    EXPECT_EQ(cmd, c.del);
    EXPECT_EQ(CFSRenameDlg::BuildRenameCommand("N1", c.fs, c.newName, cmd), 0);
    EXPECT_EQ(cmd, c.ren);
  }
}

TEST_F(FSDialogTest, DeleteShowsProcessNoticesDropsUnknownFileSpacesAndGoesOnAfterFailures) {
  SetRows(kFSRows, R"(
      {"prefix": "Delete Filespace NODEA /home", "returnCode": 0, "process": 417,
       "messages": [{"number": 1234, "severity": "I", "text": "DELETE FILESPACE: Process 417 started."}]},
      {"prefix": "Delete Filespace NODEB /home", "returnCode": 4,
       "messages": [{"number": 2090, "severity": "E", "text": "DELETE FILESPACE: File space is in use."}]},
      {"prefix": "Delete Filespace NODEA \"/usr", "returnCode": 11,
       "messages": [{"number": 2034, "severity": "E", "text": "DELETE FILESPACE: No match."}]},
      {"prefix": "Delete Filespace NODEC", "returnCode": 11,
       "messages": [{"number": 2034, "severity": "E", "text": "DELETE FILESPACE: No match."}]},)");
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  // NODEA:/home shows its process; NODEB:/home its failure; the two the
  // server does not know leave the list without a word.
  RunDelete(v, {{"NODEA", "/home"}, {"NODEB", "/home"}, {"NODEA", "/usr local"}, {"NODEC", "/data:archive"}},
            nullptr, [&] {
              td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
                const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
                EXPECT_NE(text.find("417"), std::string::npos) << text;
                EXPECT_NE(text.find("NODEA /home"), std::string::npos) << text;
                const bool single = vrt::TestDriver::Visible(dlg.GetDlgItem(vrt::kMsgDlgSingle));
                td.Click(dlg.GetDlgItem(single ? vrt::kMsgDlgSingle : IDOK));
              });
              ExpectMessage("is in use");
            });
  EXPECT_EQ(td.PendingModals(), 0u);
  // One command each, in list order (a failed one is rolled back by the
  // conversation layer); nothing re-queries the list.
  EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{"Delete Filespace NODEA /home Type=Any",
                                                               "Delete Filespace NODEA \"/usr local\" Type=Any",
                                                               "Delete Filespace NODEB /home Type=Any",
                                                               "Delete Filespace NODEC /data:archive Type=Any"}));
  EXPECT_TRUE(CommandsLike("Query Filespace").empty());
  EXPECT_EQ(Pairs(v), (std::vector<std::string>{"NODEA:/home", "NODEB:\\\\nodeb\\c$", "NODEB:/home"}));
  EXPECT_EQ(v->GetFSDoc()->m_rows.size(), 3u);
}

// A node name the server listed goes back as it is, quoted where it must
// be: only what the user typed is checked.
TEST_F(FSDialogTest, AListedNodeNameGoesBackAsItIs) {
  SetRows(R"([["BAD NODE", "/home", "Linux86", "EXT2", "1", "1", null, null, null, null],
              ["GOOD", "/home", "Linux86", "EXT2", "1", "1", null, null, null, null]])");
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  RunDelete(v, {{"BAD NODE", "/home"}, {"GOOD", "/home"}}, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(CommandsLike("Delete"), (std::vector<std::string>{"Delete Filespace \"BAD NODE\" /home Type=Any",
                                                               "Delete Filespace GOOD /home Type=Any"}));
  CFSRenameDlg* dlg = OpenRename(v, "BAD NODE", "/home");
  ASSERT_NE(dlg, nullptr);
  td.Type(dlg->GetDlgItem(CFSRenameDlg::kEditNew), "/h2");
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(CommandsLike("Rename"), (std::vector<std::string>{"Rename Filespace \"BAD NODE\" /home /h2"}));
}

TEST_F(FSDialogTest, RenameSendsTheQuotedNamesAndTheRefreshClosesIt) {
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  CFSRenameDlg* dlg = OpenRename(v, "NODEA", "/usr local");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(vrt::TestDriver::Visible(dlg));
  EXPECT_TRUE(vrt::TestDriver::Focused(dlg->GetDlgItem(CFSRenameDlg::kEditNew)));
  td.Type(dlg->GetDlgItem(CFSRenameDlg::kEditNew), "/usr/local new");
  SetRows(R"([["NODEA", "/usr/local new", "Linux86", "EXT2", "1", "1", null, null, null, null]])");
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands().front(), "Rename Filespace NODEA \"/usr local\" \"/usr/local new\"");
  EXPECT_EQ(CommandsLike("Query Filespace").size(), 1u) << "the list is refreshed";
  EXPECT_EQ(td.FindByTemplate(CFSRenameDlg::IDD), nullptr);
  EXPECT_TRUE(v->GetFSDoc()->m_dlgEntries.empty());
  EXPECT_EQ(Pairs(v), (std::vector<std::string>{"NODEA:/usr/local new"}));
}

TEST_F(FSDialogTest, RenameRefusalsKeepTheDialogOpen) {
  SetRows(kFSRows, R"({"prefix": "Rename Filespace NODEB", "returnCode": 4,
      "messages": [{"number": 2150, "severity": "E", "text": "RENAME FILESPACE: Name already in use."}]},)");
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  CFSRenameDlg* dlg = OpenRename(v, "NODEB", "/home");
  ASSERT_NE(dlg, nullptr);
  srv->clearReceived();
  // No new name: nothing is sent.
  ExpectMessage("A required field is empty");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_TRUE(Commands().empty());
  // Refused by the server: shown, the typed name kept, no refresh.
  td.Type(dlg->GetDlgItem(CFSRenameDlg::kEditNew), "/home2");
  ExpectMessage("already in use");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(CommandsLike("Rename"), (std::vector<std::string>{"Rename Filespace NODEB /home /home2"}));
  EXPECT_TRUE(CommandsLike("Query Filespace").empty());
  EXPECT_EQ(RenameDlgOf(v, "NODEB", "/home"), dlg);
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CFSRenameDlg::kEditNew)), "/home2");
  // Cancel closes it and its entry goes; NODEA's "/home" never had one.
  td.Click(dlg->GetDlgItem(IDCANCEL));
  td.Pump();
  EXPECT_TRUE(v->GetFSDoc()->m_dlgEntries.empty());
}

TEST_F(FSDialogTest, IncludeStoresBothPatternsAndRefreshes) {
  RegWriteCriteria(vrt::kCritFsFs, "/my docs");
  CVrtFSView* v = OpenFS();
  ASSERT_NE(v, nullptr);
  CFSIncludeDlg* dlg = OpenInclude(v);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetWindowText(), "File Spaces - Include");
  // A stored pattern with a blank is shown as it stands...
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CFSIncludeDlg::kEditNode)), "*");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CFSIncludeDlg::kEditFS)), "/my docs");
  // ...but a typed blank is refused, as is "/" in the node pattern.
  Clear(dlg->GetDlgItem(CFSIncludeDlg::kEditFS));
  td.Type(dlg->GetDlgItem(CFSIncludeDlg::kEditFS), "/a b");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CFSIncludeDlg::kEditFS)), "/ab");
  Clear(dlg->GetDlgItem(CFSIncludeDlg::kEditNode));
  td.Type(dlg->GetDlgItem(CFSIncludeDlg::kEditNode), "NODE/A*");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(CFSIncludeDlg::kEditNode)), "NODEA*");

  // Apply stores, refreshes and keeps the dialog open.
  srv->clearReceived();
  td.Click(dlg->GetDlgItem(CFSIncludeDlg::kApply));
  td.Pump();
  EXPECT_EQ(Remembered(vrt::kCritFsNode), "NODEA*");
  EXPECT_EQ(Remembered(vrt::kCritFsFs), "/ab");
  EXPECT_EQ(CommandsLike("Query Filespace"), (std::vector<std::string>{"Query Filespace NODEA* /ab Format=Detail"}));
  EXPECT_EQ(v->GetFSDoc()->m_pIncludeDlg, dlg);
  // A second Include raises it.
  ASSERT_EQ(OpenInclude(v), dlg);

  // An empty field stores nothing and does not refresh.
  Clear(dlg->GetDlgItem(CFSIncludeDlg::kEditFS));
  srv->clearReceived();
  ExpectMessage("A required field is empty");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Remembered(vrt::kCritFsFs), "/ab");
  EXPECT_TRUE(CommandsLike("Query").empty());
  EXPECT_EQ(v->GetFSDoc()->m_pIncludeDlg, dlg);

  // Include stores and closes.
  td.Type(dlg->GetDlgItem(CFSIncludeDlg::kEditFS), "*");
  td.Click(dlg->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_EQ(Remembered(vrt::kCritFsFs), "*");
  EXPECT_EQ(v->GetFSDoc()->m_pIncludeDlg, nullptr);
  EXPECT_EQ(td.FindByTemplate(CFSIncludeDlg::IDD), nullptr);
  EXPECT_EQ(CommandsLike("Query Filespace"), (std::vector<std::string>{"Query Filespace NODEA* * Format=Detail"}));
}

}  // namespace
}  // namespace fstest
