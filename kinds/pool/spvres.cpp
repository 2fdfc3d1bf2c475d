// Resources of the storage pool volumes window: its menu and accelerators
// (197), the row icons by device class, its strings and the templates of
// its dialogs.
#include "kinds/pool/spvdlgs.h"
#include "kinds/pool/spvprop.h"
#include "kinds/pool/spvview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::spv;

// Each entry ties a string id to its text. The ids must agree with those used elsewhere: 476 to
// 492 are the column headers named in kSPVColumns, and 503, 178, 433, 370 and 506 have kStr
// constants in spvview.h. Entries 371 to 375 and 376 to 381 repeat the words of kAccessWords and
// kStatusWords in the same order. The texts that begin with " - " are meant to follow another
// string, as CCSPropDlg::PrintCaption does with 501, so their leading blank matters.
const StringEntry kSPVStrings[] = {
    {178, "Volumes"},
    {166, "General (1 of 2)"},
    {177, "General (2 of 2)"},
    {195, "General (1 of 3)"},
    {196, "General (3 of 3)"},
    {198, " - Properties"},
    {370, "Storage Pool Volumes - Include"},
    {371, "ReadWrite"},
    {372, "ReadOnly"},
    {373, "Unavailable"},
    {374, "Offsite"},
    {375, "Destroyed"},
    {376, "Online"},
    {377, "Offline"},
    {378, "Empty"},
    {379, "Pending"},
    {380, "Filling"},
    {381, "Full"},
    {433, "Storage Pool Volumes - Delete"},
    {434, "File Space Name"},
    {435, "Node Name"},
    {476, "Volume"},
    {477, "Storage Pool"},
    {478, "Device Class"},
    {479, "Estimated Capacity (MB)"},
    {480, "Percent Utilized"},
    {481, "Volume Status"},
    {482, "Access Mode"},
    {483, "Scratch Volume"},
    {484, "Percent Reclaimable"},
    {485, "Error State"},
    {486, "Number of Mounts"},
    {487, "Number of Writeable Sides"},
    {488, "Date Last Written"},
    {489, "Number of Write Passes"},
    {490, "Number of Write Errors"},
    {491, "Date Last Read"},
    {492, "Number of Read Errors"},
    {503, "Storage Pool Volumes"},
    {506, "Volumes - Print to File"},
    {563, "List Volume Content to File"},
    {564, "File Type"},
    {565, "Client Name of File"},
    {566, "Size of Stored File"},
    {567, "Part of File Stored on this Volume/Total Parts"},
    {318, "Add Volume"},
    {364, " - Restore"},
    {431, "Volume"},
    {501, " - Print to File"},
    {562, "Location"},
    {568, "Cached Copy"},
    {570, "General (2 of 3)"},
};

