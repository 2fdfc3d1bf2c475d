// Templates, menu and strings of the server window, its device
// configuration backup and the server export and import dialogs; the
// tree's maker of the window.
#include "kinds/server/srvexp.h"
#include "kinds/server/srvprop.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

using namespace vrtres;
using namespace srvprop::ids;
using namespace srvexp::ids;

namespace {

// Builds the resources of the server properties window, of its device configuration backup and of
// the export and import dialogs, and registers each under its numeric id. RegisterSrvPropKind is
// the way in: it registers the resources first and then enters a maker for sheet 17 that creates a
// CSEPropDlg. The ids are what ties templates, pages and commands together, so an id changed on
// one side must change on the other. TransferSheet is the common frame of export and import, which
// differ in ids, caption and the text of the action button.
DlgTemplate TransferSheet(UINT id, const char* caption, int tab, int ok, const char* okText, int cancel, int help) {
  return Sheet(id, caption, tab, {Push(ok, okText, true), Push(cancel, "Cancel"), Push(help, "&Help")});
}

void RegisterSrvPropResources() {
  // Import and export each have three strings, in a different order: import ends with its caption
  // (59157), export starts with it (59158). Id 501 is registered again, with the same text, in the
  // table of the server's lists, so a change must be made in both.
  RegisterStrings({{392, "Server - Properties"},
                   {393, "General (1 of 2)"},
                   {394, "General (2 of 2)"},
                   {501, " - Print to File"},
                   {593, "Sever Properties"},
                   {594, "Accounting records"},
                   {595, "Password authentication"},
                   {596, "Activity log retention period"},
                   {597, "Password expiration period"},
                   {59155, "Type of Data"},
                   {59156, "Source"},
                   {59157, "Server - Import"},
                   {59158, "Server - Export"},
                   {59159, "Type of Data"},
                   {59160, "Destination"}});
  AfxRegisterDialogTemplate(
      WithPages(PropertiesSheet(kDlg, "Server - Properties", kTab, kApply, kReset, kPrint, kHelp), {kPg1, kPg2}));
  // The registration choice runs from the radio button given true to the one wrapped in EndGroup;
  // a button added after Closed would fall outside it.
  AfxRegisterDialogTemplate(Page(
      kPg1, {GroupLabel(kNameLabel, "&Server name"), Edit(kName), Check(kAccounting, "Accou&nting records"),
             Check(kAuthentication, "Pass&word authentication"), GroupBox(kRegBox, "Registration"),
             Radio(kOpen, "&Open", true), EndGroup(Radio(kClosed, "&Closed")),
             GroupLabel(3739, "Password &expiration period (days)"), Edit(kPwExp),
             GroupLabel(3740, "Activity &log retention period (days)"), Edit(kRetention)}));
  AfxRegisterDialogTemplate(Page(kPg2, {GroupLabel(kAvailLabel, "Availability"), ReadOnly(kAvail),
                                        GroupLabel(kInstalledLabel, "Installation date"), ReadOnly(kInstalled),
                                        GroupLabel(kRestartedLabel, "Restart date"), ReadOnly(kRestarted)}));
  // Enable holds the letter E in the File menu, so Export takes P and Exit takes X. The F5 after
  // the tab is only text shown in the item; it does not bind the key.
  AfxRegisterMenuTemplate(MenuTemplate{
      kMenu,
      {Popup("&File", {Item(kCmdDisable, "&Disable..."), Item(kCmdEnable, "&Enable..."), Item(kCmdHalt, "&Halt..."),
                       Separator(), Item(kCmdImport, "&Import..."), Item(kCmdExport, "Ex&port..."),
                       Item(kCmdBackupDev, "&Backup Device Configuration..."), Separator(), Item(57602, "&Close"),
                       Item(57665, "E&xit")}),
       Popup("&View", {Item(kCmdRefresh, "&Refresh Now\tF5")}), HelpMenu(33199, 33200)}});
  AfxRegisterDialogTemplate(Dialog(kBackupDevDlg, "Device Configuration - Backup",
                                   {GroupLabel(3683, "&File names"), Edit(kDevFiles), Push(kDevOk, "&Backup", true),
                                    Push(kDevCancel, "Cancel"), Push(kDevHelp, "Help")}));

  // Export.
  AfxRegisterDialogTemplate(WithPages(
      TransferSheet(kExpDlg, "Server - Export", kExpTab, kExpOk, "&Export", kExpCancel, kExpHelp), {kExpPg1, kExpPg2}));
  // The radio ids do not follow the list order: the fifth choice is 3697, not 3689 + 4 = 3693,
  // which is the sixth. Code must go by the id and not by its distance from the first.
  AfxRegisterDialogTemplate(
      Page(kExpPg1, {GroupBox(3690, "Type of data"), Radio(3689, "&Server control information only", true),
                     Radio(3692, "A&ll archive file data"), Radio(3695, "All &backup file data"),
                     Radio(3696, "All &migrated file data"), Radio(3697, "&All backup, archive, and migrated file data"),
                     Radio(3693, "Active backup &file data"),
                     EndGroup(Radio(3694, "Ac&tive backup, all archive, and all migrated file data"))}));
  AfxRegisterDialogTemplate(Page(
      kExpPg2, {Check(kExpPreview, "&Preview only (you can view results in activity log)"),
                GroupLabel(kExpClassLabel, "Device &class"), DropDown(kExpClass),
                GroupLabel(kExpVolsLabel, "&Volume names"), Edit(kExpVols), Check(kExpScratch, "Can u&se scratch media")}));
  // Import.
  AfxRegisterDialogTemplate(WithPages(
      TransferSheet(kImpDlg, "Server - Import", kImpTab, kImpOk, "&Import", kImpCancel, kImpHelp), {kImpPg1, kImpPg2}));
  // These are the seven choices of the export page in another order and with other ids: the third
  // is all backup data there and active backup data here, so a position cannot be carried over.
  // EndGroup comes before the two check boxes, which keeps them out of the radio set.
  AfxRegisterDialogTemplate(
      Page(kImpPg1, {GroupBox(3709, "Type of data"), Radio(3708, "&Server control information only", true),
                     Radio(3710, "A&ll archive file data"), Radio(3714, "Active backup &file data"),
                     Radio(3715, "Ac&tive backup, all archive, and all migrated file data"),
                     Radio(3711, "All &backup file data"), Radio(3712, "All &migrated file data"),
                     EndGroup(Radio(3713, "&All backup, archive, and migrated file data")),
                     Check(kImpDates, "Ad&just file copy dates for time elapsed since export"),
                     Check(kImpReplace, "R&eplace existing server control information")}));
  AfxRegisterDialogTemplate(Page(kImpPg2, {Check(kImpPreview, "&Preview only (you can view results in activity log)"),
                                           GroupLabel(3719, "Device &class"), DropDown(kImpClass),
                                           GroupLabel(3721, "&Volume names"), Edit(kImpVols)}));
}

}  // namespace

void RegisterSrvPropKind() {
  RegisterSrvPropResources();
  // The return type is written out because the lambda would otherwise return CSEPropDlg*. Each
  // call makes a new window and hands the bare pointer to its caller.
  RegisterTreeSheet(17, [](CWnd** holder) -> CVrtTreeSheet* { return new CSEPropDlg(holder); });
}
