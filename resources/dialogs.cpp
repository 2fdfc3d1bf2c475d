// Dialog templates of the client core. Controls without a position are laid
// out by the window layer.
#include <map>

#include "platform/restypes.h"
#include "resources/dlgbuild.h"

namespace {

using namespace vrtres;

std::map<UINT, DlgTemplate> Build() {
  std::map<UINT, DlgTemplate> m;

  // Logon.
  m[101] = ModalDialog(101, "Vorn Administration - Logon",
                       {Label(3203, "&Administrator name"), Edit(3200), Label(3204, "&Password"), Password(3201),
                        Push(IDOK, "&Logon", true), Push(IDCANCEL, "Cancel"), Push(3202, "Help")});

  // Change password.
  m[750] =
      ModalDialog(750, "Vorn Administration - Change Password",
                  {Label(2583, "&Administrator name"), ReadOnly(2584), Label(2585, "&Current Password"), Password(2586),
                   Label(2587, "&New Password"), Password(2588), Label(2589, "&Reenter new password"), Password(2590),
                   Push(4084, "C&hange", true), Push(IDCANCEL, "Cancel"), Push(2591, "Help")});

  // Message dialog: icon, scrolling read-only text, two buttons or the single one.
  // The two are as wide as their longest caption, "&Cancel all sessions".
  m[216] =
      Sized(ModalDialog(216, "Vrtadm",
                        {At(Push(IDOK, "OK", true), 43, 112, 84, 14), At(Push(IDCANCEL, "Cancel"), 135, 112, 84, 14),
                         At(Edit(1952, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL), 40, 8, 212, 96),
                         At(Icon(1953, "#613"), 10, 8, 21, 20), Hidden(At(Push(1857, "OK"), 102, 112, 56, 14))}),
            262, 134);

  // Print to file (list windows).
  m[332] = ModalDialog(
      332, "Print to File",
      {Label(1975, "&File name (may contain path)"), Edit(1970), Check(1976, "&Append"),
       Grouped(GroupBox(1986, "Print options")), Radio(1987, "Format &print", true),
       EndGroup(Radio(1988, "Print with &delimiter")), Grouped(GroupBox(1978, "Select a delimiter for print")),
       Radio(1979, "&Space", true), Radio(1980, "&Tab"), Radio(1981, "&New line"), Radio(1982, "&Comma"),
       Radio(1983, "Se&micolon"), Radio(1984, "&Other"), EndGroup(Grouped(Edit(1985))),
       Push(IDOK, "Print to file", true), Push(IDCANCEL, "Cancel"), Push(1971, "&Help")});

  // Print the properties of one object.
  m[256] = ModalDialog(
      256, "Print the properties to:",
      {Label(1963, "Print the properties to:"), Label(1964, "&File name (may contain path)"), Edit(1965),
       Check(1966, "&Append"), Push(IDOK, "&Print to file", true), Push(IDCANCEL, "Cancel"), Push(1969, "&Help")});

  // Waiting for the server (platform/waitbox.h, kServerWaitTemplate).
  m[9700] = ModalDialog(9700, "Vorn Administration",
                        {Label(9701, "Waiting for the server to answer..."), Push(IDCANCEL, "Cancel", true)});

  // More Windows... of the Window menu (platform/mdi.h, kSelectWindowTemplate):
  // every window of the main window, in the order they were opened.
  m[9710] = Sized(
      ModalDialog(9710, "Select Window",
                  {At(Label(IDC_STATIC, "&Select Window:"), 7, 7, 220, 8),
                   At(DlgControl::Make(9711, "ListBox", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, ""), 7, 18,
                      220, 100),
                   At(Push(IDOK, "OK", true), 120, 124, 50, 14), At(Push(IDCANCEL, "Cancel"), 177, 124, 50, 14)}),
      234, 145);

  // Delete confirmation: Enter cancels, deleting takes the Delete button.
  // The names scroll sideways, as far as the widest.
  m[150] = ModalDialog(150, "Delete",
                       {Label(1946, ""), List(1947, LBS_MULTIPLESEL | WS_HSCROLL), Hidden(Check(1951, "Di&scard data")),
                        Push(IDOK, "&Delete"), Push(IDCANCEL, "Cancel", true), Push(1950, "&Help")});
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
