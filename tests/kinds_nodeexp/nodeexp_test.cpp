// The node Export and Import dialogs against the test server: exact
// commands with their numbers and last flags, a long node list cut into
// pieces with a failure in the middle and a second press, every FileData
// choice, the refusals before anything is sent, quoting of typed values and
// the notices of the started processes.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "kinds/node/nodeexp.h"
#include "tests/kinds_node/node_fixture.h"

namespace nodetest {
namespace {

using namespace nodexfer::ids;

// Device classes of the transfer query: the one whose second field is empty
// cannot take an export or import and is not offered.
const char* kDevClassRule = R"(
    {"prefix": "Query DevClass", "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 1}],
       "rows": [["TAPE", "Y"], ["NOGOOD", ""], ["FILE", "Y"]]}},)";

using Sent = std::tuple<std::string, std::uint32_t, bool>;

class NodeExpTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterNodeExpImpResources();
    Serve(R"({"prefix": "Export Node ", "process": 7}, {"prefix": "Import Node ", "process": 21},)");
  }
  void Serve(const std::string& rules) { SetRows(listtest::kRowsJson, kDevClassRule + rules); }

  // Commands of one kind with their numbers and last flags.
  std::vector<Sent> SentLike(const std::string& prefix) const {
    std::vector<Sent> out;
    for (const auto& r : srv->commands()) {
      if (r.text.rfind(prefix, 0) == 0) out.emplace_back(r.text, r.sequence, r.last);
    }
    return out;
  }
  CWnd* Open(UINT templateId, UINT command, const std::vector<std::string>& select = {"NODEA"}) {
    view = OpenNodes();
    if (view == nullptr) return nullptr;
    SelectNames(view, select);
    if (!td.InvokeCommand(frame, command)) return nullptr;
    td.Pump();
    return td.FindByTemplate(templateId);
  }
  CNodeExportDlg* OpenExport(const std::vector<std::string>& select = {"NODEA"}) {
    return dynamic_cast<CNodeExportDlg*>(Open(kExportDlg, kCmdExport, select));
  }
  // Another dialog from the open window.
  CWnd* Again(UINT templateId, UINT command) {
    if (!td.InvokeCommand(frame, command)) return nullptr;
    td.Pump();
    return td.FindByTemplate(templateId);
  }
  CNodeImportDlg* OpenImport() { return dynamic_cast<CNodeImportDlg*>(Open(kImportDlg, kCmdImport)); }
  // Expects one message dialog with this caption whose text holds part.
  void ExpectMsg(const std::string& part, const std::string& caption) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, part, caption](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), caption);
      const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find(part), std::string::npos) << text;
      shown.push_back(text);
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(vrt::TestDriver::Visible(single) ? single : dlg.GetDlgItem(IDOK));
    });
  }
  bool Registered(CWnd* dlg) const {
    const auto& others = view->GetListDoc()->m_others;
    return std::find(others.begin(), others.end(), dlg) != others.end();
  }
  void Press(CDialog* dlg) {
    td.Click(dlg->GetDlgItem(IDOK));
    td.Pump();
  }
  void Show(CVrtSheetDlg* d, int tab) { ASSERT_TRUE(vrt::drive::SelectTab(&d->m_tabCtrl, tab)); }
  static void Choose(CComboBox& list, const std::string& text) {
    ASSERT_TRUE(vrt::drive::ChooseComboText(&list, text)) << text;
  }

  CVrtNodeView* view = nullptr;
  std::vector<std::string> shown;
};

// n names of len characters, "N<i>" padded with X, joined by ",".
std::string NameList(int n, std::size_t len, std::size_t lastLen = 0) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    std::string name = "N" + std::to_string(100 + i);
    name.resize(i == n - 1 && lastLen != 0 ? lastLen : len, 'X');
    out += (i == 0 ? "" : ",") + name;
  }
  return out;
}

