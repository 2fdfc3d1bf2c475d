// Resources of the event list windows: menus and accelerators 165 and 161,
// the row icons, the strings and the templates of the Include, Delete Past
// Events and properties windows.
#include "kinds/sched/evdlgs.h"
#include "kinds/sched/evprop.h"
#include "kinds/sched/evview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::sched;
using namespace evdlg::ids;

// Document strings hold seven parts split by line breaks, in the order MFC reads them: window
// title, document name, new-file name, filter name, filter extension, registered type id and type
// name. Empty parts still need their line break, or the later ones shift. In a command prompt the
// part before the break goes to the status bar and the part after it is the tooltip; the prompts
// without a break have no tooltip.
const StringEntry kEventStrings[] = {
    {kAceDocString, "\nAdministrative Command Events\nAdministrative Command Events\n\n\nCSACE.Document\n"
          "Administrative Command Events Document"},
    {kBaeDocString, "\nBackup/Archive Events\nBackup/Archive Events\n\n\nCSBAE.Document\nBackup/Archive Events Document"},
    {501, " - Print to File"},
    {511, "General"},
    {61495, "Scheduled Start"},
    {61496, "Actual Start"},
    {61498, "Schedule Name"},
    {61499, "Status"},
    {61505, "Scheduled Start"},
    {61506, "Actual Start"},
    {61507, "Schedule Name"},
    {61508, "Node Name"},
    {61509, "Status"},
    {61517, "Backup/Archive Event"},
    {61518, "Administrative Command Event"},
    // Status prompts of the commands.
    {kBaeOpen, "Select Open as Property... to open a properties view of each selected event\nOpen As Property"},
    {kAceOpen, "Select Open as Property... to open a properties view of each selected event\nOpen As Property"},
    {kBaeDelete, "Select Delete Past Events... to delete expired event records"},
    {kAceDelete, "Select Delete Past Events... to delete expired event records"},
    {kBaePrint, "Select Print to File... to copy a details view of selected events to a file\nPrint to File (Ctrl+P)"},
    {kAcePrint, "Select Print to File... to copy a details view of selected events to a file\nPrint to File (Ctrl+P)"},
    {kBaeSortName, "Select Sort by Schedule Name to arrange objects by schedule name"},
    {kAceSortName, "Select Sort by Schedule Name to arrange objects by schedule name"},
    {kBaeSortNode, "Select Sort by Node Name to arrange objects by node name"},
    {kBaeSortStart, "Select Sort by Schedule Start to arrange objects by scheduled start time"},
    {kAceSortStart, "Select Sort by Schedule Start to arrange objects by scheduled start time"},
    {kBaeInclude, "Select Include... to filter the list of events displayed in this window\nInclude (Ctrl+I)"},
    {kAceInclude, "Select Include... to filter the list of events displayed in this window\nInclude (Ctrl+I)"},
    {kBaeRefresh, "Refresh the events list with current filter information specified in the \"Include\" dialog "
                  "box\nRefresh Now (F5)"},
    {kAceRefresh, "Refresh the events list with current filter information specified in the \"Include\" dialog "
                  "box\nRefresh Now (F5)"},
};

