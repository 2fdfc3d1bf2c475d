// The administrators' Export and Import dialogs against the test server:
// the device classes offered by server level, the export's name lists cut
// by the free-room rule and sent as commands that each close their own
// sequence, a failure part way and the press after it, the import's
// measured command, volume names kept to one value, the refusals, the
// started-process notices and the dialogs' place in the document.
#include <cstdio>

#include "kinds/admin/admexp.h"
#include "platform/combobox.h"
#include "tests/kinds_admin/adm_fixture.h"

namespace admtest {
namespace {

using namespace admexp::ids;

// Device classes: a class whose second field begins with a zero byte (an
// empty text, a zero number) cannot take an export on servers at 1.2.
const char* kDevRule = R"(
    {"prefix": "Query DevClass", "table": {
       "columns": [{"id": 406, "type": 1}, {"id": 457, "type": 1}],
       "rows": [["TAPE", "Y"], ["disk", ""], ["FILE", "Y"], ["CART", null],
                ["ZERO", {"type": 2, "id": 457, "value": 0}]]}},)";

// count administrators named A00XXX..., each of len characters (from
// row shortFrom on, of shortLen).
std::string LongNameRows(int count, std::size_t len, int shortFrom = -1, std::size_t shortLen = 0) {
  std::string rows = "[";
  for (int i = 0; i < count; ++i) {
    char head[16];
    std::snprintf(head, sizeof head, "A%02d", i);
    std::string name = head;
    name.resize(shortFrom >= 0 && i >= shortFrom ? shortLen : len, 'X');
    rows += std::string(i == 0 ? "" : ",") + "[\"" + name + "\", 1, 1, \"No\", \"System\"]";
  }
  return rows + "]";
}

std::string Join(const std::vector<std::string>& names, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < from + count; ++i) out += (i == from ? "" : ",") + names[i];
  return out;
}

class AdmExpTest : public AdmTest {
 protected:
  void SetUp() override {
    AdmTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterAdmExpImpResources();
    vrt::SetProcViewRefresh([this] { ++procRefreshes; });
    Serve(kAdmRows, kDevRule);
  }
  void TearDown() override {
    vrt::SetProcViewRefresh(nullptr);
    AdmTest::TearDown();
  }

  // Opens the list with the given rows selected and runs a command.
  CVrtAdmView* OpenWith(const std::vector<int>& items) {
    CVrtAdmView* v = OpenAdm();
    if (v != nullptr) vrt::drive::SelectListItems(&v->m_listCtrl, items);
    return v;
  }
  CAdmExportDlg* OpenExport() {
    if (!td.InvokeCommand(frame, kExport)) return nullptr;
    auto all = Dialogs(kExportDlg);
    return all.empty() ? nullptr : dynamic_cast<CAdmExportDlg*>(all.back());
  }
  CAdmImportDlg* OpenImport() {
    if (!td.InvokeCommand(frame, kImport)) return nullptr;
    auto all = Dialogs(kImportDlg);
    return all.empty() ? nullptr : dynamic_cast<CAdmImportDlg*>(all.back());
  }
  static CComboBox* Combo(CWnd* dlg, int id) { return dynamic_cast<CComboBox*>(dlg->GetDlgItem(id)); }
  static std::vector<std::string> Entries(CComboBox* c) {
    std::vector<std::string> out;
    for (int i = 0; c != nullptr && i < c->GetCount(); ++i) out.push_back(c->GetLBText(i));
    return out;
  }
  // Expects a message dialog whose caption and text ("caption\ntext") hold
  // every part.
  void ExpectMsg(std::vector<std::string> parts) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, parts](CDialog& dlg) {
      const std::string all = dlg.GetWindowText() + "\n" + vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      for (const std::string& p : parts) EXPECT_NE(all.find(p), std::string::npos) << p << " in " << all;
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(vrt::TestDriver::Visible(single) ? single : dlg.GetDlgItem(IDOK));
    });
  }
  struct Cmd {
    std::string text;
    bool last;
  };
  std::vector<Cmd> AdmCmds() const {
    std::vector<Cmd> out;
    for (const auto& r : srv->commands()) {
      if (r.text != "Show Time") out.push_back({r.text, r.last});
    }
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Cmd& c : AdmCmds()) out.push_back(c.text);
    return out;
  }

  int procRefreshes = 0;
};

