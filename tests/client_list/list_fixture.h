// Shared fixture of the list-window tests: a small test kind ("widgets",
// on the node list query) described as data, a view that opens stand-in
// dialogs for its rows, an MDI main frame, the message service with the
// repository, and the test server logged on to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "client/conv.h"
#include "client/convsess.h"
#include "client/msgdlg.h"
#include "client/msgsvc.h"
#include "client/prtdlg.h"
#include "client/regcrit.h"
#include "client/vrtview.h"
#include "platform/mdi.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "session/mempool.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "tests/platform/gui_fixture.h"
#include "tests/platform2/p2test.h"
#include "tests/localtime.h"
#include "tests/scratchdir.h"
#include "tests/testdirs.h"
#include "tests/client_list/list_session.h"
#include "tools/testserver/server.h"

namespace listtest {

using namespace vrt::list;

constexpr UINT kMainRes = 960, kKindRes = 961;
constexpr UINT kOpen = 32782, kStgUse = 32783, kPrint = 32785, kAdd = 32776, kRename = 32787, kDelete = 32777;
constexpr UINT kSelectAll = 33147, kDeselectAll = 33148, kRefresh = 32797, kFrameRefresh = 32947;
constexpr UINT kHelpGeneral = 33189, kInclude = 32796;
constexpr UINT kExport = 32784, kImport = 32786;  // dialogs of later: always grayed
constexpr UINT kSortName = 32789, kSortDays = 32792;
constexpr UINT kTitleBase = 9600, kFrameTitle = 9610, kPrintCaption = 9611, kPrintLabel = 9612;

// Fields of the node list query.
inline const vrt::FieldId kFields[] = {700, 701, 500, 703, 713, 705, 0};

inline constexpr ColumnDesc kColumns[] = {
    {kTitleBase + 0, 100, CellFormat::Text, CompareRule::TextNoCase, kSortName},
    {kTitleBase + 1, 100, CellFormat::Text, CompareRule::TextNoCase, 32790},
    {kTitleBase + 2, 100, CellFormat::Text, CompareRule::TextNoCase, 32791},
    {kTitleBase + 3, 100, CellFormat::DaysLt1, CompareRule::NumberDesc, kSortDays},
    {kTitleBase + 4, 100, CellFormat::Days8, CompareRule::NumberDesc, 32793},
    {kTitleBase + 5, 100, CellFormat::Text, CompareRule::TextNoCase, 32795, kPrintLabel},
};
inline constexpr CriterionDesc kCriteria[] = {{243, 6, 1, ParamRule::Checked}, {244, 6, 2, ParamRule::Checked}};
inline constexpr CommandDesc kCommands[] = {
    {kOpen, CmdRole::Selection},       {kStgUse, CmdRole::Selection, 0, true}, {kPrint, CmdRole::Print},
    {kRename, CmdRole::Selection},     {kDelete, CmdRole::Selection},          {kAdd, CmdRole::Always},
    {kInclude, CmdRole::Always},       {kSelectAll, CmdRole::SelectAll},       {kDeselectAll, CmdRole::DeselectAll},
    {kRefresh, CmdRole::Refresh},      {kFrameRefresh, CmdRole::Refresh},      {kHelpGeneral, CmdRole::Help, 98725},
    {kExport, CmdRole::Unavailable},   {kImport, CmdRole::Unavailable, 0, true},
};

inline KindDesc MakeKind() {
  KindDesc k;
  k.name = "CVrtWidget";
  k.kind = 11;
  k.slot = 9;
  k.templateId = kKindRes;
  k.frameTitleId = kFrameTitle;
  k.query = vrt::QueryId::NodeList;
  k.fields = kFields;
  k.columns = kColumns;
  k.criteria = kCriteria;
  k.commands = kCommands;
  k.listId = 1001;
  k.rowIcon = 600;
  k.openCommand = kOpen;
  k.deleteCommand = kDelete;
  k.printCaptionId = kPrintCaption;
  k.printTitleId = kFrameTitle;
  return k;
}
inline const KindDesc& Kind() {
  static const KindDesc k = MakeKind();
  return k;
}

// A kind on the administrators query: classes left out unless chosen, and
// "nothing matched" is shown.
inline constexpr ColumnDesc kAdmColumns[] = {
    {kTitleBase + 0, 100, CellFormat::Text, CompareRule::TextNoCase},
    {kTitleBase + 3, 100, CellFormat::Days8, CompareRule::NumberDesc},
};
inline constexpr CriterionDesc kAdmCriteria[] = {{241, 6, 1, ParamRule::Checked},
                                                 {242, 0, 2, ParamRule::ClassList}};
inline const KindDesc& AdmKind() {
  static const KindDesc k = [] {
    KindDesc d;
    d.name = "CVrtGadget";
    d.kind = 0;
    d.slot = 1;
    d.templateId = kKindRes;
    d.query = vrt::QueryId::AdminList;
    d.fields = kFields;
    d.columns = kAdmColumns;
    d.criteria = kAdmCriteria;
    d.emptyOnNoMatch = false;
    return d;
  }();
  return k;
}

// What happened, in order.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class WidgetView;

// Stands in for a kind's Properties or Rename dialog: registers its entry,
// and on WM_CLOSE notes whether the view asked for confirmation, removes
// itself from the entry (the entry goes with its last dialog) and goes.
class StandInDlg : public CWnd {
 public:
  StandInDlg(WidgetView* view, CVrtListDoc* doc, const std::string& name, bool second);
  void OnClose() override;
  void PostNcDestroy() override { delete this; }