TEST_F(NodeExpTest, ExportOfOneNodeSendsOneLastCommandAndShowsItsProcess) {
  CNodeExportDlg* d = OpenExport();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Nodes - Export");
  EXPECT_TRUE(Registered(d));
  EXPECT_EQ(d->NodeList(), "NODEA");
  EXPECT_EQ(SentLike("Query DevClass"), (std::vector<Sent>{{"Query DevClass Format=GUI", 1, true}}));
  CComboBox& list = d->Pg2()->m_devClass;
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetLBText(0), "FILE");
  EXPECT_EQ(list.GetLBText(1), "TAPE");
  // Defaults: node definitions only (file spaces disabled), scratch media.
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg1()->GetDlgItem(kExRadios[0])), 1);
  EXPECT_FALSE(vrt::TestDriver::Enabled(d->Pg1()->GetDlgItem(kExFsEdit)));
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kExFsEdit)), "*");
  EXPECT_EQ(vrt::TestDriver::Checked(d->Pg2()->GetDlgItem(kExScratch)), 1);

  // Help: the dialog's context, and F1 on a control of a page its own.
  td.helpCalls.clear();
  td.Click(d->GetDlgItem(kExportHelp));
  Show(d, 1);
  td.PressKey(&list, VK_F1);
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[0].data, 0x20000u + kExportDlg);
  EXPECT_EQ(td.helpCalls[1].data, 0x80000000u + kExDevList);

  Choose(list, "TAPE");
  ExpectMsg("started process 7.", "Export Nodes");
  Press(d);
  EXPECT_EQ(SentLike("Export Node"),
            (std::vector<Sent>{{"Export Node NODEA   FileData=None Preview=No Devclass=TAPE Scratch=Yes  ", 1, true}}));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(td.FindByTemplate(kExportDlg), nullptr);
  EXPECT_TRUE(view->GetListDoc()->m_others.empty());
}

TEST_F(NodeExpTest, EverySelectedRowExportsTheWindowsCriterion) {
  view = OpenNodes();
  ASSERT_NE(view, nullptr);
  SelectNames(view, {"NODEA", "NODED"});
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdExport));
  td.Pump();
  auto* d = dynamic_cast<CNodeExportDlg*>(td.FindByTemplate(kExportDlg));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->NodeList(), "NODEA,NODED");  // list order
  d->SendMessage(WM_CLOSE);
  td.Pump();
  EXPECT_TRUE(view->GetListDoc()->m_others.empty());

  view->SelectAll(&view->m_listCtrl);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdExport));
  td.Pump();
  d = dynamic_cast<CNodeExportDlg*>(td.FindByTemplate(kExportDlg));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->NodeList(), "*");
}

TEST_F(NodeExpTest, LongListGoesInPiecesAndAFailedPieceIsSentAgainByTheNextPress) {
  // 60 names of 60 characters; node definitions only and TAPE: reserve 154,
  // room 1346, so 22 names (1341 characters) per command.
  Serve(R"({"regex": "Export Node N122X.*", "times": 1, "returnCode": 4,
             "messages": [{"number": 2000, "severity": "E", "text": "EXPORT NODE: Tape drive busy."}]},
           {"regex": "Export Node N100X.*", "process": 11}, {"regex": "Export Node N122X.*", "process": 12},
           {"regex": "Export Node N144X.*", "process": 13},)");
  CNodeExportDlg* d = OpenExport();
  ASSERT_NE(d, nullptr);
  const std::string names = NameList(60, 60);
  d->SetNodeList(names);
  Choose(d->Pg2()->m_devClass, "TAPE");
  const std::string tail = "   FileData=None Preview=No Devclass=TAPE Scratch=Yes  ";
  const std::string piece1 = names.substr(0, 22 * 61 - 1), piece2 = names.substr(22 * 61, 22 * 61 - 1),
                    piece3 = names.substr(44 * 61);

  // The second command fails: nothing more is sent, the failure is shown
  // under the export's title, then the process the first command started.
  srv->clearReceived();
  ExpectMsg("Tape drive busy", "Export Nodes");
  ExpectMsg("started process 11.", "Export Nodes");
  Press(d);
  EXPECT_EQ(d->Reserve(), 154);
  EXPECT_EQ(d->Room(), 1346);
  EXPECT_EQ(SentLike("Export Node"), (std::vector<Sent>{{"Export Node " + piece1 + tail, 1, false},
                                                       {"Export Node " + piece2 + tail, 2, false}}));
  EXPECT_EQ(shown.size(), 2u);
  // The failure rolled the open sequence back: every name is still to go,
  // and the dialog stays open.
  EXPECT_EQ(d->NodeList(), names);
  ASSERT_EQ(td.FindByTemplate(kExportDlg), d);
  EXPECT_TRUE(Registered(d));

  srv->clearReceived();
  ExpectMsg("started process 11, 12, 13.", "Export Nodes");
  Press(d);
  EXPECT_EQ(SentLike("Export Node"), (std::vector<Sent>{{"Export Node " + piece1 + tail, 1, false},
                                                       {"Export Node " + piece2 + tail, 2, false},
                                                       {"Export Node " + piece3 + tail, 3, true}}));
  EXPECT_EQ(td.FindByTemplate(kExportDlg), nullptr);
}

