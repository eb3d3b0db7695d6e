#pragma once
// The papers a trucking office is fined or put out of service for: five expiry dates of each
// company driver and two policy dates of each brokerage carrier. One reader finds the ones
// expired or due, for the report, the base files menu and the forms' warnings alike.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "services/screen/grid.hpp"
#include "station/station.hpp"

namespace zor::station {

enum class Expiry { None, Due, Expired };

struct ExpiryState {
    Expiry kind = Expiry::None;
    int daysLeft = 0;  // negative when expired; 0 expires today
};

// A date of 0 is no document. A document is due when it runs out today or within
// `daysAhead` days, expired when its date has passed.
ExpiryState expiryOf(std::int32_t date, std::int32_t today, int daysAhead);

// How a form shows an expiry date that is not being edited, and what its message line says
// when the cursor comes to it ("" for a document neither expired nor due).
inline constexpr screen::Attr EXPIRED_ATTR = 0x4F;
inline constexpr screen::Attr DUE_ATTR = 0x6E;
screen::Attr expiryAttr(ExpiryState state);
std::string expiryMessage(ExpiryState state);

enum class Holder { Driver, Carrier };

// One document expired or due, as the report lists it.
struct DueDocument {
    std::int32_t date = 0;
    int daysLeft = 0;
    std::string_view what;  // "DOT", "LICENSE", ...
    Holder holder = Holder::Driver;
    std::int16_t code = 0;
    std::string name{};   // 25 characters, blanks kept
    std::string phone{};  // PHONE1 as stored
};

// Walks the company drivers, then the brokerage carriers, in name order, and hands every
// document expired or due within `daysAhead` of `today` to `due`, a holder's documents in
// the order of the table of kinds. The record buffers of both files are used for the walk.
void forEachDueDocument(Station& st, std::int32_t today, int daysAhead,
                        const std::function<void(const DueDocument&)>& due);

struct DueCounts {
    long expired = 0;
    long due = 0;  // not expired yet
};
DueCounts countDueDocuments(Station& st, std::int32_t today, int daysAhead);

// "[warnings] days_ahead" of the station's data directory (30 when not set).
int warningDaysAhead(const Station& st);

}  // namespace zor::station
