// Resources of the schedule properties windows: the sheets 593 and 306,
// their General and Operation pages and the timing pages 167 and 145.
#include "kinds/sched/schednode.h"
#include "kinds/sched/schedprop.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"

namespace {

using namespace vrtres;
using namespace schedprop::ids;
using vrt::sched::TimingIds;

// Several texts stand under two ids: " - Properties" under 515 and 516, "General" under 580 and
// 582, "Timing" under 303 and 581. A wording change has to be made in both entries.
const StringEntry kSchedPropStrings[] = {
    {117, "Yes"},           {118, "No"},        {302, "Operation"}, {303, "Timing"},
    {515, " - Properties"}, {516, " - Properties"}, {580, "General"},   {581, "Timing"},
    {582, "General"},       {61483, "Never"},
};

// UDS_WRAP carries the position from one end of its range to the other. With neither UDS_AUTOBUDDY
// nor UDS_SETBUDDYINT set, the control does not pick an edit field or write to it by itself.
DlgControl Spin(int id) { return DlgControl::Make(id, WC_UPDOWN, UDS_WRAP | UDS_ARROWKEYS, ""); }
// A list whose entries keep their given order.
DlgControl OrderedList(int id) {
  // CBS_SORT is left out, so an entry's index is its place in the order of adding; sorted weekday
  // names would put Friday before Monday.
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "");
}

}  // namespace

DlgTemplate TimingPageTemplate(const TimingIds& i) {
  using namespace vrtres;
  // The order of the controls matters: a label's access key moves the focus to the next control
  // that can take it, so each label must stay just before its field. The separators share id 0 and
  // cannot be looked up one by one.
  return Page(i.tmpl, {Label(i.lblStart, "&Start date"), Edit(i.startMonth), Label(0, "/"), Edit(i.startDay),
                       Label(0, "/"), Edit(i.startYear), Spin(i.startDateSpin), Label(i.lblTime, "Start ti&me"),
                       Edit(i.startHour), Label(0, ":"), Edit(i.startMinute), Spin(i.startTimeSpin),
                       Label(i.lblDuration, "&Length of startup window"), Edit(i.duration), OrderedList(i.durUnit),
                       Label(i.lblPeriod, "Per&iod between startup windows"), Edit(i.period), OrderedList(i.perUnit),
                       Label(i.lblDay, "&Day of the week"), OrderedList(i.day), Label(i.lblPriority, "Priorit&y"),
                       Edit(i.priority), Spin(i.prioritySpin), GroupBox(0, "Schedule expiration"),
                       Check(i.never, "Ne&ver"), Label(i.expLabel, "&Expiration date"), Edit(i.expMonth),
                       Label(0, "/"), Edit(i.expDay), Label(0, "/"), Edit(i.expYear), Spin(i.expSpin)});
}

void RegisterSchedPropResources() {
  RegisterStrings(kSchedPropStrings);
  RegisterSchedNodeResources();
  // The pages are listed in the order CSchedPropDlg indexes them: General 0, Operation 1, Timing
  // 2. Its accessors cast Page(n) without a check, so a reordering must be made there too.
  AfxRegisterDialogTemplate(WithPages(PropertiesSheet(kBasDlg, "Backup/Archive Schedule - Properties", kBasTab, kApply,
                                                      kBasReset, kBasPrintBtn, kBasHelp),
                                      {kBasPg1, kBasPg2, vrt::sched::ClientTimingIds().tmpl}));
  // Only the description and the node list can be edited here, matching m_origDesc and
  // m_origNodes, the originals CCSBASPropPg1 keeps.
  AfxRegisterDialogTemplate(Page(
      kBasPg1, {GroupLabel(1620, "&Policy domain"), ReadOnly(kBasPd), GroupLabel(1622, "&Schedule name"),
                ReadOnly(kBasSched), GroupLabel(1624, "&Description"), Edit(kBasDesc),
                GroupLabel(1618, "Last update by"), ReadOnly(kBasLastBy), GroupLabel(1619, "Last update date/time"),
                ReadOnly(kBasLastAt), GroupLabel(1626, "Associated nodes"), MultiList(kBasNodes),
                Push(kBasAddNodes, "Add &nodes..."), Push(kBasDelNode, "Dele&te node")}));
  // CCSBASPropPg2 takes these same constants as its constructor defaults, which ties the class to
  // this template.
  AfxRegisterDialogTemplate(Page(kBasPg2, {GroupLabel(1631, "O&verriding client options"), Edit(kBasOptions),
                                           GroupLabel(1633, "O&bjects"), Edit(kBasObjects),
                                           GroupLabel(1635, "A&ction"), DropList(kBasAction)}));
  AfxRegisterDialogTemplate(TimingPageTemplate(vrt::sched::ClientTimingIds()));
  // Without an Operation page, Timing is page 1 here, as TimingPg() expects when m_bClient is
  // false.
  AfxRegisterDialogTemplate(WithPages(PropertiesSheet(kAcsDlg, "Administrative Command Schedule  - Properties", kAcsTab,
                                                      kApply, kAcsReset, kAcsPrintBtn, kAcsHelp),
                                      {kAcsPg1, vrt::sched::AdminTimingIds().tmpl}));
  // Yes comes before No, as in m_nActive, where 0 is Yes and 1 is No.
  AfxRegisterDialogTemplate(Page(
      kAcsPg1, {GroupLabel(1352, "&Schedule name"), ReadOnly(kAcsSched), GroupLabel(1353, "&Description"),
                Edit(kAcsDesc), GroupLabel(1355, "Administrative &command"), Edit(kAcsCmd),
                GroupLabel(1358, "Last update by"), ReadOnly(kAcsLastBy), GroupLabel(1359, "Last update date/time"),
                ReadOnly(kAcsLastAt), GroupBox(1357, "Command currently active"), Radio(kAcsYes, "&Yes", true),
                Radio(kAcsNo, "&No")}));
  AfxRegisterDialogTemplate(TimingPageTemplate(vrt::sched::AdminTimingIds()));
}