  WidgetView* m_view;
  CVrtListDoc* m_doc;
  std::string m_name;
  bool m_second;
};

class WidgetView : public CVrtListView {
 public:
  explicit WidgetView(const KindDesc& kind = Kind()) : CVrtListView(kind) {}
  int created = 0;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int) override {
    ++created;
    auto* d = new StandInDlg(this, GetListDoc(), row.Text(0), which == EntryDlg::Second);
    d->Create(nullptr, row.Text(0) + (which == EntryDlg::Second ? " - Rename" : " - Properties"),
              WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    return d;
  }
  void OnKindCommand(UINT id) override {
    Log().push_back("command " + std::to_string(id));
    if (id == kOpen) OpenEntryDialogs(EntryDlg::Props);
    if (id == kRename) OpenEntryDialogs(EntryDlg::Second);
  }
};

inline StandInDlg::StandInDlg(WidgetView* view, CVrtListDoc* doc, const std::string& name, bool second)
    : m_view(view), m_doc(doc), m_name(name), m_second(second) {
  CVrtObjDlgEntry* e = doc->FindEntry(name);
  if (e == nullptr) {
    e = new CVrtObjDlgEntry;
    e->SetName(name.c_str());
    doc->AddEntry(e);
  }
  (second ? e->m_pDlg2 : e->m_pPropDlg) = this;
}

inline void StandInDlg::OnClose() {
  Log().push_back("close " + m_name + (m_second ? " rename" : " props") + " confirm " +
                  std::to_string(m_view->m_bConfirmClose));
  if (CVrtObjDlgEntry* e = m_doc->FindEntry(m_name)) {
    (m_second ? e->m_pDlg2 : e->m_pPropDlg) = nullptr;
    if (e->m_pDlg2 == nullptr && e->m_pPropDlg == nullptr) {
      m_doc->RemoveEntry(e);
      delete e;
    }
  }
  DestroyWindow();
}

// A non-entry dialog of the document (Add, Export, Import): leaves the
// array when it is deleted.
class OtherDlg : public CWnd {
 public:
  explicit OtherDlg(CVrtListDoc* doc) : m_doc(doc) {
    Create(nullptr, "other", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0);
    doc->AddOther(this);
  }
  ~OtherDlg() override {
    Log().push_back("other deleted");
    m_doc->RemoveOther(this);
  }
  CVrtListDoc* m_doc;
};

// The kind's Include dialog: the document holds it while it is open.
class IncludeDlg : public CWnd {
 public:
  explicit IncludeDlg(CVrtListDoc* doc) : m_doc(doc) {
    Create(nullptr, "include", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0);
  }
  void OnClose() override {
    Log().push_back("close include");
    m_doc->m_pIncludeDlg = nullptr;
    DestroyWindow();
  }
  void PostNcDestroy() override { delete this; }
  CVrtListDoc* m_doc;
};

using p2::Item;
using p2::Popup;

inline void RegisterResources() {
  AfxRegisterMenuTemplate(MenuTemplate{kMainRes, {Popup("&File", {Item(57665, "E&xit")})}});
  AfxRegisterMenuTemplate(MenuTemplate{
      kKindRes,
      {Popup("&File", {Item(kOpen, "&Open as Properties..."), Item(kStgUse, "&Show Storage Usage..."),
                       Item(kExport, "&Export..."), Item(kImport, "&Import..."),
                       Item(kPrint, "&Print to File...\tCtrl+P")}),
       Popup("&Edit", {Item(kAdd, "&Add...\tCtrl+A"), Item(kRename, "&Rename..."), Item(kDelete, "&Delete..."),
                       Item(kSelectAll, "&Select All\tCtrl+S"), Item(kDeselectAll, "D&eselect All\tCtrl+D")}),
       Popup("&View", {Popup("Sort &by", {Item(kSortName, "&Name"), Item(32790, "&Platform"), Item(32791, "&Domain"),
                                          Item(kSortDays, "Days &Since Access"), Item(32793, "D&ays"),
                                          Item(32795, "&Locked")}),
                       Item(kInclude, "&Include...\tCtrl+I"), Item(kRefresh, "Refresh &Now\tF5")}),
       Popup("&Help", {Item(kHelpGeneral, "&General Help"), Item(33127, "View &Books")})}});
  AfxRegisterAccelTable(AccelTable{kKindRes, {{FVIRTKEY, VK_F5, kRefresh}}});
  AfxRegisterAccelTable(AccelTable{kMainRes, {{FVIRTKEY, VK_F5, kFrameRefresh}}});
  AfxRegisterString(kKindRes, "\nWidgets\nWidgets");
  const char* titles[] = {"Node Name", "Platform", "Domain", "Days Since Access", "Days Since Password Set", "Locked"};
  for (UINT i = 0; i < 6; ++i) AfxRegisterString(kTitleBase + i, titles[i]);
  AfxRegisterString(kFrameTitle, "Widgets");
  AfxRegisterString(kPrintCaption, "Widgets - Print to File");
  AfxRegisterString(kPrintLabel, "ID Lock State");
}

// The rows of the widget query: names out of order, a text day count, a
// null day count.
inline const char* kRowsJson = R"([
  ["nodeb", "AIX", "STANDARD", 3, {"type": 1, "id": 713, "value": "<1"}, "No"],
  ["NODEC", "Linux", "DOM2", {"type": 1, "id": 703, "value": "<1"}, null, "Yes"],
  ["NODEA", "Linux", "STANDARD", 12, 30, "No"],
  ["NODED", "Mac", "DOM2", null, 5, "No"]])";

