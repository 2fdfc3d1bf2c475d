// Resources of the administrators list window: its menu and accelerators
// (132), the row icon (604) and the templates of the Rename (324) and
// Include (133) dialogs. The Delete and Print dialogs use the shared
// templates 150 and 332.
#include "kinds/admin/admkind.h"

#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/menubuild.h"

namespace vrtres {
void RegisterAdminStrings();
}

namespace {

using vrtres::Item;
using vrtres::Popup;
using vrtres::Separator;

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text); }
DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) {
  return DlgControl::Make(id, "Edit", style | WS_BORDER | WS_TABSTOP, "");
}
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}

constexpr char kRowIcon[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
    R"(<circle cx="16" cy="11" r="6" fill="#2a5db0"/>)"
    R"(<path d="M5 29c0-7 5-11 11-11s11 4 11 11z" fill="#2a5db0"/></svg>)";

}  // namespace

namespace admkind {

void RegisterAdminPropResources();

void RegisterAdminResources() {
  vrtres::RegisterAdminStrings();
  RegisterAdminPropResources();
  using namespace admkind::ids;
  AfxRegisterMenuTemplate(MenuTemplate{
      kTemplate,
      {Popup("&File", {Item(kOpen, "&Open as Properties..."), Item(kExport, "&Export..."), Separator(),
                       Item(kPrint, "&Print to File...\tCtrl+P"), Separator(), Item(57602, "&Close"),
                       Item(57665, "E&xit")}),
       Popup("&Edit", {Item(kAdd, "&Add...\tCtrl+A"), Item(kImport, "&Import..."), Item(kRename, "&Rename..."),
                       Item(kDelete, "&Delete..."), Separator(), Item(kSelectAll, "&Select All\tCtrl+S"),
                       Item(kDeselectAll, "D&eselect All\tCtrl+D")}),
       Popup("&View", {Popup("Sort &by", {Item(kSortName, "&Administrator Name"), Item(kSortAccess, "&Days Since Access"),
                                          Item(kSortPassword, "Days &Since Password Set"),
                                          Item(kSortLocked, "&Locked"), Item(kSortClass, "&Privilege Class")}),
                       Separator(), Item(kInclude, "&Include...\tCtrl+I"), Item(kRefresh, "Refresh &Now\tF5"),
                       Separator(), Item(59393, "Status &Bar")}),
       Popup("&Window", {Item(57650, "&Cascade"), Item(57651, "&Tile"), Item(57649, "&Arrange Icons")}),
       Popup("&Help", {Item(57667, "&Help Topics"), Item(kHelpGeneral, "&General Help"), Item(57668, "&Using Help"),
                       Item(kHelpTask, "&Task Help"), Separator(), Item(33127, "View &Books"), Separator(),
                       Item(57664, "&Product Information...")})}});
  const BYTE V = FVIRTKEY;
  AfxRegisterAccelTable(AccelTable{kTemplate,
                                   {{V | FCONTROL, 'A', kAdd},
                                    {V | FCONTROL, 'I', kInclude},
                                    {V | FCONTROL, 'P', kPrint},
                                    {V, VK_F5, kRefresh}}});
  AfxRegisterImage(kRowIconId, 32, 32, kRowIcon);

  AfxRegisterDialogTemplate(DlgTemplate{
      kRenameDlg, "Rename", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {Label(1191, "&Administrator Name"), Edit(kRenameCurrent, ES_AUTOHSCROLL | ES_READONLY),
       Label(1193, "&New Administrator Name"), Edit(kRenameNew), Push(kRenameOk, "&Rename", true),
       Push(kRenameCancel, "Cancel"), Push(kRenameHelp, "&Help")}});

  DlgControl classes = DlgControl::Make(kIncludeClasses, "ListBox",
                                        LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                                        "");
  AfxRegisterDialogTemplate(DlgTemplate{
      kIncludeDlg, "Administrators - Include", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {Label(1132, "Admi&nistrator name"), Edit(kIncludeName), Label(1133, "&Privilege class"), classes,
       Push(kIncludeOk, "&Include", true), Push(kIncludeApply, "&Apply"), Push(kIncludeCancel, "Cancel"),
       Push(kIncludeHelp, "&Help")}});
}

}  // namespace admkind
