// Fixture of the server window tests: the real program logged on to the
// test server with the demo's rules for the tree-held windows; the server
// window opened from the component tree.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "kinds/server/srvexp.h"
#include "kinds/server/srvprop.h"
#include "tests/client_list/kind_shell.h"

namespace srvtest {

using namespace srvprop::ids;
using namespace srvexp::ids;

using Cmd = std::tuple<std::string, uint32_t, bool>;

class SrvPropTest : public shelltest::KindShellTest {
 protected:
  void StartAt(const std::string& level) {
    RegisterSrvPropKind();
    StartLoggedOn(level);
    if (HasFatalFailure()) return;
    AddDemoRules({"demo_tree.rules.json"});
    srv->clearReceived();
  }
  CSEPropDlg* Open() {
    tree->m_treeCtrl.SelectItem(tree->ItemOf(17));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    return dynamic_cast<CSEPropDlg*>(tree->m_pSEPropDlg);
  }
  std::vector<Cmd> Seq() const {
    std::vector<Cmd> out;
    for (const auto& r : srv->commands())
      if (r.text != "Show Time") out.emplace_back(r.text, r.sequence, r.last);
    return out;
  }
  // The commands that change something (no queries, no rollbacks).
  std::vector<Cmd> Changes() const {
    std::vector<Cmd> out;
    for (const Cmd& c : Seq())
      if (std::get<0>(c).rfind("Query ", 0) != 0 && std::get<0>(c) != "Rollback") out.push_back(c);
    return out;
  }
  std::vector<std::string> ChangeTexts() const {
    std::vector<std::string> out;
    for (const Cmd& c : Changes()) out.push_back(std::get<0>(c));
    return out;
  }
  static std::string TextOf(CWnd* page, int id) {
    CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
    return c != nullptr ? vrt::TestDriver::Text(c) : std::string("<none>");
  }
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

}  // namespace srvtest
