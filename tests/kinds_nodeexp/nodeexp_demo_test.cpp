// The node Export and Import dialogs in the real program against the demo's
// rules: the device classes offered and the processes started.
#include <fstream>
#include <sstream>

#include "kinds/node/nodeexp.h"
#include "kinds/node/nodeview.h"
#include "tests/client_shell/shell_fixture.h"

namespace shelltest {
namespace {

using namespace vrt::node;
using namespace nodexfer::ids;

// Returns the file's text unparsed, because the caller wraps it as the value of a "rules" key
// before parsing it as a scenario.
std::string RulesOf(const std::string& file) {
  std::ifstream in(vrt::testdirs::sourceDir() + "/tools/testserver/scenarios/" + file);
  std::stringstream rules;
  rules << in.rdbuf();
  return rules.str();
}

TEST_F(ShellTest, TheDemoAnswersTheNodeExportAndImport) {
  RegisterNodeKind();
  StartLoggedOn();
  srv->update([&](testserver::Scenario& sc) {
    for (const char* file : {"demo_node.rules.json", "demo_nodeexp.rules.json"}) {
      testserver::Scenario more = testserver::parseScenario(R"({"rules": )" + RulesOf(file) + "}");
      // Each file goes in front of what is already there, so the export rules end up first, then
      // the nodes list's, then those the scenario began with.
      sc.rules.insert(sc.rules.begin(), more.rules.begin(), more.rules.end());
    }
  });
  tree->m_treeCtrl.SelectItem(tree->ItemOf(11));
  td.PressKey(&tree->m_treeCtrl, VK_RETURN);
  td.Pump();
  auto* v = dynamic_cast<CVrtNodeView*>(frame->m_pOpenView[kSlotNode]);
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 1});
  // Read from the list rather than written out, so the expected command follows the demo's rows.
  const std::string names = v->m_listCtrl.GetItemText(0, 0) + "," + v->m_listCtrl.GetItemText(1, 0);

  ASSERT_TRUE(td.InvokeCommand(frame, kCmdExport));
  td.Pump();
  auto* ex = dynamic_cast<CNodeExportDlg*>(td.FindByTemplate(kExportDlg));
  ASSERT_NE(ex, nullptr);
  CComboBox& classes = ex->Pg2()->m_devClass;
  ASSERT_EQ(classes.GetCount(), 3);  // DISK cannot take an export
  EXPECT_EQ(classes.GetLBText(0), "FILEDEV");
  ASSERT_TRUE(vrt::drive::ChooseComboText(&classes, "LTOTAPE"));
  // Drops the queries sent so far, so the count of one below covers the export alone.
  srv->clearReceived();
  std::string notice;
  ExpectMessage(&notice);
  td.Click(ex->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_NE(notice.find("process 41."), std::string::npos) << notice;
  ASSERT_EQ(srv->commands().size(), 1u);
  // The three blanks after the names surround an empty file space part; the two at the end
  // surround an empty volume part.
  EXPECT_EQ(srv->commands()[0].text, "Export Node " + names + "   FileData=None Preview=No Devclass=LTOTAPE Scratch=Yes  ");

  ASSERT_TRUE(td.InvokeCommand(frame, kCmdImport));
  td.Pump();
  auto* im = dynamic_cast<CNodeImportDlg*>(td.FindByTemplate(kImportDlg));
  ASSERT_NE(im, nullptr);
  ASSERT_TRUE(vrt::drive::ChooseComboText(&im->Pg3()->m_devClass, "TAPE8MM"));
  // An import is refused without volume names, even when a device class is chosen.
  im->Pg3()->SetDlgItemText(kImVolEdit, "EXP001");
  ExpectMessage(&notice);
  td.Click(im->GetDlgItem(IDOK));
  td.Pump();
  EXPECT_NE(notice.find("process 42."), std::string::npos) << notice;
  EXPECT_EQ(td.FindByTemplate(kImportDlg), nullptr);
}

}  // namespace
}  // namespace shelltest
