// Dialog templates of the print-to-file and delete dialog bases: 332 (list
// print), 256 (properties print) and 150 (delete confirmation).
#include "client/helpmap.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

// Builds three dialog templates as plain data and hands them to AfxRegisterDialogTemplate. The
// control lists share the style constants, so their entries differ mainly in id, text and
// grouping. Two separate marks shape a list: a true last argument to Make starts a group of
// controls, while Last marks the control that closes a group box. The order of the entries
// matters, since both marks act on the controls around them.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Has no tab stop: Tab enters a radio group at the one button built with kTabRadio, and the arrow
// keys move between the rest.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kTabRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;

// A control that closes the group box above it.
DlgControl Last(DlgControl c) {
  // Changes its own by-value copy, so a call can wrap Make directly inside a control list.
  c.endGroup = true;
  return c;
}

DlgTemplate PrintList() {
  using C = DlgControl;
  // Automatic radio buttons clear the others of their group, so the group starts keep two choices
  // apart: 1987 and 1988 are one set, 1979 to 1984 the other. The start on 1978 ends the first set
  // and the one on 1985 ends the second; without the former, picking a delimiter would clear the
  // print format.
  return DlgTemplate{332,
                     "Print to File",
                     kModalStyle,
                     {C::Make(1975, "Static", 0, "&File name (may contain path)"),
                      C::Make(1970, "Edit", kEdit, ""),
                      C::Make(1976, "Button", kCheck, "&Append", true),
                      C::Make(1986, "Button", BS_GROUPBOX, "Print options", true),
                      C::Make(1987, "Button", kTabRadio, "Format &print", true),
                      Last(C::Make(1988, "Button", kRadio, "Print with &delimiter")),
                      C::Make(1978, "Button", BS_GROUPBOX, "Select a delimiter for print", true),
                      C::Make(1979, "Button", kTabRadio, "&Space", true),
                      C::Make(1980, "Button", kRadio, "&Tab"),
                      C::Make(1981, "Button", kRadio, "&New line"),
                      C::Make(1982, "Button", kRadio, "&Comma"),
                      C::Make(1983, "Button", kRadio, "Se&micolon"),
                      C::Make(1984, "Button", kRadio, "&Other"),
                      Last(C::Make(1985, "Edit", kEdit, "", true)),
                      C::Make(IDOK, "Button", kDefPush, "Print to file"),
                      C::Make(IDCANCEL, "Button", kPush, "Cancel"),
                      C::Make(1971, "Button", kPush, "&Help")}};
}

DlgTemplate PrintProperties() {
  using C = DlgControl;
  return DlgTemplate{256,
                     "Print the properties to:",
                     kModalStyle,
                     {C::Make(1963, "Static", 0, "Print the properties to:"),
                      C::Make(1964, "Static", 0, "&File name (may contain path)"),
                      C::Make(1965, "Edit", kEdit, ""),
                      C::Make(1966, "Button", kCheck, "&Append", true),
                      C::Make(IDOK, "Button", kDefPush, "&Print to file"),
                      C::Make(IDCANCEL, "Button", kPush, "Cancel"),
                      C::Make(1969, "Button", kPush, "&Help")}};
}

DlgTemplate Delete() {
  using C = DlgControl;
  // Built ahead of the list because hidden must be set before the initializer list copies the
  // control.
  C discard = C::Make(1951, "Button", kCheck, "Di&scard data", true);
  discard.hidden = true;  // shown by the dialogs that offer it
  return DlgTemplate{
      150,
      "Delete",
      kModalStyle,
      {C::Make(1946, "Static", 0, ""),
       C::Make(1947, "ListBox", LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, ""),
       discard, C::Make(IDOK, "Button", kDefPush, "&Delete"), C::Make(IDCANCEL, "Button", kPush, "Cancel"),
       C::Make(1950, "Button", kPush, "&Help")}};
}

}  // namespace

void RegisterBaseDialogTemplates() {
  AfxRegisterDialogTemplate(PrintList());
  AfxRegisterDialogTemplate(PrintProperties());
  AfxRegisterDialogTemplate(Delete());
}
