// The administrator client program.
#include "client/vrtapp.h"
#include "kinds/allkinds.h"

CVrtApp theApp;

int main(int argc, char** argv) {
  // The object kinds built so far take their slots before start-up.
  RegisterAllKinds();
  return AfxWinMain(argc, argv);
}
