// Templates and strings of the Add Administrator sheet (320) and its five
// pages (124, 126, 127, 129, 321).
#include "kinds/admin/admadd.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

using namespace admadd::ids;

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text, true); }
DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) {
  return DlgControl::Make(id, "Edit", style | WS_BORDER | WS_TABSTOP, "");
}
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}
DlgControl Check(int id, const char* text) {
  return DlgControl::Make(id, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, text, true);
}
DlgControl Radio(int id, const char* text, bool first) {
  return DlgControl::Make(id, "Button", BS_AUTORADIOBUTTON | (first ? WS_TABSTOP : 0), text, first);
}
DlgControl List(int id) {
  return DlgControl::Make(id, "ListBox", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "");
}
DlgTemplate Page(UINT id, std::vector<DlgControl> controls) {
  return DlgTemplate{id, "", WS_CHILD, std::move(controls)};
}

DlgTemplate AuthPage(UINT id, const AuthIds& c, const char* unrestricted, const char* restricted, const char* all,
                     const char* authorized) {
  return Page(id, {Radio(c.unrestricted, unrestricted, true), Radio(c.restricted, restricted, false),
                   Label(c.allLabel, all), List(c.all), Push(c.add, "A&dd"), Label(c.authLabel, authorized),
                   List(c.auth), Push(c.del, "Dele&te")});
}

}  // namespace

void RegisterAdmAddResources() {
  // The tab labels 225 to 228 are the Properties sheet's.
  AfxRegisterString(524, "General");
  AfxRegisterDialogTemplate(DlgTemplate{
      kAddDlg, "Administrator - Add", WS_POPUP | WS_CAPTION | WS_SYSMENU,
      {DlgControl::Make(kAddTab, WC_TABCONTROL, WS_TABSTOP, ""), Push(kAddOk, "&Add", true),
       Push(kAddCancel, "Cancel"), Push(kAddHelp, "&Help")}});
  AfxRegisterDialogTemplate(Page(kPg1, {Label(IDC_STATIC, "Admi&nistrator name"), Edit(kPg1Name),
                                        Label(IDC_STATIC, "&Contact information"), Edit(kPg1Contact)}));
  AfxRegisterDialogTemplate(Page(kPg3, {DlgControl::Make(IDC_STATIC, "Button", BS_GROUPBOX, "Privilege class"),
                                        Radio(kPg3System, "S&ystem", true), Radio(kPg3None, "Non&e", false),
                                        Radio(kPg3Specific, "Spe&cific", false), Check(kPg3Analyst, "A&nalyst"),
                                        Check(kPg3Operator, "&Operator"), Check(kPg3Policy, "&Policy"),
                                        Check(kPg3Storage, "S&torage")}));
  AfxRegisterDialogTemplate(AuthPage(kPg4, kPg4Ids, "&Unrestricted policy privilege",
                                     "&Restricted to authorized policy domains (below)", "All p&olicy domains",
                                     "Authori&zed policy domains"));
  AfxRegisterDialogTemplate(AuthPage(kPg5, kPg5Ids, "&Unrestricted storage privilege",
                                     "&Restricted to authorized storage domains (below)", "All st&orage pools",
                                     "Authori&zed storage pools"));
  AfxRegisterDialogTemplate(Page(kPg6, {Label(IDC_STATIC, "&Password"),
                                        Edit(kPg6Password, ES_AUTOHSCROLL | ES_PASSWORD),
                                        Label(IDC_STATIC, "&Reenter new password"),
                                        Edit(kPg6Reenter, ES_AUTOHSCROLL | ES_PASSWORD)}));
}