TEST_F(AdmExpTest, DeviceClassesByServerLevel) {
  struct Case {
    const char* level;
    std::array<std::uint16_t, 4> version;
    const char* query;
    std::vector<std::string> offered;  // the sorted list
  };
  const Case cases[] = {
      {"1.1", {1, 1, 0, 0}, "Query DevClass", {"CART", "disk", "FILE", "TAPE", "ZERO"}},
      {"1.2", {1, 2, 0, 0}, "Query DevClass Format=GUI", {"CART", "FILE", "TAPE"}},
      {"2.1", {2, 1, 0, 0}, "Query DevClass Format=GUI", {"CART", "FILE", "TAPE"}},
  };
  for (const Case& c : cases) {
    Serve(kAdmRows, kDevRule);
    RelogonAtLevel(c.version);
    ASSERT_FALSE(HasFatalFailure()) << c.level;
    CVrtAdmView* v = OpenWith({0});
    ASSERT_NE(v, nullptr);
    srv->clearReceived();
    CAdmExportDlg* ex = OpenExport();
    ASSERT_NE(ex, nullptr) << c.level;
    EXPECT_TRUE(vrt::TestDriver::Visible(ex));
    EXPECT_EQ(ex->GetWindowText(), "Administrators - Export");
    EXPECT_EQ(Entries(Combo(ex, kExDevClass)), c.offered) << c.level;
    EXPECT_EQ(Combo(ex, kExDevClass)->GetCurSel(), CB_ERR);  // the export chooses none
    CAdmImportDlg* im = OpenImport();
    ASSERT_NE(im, nullptr) << c.level;
    EXPECT_EQ(Entries(Combo(im, kImDevClass)), c.offered) << c.level;
    EXPECT_EQ(Combo(im, kImDevClass)->GetCurSel(), 0);  // the import the first
    const auto cmds = AdmCmds();
    ASSERT_EQ(cmds.size(), 2u);
    for (const Cmd& cmd : cmds) {
      EXPECT_EQ(cmd.text.substr(0, cmd.text.find_last_not_of(' ') + 1), c.query) << c.level;
      EXPECT_TRUE(cmd.last);
    }
    EXPECT_EQ(Doc(v)->m_others.size(), 2u);
    td.Close(v);  // the list window takes its dialogs with it
    td.Pump();
    EXPECT_TRUE(Dialogs(kExportDlg).empty());
    EXPECT_TRUE(Dialogs(kImportDlg).empty());
  }
}

TEST_F(AdmExpTest, AFailedDeviceClassQueryShowsTheServersMessageAndNoDialog) {
  Serve(kAdmRows, R"({"prefix": "Query DevClass", "returnCode": 4,
     "messages": [{"number": 2020, "severity": "E", "text": "Query DevClass: no storage."}]},)");
  CVrtAdmView* v = OpenWith({0});
  ASSERT_NE(v, nullptr);
  for (UINT cmd : {kExport, kImport}) {
    ExpectMsg({"no storage"});
    ASSERT_TRUE(td.InvokeCommand(frame, cmd));
    td.Pump();
  }
  EXPECT_TRUE(Dialogs(kExportDlg).empty());
  EXPECT_TRUE(Dialogs(kImportDlg).empty());
  EXPECT_TRUE(Doc(v)->m_others.empty());
}

