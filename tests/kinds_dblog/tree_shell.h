// Shared pieces of the tests of the property windows the component tree
// holds: the real program logged on to the test server with the demo's
// rules for these windows, a window opened from its tree item, the
// commands the server received, the message dialogs answered, and a print
// to a file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "client/treesheet.h"
#include "tests/client_list/kind_shell.h"

namespace treetest {

// A command as the server received it: text, number, last flag.
using Cmd = std::tuple<std::string, uint32_t, bool>;

class TreeShellTest : public shelltest::KindShellTest {
 protected:
  // Logs on to a server of that level answering with the demo's rules for
  // the tree-held windows (and extraRules in front of them).
  void StartTree(const std::string& level, const std::string& extraRules = "") {
    StartLoggedOn(level);
    if (HasFatalFailure()) return;
    AddDemoRules({"demo_tree.rules.json"});
    if (!extraRules.empty()) AddRules(extraRules);
    srv->clearReceived();
  }
  // Enter on the tree item; the window the tree then holds as Dlg.
  template <class Dlg>
  Dlg* OpenItem(int component) {
    tree->m_treeCtrl.SelectItem(tree->ItemOf(component));
    td.PressKey(&tree->m_treeCtrl, VK_RETURN);
    td.Pump();
    CWnd* held = component == 1    ? tree->m_pCSPropDlg
                 : component == 6  ? tree->m_pDBPropDlg
                 : component == 8  ? tree->m_pDBRPropDlg
                                   : tree->m_pSEPropDlg;
    return dynamic_cast<Dlg*>(held);
  }

  // Commands received since the last clear, the status line's time left out.
  std::vector<Cmd> Seq() const {
    std::vector<Cmd> out;
    for (const auto& r : srv->commands())
      if (r.text != "Show Time") out.emplace_back(r.text, r.sequence, r.last);
    return out;
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const Cmd& c : Seq()) out.push_back(std::get<0>(c));
    return out;
  }
  // What changes something: the queries and the rollbacks after refused
  // ones left out.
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
  // Print to File of the window (its print button printId) into a new
  // file; the print dialog's caption is checked; the file's text.
  std::string PrintOf(CWnd* sheet, int printId, const std::string& caption) {
    const std::string path = dir + "/print.txt";
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), caption);
      td.Paste(dlg.GetDlgItem(1965), path);
      if (vrt::TestDriver::Checked(dlg.GetDlgItem(1966)) == 1) td.Click(dlg.GetDlgItem(1966));
      td.Click(dlg.GetDlgItem(IDOK));
    });
    td.Click(sheet->GetDlgItem(printId));
    td.Pump();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A property line as printed: the label padded to width, " : ", the value.
  static std::string Line(std::string label, const std::string& value, std::size_t width) {
    label.resize(width, ' ');
    return label + " : " + value + "\n";
  }
};

}  // namespace treetest
