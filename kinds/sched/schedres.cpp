// Resources of the schedule list windows: menus and accelerators 163 and
// 134, the row icons, the strings and the templates of the Include, Copy
// dialogs.
#include "kinds/sched/schedcopy.h"
#include "kinds/sched/scheddlgs.h"
#include "kinds/sched/schedview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::sched;

// A column or frame names its text by number, so an id has to match where it is used: 61500 to
// 61504 head the administrative list's columns and 61510 to 61516 the client list's. The document
// string is seven parts split by "\n", read by position. Its window title, filter name and filter
// extension are empty, so the blank parts must stay or the later ones shift.
const StringEntry kSchedStrings[] = {
    {kBasDocString, "\nBackup/Archive Schedules\nBackup/Archive Schedules\n\n\nCSBAS.Document\nBackup/Archive Schedules Document"},
    {386, "Schedules - Delete"},
    {387, "Schedules"},
    {388, " - Copy"},
    {501, " - Print to File"},
    {61500, "Schedule Name"},
    {61501, "Start Date/Time"},
    {61502, "Length of Startup Window"},
    {61503, "Period Between Startup Windows"},
    {61504, "Day"},
    {61510, "Policy Domain"},
    {61511, "Schedule Name"},
    {61512, "Action"},
    {61513, "Start Date/Time"},
    {61514, "Length of Startup Window"},
    {61515, "Period Between Startup Windows"},
    {61516, "Day"},
};

