// The node storage usage window against the test server: what the nodes
// window hands over, the query cut into numbered commands (a piece that
// matched nothing in the middle, a failing piece), the columns, sorting,
// the down-level space-managed column, menus and keys, the print file and
// the windows' life with their nodes window.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "nodestg_fixture.h"
#include "platform/msgbox.h"

namespace stgtest {
namespace {

using Row = std::vector<std::string>;

// N names "N0000001", "N0000002", ... of eight characters each.
std::vector<std::string> Names(int n, int from = 1) {
  std::vector<std::string> out;
  for (int i = from; i < from + n; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "N%07d", i);
    out.emplace_back(buf);
  }
  return out;
}
std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}
// The name list of a storage command ("Query AuditOccupancy <names> ...").
std::string NamesOf(const std::string& cmd) {
  const std::string head = "Query AuditOccupancy ";
  const std::size_t end = cmd.find(' ', head.size());
  return cmd.substr(head.size(), end - head.size());
}

TEST_F(StgTest, HandOverFollowsTheSelectionAndTheNodeCriteria) {
  struct Case {
    const char* node;  // criteria written before the nodes window opens
    const char* pd;
    std::vector<std::string> select;  // empty: Select All
    const char* command;
  };
  const Case cases[] = {
      {nullptr, nullptr, {}, "Query AuditOccupancy * dom=* "},
      {"NODE?", "STANDARD", {}, "Query AuditOccupancy NODE? dom=STANDARD "},
      // A criterion outside the name characters is "*", as for the list.
      {"NODE A", "D,2", {}, "Query AuditOccupancy * dom=* "},
      // Some rows: their names in list order, no domain group.
      {"*", "*", {"NODED", "nodeb"}, "Query AuditOccupancy nodeb,NODED  "},
      {"*", "*", {"NODEC"}, "Query AuditOccupancy NODEC  "},
  };
  for (const Case& c : cases) {
    if (c.node != nullptr) RegWriteCriteria(vrt::kCritNodesNode, c.node);
    if (c.pd != nullptr) RegWriteCriteria(vrt::kCritNodesPd, c.pd);
    nodes = OpenNodes();
    ASSERT_NE(nodes, nullptr);
    if (c.select.empty()) {
      ASSERT_TRUE(td.InvokeCommand(frame, vrt::node::kCmdSelectAll));
    } else {
      SelectNames(nodes, c.select);
    }
    srv->clearReceived();
    CVrtNodeStgView* v = ShowStorage(nodes);
    ASSERT_NE(v, nullptr) << c.command;
    const std::vector<testserver::Received> cmds = StgCommands();
    ASSERT_EQ(cmds.size(), 1u) << c.command;
    EXPECT_EQ(cmds[0].text, c.command);
    EXPECT_EQ(cmds[0].sequence, 1u);
    EXPECT_TRUE(cmds[0].last);
    // Listed by the nodes document; no open-view slot taken.
    EXPECT_EQ(nodes->GetNodeDoc()->m_stgDocs, std::vector<CDocument*>{v->GetDocument()});
    EXPECT_EQ(v->GetStgDoc()->m_pOwnerDoc, nodes->GetNodeDoc());
    EXPECT_EQ(openViews[kSlotNodeStg], nullptr);
    EXPECT_EQ(v->m_listCtrl.GetItemCount(), 4) << c.command;
    td.Close(nodes);
    td.Pump();
    EXPECT_TRUE(StgViews().empty());
  }
  EXPECT_TRUE(td.Failures().empty());
}

TEST_F(StgTest, OpensWithItsColumnsRowsAndTitles) {
  CVrtNodeStgView* v = OpenForOneNode();
  ASSERT_NE(v, nullptr);
  ExpectColumns(v, {"Node Name", "Backup Storage Used (MB)", "Archive Storage Used (MB)",
                    "Space-Managed Storage Used (MB)", "Total Storage Used (MB)"});
  // Rows in the server's order; the first has the focus, none is selected.
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 4);
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0), (Row{"nodeb", "5", "10", "7", "22"}));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1), (Row{"NODEA", "300", "1", "0", "301"}));
  EXPECT_EQ(v->m_listCtrl.GetNextItem(-1, LVNI_FOCUSED), 0);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Nodes - Storage Usage");
  EXPECT_EQ(v->m_listCtrl.GetDlgCtrlID(), static_cast<int>(kListId));
  // A second command opens a second window.
  CVrtNodeStgView* w = ShowStorage(nodes);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w, v);
  EXPECT_EQ(nodes->GetNodeDoc()->m_stgDocs.size(), 2u);
}

