// Templates and strings of the central scheduler window; the tree's maker
// of the window.
#include "kinds/sched/csched.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"

using namespace vrtres;
using namespace csched::ids;

namespace {

// UDS_AUTOBUDDY takes the control just before the spin in the template as its buddy, so a Spin has
// to follow its Edit directly. UDS_SETBUDDYINT then makes the spin write its position into that
// edit.
DlgControl Spin(int id) {
  return DlgControl::Make(id, WC_UPDOWN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, "");
}

// Two radio buttons "use the client's value" / "override it" in a group
// box, and the number that the override takes.
std::vector<DlgControl> ChoiceGroup(int box, const char* boxText, int use, const char* useText, int over,
                                    const char* overText, int label, const char* labelText, int edit) {
  // The order matters: Windows gives a label's mnemonic to the next control that can take the
  // focus, so the label has to stand right before its edit.
  return {GroupBox(box, boxText), Radio(use, useText, true), Radio(over, overText), GroupLabel(label, labelText),
          EndGroup(Edit(edit))};
}

void RegisterCSchedResources() {
  RegisterStrings({{501, " - Print to File"},
                   {508, "Server configuration"},
                   {509, "Client options (1 of 2)"},
                   {510, "Client options (2 of 2)"},
                   {329, "ANY"},
                   {561, "Client Polling"},
                   {32778, "Server Prompted"},
                   {32779, "Client's Choice"}});
  AfxRegisterDialogTemplate(
      WithPages(PropertiesSheet(kDlg, "Central Scheduler - Properties", kTab, kApply, kReset, kPrint, kHelp),
                {kPg1, kPg2, kPg3}));
  // The three radios stand in the order of the mode values in CSValues: 0 Any, 1 client polling, 2
  // server prompted. Only the session and randomization edits have a spin; the retention edit is
  // typed into directly.
  AfxRegisterDialogTemplate(Page(
      kPg1, {GroupBox(kModeBox, "Central scheduling method supported"), Radio(kAny, "A&ny", true),
             Radio(kPolling, "C&lient polling"), EndGroup(Radio(kPrompted, "Ser&ver prompted")),
             GroupLabel(kMaxSessLabel, "&Maximum sessions allowed for scheduled operations"), Edit(kMaxSess),
             Spin(kMaxSessSpin), Label(1685, "%"), GroupLabel(kRetentionLabel, "Re&tention period for event records"),
             Edit(kRetention), Label(1688, "days"),
             GroupLabel(kRandomLabel, "&Execution interval for randomization of start times"), Edit(kRandom),
             Spin(kRandomSpin), Label(kRandomPct, "%"),
             GroupLabel(1681, "Note: The retention period for event records property applies to event records for "
                              "both backup/archive and administrative command events.  All other properties apply "
                              "only to backup/archive schedules")}));
  AfxRegisterDialogTemplate(
      Page(kPg2, ChoiceGroup(kQpBox, "Period between client contacts for scheduled operations", kQpUse,
                             "&Use client defined values", kQpOverride, "&Override client defined values", kHoursLabel,
                             "&Hours between client contacts", kHours)));
  std::vector<DlgControl> p3 =
      ChoiceGroup(kRtBox, "Maximum number of times to retry failed attempts", kRtUse, "Use client &defined values",
                  kRtOverride, "Override c&lient defined values", kTimesLabel, "&Times to retry", kTimes);
  std::vector<DlgControl> more =
      ChoiceGroup(kRpBox, "Time between retry attempts", kRpUse, "Use client defined &values", kRpOverride,
                  "Override client de&fined values", kMinutesLabel, "M&inutes between retries", kMinutes);
  // Template order is also tab order, so the retry count comes before the time between retries.
  p3.insert(p3.end(), more.begin(), more.end());
  AfxRegisterDialogTemplate(Page(kPg3, std::move(p3)));
}

}  // namespace

// The templates and strings are registered before the maker, so they are in place whenever the
// tree first makes the window. No window is created here; the lambda runs only when it is called.
void RegisterCSchedKind() {
  RegisterCSchedResources();
  RegisterTreeSheet(1, [](CWnd** holder) -> CVrtTreeSheet* { return new CCSPropDlg(holder); });
}
