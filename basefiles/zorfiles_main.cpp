// ZORFILES: the base-files maintenance program.
#include "basefiles/basemenu.hpp"
#include "station/program_start.hpp"

int main(int argc, char** argv) { return zor::station::runZORFILES(argc, argv, zor::basefiles::BASEMENU); }
