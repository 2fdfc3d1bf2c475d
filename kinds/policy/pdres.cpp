// Resources of the policy domains window: its menu and accelerators (144),
// the row icon (602), its strings and the templates of its dialogs.
#include "kinds/policy/pddlgs.h"
#include "kinds/policy/pdexp.h"
#include "kinds/policy/pdprop.h"
#include "kinds/policy/pdview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::policy;

// PDKind and its column table refer to these texts by number: 121 to 125 are the five column
// headers, 232 is both the frame title and the print title, and 497 is the print caption. A number
// changed here must change there too.
const StringEntry kPDStrings[] = {
    {121, "Policy Domain Name"},
    {122, "Activated Policy Set"},
    {123, "Activated Default Management Class"},
    {124, "Number of Registered Nodes"},
    {125, "Description"},
    {149, " - Properties"},
    {154, "General(1 of 2)"},
    {155, "General(2 of 2)"},
    {156, "Nodes"},
    {199, "Policy Domain - Add"},
    {200, "General"},
    {206, "Policy Domain - Add Using"},
    {207, "General"},
    {232, "Policy Domains"},
    {237, "Policy Domains - Delete"},
    {497, "Policy Domains - Print to File"},
    {501, " - Print to File"},
};

// The items given the extra true are the ones whose role in kPDCommands is Selection or Print:
// Open, Export, Print and Delete. Add, Import and Include, with the role Always, go without it.
// The text after \t is only a label and binds no key.
MenuTemplate PDMenu() {
  return MenuTemplate{
      kPDTemplate,
      {FileMenu({Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdExport, "&Export...", true),
                 Item(kCmdPrint, "&Print to file...\tCtrl+P", true)}),
       EditMenu({Item(kCmdAdd, "&Add...\tCtrl+A"), Item(kCmdDelete, "&Delete...", true),
                 Item(kCmdImport, "&Import...")},
                kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(kCmdSortName, "&Policy Domain Name"), Item(kCmdSortPolicySet, "&Activated Policy Set"),
                 Item(kCmdSortMgmtClass, "Activated &Default Management Class"),
                 Item(kCmdSortNodes, "&Number of Registered Nodes")},
                {Item(kCmdInclude, "&Include...\tCtrl+I"), Item(kCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// The table goes under the same id as the menu, kPDTemplate, which PDKind gives as its template
// id. FVIRTKEY makes each code a key rather than a character, so Ctrl+A works with Caps Lock on or
// off.
AccelTable PDAccels() {
  const BYTE V = FVIRTKEY;
  return AccelTable{kPDTemplate,
                    {{V | FCONTROL, 'A', kCmdAdd},
                     {V | FCONTROL, 'I', kCmdInclude},
                     {V | FCONTROL, 'P', kCmdPrint},
                     {V | FCONTROL, VK_F5, kCmdRefresh}}};
}

// A sheet and its pages are separate templates tied together by id: the ids handed to WithPages
// must be the ones the Page calls register, as with kPg1, kPg2 and kPg3. The inner blocks keep the
// names of pdprop::ids and pdexp::ids out of each other's scope.
void RegisterPDTemplates() {
  AfxRegisterDialogTemplate(
      ModalDialog(CPDIncludeDlg::IDD, "Policy Domains - Include",
                  {Label(3449, "&Policy domain name"), Edit(CPDIncludeDlg::kEditName), Push(IDOK, "&Include", true),
                   Push(CPDIncludeDlg::kApply, "&Apply"), Push(IDCANCEL, "Cancel"),
                   Push(CPDIncludeDlg::kHelpButton, "Help")}));
  {
    using namespace pdprop::ids;
    AfxRegisterDialogTemplate(
        WithPages(PropertiesSheet(kPropDlg, "Node - Properties", kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp),
                  {kPg1, kPg2, kPg3}));
    // Only the description can be typed into on this page; the other six values are read-only.
    // Each label stands directly before its field because Windows passes a label's access key on
    // to the next control that can take the focus.
    AfxRegisterDialogTemplate(Page(
        kPg1, {GroupLabel(kPg1NameLabel, "Policy domain"), ReadOnly(kPg1Name),
               GroupLabel(kPg1DescLabel, "&Description"), Edit(kPg1Desc),
               GroupLabel(kPg1SetLabel, "Activated policy set"), ReadOnly(kPg1Set),
               GroupLabel(kPg1ActLabel, "Activation date/time"), ReadOnly(kPg1Act),
               GroupLabel(kPg1DaysLabel, "Days since activation"), ReadOnly(kPg1Days),
               GroupLabel(kPg1McLabel, "Default management class"), ReadOnly(kPg1Mc),
               GroupLabel(kPg1NodesLabel, "Number of assigned nodes"), ReadOnly(kPg1Nodes)}));
    AfxRegisterDialogTemplate(Page(
        kPg2, {GroupLabel(kPg2BackLabel, "&Backup retention"), Edit(kPg2Back), Label(3479, "days"),
               GroupLabel(kPg2ArchLabel, "Arch&ive retention"), Edit(kPg2Arch), Label(3480, "days"),
               GroupLabel(kPg2ByLabel, "&Last update by"), ReadOnly(kPg2By),
               GroupLabel(kPg2WhenLabel, "Last update date/time"), ReadOnly(kPg2When)}));
    AfxRegisterDialogTemplate(Page(kPg3, {GroupLabel(kPg3Label, "Assigned nodes"), MultiList(kPg3List)}));
    // Builds the page that both Add sheets use. The label ids are fixed, so both pages carry the
    // same ones, while the ids of the fields come from the caller's set.
    auto addPage = [](UINT id, const AddPageIds& ids) {
      std::vector<DlgControl> c = {GroupLabel(3427, "&Policy domain"),   Edit(ids.name),
                                   GroupLabel(3428, "&Description"),     Edit(ids.desc),
                                   GroupLabel(3420, "&Backup retention"), Edit(ids.back),
                                   Label(3422, "days"),                  GroupLabel(3424, "A&rchive retention"),
                                   Edit(ids.arch),                       Label(3429, "days")};
      // A zero id means the page offers no copy choice, so the check box is left out rather than
      // made with id 0.
      if (ids.copy != 0) c.push_back(Check(ids.copy, "&Copy all policy sets, management classes, and copy groups"));
      return Page(id, std::move(c));
    };
    AfxRegisterDialogTemplate(
        WithPages(Sheet(kAddDlg, "Policy Domain - Add", kAddTab,
                        {Push(IDOK, "&Add", true), Push(IDCANCEL, "&Cancel"), Push(kAddHelp, "&Help")}),
                  {kAddPg}));
    AfxRegisterDialogTemplate(addPage(kAddPg, kAddIds));
    AfxRegisterDialogTemplate(
        WithPages(Sheet(kUsingDlg, "Policy Domain - Add Using", kUsingTab,
                        {Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(kUsingHelp, "&Help")}),
                  {kUsingPg}));
    AfxRegisterDialogTemplate(addPage(kUsingPg, kUsingIds));
  }
  {
    using namespace pdexp::ids;
    // Grouped and EndGroup mark the first and last controls of the export target, from the group
    // box to the scratch check. A control that belongs to the group must go between them.
    AfxRegisterDialogTemplate(ModalDialog(
        kExportDlg, "Policy Domains - Export",
        {Check(kExPreview, "&Preview only (view results in activity log)"),
         Grouped(GroupBox(kExGroup, "Export policies and schedules to")), GroupLabel(kExDevLabel, "&Device class"),
         DropList(kExDev), GroupLabel(kExVolLabel, "&Volume names"), Edit(kExVol),
         EndGroup(Check(kExScratch, "&Can use scratch media")), Push(IDOK, "&Export", true), Push(IDCANCEL, "Cancel"),
         Push(kExHelp, "&Help")}));
    // The group ends at the volume names here, so Replace and Preview stand outside it. P already
    // belongs to the policy domains field, so Preview answers to O, where the export dialog uses
    // P.
    AfxRegisterDialogTemplate(ModalDialog(
        kImportDlg, "Policy Domains - Import",
        {GroupLabel(kImDomLabel, "&Policy domains"), Edit(kImDomains),
         Grouped(GroupBox(kImGroup, "Import policies and schedules from")), GroupLabel(kImDevLabel, "&Device class"),
         DropList(kImDev), GroupLabel(kImVolLabel, "&Volume names"), EndGroup(Edit(kImVol)),
         Check(kImReplace, "R&eplace existing policies and schedules"),
         Check(kImPreview, "Preview &only (view results in activity log)"), Push(IDOK, "&Import", true),
         Push(IDCANCEL, "Cancel"), Push(kImHelp, "&Help")}));
  }
}

// The policy domain icon: a shield over a folder.
constexpr char kPDIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="26" height="18" rx="2" fill="#8a7a1a"/>
<rect x="3" y="6" width="11" height="5" rx="1" fill="#8a7a1a"/>
<path d="M16 11 l7 3 v5 c0 4 -3 6 -7 8 c-4 -2 -7 -4 -7 -8 v-5 z" fill="#f4ecc2"/></svg>)";

}  // namespace

// RegisterPDKind runs this before it registers the document and the view, whose descriptor refers
// to these resources by id.
void RegisterPDResources() {
  RegisterStrings(kPDStrings);
  AfxRegisterMenuTemplate(PDMenu());
  AfxRegisterAccelTable(PDAccels());
  RegisterPDTemplates();
  // The size matches the drawing's own width, height and viewBox, so one unit in the shapes'
  // coordinates is one pixel.
  AfxRegisterImage(kPDIcon, 32, 32, kPDIconSvg);
}
