/*
 * Walks the driver and carrier files by name and hands each document that has expired or soon will
 * to a callback. Two tables of member pointers say which date fields to look at, so one template
 * serves both record types, and expiryOf judges each date. Counting runs over the same walk, so
 * its totals agree with what a listing would show for the same day and span.
 */
#include "station/expiring_documents.hpp"

#include <array>
#include <stdexcept>

#include "station/settings.hpp"

namespace zor::station {
namespace {

template <class Record>
struct DocumentKind {
    std::string_view what;
    // A pointer to member, applied to whichever record is in the file's buffer, so a further date
    // needs only a row in its table.
    DateField Record::*date;
};

constexpr std::array<DocumentKind<data::DriversRecord>, 5> DRIVER_DOCUMENTS{{
    {"DOT", &data::DriversRecord::DOTXDATE},
    {"LICENSE", &data::DriversRecord::LICXDATE},
    {"PHYSICAL", &data::DriversRecord::PHYSXDATE},
    {"TEST", &data::DriversRecord::TESTXDATE},
    {"INSURANCE", &data::DriversRecord::INSXDATE},
}};

constexpr std::array<DocumentKind<data::BrokersRecord>, 2> CARRIER_DOCUMENTS{{
    {"LIABILITY", &data::BrokersRecord::LIABXDATE},
    {"CARGO", &data::BrokersRecord::CARGOXDATE},
}};

// Every record of the file in name order; a file error other than the end stops the program.
template <class Record, std::size_t N, class Fields>
void walk(files::TypedFile<Record>& file, int nameKey, const std::array<DocumentKind<Record>, N>& kinds, Holder holder,
          std::int32_t today, int daysAhead, Fields fieldsOf, const std::function<void(const DueDocument&)>& due) {
    // The file name goes in front of the error text, since the same walk serves both files.
    auto stop = [&file] { throw std::runtime_error(std::string(file.layout().fileName) + ": " + file.errorText()); };
    file.set(nameKey);
    if (file.error() != files::OK) stop();
    for (;;) {
        file.next();
        // Running off the end is the one error that finishes the walk normally; the test must come
        // before the general one, which throws.
        if (file.error() == files::RECORD_NOT_FOUND) return;
        if (file.error() != files::OK) stop();
        for (const auto& kind : kinds) {
            const std::int32_t date = file.rec.*kind.date;
            const ExpiryState state = expiryOf(date, today, daysAhead);
            if (state.kind == Expiry::None) continue;
            DueDocument doc{.date = date, .daysLeft = state.daysLeft, .what = kind.what, .holder = holder};
            fieldsOf(file.rec, doc);
            // The remaining dates are read from file.rec after this call, so a callback that moves
            // this file or changes its buffer would upset the walk.
            due(doc);
        }
    }
}

}  // namespace

// With today 1000 and daysAhead 30, date 999 gives -1 and is Expired, 1000 and 1030 are Due, 1031
// is None. Date 0 is tested first, or an empty field would count as long expired.
ExpiryState expiryOf(std::int32_t date, std::int32_t today, int daysAhead) {
    if (date == 0) return {};
    const int left = date - today;
    if (left < 0) return {Expiry::Expired, left};
    if (left <= daysAhead) return {Expiry::Due, left};
    return {Expiry::None, left};
}

screen::Attr expiryAttr(ExpiryState state) {
    switch (state.kind) {
    case Expiry::Expired: return EXPIRED_ATTR;
    case Expiry::Due: return DUE_ATTR;
    case Expiry::None: break;
    }
    return 0;
}

std::string expiryMessage(ExpiryState state) {
    switch (state.kind) {
    case Expiry::Expired: return "DOCUMENT EXPIRED";
    case Expiry::Due:
        if (state.daysLeft == 0) return "DOCUMENT EXPIRES TODAY";
        if (state.daysLeft == 1) return "DOCUMENT EXPIRES IN 1 DAY";
        return "DOCUMENT EXPIRES IN " + std::to_string(state.daysLeft) + " DAYS";
    case Expiry::None: break;
    }
    return {};
}

void forEachDueDocument(Station& st, std::int32_t today, int daysAhead,
                        const std::function<void(const DueDocument&)>& due) {
    walk(
        st.drivers, data::DRV_NAMEKEY, DRIVER_DOCUMENTS, Holder::Driver, today, daysAhead,
        [](const data::DriversRecord& r, DueDocument& doc) {
            doc.code = r.DRVCODE;
            doc.name = std::string(r.NAME.view());
            doc.phone = std::string(r.PHONE1.view());
        },
        due);
    walk(
        st.brokers, data::BRC_NAMEKEY, CARRIER_DOCUMENTS, Holder::Carrier, today, daysAhead,
        [](const data::BrokersRecord& r, DueDocument& doc) {
            doc.code = r.BRKCODE;
            doc.name = std::string(r.COMPANY.view());
            doc.phone = std::string(r.PHONE1.view());
        },
        due);
}

DueCounts countDueDocuments(Station& st, std::int32_t today, int daysAhead) {
    DueCounts counts;
    forEachDueDocument(st, today, daysAhead,
                       [&counts](const DueDocument& doc) { ++(doc.daysLeft < 0 ? counts.expired : counts.due); });
    return counts;
}

int warningDaysAhead(const Station& st) {
    const SettingsResult loaded = st.installation();
    // Settings that cannot be loaded throw here instead of passing for a default number of days.
    if (!loaded.ok()) throw std::runtime_error(loaded.error);
    return loaded.settings.warnings.daysAhead;
}

}  // namespace zor::station