TEST_F(StgTest, LongListsGoInNumberedPiecesAndAPieceThatMatchedNothingIsEmpty) {
  // 450 names of eight characters: 163 fit the 1469 characters a piece may
  // hold, so three commands go out.
  const std::vector<std::string> names = Names(450);
  struct Case {
    int middleRc;          // return code of the second piece
    std::size_t commands;  // storage commands sent
    std::vector<std::string> rows;
    bool shown;            // the recorded messages shown under 8865
  };
  const Case cases[] = {
      {11, 3, {"FIRST", "LAST"}, false},
      {2, 2, {"FIRST"}, true},  // a real failure stops; the first rows stay
  };
  for (const Case& c : cases) {
    SetStgRules(StgRule("Query AuditOccupancy N0000001,.*", R"([["FIRST", 1, 2, 3, 6]])") +
                StgFailRule("Query AuditOccupancy N0000164,.*", c.middleRc, "Nothing here.") +
                StgRule("Query AuditOccupancy .*", R"([["LAST", 4, 5, 6, 15]])"));
    srv->clearReceived();
    if (c.shown) ExpectMessage("Nothing here.");
    CVrtNodeStgDoc doc;
    doc.SetQuery(Join(names), "");
    EXPECT_EQ(doc.serverCmd(), c.shown ? 8 : 0);
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_TRUE(td.Failures().empty());
    EXPECT_EQ(doc.m_nRoom, 1470);

    const std::vector<testserver::Received> cmds = StgCommands();
    ASSERT_EQ(cmds.size(), c.commands) << c.middleRc;
    std::vector<std::string> sent;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
      const std::string piece = NamesOf(cmds[i].text);
      EXPECT_LE(piece.size(), 1469u);
      EXPECT_LE(cmds[i].text.size(), vrt::kMaxCommandLen);
      EXPECT_EQ(cmds[i].text, "Query AuditOccupancy " + piece + "  ");
      std::stringstream in(piece);
      for (std::string n; std::getline(in, n, ',');) sent.push_back(n);
      // Only the command that carries the end of the list is the last.
      EXPECT_EQ(cmds[i].last, i == 2) << i;
    }
    EXPECT_EQ(cmds[0].sequence, 1u);
    EXPECT_EQ(cmds[1].sequence, 2u);
    EXPECT_EQ(NamesOf(cmds[1].text).substr(0, 8), "N0000164");
    if (c.commands == 3) {
      // Every name exactly once, in order; the piece after the empty one
      // opens a new sequence (the empty one's was rolled back).
      EXPECT_EQ(sent, names);
      EXPECT_EQ(cmds[2].sequence, 1u);
    }
    Row got;
    for (const auto& r : doc.m_rows) got.push_back(r->Text(kColName));
    EXPECT_EQ(got, c.rows) << c.middleRc;
  }
}

