// Fixture of the database and recovery log window tests: the real program
// logged on to the test server, which answers with the demo's rules for
// these windows (and device classes of its own), the windows opened from
// the component tree.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "client/treesheet.h"
#include "kinds/dblog/dbbak.h"
#include "kinds/dblog/dblogprop.h"
#include "tests/client_list/kind_shell.h"

namespace dblogtest {

using namespace dblog::ids;

// A command as the server received it: text, number, last flag.
using Cmd = std::tuple<std::string, uint32_t, bool>;

class DBLogTest : public shelltest::KindShellTest {
 protected:
  // Logs on to a server of that level with the windows' rules.
  void StartAt(const std::string& level) {
    RegisterDBLogKind();
    StartLoggedOn(level);
    if (HasFatalFailure()) return;
    AddDemoRules({"demo_tree.rules.json"});
    AddRules(R"([{"exact": "Query DevClass Format=GUI",
                  "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 2}],
                            "rows": [["DISK", 0], ["TAPECLASS", 1], ["FILECLASS", 1]]}},
                 {"exact": "Query DevClass",
                  "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 2}],
                            "rows": [["DISK", 0], ["OLDTAPE", 0]]}}])");
    srv->clearReceived();
  }
  // The log mode and trigger state the server reports.
  void ServeStatus(int logMode, int trigState) {
    AddRules(R"([{"exact": "Query Status Format=GUI ", "table": {"columns": [{"id": 118, "type": 2}, {"id": 119, "type": 2}],
                  "rows": [[)" + std::to_string(logMode) + ", " + std::to_string(trigState) + "]]}}]");
  }
  // Enter on the tree item; the window the tree holds then.
  template <class Dlg>
  Dlg* OpenItem(int component) {
    tree->m_treeCtrl.SelectItem(tree->ItemOf(component));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    CWnd* held = component == 6 ? tree->m_pDBPropDlg : tree->m_pDBRPropDlg;
    return dynamic_cast<Dlg*>(held);
  }
  CDBPropDlg* OpenDB() { return OpenItem<CDBPropDlg>(6); }
  CDBRPropDlg* OpenLog() { return OpenItem<CDBRPropDlg>(8); }

  // Commands received since the last clear, the status line's time left out.
  std::vector<Cmd> Seq() const {
    std::vector<Cmd> out;
    for (const auto& r : srv->commands())
      if (r.text != "Show Time") out.emplace_back(r.text, r.sequence, r.last);
    return out;
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& [text, seq, last] : Seq()) out.push_back(text);
    return out;
  }
  // Sent, the queries (and the rollbacks after refused ones) left out.
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const std::string& c : Sent())
      if (c.rfind("Query ", 0) != 0 && c != "Rollback") out.push_back(c);
    return out;
  }
  static std::string TextOf(CWnd* page, int id) {
    CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
    return c != nullptr ? vrt::TestDriver::Text(c) : std::string("<none>");
  }
  // Expects a message dialog whose text holds part (empty: any); presses
  // its first button (IDOK) or the second (IDCANCEL); keeps the caption.
  void ExpectMsg(const std::string& part, int press = IDOK, std::string* caption = nullptr) {
    td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [this, part, press, caption](CDialog& dlg) {
      const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find(part), std::string::npos) << text;
      if (caption != nullptr) *caption = dlg.GetWindowText();
      CWnd* button = dlg.GetDlgItem(press);
      if (press == IDOK && !vrt::TestDriver::Visible(button)) button = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(button);
    });
  }
};

}  // namespace dblogtest
