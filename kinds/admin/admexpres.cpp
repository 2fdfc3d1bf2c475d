// Templates of the administrators' Export (118) and Import (131) dialogs.
#include "kinds/admin/admexp.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

using namespace vrtres;

// Registration must come before either dialog is opened, because CAdmImportDlg's constructor calls
// Create() with kImportDlg and the template has to exist by then. The ids given here are the ones
// the command maps and data exchange look up, so changing one means changing it in both places.
void RegisterAdmExpImpResources() {
  using namespace admexp::ids;
  // The device-class lists are sorted and editable.
  AfxRegisterDialogTemplate(
      Dialog(kExportDlg, "Administrators - Export",
             {Check(kExPreview, "&Preview only (view results in activity log)"),
              GroupBox(kExGroup, "Export administrator definitions to"), GroupLabel(kExDevLabel, "&Device class"),
              DropDown(kExDevClass), GroupLabel(kExVolLabel, "&Volume names"), Edit(kExVolumes),
              EndGroup(Check(kExScratch, "&Can use scratch media")), Push(kExOk, "&Export", true),
              Push(kExCancel, "Cancel"), Push(kExHelp, "&Help")}));
  // Each label stands just before the control it names: Windows passes a label's Alt key on to the
  // next control that can take the focus. Reordering these entries can send Alt+V to the wrong
  // field.
  AfxRegisterDialogTemplate(
      Dialog(kImportDlg, "Administrators - Import",
             {GroupLabel(kImNamesLabel, "&Administrator names"), Edit(kImNames),
              GroupBox(kImGroup, "Import administrator definitions from"), GroupLabel(kImDevLabel, "&Device class"),
              DropDown(kImDevClass), GroupLabel(kImVolLabel, "&Volume names"), EndGroup(Edit(kImVolumes)),
              Check(kImReplace, "R&eplace existing administrator definitions"),
              Check(kImPreview, "&Preview only (view results in activity log)"), Push(kImOk, "&Import", true),
              Push(kImCancel, "Cancel"), Push(kImHelp, "&Help")}));
}
