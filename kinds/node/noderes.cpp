// Resources of the nodes window: its menu and accelerators (141), the
// Rename (112) and Include (111) dialog templates and the node icon (600).
// Its strings are in resources/strings_node.cpp.
#include "kinds/node/nodeview.h"
#include "platform/combobox.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/menubuild.h"

void RegisterNodeStrings();

namespace {

using vrtres::Item;
using vrtres::Popup;
using vrtres::Separator;

MenuTemplate NodeMenu() {
  using namespace vrt::node;
  return MenuTemplate{
      kNodeTemplate,
      {Popup("&File", {Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdStgUse, "&Show Storage Usage...", true),
                       Item(kCmdExport, "&Export...", true), Item(kCmdPrint, "&Print to File...\tCtrl+P"),
                       Separator(), Item(57602, "&Close"), Item(57665, "E&xit")}),
       Popup("&Edit", {Item(kCmdAdd, "&Add...\tCtrl+A", true), Item(kCmdImport, "&Import...", true),
                       Item(kCmdRename, "&Rename..."), Item(kCmdDelete, "&Delete..."), Separator(),
                       Item(kCmdSelectAll, "&Select All\tCtrl+S"), Item(kCmdDeselectAll, "D&eselect All\tCtrl+D")}),
       Popup("&View", {Popup("Sort &by", {Item(32789, "&Node Name"), Item(32790, "&Platform"), Item(32791, "&Domain"),
                                          Item(32792, "Days &Since Access"), Item(32793, "D&ays Since Password Set"),
                                          Item(32795, "&Locked")}),
                       Item(kCmdInclude, "&Include...\tCtrl+I"), Item(kCmdRefresh, "Refresh &Now\tF5"), Separator(),
                       Item(59393, "Status &Bar")}),
       Popup("&Window", {Item(57650, "&Cascade"), Item(57651, "&Tile"), Item(57649, "&Arrange Icons")}),
       Popup("&Help", {Item(57667, "&Help Topics"), Item(kCmdHelpGeneral, "&General Help"), Item(57668, "&Using Help"),
                       Item(kCmdHelpTask, "&Task Help"), Separator(), Item(33127, "View &Books"), Separator(),
                       Item(57664, "&Product Information...")})}};
}

AccelTable NodeAccels() {
  using namespace vrt::node;
  const BYTE V = FVIRTKEY;
  return AccelTable{kNodeTemplate,
                    {{V | FCONTROL, 'A', kCmdAdd},
                     {V | FCONTROL, 'I', kCmdInclude},
                     {V | FCONTROL, 'P', kCmdPrint},
                     {V, VK_F5, kCmdRefresh}}};
}

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text); }
DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) {
  return DlgControl::Make(id, "Edit", style | WS_BORDER | WS_TABSTOP, "");
}
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}

DlgTemplate RenameTemplate() {
  return DlgTemplate{112, "Node - Rename", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     {Label(3412, "&Node name"), Edit(3413, ES_AUTOHSCROLL | ES_READONLY),
                      Label(3411, "Ne&w node name"), Edit(3410), Push(IDOK, "&Rename", true),
                      Push(IDCANCEL, "Cancel"), Push(3416, "&Help")}};
}

DlgTemplate IncludeTemplate() {
  DlgControl combo = DlgControl::Make(3356, WC_COMBOBOX, CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, "");
  return DlgTemplate{111, "Nodes - Include", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     {Label(3353, "&Node name"), Edit(3355), Label(3354, "&Policy domain"), combo,
                      Push(IDOK, "&Include", true), Push(1002, "&Apply"), Push(IDCANCEL, "Cancel"),
                      Push(3360, "&Help")}};
}

// The node icon: a small computer.
constexpr char kNodeIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="4" y="5" width="24" height="16" rx="2" fill="#b0652a"/><rect x="7" y="8" width="18" height="10" fill="#fbe9d7"/>
<rect x="12" y="22" width="8" height="3" fill="#7a4418"/><rect x="7" y="25" width="18" height="3" rx="1" fill="#7a4418"/></svg>)";

}  // namespace

void RegisterNodeResources() {
  RegisterNodeStrings();
  AfxRegisterMenuTemplate(NodeMenu());
  AfxRegisterAccelTable(NodeAccels());
  AfxRegisterDialogTemplate(RenameTemplate());
  AfxRegisterDialogTemplate(IncludeTemplate());
  AfxRegisterImage(vrt::node::kNodeRowIcon, 32, 32, kNodeIcon);
}
