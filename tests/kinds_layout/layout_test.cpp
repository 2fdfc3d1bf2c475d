// Every dialog template of the administrators, nodes, file spaces and
// policy domains and copy group windows lays out: shown controls inside their dialog or
// page, their texts shown whole, a tab control's tabs within its width and
// no control on top of another. A page is laid out inside a host dialog, as its sheet
// holds it.
#include <gtest/gtest.h>

#include <string>

#include "kinds/admin/admadd.h"
#include "kinds/admin/admexp.h"
#include "kinds/admin/admkind.h"
#include "kinds/node/fsview.h"
#include "kinds/node/nodeexp.h"
#include "kinds/node/nodeprop.h"
#include "kinds/node/nodestg.h"
#include "kinds/node/nodeview.h"
#include "kinds/policy/cgview.h"
#include "kinds/policy/pdview.h"
#include "tests/platform/gui_fixture.h"
#include "tests/platform/layout_check.h"

namespace {

using KindLayoutTest = GuiTest;

TEST_F(KindLayoutTest, EveryTemplateOfTheKindsLaysOutWithoutOverlaps) {
  admkind::RegisterAdminResources();
  RegisterAdmAddResources();
  RegisterAdmExpImpResources();
  RegisterNodeResources();
  RegisterNodePropResources();
  RegisterNodeStgResources();
  RegisterNodeExpImpResources();
  RegisterFSResources();
  RegisterPDResources();
  RegisterCGResources();
  AfxRegisterDialogTemplate(Tmpl(9990, "Host", {}, WS_POPUP | WS_CAPTION));
  // The registrations reached every family of templates.
  for (UINT id : {324u, 304u, 320u, 118u, 131u, 191u, 196u, 215u, 214u, 325u, 326u, 327u, 594u, 313u, 314u, 260u, 261u, 290u, 294u, 275u, 297u})
    ASSERT_NE(AfxFindDialogTemplate(id), nullptr) << id;
  for (UINT id : AfxRegisteredDialogIds()) {
    if (id == 9990) continue;
    const DlgTemplate* t = AfxFindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    CDialog host;
    CDialog dlg;
    const bool page = (t->style & WS_CHILD) != 0;
    if (page) {
      ASSERT_TRUE(host.Create(9990, nullptr));
      host.MoveWindow(0, 0, 2000, 2000);
      ASSERT_TRUE(dlg.Create(id, &host)) << id;
    } else {
      ASSERT_TRUE(dlg.Create(id, nullptr)) << id;
    }
    dlg.ShowWindow(SW_SHOW);
    td.Pump();
    for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << "template " << id << ": " << fault;
    dlg.DestroyWindow();
    if (page) host.DestroyWindow();
  }
}

}  // namespace
