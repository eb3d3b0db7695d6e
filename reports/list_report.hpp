#pragma once
// The directory lists: one line per record of a base file in name order, with its city, state,
// first phone number and (in most members) its code. They are one design; a member is a row
// of the member table (reports/list_reports.cpp) and every member prints through runList.
#include <array>
#include <cstdint>
#include <stdexcept>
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
    int pageLength = 0;          // body lines; with the header lines 66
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
    const files::FileLayout* layout = nullptr;  // the station's file of it is listed
    int nameKey = 0;
    ListedFields (*fields)(files::DataFile& file) = nullptr;  // from its record buffer
};

void runList(const ListMember& member, station::Station& st, ReportEnv& env);

// Table helper: the fields of the record in a file's buffer. Every listed file names its
// place CITY, STATE and PHONE1; the name and the code fields differ.
template <class Record, class Field>
Record recordOf(Field Record::*);  // the record type of a field, for decltype only

template <auto Name, auto Code = nullptr>
ListedFields listedFields(files::DataFile& file) {
    using Record = decltype(recordOf(Name));
    if (file.layout().recordLength != sizeof(Record)) throw std::logic_error("a list reads another file's records");
    const Record& rec = *reinterpret_cast<const Record*>(file.buffer());
    ListedFields f{(rec.*Name).view(), rec.CITY.view(), rec.STATE.view(), rec.PHONE1.view(), 0};
    if constexpr (!std::is_null_pointer_v<decltype(Code)>) f.code = rec.*Code;
    return f;
}

}  // namespace zor::reports
