// Shared pieces of the tests that run a list kind in the real program: the
// demo's rules put in front of the server's, and a kind's window opened
// from the component tree.
#pragma once

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/client_shell/shell_fixture.h"

namespace shelltest {

class KindShellTest : public ShellTest {
 protected:
  // The text of a rules file of the demo scenarios.
  static std::string ReadRules(const std::string& file) {
    std::ifstream in(vrt::testdirs::sourceDir() + "/tools/testserver/scenarios/" + file);
    EXPECT_TRUE(in.good()) << file;
    std::stringstream rules;
    rules << in.rdbuf();
    return rules.str();
  }
  // Puts the rules (a JSON array) in front of the server's.
  void AddRules(const std::string& rules) {
    srv->update([&](testserver::Scenario& sc) {
      testserver::Scenario more = testserver::parseScenario(R"({"rules": )" + rules + "}");
      sc.rules.insert(sc.rules.begin(), more.rules.begin(), more.rules.end());
    });
  }
  // The demo's rules of these files, each in front of the ones before.
  void AddDemoRules(std::initializer_list<const char*> files) {
    for (const char* f : files) AddRules(ReadRules(f));
  }
  // Enter on the tree item of a component; the view in the main frame's
  // slot as View (null when there is none).
  template <class View>
  View* OpenFromTree(int component, int slot) {
    tree->m_treeCtrl.SelectItem(tree->ItemOf(component));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    return dynamic_cast<View*>(frame->m_pOpenView[slot]);
  }
  // The top-level window a step opened (the newest one shown).
  template <class Step>
  CWnd* Opened(Step step) {
    const std::vector<CWnd*> before = td.TopLevelWindows();
    step();
    td.Pump();
    CWnd* found = nullptr;
    for (CWnd* w : td.TopLevelWindows())
      if (std::find(before.begin(), before.end(), w) == before.end() && w->IsWindowVisible()) found = w;
    return found;
  }
};

}  // namespace shelltest
