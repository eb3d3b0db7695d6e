// ZORFILES: the base-files maintenance program.
#include "maint/basemenu.hpp"
#include "shell/program_start.hpp"

int main(int argc, char** argv) { return zor::shell::runZORFILES(argc, argv, zor::maint::BASEMENU); }
