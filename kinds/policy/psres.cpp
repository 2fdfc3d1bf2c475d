// Resources of the policy sets window: its menu and accelerators (169), the
// row icon (608), its strings and the templates of its dialogs.
#include "kinds/policy/psact.h"
#include "kinds/policy/psdlgs.h"
#include "kinds/policy/psprop.h"
#include "kinds/policy/psview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::policy;

// These ids must stay in step with the code that asks for them. 409 to 412 are the list's column
// headings and are repeated as bare numbers in kPSColumns in psview.cpp, so renumbering one means
// changing both. 150 and 501 begin with a space and a dash because they are endings, to be placed
// behind a name.
const StringEntry kPSStrings[] = {
    {150, " - Properties"},
    {157, "General"},
    {201, "Policy Set - Add"},
    {202, "General"},
    {208, "Policy Set - Add Using"},
    {209, "General"},
    {233, "Policy Sets"},
    {239, "Policy Sets - Delete"},
    {348, "Policy Sets - Activate Results"},
    {349, "Policy Sets - Validate Results"},
    {409, "Policy Domain Name"},
    {410, "Policy Set Name"},
    {411, "Default Management Class Name"},
    {412, "Description"},
    {496, "Policy Sets - Print to File"},
    {501, " - Print to File"},
};

