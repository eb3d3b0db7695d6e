// ZORRPT: the report program.
#include "reports/report_menu.hpp"
#include "shell/program_start.hpp"

int main(int argc, char** argv) {
    return zor::shell::runZORRPT(argc, argv, [](zor::shell::Station& st) { zor::reports::REPORTMENU(st); });
}
