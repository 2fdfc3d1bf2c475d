// Every dialog template of the server lists lays out: shown controls
// inside their dialog, their texts shown whole, no control on top of
// another.
#include <gtest/gtest.h>

#include <string>

#include "kinds/server/srvkinds.h"
#include "tests/platform/gui_fixture.h"
#include "tests/platform/layout_check.h"

namespace {

using SrvLayoutTest = GuiTest;

TEST_F(SrvLayoutTest, EveryTemplateLaysOutWithoutOverlaps) {
  RegisterServerResources();
  for (UINT id : {217u, 225u, 226u, 227u, 228u, 229u, 230u, 231u}) {
    ASSERT_NE(AfxFindDialogTemplate(id), nullptr) << id;
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(id, nullptr)) << id;
    dlg.ShowWindow(SW_SHOW);
    td.Pump();
    for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << "template " << id << ": " << fault;
    dlg.DestroyWindow();
  }
}

}  // namespace
