// The administrator client program.
#include "client/conv.h"
#include "client/vrtapp.h"
#include "kinds/allkinds.h"

CVrtApp theApp;

int main(int argc, char** argv) {
  // The object kinds built so far take their slots before start-up.
  RegisterAllKinds();
  // The toolkit reads the arguments, and speaks, through the gate.
  AfxSetToolkitGate({&vrt::ToolkitArguments, &vrt::ToolkitMessage});
  return AfxWinMain(argc, argv);
}
