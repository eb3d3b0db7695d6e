#pragma once
// A station on a fresh data directory with today fixed, for the base-file forms: what a
// page shows at a window position, the trailer types, labels and carriers the lookups read,
// and records read back through another connection (what is on disk now).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "basefiles/base_forms.hpp"
#include "basefiles/form_engine.hpp"
#include "services/screen/keys.hpp"
#include "services/values/dates.hpp"
#include "support/station_fixture.hpp"

namespace zor::basefiles::testing {

namespace keys = screen::keys;
using zor::testing::DataDir;
using zor::testing::HeadlessStation;

inline const std::int32_t TODAY = *dates::dayNumber(2025, 6, 30);

class BaseFormTest : public ::testing::Test {
protected:
    DataDir dir;
    HeadlessStation station{dir};
    station::Station& st = station.st;
    screen::Headless& keys = station.keys;
    screen::Screen& scr = station.scr;

    void SetUp() override {
        dates::setTodaySource([] { return TODAY; });
    }
    void TearDown() override { dates::setTodaySource({}); }

    // Enter n times: from the first data field of an add, on to field n + 2.
    screen::Headless& enters(int n) {
        for (int i = 0; i < n; ++i) keys.key(keys::ENTER);
        return keys;
    }
    // What the top window shows at its row and column.
    std::string shownAt(int row, int col, int length) const {
        return keys.text(scr.windowRow() + row - 1, scr.windowCol() + col - 1, length);
    }
    std::string picture() const { return "\n" + keys.dump(); }

    void trailerTypes(std::initializer_list<std::string_view> codes) {
        for (std::string_view c : codes) zor::testing::addRecord(st.trailerTypes, [&] { st.TTY.TRLRTYPE = c; });
    }
    void tlCarrier(int code, std::string_view company) {
        zor::testing::addRecord(st.tlcarriers, [&] {
            st.TLC.TLCCODE = static_cast<std::int16_t>(code);
            st.TLC.COMPANY = company;
        });
    }
    // The record at pos as another station reads it now; false when it is gone.
    template <class Record>
    bool onDisk(files::TypedFile<Record> station::Station::*file, std::int32_t pos, Record& out) {
        HeadlessStation other(dir);
        auto& f = other.st.*file;
        f.getAt(pos);
        if (f.error() != files::OK) return false;
        out = f.rec;
        return true;
    }
    // Opens the record at pos into the buffer for a change (2) or delete (3).
    template <class Record>
    void openOn(files::TypedFile<Record>& file, std::int32_t pos, station::Request request) {
        file.getAt(pos);
        ASSERT_EQ(file.error(), files::OK) << file.errorText();
        st.REQUEST = request;
    }
};

}  // namespace zor::basefiles::testing
