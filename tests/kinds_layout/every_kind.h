// The dialog templates of every object kind and of the shell, registered
// as the windows that use them register them.
#pragma once

#include "client/vrtapp.h"
#include "kinds/admin/admadd.h"
#include "kinds/admin/admexp.h"
#include "kinds/admin/admkind.h"
#include "kinds/dblog/dblogprop.h"
#include "kinds/dblog/dbvview.h"
#include "kinds/node/fsview.h"
#include "kinds/node/nodeexp.h"
#include "kinds/node/nodeprop.h"
#include "kinds/node/nodestg.h"
#include "kinds/node/nodeview.h"
#include "kinds/policy/cgview.h"
#include "kinds/policy/mcview.h"
#include "kinds/policy/pdview.h"
#include "kinds/policy/psview.h"
#include "kinds/pool/spview.h"
#include "kinds/pool/spvview.h"
#include "kinds/sched/csched.h"
#include "kinds/sched/evview.h"
#include "kinds/sched/schedadd.h"
#include "kinds/sched/schedprop.h"
#include "kinds/sched/schedview.h"
#include "kinds/server/srvkinds.h"
#include "kinds/server/srvprop.h"

// Fills the dialog template registry that the layout and mnemonics tests look up by id, so both
// call it before their first lookup. The mnemonics walk skips ids without a template, so a family
// left out here goes unchecked in silence unless a test names one of its ids. Sheets and their
// pages must both be registered, for that test fails on a missing page and on a page no sheet
// holds.
inline void RegisterEveryKind() {
  admkind::RegisterAdminResources();
  RegisterAdmAddResources();
  RegisterAdmExpImpResources();
  RegisterNodeResources();
  RegisterNodePropResources();
  RegisterNodeStgResources();
  RegisterNodeExpImpResources();
  RegisterFSResources();
  RegisterPDResources();
  RegisterPSResources();
  RegisterMCResources();
  RegisterCGResources();
  RegisterSPResources();
  RegisterSPVResources();
  RegisterDBVResources();
  RegisterDBLogKind();
  RegisterSchedResources();
  RegisterSchedPropResources();
  RegisterSchedAddResources();
  RegisterEventResources();
  RegisterCSchedKind();
  RegisterServerResources();
  RegisterSrvPropKind();
  // After this last call the layout test reads the registered ids and appends seven more by hand,
  // 101 and 216 among them.
  RegisterShellResources();
}