TEST_F(NodeExpTest, RoomFollowsTheOtherValuesAndAnOverlongNameIsRefused) {
  // A data choice with "*" (reserve + 4) and a class of 4 characters: room 1342.
  struct Case {
    std::string list;
    std::vector<std::size_t> pieces;  // lengths of the node pieces sent
  };
  const Case cases[] = {
      {NameList(22, 60, 61), {1342}},       // exactly the room: one command
      {NameList(22, 60, 62), {1280, 62}},   // one more: cut at the last comma before it
      {NameList(22, 60, 61) + ",LAST", {1280, 66}},  // a comma right at the room's end is not before it
      {NameList(3, 10), {32}},
  };
  view = OpenNodes();
  ASSERT_NE(view, nullptr);
  SelectNames(view, {"NODEA"});
  for (const Case& c : cases) {
    auto* d = dynamic_cast<CNodeExportDlg*>(Again(kExportDlg, kCmdExport));
    ASSERT_NE(d, nullptr);
    d->SetNodeList(c.list);
    td.Click(d->Pg1()->GetDlgItem(kExRadios[1]));
    Choose(d->Pg2()->m_devClass, "TAPE");
    srv->clearReceived();
    ExpectMsg("started process 7", "Export Nodes");
    Press(d);  // the dialog is gone: its pieces tell the room
    const auto sent = SentLike("Export Node");
    ASSERT_EQ(sent.size(), c.pieces.size());
    const std::string prefix = "Export Node ", tail = " Filespace=*  FileData=Archive Preview=No Devclass=TAPE Scratch=Yes  ";
    for (std::size_t i = 0; i < sent.size(); ++i) {
      const std::string& text = std::get<0>(sent[i]);
      EXPECT_EQ(text.size(), prefix.size() + c.pieces[i] + tail.size()) << i;
      EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
      EXPECT_EQ(std::get<1>(sent[i]), i + 1);
      EXPECT_EQ(std::get<2>(sent[i]), i + 1 == sent.size());
    }
  }

  // A name that no command can carry: 8060 with the excess, nothing sent.
  auto* d = dynamic_cast<CNodeExportDlg*>(Again(kExportDlg, kCmdExport));
  ASSERT_NE(d, nullptr);
  d->SetNodeList("SHORT," + std::string(1400, 'L'));
  td.Click(d->Pg1()->GetDlgItem(kExRadios[1]));
  Choose(d->Pg2()->m_devClass, "TAPE");
  srv->clearReceived();
  ExpectMsg("58 characters longer", "Export Nodes");
  Press(d);
  EXPECT_TRUE(SentLike("Export Node").empty());
  EXPECT_EQ(td.FindByTemplate(kExportDlg), d);
}

