// Resources of the nodes window: its menu and accelerators (141), the
// Rename (112) and Include (111) dialog templates and the node icon (600).
// Its strings are in resources/strings_node.cpp.
#include "kinds/node/nodeview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

// Builds the nodes window's menu, accelerator table, two dialog templates and icon, and hands them
// to the resource registry in one call. The builders are private to the file, so
// RegisterNodeResources is the way in. The menu and the accelerators share kNodeTemplate and the
// kCmd constants that CVrtNodeView::OnKindCommand and the kind's command table use, so a new
// command has to be entered in each of these places.
void RegisterNodeStrings();

namespace {

using namespace vrtres;

// The literal ids of the View menu repeat the Sort by commands in kNodeColumns, so change both
// together; 32794 is skipped in both. The text after "\t" is only a label: the key itself works
// through NodeAccels.
MenuTemplate NodeMenu() {
  using namespace vrt::node;
  return MenuTemplate{
      kNodeTemplate,
      {FileMenu({Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdStgUse, "&Show Storage Usage...", true),
                 Item(kCmdExport, "&Export...", true), Item(kCmdPrint, "&Print to File...\tCtrl+P")}),
       EditMenu({Item(kCmdAdd, "&Add...\tCtrl+A", true), Item(kCmdImport, "&Import...", true),
                 Item(kCmdRename, "&Rename..."), Item(kCmdDelete, "&Delete...")},
                kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(32789, "&Node Name"), Item(32790, "&Platform"), Item(32791, "&Domain"),
                 Item(32792, "Days &Since Access"), Item(32793, "D&ays Since Password Set"), Item(32795, "&Locked")},
                {Item(kCmdInclude, "&Include...\tCtrl+I"), Item(kCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

AccelTable NodeAccels() {
  using namespace vrt::node;
  // FVIRTKEY makes the key a virtual-key code. Without it VK_F5 (0x74) would be read as the
  // character "t".
  const BYTE V = FVIRTKEY;
  return AccelTable{kNodeTemplate,
                    {{V | FCONTROL, 'A', kCmdAdd},
                     {V | FCONTROL, 'I', kCmdInclude},
                     {V | FCONTROL, 'P', kCmdPrint},
                     {V, VK_F5, kCmdRefresh}}};
}

DlgTemplate RenameTemplate() {
  return ModalDialog(112, "Node - Rename",
                     {Label(3412, "&Node name"), ReadOnly(3413), Label(3411, "Ne&w node name"), Edit(3410),
                      Push(IDOK, "&Rename", true), Push(IDCANCEL, "Cancel"), Push(3416, "&Help")});
}

// Apply has its own id, 1002, because IDOK and IDCANCEL are taken by Include and Cancel; the copy
// group Include dialog uses the same number.
DlgTemplate IncludeTemplate() {
  return ModalDialog(
      111, "Nodes - Include",
      {Label(3353, "&Node name"), Edit(3355), Label(3354, "&Policy domain"), DropDown(3356),
       Push(IDOK, "&Include", true), Push(1002, "&Apply"), Push(IDCANCEL, "Cancel"), Push(3360, "&Help")});
}

// The node icon: a small computer.
constexpr char kNodeIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="4" y="5" width="24" height="16" rx="2" fill="#b0652a"/><rect x="7" y="8" width="18" height="10" fill="#fbe9d7"/>
<rect x="12" y="22" width="8" height="3" fill="#7a4418"/><rect x="7" y="25" width="18" height="3" rx="1" fill="#7a4418"/></svg>)";

}  // namespace

// RegisterNodeKind calls this before it registers the document and view classes. The ids used here
// are the ones NodeKind() names as its templateId and rowIcon.
void RegisterNodeResources() {
  RegisterNodeStrings();
  AfxRegisterMenuTemplate(NodeMenu());
  AfxRegisterAccelTable(NodeAccels());
  AfxRegisterDialogTemplate(RenameTemplate());
  AfxRegisterDialogTemplate(IncludeTemplate());
  AfxRegisterImage(vrt::node::kNodeRowIcon, 32, 32, kNodeIcon);
}