TEST_F(StgTest, OnlyAListShorterThanTheRoomGoesWhole) {
  // 146 names of eight characters and one more of n: 1314 + n characters.
  struct Case {
    const char* domain;
    std::size_t lastLen;   // length of the last name
    std::size_t commands;
  };
  const Case cases[] = {
      {"", 155, 1},          // 1469: shorter than the room of 1470
      {"", 156, 2},          // 1470: as long as the room, so cut
      {"STANDARD", 147, 1},  // the domain takes 8 characters of the room
      {"STANDARD", 148, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = Names(146);
    names.push_back(std::string(c.lastLen, 'Z'));
    srv->clearReceived();
    CVrtNodeStgDoc doc;
    doc.SetQuery(Join(names), c.domain);
    EXPECT_EQ(doc.serverCmd(), 0);
    EXPECT_EQ(doc.m_nRoom, NameRoom(c.domain));
    const std::vector<testserver::Received> cmds = StgCommands();
    ASSERT_EQ(cmds.size(), c.commands) << c.domain << c.lastLen;
    if (c.commands == 2) {
      EXPECT_EQ(NamesOf(cmds[0].text), Join(Names(146)));
      EXPECT_EQ(NamesOf(cmds[1].text), names.back());
    }
    const std::string tail = std::string(c.domain).empty() ? "  " : std::string(" dom=") + c.domain + " ";
    EXPECT_EQ(cmds.back().text.substr(cmds.back().text.size() - tail.size()), tail);
    EXPECT_EQ(doc.m_rows.size(), 4 * c.commands);
  }
  // A name that can never fit is refused instead of looping, before any
  // piece is sent: a piece without the last flag would leave its sequence
  // open on the server.
  srv->clearReceived();
  ExpectMessage("8060");
  CVrtNodeStgDoc doc;
  doc.SetQuery("A," + std::string(1470, 'B') + ",C", "");
  EXPECT_EQ(doc.serverCmd(), 8);
  td.Pump();
  EXPECT_TRUE(StgCommands().empty());
  EXPECT_TRUE(doc.m_rows.empty());
  EXPECT_EQ(td.PendingModals(), 0u);
  // The names were for that query only: a second run sends nothing.
  EXPECT_EQ(doc.serverCmd(), 0);
  EXPECT_TRUE(StgCommands().empty());
}

TEST_F(StgTest, SortingPutsTheLargestFirstAndADownLevelServerHasNoSpaceManaged) {
  CVrtNodeStgView* v = OpenForOneNode();
  ASSERT_NE(v, nullptr);
  struct Case {
    UINT command;
    int header;  // the column clicked instead (-1: the command)
    Row order;
  };
  const Case cases[] = {
      {kCmdSortName, -1, {"NODEA", "nodeb", "NODEC", "NODED"}},
      {kCmdSortTotal, -1, {"NODEA", "NODEC", "nodeb", "NODED"}},
      {kCmdSortBackup, -1, {"NODEA", "NODEC", "nodeb", "NODED"}},
      {kCmdSortArchive, -1, {"NODEC", "nodeb", "NODEA", "NODED"}},
      {0, kColSpaceMgd, {"NODEC", "nodeb", "NODEA", "NODED"}},
      {0, kColName, {"NODEA", "nodeb", "NODEC", "NODED"}},
  };
  for (const Case& c : cases) {
    if (c.header >= 0) {
      vrt::drive::ClickListHeader(&v->m_listCtrl, c.header);
    } else {
      ASSERT_TRUE(td.InvokeCommand(frame, c.command));
    }
    EXPECT_EQ(listtest::ListTest::Column(v, kColName), c.order) << c.command << " " << c.header;
  }

  // Below 2.1.0.0 the space-managed column is "---" and sorts as 0.
  RelogonAtLevel({2, 0, 0, 0});
  ASSERT_FALSE(HasFatalFailure());
  CVrtNodeStgView* old = ShowStorage(nodes);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(listtest::ListTest::Column(old, kColSpaceMgd), (Row{"---", "---", "---", "---"}));
  EXPECT_EQ(listtest::ListTest::Column(old, kColTotal), (Row{"22", "301", "235", "0"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortSpaceMgd));
  EXPECT_EQ(listtest::ListTest::Column(old, kColName), (Row{"nodeb", "NODEA", "NODEC", "NODED"}));
}

TEST_F(StgTest, AValueSentWithoutANumberIsEmptyAndSortsLast) {
  SetStgRules(StgRule("Query AuditOccupancy .*", R"([["NOVAL", null, 3, null, 3], ["SOME", 0, 1, 2, 3]])"));
  CVrtNodeStgView* v = OpenForOneNode();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0), (Row{"NOVAL", "", "3", "", "3"}));
  for (UINT sort : {kCmdSortBackup, kCmdSortSpaceMgd}) {
    ASSERT_TRUE(td.InvokeCommand(frame, sort));
    EXPECT_EQ(listtest::ListTest::Column(v, kColName), (Row{"SOME", "NOVAL"})) << sort;
  }
}

TEST_F(StgTest, MenusAndKeys) {
  CVrtNodeStgView* v = OpenForOneNode();
  ASSERT_NE(v, nullptr);
  // Print needs a selected row; the sort and selection commands are there.
  EXPECT_EQ(MenuEnabled(kCmdPrint), 0);
  for (UINT id : {kCmdSelectAll, kCmdDeselectAll, kCmdSortName, kCmdSortTotal, kCmdHelpGeneral}) {
    EXPECT_EQ(MenuEnabled(id), 1) << id;
  }
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 4u);
  EXPECT_EQ(MenuEnabled(kCmdPrint), 1);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDeselectAll));
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(MenuEnabled(kCmdPrint), 0);
  // Nothing refreshes the window: F5, Enter and a double-click send nothing.
  srv->clearReceived();
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  td.PressKey(&v->m_listCtrl, VK_F5);
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  vrt::drive::DoubleClickListItem(&v->m_listCtrl, 1);
  td.Pump();
  EXPECT_TRUE(StgCommands().empty());
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 4);
  EXPECT_EQ(StgViews().size(), 1u);
  // Help: the contexts of the window's own commands.
  td.helpCalls.clear();
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdHelpGeneral));
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdHelpTask));
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[0].data, 0x10000u + kCmdHelpGeneral);
  EXPECT_EQ(td.helpCalls[1].data, 0x10000u + kCmdHelpTask);
  EXPECT_TRUE(td.Failures().empty());
}

