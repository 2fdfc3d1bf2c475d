// Dialog templates of the client shell: the product-information dialog.
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

namespace {

using namespace vrtres;

// Lays out one fixed-size dialog, template 100, and registers it. Unlike templates whose controls
// carry no position, here each control gets a place and size in dialog units through At, and Sized
// fixes the frame. Text lines default to a height of 8 and use SS_NOPREFIX, so an ampersand would
// be shown instead of underlining the next letter.
DlgControl Text(const char* text, int x, int y, int cx, int cy = 8) {
  return At(DlgControl::Make(IDC_STATIC, "Static", SS_NOPREFIX, text), x, y, cx, cy);
}

DlgTemplate AboutTemplate() {
  // Keep the numbers in step when moving anything: the group box ends at 4 + 144 = 148, above the
  // button at 154, and the button ends at 222 + 50 = 272 and 154 + 14 = 168, leaving 8 units to
  // the right and bottom edges.
  return Sized(ModalDialog(100, "Vorn Product Information",
                           {
                               At(Icon(IDC_STATIC, "#128"), 14, 14, 21, 20),
                               Text("Version 2, Release 1, Level 0.6 (Fix level 0106)", 44, 14, 220),
                               Text("Licensed Material - Property of Ostrane", 44, 26, 220),
                               At(Grouped(Push(IDOK, "&OK", true)), 222, 154, 50, 14),
                               // 99: the trade mark sign in the client's character set
                               Text("Vorn\x99 Storage Manager - System Administrator", 44, 44, 220),
                               Text("(C) Copyright Ostrane 1994, 1997. All rights reserved.", 14, 62, 250),
                               Text("Restricted Rights for Government Users: use, duplication or", 14, 80, 250),
                               Text("disclosure is restricted by the written agreement with", 14, 90, 250),
                               Text("Ostrane.", 14, 100, 250),
                               Text("Ostrane is a trademark of Ostrane in some countries,", 14, 118, 250),
                               Text("or both.", 14, 128, 250),
                               At(GroupBox(IDC_STATIC, ""), 6, 4, 268, 144),
                           }),
               280, 176);
}

}  // namespace

void RegisterShellResources() { AfxRegisterDialogTemplate(AboutTemplate()); }
