// Resources of the server's lists: their menus and accelerators (180, 182,
// 148, 185), row icons, strings and the templates of their dialogs.
#include "kinds/server/srvdlgs.h"
#include "kinds/server/srvkinds.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::server;

// Supplies the lists of processes, sessions, activity log entries and volume history with strings,
// menus, keyboard shortcuts and dialog templates, and all but the log with a row icon.
// RegisterServerResources is the way in and runs the parts one after another; small helpers build
// the repeated controls, above all the date and time rows. A window's menu and its accelerator
// table are registered under one template id, and command ids tie menu items, shortcuts and status
// prompts together. An id changed in one of these places must therefore change in the others.
const StringEntry kServerStrings[] = {
    {127, "Volume Type"},
    {133, "Series Number"},
    {135, "Operation Number"},
    {137, "Sequence Number"},
    {kProcDocString, "\nProcesses\nProcesses\n\n\nProc.Document\nProcesses Document"},
    {kSessDocString, "\nSessions\nSessions\n\n\nSess.Document\nSessions Document"},
    {kVHistDocString, "\nVolume History\nVolume History\n\n\nVHist.Document\nVolume History Document"},
    {494, "Actitvity Log"},
    {495, "Volume History"},
    {501, " - Print to File"},
    {571, "Device Class"},
    {572, "Volume Name"},
    {59142, "Session State"},
    {59143, "Wait Time"},
    {59144, "Bytes Sent"},
    {59145, "Session Type"},
    {59146, "Platform"},
    {59147, "Client Name"},
    {59148, "User Name"},
    {59149, "Process Number"},
    {59150, "Description"},
    {59151, "Status"},
    {59152, "Date and Time"},
    {59154, "Bytes Received"},
    {59394, "Comm Method"},
    {61191, "Session Number"},
    {61446, "Date and Time"},
    {61447, "Message"},
    // Status prompts.
    {32811, "Select Include... to filter the list of entries displayed in this window\nInclude (Ctrl+I)"},
    {33213, "Select Print to File... to copy a details view of selected entries to a file\nPrint to File (Ctrl+P)"},
    {32841, "Select Cancel All Sessions... to end all client node sessions"},
    {32846, "Select Cancel Session... to end the selected server session(s)"},
    {32885, "Select Include... to filter the list of sessions displayed in this window\nInclude (Ctrl+I)"},
    {33215, "Select Print to File... to copy a details view of selected sessions to a file\nPrint to File (Ctrl+P)"},
    {32881, "Select Sort by User Name to arrange objects by user name"},
    {33117, "Select Backup... to store backup copies of volume history information"},
    {32895, "Select Delect to remove volume history information up to a specified time"},
};

const BYTE V = FVIRTKEY;