// The items passed true are exactly the commands that kSPVCommands gives the role Selection or
// Print. The Sort by items take their ids from kSortCommands by column index. Index 11 (Number of
// Writeable Sides) holds 0 because that column has no sort command, so the list steps from 10 to
// 12. The key names after the tab are only text; the keys themselves work through SPVAccels.
MenuTemplate SPVMenu() {
  return MenuTemplate{
      kSPVTemplate,
      {FileMenu({Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdMove, "&Move Data...", true),
                 Item(kCmdAudit, "&Audit...", true),
                 Popup("&Vary", {Item(kCmdOnline, "O&nline \tCtrl+E", true),
                                 Item(kCmdOffline, "&Offline \tCtrl+F", true)}),
                 Item(kCmdRestore, "&Restore... \tCtrl+R", true),
                 Item(kCmdList, "&List Volume Content to File...", true),
                 Item(kCmdPrint, "&Print to File... \tCtrl+P", true)}),
       EditMenu({Item(kCmdAdd, "&Add... \tCtrl+A"), Item(kCmdDelete, "&Delete...", true)}, kCmdSelectAll,
                kCmdDeselectAll),
       ViewMenu({Item(kSortCommands[0], "&Volume"), Item(kSortCommands[1], "&Storage Pool"),
                 Item(kSortCommands[2], "&Device Class"), Item(kSortCommands[3], "Estimated &Capacity (MB)"),
                 Item(kSortCommands[4], "&Percent Utilized"), Item(kSortCommands[5], "Volume S&tatus"),
                 Item(kSortCommands[6], "&Access Mode"), Item(kSortCommands[7], "Scratc&h Volume"),
                 Item(kSortCommands[8], "Percent &Reclaimable"), Item(kSortCommands[9], "&Error State"),
                 Item(kSortCommands[10], "Number of &Mounts"), Item(kSortCommands[12], "Date Last &Written"),
                 Item(kSortCommands[13], "Number of Write Passes"), Item(kSortCommands[14], "Number of Write Errors"),
                 Item(kSortCommands[15], "Date &Last Read"), Item(kSortCommands[16], "Number of Read Errors")},
                {Item(kCmdInclude, "&Include...  \tCtrl+l"), Item(kCmdRefresh, "Refresh &Now   \tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// Registered under the same id as the menu, 197.
AccelTable SPVAccels() {
  // FVIRTKEY makes the second value a virtual-key code, so 'A' means the A key whether or not
  // Shift or Caps Lock would change the character. FCONTROL has its effect only together with it.
  // F5 is the one key here taken without Ctrl.
  const BYTE V = FVIRTKEY;
  return AccelTable{kSPVTemplate,
                    {{V | FCONTROL, 'A', kCmdAdd},
                     {V | FCONTROL, 'I', kCmdInclude},
                     {V | FCONTROL, 'P', kCmdPrint},
                     {V | FCONTROL, 'R', kCmdRestore},
                     {V, VK_F5, kCmdRefresh}}};
}

// An unsorted list box with several choices (chosen as in ExtendedList).
DlgControl ChoiceList(int id) {
  // LBS_STANDARD is not used because it brings in LBS_SORT; without sorting the entries keep the
  // order in which they are added. LBS_EXTENDEDSEL allows ranges and single additions with Shift
  // and Ctrl, and LBS_NOTIFY tells the parent of selection changes.
  return DlgControl::Make(id, "ListBox", LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "");
}
// An unsorted drop-down list with its entries.
DlgControl Choices(int id) {
  // CBS_DROPDOWNLIST allows no typed text, so the value is one of the entries or nothing. CBS_SORT
  // is left out, so an entry's index stays its place in the order of adding.
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "");
}

// The ids come from spvprop::ids, opened inside this function only, so short names such as kCap
// and kBy do not reach the rest of the file.
void RegisterSPVPropTemplates() {
  using namespace spvprop::ids;
  // The sheet names its four pages by id, and each of these ids gets a template of its own below.
  // A page added to this list needs one too.
  AfxRegisterDialogTemplate(
      WithPages(Sheet(kPropDlg, "Storage Pool Volumes - Properties", kTab,
                      {Push(kApply, "&Apply", true), Push(kReset, "&Reset"), Push(kPrint, "&Print to file..."),
                       Push(kHelp, "&Help")}),
                {kPg1, kPgS2, kPgS3, kPgR2}));
  // The location is the only field on this page that can be edited; the others are read-only.
  AfxRegisterDialogTemplate(Page(
      kPg1, {GroupLabel(3842, "&Storage pool"), ReadOnly(kPool), GroupLabel(3844, "&Volume"), ReadOnly(kVolume),
             GroupLabel(kCapLabel, "Estimated Capacity"), ReadOnly(kCap), Label(3847, "MB"),
             GroupLabel(3848, "Percent utilized"), ReadOnly(kUtil), GroupLabel(3850, "&Device class"), ReadOnly(kDc),
             GroupLabel(kByLabel, "&Last update by"), ReadOnly(kBy), GroupLabel(kWhenLabel, "Last update date/time"),
             ReadOnly(kWhen), GroupLabel(kLocLabel, "L&ocation"), Edit(kLoc)}));
  // Windows treats the controls between two group starts as one radio group, where one button goes
  // off when another goes on. The radios must therefore stay together, in the order of kRAccess,
  // between Grouped and EndGroup. This page offers four access modes, without Offsite.
  AfxRegisterDialogTemplate(Page(
      kPgR2, {GroupLabel(3840, "Volume status"), ReadOnly(kRStatus), Grouped(GroupBox(3835, "Access mode")),
              Radio(kRAccess[0], "Read/&write", true), Radio(kRAccess[1], "Read &only"),
              Radio(kRAccess[2], "&Unavailable"), EndGroup(Radio(kRAccess[3], "&Destroyed"))}));
  // Here the access group has a fifth radio, Offsite, so EndGroup wraps kSAccess[4] and Destroyed
  // is a plain member. If a radio is added after it, EndGroup has to move to the new last one.
  AfxRegisterDialogTemplate(Page(
      kPgS2, {GroupLabel(3859, "Error state"), ReadOnly(kSError), GroupLabel(3867, "Volume status"),
              ReadOnly(kSStatus), GroupLabel(3869, "Scratch volume"), ReadOnly(kSScratch),
              GroupLabel(3871, "Percent reclaimable"), ReadOnly(kSReclaim), Grouped(GroupBox(3861, "Access mode")),
              Radio(kSAccess[0], "Read/&write", true), Radio(kSAccess[1], "Read &only"),
              Radio(kSAccess[2], "&Unavailable"), Radio(kSAccess[3], "&Destroyed"),
              EndGroup(Radio(kSAccess[4], "O&ffsite"))}));
  // These seven read-only fields follow the order of the list's last seven columns, kColMounts
  // (10) to kColReadErrors (16).
  AfxRegisterDialogTemplate(Page(
      kPgS3, {GroupLabel(3873, "Number of mounts"), ReadOnly(kMounts), GroupLabel(3875, "Number of writeable sides"),
              ReadOnly(kSides), GroupLabel(3877, "Date last written"), ReadOnly(kWritten),
              GroupLabel(3879, "Number of write passes"), ReadOnly(kPasses),
              GroupLabel(3881, "Number of write errors"), ReadOnly(kWriteErrors), GroupLabel(3883, "Date last read"),
              ReadOnly(kRead), GroupLabel(3885, "Number of read errors"), ReadOnly(kReadErrors)}));
}

// Registers the property sheet's templates, then the dialogs. Each dialog takes its template id
// and control ids from its own class through a short alias, so template and class cannot drift
// apart when an id changes.
void RegisterSPVTemplates() {
  RegisterSPVPropTemplates();
  using D = CSPVAddDlg;
  // Only the first and last radio have named ids; the two between them use bare numbers. Their
  // order must hold, because a radio group is usually read as an index counted from its first
  // button. The location label also has a name, so code can reach it as well as the edit.
  AfxRegisterDialogTemplate(ModalDialog(
      D::IDD, "Add Volume",
      {Label(3887, "&Storage Pool"), DropList(D::kPool), Label(3888, "&Volume name"), Edit(D::kVolume),
       Grouped(GroupBox(3891, "Access mode")), Radio(D::kReadWrite, "&Read/write", true), Radio(3893, "Read &only"),
       Radio(3894, "&Unavailable"), EndGroup(Radio(D::kOffsite, "O&ffsite")), Label(D::kLocLabel, "&Location"),
       Edit(D::kLocation), Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(D::kHelpButton, "&Help")}));
  using I = CSPVIncludeDlg;
  // The access and status lists allow several choices at once, in keeping with
  // CVrtSPVDoc::SetCriteria, which reads each of the two as a list of words. Although the template
  // is made with ModalDialog, OnViewSpvInclude creates this dialog with new and shows it without
  // DoModal.
  AfxRegisterDialogTemplate(ModalDialog(
      I::IDD, "Storage Pool Volumes - Include",
      {Label(3909, "&Storage pool name"), DropDown(I::kComboPool), Label(3908, "Volume &name"), Edit(I::kEditVolume),
       Label(3910, "De&vice class"), DropDown(I::kComboDevClass), Label(I::kAccessLabel, "Volume a&ccess"),
       ChoiceList(I::kAccessList), Label(I::kStatusLabel, "Volume s&tatus"), ChoiceList(I::kStatusList),
       Push(IDOK, "&Include", true), Push(I::kApply, "&Apply"), Push(IDCANCEL, "Cancel"),
       Push(I::kHelpButton, "&Help")}));
  using M = CSPVMoveDlg;
  // Many source volumes can be picked but only one target pool. The note is two adjacent literals
  // that the compiler joins, so the blank after "move " must stay.
  AfxRegisterDialogTemplate(ModalDialog(
      M::IDD, "Move Data Volumes",
      {Label(3945, "&From these volumes"), ExtendedList(M::kList), Label(3944, "&To this storage pool"),
       DropList(M::kPool),
       Label(3947, "NOTE: Data on a volume selected for a move data will be inaccessible to users until the move "
                   "data completes."),
       Push(IDOK, "&Move data", true), Push(IDCANCEL, "Cancel"), Push(M::kHelpButton, "&Help")}));
  using A = CSPVAuditDlg;
  // The two check boxes stand before the group box, outside the radio group that chooses how much
  // is recorded.
  AfxRegisterDialogTemplate(ModalDialog(
      A::IDD, "Audit Volumes",
      {Label(3899, "&Volumes"), ExtendedList(A::kList), Check(A::kFix, "&Fix inconsistencies"),
       Check(A::kSpanning, "&Include files spanning multiple volumes"),
       Grouped(GroupBox(3905, "Record in Activity Log")), Radio(A::kSummary, "&Summary of audit results", true),
       EndGroup(Radio(A::kEach, "&Each inconsistency and a summary of audit results")),
       Label(3906, "NOTE: Data on a volume selected for an audit will be inaccessible to users until the audit "
                   "completes."),
       Push(IDOK, "&Audit", true), Push(IDCANCEL, "Cancel"), Push(A::kHelpButton, "&Help")}));
  using L = CSPVListDlg;
  // The filter group ends at the last count edit rather than at the last radio, because the count
  // fields belong inside the same box. A second group holds the file options. The two count labels
  // use IDC_STATIC, an id shared by such labels, so code cannot single them out by id.
  AfxRegisterDialogTemplate(ModalDialog(
      L::IDD, "List Volume Content to File",
      {Label(3920, "&Volumes"), ExtendedList(L::kList), Grouped(GroupBox(3933, "Filter criteria")),
       Label(3922, "&Node name"), Edit(L::kNode), Label(3923, "File spa&ce name"), Edit(L::kFilespace),
       Label(3924, "&Damaged files"), Choices(L::kDamaged), Label(3925, "Copi&ed files"), Choices(L::kCopied),
       Label(3926, "&File type"), Choices(L::kType), Label(3927, "Number of files on volume"),
       Radio(L::kAll, "A&ll", true), Radio(L::kFirst, "Fir&st"), Radio(L::kLast, "Las&t"),
       Label(IDC_STATIC, "First count"), Edit(L::kFirstCount), Label(IDC_STATIC, "Last count"),
       EndGroup(Edit(L::kLastCount)), Grouped(GroupBox(3941, "File options")),
       Label(3939, "F&ile name (may contain path)"), Edit(L::kFile), EndGroup(Check(L::kAppend, "A&ppend")),
       Push(IDOK, "List t&o File", true), Push(IDCANCEL, "Cancel"), Push(L::kHelpButton, "&Help")}));
}

// Row icons: a disk, a sequential volume, an optical disc and a tape
// cartridge (a volume of an unknown class shows the storage pools' 624).
std::string VolumeSvg(const char* body) {
  // Wraps a fragment in an svg root with a 32 by 32 view box, so the coordinates of each body must
  // lie between 0 and 32. The body must not be null, since it is appended as a C string.
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)") + body +
         "</svg>";
}
// A cylinder: the ellipses reach from 16 - 11 = 5 to 16 + 11 = 27, the same edges as the rectangle
// (5 + 22 = 27). Later shapes paint over earlier ones, so the darker lower ellipse must come last.
constexpr const char* kDiskSvg = R"(<ellipse cx="16" cy="8" rx="11" ry="4" fill="#4a7ab5"/>
<rect x="5" y="8" width="22" height="16" fill="#4a7ab5"/><ellipse cx="16" cy="24" rx="11" ry="4" fill="#36618f"/>)";
// The inner panel runs from 8 to 24 across and 12 to 20 down, leaving a margin of 4 inside the
// body on each side.
constexpr const char* kSequentialSvg = R"(<rect x="4" y="8" width="24" height="16" rx="2" fill="#6b8e23"/>
<rect x="8" y="12" width="16" height="8" fill="#d7e4b5"/>)";
// The hub is painted white, not cut out, so it stays white on a coloured or selected row.
constexpr const char* kOpticalSvg = R"(<circle cx="16" cy="16" r="12" fill="#c0c8d8"/>
<circle cx="16" cy="16" r="3" fill="#fff"/>)";
// The reels span 7 to 15 and 17 to 25, which keeps them apart and inside the body (3 to 29).
constexpr const char* kTapeSvg = R"(<rect x="3" y="7" width="26" height="18" rx="2" fill="#5a4a3a"/>
<circle cx="11" cy="16" r="4" fill="#e0d0b0"/><circle cx="21" cy="16" r="4" fill="#e0d0b0"/>)";

}  // namespace

// The only function here visible outside the file. RegisterSPVKind calls it before it registers
// the document and view classes.
void RegisterSPVResources() {
  RegisterStrings(kSPVStrings);
  AfxRegisterMenuTemplate(SPVMenu());
  AfxRegisterAccelTable(SPVAccels());
  RegisterSPVTemplates();
  // These are the four ids that kVolumeIcons hands out by device class, so a new class icon needs
  // an entry in both places.
  const std::pair<UINT, const char*> icons[] = {{kIconDisk, kDiskSvg},
                                                {kIconSequential, kSequentialSvg}, {kIconOptical, kOpticalSvg},
                                                {kIconTape, kTapeSvg}};
  // The registered size of 32 by 32 matches the size written into the root element by VolumeSvg.
  for (const auto& [id, body] : icons) AfxRegisterImage(id, 32, 32, VolumeSvg(body));
}
