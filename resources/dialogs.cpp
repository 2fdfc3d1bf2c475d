// Dialog templates of the client core. Controls without a position are laid
// out by the window layer.
#include <map>

#include "platform/restypes.h"

namespace {

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text); }
DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) { return DlgControl::Make(id, "Edit", style | WS_BORDER, ""); }
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, text);
}
DlgControl Check(int id, const char* text, bool group = false) {
  return DlgControl::Make(id, "Button", BS_AUTOCHECKBOX, text, group);
}
DlgControl Radio(int id, const char* text, bool group = false) {
  return DlgControl::Make(id, "Button", BS_AUTORADIOBUTTON, text, group);
}
DlgControl Group(int id, const char* text) { return DlgControl::Make(id, "Button", BS_GROUPBOX, text, true); }
DlgControl At(DlgControl c, int x, int y, int cx, int cy) {
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  return c;
}
DlgControl Hidden(DlgControl c) {
  c.hidden = true;
  return c;
}
DlgControl EndGroup(DlgControl c) {
  c.endGroup = true;
  return c;
}
DlgControl Grouped(DlgControl c) {
  c.group = true;
  return c;
}

std::map<UINT, DlgTemplate> Build() {
  std::map<UINT, DlgTemplate> m;

  // Logon.
  m[101] = DlgTemplate{101, "Vorn Administration - Logon", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       {Label(3203, "&Administrator name"), Edit(3200), Label(3204, "&Password"),
                        Edit(3201, ES_AUTOHSCROLL | ES_PASSWORD), Push(IDOK, "&Logon", true), Push(IDCANCEL, "Cancel"),
                        Push(3202, "Help")}};

  // Change password.
  m[750] = DlgTemplate{750, "Vorn Administration - Change Password", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       {Label(2583, "&Administrator name"), Edit(2584, ES_AUTOHSCROLL | ES_READONLY),
                        Label(2585, "&Current Password"), Edit(2586, ES_AUTOHSCROLL | ES_PASSWORD),
                        Label(2587, "&New Password"), Edit(2588, ES_AUTOHSCROLL | ES_PASSWORD),
                        Label(2589, "&Reenter new password"), Edit(2590, ES_AUTOHSCROLL | ES_PASSWORD),
                        Push(4084, "C&hange", true), Push(IDCANCEL, "Cancel"), Push(2591, "Help")}};

  // Message dialog: icon, scrolling read-only text, two buttons or the single one.
  {
    DlgControl icon;
    icon.id = 1953;
    icon.kind = "Static";
    icon.style = SS_ICON;
    icon.text = "#613";
    m[216] = DlgTemplate{216, "Vrtadm", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                         {At(Push(IDOK, "OK", true), 70, 112, 56, 14), At(Push(IDCANCEL, "Cancel"), 134, 112, 56, 14),
                          At(Edit(1952, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL), 40, 8, 212, 96),
                          At(icon, 10, 8, 21, 20), Hidden(At(Push(1857, "OK"), 102, 112, 56, 14))},
                         262, 134};
  }

  // Print to file (list windows).
  m[332] = DlgTemplate{
      332, "Print to File", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {Label(1975, "&File name (may contain path)"), Edit(1970), Check(1976, "&Append", true),
       Group(1986, "Print options"), Radio(1987, "Format &print", true), EndGroup(Radio(1988, "Print with &delimiter")),
       Group(1978, "Select a delimiter for print"), Radio(1979, "&Space", true), Radio(1980, "&Tab"),
       Radio(1981, "&New line"), Radio(1982, "&Comma"), Radio(1983, "Se&micolon"), Radio(1984, "&Other"),
       EndGroup(Grouped(Edit(1985))), Push(IDOK, "Print to file", true), Push(IDCANCEL, "Cancel"),
       Push(1971, "&Help")}};

  // Print the properties of one object.
  m[256] = DlgTemplate{256, "Print the properties to:", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       {Label(1963, "Print the properties to:"), Label(1964, "&File name (may contain path)"),
                        Edit(1965), Check(1966, "&Append", true), Push(IDOK, "&Print to file", true),
                        Push(IDCANCEL, "Cancel"), Push(1969, "&Help")}};

  // Delete confirmation.
  {
    DlgControl list;
    list.id = 1947;
    list.kind = "ListBox";
    list.style = LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    m[150] = DlgTemplate{150, "Delete", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                         {Label(1946, ""), list, Hidden(Check(1951, "Di&scard data", true)),
                          Push(IDOK, "&Delete", true), Push(IDCANCEL, "Cancel"), Push(1950, "&Help")}};
  }
  return m;
}

}  // namespace

namespace vrtres {

const DlgTemplate* FindDialog(UINT id) {
  static const std::map<UINT, DlgTemplate> dialogs = Build();
  auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

}  // namespace vrtres