TEST_F(StgTest, AnEmptyWindowKeepsItsSortAndSelectionCommands) {
  SetStgRules(StgFailRule("Query AuditOccupancy .*", 11, "No match."));
  CVrtNodeStgView* v = OpenForOneNode();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(MenuEnabled(kCmdPrint), 0);
  for (UINT id : {kCmdSelectAll, kCmdDeselectAll, kCmdSortName, kCmdSortBackup, kCmdSortArchive, kCmdSortSpaceMgd,
                  kCmdSortTotal}) {
    EXPECT_EQ(MenuEnabled(id), 1) << id;
  }
}

TEST_F(StgTest, PrintFileByteForByte) {
  CVrtNodeStgView* v = OpenForOneNode();
  ASSERT_NE(v, nullptr);
  const std::string path = PrintPath("nodestg-print");
  const std::string caption = "Nodes - Storage Usage - Print to File";
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSelectAll));
  PrintList(kCmdPrint, path, caption, 1);
  // (The window layer hands the activation back to the first window after a
  // modal dialog: the storage window is made the active one again.)
  vrt::drive::ActivateMdiChild(dynamic_cast<CMDIChildWnd*>(v->GetParentFrame()));
  // Some rows, in the list's current order: the selected ones only.
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdSortTotal));
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 2});
  PrintList(kCmdPrint, path, caption, 2, {1988, 1982});  // Print with delimiter, a comma
  const std::string all =
      "Nodes - Storage Usage \n"
      "---------------------\n"
      "Node Name Backup Storage Used (MB) Archive Storage Used (MB) Space-Managed Storage Used (MB) "
      "Total Storage Used (MB) \n" +
      std::string(9 + 24 + 25 + 31 + 23 + 5, '-') +
      "\n"
      "nodeb     5                        10                        7                               22                      \n"
      "NODEA     300                      1                         0                               301                     \n"
      "NODEC     20                       200                       15                              235                     \n"
      "NODED     0                        0                         0                               0                       \n";
  const std::string some =
      "Nodes - Storage Usage,\n"
      "Node Name,Backup Storage Used (MB),Archive Storage Used (MB),Space-Managed Storage Used (MB),"
      "Total Storage Used (MB),\n"
      "NODEA,300,1,0,301,\n"
      "nodeb,5,10,7,22,\n";
  // A formatted print is appended behind a ruler, a delimited one is not.
  const std::string ruler = "\n" + std::string(80, '=') + "\n";
  EXPECT_EQ(ReadFile(path), ruler + all + some);
  std::remove(path.c_str());
}

TEST_F(StgTest, StorageWindowsCloseWithTheirNodesWindow) {
  CVrtNodeStgView* a = OpenForOneNode();
  CVrtNodeStgView* b = ShowStorage(nodes);
  CVrtNodeStgView* c = ShowStorage(nodes);
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  CVrtNodeDoc* nodeDoc = nodes->GetNodeDoc();
  CDocument* docA = a->GetDocument();
  CDocument* docC = c->GetDocument();
  // Closing one first takes it off its nodes window's list.
  td.Close(b);
  td.Pump();
  EXPECT_EQ(nodeDoc->m_stgDocs, (std::vector<CDocument*>{docA, docC}));
  EXPECT_EQ(StgViews().size(), 2u);
  // Closing the nodes window, the active one, closes the rest; the frame's
  // active child is then a window that is still there (or none), and the
  // next activation starts from it.
  auto* nodesChild = dynamic_cast<CMDIChildWnd*>(nodes->GetParentFrame());
  ASSERT_NE(nodesChild, nullptr);
  vrt::drive::ActivateMdiChild(nodesChild);
  td.Close(nodes);
  td.Pump();
  EXPECT_TRUE(StgViews().empty());
  EXPECT_TRUE(stgTmpl->GetDocuments().empty());
  for (CMDIChildWnd* left : frame->GetMDIChildren()) {
    vrt::drive::ActivateMdiChild(left);
    EXPECT_EQ(frame->MDIGetActive(), left);
  }
  if (CMDIChildWnd* active = frame->MDIGetActive()) {
    EXPECT_TRUE(IsWindow(active->m_hWnd));
  }
  EXPECT_EQ(td.PendingModals(), 0u);
}

TEST_F(StgTest, WithoutASelectionTheCommandIsRefused) {
  nodes = OpenNodes();
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(MenuEnabled(vrt::node::kCmdStgUse), 0);
  // Reached all the same (the menu is not the only way in).
  srv->clearReceived();
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("VORN internal error!"),
                 [&](CDialog& box) { td.PressKey(&box, VK_RETURN); });
  OpenNodeStgView(nodes);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(StgViews().empty());
  EXPECT_TRUE(StgCommands().empty());
}

}  // namespace
}  // namespace stgtest