// The list server: the administrator logged on with, the server's time and,
// after the extra rules, a query (commands starting with queryPrefix)
// answered with the given columns and rows.
inline std::string QueryScenario(const std::string& queryPrefix, const std::string& columns,
                                 const std::string& rows, const std::string& extraRules = "") {
  return R"({
  "server": {"name": "LISTSRV", "level": "2.1", "authentication": true},
  "admins": [{"name": "ADMIN", "password": "ADMIN"}],
  "rules": [)" + extraRules +
         R"(
    {"exact": "Show Time", "table": {"columns": [{"id": 999, "type": 12}], "rows": [["2026-12-14 10:00:00"]]}},
    {"prefix": ")" + queryPrefix + R"(", "table": {
       "columns": )" + columns + R"(,
       "rows": )" + rows +
         R"(}}
  ]})";
}

// The widget query's scenario.
inline std::string Scenario(const std::string& rows, const std::string& extraRules = "") {
  return QueryScenario("Query ", R"([{"id": 700, "type": 1}, {"id": 701, "type": 1}, {"id": 500, "type": 1},
                   {"id": 703, "type": 2}, {"id": 713, "type": 2}, {"id": 705, "type": 1}])",
                       rows, extraRules);
}

// A rule refusing the commands starting with prefix: return code rc and
// the one message line.
inline std::string Refuse(const std::string& prefix, const std::string& line, int rc = 4) {
  return R"({"prefix": ")" + prefix + R"(", "returnCode": )" + std::to_string(rc) + R"(, "messages": [")" + line +
         R"("]},)";
}

