// Templates and strings of the administrator Properties sheet (304) and
// its six pages (119, 120, 121, 302, 303, 123), and the privilege pages it
// shares in shape with the Add sheet.
#include "kinds/admin/admprivres.h"
#include "kinds/admin/admproppg.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

using namespace vrtres;

namespace admkind {

// The radios stand in the order that kClassSystem 0, kClassNone 1 and kClassSpecific 2 count them;
// moving one would change what those indexes mean.
DlgTemplate PrivilegeClassPage(UINT id, const PrivilegeClassIds& c) {
  return Page(id, {GroupBox(c.box, "Privilege class"), Radio(c.system, "S&ystem", true), Radio(c.none, "Non&e"),
                   Radio(c.specific, "Spe&cific"), Check(c.analyst, "A&nalyst"), Check(c.oper, "&Operator"),
                   Check(c.policy, "&Policy"), Check(c.storage, "S&torage")});
}

// The pools flag changes only the captions; controls, their order and the ids in c are handled
// alike for domains and pools.
DlgTemplate AuthorityPage(UINT id, const AuthorityIds& c, bool pools) {
  return Page(
      id,
      {Radio(c.unrestricted, pools ? "&Unrestricted storage privilege" : "&Unrestricted policy privilege", true),
       Radio(c.restricted, pools ? "&Restricted to authorized storage domains (below)"
                                 : "&Restricted to authorized policy domains (below)"),
       GroupLabel(c.allLabel, pools ? "All st&orage pools" : "All p&olicy domains"), List(c.all), Push(c.add, "A&dd"),
       GroupLabel(c.authLabel, pools ? "Authori&zed storage pools" : "Authori&zed policy domains"), List(c.auth),
       Push(c.del, "Dele&te")});
}

void RegisterAdminPropResources() {
  using namespace ids;
  // The print dialog appends 501 to the administrator's name, hence its leading blank: ADM1 gives
  // "ADM1 - Print to File". It also prints 104 as the label of the name.
  RegisterStrings({{223, "General (1 of 2)"},
                   {224, "General (2 of 2)"},
                   {225, "Privilege"},
                   {226, "Password"},
                   {227, "Privilege - Domains"},
                   {228, "Privilege - Pools"},
                   {104, "Administrator name"},
                   {501, " - Print to File"}});
  // The pages are listed in the sheet's index order 0 to 5, which is not the order of their ids:
  // 302 and 303 stand between 121 and 123.
  AfxRegisterDialogTemplate(
      WithPages(PropertiesSheet(kPropDlg, "Administrator - Properties", kPropTab, kPropApply, kPropReset, kPropPrint,
                                kPropHelp),
                {kPg1, kPg2, kPg3, kPg4, kPg5, kPg6}));
  // PrintProp reads the contact label back from this page, so new wording here changes the printed
  // file too.
  AfxRegisterDialogTemplate(Page(
      kPg1, {GroupLabel(1144, "Administrator &name"), ReadOnly(kPg1Name),
             GroupLabel(kPg1ContactLabel, "&Contact information"), Edit(kPg1Contact), Check(kPg1Locked, "Loc&ked")}));
  // PrintProp looks up labels 1150 to 1154 by number; renumbering one here without changing it
  // there would print an empty label.
  AfxRegisterDialogTemplate(Page(
      kPg2,
      {GroupLabel(1150, "Last access"), ReadOnly(kPg2LastAccess), GroupLabel(1151, "Days since last access"),
       ReadOnly(kPg2Days), GroupLabel(1152, "Registered on"), ReadOnly(kPg2RegOn), GroupLabel(1153, "Registered by"),
       ReadOnly(kPg2RegBy), GroupLabel(1154, "Days since password set"), ReadOnly(kPg2PwDays)}));
  // The ids are matched by position, with None before Specific, while kPg3Ids has Specific before
  // None; neither list can be copied over the other. The caption of box 1167 is also the printed
  // heading.
  AfxRegisterDialogTemplate(PrivilegeClassPage(
      kPg3, {1167, kPg3System, kPg3None, kPg3Specific, kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}));
  // Offset 0 builds page 4 with ids 1168 to 1175, offset 8 builds page 5 with 1176 to 1183. These
  // have to match kPropPg4Ids and kPropPg5Ids, by which the pages find their controls, though
  // those lists put Add after the authorized list.
  for (int o : {0, kPg5Offset}) {
    AfxRegisterDialogTemplate(AuthorityPage(o == 0 ? kPg4 : kPg5,
                                            {kPg4Unrestricted + o, kPg4Restricted + o, kPg4AllLabel + o, kPg4All + o,
                                             kPg4Add + o, kPg4AuthLabel + o, kPg4Auth + o, kPg4Delete + o},
                                            o != 0));
  }
  AfxRegisterDialogTemplate(
      Page(kPg6, {GroupBox(1189, "Administrator password"), GroupLabel(1184, "Last password update"),
                  ReadOnly(kPg6LastUpdate), GroupLabel(kPg6NewLabel, "&New password"), Password(kPg6New),
                  GroupLabel(kPg6ReLabel, "Reen&ter new password"), Password(kPg6Reenter)}));
}

}  // namespace admkind
