#pragma once
// The browses of the labels, trailer types and pay-to companies on a headless station, with
// a second station on the same files to see what is on disk, and what the browse window
// shows read back at window rows and columns while it waits for a key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basefiles/browse_engine.hpp"
#include "basefiles/small_file_browses.hpp"
#include "forms/form_fixture.hpp"
#include "support/station_fixture.hpp"

namespace zor::basefiles::testing {

inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class SmallFiles : public ::testing::Test {
protected:
    DataDir dir;
    HeadlessStation station{dir};
    std::unique_ptr<HeadlessStation> other = std::make_unique<HeadlessStation>(dir);
    station::Station& st = station.st;
    screen::Headless& keys = station.keys;
    screen::Screen& scr = station.scr;

    void label(std::string_view text) {
        zor::testing::addRecord(st.labels, [&] { st.LAB.LABEL = text; });
    }
    void trailerType(std::string_view code) {
        zor::testing::addRecord(st.trailerTypes, [&] { st.TTY.TRLRTYPE = code; });
    }
    void payTo(int code, std::string_view company, std::string_view address = "") {
        zor::testing::addRecord(st.payto, [&] {
            st.PTO.CODE = static_cast<std::int16_t>(code);
            st.PTO.COMPANY = company;
            st.PTO.ADDRESS = address;
        });
    }

public:
    // One record of a browse's file by its list text (and number, for the pay-to file).
    using Adder = void (*)(SmallFiles&, int number, const std::string& text);
    static void addLabel(SmallFiles& f, int, const std::string& text) { f.label(text); }
    static void addTrailerType(SmallFiles& f, int, const std::string& text) { f.trailerType(text); }
    static void addPayTo(SmallFiles& f, int number, const std::string& text) {
        f.payTo(number, text, "ADDRESS " + std::to_string(number));
    }

protected:
    // What the top window shows at its row and column.
    std::string at(int row, int col, int length) const {
        return keys.text(scr.windowRow() + row - 1, scr.windowCol() + col - 1, length);
    }
    screen::Attr attrAt(int row, int col) const {
        return keys.attr(scr.windowRow() + row - 1, scr.windowCol() + col - 1);
    }
    std::uint8_t chAt(int row, int col) const { return keys.ch(scr.windowRow() + row - 1, scr.windowCol() + col - 1); }

    // The text of one list column in each non-blank list row of the browse (by default the
    // column the list is in the order of: the label, the trailer type, the company).
    static std::size_t nameColumn(const BrowseDecl& d) { return d.columns.size() > 1 ? 1 : 0; }
    std::vector<std::string> listed(const BrowseDecl& d) const { return listed(d, nameColumn(d)); }
    std::vector<std::string> listed(const BrowseDecl& d, std::size_t column) const {
        std::vector<std::string> out;
        const ListColumn& c = d.columns.at(column);
        for (int k = 0; k < d.pageSize; ++k)
            if (std::string s = rtrim(at(d.listRow + k, c.col, c.picture.width)); !s.empty()) out.push_back(s);
        return out;
    }
    // The list row (1..N) under the selection bar; 0 when none.
    int bar(const BrowseDecl& d) const {
        for (int k = 1; k <= d.pageSize; ++k)
            if (attrAt(d.listRow + k - 1, d.barCol) == d.barAttr) return k;
        return 0;
    }
    std::string picture() const { return "\n" + keys.dump(); }

    // What another station reads from the file now, in key order: one text per record.
    template <class Record>
    std::vector<std::string> onDisk(files::TypedFile<Record> station::Station::*file, int key,
                                    std::string (*text)(const Record&)) const {
        auto& f = other->st.*file;
        std::vector<std::string> out;
        f.set(key);
        for (f.next(); f.error() == files::OK; f.next()) out.push_back(text(f.rec));
        return out;
    }
    std::vector<std::string> labelsOnDisk() const {
        return onDisk<data::LabelsRecord>(&station::Station::labels, data::LAB_LABELKEY,
                                          [](const data::LabelsRecord& r) { return r.LABEL.trimmed(); });
    }
    std::vector<std::string> trailerTypesOnDisk() const {
        return onDisk<data::TrailerTypesRecord>(&station::Station::trailerTypes, data::TTY_TYPEKEY,
                                                [](const data::TrailerTypesRecord& r) { return r.TRLRTYPE.trimmed(); });
    }
    // Pay-to companies as "code company".
    std::vector<std::string> payTosOnDisk() const {
        return onDisk<data::PaytoRecord>(&station::Station::payto, data::PTO_CODEKEY, [](const data::PaytoRecord& r) {
            return std::to_string(r.CODE.value()) + " " + r.COMPANY.trimmed();
        });
    }
    // Holds left in the three small files.
    int holds() const { return holdsIn(dir, "LABELS.DAT") + holdsIn(dir, "TRLRTYPE.DAT") + holdsIn(dir, "PAYTO.DAT"); }
};

}  // namespace zor::basefiles::testing
