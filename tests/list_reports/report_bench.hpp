#pragma once
// A station on a fresh data directory with every file empty (the test support's), with the report
// settings, printer and scripted keyboard of the frame tests: LPT1 is the file lpt1.txt.
// Today is fixed, so the page headers print a known date.
#include <gtest/gtest.h>

#include <string>

#include "reports/frame_fixture.hpp"
#include "services/files/data_file.hpp"
#include "services/values/dates.hpp"
#include "station/station.hpp"
#include "support/station_fixture.hpp"

namespace zor::testing {

class ReportBench : public FrameBench {
public:
    ReportBench() {
        dates::setTodaySource([] { return *dates::dayNumber(2026, 3, 5); });
    }
    ~ReportBench() { dates::setTodaySource({}); }

    // Fills the file's buffer through `fill` and adds it.
    template <class Rec, class Fill>
    void add(files::TypedFile<Rec>& file, Fill fill) {
        addRecord(file, [&] { fill(file.rec); });
    }

    // Drivers 1 to count, named "DRIVER 01" ..., added from the last.
    void addDrivers(int count) {
        for (int i = count; i >= 1; --i) {
            const std::string name = std::string(i < 10 ? "DRIVER 0" : "DRIVER ") + std::to_string(i);
            add(st->drivers, [&](data::DriversRecord& r) {
                r.NAME = name;
                r.CITY = "DES MOINES";
                r.STATE = "IA";
                r.PHONE1 = "(515) 555-" + std::to_string(1000 + i);
                r.DRVCODE = static_cast<std::int16_t>(i);
            });
        }
    }

    DataDir dataDir;
    HeadlessStation headless{dataDir};
    station::Station* const st = &headless.st;
};

// The text of an expected output under tests/list_reports/expected.
inline std::string expectedOutput(const std::string& name) {
    auto path = std::filesystem::path(ZOR_SOURCE_DIR) / "tests/list_reports/expected" / name;
    if (!std::filesystem::exists(path)) ADD_FAILURE() << "no expected file " << path;
    return readFile(path);
}

}  // namespace zor::testing
