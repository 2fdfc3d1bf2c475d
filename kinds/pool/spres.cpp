// Resources of the storage pools window: its menu and accelerators (146),
// the row icons (623 to 630), its strings and the templates of its dialogs.
#include "kinds/pool/dcentry.h"
#include "kinds/pool/spadd.h"
#include "kinds/pool/spbkrs.h"
#include "kinds/pool/spdlgs.h"
#include "kinds/pool/spprop.h"
#include "kinds/pool/spview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::pool;

// Pairs of a string id and its text, loaded elsewhere by number, so a text may change freely but
// its id may not. The entries that begin with " - " are endings put after an object's name, and
// they need their leading blank: the volume Restore dialog adds 364 to the name, giving "VOL1 -
// Restore". 173 and 177 hold the same text under two ids, and both must stay.
const StringEntry kSPStrings[] = {
    {166, "General (1 of 2)"},
    {169, "Reclamation"},
    {170, " - Properties"},
    {173, "General (2 of 2)"},
    {176, "Migration (2 of 2)"},
    {177, "General (2 of 2)"},
    {194, "Migration (1 of 2)"},
    {308, "Primary Storage Pool - Add"},
    {309, "Copy Storage Pool - Add"},
    {310, "General"},
    {311, "Migration"},
    {312, "Device Class"},
    {364, " - Restore"},
    {365, " - Backup"},
    {385, "Storage Pools - Include"},
    {432, "Storage Pools - Delete"},
    {455, "Storage Pool"},
    {456, "Device Class"},
    {457, "Pool Type"},
    {458, "Next Storage Pool"},
    {459, "Estimated Capacity (MB)"},
    {460, "Percent Utilized"},
    {461, "Percent Available for Migration"},
    {462, "High Migration Threshold"},
    {463, "Low Migration Threshold"},
    {464, "Migration in Progress"},
    {465, "Volume being Migrated"},
    {466, "Elapsed Migration Time (seconds)"},
    {467, "Amount Migrated (MB)"},
    {468, "Caching Enabled"},
    {469, "Collocation Enabled"},
    {470, "Reclamation Threshold"},
    {471, "Reclamation in Progress"},
    {472, "Volume being Reclaimed"},
    {473, "Maximum Size File"},
    {474, "Maximum Scratch Volumes"},
    {475, "Access Mode"},
    {501, " - Print to File"},
    {504, "Storage Pools - Print to File"},
    {558, "Reuse Delay"},
    {569, "Volume Being Migrated"},
    {592, "Storage Pools"},
    {59150, "Description"},
};

