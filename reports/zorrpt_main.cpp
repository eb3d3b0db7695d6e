// ZORRPT: the report program.
#include "reports/report_menu.hpp"
#include "station/program_start.hpp"

int main(int argc, char** argv) {
    return zor::station::runZORRPT(argc, argv, [](zor::station::Station& st) { zor::reports::REPORTMENU(st); });
}
