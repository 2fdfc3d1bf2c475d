// Templates and strings of the node Properties sheet (191) with its five
// pages (102, 104, 105, 106, 107) and of the Add Node sheet (196) with its
// three pages (108, 109, 110).
#include "kinds/node/nodeadd.h"
#include "kinds/node/nodeprop.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

using namespace vrtres;

namespace {

// The ids must agree with the constants the sheets load by. The compression texts run Client,
// Always, Never from 61481, whereas the radio indexes run Always 0, Never 1, Client 2, so a text
// id cannot be found by adding the index; PrintProp picks it case by case.
const StringEntry kStrings[] = {
    {111, "General (1 of 2)"},
    {112, "General (2 of 2)"},
    {113, "Password"},
    {114, "Filespace"},
    {115, "Accounting"},
    {116, " - Properties"},
    {119, "General"},
    {120, "Password"},
    {121, "Policy Domain Name"},
    {501, " - Print to File"},
    {573, "Filespace"},
    {574, "Node - Add"},
    {61481, "Client determine"},
    {61482, "Always"},
    {61483, "Never"},
    {61484, "Can delete archive"},
    {61485, "Can delete backup data"},
};

// The file space permissions page of both sheets.
DlgTemplate PermissionsPage(UINT id, int box, int archive, int backup) {
  // The caller supplies the ids, so both sheets share one layout. The two check box ids must be
  // those given to the sheet's CNodePermPage, which exchanges and reads the boxes by id.
  return Page(id, {Grouped(GroupBox(box, "Filespace permissions")), Check(archive, "Ca&n delete archive data"),
                   Check(backup, "Can &delete backup data")});
}

// The using-directive sits inside the function because the Add sheet's ids reuse names such as
// kPg1; having both namespaces open at file level would make them ambiguous.
void RegisterPropTemplates() {
  using namespace nodeprop::ids;
  // The general page is listed first, in line with CNodeSheetDlg::General, which looks for it at
  // index 0.
  AfxRegisterDialogTemplate(
      WithPages(PropertiesSheet(kPropDlg, "Node - Properties", kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp),
                {kPg1, kPg2, kPg3, kPg4, kPg5}));
  // The radios must stay in the order Always, Never, Client, because DDX_Radio counts from
  // kPg1Always and the stored value is that index. The contact label must keep its "&" in front:
  // PrintProp cuts exactly one leading character.
  AfxRegisterDialogTemplate(Page(
      kPg1,
      {GroupLabel(kPg1NameLabel, "Node name"), ReadOnly(kPg1Name), GroupLabel(kPg1ContactLabel, "&Contact information"),
       Edit(kPg1Contact), GroupLabel(kPg1DomainLabel, "Policy do&main"), DropList(kPg1Domain),
       Grouped(GroupBox(kPg1CompGroup, "Compression")), Radio(kPg1Always, "A&lways", true), Radio(kPg1Never, "Ne&ver"),
       EndGroup(Radio(kPg1Client, "Client &determined")), Check(kPg1Locked, "L&ocked")}));
  // These labels carry no "&" because PrintProp writes them out exactly as they stand. The values
  // are read-only, matching an exchange that ignores saving.
  AfxRegisterDialogTemplate(Page(
      kPg2,
      {GroupLabel(kPg2PlatformLabel, "Platform"), ReadOnly(kPg2Platform),
       GroupLabel(kPg2LastAccessLabel, "Last access"), ReadOnly(kPg2LastAccess),
       GroupLabel(kPg2DaysAccessLabel, "Days since last access"), ReadOnly(kPg2DaysAccess),
       GroupLabel(kPg2RegOnLabel, "Registered on"), ReadOnly(kPg2RegOn), GroupLabel(kPg2RegByLabel, "Registered by"),
       ReadOnly(kPg2RegBy), GroupLabel(kPg2DaysPwLabel, "Days since password set"), ReadOnly(kPg2DaysPw)}));
  AfxRegisterDialogTemplate(Page(
      kPg3, {Grouped(GroupBox(kPg3Group, "Node password")), GroupLabel(kPg3LastUpdateLabel, "Last password update"),
             ReadOnly(kPg3LastUpdate), GroupLabel(kPg3NewLabel, "&New password"), Password(kPg3New),
             GroupLabel(kPg3ReLabel, "Reen&ter new password"), Password(kPg3Reenter)}));
  AfxRegisterDialogTemplate(PermissionsPage(kPg4, kPg4Group, kPg4Archive, kPg4Backup));
  // The order must match the session cells of the detail row. Index 1, "Bytes received last
  // session", belongs to control 3404 and cell 15. Adding a text without raising kPg5Count fails
  // to compile, while raising the count alone leaves a null label.
  const char* sessionLabels[kPg5Count] = {"Last communication method used", "Bytes received last session",
                                          "Bytes sent last session",        "Duration of last session",
                                          "Percent idle wait last session", "Percent communication wait last session",
                                          "Percent media wait last session"};
  std::vector<DlgControl> pg5;
  // Labels take ids 3396 to 3402 and values 3403 to 3409. The ranges touch, so an eighth pair
  // would give its label the id of the first value.
  for (int i = 0; i < kPg5Count; ++i) {
    pg5.push_back(GroupLabel(kPg5FirstLabel + i, sessionLabels[i]));
    pg5.push_back(ReadOnly(kPg5FirstValue + i));
  }
  AfxRegisterDialogTemplate(Page(kPg5, std::move(pg5)));
}

// Here kPg1, kPg2 and the rest mean the Add sheet's ids, not those used above.
void RegisterAddTemplates() {
  using namespace nodeadd::ids;
  AfxRegisterDialogTemplate(WithPages(Sheet(kAddDlg, "Node - Add", kAddTab,
                                            {Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(kAddHelp, "&Help")}),
                                      {kPg1, kPg2, kPg3}));
  // Unlike on the Properties page, the name is an editable field, since the node does not exist
  // yet. The radios keep the same order, as the shared CNodeGeneralPage code expects.
  AfxRegisterDialogTemplate(Page(
      kPg1,
      {GroupLabel(kPg1NameLabel, "&Node name"), Edit(kPg1Name), GroupLabel(kPg1ContactLabel, "&Contact information"),
       Edit(kPg1Contact), GroupLabel(kPg1DomainLabel, "&Policy domain"), DropList(kPg1Domain),
       Grouped(GroupBox(kPg1CompGroup, "Compression")), Radio(kPg1Always, "A&lways", true), Radio(kPg1Never, "Ne&ver"),
       Radio(kPg1Client, "Client &determined")}));
  AfxRegisterDialogTemplate(
      Page(kPg2, {Grouped(GroupBox(kPg2Group, "Node password")), GroupLabel(kPg2NewLabel, "&New password"),
                  Password(kPg2New), GroupLabel(kPg2ReLabel, "Reen&ter new password"), Password(kPg2Reenter)}));
  AfxRegisterDialogTemplate(PermissionsPage(kPg3, kPg3Group, kPg3Archive, kPg3Backup));
}

}  // namespace

// Has to run before either sheet is created or one of these strings is loaded.
void RegisterNodePropResources() {
  RegisterStrings(kStrings);
  RegisterPropTemplates();
  RegisterAddTemplates();
}
