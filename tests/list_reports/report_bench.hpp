#pragma once
// A station on a fresh data directory whose base files are created empty, with the report
// settings, printer and scripted keyboard of the frame tests: LPT1 is the file lpt1.txt.
// Today is fixed, so the page headers print a known date.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reports/frame_fixture.hpp"
#include "services/files/data_file.hpp"
#include "services/values/dates.hpp"
#include "station/station.hpp"

namespace zor::testing {

class ReportBench : public FrameBench {
public:
    static constexpr const char* TEST_PASSWORD = "SECRET7";

    ReportBench() : files(dir.path(), TEST_PASSWORD) {
        files.useMinimumKdfCostForTests();
        for (const auto& f : std::filesystem::directory_iterator(emptyFiles().path()))
            std::filesystem::copy_file(f.path(), dir / f.path().filename().string());
        st = std::make_unique<station::Station>(files);
        for (files::DataFile* f : listedFiles(*st)) {
            f->open();
            if (f->error() != files::OK) throw std::runtime_error(f->errorText());
        }
        dates::setTodaySource([] { return *dates::dayNumber(2026, 3, 5); });
    }
    ~ReportBench() { dates::setTodaySource({}); }

    // Fills the file's buffer through `fill` and adds it.
    template <class Rec, class Fill>
    void add(files::TypedFile<Rec>& file, Fill fill) {
        file.clear();
        fill(file.rec);
        file.add();
        ASSERT_EQ(file.error(), files::OK) << file.errorText();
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

    files::FileEnv files;
    std::unique_ptr<station::Station> st;

private:
    static std::vector<files::DataFile*> listedFiles(station::Station& st) {
        return {&st.accounts, &st.agents, &st.brokers, &st.drivers, &st.rates, &st.tlcarriers, &st.tldrivers};
    }
    // The listed files created empty once per test program; every bench starts from copies,
    // which spares the creation of seven databases per test.
    static const TempDir& emptyFiles() {
        static TempDir created;
        static const bool once = [] {
            files::FileEnv env(created.path(), TEST_PASSWORD);
            env.useMinimumKdfCostForTests();
            station::Station st(env);
            for (files::DataFile* f : listedFiles(st)) {
                std::string why;
                if (files::DataFile::create(env, f->layout(), &why) != files::OK)
                    throw std::runtime_error("cannot create " + std::string(f->layout().fileName) + ": " + why);
            }
            return true;
        }();
        (void)once;
        return created;
    }
};

// The text of an expected output under tests/list_reports/expected.
inline std::string expectedOutput(const std::string& name) {
    auto path = std::filesystem::path(ZOR_SOURCE_DIR) / "tests/list_reports/expected" / name;
    if (!std::filesystem::exists(path)) ADD_FAILURE() << "no expected file " << path;
    return readFile(path);
}

}  // namespace zor::testing