// The items given true are those whose command has the Selection or Print role in kPSCommands; a
// new item should follow the same split. The text behind a tab only displays a key, and the key
// itself works through PSAccels.
MenuTemplate PSMenu() {
  return MenuTemplate{
      kPSTemplate,
      {FileMenu({Item(kPSCmdOpen, "&Open as Properties...", true), Item(kPSCmdActivate, "&Activate...", true),
                 Item(kPSCmdValidate, "&Validate...", true), Item(kPSCmdPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kPSCmdAdd, "&Add...\tCtrl+A"), Item(kPSCmdDelete, "&Delete...", true)}, kPSCmdSelectAll,
                kPSCmdDeselectAll),
       ViewMenu({Item(kPSCmdSortDomain, "&Policy Domain Name"), Item(kPSCmdSortSet, "Policy &Set Name"),
                 Item(kPSCmdSortMgmtClass, "&Default Management Class Name")},
                {Item(kPSCmdInclude, "&Include...\tCtrl+I"), Item(kPSCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kPSCmdHelpGeneral, kPSCmdHelpTask)}};
}

// FVIRTKEY makes the letters virtual key codes, so Caps Lock makes no difference, and FCONTROL
// only counts together with it. Ctrl+A is Add in this window, not Select All.
AccelTable PSAccels() {
  const BYTE V = FVIRTKEY;
  return AccelTable{kPSTemplate,
                    {{V | FCONTROL, 'A', kPSCmdAdd},
                     {V | FCONTROL, 'I', kPSCmdInclude},
                     {V | FCONTROL, 'P', kPSCmdPrint},
                     {V | FCONTROL, VK_F5, kPSCmdRefresh}}};
}

// Each sheet and each page is a template of its own, joined by the page id given to WithPages. The
// two inner blocks keep the using-directives for psprop::ids and psact::ids apart.
void RegisterPSTemplates() {
  // Each label stands directly before its field, because a label's mnemonic moves the focus to the
  // control that follows it. Order in the list decides this, not the id numbers.
  AfxRegisterDialogTemplate(ModalDialog(
      CPSIncludeDlg::IDD, "Policy Sets - Include",
      {Label(3525, "&Policy domain name"), Edit(CPSIncludeDlg::kEditDomain), Label(3524, "Policy &set name"),
       Edit(CPSIncludeDlg::kEditSet), Push(IDOK, "&Include", true), Push(CPSIncludeDlg::kApply, "&Apply"),
       Push(IDCANCEL, "Cancel"), Push(CPSIncludeDlg::kHelpButton, "Help")}));
  {
    using namespace psprop::ids;
    AfxRegisterDialogTemplate(WithPages(
        PropertiesSheet(kPropDlg, "Policy Set - Properties", kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp),
        {kPropPg}));
    // Only the description can be edited. The template is the same for every set, so it does not
    // lock that field for the ACTIVE set; that depends on CPSPropDlg::ReadOnly().
    AfxRegisterDialogTemplate(Page(
        kPropPg, {GroupLabel(kPgDomainLabel, "Policy domain"), ReadOnly(kPgDomain),
                  GroupLabel(kPgSetLabel, "Policy set"), ReadOnly(kPgSet), GroupLabel(kPgDescLabel, "&Description"),
                  Edit(kPgDesc), GroupLabel(kPgMcLabel, "Default management class"), ReadOnly(kPgMc),
                  GroupLabel(kPgByLabel, "&Last update by"), ReadOnly(kPgBy),
                  GroupLabel(kPgWhenLabel, "Last update date/time"), ReadOnly(kPgWhen)}));
    AfxRegisterDialogTemplate(
        WithPages(Sheet(kAddDlg, "Policy Set - Add", kAddTab,
                        {Push(IDOK, "&Add", true), Push(IDCANCEL, "&Cancel"), Push(kAddHelp, "&Help")}),
                  {kAddPg}));
    // The domain is a drop-down list here because a new set may go into any domain offered,
    // whereas Add Using takes it from the model set.
    AfxRegisterDialogTemplate(Page(kAddPg, {GroupLabel(kAddDomainLabel, "&Policy domain"), DropList(kAddDomain),
                                            GroupLabel(kAddSetLabel, "Policy &set"), Edit(kAddSet),
                                            GroupLabel(kAddDescLabel, "&Description"), Edit(kAddDesc)}));
    AfxRegisterDialogTemplate(
        WithPages(Sheet(kUsingDlg, "Policy Set - Add Using", kUsingTab,
                        {Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(kUsingHelp, "&Help")}),
                  {kUsingPg}));
    // The domain is shown read-only, since the new set goes into the domain of the set it is
    // modelled on. The check box corresponds to m_bCopy, which starts as 1.
    AfxRegisterDialogTemplate(
        Page(kUsingPg, {GroupLabel(kUsingDomainLabel, "&Policy domain"), ReadOnly(kUsingDomain),
                        GroupLabel(kUsingSetLabel, "Policy &set"), Edit(kUsingSet),
                        GroupLabel(kUsingDescLabel, "&Description"), Edit(kUsingDesc),
                        Check(kUsingCopy, "&Copy all management classes and copy groups")}));
  }
  {
    using namespace psact::ids;
    // The wording is that of activation, although the view makes CPSActDlg for validation too.
    AfxRegisterDialogTemplate(ModalDialog(
        kActDlg, "Policy Sets - Activate",
        {Label(kActIntro, "Send results to a client window and:"), Check(kActPrint, "&Print file"),
         GroupLabel(kActFileLabel, "&File name"), Edit(kActFile), Check(kActAppend, "Appe&nd"),
         Push(IDOK, "&Activate", true), Push(IDCANCEL, "Cancel"), Push(kActHelp, "Help")}));
    // The list box is built through Make so that it can have its own styles. WS_HSCROLL alone
    // shows no bar: a list box needs a horizontal extent wider than itself first.
    AfxRegisterDialogTemplate(ModalDialog(
        kMsgDlg, "Policy Sets - Activate Results",
        {GroupLabel(kMsgLabel, "Messages"),
         DlgControl::Make(kMsgList, "ListBox", WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, ""),
         Push(IDOK, "&OK", true), Push(kMsgHelp, "Help")}));
  }
}

// The policy set icon: a folder holding a checked sheet.
constexpr char kPSIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="26" height="18" rx="2" fill="#2f6f8f"/>
<rect x="3" y="6" width="11" height="5" rx="1" fill="#2f6f8f"/>
<rect x="10" y="12" width="12" height="13" fill="#eef4f8"/>
<path d="M12 19 l3 3 l6 -7" stroke="#2f6f8f" stroke-width="2" fill="none"/></svg>)";

}  // namespace

void RegisterPSResources() {
  RegisterStrings(kPSStrings);
  AfxRegisterMenuTemplate(PSMenu());
  AfxRegisterAccelTable(PSAccels());
  RegisterPSTemplates();
  // The size equals the drawing's own width, height and viewBox, so the three have to change
  // together.
  AfxRegisterImage(kPSIcon, 32, 32, kPSIconSvg);
}
