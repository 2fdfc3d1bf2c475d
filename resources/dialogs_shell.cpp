// Dialog templates of the client shell: the product-information dialog.
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

DlgControl Text(const char* text, int x, int y, int cx, int cy = 8) {
  DlgControl c = DlgControl::Make(IDC_STATIC, "Static", SS_NOPREFIX, text);
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  return c;
}

DlgTemplate AboutTemplate() {
  DlgTemplate t;
  t.id = 100;
  t.caption = "Vorn Product Information";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 280;
  t.cy = 176;
  DlgControl icon = DlgControl::Make(IDC_STATIC, "Static", SS_ICON, "#128");
  icon.x = 14;
  icon.y = 14;
  icon.cx = 21;
  icon.cy = 20;
  DlgControl ok = DlgControl::Make(IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, "&OK", true);
  ok.x = 222;
  ok.y = 154;
  ok.cx = 50;
  ok.cy = 14;
  DlgControl frame = DlgControl::Make(IDC_STATIC, "Button", BS_GROUPBOX, "");
  frame.x = 6;
  frame.y = 4;
  frame.cx = 268;
  frame.cy = 144;
  t.controls = {
      icon,
      Text("Version 2, Release 1, Level 0.6 (Fix level 0106)", 44, 14, 220),
      Text("Licensed Material - Property of Ostrane", 44, 26, 220),
      ok,
      Text("Vorn\u2122 Storage Manager - System Administrator", 44, 44, 220),
      Text("(C) Copyright Ostrane 1994, 1997. All rights reserved.", 14, 62, 250),
      Text("Restricted Rights for Government Users: use, duplication or", 14, 80, 250),
      Text("disclosure is restricted by the written agreement with", 14, 90, 250),
      Text("Ostrane.", 14, 100, 250),
      Text("Ostrane is a trademark of Ostrane in some countries,", 14, 118, 250),
      Text("or both.", 14, 128, 250),
      frame,
  };
  return t;
}

}  // namespace

void RegisterShellResources() { AfxRegisterDialogTemplate(AboutTemplate()); }
