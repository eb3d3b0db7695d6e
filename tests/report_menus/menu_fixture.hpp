#pragma once
// The report program's menus on a headless station over a data directory with every file:
// the report run is made from the directory's zor.toml, and the menus run over item tables
// whose report procedures note what they were called with.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/date_menu.hpp"
#include "reports/report_menu.hpp"
#include "services/values/dates.hpp"
#include "support/station_fixture.hpp"
#include "support/temp_dir.hpp"

namespace zor::testing {

// One call of a report procedure: which item, and the report settings it saw.
struct ReportCall {
    std::string menu;  // "REPORTMENU" or "DATEMENU"
    int choice = 0;
    reports::ReportSettings settings;
};

inline std::vector<ReportCall>& reportCalls() {
    static std::vector<ReportCall> calls;
    return calls;
}

template <int Choice>
void noteReportMenuCall(station::Station&, reports::ReportEnv& env) {
    reportCalls().push_back({"REPORTMENU", Choice, env.settings});
}
template <int Choice>
void noteDateMenuCall(station::Station&, reports::ReportEnv& env) {
    reportCalls().push_back({"DATEMENU", Choice, env.settings});
}

// The items that open the date menu; the others of choices 1 to 18 are reports.
inline bool opensDateMenu(int choice) {
    for (int c : {2, 4, 5, 7, 8, 10, 13, 18})
        if (c == choice) return true;
    return false;
}

inline std::vector<reports::DateMenuItem> notingDateMenu() {
    static constexpr reports::ReportProc noters[] = {noteDateMenuCall<1>, noteDateMenuCall<2>, noteDateMenuCall<3>,
                                                     noteDateMenuCall<4>, noteDateMenuCall<5>, noteDateMenuCall<6>,
                                                     noteDateMenuCall<7>, noteDateMenuCall<8>};
    std::vector<reports::DateMenuItem> items(reports::DATEMENU_ITEMS.begin(), reports::DATEMENU_ITEMS.end());
    for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].procedure = noters[i];
    return items;
}

inline void notingDateMenuProc(station::Station& st, reports::ReportEnv& env) {
    reports::DATEMENU(st, env, notingDateMenu());
}

// The real tables with every report noting its call instead of printing; the port window
// and the report writer stay.
inline std::vector<reports::ReportMenuItem> notingReportMenu() {
    static constexpr reports::ReportProc noters[] = {
        noteReportMenuCall<1>,  noteReportMenuCall<2>,  noteReportMenuCall<3>,  noteReportMenuCall<4>,
        noteReportMenuCall<5>,  noteReportMenuCall<6>,  noteReportMenuCall<7>,  noteReportMenuCall<8>,
        noteReportMenuCall<9>,  noteReportMenuCall<10>, noteReportMenuCall<11>, noteReportMenuCall<12>,
        noteReportMenuCall<13>, noteReportMenuCall<14>, noteReportMenuCall<15>, noteReportMenuCall<16>,
        noteReportMenuCall<17>, noteReportMenuCall<18>};
    std::vector<reports::ReportMenuItem> items(reports::REPORTMENU_ITEMS.begin(), reports::REPORTMENU_ITEMS.end());
    for (int choice = 1; choice <= 18; ++choice)
        items[static_cast<std::size_t>(choice - 1)].procedure =
            opensDateMenu(choice) ? notingDateMenuProc : noters[choice - 1];
    return items;
}

// Today is fixed, so that two-digit years typed on the date menu have a known century.
inline std::int32_t fixedToday() { return *dates::dayNumber(2026, 6, 1); }

class ReportMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        reportCalls().clear();
        dates::setTodaySource(fixedToday);
        freshScreen();
    }
    void TearDown() override { dates::setTodaySource({}); }

    void writeSettings(const std::string& toml) { writeFile(dir.path() / "zor.toml", toml); }

    // The report run from the settings written so far.
    reports::ReportEnv& env() {
        if (!run) run.emplace(st);
        return run->env;
    }
    reports::ReportSettings& g() { return env().settings; }

    void reportMenu() {
        const auto items = notingReportMenu();
        reports::REPORTMENU(st, env(), items);
    }
    void dateMenu() {
        const auto items = notingDateMenu();
        reports::DATEMENU(st, env(), items);
    }

    // A new display and keyboard for the station, as a program that has just started has:
    // what each case of a table runs on (the screen keeps the last key across windows).
    void freshScreen() {
        run.reset();
        display_.reset();
        keyboard_ = std::make_unique<screen::Headless>();
        display_ = std::make_unique<screen::Screen>(*keyboard_);
        st.scr = display_.get();
    }
    screen::Headless& keys() { return *keyboard_; }
    screen::Screen& display() { return *display_; }

    DataDir dir;
    HeadlessStation station{dir};
    station::Station& st = station.st;
    std::optional<reports::ReportRun> run;

private:
    std::unique_ptr<screen::Headless> keyboard_;
    std::unique_ptr<screen::Screen> display_;

protected:
};

}  // namespace zor::testing
