// Dialog templates of the print-to-file and delete dialog bases: 332 (list
// print), 256 (properties print) and 150 (delete confirmation).
#include "client/helpmap.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text); }
DlgControl Edit(int id) { return DlgControl::Make(id, "Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ""); }
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}
DlgControl Check(int id, const char* text) {
  return DlgControl::Make(id, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, text, true);
}
DlgControl Radio(int id, const char* text, bool group = false) {
  return DlgControl::Make(id, "Button", BS_AUTORADIOBUTTON | (group ? WS_TABSTOP : 0), text, group);
}
DlgControl Group(int id, const char* text) { return DlgControl::Make(id, "Button", BS_GROUPBOX, text, true); }
DlgControl EndGroup(DlgControl c) {
  c.endGroup = true;
  return c;
}
DlgControl Grouped(DlgControl c) {
  c.group = true;
  return c;
}

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

DlgTemplate PrintList() {
  return DlgTemplate{332,
                     "Print to File",
                     kModalStyle,
                     {Label(1975, "&File name (may contain path)"), Edit(1970), Check(1976, "&Append"),
                      Group(1986, "Print options"), Radio(1987, "Format &print", true),
                      EndGroup(Radio(1988, "Print with &delimiter")), Group(1978, "Select a delimiter for print"),
                      Radio(1979, "&Space", true), Radio(1980, "&Tab"), Radio(1981, "&New line"),
                      Radio(1982, "&Comma"), Radio(1983, "Se&micolon"), Radio(1984, "&Other"),
                      EndGroup(Grouped(Edit(1985))), Push(IDOK, "Print to file", true), Push(IDCANCEL, "Cancel"),
                      Push(1971, "&Help")}};
}

DlgTemplate PrintProperties() {
  return DlgTemplate{256,
                     "Print the properties to:",
                     kModalStyle,
                     {Label(1963, "Print the properties to:"), Label(1964, "&File name (may contain path)"),
                      Edit(1965), Check(1966, "&Append"), Push(IDOK, "&Print to file", true),
                      Push(IDCANCEL, "Cancel"), Push(1969, "&Help")}};
}

DlgTemplate Delete() {
  DlgControl list = DlgControl::Make(1947, "ListBox",
                                     LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "");
  DlgControl discard = Check(1951, "Di&scard data");
  discard.hidden = true;
  return DlgTemplate{150,
                     "Delete",
                     kModalStyle,
                     {Label(1946, ""), list, discard, Push(IDOK, "&Delete", true), Push(IDCANCEL, "Cancel"),
                      Push(1950, "&Help")}};
}

}  // namespace

void RegisterBaseDialogTemplates() {
  AfxRegisterDialogTemplate(PrintList());
  AfxRegisterDialogTemplate(PrintProperties());
  AfxRegisterDialogTemplate(Delete());
}
