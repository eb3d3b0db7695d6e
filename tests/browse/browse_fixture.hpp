#pragma once
// A browse run on a headless station: where the member's rows, bar and locator stand on the
// display, read back while the browse waits for a key.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "basefiles/browse_engine.hpp"
#include "basefiles/browses.hpp"
#include "support/station_fixture.hpp"

namespace zor::basefiles::testing {

using zor::testing::DataDir;
using zor::testing::HeadlessStation;
namespace keys = screen::keys;

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

inline std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class BrowseTest : public ::testing::Test {
protected:
    DataDir dir;
    HeadlessStation station{dir};
    station::Station& st = station.st;
    screen::Headless& keys = station.keys;
    BrowseDecl decl = accountsBrowse();

    void run() { runBrowse(st, decl); }

    int screenRow(int windowRow) const { return decl.window.row + windowRow - 1; }
    int screenCol(int windowCol) const { return decl.window.col + windowCol - 1; }
    std::string textAt(int windowRow, int windowCol, int length) const {
        return keys.text(screenRow(windowRow), screenCol(windowCol), length);
    }
    // The name shown in list row k (1..N).
    std::string nameAt(int k) const { return trimmed(textAt(decl.listRow + k - 1, decl.columns[1].col, 25)); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int k = 1; k <= decl.pageSize; ++k)
            if (std::string n = nameAt(k); !n.empty()) out.push_back(n);
        return out;
    }
    // The list row under the selection bar; 0 when none shows it.
    int bar() const {
        for (int k = 1; k <= decl.pageSize; ++k)
            if (keys.attr(screenRow(decl.listRow + k - 1), screenCol(decl.barCol)) == decl.barAttr) return k;
        return 0;
    }
    std::string barName() const { return bar() ? nameAt(bar()) : std::string(); }
    std::string locator() const { return trimmed(textAt(decl.locator->row, decl.locator->col, decl.locator->length)); }

    // Accounts named as given, numbered on from the last ones added here.
    int lastCode = 0;
    void accounts(const std::vector<std::string>& companies) {
        int& code = lastCode;
        for (const auto& c : companies) {
            ++code;
            zor::testing::addAccount(st, code, c, "CITY " + std::to_string(code), "IA");
        }
    }
    std::vector<std::string> numbered(const std::string& prefix, int count) const {
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i) out.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
        return out;
    }
};

}  // namespace zor::basefiles::testing