// Puts text in place of mark in every rule's command and table text of a
// scenario: bytes a JSON text cannot hold (a name beyond ASCII).
inline void PutText(testserver::Scenario& sc, const std::string& mark, const std::string& text) {
  auto put = [&](std::string& s) {
    for (std::size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + text.size()))
      s.replace(at, mark.size(), text);
  };
  for (testserver::Rule& r : sc.rules) {
    put(r.command);
    for (testserver::AnswerItem& item : r.answer.items) {
      if (item.table == nullptr) continue;
      for (auto& row : item.table->rows) {
        for (testserver::Cell& c : row) put(c.text);
      }
    }
  }
}

class MainFrame : public CMDIFrameWnd {};

// A command as the server received it: text, sequence number, last flag.
using Sent = std::tuple<std::string, std::uint32_t, bool>;

class ListTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The status bars show the local date and time: a fixed one.
    const std::time_t local = vrt::testclock::LocalTime(2026, 12, 14, 12, 34, 56);
    td.SetClock([local] { return local; });
    Log().clear();
    // The repository is opened once for the whole program.
    static const int nlrc = [] {
      const std::string& dir = vrt::testdirs::scratchDir();
      const std::string repo = vrt::testdirs::binDir() + "/vrcameng.txt";
      return NLInit(repo.c_str(), 50, (dir + "/vrterror.log").c_str());
    }();
    ASSERT_EQ(nlrc, 0);
    const std::string err = ServeAndLogOn(srv, Scenario(kRowsJson));
    ASSERT_TRUE(err.empty()) << err;
    RegisterResources();
    frame = MakeMainFrame<MainFrame>(app, kMainRes, openViews);
    ASSERT_NE(frame, nullptr);
    tmpl = new CMultiDocTemplate(kKindRes, [] { return new CVrtListDoc(Kind()); }, vrt::Make<p2::OwnTitleChild>(),
                                 vrt::Make<WidgetView>());
    app.AddDocTemplate(tmpl);
  }
  void TearDown() override {
    // The main window first: its list windows close their dialogs.
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->DestroyWindow();
    td.Pump();
    GuiTest::TearDown();
    SetOpenViewSlots(nullptr, 0);
    vrt::admguiLogoff(vrt::AppConv(), vrt::AppMsgRecord());
    if (srv) srv->stop();
  }

  // Logs off, lets change alter the server (its level, whether it asks for
  // the challenge...) and logs on again, so that the session learns the
  // server anew; the commands received so far are forgotten.
  void Relogon(const std::function<void(testserver::Scenario&)>& change) {
    vrt::admguiLogoff(vrt::AppConv(), vrt::AppMsgRecord());
    srv->update(change);
    ASSERT_EQ(vrt::admguiLogon(vrt::AppConv(), "ADMIN", "ADMIN", vrt::AppMsgRecord()), 0);
    srv->clearReceived();
  }
  // The same server at another level (version, release, level, sublevel).
  void RelogonAtLevel(std::array<std::uint16_t, 4> level) {
    Relogon([level](testserver::Scenario& sc) { sc.server.level = level; });
  }

  // Opens a window of a template; its view, or null.
  template <class View>
  View* OpenViewOf(CMultiDocTemplate* t) {
    CDocument* d = t != nullptr ? t->OpenDocumentFile(nullptr) : nullptr;
    if (d == nullptr || d->GetViews().empty()) return nullptr;
    td.Pump();
    return dynamic_cast<View*>(d->GetViews().front());
  }
  // Opens the widgets window; its view.
  WidgetView* Open() { return OpenViewOf<WidgetView>(tmpl); }
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const auto& r : srv->commands()) out.push_back(r.text);
    return out;
  }
  // The commands received with their numbers and last flags (the status
  // bar's time queries left out).
  std::vector<Sent> Seq() const {
    std::vector<Sent> out;
    for (const auto& r : srv->commands()) {
      if (r.text != "Show Time") out.emplace_back(r.text, r.sequence, r.last);
    }
    return out;
  }
  // The commands received that begin with prefix, with their numbers and
  // last flags.
  std::vector<Sent> SeqLike(const std::string& prefix) const {
    std::vector<Sent> out;
    for (const auto& s : Seq()) {
      if (std::get<0>(s).rfind(prefix, 0) == 0) out.push_back(s);
    }
    return out;
  }
  // The commands received, without the status bar's time queries.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& s : Seq()) out.push_back(std::get<0>(s));
    return out;
  }
  // The text of control id of a dialog or page.
  static std::string Text(CWnd* parent, int id) { return vrt::TestDriver::Text(parent->GetDlgItem(id)); }
  // The open dialogs made from a template.
  std::vector<CWnd*> Dialogs(UINT templateId) const {
    std::vector<CWnd*> out;
    for (CWnd* w : td.TopLevelWindows()) {
      auto* d = dynamic_cast<CDialog*>(w);
      if (d != nullptr && d->GetSafeHwnd() != nullptr && d->GetTemplateId() == templateId) out.push_back(w);
    }
    return out;
  }
  // The commands received that begin with prefix, in order.
  std::vector<std::string> CommandsLike(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : Commands()) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
  // The query a fresh document of a kind sends with its remembered
  // criteria: each case writes its values, one per criterion (null: left
  // as it stands).
  struct CriteriaCase {
    const char* first;
    const char* second;
    const char* command;
  };
  struct CriteriaCaseN {
    std::vector<const char*> values;
    const char* command;
  };
  template <class Doc>
  void ExpectQueries(std::span<const UINT> ids, std::span<const CriteriaCaseN> cases, std::size_t rows) {
    for (const CriteriaCaseN& c : cases) {
      for (std::size_t i = 0; i < ids.size() && i < c.values.size(); ++i) {
        if (c.values[i] != nullptr) RegWriteCriteria(ids[i], c.values[i]);
      }
      srv->clearReceived();
      Doc doc;
      EXPECT_EQ(doc.serverCmd(), 0) << c.command;
      ASSERT_FALSE(Commands().empty());
      EXPECT_EQ(Commands().front(), c.command);
      EXPECT_EQ(doc.m_rows.size(), rows) << c.command;
    }
  }
  template <class Doc>
  void ExpectQueries(UINT firstId, UINT secondId, std::span<const CriteriaCase> cases, std::size_t rows) {
    std::vector<CriteriaCaseN> n;
    for (const CriteriaCase& c : cases) n.push_back({{c.first, c.second}, c.command});
    const UINT ids[] = {firstId, secondId};
    ExpectQueries<Doc>(ids, n, rows);
  }
  // A remembered value as stored (empty when it cannot be read).
  static std::string Remembered(UINT id) {
    std::string v;
    vrt::RegReadCriteriaText(id, v);
    return v;
  }
  // The column titles of a list, the first column firstWidth wide, the rest
  // 100 or as widths gives (in the system font's pixels, scaled to the font
  // shown), or as wide as the heading when that is wider: no heading starts
  // cut.
  static void ExpectColumns(CVrtListView* v, const std::vector<std::string>& titles, int firstWidth = 150,
                            const std::vector<int>& widths = {}) {
    ASSERT_EQ(v->m_listCtrl.GetColumnCount(), static_cast<int>(titles.size()));
    for (int c = 0; c < static_cast<int>(titles.size()); ++c) {
      const std::string& title = titles[static_cast<std::size_t>(c)];
      EXPECT_EQ(v->m_listCtrl.GetColumnHeading(c), title);
      const int fit = v->m_listCtrl.GetHeaderFitWidth(c);
      EXPECT_GT(fit, 0) << title;
      const int width = c < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(c)]
                        : c == 0                             ? firstWidth
                                                             : 100;
      EXPECT_EQ(v->m_listCtrl.GetColumnWidth(c), std::max(ScaleColumnWidth(width), fit)) << title;
      EXPECT_EQ(vrt::drive::ListHeaderShownText(&v->m_listCtrl, c), title);
    }
  }
  // A file of this test run for a print (removed first).
  static std::string PrintPath(const std::string& stem) {
    const std::string path = ::testing::TempDir() + "/" + stem + "-" + std::to_string(::getpid()) + ".txt";
    std::remove(path.c_str());
    return path;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The list's print command: the print dialog comes with its caption
  // (unchecked when empty) and row choice (1 all, 2 selected), takes the
  // file name, the clicks (format and delimiter choices) and OK.
  void PrintList(UINT printCmd, const std::string& path, const std::string& caption, int expectRows,
                 const std::vector<int>& clicks = {}) {
    td.ExpectModal(vrt::ModalMatch::Template(332), [&, path, caption, expectRows, clicks](CDialog& dlg) {
      if (!caption.empty()) {
        EXPECT_EQ(dlg.GetWindowText(), caption);
      }
      auto* p = dynamic_cast<CVrtPrtDlg*>(&dlg);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->m_nRows, expectRows);
      td.Paste(dlg.GetDlgItem(1970), path);
      for (int id : clicks) td.Click(dlg.GetDlgItem(id));
      td.Click(dlg.GetDlgItem(IDOK));
    });
    ASSERT_TRUE(td.InvokeCommand(frame, printCmd));
  }
  // Selects the items of a list for which pick holds (and only those).
  static void SelectItemsWhere(CVrtListView* v, const std::function<bool(int item)>& pick) {
    std::vector<int> items;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) {
      if (pick(i)) items.push_back(i);
    }
    vrt::drive::SelectListItems(&v->m_listCtrl, items);
  }
  static std::vector<std::string> Column(CVrtListView* v, int col) {
    std::vector<std::string> out;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) out.push_back(v->m_listCtrl.GetItemText(i, col));
    return out;
  }
  // 1 enabled, 0 grayed in the main window's current menu.
  int MenuEnabled(UINT id) const {
    CMenu* m = frame->GetMenu();
    if (m == nullptr) return -1;
    const UINT s = m->GetMenuState(id, MF_BYCOMMAND);
    if (s == MF_ERROR) return -1;
    return (s & MF_GRAYED) != 0 ? 0 : 1;
  }
  // Expects one message dialog whose text holds part; presses its first button or Cancel.
  void ExpectMessage(const std::string& part, int press = IDOK) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, part, press](CDialog& dlg) {
      const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find(part), std::string::npos) << text;
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      const int id = press == IDOK && vrt::TestDriver::Visible(single) ? vrt::kMsgDlgSingle : press;
      td.Click(dlg.GetDlgItem(id));
    });
  }

  // Expects one message dialog whose caption is caption and whose text holds part.
  void ExpectTitled(const std::string& caption, const std::string& part) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, caption, part](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), caption);
      const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find(part), std::string::npos) << text;
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(single) ? vrt::kMsgDlgSingle : IDOK));
    });
  }

  // A message dialog comes with this caption and exactly this text; it is
  // answered with OK.
  void ExpectExactText(const std::string& caption, const std::string& text) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, caption, text](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), caption);
      EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)), text);
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(single) ? vrt::kMsgDlgSingle : IDOK));
    });
  }

  CWinApp app;
  MainFrame* frame = nullptr;
  CMultiDocTemplate* tmpl = nullptr;
  std::array<CView*, 22> openViews{};
  std::unique_ptr<testserver::TestServer> srv;
};

}  // namespace listtest
