// ZORRPT: the report program.
#include "reports/zorrpt_program.hpp"

int main(int argc, char** argv) { return zor::station::runProgram(argc, argv, zor::reports::ZORRPT); }