TEST_F(NodeExpTest, EveryFileDataChoiceOfBothDialogs) {
  struct Case {
    int index;
    const char* data;
    bool fsEnabled;
  };
  const Case cases[] = {
      {0, "FileData=None", false},     {1, "FileData=Archive", true},      {2, "FileData=Backup", true},
      {3, "FileData=SpaceManaged", true}, {4, "FileData=All", true},        {5, "FileData=BackupActive", true},
      {6, "FileData=AllActive", true},
  };
  // The server refuses every command, so both dialogs stay for the next choice.
  Serve(R"({"prefix": "Export Node ", "returnCode": 4, "messages": ["KWR9999E stop"]},
           {"prefix": "Import Node ", "returnCode": 4, "messages": ["KWR9999E stop"]},)");
  CNodeExportDlg* ex = OpenExport();
  ASSERT_NE(ex, nullptr);
  Choose(ex->Pg2()->m_devClass, "FILE");
  auto* im = dynamic_cast<CNodeImportDlg*>(Again(kImportDlg, kCmdImport));
  ASSERT_NE(im, nullptr);
  Choose(im->Pg3()->m_devClass, "TAPE");
  im->Pg3()->SetDlgItemText(kImVolEdit, "VOL1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    td.Click(ex->Pg1()->GetDlgItem(kExRadios[c.index]));
    EXPECT_EQ(vrt::TestDriver::Enabled(ex->Pg1()->GetDlgItem(kExFsEdit)), c.fsEnabled);
    EXPECT_EQ(vrt::TestDriver::Enabled(ex->Pg1()->GetDlgItem(kExFsLabel)), c.fsEnabled);
    vrt::drive::SelectTab(&im->m_tabCtrl, 1);
    td.Click(im->Pg2()->GetDlgItem(kImRadios[c.index]));
    EXPECT_EQ(vrt::TestDriver::Enabled(im->Pg2()->GetDlgItem(kImFsEdit)), c.fsEnabled);
    EXPECT_EQ(vrt::TestDriver::Enabled(im->Pg2()->GetDlgItem(kImAdjust)), c.fsEnabled);
    srv->clearReceived();
    ExpectMsg("stop", "Export Nodes");
    Press(ex);
    ExpectMsg("stop", "Import Nodes");
    Press(im);
    const std::string fs = c.fsEnabled ? "Filespace=*" : "";
    const std::string dates = c.fsEnabled ? "Dates=Absolute" : "";
    const auto exSent = SentLike("Export Node"), imSent = SentLike("Import Node");
    ASSERT_EQ(exSent.size(), 1u);
    ASSERT_EQ(imSent.size(), 1u);
    EXPECT_EQ(std::get<0>(exSent[0]),
              "Export Node NODEA " + fs + "  " + c.data + " Preview=No Devclass=FILE Scratch=Yes  ");
    EXPECT_EQ(std::get<0>(imSent[0]), "Import Node * " + fs + " Domains=* " + c.data +
                                          " Preview=No DevClass=TAPE " + dates + " VolumeNames=VOL1 Replacedefs=No ");
  }
}

TEST_F(NodeExpTest, ExportPreviewScratchAndTheRefusalsOfTheDestination) {
  CNodeExportDlg* d = OpenExport();
  ASSERT_NE(d, nullptr);
  CNodeExportPg2& p2 = *d->Pg2();
  srv->clearReceived();

  // No device class: 8058, the Destination page shown, the list focused.
  ExpectMsg("Select a device class", "Export Nodes");
  Press(d);
  EXPECT_TRUE(SentLike("Export Node").empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 1);
  EXPECT_TRUE(vrt::TestDriver::Focused(&p2.m_devClass));

  // Scratch unchecked and no volumes: 8057 before the device class is looked at.
  Show(d, 1);
  td.Click(p2.GetDlgItem(kExScratch));
  d->FlipToPage(0);
  ExpectMsg("Enter the volume names", "Export Nodes");
  Press(d);
  EXPECT_TRUE(SentLike("Export Node").empty());
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 1);
  EXPECT_TRUE(vrt::TestDriver::Focused(p2.GetDlgItem(kExVolEdit)));

  // Volumes typed with a keyword of their own stay one quoted value; a file
  // space name with a blank is quoted; the reserve is counted afresh.
  Choose(p2.m_devClass, "TAPE");
  td.Type(p2.GetDlgItem(kExVolEdit), "V1 Scratch=Yes");
  Show(d, 0);
  td.Click(d->Pg1()->GetDlgItem(kExRadios[1]));
  d->Pg1()->SetDlgItemText(kExFsEdit, "my fs");
  Serve(R"({"prefix": "Export Node ", "returnCode": 4, "messages": ["KWR9999E stop"]},)");
  ExpectMsg("stop", "Export Nodes");
  Press(d);
  EXPECT_EQ(d->Reserve(), 150 + 8 + 16 + 4);
  EXPECT_EQ(SentLike("Export Node"),
            (std::vector<Sent>{{"Export Node NODEA Filespace=\"my fs\"  FileData=Archive Preview=No Devclass=TAPE "
                                "Scratch=No VolumeNames='V1 Scratch=Yes' ",
                                1, true}}));

  // Preview: no destination, nothing of it checked; Scratch still sent.
  Show(d, 1);
  td.Click(p2.GetDlgItem(kExPreview));
  for (int id : {kExDevLabel, kExDevList, kExVolLabel, kExVolEdit, kExGroup, kExScratch}) {
    EXPECT_FALSE(vrt::TestDriver::Enabled(p2.GetDlgItem(id))) << id;
  }
  p2.m_devClass.SetCurSel(-1);
  srv->clearReceived();
  ExpectMsg("stop", "Export Nodes");
  Press(d);
  EXPECT_EQ(SentLike("Export Node"),
            (std::vector<Sent>{{"Export Node NODEA Filespace=\"my fs\"  FileData=Archive Preview=Yes  Scratch=No  ", 1,
                                true}}));
  td.Click(p2.GetDlgItem(kExPreview));
  EXPECT_TRUE(vrt::TestDriver::Enabled(p2.GetDlgItem(kExVolEdit)));
}

