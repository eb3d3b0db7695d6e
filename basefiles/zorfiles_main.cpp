// ZORFILES: the base-files maintenance program.
#include "basefiles/zorfiles_program.hpp"

int main(int argc, char** argv) { return zor::station::runProgram(argc, argv, zor::basefiles::ZORFILES); }
