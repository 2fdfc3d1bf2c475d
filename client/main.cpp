// The administrator client program.
#include "client/vrtapp.h"
#include "kinds/admin/admkind.h"
#include "kinds/dblog/dblogprop.h"
#include "kinds/node/fsview.h"
#include "kinds/node/nodeview.h"
#include "kinds/policy/pdview.h"
#include "kinds/sched/csched.h"
#include "kinds/server/srvprop.h"
#include "kinds/server/srvkinds.h"

CVrtApp theApp;

int main(int argc, char** argv) {
  // The object kinds built so far take their slots before start-up.
  RegisterAdminKind();
  RegisterNodeKind();
  RegisterFSKind();
  RegisterPDKind();
  RegisterDBLogKind();
  RegisterSrvPropKind();
  RegisterCSchedKind();
  RegisterServerKinds();
  return AfxWinMain(argc, argv);
}
