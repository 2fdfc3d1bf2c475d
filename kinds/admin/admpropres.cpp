// Templates and strings of the administrator Properties sheet (304) and
// its six pages (119, 120, 121, 302, 303, 123).
#include "kinds/admin/admproppg.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace admkind {

namespace {

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text, true); }
DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) {
  return DlgControl::Make(id, "Edit", style | WS_BORDER | WS_TABSTOP, "");
}
DlgControl ReadOnly(int id) { return Edit(id, ES_AUTOHSCROLL | ES_READONLY); }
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

void AuthPage(UINT id, int o, const char* unrestricted, const char* restricted, const char* all) {
  using namespace ids;
  AfxRegisterDialogTemplate(Page(id, {Radio(kPg4Unrestricted + o, unrestricted, true),
                                      Radio(kPg4Restricted + o, restricted, false), Label(kPg4AllLabel + o, all),
                                      List(kPg4All + o), Push(kPg4Add + o, "A&dd"),
                                      Label(kPg4AuthLabel + o, o == 0 ? "Authori&zed policy domains"
                                                                      : "Authori&zed storage pools"),
                                      List(kPg4Auth + o), Push(kPg4Delete + o, "Dele&te")}));
}

}  // namespace

void RegisterAdminPropResources() {
  using namespace ids;
  for (auto [sid, text] : {std::pair<UINT, const char*>{223, "General (1 of 2)"}, {224, "General (2 of 2)"},
                           {225, "Privilege"}, {226, "Password"}, {227, "Privilege - Domains"},
                           {228, "Privilege - Pools"},
                           {104, "Administrator name"}, {501, " - Print to File"}}) {
    AfxRegisterString(sid, text);
  }
  AfxRegisterDialogTemplate(DlgTemplate{
      kPropDlg, "Administrator - Properties", WS_POPUP | WS_CAPTION | WS_SYSMENU,
      {DlgControl::Make(kPropTab, WC_TABCONTROL, WS_TABSTOP, ""), Push(kPropApply, "&Apply", true),
       Push(kPropReset, "&Reset"), Push(kPropPrint, "&Print to File..."), Push(kPropHelp, "&Help")}});
  AfxRegisterDialogTemplate(Page(kPg1, {Label(1144, "Administrator &name"), ReadOnly(kPg1Name),
                                        Label(kPg1ContactLabel, "&Contact information"), Edit(kPg1Contact),
                                        Check(kPg1Locked, "Loc&ked")}));
  AfxRegisterDialogTemplate(Page(kPg2, {Label(1150, "Last access"), ReadOnly(kPg2LastAccess),
                                        Label(1151, "Days since last access"), ReadOnly(kPg2Days),
                                        Label(1152, "Registered on"), ReadOnly(kPg2RegOn),
                                        Label(1153, "Registered by"), ReadOnly(kPg2RegBy),
                                        Label(1154, "Days since password set"), ReadOnly(kPg2PwDays)}));
  AfxRegisterDialogTemplate(Page(kPg3, {DlgControl::Make(1167, "Button", BS_GROUPBOX, "Privilege class"),
                                        Radio(kPg3System, "S&ystem", true), Radio(kPg3None, "Non&e", false),
                                        Radio(kPg3Specific, "Spe&cific", false), Check(kPg3Analyst, "A&nalyst"),
                                        Check(kPg3Operator, "&Operator"), Check(kPg3Policy, "&Policy"),
                                        Check(kPg3Storage, "S&torage")}));
  AuthPage(kPg4, 0, "&Unrestricted policy privilege", "&Restricted to authorized policy domains (below)",
           "All p&olicy domains");
  AuthPage(kPg5, kPg5Offset, "&Unrestricted storage privilege",
           "&Restricted to authorized storage domains (below)", "All st&orage pools");
  AfxRegisterDialogTemplate(Page(kPg6, {DlgControl::Make(1189, "Button", BS_GROUPBOX, "Administrator password"),
                                        Label(1184, "Last password update"), ReadOnly(kPg6LastUpdate),
                                        Label(kPg6NewLabel, "&New password"), Edit(kPg6New, ES_AUTOHSCROLL | ES_PASSWORD),
                                        Label(kPg6ReLabel, "Reen&ter new password"),
                                        Edit(kPg6Reenter, ES_AUTOHSCROLL | ES_PASSWORD)}));
}

}  // namespace admkind
