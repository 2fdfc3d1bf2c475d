// Resources of the management classes window: its menu and accelerators
// (171), the row icon (607), its strings and the templates of its dialogs.
#include "kinds/policy/mcdlgs.h"
#include "kinds/policy/mcmig.h"
#include "kinds/policy/mcprop.h"
#include "kinds/policy/mcview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::policy;

// Looked up by number, so each number must match its constant in mcview.h or mcprop.h; 413 to 417
// are the headings named in kMCColumns. Strings 151 and 501 begin with a blank because they are
// suffixes: after a title "X", 151 gives "X - Properties".
const StringEntry kMCStrings[] = {
    {151, " - Properties"},
    {159, "Migration"},
    {203, "Management Class - Add"},
    {204, "General"},
    {205, "Migration"},
    {210, "Management Class - Add Using"},
    {211, "General"},
    {212, "Migration"},
    {231, "Management Classes"},
    {236, "Management Classes - Delete"},
    {413, "Policy Domain Name"},
    {414, "Policy Set Name"},
    {415, "Management Class Name"},
    {416, "Default Management Class?"},
    {417, "Description"},
    {498, "Management Classes - Print to File"},
    {501, " - Print to File"},
    {575, "General"},
};

// The ids must agree with kMCCommands and, for the four sort items, with kMCColumns in mcview.cpp.
// The description column has sort command 0 there, so the View menu has no item for it.
MenuTemplate MCMenu() {
  return MenuTemplate{
      kMCTemplate,
      {FileMenu({Item(kMCCmdOpen, "&Open as Properties...", true), Item(kMCCmdAssignDefault, "&Assign Default", true),
                 Item(kMCCmdPrint, "&Print to file...\tCtrl+P", true)}),
       EditMenu({Item(kMCCmdAdd, "&Add...\tCtrl+A"), Item(kMCCmdDelete, "&Delete...", true)}, kMCCmdSelectAll,
                kMCCmdDeselectAll),
       ViewMenu({Item(kMCCmdSortDomain, "&Policy Domain Name"), Item(kMCCmdSortSet, "Policy &Set Name"),
                 Item(kMCCmdSortClass, "&Management Class Name"),
                 Item(kMCCmdSortDefault, "&Default Management Class?")},
                {Item(kMCCmdInclude, "&Include...\tCtrl+I"), Item(kMCCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kMCCmdHelpGeneral, kMCCmdHelpTask)}};
}

AccelTable MCAccels() {
  // With FVIRTKEY the key is a virtual-key code and not a character, so Ctrl+A matches with Caps
  // Lock on or off.
  const BYTE V = FVIRTKEY;
  return AccelTable{kMCTemplate,
                    {{V | FCONTROL, 'A', kMCCmdAdd},
                     {V | FCONTROL, 'I', kMCCmdInclude},
                     {V | FCONTROL, 'P', kMCCmdPrint},
                     {V | FCONTROL, VK_F5, kMCCmdRefresh}}};
}

// The Migration page of one sheet.
DlgTemplate MigPage(const mcmig::Ids& ids, const char* poolLabel) {
  // The order of the controls matters: UDS_AUTOBUDDY ties the spin to the control just before it,
  // so the days edit must stay directly ahead. UDS_SETBUDDYINT then writes the position into that
  // edit, and UDS_NOTHOUSANDS keeps 1000 from being shown as "1,000". The pool's combo box style
  // follows ids.poolEditable, so one builder serves all three sheets.
  return Page(ids.tmpl,
              {Grouped(GroupBox(ids.typeGroup, "Type of space management allowed")),
               Radio(ids.automatic, "A&utomatic migration and selective migration", true),
               Radio(ids.selective, "&Selective migration only"), EndGroup(Radio(ids.none, "&None")),
               Grouped(GroupBox(ids.eligGroup, "Eligibility for automatic migration")), Label(ids.after, "A&fter"),
               Edit(ids.days),
               DlgControl::Make(ids.spin, WC_UPDOWN,
                                UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                ""),
               EndGroup(Label(ids.daysLabel, "days of non-usage")), Check(ids.backup, "&Backup version must exist"),
               GroupLabel(ids.poolLabel, poolLabel), ids.poolEditable ? DropDown(ids.pool) : DropList(ids.pool)});
}

void RegisterMCTemplates() {
  // Each label stands right before its edit field because a label's mnemonic moves the focus to
  // the next control: Alt+S lands in kEditSet. A control put between the two would take the focus
  // instead.
  AfxRegisterDialogTemplate(ModalDialog(
      CMCIncludeDlg::IDD, "Management Classes - Include",
      {Label(3252, "&Policy domain name"), Edit(CMCIncludeDlg::kEditDomain), Label(3254, "Policy &set name"),
       Edit(CMCIncludeDlg::kEditSet), Label(3250, "&Management class name"), Edit(CMCIncludeDlg::kEditClass),
       Push(IDOK, "&Include", true), Push(CMCIncludeDlg::kApply, "&Apply"), Push(IDCANCEL, "Cancel"),
       Push(CMCIncludeDlg::kHelpButton, "Help")}));
  using namespace mcprop::ids;
  // A sheet and its pages are separate templates tied by number: the list names kPropPg for
  // General and the template in mcmig::kPropIds for Migration, and the calls below register pages
  // under those numbers.
  AfxRegisterDialogTemplate(WithPages(PropertiesSheet(kPropDlg, "Management Class - Properties", kPropTab, kPropApply,
                                                      kPropReset, kPropPrint, kPropHelp),
                                      {kPropPg, mcmig::kPropIds.tmpl}));
  // The description is the one field open to editing. Domain, set and class identify the object
  // being updated, so they are read-only.
  AfxRegisterDialogTemplate(Page(
      kPropPg, {GroupLabel(kPgDomainLabel, "Policy domain"), ReadOnly(kPgDomain), GroupLabel(kPgSetLabel, "Policy set"),
                ReadOnly(kPgSet), GroupLabel(kPgClassLabel, "Management class"), ReadOnly(kPgClass),
                GroupLabel(kPgDescLabel, "&Description"), Edit(kPgDesc),
                GroupLabel(kPgDefaultLabel, "Default management class?"), ReadOnly(kPgDefault),
                GroupLabel(kPgByLabel, "&Last update by"), ReadOnly(kPgBy),
                GroupLabel(kPgWhenLabel, "Last update date/time"), ReadOnly(kPgWhen)}));
  // Apart from the ids, only the mnemonic differs from the other two Migration pages: Alt+T
  // reaches the pool here, Alt+P on both Add sheets.
  AfxRegisterDialogTemplate(MigPage(mcmig::kPropIds, "S&torage pool destination for migration files"));
  AfxRegisterDialogTemplate(
      WithPages(Sheet(kAddDlg, "Management Class - Add", kAddTab,
                      {Push(IDOK, "&Add", true), Push(IDCANCEL, "&Cancel"), Push(kAddHelp, "&Help")}),
                {kAddPg, mcmig::kAddIds.tmpl}));
  AfxRegisterDialogTemplate(Page(kAddPg, {GroupLabel(kAddDomainLabel, "&Policy domain"), DropList(kAddDomain),
                                          GroupLabel(kAddSetLabel, "Policy &set"), DropList(kAddSet),
                                          GroupLabel(kAddNameLabel, "&Management class name"), Edit(kAddName),
                                          GroupLabel(kAddDescLabel, "&Description"), Edit(kAddDesc)}));
  AfxRegisterDialogTemplate(MigPage(mcmig::kAddIds, "Storage &pool destination for migration files"));
  AfxRegisterDialogTemplate(
      WithPages(Sheet(kUsingDlg, "Management Class - Add Using", kUsingTab,
                      {Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(kUsingHelp, "&Help")}),
                {kUsingPg, mcmig::kUsingIds.tmpl}));
  // Domain and set are read-only here because they come from the row the sheet was opened for,
  // while the Add page offers them as lists. The name stays open, since the new class needs its
  // own.
  AfxRegisterDialogTemplate(Page(kUsingPg, {GroupLabel(kUsingDomainLabel, "&Policy domain"), ReadOnly(kUsingDomain),
                                            GroupLabel(kUsingSetLabel, "Policy &set"), ReadOnly(kUsingSet),
                                            GroupLabel(kUsingNameLabel, "&Management class name"), Edit(kUsingName),
                                            GroupLabel(kUsingDescLabel, "&Description"), Edit(kUsingDesc),
                                            Check(kUsingCopy, "&Copy all copy groups")}));
  AfxRegisterDialogTemplate(MigPage(mcmig::kUsingIds, "Storage &pool destination for migration files"));
}

// The management class icon: a folder holding a tag.
constexpr char kMCIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="26" height="18" rx="2" fill="#6a4f8f"/>
<rect x="3" y="6" width="11" height="5" rx="1" fill="#6a4f8f"/>
<path d="M10 13 h9 l4 5 l-4 5 h-9 z" fill="#f1ecf7"/><circle cx="19" cy="18" r="1.5" fill="#6a4f8f"/></svg>)";

}  // namespace

// Registers tables and templates and opens no window, so it can run alone; RegisterMCKind calls it
// before it registers the document and view classes.
void RegisterMCResources() {
  RegisterStrings(kMCStrings);
  AfxRegisterMenuTemplate(MCMenu());
  AfxRegisterAccelTable(MCAccels());
  RegisterMCTemplates();
  AfxRegisterImage(kMCIcon, 32, 32, kMCIconSvg);
}
