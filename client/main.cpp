// The administrator client program.
#include "client/vrtapp.h"

CVrtApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
