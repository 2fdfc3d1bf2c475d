// The administrators' Export and Import in the real program against the
// demo scenario's rules: the classes offered and the processes started.
#include "kinds/admin/admexp.h"
#include "kinds/admin/admkind.h"
#include "platform/combobox.h"
#include "tests/client_shell/shell_fixture.h"

namespace shelltest {
namespace {

using namespace admexp::ids;

// Runs one export and then one import from the same open list. Only the rules are taken from
// demo.json, and they are swapped in after logon, so the rest of the fixture's scenario stays in
// force. Each clearReceived comes after its dialog is open and just before OK, so commands()[0] is
// the command of that press and not an earlier query. ExpectMessage must come before the click,
// because the notice is modal.
TEST_F(ShellTest, TheDemoAnswersTheAdministratorsExportAndImport) {
  RegisterAdminKind();
  StartLoggedOn();
  srv->update([](testserver::Scenario& sc) {
    sc.rules = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json").rules;
  });
  // Return on the first tree item opens the administrators' list, and the view is read only after
  // the pump. Selecting every row is what makes the export name "*" instead of a list of names.
  tree->m_treeCtrl.SelectItem(tree->ItemOf(0));
  td.PressKey(&tree->m_treeCtrl, VK_RETURN);
  td.Pump();
  auto* v = dynamic_cast<CVrtAdmView*>(frame->m_pOpenView[kSlotAdm]);
  ASSERT_NE(v, nullptr);
  ASSERT_GT(v->m_listCtrl.GetItemCount(), 1);
  ASSERT_TRUE(td.InvokeCommand(frame, admkind::ids::kSelectAll));

  ASSERT_TRUE(td.InvokeCommand(frame, admkind::ids::kExport));
  td.Pump();
  auto* ex = dynamic_cast<CAdmExportDlg*>(td.FindByTemplate(kExportDlg));
  ASSERT_NE(ex, nullptr);
  auto* classes = dynamic_cast<CComboBox*>(ex->GetDlgItem(kExDevClass));
  ASSERT_NE(classes, nullptr);
  ASSERT_EQ(classes->GetCount(), 3);  // DISK cannot take an export
  ASSERT_TRUE(vrt::drive::ChooseComboText(classes, "LTOTAPE"));
  srv->clearReceived();
  std::string notice;
  ExpectMessage(&notice);
  td.Click(ex->GetDlgItem(kExOk));
  td.Pump();
  EXPECT_NE(notice.find("process 43."), std::string::npos) << notice;
  ASSERT_FALSE(srv->commands().empty());
  EXPECT_EQ(srv->commands()[0].text, "Export Admin * Preview=No DevClass=LTOTAPE Scratch=Yes  ");

  ASSERT_TRUE(td.InvokeCommand(frame, admkind::ids::kImport));
  td.Pump();
  auto* im = dynamic_cast<CAdmImportDlg*>(td.FindByTemplate(kImportDlg));
  ASSERT_NE(im, nullptr);
  td.Type(im->GetDlgItem(kImVolumes), "VOL1 VOL2");
  srv->clearReceived();
  ExpectMessage(&notice);
  td.Click(im->GetDlgItem(kImOk));
  td.Pump();
  EXPECT_NE(notice.find("process 44."), std::string::npos) << notice;
  ASSERT_FALSE(srv->commands().empty());
  EXPECT_EQ(srv->commands()[0].text,
            "Import Admin * Preview=No DevClass=FILEDEV VolumeNames='VOL1 VOL2' Replacedefs=No ");
}

}  // namespace
}  // namespace shelltest