void RegisterMenus() {
  // The first list given to ViewMenu holds the sort orders, the second the filter and refresh
  // commands. A shortcut named after a tab is only text; the accelerator table that follows does
  // the binding, so the two must be kept in step.
  AfxRegisterMenuTemplate(MenuTemplate{
      kProcTemplate,
      {FileMenu({Item(kCmdProcPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kCmdProcCancel, "&Cancel Process...", true)}, kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(kCmdProcSortNumber, "&Process Number"), Item(kCmdProcSortDesc, "&Description")},
                {Item(kCmdProcInclude, "&Include...\tCtrl+I"), Item(kCmdProcRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdProcHelpGeneral, kCmdProcHelpTask)}});
  AfxRegisterAccelTable(AccelTable{kProcTemplate,
                                   {{V | FCONTROL, 'I', kCmdProcInclude},
                                    {V | FCONTROL, 'P', kCmdProcPrint},
                                    {V, VK_F5, kCmdProcRefresh}}});

  // The sort ids are not consecutive: 32849 is followed by 32853, then 32856. A column cannot be
  // worked out by subtracting the first id; each id needs a mapping of its own.
  AfxRegisterMenuTemplate(MenuTemplate{
      kSessTemplate,
      {FileMenu({Item(kCmdSessCancelAll, "&Cancel All Sessions..."),
                 Item(kCmdSessPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kCmdSessCancel, "Cancel Session...", true)}, kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(32849, "Sess &Number"), Item(32853, "Co&mm Method"), Item(32856, "&Sess State"),
                 Item(32859, "&Wait Time"), Item(32863, "&Bytes Sent"), Item(32866, "Bytes &Received"),
                 Item(32870, "Sess &Type"), Item(32874, "&Platform"), Item(32878, "&Client Name"),
                 Item(32881, "&User Name")},
                {Item(kCmdSessInclude, "&Include...\tCtrl+I"), Item(kCmdSessRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdSessHelpGeneral, kCmdSessHelpTask)}});
  AfxRegisterAccelTable(AccelTable{kSessTemplate,
                                   {{V | FCONTROL, 'I', kCmdSessInclude},
                                    {V | FCONTROL, 'P', kCmdSessPrint},
                                    {V, VK_F5, kCmdSessRefresh}}});

  // The empty list adds nothing to the select and deselect commands of the Edit menu: this menu
  // has no command that changes log entries.
  AfxRegisterMenuTemplate(MenuTemplate{
      kALogTemplate,
      {FileMenu({Item(kCmdALogPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({}, kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(kCmdALogSortDate, "&Date and Time"), Item(kCmdALogSortMessage, "&Message")},
                {Item(kCmdALogInclude, "&Include...\tCtrl+I"), Item(kCmdALogRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdALogHelpGeneral, kCmdALogHelpTask)}});
  AfxRegisterAccelTable(AccelTable{kALogTemplate,
                                   {{V | FCONTROL, 'I', kCmdALogInclude},
                                    {V | FCONTROL, 'P', kCmdALogPrint},
                                    {V, VK_F5, kCmdALogRefresh}}});

  // Delete stands in the Edit menu, yet the delete dialog asks for a time limit and a type of
  // history, not for the selected rows.
  AfxRegisterMenuTemplate(MenuTemplate{
      kVHistTemplate,
      {FileMenu({Item(kCmdVHistBackup, "&Backup..."), Item(kCmdVHistPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kCmdVHistDelete, "&Delete")}, kCmdSelectAll, kCmdDeselectAll),
       ViewMenu({Item(kCmdVHistSortDate, "&Date and Time"), Item(kCmdVHistSortType, "Volume &Type"),
                 Item(kCmdVHistSortSeries, "Se&ries Number"), Item(kCmdVHistSortOperation, "&Operation Number"),
                 Item(kCmdVHistSortSequence, "Volume &Sequence"), Item(kCmdVHistSortDevClass, "Device &Class"),
                 Item(kCmdVHistSortVolume, "&Volume Name")},
                {Item(kCmdVHistInclude, "&Include...\tCtrl+I"), Item(kCmdVHistRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdVHistHelpGeneral, kCmdVHistHelpTask)}});
  AfxRegisterAccelTable(AccelTable{kVHistTemplate,
                                   {{V | FCONTROL, 'I', kCmdVHistInclude},
                                    {V | FCONTROL, 'P', kCmdVHistPrint},
                                    {V, VK_F5, kCmdVHistRefresh}}});
}

// ES_NUMBER keeps letters from being typed but sets no range: 13 can be typed as a month, so
// values must be checked when they are read.
DlgControl Digits(int id) { return Edit(id, ES_AUTOHSCROLL | ES_NUMBER); }
// Without UDS_SETBUDDYINT the control writes no number into a field itself. One spin button serves
// month, day and year, or hour and minute, so the dialog must direct each step to a field.
DlgControl Spin(int id) { return DlgControl::Make(id, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS | UDS_NOTHOUSANDS, ""); }

// A date (month / day / year) and a time (hour : minute), each with its
// spin button.
void AddDateTime(std::vector<DlgControl>& c, int dateLabel, const char* dateText, int month, int slash1, int day,
                 int slash2, int year, int dateSpin, int timeLabel, const char* timeText, int hour, int colon,
                 int minute, int timeSpin) {
  // Appends twelve controls in reading order, seven for the date and five for the time, and ends
  // with the time's spin button. Callers that close a group through c.back() depend on that last
  // place.
  c.insert(c.end(), {Label(dateLabel, dateText), Digits(month), Label(slash1, "/"), Digits(day), Label(slash2, "/"),
                     Digits(year), Spin(dateSpin), Label(timeLabel, timeText), Digits(hour), Label(colon, ":"),
                     Digits(minute), Spin(timeSpin)});
}

void RegisterDialogs() {
  for (const NumIncludeIds& ids : {kProcIncludeIds, kSessIncludeIds}) {
    // The template id tells the two passes apart, so the two ids must differ. In the second pass
    // proc is false, and the session caption and label 3831 are taken; a third set in the loop
    // would get the session texts too.
    const bool proc = ids.tmpl == kProcIncludeIds.tmpl;
    AfxRegisterDialogTemplate(ModalDialog(
        ids.tmpl, proc ? "Processes - Include" : "Sessions - Include",
        {Label(proc ? 3486 : 3831, proc ? "&Process number" : "Session number"), Edit(ids.edit),
         Push(ids.include, "&Include", true), Push(ids.apply, "&Apply"), Push(IDCANCEL, "Cancel"),
         Push(ids.help, "Help")}));
  }
  // The closing button is called Return, as Cancel here means ending processes. It still carries
  // IDCANCEL, and it, not the cancelling button, has the flag that the include dialogs put on
  // Include.
  AfxRegisterDialogTemplate(ModalDialog(kProcCancelIds.tmpl, "Processes - Cancel",
                                        {Label(3483, "Processes"), MultiList(kProcCancelIds.list),
                                         Push(kProcCancelIds.cancel, "&Cancel Processes"),
                                         Push(IDCANCEL, "&Return", true), Push(kProcCancelIds.help, "Help")}));
  AfxRegisterDialogTemplate(ModalDialog(kSessCancelIds.tmpl, "Sessions - Cancel",
                                        {Label(3828, "Sessions"), MultiList(kSessCancelIds.list),
                                         Push(kSessCancelIds.cancel, "&Cancel Sessions"),
                                         Push(IDCANCEL, "&Return", true), Push(kSessCancelIds.help, "Help")}));
  {
    using D = CALogIncludeDlg;
    std::vector<DlgControl> c{Grouped(GroupBox(1257, "Message times (server time)")), GroupLabel(1269, "between")};
    AddDateTime(c, 1258, "&Date", D::kBeginMonth, 1260, D::kBeginDay, 1263, D::kBeginYear, D::kBeginDateSpin, 1264,
                "&Time", D::kBeginHour, 1266, D::kBeginMinute, D::kBeginTimeSpin);
    c.push_back(Check(D::kOneHourBefore, "&One hour before current server date and time"));
    c.push_back(GroupLabel(1281, "and"));
    AddDateTime(c, 1270, "Dat&e", D::kEndMonth, 1275, D::kEndDay, 1276, D::kEndYear, D::kEndDateSpin, 1271, "Ti&me",
                D::kEndHour, 1279, D::kEndMinute, D::kEndTimeSpin);
    c.push_back(EndGroup(Check(D::kCurrent, "&Current server date and time")));
    // KWR is a fixed label in front of the field, so the user enters only what follows it. The
    // field is made with Edit, not Digits, so figures are not asked for here.
    c.insert(c.end(), {GroupLabel(1282, "Messa&ge id"), Label(1284, "KWR"), Edit(D::kMsgNo),
                       GroupLabel(1283, "&Search message text"), Edit(D::kSearch), Push(D::kInclude, "&Include", true),
                       Push(D::kApply, "&Apply"), Push(IDCANCEL, "Cancel"), Push(D::kHelp, "Help")});
    AfxRegisterDialogTemplate(ModalDialog(D::IDD, "Activity Log - Include", std::move(c)));
  }
  {
    using D = CVHistIncludeDlg;
    std::vector<DlgControl> c{Grouped(GroupBox(2594, "Volume history  (server time)")), GroupLabel(3778, "between")};
    AddDateTime(c, 3779, "&Date", D::kBeginMonth, 3781, D::kBeginDay, 3783, D::kBeginYear, D::kBeginDateSpin, 3785,
                "&Time", D::kBeginHour, 3788, D::kBeginMinute, D::kBeginTimeSpin);
    c.push_back(GroupLabel(3789, "and"));
    AddDateTime(c, 3790, "Dat&e", D::kEndMonth, 3792, D::kEndDay, 3794, D::kEndYear, D::kEndDateSpin, 3796, "Ti&me",
                D::kEndHour, 3798, D::kEndMinute, D::kEndTimeSpin);
    // No check box ends the group in this dialog, so the time's spin button just added is wrapped
    // in place. A control added between the two statements would get the mark instead.
    c.back() = EndGroup(c.back());
    // The dump choice stays in the template as a hidden control, after the radio button that ends
    // the group. The end date already holds the letter E in this dialog, so Export takes X.
    c.insert(c.end(), {Grouped(GroupBox(3805, "Type of volume history to include")), Radio(D::kRadioAll, "A&ll", true),
                       Radio(D::kRadioDb, "Database bac&kup volumes"), Radio(D::kRadioExport, "E&xport volumes"),
                       Radio(D::kRadioNew, "&New sequential access storage volumes"),
                       Radio(D::kRadioReused, "&Reused sequential access storage volumes"),
                       EndGroup(Radio(D::kRadioDeleted, "Deleted &sequential access storage volumes")),
                       Hidden(Radio(D::kRadioDump, "Database dump volumes")), Push(D::kInclude, "&Include", true),
                       Push(D::kApply, "&Apply"), Push(IDCANCEL, "Cancel"), Push(D::kHelp, "Help")});
    AfxRegisterDialogTemplate(ModalDialog(D::IDD, "Volume History  - Include", std::move(c)));
  }
  {
    using D = CVHistBackupDlg;
    AfxRegisterDialogTemplate(ModalDialog(D::IDD, "Volume History - Backup",
                                          {Label(3755, "&File names"), Edit(D::kFileNames),
                                           Push(D::kBackup, "&Backup", true), Push(IDCANCEL, "Cancel"),
                                           Push(D::kHelp, "Help")}));
  }
  {
    using D = CVHistDeleteDlg;
    // Deletion has an upper limit only, so one date and time row is enough; the include dialog
    // needs two for its range.
    std::vector<DlgControl> c{Grouped(GroupBox(3758, "Delete volume history up to (server time)"))};
    AddDateTime(c, 3759, "D&ate", D::kMonth, 3761, D::kDay, 3763, D::kYear, D::kDateSpin, 3765, "&Time", D::kHour,
                3767, D::kMinute, D::kTimeSpin);
    c.back() = EndGroup(c.back());
    // Here the flag is on Cancel and not on Delete, unlike the Include and Backup buttons of the
    // other volume history dialogs. The date label uses A, which leaves E free for Export.
    c.insert(c.end(), {Grouped(GroupBox(3771, "Type of volume history to delete")), Radio(D::kRadioAll, "A&ll", true),
                       Radio(D::kRadioDb, "Data&base backup volumes"), Radio(D::kRadioExport, "&Export volumes"),
                       Radio(D::kRadioNew, "&New sequential access storage volumes"),
                       Radio(D::kRadioReused, "&Reused sequential access storage volumes"),
                       EndGroup(Radio(D::kRadioDeleted, "Deleted &sequential access storage volumes")),
                       Hidden(Radio(D::kRadioDump, "Database dump volumes")), Push(D::kDelete, "&Delete"),
                       Push(IDCANCEL, "Cancel", true), Push(D::kHelp, "Help")});
    AfxRegisterDialogTemplate(ModalDialog(D::IDD, "Volume History - Delete", std::move(c)));
  }
}

// The row icons: a gear (processes), two linked screens (sessions), a
// tape cartridge (volume history).
constexpr char kProcIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<circle cx="16" cy="16" r="9" fill="none" stroke="#3a5f8a" stroke-width="6" stroke-dasharray="4 3"/>
<circle cx="16" cy="16" r="5" fill="#3a5f8a"/></svg>)";
// The path joins the screens: it starts at x 8, y 15, the middle of the first one's lower edge (5
// + 10), goes down 8 to y 23 and right 10 to x 18, the left edge of the second.
constexpr char kSessIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="2" y="5" width="12" height="10" fill="#2f6b3a"/><rect x="18" y="17" width="12" height="10" fill="#2f6b3a"/>
<path d="M8 15 v8 h10" fill="none" stroke="#1d1d1d" stroke-width="2"/></svg>)";
constexpr char kVHistIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="8" width="26" height="16" rx="2" fill="#5a4a2a"/>
<circle cx="11" cy="16" r="4" fill="#e8dcc0"/><circle cx="21" cy="16" r="4" fill="#e8dcc0"/></svg>)";

}  // namespace

void RegisterServerResources() {
  // A document string has seven fields parted by newlines, as MFC document templates use them. The
  // first, fourth and fifth are empty here, but their newlines must stay or the later fields would
  // shift. In a command's prompt the newline parts the status line text from the short tip.
  RegisterStrings(kServerStrings);
  RegisterMenus();
  RegisterDialogs();
  // Width and height repeat the 32 by 32 size written in each SVG, so a redrawn icon of another
  // size needs both changed.
  AfxRegisterImage(kProcIcon, 32, 32, kProcIconSvg);
  AfxRegisterImage(kSessIcon, 32, 32, kSessIconSvg);
  AfxRegisterImage(kVHistIcon, 32, 32, kVHistIconSvg);
}
