// The administrator client program.
#include "client/vrtapp.h"
#include "kinds/admin/admkind.h"
#include "kinds/dblog/dblogprop.h"
#include "kinds/dblog/dbvview.h"
#include "kinds/node/fsview.h"
#include "kinds/node/nodeview.h"
#include "kinds/policy/cgview.h"
#include "kinds/policy/pdview.h"
#include "kinds/policy/mcview.h"
#include "kinds/policy/psview.h"
#include "kinds/pool/spview.h"
#include "kinds/sched/schedview.h"
#include "kinds/sched/csched.h"
#include "kinds/server/srvprop.h"
#include "kinds/server/srvkinds.h"
#include "kinds/pool/spvview.h"

CVrtApp theApp;

int main(int argc, char** argv) {
  // The object kinds built so far take their slots before start-up.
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
  return AfxWinMain(argc, argv);
}
