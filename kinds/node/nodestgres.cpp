// Resources of the node storage usage window: its menu and accelerators
// (158), its strings and the row icon (611).
#include "client/mainfrm.h"
#include "client/vrtapp.h"
#include "kinds/node/nodestg.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrt::nodestg;
using namespace vrtres;

const StringEntry kStgStrings[] = {
    {kStrTitle, "Nodes - Storage Usage"}, {61487, "Backup Storage Used (MB)"},
    {61488, "Archive Storage Used (MB)"}, {61489, "Space-Managed Storage Used (MB)"},
    {61490, "Total Storage Used (MB)"},   {kStrPrintTail, " - Print to File"},
};

MenuTemplate StgMenu() {
  return MenuTemplate{
      kStgTemplate,
      {FileMenu({Item(kCmdPrint, "&Print to File...\tCtrl+P")}),
       EditMenu({}, kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(kCmdSortName, "&Node Name"), Item(kCmdSortBackup, "&Backup Storage Used"),
                 Item(kCmdSortArchive, "&Archive Storage Used"), Item(kCmdSortSpaceMgd, "&Space-Manged Storage Used"),
                 Item(kCmdSortTotal, "&Total Storage Used")},
                {}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// The window's own table holds Ctrl+P alone; Ctrl+S and Ctrl+D come from
// the main frame's.
AccelTable StgAccels() { return AccelTable{kStgTemplate, {{FVIRTKEY | FCONTROL, 'P', kCmdPrint}}}; }

// The row icon: a node beside a stack of storage.
constexpr char kStgIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="2" y="6" width="16" height="11" rx="2" fill="#b0652a"/><rect x="4" y="8" width="12" height="7" fill="#fbe9d7"/>
<rect x="6" y="18" width="8" height="3" fill="#7a4418"/><ellipse cx="24" cy="10" rx="6" ry="3" fill="#4a6fa5"/>
<rect x="18" y="10" width="12" height="14" fill="#4a6fa5"/><ellipse cx="24" cy="24" rx="6" ry="3" fill="#35507a"/>
<path d="M18 16 a6 3 0 0 0 12 0" fill="none" stroke="#dfe8f5" stroke-width="1"/></svg>)";

}  // namespace

void RegisterNodeStgResources() {
  RegisterStrings(kStgStrings);
  AfxRegisterMenuTemplate(StgMenu());
  AfxRegisterAccelTable(StgAccels());
  AfxRegisterImage(kStgRowIcon, 32, 32, kStgIcon);
  // The template of its main-frame slot; no tree item and no open-view
  // slot: each Show Storage Usage opens a new window through it.
  RegisterKindClasses(kSlotNodeStg, vrt::Make<CVrtNodeStgDoc>(), vrt::Make<CVrtNodeStgView>());
}
