// Resources of the administrators list window: its menu and accelerators
// (132), the row icon (604) and the templates of the Rename (324) and
// Include (133) dialogs. The Delete and Print dialogs use the shared
// templates 150 and 332.
#include "kinds/admin/admkind.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace vrtres {
// Declared by hand, so the definition has to keep this namespace and signature or the program will
// not link.
void RegisterAdminStrings();
}

namespace {

using namespace vrtres;

// The three literals join into one SVG text; its 32 by 32 size is repeated in the AfxRegisterImage
// call below.
constexpr char kRowIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
                            R"(<circle cx="16" cy="11" r="6" fill="#2a5db0"/>)"
                            R"(<path d="M5 29c0-7 5-11 11-11s11 4 11 11z" fill="#2a5db0"/></svg>)";

}  // namespace

namespace admkind {

void RegisterAdminPropResources();

void RegisterAdminResources() {
  vrtres::RegisterAdminStrings();
  RegisterAdminPropResources();
  using namespace admkind::ids;
  // The text after a tab only shows the shortcut; the key itself works through the accelerator
  // table below, so a changed shortcut has to be changed in both. Ctrl+A is Add here, not Select
  // All.
  AfxRegisterMenuTemplate(MenuTemplate{
      kTemplate,
      {FileMenu({Item(kOpen, "&Open as Properties..."), Item(kExport, "&Export..."), Separator(),
                 Item(kPrint, "&Print to File...\tCtrl+P")}),
       EditMenu({Item(kAdd, "&Add...\tCtrl+A"), Item(kImport, "&Import..."), Item(kRename, "&Rename..."),
                 Item(kDelete, "&Delete...")},
                kSelectAll, kDeselectAll),
       ViewMenu({Item(kSortName, "&Administrator Name"), Item(kSortAccess, "&Days Since Access"),
                 Item(kSortPassword, "Days &Since Password Set"), Item(kSortLocked, "&Locked"),
                 Item(kSortClass, "&Privilege Class")},
                {Separator(), Item(kInclude, "&Include...\tCtrl+I"), Item(kRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kHelpGeneral, kHelpTask)}});
  // Makes the key field a virtual-key code, as VK_F5 requires; letters are then given as capitals
  // and Caps Lock makes no difference.
  const BYTE V = FVIRTKEY;
  AfxRegisterAccelTable(AccelTable{
      kTemplate,
      {{V | FCONTROL, 'A', kAdd}, {V | FCONTROL, 'I', kInclude}, {V | FCONTROL, 'P', kPrint}, {V, VK_F5, kRefresh}}});
  AfxRegisterImage(kRowIconId, 32, 32, kRowIcon);

  // The current name is read-only, so kRenameNew is the one field the user can type in.
  AfxRegisterDialogTemplate(ModalDialog(
      kRenameDlg, "Rename",
      {Label(1191, "&Administrator Name"), ReadOnly(kRenameCurrent), Label(1193, "&New Administrator Name"),
       Edit(kRenameNew), Push(kRenameOk, "&Rename", true), Push(kRenameCancel, "Cancel"), Push(kRenameHelp, "&Help")}));
  // The name label takes n as its mnemonic because the Apply button holds A in this dialog. The
  // class list allows several selections, so one Include can name more than one class.
  AfxRegisterDialogTemplate(
      ModalDialog(kIncludeDlg, "Administrators - Include",
                  {Label(1132, "Admi&nistrator name"), Edit(kIncludeName), Label(1133, "&Privilege class"),
                   MultiList(kIncludeClasses), Push(kIncludeOk, "&Include", true), Push(kIncludeApply, "&Apply"),
                   Push(kIncludeCancel, "Cancel"), Push(kIncludeHelp, "&Help")}));
}

}  // namespace admkind
