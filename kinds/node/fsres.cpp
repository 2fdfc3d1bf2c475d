// Resources of the file spaces window: its strings, menu and accelerators
// (142), the Delete (326), Rename (325) and Include (327) templates and
// the file space icon (612).
#include "kinds/node/fsdel.h"
#include "kinds/node/fsinc.h"
#include "kinds/node/fsren.h"
#include "kinds/node/fsview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;

// Texts 434 to 443 follow the same column order as the sort items of FSMenu: 434 + i names the
// column that s[i] sorts by, so 438, "Capacity (MB)", goes with s[4]. A new or moved column needs
// both changed.
const StringEntry kFSStrings[] = {
    {382, "File Spaces - Include"},
    {383, "File Spaces - Delete"},
    {384, "File Spaces - Rename"},
    {434, "File Space Name"},
    {435, "Node Name"},
    {436, "Platform"},
    {437, "File Space Type"},
    {438, "Capacity (MB)"},
    {439, "%Util"},
    {440, "Last Backup Start"},
    {441, "Days Since Last Backup Started"},
    {442, "Last Backup Completion"},
    {443, "Days Since Last Backup Completed"},
    {502, "File Spaces"},
    {507, "File Spaces - Print to File"},
};

// The key names after each tab are only display text; the keys themselves work through FSAccels,
// so a changed shortcut has to be changed in both places.
MenuTemplate FSMenu() {
  using namespace vrt::fs;
  // Indexed from 0 to 9 below, so the array must hold at least ten commands.
  const UINT* s = kSortCommands;
  return MenuTemplate{
      kFSTemplate,
      {FileMenu({Item(kCmdPrint, "&Print to File...\tCtrl+P")}),
       EditMenu({Item(kCmdRename, "&Rename..."), Item(kCmdDelete, "&Delete...")}, kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(s[0], "&File Space Name"), Item(s[1], "&Node Name"), Item(s[2], "&Platform"),
                 Item(s[3], "File Space &Type"), Item(s[4], "&Capacity"), Item(s[5], "&Util"),
                 Item(s[6], "Last Backup &Start"), Item(s[7], "&Days Since Last Backup Started"),
                 Item(s[8], "Last Backup Co&mpletion"), Item(s[9], "Days Since &Last Backup Completed")},
                {Item(kCmdInclude, "&Include...\tCtrl+I"), Item(kCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// Exactly three entries; Select All and Deselect All come from the main
// frame's table.
AccelTable FSAccels() {
  using namespace vrt::fs;
  // With FVIRTKEY the key field is a virtual-key code, which F5 needs because it has no character.
  // For letters the code equals the capital, hence 'I' and 'P'.
  const BYTE V = FVIRTKEY;
  return AccelTable{kFSTemplate,
                    {{V | FCONTROL, 'I', kCmdInclude}, {V | FCONTROL, 'P', kCmdPrint}, {V, VK_F5, kCmdRefresh}}};
}

// The file spaces, often long paths, scroll sideways as far as the widest.
DlgTemplate DeleteTemplate() {
  using D = CFSDeleteDlg;
  // The radio buttons must keep the order of CFSDeleteDlg::Type, because DDX_Radio stores the
  // position in the group and that position picks the type keyword: Migrated is third, gives 2 and
  // sends " Type=Spacemanaged". LBS_MULTIPLESEL is needed as well: on a single-selection list
  // GetSelCount returns LB_ERR (-1), and OnOK would take its failure branch.
  return ModalDialog(D::IDD, "File Spaces - Delete",
                     {Label(1926, "&File spaces"), List(D::kList, LBS_MULTIPLESEL | WS_HSCROLL),
                      GroupBox(1929, "Type of data to delete"),
                      Radio(D::kRadioBackup, "&Backup", true), Radio(D::kRadioArchive, "&Archive"),
                      Radio(D::kRadioMigrated, "&Migrated"), EndGroup(Radio(D::kRadioAll, "A&ll")),
                      Grouped(Label(D::kOwnerLabel, "&Owner")), Edit(D::kEditOwner), Push(IDOK, "&Delete"),
                      Push(IDCANCEL, "Cancel", true), Push(D::kHelpButton, "&Help")});
}

// Node and file space are read-only because OnOK reads them back and names the target from them;
// if they could be edited, the command could go to a file space other than the one the dialog was
// opened for.
DlgTemplate RenameTemplate() {
  using D = CFSRenameDlg;
  return ModalDialog(D::IDD, "name - Rename",
                     {Label(1940, "&Node "), ReadOnly(D::kEditNode), Label(1942, "&File space"), ReadOnly(D::kEditFS),
                      Label(3417, "Ne&w file space name"), Edit(D::kEditNew), Push(IDOK, "&Rename", true),
                      Push(IDCANCEL, "Cancel"), Push(D::kHelpButton, "&Help")});
}

// The constructor of CFSIncludeDlg opens this template with Create, so the window is modeless.
// Apply has its own command id, which that constructor maps to OnApply.
DlgTemplate IncludeTemplate() {
  using D = CFSIncludeDlg;
  return ModalDialog(D::IDD, "File Spaces - Include",
                     {Label(1938, "&Node name"), Edit(D::kEditNode), Label(1937, "&File space name"), Edit(D::kEditFS),
                      Push(IDOK, "&Include", true), Push(D::kApply, "&Apply"), Push(IDCANCEL, "Cancel"),
                      Push(D::kHelpButton, "&Help")});
}

// The file space icon: a disk with a folder tab.
constexpr char kFSIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<path d="M3 9h10l3 3h13v15H3z" fill="#d9a441"/><rect x="3" y="13" width="26" height="14" rx="1" fill="#f0c25e"/>
<rect x="7" y="17" width="18" height="2" fill="#a8741d"/><rect x="7" y="21" width="12" height="2" fill="#a8741d"/></svg>)";

}  // namespace

// Has to run before a file spaces window or dialog opens, since they look up their templates,
// captions and icon by number.
void RegisterFSResources() {
  RegisterStrings(kFSStrings);
  AfxRegisterMenuTemplate(FSMenu());
  AfxRegisterAccelTable(FSAccels());
  AfxRegisterDialogTemplate(DeleteTemplate());
  AfxRegisterDialogTemplate(RenameTemplate());
  AfxRegisterDialogTemplate(IncludeTemplate());
  // The size matches the 32 by 32 viewBox of the drawing. The Rename dialog also loads this image
  // as its window icon.
  AfxRegisterImage(vrt::fs::kFSRowIcon, 32, 32, kFSIcon);
}
