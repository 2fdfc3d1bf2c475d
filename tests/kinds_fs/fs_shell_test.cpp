// The file spaces kind in the real program: registered for its slot, it is
// opened from the component tree with its own menu and answered by the
// demo's file space rules.
#include "kinds/node/fsview.h"
#include "platform/menu.h"
#include "tests/client_list/kind_shell.h"

namespace shelltest {
namespace {

using namespace vrt::fs;

TEST_F(KindShellTest, TheTreeOpensTheFileSpacesList) {
  RegisterFSKind();
  StartLoggedOn();
  AddDemoRules({"demo_fs.rules.json"});
  auto* v = OpenFromTree<CVrtFSView>(10, kSlotFS);
  ASSERT_NE(v, nullptr);
  EXPECT_GT(v->m_listCtrl.GetItemCount(), 20);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "File Spaces");
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdRename), 0);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdInclude), 1);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kCmdDelete), 1);
  // The tree raises the open window instead of opening a second.
  EXPECT_EQ(OpenFromTree<CVrtFSView>(10, kSlotFS), v);
  // The demo deletes in a background process: its number is shown.
  td.ExpectModal(vrt::ModalMatch::Template(326), [&](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDOK)); });
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
    const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
    EXPECT_NE(text.find("started process"), std::string::npos) << text;
    td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(dlg.GetDlgItem(vrt::kMsgDlgSingle)) ? vrt::kMsgDlgSingle : IDOK));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kCmdDelete));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
}

}  // namespace
}  // namespace shelltest
