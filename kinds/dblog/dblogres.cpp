// Templates, menus and strings of the database and recovery log windows
// and of the database backup and dump dialogs; the tree's makers of the
// two windows.
#include "client/treesheet.h"
#include "kinds/dblog/dbbak.h"
#include "kinds/dblog/dblogprop.h"
#include "kinds/dblog/dbext.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

using namespace vrtres;
using namespace dblog::ids;

namespace {

// A read-only figure with its label (and unit, when it has one).
void AddFigure(std::vector<DlgControl>& c, const char* label, int id, const char* unit = nullptr) {
  // The order of the pushes is the order of the controls in the template: label, value, then unit.
  c.push_back(GroupLabel(IDC_STATIC, label));
  c.push_back(ReadOnly(id));
  // A null unit adds no control, so "Used pages" makes two controls and "Page size" makes three.
  if (unit != nullptr) c.push_back(Label(IDC_STATIC, unit));
}

// Flattens the figure list into one control list. Page 178 has nine figures, seven of them with a
// unit, which makes 25 controls.
DlgTemplate FigurePage(UINT id, std::initializer_list<std::tuple<const char*, int, const char*>> figures) {
  std::vector<DlgControl> c;
  for (const auto& [label, control, unit] : figures) AddFigure(c, label, control, unit);
  return Page(id, std::move(c));
}

DlgControl Spin(int id) {
  // UDS_AUTOBUDDY pairs the spin with the control just before it, so each Spin must directly
  // follow its Edit in a template. UDS_SETBUDDYINT makes the spin write its position into that
  // edit, and UDS_ARROWKEYS lets the up and down keys move it.
  return DlgControl::Make(id, WC_UPDOWN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, "");
}

// Each window passes its own pair of ids. They have to agree with helpGeneral and helpTask in that
// window's descriptor, because the window's constructor maps its help handlers from there.
MenuItem TreeHelpMenu(UINT general, UINT task) { return HelpMenu(general, task); }

void RegisterDBLogResources() {
  // CDBLogPropDlg loads captions and tab labels by number, so a string has to be registered before
  // a window that uses it is built. The General labels appear twice under different numbers, which
  // lets the wording of one window change without touching the other.
  RegisterStrings({{352, "Database - Properties"},
                   {353, "General (1)"},
                   {354, "General (2)"},
                   {355, "General (3)"},
                   {356, "Backup Trigger (1)"},
                   {357, "Backup Trigger (2)"},
                   {358, "Recovery Log - Properties"},
                   {359, "General (1)"},
                   {360, "General (2)"},
                   {361, "General (3)"},
                   {501, " - Print to File"},
                   {519, "Enabled"},
                   {520, "Disabled"},
                   {544, "Backup database when recovery log reaches"},
                   {545, "Device class for full backups"},
                   {546, "Device class for incremental backups"},
                   {547, "Number of  incremental backups per backup series"},
                   {554, "Normal"},
                   {555, "Roll forward"}});
  // The database window.
  AfxRegisterDialogTemplate(WithPages(
      PropertiesSheet(kDBDlg, "Database - Properties", kDBTab, kApply, kDBReset, kDBPrint, kDBHelp),
      {178, 179, 181, kDBPg4, 186}));
  // The ids must equal the control numbers in the page's Figure list, since values are exchanged
  // and printed by id. The labels and units here serve the screen only; the print takes its own
  // from the Figure, so a change of wording has to be made in both places.
  AfxRegisterDialogTemplate(FigurePage(178, {{"Assigned capacity", 1770, "MB"},
                                             {"Maximum extension", 1769, "MB"},
                                             {"Maximum reduction", 1768, "MB"},
                                             {"Available space", 1771, "MB"},
                                             {"Current utilization of assigned capacity", 1764, "%"},
                                             {"Maximum utilization of assigned capacity", 1763, "%"},
                                             {"Page size", 1767, "bytes"},
                                             {"Total pages assigned", 1766, nullptr},
                                             {"Used pages", 1765, nullptr}}));
  AfxRegisterDialogTemplate(FigurePage(179, {{"Buffer pool pages", 1786, nullptr},
                                             {"Physical volumes", 1785, nullptr},
                                             {"Total buffer requests", 1787, nullptr},
                                             {"Cache hit", 1788, "%"},
                                             {"Cache wait", 1789, "%"}}));
  // Follows the same id rule as page 178. Only the last two figures have a unit, so the six make
  // 14 controls.
  AfxRegisterDialogTemplate(FigurePage(181, {{"Database backup in progress?", 1799, nullptr},
                                             {"Type of database backup in progress", 1800, nullptr},
                                             {"Last complete backup date/time", 1803, nullptr},
                                             {"Incremental  backups taken since last full backup", 1805, nullptr},
                                             {"Changed since last backup", 1801, "MB"},
                                             {"Percent changed", 1802, "%"}}));
  AfxRegisterDialogTemplate(Page(
      kDBPg4, {GroupBox(kTrigBox, "Backup trigger status"), Radio(kTrigEnabled, "&Enabled", true),
               EndGroup(Radio(kTrigDisabled, "Di&sabled")), GroupLabel(1809, "&Backup database when recovery log reaches"),
               Edit(kTrigPct), Spin(kTrigPctSpin), Label(1813 + 100, "% full"),
               GroupLabel(1810, "Devi&ce class for full backups"), DropList(kTrigFull),
               GroupLabel(1811, "Dev&ice class for incremental backups"), DropList(kTrigIncr),
               GroupLabel(1812, "&Number of incremental backups per backup series"), Edit(kTrigNum), Spin(kTrigNumSpin),
               GroupLabel(1813, "NOTE: Vorn uses these trigger settings only when the recovery log mode is set  to "
                                "ROLL FORWARD. The recovery log setting is in the Database Recovery Log object")}));
  AfxRegisterDialogTemplate(
      FigurePage(186, {{"Last update date/time", 1824, nullptr}, {"Last update by (administrator)", 1823, nullptr}}));
  // Extend and Reduce must keep the ids listed under kDBMenu in ExtRdcCommands, from which the
  // window enables and maps them. The F5 after the tab is only text shown in the menu; it does not
  // bind the key.
  AfxRegisterMenuTemplate(MenuTemplate{
      kDBMenu,
      {Popup("&File", {Item(kCmdBackup, "&Backup..."), Item(kCmdDump, "&Dump..."), Item(kCmdExtend, "&Extend...", true),
                       Item(kCmdReduce, "&Reduce...", true)}),
       Popup("&View", {Item(kCmdDBRefresh, "&Refresh Now\tF5")}), TreeHelpMenu(33176, 33177)}});

  // The recovery log window.
  AfxRegisterDialogTemplate(WithPages(
      PropertiesSheet(kDBRDlg, "Database - Properties", kDBRTab, kApply, kDBRReset, kDBRPrint, kDBRHelp),
      {318, 310, kDBRPg3}));
  // The figures resemble those of page 178 but have ids of their own, so each window's Figure list
  // has to name its own set.
  AfxRegisterDialogTemplate(FigurePage(318, {{"Assigned capacity", 3568, "MB"},
                                             {"Available space", 3565, "MB"},
                                             {"Maximum extension", 3571, "MB"},
                                             {"Maximum reduction", 3574, "MB"},
                                             {"Page size", 3577, "bytes"},
                                             {"Total pages assigned", 3580, nullptr},
                                             {"Used pages", 3582, nullptr}}));
  AfxRegisterDialogTemplate(FigurePage(310, {{"Current utilization of assigned capacity", 3584, "%"},
                                             {"Maximum utilization of assigned capacity", 3587, "%"},
                                             {"Physical volumes", 3590, nullptr},
                                             {"Log pool pages", 3592, nullptr},
                                             {"Log pool utilization", 3594, "%"},
                                             {"Log pool wait", 3597, "%"}}));
  {
    // This page mixes a choice with figures, so its list starts by hand and AddFigure completes
    // it. The buttons stand in the order of m_nRadio: 0 is Normal, 1 is Roll forward.
    std::vector<DlgControl> c{GroupBox(kModeBox, "Mode for saving recovery log records"),
                              Radio(kModeNormal, "&Normal", true), EndGroup(Radio(kModeRollForward, "R&oll forward"))};
    // Added after EndGroup has closed the radio group, so the figures are not part of the choice.
    AddFigure(c, "Consumption reset (date/time)", 3606);
    AddFigure(c, "Cumulative consumption", 3603, "MB");
    // The list is moved into the page and must not be used afterwards; the enclosing braces end
    // its life here.
    AfxRegisterDialogTemplate(Page(kDBRPg3, std::move(c)));
  }
  // Has no Backup or Dump, and its two File commands must match the kDBRMenu rows of
  // ExtRdcCommands.
  AfxRegisterMenuTemplate(MenuTemplate{
      kDBRMenu,
      {Popup("&File", {Item(kCmdLogExtend, "&Extend...", true), Item(kCmdLogReduce, "&Reduce...", true)}),
       Popup("&View", {Item(kCmdLogRefresh, "&Refresh Now\tF5")}), TreeHelpMenu(33178, 33179)}});

  // The backup and dump dialogs.
  AfxRegisterDialogTemplate(ModalDialog(
      kBakDlg, "Database - Backup",
      {GroupBox(1707, "Type of backup to perform"), Radio(kBakIncr, "&Incremental", true),
       EndGroup(Radio(kBakFull, "&Full")), GroupBox(1713, "Backup database to"), GroupLabel(1708, "Device &class"),
       DropList(kBakClass), GroupLabel(1709, "&Volume names"), EndGroup(Edit(kBakVols)),
       Check(kBakScratch, "Can use &scratch media"), Push(kBakOk, "&Backup", true), Push(kBakCancel, "Cancel"),
       Push(kBakHelp, "Help")}));
  // The estimated size is read-only and in bytes, unlike the megabytes of the extend and reduce
  // dialogs. EndGroup on the volume edit closes the target's controls before the check box.
  AfxRegisterDialogTemplate(ModalDialog(
      kDumpDlg, "Database - Dump",
      {GroupLabel(1718, "Estimated size of dump"), ReadOnly(kDumpSize), Label(1727, "bytes"),
       GroupBox(1720, "Dump database to"), GroupLabel(1721, "Device &class"), DropList(kDumpClass),
       GroupLabel(1722, "&Volume names"), EndGroup(Edit(kDumpVols)), Check(kDumpScratch, "Can use &scratch media"),
       Push(kDumpOk, "&Dump", true), Push(kDumpCancel, "Cancel"), Push(kDumpHelp, "Help")}));
}

}  // namespace

// Has to run before either window is opened: the windows look up their templates, menus and
// strings by number. The resources are registered first, so they are in place once the makers are
// known.
void RegisterDBLogKind() {
  RegisterDBLogResources();
  // These four templates are built beside their descriptors, because their control ids come from
  // there.
  dblog::RegisterExtRdcTemplates();
  // The maker passes the holder on to the window's constructor. The written return type gives both
  // makers the same signature, though each creates a different class.
  RegisterTreeSheet(6, [](CWnd** holder) -> CVrtTreeSheet* { return new CDBPropDlg(holder); });
  RegisterTreeSheet(8, [](CWnd** holder) -> CVrtTreeSheet* { return new CDBRPropDlg(holder); });
}