// The sort entries of the View menu answer to the columns that can be sorted: the startup window's
// length and the period have no compare rule in the column table and therefore no entry here. The
// letters after "&" differ within the View menu; "Da&y" takes y because "Start &Date/Time" already
// has d.
MenuTemplate BasMenu() {
  return MenuTemplate{
      kBasTemplate,
      {FileMenu({Item(kBasOpen, "&Open as Property...", true), Item(kBasCopy, "Copy &Schedule...", true),
                 Item(kBasPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kBasAdd, "&Add...\tCtrl+A", true), Item(kBasDelete, "&Delete...", true)}, kCmdSelectAll,
                kCmdDeselectAll),
       ViewMenu({Item(kBasSortDomain, "&Policy Domain"), Item(kBasSortName, "&Schedule Name"),
                 Item(kBasSortAction, "&Action"), Item(kBasSortStart, "Start &Date/Time"),
                 Item(kBasSortDay, "Da&y")},
                {Item(kBasInclude, "&Include...\tCtrl+I"), Item(kBasRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kBasHelpGeneral, kBasHelpTask)}};
}

// Has no Policy Domain or Action entry, as the administrative list shows neither column. The
// command ids are its own even where the texts equal the client menu's, so each window's command
// table and view can tell them apart.
MenuTemplate AcsMenu() {
  return MenuTemplate{
      kAcsTemplate,
      {FileMenu({Item(kAcsOpen, "&Open as Property...", true), Item(kAcsCopy, "Copy &Schedule...", true),
                 Item(kAcsPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kAcsAdd, "&Add...\tCtrl+A", true), Item(kAcsDelete, "&Delete...", true)}, kCmdSelectAll,
                kCmdDeselectAll),
       ViewMenu({Item(kAcsSortName, "&Schedule Name"), Item(kAcsSortStart, "Start &Date/Time"),
                 Item(kAcsSortDay, "Da&y")},
                {Item(kAcsInclude, "&Include...\tCtrl+I"), Item(kAcsRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kAcsHelpGeneral, kAcsHelpTask)}};
}

// The text after "\t" in a menu item is only shown; a key works through this table. FVIRTKEY makes
// 'A', 'I' and 'P' virtual key codes, so Ctrl+A works whether Caps Lock is on or off. The callers
// pass the id of the window's menu template, so menu and keys go by one number.
AccelTable Accels(UINT id, WORD add, WORD include, WORD print, WORD refresh) {
  const BYTE V = FVIRTKEY;
  return AccelTable{id,
                    {{V | FCONTROL, 'A', add},
                     {V | FCONTROL, 'I', include},
                     {V | FCONTROL, 'P', print},
                     {V | FCONTROL, VK_F5, refresh}}};
}

// One dialog class serves both lists, with a template and control ids for each. The order of the
// controls matters: the "&" letter of a label moves the focus to the next control that can take
// it, so a label has to stand directly before its field.
void RegisterSchedTemplates() {
  using I = CSchedIncludeDlg;
  // The group runs from the group box to the node edit, which closes it. The two radio buttons and
  // the node name field must stay between these ends, or the arrow keys would move through other
  // controls.
  AfxRegisterDialogTemplate(ModalDialog(
      I::IDD_BAS, "Backup/Archive Schedules - Include",
      {Label(1600, "&Policy domain"), Edit(I::kBasPd), Label(1602, "&Schedule name"), Edit(I::kBasSched),
       Grouped(GroupBox(1608, "Node associations")), Radio(I::kBasAll, "A&ll schedules", true),
       Radio(I::kBasWithNodes, "S&chedules with associated nodes"), Label(I::kBasNodeLabel, "&Node name(s)"),
       EndGroup(Edit(I::kBasNode)), Push(I::kBasInclude, "&Include", true), Push(I::kBasApply, "&Apply"),
       Push(I::kBasCancel, "Cancel"), Push(I::kBasHelp, "Help")}));
  // The administrative query has a single criterion, the name pattern, so this form has one field
  // and no node choice.
  AfxRegisterDialogTemplate(ModalDialog(I::IDD_ACS, "Administrative Command Schedules - Include",
                                        {Label(1339, "&Schedule name"), Edit(I::kAcsSched),
                                         Push(I::kAcsInclude, "&Include", true), Push(I::kAcsApply, "&Apply"),
                                         Push(I::kAcsCancel, "Cancel"), Push(I::kAcsHelp, "Help")}));
  using C = CSchedCopyDlg;
  // The source domain and name are read-only, and just the target fields and Replace can be
  // changed. The two target labels use different letters, T and a, to keep their shortcuts apart.
  AfxRegisterDialogTemplate(ModalDialog(
      C::IDD_BAS, "schedule name - Copy",
      {GroupLabel(2028, "Policy domain"), ReadOnly(C::kBasSrcPd), GroupLabel(2029, "Schedule name"),
       ReadOnly(C::kBasSrcName), GroupLabel(2025, "&Target policy domain"), DropList(C::kBasTargetPd),
       GroupLabel(2031, "T&arget schedule name"), Edit(C::kBasTargetName), Check(C::kBasReplace, "&Replace"),
       Push(C::kBasCopy, "&Copy", true), Push(C::kBasCancel, "Cancel"), Push(C::kBasHelp, "Help")}));
  // Without a domain there is only the name to copy. The target name keeps the letter a, as in the
  // client form, although T is free here.
  AfxRegisterDialogTemplate(ModalDialog(
      C::IDD_ACS, "admin name - Copy",
      {GroupLabel(1331, "Schedule name"), ReadOnly(C::kAcsSrcName), GroupLabel(1333, "T&arget schedule name"),
       Edit(C::kAcsTargetName), Check(C::kAcsReplace, "&Replace"), Push(C::kAcsCopy, "&Copy", true),
       Push(C::kAcsCancel, "Cancel"), Push(C::kAcsHelp, "Help")}));
}

// A calendar page: client schedules in blue, administrative ones in purple.
constexpr char kBasIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="4" y="6" width="24" height="22" rx="2" fill="#2f5f9f"/><rect x="6" y="12" width="20" height="14" fill="#eef3fb"/>
<rect x="9" y="3" width="3" height="6" fill="#333"/><rect x="20" y="3" width="3" height="6" fill="#333"/></svg>)";
// Has the same shapes as the client icon and differs only in the fills of the body and the page,
// so a change of shape has to be made in both.
constexpr char kAcsIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="4" y="6" width="24" height="22" rx="2" fill="#6b4fa0"/><rect x="6" y="12" width="20" height="14" fill="#f1edf8"/>
<rect x="9" y="3" width="3" height="6" fill="#333"/><rect x="20" y="3" width="3" height="6" fill="#333"/></svg>)";

}  // namespace

// RegisterSchedKinds calls this before it registers the document and view classes. Menu and
// accelerator table of a window are registered under the same template id.
void RegisterSchedResources() {
  RegisterStrings(kSchedStrings);
  AfxRegisterMenuTemplate(BasMenu());
  AfxRegisterMenuTemplate(AcsMenu());
  AfxRegisterAccelTable(Accels(kBasTemplate, kBasAdd, kBasInclude, kBasPrint, kBasRefresh));
  AfxRegisterAccelTable(Accels(kAcsTemplate, kAcsAdd, kAcsInclude, kAcsPrint, kAcsRefresh));
  RegisterSchedTemplates();
  // The size 32 by 32 repeats the width, height and viewBox written in the drawings; change them
  // together.
  AfxRegisterImage(kBasIcon, 32, 32, kBasIconSvg);
  AfxRegisterImage(kAcsIcon, 32, 32, kAcsIconSvg);
}
