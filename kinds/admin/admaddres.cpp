// Templates and strings of the Add Administrator sheet (320) and its five
// pages (124, 126, 127, 129, 321).
#include "kinds/admin/admadd.h"
#include "kinds/admin/admprivres.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

using namespace vrtres;

namespace {

// The order changes on the way: add moves up between all and authLabel. Page 4 therefore passes
// 1089, 1090, 1091, 1092, 1095, 1093, 1094, 1096. The members of AuthIds are all plain ints, so a
// swapped pair would still compile and only show as wrong controls on the page.
admkind::AuthorityIds AuthorityOf(const admadd::ids::AuthIds& c) {
  return {c.unrestricted, c.restricted, c.allLabel, c.all, c.add, c.authLabel, c.auth, c.del};
}

}  // namespace

void RegisterAdmAddResources() {
  using namespace admadd::ids;
  // The tab labels 225 to 228 are the Properties sheet's.
  RegisterStrings({{524, "General"}});
  AfxRegisterDialogTemplate(
      WithPages(Sheet(kAddDlg, "Administrator - Add", kAddTab,
                      {Push(kAddOk, "&Add", true), Push(kAddCancel, "Cancel"), Push(kAddHelp, "&Help")}),
                {kPg1, kPg3, kPg4, kPg5, kPg6}));
  AfxRegisterDialogTemplate(Page(kPg1, {GroupLabel(IDC_STATIC, "Admi&nistrator name"), Edit(kPg1Name),
                                        GroupLabel(IDC_STATIC, "&Contact information"), Edit(kPg1Contact)}));
  // The ids go by position, and the radios stand in the order System, None, Specific, the same as
  // kClassSystem 0, kClassNone 1 and kClassSpecific 2. Changing one order without the other would
  // make a radio choose another class.
  AfxRegisterDialogTemplate(admkind::PrivilegeClassPage(
      kPg3, {IDC_STATIC, kPg3System, kPg3None, kPg3Specific, kPg3Analyst, kPg3Operator, kPg3Policy, kPg3Storage}));
  AfxRegisterDialogTemplate(admkind::AuthorityPage(kPg4, AuthorityOf(kPg4Ids), false));
  AfxRegisterDialogTemplate(admkind::AuthorityPage(kPg5, AuthorityOf(kPg5Ids), true));
  AfxRegisterDialogTemplate(Page(kPg6, {GroupLabel(IDC_STATIC, "&Password"), Password(kPg6Password),
                                        GroupLabel(IDC_STATIC, "&Reenter new password"), Password(kPg6Reenter)}));
}