TEST_F(NodeExpTest, ImportDefaultsTrimmingAndItsProcessNotice) {
  CNodeImportDlg* d = OpenImport();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetWindowText(), "Nodes - Import");
  EXPECT_TRUE(Registered(d));
  EXPECT_TRUE(vrt::TestDriver::Focused(d->Pg1()->GetDlgItem(kImNodes)));
  EXPECT_EQ(d->Pg3()->m_devClass.GetCount(), 2);
  Choose(d->Pg3()->m_devClass, "TAPE");
  Show(d, 2);
  td.Type(d->Pg3()->GetDlgItem(kImVolEdit), "VOL1");
  ExpectMsg("started process 21.", "Import Nodes");
  Press(d);
  EXPECT_EQ(SentLike("Import Node"),
            (std::vector<Sent>{{"Import Node *  Domains=* FileData=None Preview=No DevClass=TAPE  VolumeNames=VOL1 "
                                "Replacedefs=No ",
                                1, true}}));
  EXPECT_EQ(td.FindByTemplate(kImportDlg), nullptr);
  EXPECT_TRUE(view->GetListDoc()->m_others.empty());

  // An emptied field is sent as "*" and shows it; volumes are trimmed.
  Serve(R"({"prefix": "Import Node ", "returnCode": 4, "messages": ["KWR9999E stop"]},)");
  d = dynamic_cast<CNodeImportDlg*>(Again(kImportDlg, kCmdImport));
  ASSERT_NE(d, nullptr);
  d->Pg1()->SetDlgItemText(kImNodes, "NODE1");
  d->Pg1()->SetDlgItemText(kImDomains, "");
  Show(d, 1);
  td.Click(d->Pg2()->GetDlgItem(kImRadios[2]));
  td.Click(d->Pg2()->GetDlgItem(kImAdjust));
  td.Click(d->Pg2()->GetDlgItem(kImReplace));
  Show(d, 2);
  td.Click(d->Pg3()->GetDlgItem(kImPreview));
  Choose(d->Pg3()->m_devClass, "FILE");
  d->Pg3()->SetDlgItemText(kImVolEdit, " V1,V2 ");
  srv->clearReceived();
  ExpectMsg("stop", "Import Nodes");
  Press(d);
  EXPECT_EQ(SentLike("Import Node"),
            (std::vector<Sent>{{"Import Node NODE1 Filespace=* Domains=* FileData=Backup Preview=Yes DevClass=FILE "
                                "Dates=Relative VolumeNames=V1,V2 Replacedefs=Yes ",
                                1, true}}));
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kImDomains)), "*");
  EXPECT_EQ(td.FindByTemplate(kImportDlg), d);
}