TEST_F(AdmExpTest, ExportSendsTheSelectionAsItStandsWhenPressed) {
  Serve(kAdmRows, std::string(kDevRule) + R"({"prefix": "Export Admin", "process": 5},)");
  struct Case {
    std::vector<int> selected;  // at the press
    bool preview;
    bool scratch;
    const char* volumes;
    const char* command;
  };
  const Case cases[] = {
      // Every row: the names are "*".
      {{0, 1, 2, 3}, false, true, "", "Export Admin * Preview=No DevClass=TAPE Scratch=Yes  "},
      // Two rows in list order, scratch with volume names.
      {{2, 0}, false, true, "V1,V2", "Export Admin admin_b,Admin_A Preview=No DevClass=TAPE Scratch=Yes VolumeNames=V1,V2 "},
      // Volume names with a blank are one quoted value; no scratch.
      {{1}, false, false, "V1 V2", "Export Admin ADMIN_C Preview=No DevClass=TAPE Scratch=No VolumeNames='V1 V2' "},
      // Typed text cannot add a keyword of its own.
      {{1}, false, false, "V1 Preview=Yes", "Export Admin ADMIN_C Preview=No DevClass=TAPE Scratch=No VolumeNames='V1 Preview=Yes' "},
      {{1}, false, false, "A'B", "Export Admin ADMIN_C Preview=No DevClass=TAPE Scratch=No VolumeNames='A''B' "},
      // Preview: nothing about device class, scratch or volumes.
      {{3}, true, false, "V1", "Export Admin ADMIN_D Preview=Yes    "},
  };
  for (const Case& c : cases) {
    CVrtAdmView* v = OpenWith({0});
    ASSERT_NE(v, nullptr);
    CAdmExportDlg* dlg = OpenExport();
    ASSERT_NE(dlg, nullptr);
    if (!c.preview) {
      ASSERT_TRUE(vrt::drive::ChooseComboText(Combo(dlg, kExDevClass), "TAPE"));
    }
    td.Type(dlg->GetDlgItem(kExVolumes), c.volumes);
    if (!c.scratch) td.Click(dlg->GetDlgItem(kExScratch));
    if (c.preview) {
      td.Click(dlg->GetDlgItem(kExPreview));
      for (int id : {kExDevClass, kExDevLabel, kExVolumes, kExVolLabel, kExScratch}) {
        EXPECT_FALSE(vrt::TestDriver::Enabled(dlg->GetDlgItem(id))) << id;
      }
    }
    vrt::drive::SelectListItems(&v->m_listCtrl, c.selected);
    srv->clearReceived();
    const int refreshes = procRefreshes;
    ExpectMsg({"Export Administrators", "started process 5"});
    td.Click(dlg->GetDlgItem(kExOk));
    td.Pump();
    const auto cmds = AdmCmds();
    ASSERT_EQ(cmds.size(), 1u) << c.command;
    EXPECT_EQ(cmds[0].text, c.command);
    EXPECT_TRUE(cmds[0].last);
    EXPECT_GT(procRefreshes, refreshes);  // the notice refreshes an open processes list
    EXPECT_TRUE(Dialogs(kExportDlg).empty());
    EXPECT_TRUE(Doc(v)->m_others.empty());
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmExpTest, ExportRefusesBeforeSendingAnything) {
  struct Case {
    const char* devClass;  // chosen from the list, or nullptr
    const char* typedOver; // text typed into the device-class field afterwards
    bool scratch;
    const char* volumes;
    bool deselectAll;
    std::string message;
    int focus;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, "", false, "Select a device class", 0},
      {"TAPE", "X", true, "", false, "Select a device class", 0},
      {"TAPE", nullptr, false, "  ", false, "required field is empty", kExVolumes},
      {"TAPE", nullptr, true, "", true, "Nothing is selected", 0},
  };
  for (const Case& c : cases) {
    CVrtAdmView* v = OpenWith({0});
    ASSERT_NE(v, nullptr);
    CAdmExportDlg* dlg = OpenExport();
    ASSERT_NE(dlg, nullptr);
    if (c.devClass != nullptr) {
      ASSERT_TRUE(vrt::drive::ChooseComboText(Combo(dlg, kExDevClass), c.devClass));
    }
    if (c.typedOver != nullptr) td.Type(Combo(dlg, kExDevClass), c.typedOver);
    if (!c.scratch) td.Click(dlg->GetDlgItem(kExScratch));
    td.Type(dlg->GetDlgItem(kExVolumes), c.volumes);
    if (c.deselectAll) vrt::drive::SelectListItems(&v->m_listCtrl, {});
    srv->clearReceived();
    ExpectMsg({"Export\n", c.message});
    td.Click(dlg->GetDlgItem(kExOk));
    td.Pump();
    EXPECT_TRUE(Texts().empty()) << c.message;
    ASSERT_EQ(Dialogs(kExportDlg).size(), 1u);  // stays open
    if (c.focus != 0) {
      EXPECT_TRUE(vrt::TestDriver::Focused(dlg->GetDlgItem(c.focus)));
    }
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmExpTest, ExportSendsNoCommandThatCouldSayMoreThanItShould) {
  // A row whose name would add a keyword, and a command over 1500
  // characters (15 long names and long volume names): refused, nothing sent.
  struct Case {
    std::string rows;
    int rowCount;
    std::string volumes;
    std::string message;
  };
  const Case cases[] = {
      {R"([["OPER Preview=Yes", 1, 1, "No", "System"], ["ADMIN", 1, 1, "No", "System"]])", 1, "V1",
       "OPER Preview=Yes holds a character"},
      // 13 + 974 names + 38 + "VolumeNames=" and 603 quoted + 1 = 1641.
      {LongNameRows(16, 64), 15, std::string(300, 'V') + " " + std::string(300, 'W'), "is 141 characters longer"},
  };
  for (const Case& c : cases) {
    Serve(c.rows, kDevRule);
    std::vector<int> items;
    for (int i = 0; i < c.rowCount; ++i) items.push_back(i);
    CVrtAdmView* v = OpenWith(items);
    ASSERT_NE(v, nullptr);
    CAdmExportDlg* dlg = OpenExport();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(vrt::drive::ChooseComboText(Combo(dlg, kExDevClass), "TAPE"));
    dlg->SetDlgItemText(kExVolumes, c.volumes);
    srv->clearReceived();
    ExpectMsg({"Export\n", c.message});
    td.Click(dlg->GetDlgItem(kExOk));
    td.Pump();
    EXPECT_TRUE(Texts().empty()) << c.message;
    EXPECT_EQ(Dialogs(kExportDlg).size(), 1u);
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmExpTest, LongSelectionsAreCutWhenTheListHasNoMoreThan65FreeCharacters) {
  // 20 of 21 administrators selected; each command carries the last flag.
  struct Case {
    int shortFrom;   // names from this row on have 10 characters, the rest 64
    std::size_t first;  // names in the first command
  };
  const Case cases[] = {
      // 15 names take 974 characters; the 16th finds 50 free.
      {-1, 15},
      // A short 16th name would still fit the 1024, but 50 free is too few.
      {15, 15},
      // 14 long names (909) and short ones while more than 65 are free:
      // five of them (964, 60 free), though all six would fit.
      {14, 19},
  };
  for (const Case& c : cases) {
    Serve(LongNameRows(21, 64, c.shortFrom, 10),
          std::string(kDevRule) + R"({"prefix": "Export Admin", "process": 9},)");
    std::vector<int> items;
    for (int i = 0; i < 20; ++i) items.push_back(i);
    CVrtAdmView* v = OpenWith(items);
    ASSERT_NE(v, nullptr);
    const std::vector<std::string> names = Names(v);
    CAdmExportDlg* dlg = OpenExport();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(vrt::drive::ChooseComboText(Combo(dlg, kExDevClass), "FILE"));
    srv->clearReceived();
    ExpectMsg({"started process 9, 9"});
    td.Click(dlg->GetDlgItem(kExOk));
    td.Pump();
    const std::string tail = " Preview=No DevClass=FILE Scratch=Yes  ";
    const auto cmds = AdmCmds();
    ASSERT_EQ(cmds.size(), 2u) << c.shortFrom;
    EXPECT_EQ(cmds[0].text, "Export Admin " + Join(names, 0, c.first) + tail) << c.shortFrom;
    EXPECT_EQ(cmds[1].text, "Export Admin " + Join(names, c.first, 20 - c.first) + tail) << c.shortFrom;
    EXPECT_TRUE(cmds[0].last);
    EXPECT_TRUE(cmds[1].last);
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmExpTest, AFailurePartWayKeepsTheUnsentNamesForTheNextPress) {
  // 35 of 36 long names: pieces of 15, 15 and 5. The second piece fails
  // once, by the server's refusal or by a lost connection; the first
  // piece's process is shown after the failure, and the next press sends
  // the second and third pieces only.
  struct Case {
    const char* fault;
    std::vector<std::string> failure;  // parts of the failure's message
  };
  const Case cases[] = {
      {R"("returnCode": 4, "messages": [{"number": 611, "severity": "E", "text": "Export: volume in use."}])",
       {"The export did not succeed", "volume in use"}},
      // The second command of the press is not sent again on a new session.
      {R"("drop": true)", {"Export\n", "remaining commands were not sent"}},
  };
  for (const Case& c : cases) {
    Serve(LongNameRows(36, 64), std::string(kDevRule) + R"({"regex": "Export Admin A15X.*", "times": 1, )" + c.fault +
                                    R"(}, {"regex": "Export Admin A15X.*", "process": 6},
       {"regex": "Export Admin A30X.*", "process": 7}, {"prefix": "Export Admin", "process": 5},)");
    std::vector<int> items;
    for (int i = 0; i < 35; ++i) items.push_back(i);
    CVrtAdmView* v = OpenWith(items);
    ASSERT_NE(v, nullptr);
    const std::vector<std::string> names = Names(v);
    CAdmExportDlg* dlg = OpenExport();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(vrt::drive::ChooseComboText(Combo(dlg, kExDevClass), "TAPE"));
    const std::string tail = " Preview=No DevClass=TAPE Scratch=Yes  ";
    const std::string p1 = "Export Admin " + Join(names, 0, 15) + tail;
    const std::string p2 = "Export Admin " + Join(names, 15, 15) + tail;
    const std::string p3 = "Export Admin " + Join(names, 30, 5) + tail;

    srv->clearReceived();
    ExpectMsg(c.failure);
    ExpectMsg({"Export Administrators", "started process 5."});
    td.Click(dlg->GetDlgItem(kExOk));
    td.Pump();
    EXPECT_EQ(Texts(), (std::vector<std::string>{p1, p2, "Rollback"}));
    ASSERT_EQ(Dialogs(kExportDlg).size(), 1u);

    srv->clearReceived();
    ExpectMsg({"started process 6, 7."});
    td.Click(dlg->GetDlgItem(kExOk));
    td.Pump();
    EXPECT_EQ(Texts(), (std::vector<std::string>{p2, p3}));
    EXPECT_TRUE(Dialogs(kExportDlg).empty());
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmExpTest, APressAfterAFailureWithAnotherSelectionSendsThatSelection) {
  Serve(kAdmRows, std::string(kDevRule) + R"({"prefix": "Export Admin", "times": 1, "returnCode": 4,
     "messages": [{"number": 611, "severity": "E", "text": "Export: volume in use."}]},
    {"prefix": "Export Admin", "process": 8},)");
  CVrtAdmView* v = OpenWith({0, 1});
  ASSERT_NE(v, nullptr);
  CAdmExportDlg* dlg = OpenExport();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(vrt::drive::ChooseComboText(Combo(dlg, kExDevClass), "TAPE"));
  ExpectMsg({"The export did not succeed", "volume in use"});
  td.Click(dlg->GetDlgItem(kExOk));
  td.Pump();
  vrt::drive::SelectListItems(&v->m_listCtrl, {2});
  srv->clearReceived();
  ExpectMsg({"started process 8."});
  td.Click(dlg->GetDlgItem(kExOk));
  td.Pump();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Export Admin Admin_A Preview=No DevClass=TAPE Scratch=Yes  "}));
}

TEST_F(AdmExpTest, ImportSendsOneCommandOfTheFieldsAndShowsItsProcess) {
  Serve(kAdmRows, std::string(kDevRule) + R"({"prefix": "Import Admin", "process": 12},)");
  struct Case {
    const char* names;  // typed over "*", or nullptr
    const char* volumes;
    bool replace;
    bool preview;
    const char* command;
  };
  const Case cases[] = {
      {nullptr, "V1,V2", false, false, "Import Admin * Preview=No DevClass=CART VolumeNames=V1,V2 Replacedefs=No "},
      {"", "V1", true, true, "Import Admin  Preview=Yes DevClass=CART VolumeNames=V1 Replacedefs=Yes "},
      {"AD?,B*", "V1", false, false, "Import Admin AD?,B* Preview=No DevClass=CART VolumeNames=V1 Replacedefs=No "},
      // Volume names stay one value: no keyword can be added through them.
      {nullptr, "V1 Replacedefs=Yes", false, false,
       "Import Admin * Preview=No DevClass=CART VolumeNames='V1 Replacedefs=Yes' Replacedefs=No "},
      {nullptr, "V1' Replacedefs=Yes", false, false,
       "Import Admin * Preview=No DevClass=CART VolumeNames='V1'' Replacedefs=Yes' Replacedefs=No "},
  };
  CVrtAdmView* v = OpenWith({0});
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    CAdmImportDlg* dlg = OpenImport();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetWindowText(), "Administrators - Import");
    CWnd* names = dlg->GetDlgItem(kImNames);
    EXPECT_EQ(vrt::TestDriver::Text(names), "*");
    EXPECT_TRUE(vrt::TestDriver::Focused(names));
    if (c.names != nullptr) {
      td.PressKey(names, VK_BACK);  // the whole text is selected
      td.Type(names, c.names);
    }
    td.Type(dlg->GetDlgItem(kImVolumes), c.volumes);
    if (c.replace) td.Click(dlg->GetDlgItem(kImReplace));
    if (c.preview) td.Click(dlg->GetDlgItem(kImPreview));
    srv->clearReceived();
    ExpectMsg({"Import Administrators", "started process 12."});
    td.Click(dlg->GetDlgItem(kImOk));
    td.Pump();
    const auto cmds = AdmCmds();
    ASSERT_EQ(cmds.size(), 1u) << c.command;
    EXPECT_EQ(cmds[0].text, c.command);
    EXPECT_TRUE(cmds[0].last);
    EXPECT_TRUE(Dialogs(kImportDlg).empty());
  }
  EXPECT_TRUE(Doc(v)->m_others.empty());
}

TEST_F(AdmExpTest, ImportRefusesWhatCannotBeSentAndKeepsTheInput) {
  CVrtAdmView* v = OpenWith({0});
  ASSERT_NE(v, nullptr);
  const std::string tail = " Preview=No DevClass=CART VolumeNames=V1 Replacedefs=No ";
  const std::size_t room = 1500 - std::string("Import Admin ").size() - tail.size();
  struct Case {
    std::string names;
    const char* volumes;
    const char* typedOver;  // into the device-class field
    std::string message;    // empty: sent
    int focus;
  };
  const Case cases[] = {
      {std::string(room + 10, 'A'), "V1", nullptr, "is 10 characters longer", 0},
      {std::string(room, 'A'), "V1", nullptr, "", 0},  // exactly 1500: sent
      {"*", " ", nullptr, "required field is empty", kImVolumes},
      {"*", "V1", "Z", "required field is empty", 0},
      // Typing checks the names: a blank does not get in.
      {"A B", "V1", nullptr, "", 0},
  };
  // A success that started no process: its messages are not left for a later display.
  Serve(kAdmRows, std::string(kDevRule) + R"({"prefix": "Import Admin", "returnCode": 0,
     "messages": [{"number": 627, "severity": "I", "text": "Import: nothing to do."}]},)");
  for (const Case& c : cases) {
    CAdmImportDlg* dlg = OpenImport();
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(kImNames, c.names);
    td.Type(dlg->GetDlgItem(kImVolumes), c.volumes);
    if (c.typedOver != nullptr) td.Type(Combo(dlg, kImDevClass), c.typedOver);
    srv->clearReceived();
    if (!c.message.empty()) ExpectMsg({"Import\n", c.message});
    td.Click(dlg->GetDlgItem(kImOk));
    td.Pump();
    if (c.message.empty()) {
      ASSERT_EQ(Texts().size(), 1u);
      EXPECT_LE(Texts()[0].size(), 1500u);
      EXPECT_EQ(Texts()[0].find(' ', 13), Texts()[0].find(" Preview"));  // the names are one word
      EXPECT_TRUE(Dialogs(kImportDlg).empty());
      EXPECT_EQ(vrt::AppMsgRecord().recorded, nullptr);
      EXPECT_EQ(vrt::AppMsgRecord().serverMsgs, nullptr);
      continue;
    }
    EXPECT_TRUE(Texts().empty()) << c.message;
    ASSERT_EQ(Dialogs(kImportDlg).size(), 1u) << c.message;
    EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(kImNames)), c.names);
    if (c.focus != 0) {
      EXPECT_TRUE(vrt::TestDriver::Focused(dlg->GetDlgItem(c.focus)));
    }
    td.Click(dlg->GetDlgItem(kImCancel));
    td.Pump();
  }
  EXPECT_TRUE(Doc(v)->m_others.empty());
}

