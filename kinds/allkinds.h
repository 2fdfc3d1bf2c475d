// Every object kind of the program takes its slot and registers its
// resources, in the order the program does it at start-up.
#pragma once

#include "kinds/admin/admkind.h"
#include "kinds/dblog/dblogprop.h"
#include "kinds/dblog/dbvview.h"
#include "kinds/node/fsview.h"
#include "kinds/node/nodeview.h"
#include "kinds/policy/cgview.h"
#include "kinds/policy/mcview.h"
#include "kinds/policy/pdview.h"
#include "kinds/policy/psview.h"
#include "kinds/pool/spview.h"
#include "kinds/pool/spvview.h"
#include "kinds/sched/csched.h"
#include "kinds/sched/schedview.h"
#include "kinds/server/srvkinds.h"
#include "kinds/server/srvprop.h"

inline void RegisterAllKinds() {
  RegisterAdminKind();
  RegisterNodeKind();
  RegisterFSKind();
  RegisterPDKind();
  RegisterPSKind();
  RegisterMCKind();
  RegisterACGKind();
  RegisterBCGKind();
  RegisterSPKind();
  RegisterSchedKinds();
  RegisterDBLogKind();
  RegisterDBVKinds();
  RegisterSrvPropKind();
  RegisterCSchedKind();
  RegisterServerKinds();
  RegisterSPVKind();
}
