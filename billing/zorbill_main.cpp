// ZORBILL: the freight-bill program.
#include "billing/billing_files.hpp"
#include "billing/billmenu.hpp"
#include "station/program_start.hpp"

// Hands the program's name, description, files and menu to runProgram, whose result becomes the
// exit code; main does nothing else itself.
int main(int argc, char** argv) {
    return zor::station::runProgram(
        argc, argv,
        {"ZORBILL",
         "Enters the freight bills of the trucking office, rates them, bills the orders ready\n"
         "to bill and records their payments.",
         zor::billing::ZORBILL_FILES, zor::billing::BILLMENU});
}
