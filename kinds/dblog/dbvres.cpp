// Resources of the database volumes and recovery log volumes windows: their
// menus and accelerators (136, 139), strings and the row icons by the
// number of copies of a set.
#include <string>

#include "kinds/dblog/dbext.h"
#include "kinds/dblog/dbvadd.h"
#include "kinds/dblog/dbvprop.h"
#include "kinds/dblog/dbvview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;

// 61465 to 61470 and 61472 to 61477 are the column titles of the two lists, in the column order of
// kDBVColumns and kDBRVColumns. The other numbers are named by the kinds, the twins and the
// properties code, so a number changed here must change there too.
const StringEntry kDBVStrings[] = {
    {116, " - Properties"},
    {188, "Database - Add Volume"},
    {190, "Recovery Log  - Add Volume"},
    {192, "Database - Add Mirrored Volume"},
    {193, "Recovery Log  - Add Mirrored Volume"},
    {501, " - Print to File"},
    {517, "Database - Print  to  File"},
    {518, "Recovery Log-Print  to File"},
    {61464, "Database Volumes"},
    {61465, "Volume Set  1"},
    {61466, "Volume Set  1 Status"},
    {61467, "Volume Set 2"},
    {61468, "Volume Set 2 Status"},
    {61469, "Volume Set 3"},
    {61470, "Volume Set 3 Status"},
    {61471, "Recovery Log Volumes"},
    {61472, "Volume Set  1"},
    {61473, "Volume Set  1 Status"},
    {61474, "Volume Set  2"},
    {61475, "Volume Set  2 Status"},
    {61476, "Volume Set  3"},
    {61477, "Volume Set 3 Status"},
};

// The command numbers must agree with kDBVCommands, kDBVSorts and DBVTwin, which give them their
// effect. The first six View items are the sort commands of the six columns, in column order.
MenuTemplate DBVMenu() {
  return MenuTemplate{
      136,
      {FileMenu({Item(32801, "&Open as Properties...", true), Item(33218, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(33159, "&Add Volume ...\tCtrl+A"), Separator(),
                 Popup("&Delete", {Item(33060, "Volume &1... ", true), Item(33064, "Volume &2...", true),
                                   Item(33068, "Volume &3...", true), Item(33071, "&All select volumes...", true)})},
                33147, 33148),
       ViewMenu({Item(32833, "Volume &1"), Item(32836, "&Volume 1 Status"), Item(32840, "Volume &2"),
                 Item(32845, "Volume 2  &Status"), Item(32848, "Volume &3"), Item(32852, "Vo&lume 3 Status")},
                {Item(33058, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(33180, 33181)}};
}

// The recovery log has its own numbers except for 33147 and 33148, which both lists use for
// selecting and deselecting all. 33118 stands between lower numbers because the items follow the
// columns, as in kDBRVSorts.
MenuTemplate DBRVMenu() {
  return MenuTemplate{
      139,
      {FileMenu({Item(32855, "&Open as Properties...", true), Item(33217, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(32869, "&Add Volume ...\tCtrl+A"),
                 Popup("&Delete", {Item(33061, "Volume &1... ", true), Item(33065, "Volume &2...", true),
                                   Item(33069, "Volume &3... ", true), Item(33072, "&All selected volumes...", true)})},
                33147, 33148),
       ViewMenu({Item(32880, "Volume &1"), Item(32884, "&Volume 1 Status"), Item(32887, "Volume &2"),
                 Item(32890, "Volume 2  &Status"), Item(33118, "Volume &3"), Item(32899, "Vo&lume 3 Status")},
                {Item(33057, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(33210, 33211)}};
}

// The id is that of the menu the keys belong to. The three commands are all WORDs, so a swapped
// pair would compile and put a key on the wrong command. With FVIRTKEY the letters are key codes,
// so Caps Lock makes no difference.
AccelTable Accels(UINT id, WORD add, WORD print, WORD refresh) {
  const BYTE V = FVIRTKEY;
  return AccelTable{id,
                    {{V | FCONTROL, 'A', add},
                     {V | FCONTROL, 'P', print},
                     {V | FCONTROL, 'S', 33147},
                     {V | FCONTROL, 'D', 33148},
                     {V, VK_F5, refresh}}};
}

// A stack of one, two or three disks, the recovery log's with lines.
std::string SetSvg(int copies, bool log) {
  std::string s = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)";
  const char* fill = log ? "#8a5a2f" : "#2f5d8a";
  // SVG paints later shapes over earlier ones, so the rear disk is drawn first. Three copies give
  // corners at 14, 9 and 4; the rear one ends at 14 + 18 = 32, the edge of the image, which leaves
  // no room for a fourth at this step.
  for (int i = copies - 1; i >= 0; --i) {
    const int x = 4 + 5 * i, y = 4 + 5 * i;
    s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" width=\"18\" height=\"18\" rx=\"2\" fill=\"" + fill + "\" stroke=\"#fff\"/>";
    if (log) {
      s += "<line x1=\"" + std::to_string(x + 4) + "\" y1=\"" + std::to_string(y + 7) + "\" x2=\"" +
           std::to_string(x + 14) + "\" y2=\"" + std::to_string(y + 7) + "\" stroke=\"#fff\"/>";
    }
  }
  return s + "</svg>";
}

}  // namespace

// Registers what the two kinds refer to by number; RegisterDBVKinds calls it before it registers
// their classes.
void RegisterDBVResources() {
  RegisterStrings(kDBVStrings);
  AfxRegisterMenuTemplate(DBVMenu());
  AfxRegisterMenuTemplate(DBRVMenu());
  AfxRegisterAccelTable(Accels(136, 33159, 33218, 33058));
  AfxRegisterAccelTable(Accels(139, 32869, 33217, 33057));
  dbvadd::RegisterAddTemplates();
  dbvprop::RegisterPropTemplates();
  // The add dialog opens the extend dialog next.
  dblog::RegisterExtRdcTemplates();
  // The number of copies less one is the index into the twin's icons, as in IconFor: two database
  // copies use icon 621.
  for (int copies = 1; copies <= 3; ++copies) {
    AfxRegisterImage(vrt::dbv::DBVTwin().icons[copies - 1], 32, 32, SetSvg(copies, false));
    AfxRegisterImage(vrt::dbv::DBRVTwin().icons[copies - 1], 32, 32, SetSvg(copies, true));
  }
}
