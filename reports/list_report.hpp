#pragma once
// The directory lists: one line per record of a base file in name order, with its city, state,
// first phone number and (in most members) its code. They are one design; a member is a row
// of the member table (reports/list_reports.cpp) and every member prints through runList.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "reports/report_frame.hpp"
#include "station/station.hpp"

namespace zor::reports {

// What one record puts on its line.
struct ListedFields {
    std::string_view name, city, state, phone;
    std::int64_t code = 0;
};

struct ListMember {
    std::string_view title;
    std::string_view procedure;  // the name the menu calls it by
    int pageLength = 0;   // body lines; with the header lines 66
    int headerLines = 0;
    int titleColumn = 0, dateColumn = 0;
    int titleLine = 0, companyLine = 0, headingLine = 0, ruleLine = 0;
    std::array<int, 3> companyColumns{};  // company, city, state
    std::string_view heading;
    int headingColumn = 0;
    int ruleLength = 0, ruleColumn = 0;
    struct {
        int name, city, state, phone, code;  // code 0: the member prints no code
    } detail{};
    files::DataFile& (*file)(station::Station&) = nullptr;
    int nameKey = 0;
    ListedFields (*fields)(const station::Station&) = nullptr;
};

void runList(const ListMember& member, station::Station& st, ReportEnv& env);

// Table helpers: the file of a station and the fields of its record buffer. Every listed
// file names its place CITY, STATE and PHONE1; the name and the code fields differ.
template <auto File>
files::DataFile& stationFile(station::Station& st) {
    return st.*File;
}

template <auto File, auto Name, auto Code = nullptr>
ListedFields listedFields(const station::Station& st) {
    const auto& rec = (st.*File).rec;
    ListedFields f{(rec.*Name).view(), rec.CITY.view(), rec.STATE.view(), rec.PHONE1.view(), 0};
    if constexpr (!std::is_null_pointer_v<decltype(Code)>) f.code = rec.*Code;
    return f;
}

}  // namespace zor::reports