// The text after \t in an item is just what the menu shows at the right; the key itself works
// through SPAccels, so a shortcut has to be changed in both places. An & marks the letter that
// picks the item while its menu is open, and should differ from its neighbours' letters.
MenuTemplate SPMenu() {
  return MenuTemplate{
      kSPTemplate,
      {FileMenu({Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdBackup, "&Backup... \tCtrl+B", true),
                 Item(kCmdRestore, "&Restore... \tCtrl+R", true), Item(kCmdPrint, "&Print to File... \tCtrl+P", true)}),
       EditMenu({Popup("&Add...", {Item(kCmdAddPrimary, "Pri&mary Storage Pool... \tCtrl+M"),
                                   Item(kCmdAddCopy, "&Copy Storage Pool... \tCtrl+C"),
                                   Item(kCmdAddUsing, "&Using... \tCtrl+U", true)}),
                 Item(kCmdDelete, "&Delete", true)},
                kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(kCmdSortPool, "Sto&rage Pool"), Item(kCmdSortDevClass, "Device C&lass")},
                {Item(kCmdInclude, "&Include...  \tCtrl+l"), Item(kCmdRefresh, "Refresh &Now   \tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// The table goes under the same kSPTemplate as the menu, which ties the two to one window. Its
// commands are the menu's own, so a key and its item reach the same handler.
AccelTable SPAccels() {
  // With FVIRTKEY the letters are key codes, not characters, so they must be written as capitals
  // and they work whatever the state of Shift Lock. F5 has no FCONTROL and is pressed alone.
  const BYTE V = FVIRTKEY;
  return AccelTable{kSPTemplate,
                    {{V | FCONTROL, 'B', kCmdBackup},
                     {V | FCONTROL, 'R', kCmdRestore},
                     {V | FCONTROL, 'P', kCmdPrint},
                     {V | FCONTROL, 'M', kCmdAddPrimary},
                     {V | FCONTROL, 'C', kCmdAddCopy},
                     {V | FCONTROL, 'U', kCmdAddUsing},
                     {V | FCONTROL, 'I', kCmdInclude},
                     {V, VK_F5, kCmdRefresh}}};
}

// UDS_AUTOBUDDY takes the control just before the spin as its buddy, and UDS_SETBUDDYINT writes
// the number there. A spin must therefore directly follow its Edit in a template's list: a label
// put between them would become the buddy and receive the number. Without UDS_WRAP the value stops
// at either end of its range.
DlgControl Spin(int id) {
  return DlgControl::Make(id, WC_UPDOWN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, "");
}
// A unit list (unsorted: the page fills the units in their order).
DlgControl Units(int id) { return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ""); }

// The id names are brought in inside the function because RegisterAddTemplates uses many of the
// same names, such as kName, kNext and kLow, for another dialog's controls. Brought in for the
// whole file, the two sets would clash.
void RegisterPropTemplates() {
  using namespace spprop::ids;
  // One sheet template serves all three forms of the sheet, so it names all six pages. A form uses
  // the ones that suit its pool, and CSPPropDlg::PageOf gives null for the others. A new page
  // needs its id in this list and a Page template of its own below.
  AfxRegisterDialogTemplate(
      WithPages(Sheet(kPropDlg, "Storage Pool - Properties", kTab,
                      {Push(kApply, "&Apply", true), Push(kReset, "&Reset"), Push(kPrint, "&Print to file..."),
                       Push(kHelp, "&Help")}),
                {kPgLC1, kPgLR2, kPgLS2, kPgLC3, kPgLS3, kPgLR4}));
  // Just the description and the reuse delay can be edited here; name, type, capacity,
  // utilization, device class and last update are read-only. Label 3011 is written as a number
  // since spprop::ids has no name for it.
  AfxRegisterDialogTemplate(Page(kPgLC1, {GroupLabel(3011, "&Storage pool"),
                                          ReadOnly(kName),
                                          GroupLabel(kTypeLabel, "S&torage pool type"),
                                          ReadOnly(kType),
                                          GroupLabel(kDescLabel, "&Description "),
                                          Edit(kDesc),
                                          GroupLabel(kCapLabel, "Estimated Capacity"),
                                          ReadOnly(kCap),
                                          Label(kCapUnit, "MB"),
                                          GroupLabel(kUtilLabel, "Percent utilized"),
                                          ReadOnly(kUtil),
                                          GroupLabel(kDcLabel, "Devi&ce class"),
                                          ReadOnly(kDc),
                                          GroupLabel(kByLabel, "&Last update by"),
                                          ReadOnly(kBy),
                                          GroupLabel(kWhenLabel, "Last update date/time"),
                                          ReadOnly(kWhen),
                                          GroupLabel(kReuseLabel, "Re&use delay"),
                                          Edit(kReuse),
                                          Label(kReuseDays, "days")}));
  // The three access buttons must keep consecutive ids in this order, because CSPPage::Radio turns
  // the checked one into its distance from the first: 3115 gives 0, 3116 gives 1 and 3117 gives 2.
  // The size, its label and its unit belong to the check box, which turns them on and off through
  // SizeToggle.
  AfxRegisterDialogTemplate(
      Page(kPgLR2, {Grouped(GroupBox(kRAccessGroup, "Access mode")), Radio(kRAccess, "Read/&write", true),
                    Radio(kRAccessRO, "R&ead only"), EndGroup(Radio(kRAccessUn, "&Unavailable")),
                    Grouped(GroupBox(kRSizeGroup, "Maximum size file")), Check(kRNoLimit, "No si&ze limit"),
                    GroupLabel(kRSizeLabel, "Ma&ximum size"), Edit(kRSize), EndGroup(Units(kRUnit))}));
  // The sequential and copy counterpart of the page above, with its own ids for the same access
  // and size groups. The collocation buttons run from 3964 to 3966, so Filespace has the index 2.
  // Grouped and EndGroup must keep bracketing each set, or the buttons of two sets would act as
  // one and checking a collocation choice would clear the access mode.
  AfxRegisterDialogTemplate(Page(
      kPgLS2,
      {Grouped(GroupBox(kSAccessGroup, "Access mode")), Radio(kSAccess, "Read/&write", true),
       Radio(kSAccessRO, "R&ead only"), EndGroup(Radio(kSAccessUn, "&Unavailable")),
       Grouped(GroupBox(kSCollGroup, "Collocation enabled")), Radio(kSCollYes, "&Yes", true), Radio(kSCollNo, "&No"),
       EndGroup(Radio(kSCollFs, "&Filespace")), GroupLabel(kSScratchLabel, "&Maximum scratch volumes"), Edit(kSScratch),
       Grouped(GroupBox(kSSizeGroup, "Maximum size file")), Check(kSNoLimit, "No si&ze limit"),
       GroupLabel(kSSizeLabel, "Ma&ximum size"), Edit(kSSize), EndGroup(Units(kSUnit))}));
  // Each value here is read-only: the page reports a migration and gives Apply nothing to send.
  AfxRegisterDialogTemplate(
      Page(kPgLS3, {GroupLabel(kMInProgLabel, "Migration in progress"), ReadOnly(kMInProg),
                    GroupLabel(kMElapsedLabel, "Elapsed migration time"), ReadOnly(kMElapsed),
                    Label(kMSeconds, "seconds"), GroupLabel(kMAmountLabel, "Amount migrated"), ReadOnly(kMAmount),
                    Label(kMMb, "MB"), GroupLabel(kMPctLabel, "Percent available for migration"), ReadOnly(kMPct),
                    GroupLabel(kMVolumeLabel, "Volume &being migrated"), ReadOnly(kMVolume)}));
  // Both thresholds and the process count are an Edit followed at once by its Spin, with the
  // percent sign after the spin, as the automatic buddy needs. The check box stands for having no
  // next pool, which the drop-down list beside it does not have to offer as an entry.
  AfxRegisterDialogTemplate(
      Page(kPgLR4,
           {Grouped(GroupBox(kNextGroup, "Next storage pool")), Check(kNoNext, "Non&e (no migration from this pool)"),
            GroupLabel(kNextLabel, "Ne&xt pool"), EndGroup(DropList(kNext)), GroupLabel(kLowLabel, "Lo&w"), Edit(kLow),
            Spin(kLowSpin), Label(kLowPct, "%"), GroupLabel(kHighLabel, "&High"), Edit(kHigh), Spin(kHighSpin),
            Label(kHighPct, "%"), Grouped(GroupBox(kCacheGroup, "Caching enabled")),
            Radio(kCacheYes, "&Yes (a copy of migrated files will be left in this storage pool)", true),
            EndGroup(Radio(kCacheNo, "&No (no copy of migrated files will be left in this storage pool)")),
            GroupLabel(kProcLabel, "&Migration processes"), Edit(kProc), Spin(kProcSpin)}));
  // The threshold is the one value to edit; the two fields below it report a reclamation that is
  // under way. The percent label comes after the spin so that the edit field stays the spin's
  // buddy.
  AfxRegisterDialogTemplate(
      Page(kPgLC3, {GroupLabel(kReclLabel, "Re&clamation threshold"), Edit(kRecl), Spin(kReclSpin), Label(3039, "%"),
                    GroupLabel(kReclInProgLabel, "Reclamation in progress"), ReadOnly(kReclInProg),
                    GroupLabel(kReclVolLabel, "Volume &being reclaimed"), ReadOnly(kReclVol)}));
}

// Unlike Properties, this sheet closes through IDOK and IDCANCEL, the ids a Windows dialog also
// uses for Enter and Esc. Its three pages hold the choices of every kind of pool together, where
// Properties has separate pages for random and sequential media.
void RegisterAddTemplates() {
  using namespace spadd::ids;
  AfxRegisterDialogTemplate(WithPages(Sheet(kAddDlg, "Storage Pool - Add", kTab,
                                            {Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(kHelp, "&Help")}),
                                      {kPg1, kPg2, kPg3}));
  // The pool name is an Edit here, while Properties shows it read-only: a name is given when the
  // pool is made and cannot be typed over there. Access and size follow the same layout as on the
  // Properties pages, with the buttons in the same order.
  AfxRegisterDialogTemplate(
      Page(kPg1, {GroupLabel(kNameLabel, "Storage &pool name"), Edit(kName), GroupLabel(kDescLabel, "&Description"),
                  Edit(kDesc), Grouped(GroupBox(kAccessGroup, "Access mode")), Radio(kAccess, "&Read/write", true),
                  Radio(kAccessRO, "Read &only"), EndGroup(Radio(kAccessUn, "&Unavailable")),
                  Grouped(GroupBox(kSizeGroup, "Maximum size file")), Check(kNoLimit, "&No size limit"),
                  GroupLabel(kSizeLabel, "&Maximum size"), Edit(kSize), EndGroup(Units(kUnit))}));
  // The migration page without caching and process count, which are for random access alone and
  // stand in that group on the third page.
  AfxRegisterDialogTemplate(
      Page(kPg2, {Grouped(GroupBox(kNextGroup, "Next storage pool")),
                  Check(kNoNext, "Non&e (no migration from this pool)"), GroupLabel(kNextLabel, "Ne&xt pool"),
                  EndGroup(DropList(kNext)), GroupLabel(kLowLabel, "Lo&w"), Edit(kLow), Spin(kLowSpin),
                  Label(3068, "%"), GroupLabel(kHighLabel, "&High"), Edit(kHigh), Spin(kHighSpin), Label(3075, "%")}));
  // The device class decides which of the two groups applies, so it comes first and outside both.
  // Each set of buttons opens with the one marked true, which separates collocation from caching;
  // the last control of each box is wrapped in EndGroup, and a field added to a box has to go
  // before it.
  AfxRegisterDialogTemplate(
      Page(kPg3, {GroupLabel(kDcLabel, "&Device class"),
                  DropList(kDc),
                  Grouped(GroupBox(kSeqGroup, "Sequential access media only")),
                  GroupLabel(kCollLabel, "Collocation enabled"),
                  Radio(kCollYes, "&Yes", true),
                  Radio(kCollNo, "&No"),
                  Radio(kCollFs, "&Filespace"),
                  GroupLabel(kScratchLabel, "&Maximum scratch volumes"),
                  Edit(kScratch),
                  GroupLabel(kReclLabel, "&Reclamation threshold"),
                  Edit(kRecl),
                  Spin(kReclSpin),
                  Label(kReclPct, "%"),
                  GroupLabel(kReuseLabel, "Re&use delay"),
                  EndGroup(Edit(kReuse)),
                  Grouped(GroupBox(kRandGroup, "Random access media only")),
                  GroupLabel(kCacheGroup, "Caching enabled"),
                  Radio(kCacheYes, "Y&es (a copy of migrated files will be left in this storage pool)", true),
                  Radio(kCacheNo, "N&o (no copy of migrated files will be left in this storage pool)"),
                  GroupLabel(kProcLabel, "Mi&gration processes"),
                  Edit(kProc),
                  EndGroup(Spin(kProcSpin))}));
}

// These dialogs stand alone, without tabs, and take their ids from the constants of their classes
// or from bare numbers for labels that no code addresses.
void RegisterOtherTemplates() {
  // The window has both Include, which is IDOK, and Apply with an id of its own, so the class can
  // tell the two apart. All is the first button of the type group.
  AfxRegisterDialogTemplate(
      ModalDialog(CSPIncludeDlg::IDD, "Storage Pools - Include",
                  {GroupLabel(3820, "&Storage pool name"), Edit(CSPIncludeDlg::kEditName),
                   Grouped(GroupBox(CSPIncludeDlg::kTypeGroup, "Pool type")), Radio(CSPIncludeDlg::kAll, "A&ll", true),
                   Radio(CSPIncludeDlg::kPrimary, "P&rimary"), EndGroup(Radio(CSPIncludeDlg::kCopy, "&Copy")),
                   Push(IDOK, "&Include", true), Push(CSPIncludeDlg::kApply, "&Apply"), Push(IDCANCEL, "Cancel"),
                   Push(CSPIncludeDlg::kHelpButton, "&Help")}));
  using B = CSPBackupDlg;
  // The spin is spelled out instead of made with Spin() because it adds UDS_WRAP: stepping past
  // one end of the range goes on at the other. It still has to follow kProc directly to find its
  // buddy.
  AfxRegisterDialogTemplate(
      Dialog(B::IDD, "Backup",
             {GroupLabel(3815, "Primary storage pool"), ReadOnly(B::kName), GroupLabel(3816, "&Copy storage pool name"),
              DropList(B::kCopyPool), GroupLabel(3812, "&Maximum processes"), Edit(B::kProc),
              DlgControl::Make(B::kProcSpin, WC_UPDOWN,
                               UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_WRAP, ""),
              Grouped(GroupBox(3809, "Preview options")), Radio(B::kPreviewNo, "&No", true),
              EndGroup(Radio(B::kPreviewYes, "&Yes")), Push(IDOK, "&Backup", true), Push(IDCANCEL, "Cancel"),
              Push(B::kHelpButton, "&Help")}));
  // The volume Restore dialog calls this too, each time one is made, so registering the same
  // template again must stay harmless.
  RegisterRestoreTemplate();
}

// The pool icons: a drum for random access, a cartridge (type 4), a tape
// reel (types 5, 6, 7, 13) and a box for the rest; copy pools in blue.
std::string PoolIconSvg(const char* shape, const char* color) {
  // The colour is set on the enclosing group, and a shape without a fill of its own inherits it.
  // That lets one shape serve for both primary and copy pools. The shape is inserted as it stands,
  // so it must be well-formed markup drawn for a 32 by 32 area.
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)") +
         "<g fill=\"" + color + "\">" + shape + "</g></svg>";
}
// The two ellipses are as wide as the body: 16 - 11 = 5 and 16 + 11 = 27 are the sides of the
// rectangle, and their centres at 8 and 24 are its top and bottom. Moving one part means moving
// all three.
constexpr const char* kDrum =
    R"(<ellipse cx="16" cy="8" rx="11" ry="4"/><rect x="5" y="8" width="22" height="16"/><ellipse cx="16" cy="24" rx="11" ry="4"/>)";
// A plain box with rounded corners, for device types that have no picture of their own.
constexpr const char* kOther = R"(<rect x="4" y="7" width="24" height="18" rx="2"/>)";
// The second rectangle has its own white fill, which wins over the inherited colour, and must come
// after the first or it would be covered.
constexpr const char* kCartridge =
    R"(<rect x="6" y="5" width="20" height="22" rx="2"/><rect x="10" y="9" width="12" height="6" fill="#fff"/>)";
// The bar runs from one circle's centre to the other's, 10 to 22, and ends at 21 + 2 = 23, level
// with their lowest point at 16 + 7.
constexpr const char* kTape =
    R"(<circle cx="10" cy="16" r="7"/><circle cx="22" cy="16" r="7"/><rect x="10" y="21" width="12" height="2"/>)";

}  // namespace

// Has to run before the pools window or one of its dialogs opens, since they find their menu,
// keys, texts and templates by id.
void RegisterSPResources() {
  RegisterStrings(kSPStrings);
  AfxRegisterMenuTemplate(SPMenu());
  AfxRegisterAccelTable(SPAccels());
  RegisterPropTemplates();
  RegisterAddTemplates();
  RegisterOtherTemplates();
  // The ids must stay consecutive and no more than four, because the blue icons start right behind
  // them at 627. A fifth shape at 627 would collide with the blue drum.
  const std::pair<UINT, const char*> shapes[] = {{623, kDrum}, {624, kOther}, {625, kCartridge}, {626, kTape}};
  for (const auto& [id, shape] : shapes) {
    AfxRegisterImage(id, 32, 32, PoolIconSvg(shape, "#5a6b3c").c_str());
    // The copy pool's icon is always four above the primary one of the same shape: drum 623 and
    // 627, tape 626 and 630. Code that picks an icon can add 4 for a copy pool.
    AfxRegisterImage(id + 4, 32, 32, PoolIconSvg(shape, "#2f5d8a").c_str());
  }
}
