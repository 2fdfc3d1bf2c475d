// Templates of the administrators' Export (118) and Import (131) dialogs.
#include "kinds/admin/admexp.h"
#include "platform/combobox.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text, true); }
DlgControl Edit(int id) { return DlgControl::Make(id, "Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ""); }
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}
DlgControl Check(int id, const char* text) {
  return DlgControl::Make(id, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, text, true);
}
DlgControl Group(int id, const char* text) { return DlgControl::Make(id, "Button", BS_GROUPBOX, text); }
// The sorted, editable device-class list.
DlgControl DevClasses(int id) {
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, "");
}
DlgControl EndGroup(DlgControl c) {
  c.endGroup = true;
  return c;
}

}  // namespace

void RegisterAdmExpImpResources() {
  using namespace admexp::ids;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AfxRegisterDialogTemplate(DlgTemplate{
      kExportDlg, "Administrators - Export", style,
      {Check(kExPreview, "&Preview only (view results in activity log)"),
       Group(kExGroup, "Export administrator definitions to"), Label(kExDevLabel, "&Device class"),
       DevClasses(kExDevClass), Label(kExVolLabel, "&Volume names"), Edit(kExVolumes),
       EndGroup(Check(kExScratch, "&Can use scratch media")), Push(kExOk, "&Export", true),
       Push(kExCancel, "Cancel"), Push(kExHelp, "&Help")}});
  AfxRegisterDialogTemplate(DlgTemplate{
      kImportDlg, "Administrators - Import", style,
      {Label(kImNamesLabel, "&Administrator names"), Edit(kImNames),
       Group(kImGroup, "Import administrator definitions from"), Label(kImDevLabel, "&Device class"),
       DevClasses(kImDevClass), Label(kImVolLabel, "&Volume names"), EndGroup(Edit(kImVolumes)),
       Check(kImReplace, "R&eplace existing administrator definitions"),
       Check(kImPreview, "&Preview only (view results in activity log)"), Push(kImOk, "&Import", true),
       Push(kImCancel, "Cancel"), Push(kImHelp, "&Help")}});
}