TEST_F(NodeExpTest, ImportRefusalsQuotingAndAFailedSend) {
  CNodeImportDlg* d = OpenImport();
  ASSERT_NE(d, nullptr);
  CNodeImportPg3& p3 = *d->Pg3();
  srv->clearReceived();

  // Preview still needs the device class, then the volumes: 8052 each,
  // with the Source page shown and the field focused.
  Show(d, 2);
  td.Click(p3.GetDlgItem(kImPreview));
  ExpectMsg("required field is empty", "Import Nodes");
  Press(d);
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 2);
  EXPECT_TRUE(vrt::TestDriver::Focused(&p3.m_devClass));
  Choose(p3.m_devClass, "TAPE");
  p3.SetDlgItemText(kImVolEdit, "   ");
  d->FlipToPage(0);
  ExpectMsg("required field is empty", "Import Nodes");
  Press(d);
  EXPECT_EQ(d->m_tabCtrl.GetCurSel(), 2);
  EXPECT_TRUE(vrt::TestDriver::Focused(p3.GetDlgItem(kImVolEdit)));
  EXPECT_TRUE(SentLike("Import Node").empty());

  // A blank is refused while typing a node name.
  const int beeps = td.beeps;
  Show(d, 0);
  td.Type(d->Pg1()->GetDlgItem(kImNodes), " ");
  EXPECT_GT(td.beeps, beeps);
  EXPECT_EQ(vrt::TestDriver::Text(d->Pg1()->GetDlgItem(kImNodes)), "*");

  // Typed volume names cannot add a keyword; file spaces with a blank are
  // quoted. The server refuses: its message under the import's title, the
  // dialog stays with the input.
  struct Case {
    const char* volumes;
    const char* sent;
  };
  const Case cases[] = {{"V1 Replacedefs=Yes", "'V1 Replacedefs=Yes'"},
                        {"V1 V2", "'V1 V2'"},
                        {"it's", "'it''s'"},
                        {"V1,V2", "V1,V2"}};
  Show(d, 1);
  td.Click(d->Pg2()->GetDlgItem(kImRadios[1]));
  d->Pg2()->SetDlgItemText(kImFsEdit, "my fs");
  Serve(R"({"prefix": "Import Node ", "returnCode": 4,
            "messages": [{"number": 2001, "severity": "E", "text": "IMPORT NODE: Volume not found."}]},)");
  for (const Case& c : cases) {
    p3.SetDlgItemText(kImVolEdit, c.volumes);
    srv->clearReceived();
    ExpectMsg("Volume not found", "Import Nodes");
    Press(d);
    EXPECT_EQ(SentLike("Import Node"),
              (std::vector<Sent>{{std::string("Import Node * Filespace=\"my fs\" Domains=* FileData=Archive Preview=Yes "
                                              "DevClass=TAPE Dates=Absolute VolumeNames=") +
                                      c.sent + " Replacedefs=No ",
                                  1, true}}));
    ASSERT_EQ(td.FindByTemplate(kImportDlg), d);
  }
  EXPECT_EQ(vrt::TestDriver::Text(p3.GetDlgItem(kImVolEdit)), "V1,V2");

  // Three fields of 1024 characters: over 1500, refused with the excess.
  d->Pg1()->SetDlgItemText(kImNodes, std::string(1024, 'N'));
  d->Pg1()->SetDlgItemText(kImDomains, std::string(1024, 'D'));
  d->Pg2()->SetDlgItemText(kImFsEdit, std::string(1024, 'F'));
  srv->clearReceived();
  ExpectMsg("characters longer than the 1500", "Import Nodes");
  Press(d);
  EXPECT_TRUE(SentLike("Import Node").empty());
  EXPECT_EQ(td.FindByTemplate(kImportDlg), d);
}

TEST_F(NodeExpTest, AFailedDeviceClassQueryShowsWhyAndOpensNothing) {
  SetRows(listtest::kRowsJson, R"({"prefix": "Query DevClass", "returnCode": 4,
            "messages": [{"number": 2002, "severity": "E", "text": "QUERY DEVCLASS: Server busy."}]},)");
  view = OpenNodes();
  ASSERT_NE(view, nullptr);
  SelectNames(view, {"NODEA"});
  ExpectMsg("Server busy", "Export Nodes");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdExport));
  td.Pump();
  ExpectMsg("Server busy", "Import Nodes");
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdImport));
  td.Pump();
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(td.FindByTemplate(kExportDlg), nullptr);
  EXPECT_EQ(td.FindByTemplate(kImportDlg), nullptr);
  EXPECT_TRUE(view->GetListDoc()->m_others.empty());
}

TEST_F(NodeExpTest, ClosingTheNodesWindowTakesItsOpenDialogs) {
  CNodeExportDlg* ex = OpenExport();
  ASSERT_NE(ex, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdImport));
  td.Pump();
  ASSERT_NE(td.FindByTemplate(kImportDlg), nullptr);
  EXPECT_EQ(view->GetListDoc()->m_others.size(), 2u);
  view->GetParentFrame()->SendMessage(WM_CLOSE);
  td.Pump();
  EXPECT_EQ(td.FindByTemplate(kExportDlg), nullptr);
  EXPECT_EQ(td.FindByTemplate(kImportDlg), nullptr);
}

}  // namespace
}  // namespace nodetest