// Menu of the client list. The ids must agree with evview.cpp: the sort commands are named in
// kBaeColumns, the others in kBaeCommands, where 33147 and 33148 have the select-all and
// deselect-all roles. Text after a tab, such as "Ctrl+P", is just shown; the key itself works
// through the accelerator table.
MenuTemplate BaeMenu() {
  return MenuTemplate{
      kBaeTemplate,
      {FileMenu({Item(kBaeOpen, "&Open as Property...", true), Item(kBaeDelete, "&Delete Past Events..."),
                 Item(kBaePrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({}, 33147, 33148),
       ViewMenu({Item(kBaeSortName, "&Schedule Name"), Item(kBaeSortNode, "&Node Name"),
                 Item(kBaeSortStart, "Scheduled S&tart")},
                {Item(kBaeInclude, "&Include...\tCtrl+I"), Item(kBaeRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kBaeHelpGeneral, kBaeHelpTask)}};
}

// Like the client menu but without a sort by node, since the administrative list has no node
// column. Both menus share the ids 33147 and 33148, while the rest are the twin's own.
MenuTemplate AceMenu() {
  return MenuTemplate{
      kAceTemplate,
      {FileMenu({Item(kAceOpen, "&Open as Property...", true), Item(kAceDelete, "&Delete Past Events..."),
                 Item(kAcePrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({}, 33147, 33148),
       ViewMenu({Item(kAceSortName, "&Schedule Name"), Item(kAceSortStart, "Scheduled S&tart")},
                {Item(kAceInclude, "&Include...\tCtrl+I"), Item(kAceRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kAceHelpGeneral, kAceHelpTask)}};
}

// The three commands are all plain WORDs, so a call with two of them swapped still compiles. Keep
// the order include, print, refresh.
AccelTable Accels(UINT id, WORD include, WORD print, WORD refresh) {
  const BYTE V = FVIRTKEY;
  return AccelTable{id, {{V | FCONTROL, 'I', include}, {V | FCONTROL, 'P', print}, {V | FCONTROL, VK_F5, refresh}}};
}

// UDS_WRAP carries on from one end of the range to the other, and UDS_ARROWKEYS lets the up and
// down keys work it. No buddy style is set, so the control writes into no edit field itself; that
// suits a spin that serves several fields.
DlgControl Spin(int id) { return DlgControl::Make(id, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS, ""); }

// A date and time row: month / day / year, hour : minute.
std::vector<DlgControl> DtRow(int label, const char* dateText, const char* timeText, const vrt::DtRowIds& ids) {
  // Uses two label ids, label for the date and label + 1 for the time: 1538 takes 1538 and 1539,
  // which is why the next label in that window is 1540. The edits are month, day, year, hour and
  // minute in that order. The separators have id 0, as nothing needs to find them. A label stands
  // before its first edit because in a Windows dialog its accelerator moves to the next control
  // that takes input.
  return {Label(label, dateText),    Edit(ids.edits[0]), Label(0, "/"),
          Edit(ids.edits[1]), Label(0, "/"),             Edit(ids.edits[2]),
          Spin(ids.dateSpin),        Label(label + 1, timeText),    Edit(ids.edits[3]),
          Label(0, ":"),             Edit(ids.edits[4]), Spin(ids.timeSpin)};
}

// Takes the second list by value and moves its controls over one at a time, so their order is kept
// and the caller can pass a temporary.
void Append(std::vector<DlgControl>& to, std::vector<DlgControl> more) {
  for (DlgControl& c : more) to.push_back(std::move(c));
}

// Registers the Include and Delete windows and the properties sheets with their pages, for both
// twins. Each control list is moved into its template, so it must not be used after that call.
void RegisterEventTemplates() {
  {
    // The client window filters by domain, schedule and node, matching the first three parameters
    // in kBaeCriteria. Its start-time bounds are two date and time rows.
    std::vector<DlgControl> c = {Label(1519, "&Policy domain"), Edit(kBaeIncPd),
                                 Label(1526, "&Schedule name"), Edit(kBaeIncSched),
                                 Label(1528, "&Node name(s)"), Edit(kBaeIncNode),
                                 GroupBox(1536, "Scheduled start times"), GroupLabel(1537, "between")};
    Append(c, DtRow(1538, "&Date", "&Time", kBaeIncBegin));
    c.push_back(GroupLabel(1540, "and"));
    Append(c, DtRow(1514, "Dat&e", "Tim&e", kBaeIncEnd));
    // The true on Include makes it the default button, so Enter includes; the Delete windows below
    // give that place to Cancel.
    Append(c, {Check(kBaeIncEx, "E&xceptions only"), Push(kBaeIncOk, "&Include", true), Push(kBaeIncApply, "&Apply"),
               Push(kBaeIncCancel, "Cancel"), Push(kBaeIncHelp, "Help")});
    AfxRegisterDialogTemplate(ModalDialog(kBaeInc, "Backup/Archive Events - Include", std::move(c)));
  }
  {
    // No domain or node field here: kAceCriteria has no entry for parameters 1 and 3.
    std::vector<DlgControl> c = {Label(1210, "&Schedule name"), Edit(kAceIncSched),
                                 GroupBox(1212, "Scheduled start times"), GroupLabel(1213, "between")};
    Append(c, DtRow(1214, "&Date", "&Time", kAceIncBegin));
    c.push_back(GroupLabel(1216, "and"));
    Append(c, DtRow(1233, "Dat&e", "Tim&e", kAceIncEnd));
    Append(c, {Check(kAceIncEx, "E&xceptions only"), Push(kAceIncOk, "&Include", true), Push(kAceIncApply, "&Apply"),
               Push(kAceIncCancel, "Cancel"), Push(kAceIncHelp, "Help")});
    AfxRegisterDialogTemplate(ModalDialog(kAceInc, "Administrative Command Events - Include", std::move(c)));
  }
  // Both Delete windows have the same layout, so one loop makes them and the flag picks the ids.
  // The row's label takes 1501 and 1502 for client events, 1195 and 1196 for administrative ones,
  // so the ids just after each group box are in use.
  for (const bool client : {true, false}) {
    std::vector<DlgControl> c = {GroupBox(client ? 1500 : 1194, "Events prior to:")};
    Append(c, DtRow(client ? 1501 : 1195, "D&ate", "&Time", client ? kBaeDelRow : kAceDelRow));
    // Cancel is the default button: Enter sends nothing.
    Append(c, {Push(client ? kBaeDelOk : kAceDelOk, "&Delete"), Push(client ? kBaeDelCancel : kAceDelCancel, "Cancel", true),
               Push(client ? kBaeDelHelp : kAceDelHelp, "Help")});
    AfxRegisterDialogTemplate(ModalDialog(client ? kBaeDel : kAceDel,
                                          client ? "Backup/Archive Events - Delete"
                                                 : "Administrtive Command Events - Delete",
                                          std::move(c)));
  }
  using namespace evprop::ids;
  // The sheet names its page by id, and the page's own template is registered separately below.
  // CreatePages passes the same id, so the three places must agree.
  AfxRegisterDialogTemplate(WithPages(Sheet(kBaeDlg, "Backup/Archive Event - Properties", kBaeTab,
                                            {Push(kBaePrintBtn, "&Print to File...", true), Push(kBaeHelp, "&Help")}),
                                      {kBaePg}));
  // PrintProp finds the labels by these numbers. On this page a field's id is its label's plus
  // one, as in 1551 and 1552, though the pairs are not in rising order: the schedule name stands
  // before the node name.
  AfxRegisterDialogTemplate(Page(
      kBaePg, {GroupLabel(1551, "Policy domain"), ReadOnly(kBaePd), GroupLabel(1555, "Schedule name"),
               ReadOnly(kBaeSched), GroupLabel(1553, "Node name"), ReadOnly(kBaeNode),
               GroupLabel(1557, "Scheduled start"), ReadOnly(kBaeStart), GroupLabel(1559, "Actual start"),
               ReadOnly(kBaeActual), GroupLabel(1561, "Completed"), ReadOnly(kBaeCompleted),
               GroupLabel(1563, "Status"), ReadOnly(kBaeStatus), GroupLabel(1565, "Result"), ReadOnly(kBaeResult)}));
  AfxRegisterDialogTemplate(WithPages(Sheet(kAceDlg, "Administrative Command Event - Properties", kAceTab,
                                            {Push(kAcePrintBtn, "&Print to File...", true), Push(kAceHelp, "&Help")}),
                                      {kAcePg}));
  // Here a field's id is its label's plus six: 1245 goes with 1251 and 1250 with 1256. The six
  // pairs are repeated in PrintProp, so a new row has to be added in both.
  AfxRegisterDialogTemplate(Page(
      kAcePg, {GroupLabel(1245, "Schedule name"), ReadOnly(kAceSched), GroupLabel(1246, "Scheduled start"),
               ReadOnly(kAceStart), GroupLabel(1247, "Actual start"), ReadOnly(kAceActual),
               GroupLabel(1248, "Completed"), ReadOnly(kAceCompleted), GroupLabel(1249, "Status"),
               ReadOnly(kAceStatus), GroupLabel(1250, "Result"), ReadOnly(kAceResult)}));
}

// A clock face: client events in blue, administrative ones in purple.
constexpr char kBaeIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<circle cx="16" cy="16" r="13" fill="#2f5f9f"/><circle cx="16" cy="16" r="10" fill="#eef3fb"/>
<path d="M16 8 v8 h6" stroke="#333" stroke-width="2" fill="none"/></svg>)";
// Same drawing as the client icon with other fills. The hands run from the top to the centre at
// 16,16 and then right, showing three o'clock. Width and height match the 32 by 32 given at
// registration.
constexpr char kAceIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<circle cx="16" cy="16" r="13" fill="#6b4fa0"/><circle cx="16" cy="16" r="10" fill="#f1edf8"/>
<path d="M16 8 v8 h6" stroke="#333" stroke-width="2" fill="none"/></svg>)";

}  // namespace

// The windows ask for their strings and templates by id, so this must run before the first event
// list or properties window is made.
void RegisterEventResources() {
  RegisterStrings(kEventStrings);
  AfxRegisterMenuTemplate(BaeMenu());
  AfxRegisterMenuTemplate(AceMenu());
  // Menu and accelerator table are registered under one id per twin, so a list's template id leads
  // to both.
  AfxRegisterAccelTable(Accels(kBaeTemplate, kBaeInclude, kBaePrint, kBaeRefresh));
  AfxRegisterAccelTable(Accels(kAceTemplate, kAceInclude, kAcePrint, kAceRefresh));
  RegisterEventTemplates();
  AfxRegisterImage(kBaeIcon, 32, 32, kBaeIconSvg);
  AfxRegisterImage(kAceIcon, 32, 32, kAceIconSvg);
}
