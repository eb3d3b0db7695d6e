#pragma once
// A station on a fresh data directory with accounts and rates, and the cells of the rate
// browse, the rate form and the rate calculator read back in their window coordinates.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "basefiles/browse_engine.hpp"
#include "basefiles/rate_browse.hpp"
#include "basefiles/rate_calculator.hpp"
#include "basefiles/rate_form.hpp"
#include "services/screen/keys.hpp"
#include "support/station_fixture.hpp"

namespace zor::basefiles::testing {

namespace keys = screen::keys;
using zor::testing::DataDir;
using zor::testing::HeadlessStation;

struct RateFields {
    std::int32_t code = 0;
    int ship = 0;
    int cons = 0;
    std::string city{}, state{}, commodity{};
};

// A window's corner on the display: cells are read in the window's own coordinates.
struct WindowAt {
    int row, col;
};
inline constexpr WindowAt BROWSE_WINDOW{4, 3};
inline constexpr WindowAt FORM_WINDOW{2, 16};
inline constexpr WindowAt CALCULATOR_WINDOW{9, 7};

inline std::string testName(std::string n) {
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

class RatesTest : public ::testing::Test {
protected:
    DataDir dir;
    HeadlessStation station{dir};
    station::Station& st = station.st;
    screen::Headless& keys = station.keys;

    std::int32_t addRate(const RateFields& r) {
        return zor::testing::addRecord(st.rates, [&] {
            st.RAT.RCODE = r.code;
            st.RAT.SHIPACCT = static_cast<std::int16_t>(r.ship);
            st.RAT.CONSACCT = static_cast<std::int16_t>(r.cons);
            st.RAT.DESTCITY = r.city;
            st.RAT.DESTST = r.state;
            st.RAT.COMMODITY = r.commodity;
        });
    }
    std::int32_t account(int code, std::string_view company, std::string_view city = "", std::string_view state = "") {
        return zor::testing::addAccount(st, code, company, city, state);
    }
    // The record at a position into the rate buffer, current for a change.
    void readRate(std::int32_t pos) {
        st.rates.getAt(pos);
        ASSERT_EQ(st.rates.error(), files::OK) << st.rates.errorText();
    }

    std::string cells(WindowAt w, int row, int col, int length) const {
        return keys.text(w.row + row - 1, w.col + col - 1, length);
    }
    screen::Attr attrAt(WindowAt w, int row, int col) const { return keys.attr(w.row + row - 1, w.col + col - 1); }
    std::string form(int row, int col, int length) const { return cells(FORM_WINDOW, row, col, length); }
    std::string calc(int row, int col, int length) const { return cells(CALCULATOR_WINDOW, row, col, length); }
    std::string browse(int row, int col, int length) const { return cells(BROWSE_WINDOW, row, col, length); }
    // The form's message line as shown, without the centring blanks.
    std::string message() const {
        std::string m = form(1, 8, 30);
        m.erase(0, m.find_first_not_of(' '));
        m.erase(m.find_last_not_of(' ') + 1);
        return m;
    }
    int currentField() const { return st.screen().field(); }
    std::string picture() const { return "\n" + keys.dump(); }
};

}  // namespace zor::basefiles::testing