// The device class sent is the class the box shows: a class typed in full
// is chosen and sent; a name the list lacks and an emptied box are refused
// whatever was chosen before; a key of the closed box chooses as a pick
// does.
TEST_F(AdmExpTest, TheDeviceClassSentIsTheClassTheBoxShows) {
  Serve(kAdmRows, std::string(kDevRule) + R"({"prefix": "Export Admin", "process": 5},
                                              {"prefix": "Import Admin", "process": 6},)");
  struct Case {
    const char* what;
    bool import;
    std::function<void(CComboBox&)> change;
    const char* sent;  // nullptr: refused
  };
  const auto typeOver = [](CComboBox& c, const std::string& text) {
    ASSERT_TRUE(vrt::drive::TypeComboText(&c, text));
  };
  const auto empty = [&](CComboBox& c) { typeOver(c, ""); };
  const auto chooseTape = [](CComboBox& c) { ASSERT_TRUE(vrt::drive::ChooseComboText(&c, "TAPE")); };
  const char* exported = "Export Admin * Preview=No DevClass=FILE Scratch=Yes  ";
  const char* imported = "Import Admin * Preview=No DevClass=FILE VolumeNames=V1 Replacedefs=No ";
  const Case cases[] = {
      {"export: a name in the list", false, [&](CComboBox& c) { typeOver(c, "FILE"); }, exported},
      {"export: a name in the list in other case", false,
       [&](CComboBox& c) {
         chooseTape(c);
         typeOver(c, "file");
       },
       "Export Admin * Preview=No DevClass=file Scratch=Yes  "},
      {"export: a name not in the list", false,
       [&](CComboBox& c) {
         chooseTape(c);
         typeOver(c, "NEWCLASS");
       },
       nullptr},
      {"export: the box emptied", false,
       [&](CComboBox& c) {
         chooseTape(c);
         empty(c);
       },
       nullptr},
      {"export: Up in the closed box", false,
       [&](CComboBox& c) {
         chooseTape(c);
         td.PressKey(&c, VK_UP);
       },
       exported},
      {"import: a name in the list", true, [&](CComboBox& c) { typeOver(c, "FILE"); }, imported},
      {"import: a name not in the list", true, [&](CComboBox& c) { typeOver(c, "NEWCLASS"); }, nullptr},
      {"import: the box emptied", true, empty, nullptr},
      {"import: Down in the closed box", true, [&](CComboBox& c) { td.PressKey(&c, VK_DOWN); }, imported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVrtAdmView* v = OpenWith({0, 1, 2, 3});
    ASSERT_NE(v, nullptr);
    CDialog* dlg = c.import ? static_cast<CDialog*>(OpenImport()) : static_cast<CDialog*>(OpenExport());
    ASSERT_NE(dlg, nullptr);
    CComboBox* box = Combo(dlg, c.import ? kImDevClass : kExDevClass);
    ASSERT_NE(box, nullptr);
    if (c.import) td.Type(dlg->GetDlgItem(kImVolumes), "V1");
    c.change(*box);
    srv->clearReceived();
    if (c.sent == nullptr) {
      ExpectMsg({c.import ? "required field is empty" : "Select a device class"});
    } else {
      ExpectMsg({c.import ? "started process 6" : "started process 5"});
    }
    td.Click(dlg->GetDlgItem(c.import ? kImOk : kExOk));
    td.Pump();
    if (c.sent == nullptr) {
      EXPECT_TRUE(Texts().empty());
      EXPECT_EQ(Dialogs(c.import ? kImportDlg : kExportDlg).size(), 1u);
    } else {
      EXPECT_EQ(Texts(), std::vector<std::string>{c.sent});
    }
    td.Close(v);
    td.Pump();
  }
}

TEST_F(AdmExpTest, AFailedImportShowsTheServersMessageUnderItsTitleAndStaysOpen) {
  Serve(kAdmRows, std::string(kDevRule) + R"({"prefix": "Import Admin", "returnCode": 4,
     "messages": [{"number": 612, "severity": "E", "text": "Import: no such volume."}]},)");
  CVrtAdmView* v = OpenWith({0});
  ASSERT_NE(v, nullptr);
  CAdmImportDlg* dlg = OpenImport();
  ASSERT_NE(dlg, nullptr);
  td.Type(dlg->GetDlgItem(kImVolumes), "VOL1");
  srv->clearReceived();
  ExpectMsg({"The import did not succeed", "no such volume"});
  td.Click(dlg->GetDlgItem(kImOk));
  td.Pump();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Import Admin * Preview=No DevClass=CART VolumeNames=VOL1 Replacedefs=No ", "Rollback"}));
  ASSERT_EQ(Dialogs(kImportDlg).size(), 1u);
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(kImVolumes)), "VOL1");
  EXPECT_EQ(Doc(v)->m_others.size(), 1u);
  // The Help button and F1 on a field.
  td.Click(dlg->GetDlgItem(kImHelp));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 0x20000u + kImportDlg);
  td.PressKey(dlg->GetDlgItem(kImVolumes), VK_F1);
  EXPECT_EQ(td.helpCalls.back().data, 0x80000000u + kImVolumes);
}

TEST_F(AdmExpTest, HelpOfTheExportDialog) {
  CVrtAdmView* v = OpenWith({0});
  ASSERT_NE(v, nullptr);
  CAdmExportDlg* dlg = OpenExport();
  ASSERT_NE(dlg, nullptr);
  td.Click(dlg->GetDlgItem(kExHelp));
  td.PressKey(dlg->GetDlgItem(kExVolumes), VK_F1);
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[0].data, 0x20000u + kExportDlg);
  EXPECT_EQ(td.helpCalls[1].data, 0x80000000u + kExVolumes);
  // Context help on a field tells its ids, then answers its context.
  CRect r;
  dlg->GetDlgItem(kExVolumes)->GetWindowRect(&r);
  dlg->ScreenToClient(&r);
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("you selected id: 1113, context id: -2147482535"),
                 [this](CDialog& box) { td.Click(box.GetDlgItem(IDOK)); });
  const LRESULT hit =
      dlg->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(static_cast<WORD>(r.left + 2), static_cast<WORD>(r.top + 2)));
  EXPECT_EQ(hit, static_cast<LRESULT>(0x80000000u + kExVolumes));
}

}  // namespace
}  // namespace admtest
