// Templates and strings of the node Properties sheet (191) with its five
// pages (102, 104, 105, 106, 107) and of the Add Node sheet (196) with its
// three pages (108, 109, 110).
#include "kinds/node/nodeadd.h"
#include "kinds/node/nodeprop.h"
#include "platform/combobox.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text, true); }
DlgControl Edit(int id, DWORD style = ES_AUTOHSCROLL) {
  return DlgControl::Make(id, "Edit", style | WS_BORDER | WS_TABSTOP, "");
}
DlgControl ReadOnly(int id) { return Edit(id, ES_AUTOHSCROLL | ES_READONLY); }
DlgControl Password(int id) { return Edit(id, ES_AUTOHSCROLL | ES_PASSWORD); }
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}
DlgControl Check(int id, const char* text) {
  return DlgControl::Make(id, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, text, true);
}
DlgControl Radio(int id, const char* text, bool first) {
  return DlgControl::Make(id, "Button", BS_AUTORADIOBUTTON | (first ? WS_TABSTOP : 0), text, first);
}
// The last control inside the group box above it.
DlgControl Last(DlgControl c) {
  c.endGroup = true;
  return c;
}
DlgControl Group(int id, const char* text) { return DlgControl::Make(id, "Button", BS_GROUPBOX, text, true); }
DlgControl DomainList(int id) {
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, "");
}
DlgTemplate Page(UINT id, std::vector<DlgControl> controls) {
  return DlgTemplate{id, "", WS_CHILD, std::move(controls)};
}
DlgTemplate Sheet(UINT id, const char* caption, std::vector<DlgControl> controls) {
  return DlgTemplate{id, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, std::move(controls)};
}

const StringEntry kStrings[] = {
    {111, "General (1 of 2)"}, {112, "General (2 of 2)"}, {113, "Password"}, {114, "Filespace"},
    {115, "Accounting"},       {116, " - Properties"},    {119, "General"},  {120, "Password"},
    {121, "Policy Domain Name"}, {501, " - Print to File"}, {573, "Filespace"}, {574, "Node - Add"},
    {61481, "Client determine"}, {61482, "Always"}, {61483, "Never"}, {61484, "Can delete archive"},
    {61485, "Can delete backup data"},
};

void RegisterPropTemplates() {
  using namespace nodeprop::ids;
  AfxRegisterDialogTemplate(Sheet(kPropDlg, "Node - Properties",
                                  {DlgControl::Make(kPropTab, WC_TABCONTROL, WS_TABSTOP, ""),
                                   Push(kPropApply, "&Apply", true), Push(kPropReset, "&Reset"),
                                   Push(kPropPrint, "&Print to File..."), Push(kPropHelp, "&Help")}));
  AfxRegisterDialogTemplate(Page(kPg1, {Label(kPg1NameLabel, "Node name"), ReadOnly(kPg1Name),
                                        Label(kPg1ContactLabel, "&Contact information"), Edit(kPg1Contact),
                                        Label(kPg1DomainLabel, "&Policy domain"), DomainList(kPg1Domain),
                                        Group(kPg1CompGroup, "Compression"), Radio(kPg1Always, "A&lways", true),
                                        Radio(kPg1Never, "Ne&ver", false),
                                        Last(Radio(kPg1Client, "Client &determined", false)), Check(kPg1Locked, "L&ocked")}));
  AfxRegisterDialogTemplate(Page(kPg2, {Label(kPg2PlatformLabel, "Platform"), ReadOnly(kPg2Platform),
                                        Label(kPg2LastAccessLabel, "Last access"), ReadOnly(kPg2LastAccess),
                                        Label(kPg2DaysAccessLabel, "Days since last access"), ReadOnly(kPg2DaysAccess),
                                        Label(kPg2RegOnLabel, "Registered on"), ReadOnly(kPg2RegOn),
                                        Label(kPg2RegByLabel, "Registered by"), ReadOnly(kPg2RegBy),
                                        Label(kPg2DaysPwLabel, "Days since password set"), ReadOnly(kPg2DaysPw)}));
  AfxRegisterDialogTemplate(Page(kPg3, {Group(kPg3Group, "Node password"),
                                        Label(kPg3LastUpdateLabel, "Last password update"), ReadOnly(kPg3LastUpdate),
                                        Label(kPg3NewLabel, "&New password"), Password(kPg3New),
                                        Label(kPg3ReLabel, "Reen&ter new password"), Password(kPg3Reenter)}));
  AfxRegisterDialogTemplate(Page(kPg4, {Group(kPg4Group, "Filespace permissions"),
                                        Check(kPg4Archive, "Ca&n delete archive data"),
                                        Check(kPg4Backup, "Can &delete backup data")}));
  const char* sessionLabels[kPg5Count] = {"Last communication method used",
                                          "Bytes received last session",
                                          "Bytes sent last session",
                                          "Duration of last session",
                                          "Percent idle wait last session",
                                          "Percent communication wait last session",
                                          "Percent media wait last session"};
  std::vector<DlgControl> pg5;
  for (int i = 0; i < kPg5Count; ++i) {
    pg5.push_back(Label(kPg5FirstLabel + i, sessionLabels[i]));
    pg5.push_back(ReadOnly(kPg5FirstValue + i));
  }
  AfxRegisterDialogTemplate(Page(kPg5, std::move(pg5)));
}

void RegisterAddTemplates() {
  using namespace nodeadd::ids;
  AfxRegisterDialogTemplate(Sheet(kAddDlg, "Node - Add",
                                  {DlgControl::Make(kAddTab, WC_TABCONTROL, WS_TABSTOP, ""),
                                   Push(IDOK, "&Add", true), Push(IDCANCEL, "Cancel"), Push(kAddHelp, "&Help")}));
  AfxRegisterDialogTemplate(Page(kPg1, {Label(kPg1NameLabel, "&Node name"), Edit(kPg1Name),
                                        Label(kPg1ContactLabel, "&Contact information"), Edit(kPg1Contact),
                                        Label(kPg1DomainLabel, "&Policy domain"), DomainList(kPg1Domain),
                                        Group(kPg1CompGroup, "Compression"), Radio(kPg1Always, "A&lways", true),
                                        Radio(kPg1Never, "Ne&ver", false),
                                        Radio(kPg1Client, "Client &determined", false)}));
  AfxRegisterDialogTemplate(Page(kPg2, {Group(kPg2Group, "Node password"), Label(kPg2NewLabel, "&New password"),
                                        Password(kPg2New), Label(kPg2ReLabel, "Reen&ter new password"),
                                        Password(kPg2Reenter)}));
  AfxRegisterDialogTemplate(Page(kPg3, {Group(kPg3Group, "Filespace permissions"),
                                        Check(kPg3Archive, "Ca&n delete archive data"),
                                        Check(kPg3Backup, "Can &delete backup data")}));
}

}  // namespace

void RegisterNodePropResources() {
  for (const StringEntry& s : kStrings) AfxRegisterString(s.id, s.text);
  RegisterPropTemplates();
  RegisterAddTemplates();
}
