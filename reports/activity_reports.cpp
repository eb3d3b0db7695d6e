#include "reports/activity_reports.hpp"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "reports/billed_within.hpp"
#include "reports/company_heading.hpp"
#include "reports/last_printed_order.hpp"
#include "services/values/decimal.hpp"

namespace zor::reports {
namespace {

using data::OrdersRecord;

// What sets the three reports apart.
struct ActivityKind {
    TitlePlace title;
    const char* procedure;    // the name the menu calls it by
    const char* accountWord;  // first word of the column heading
    Short OrdersRecord::*groupField;
    int key;
    int openParenColumn;  // the account name follows it, ")" after its 25 characters
    int totalBillColumn;
    int accountTotalColumn;
};

const ActivityKind SHIPPER{
    .title = {.title = "SHIPPER ACTIVITY REPORT", .line = 3, .titleColumn = 25, .dateColumn = 49},
    .procedure = "SHIPACTIV",
    .accountWord = "SHIPACCT",
    .groupField = &OrdersRecord::SHIPACCT,
    .key = data::ORD_SHIPKEY,
    .openParenColumn = 11,
    .totalBillColumn = 70,
    .accountTotalColumn = 67,
};
const ActivityKind CONSIGNEE{
    .title = {.title = "CONSIGNEE ACTIVITY REPORT", .line = 3, .titleColumn = 24, .dateColumn = 50},
    .procedure = "CONSACTIV",
    .accountWord = "CONSACCT",
    .groupField = &OrdersRecord::CONSACCT,
    .key = data::ORD_CONSKEY,
    .openParenColumn = 13,
    .totalBillColumn = 69,
    .accountTotalColumn = 66,
};
const ActivityKind BILL_TO{
    .title = {.title = "BILLTO ACTIVITY REPORT", .line = 3, .titleColumn = 26, .dateColumn = 49},
    .procedure = "BILLACTIV",
    .accountWord = "BILLACCT",
    .groupField = &OrdersRecord::BILLACCT,
    .key = data::ORD_BILLKEY,
    .openParenColumn = 13,
    .totalBillColumn = 70,
    .accountTotalColumn = 67,
};

// The account of a code into the ACC buffer by ACC:CODEKEY; a blank record when there is none.
void getAccount(station::Station& st, std::int16_t code) {
    st.ACC.ACCTCODE = code;
    st.accounts.get(data::ACC_CODEKEY);
    if (st.accounts.error() == files::RECORD_NOT_FOUND) {
        st.accounts.clear(files::Clear::Blank);
        return;
    }
    if (st.accounts.error() != files::OK)
        throw std::runtime_error(std::string(data::ACCOUNTS.fileName) + ": " + st.accounts.errorText());
}

// Where an account is; blank when no account has the code. An order prints two of them, so
// they are read from where the accounts file keeps the record, without copying all of it.
struct Place {
    decltype(data::AccountsRecord::CITY) city;
    decltype(data::AccountsRecord::STATE) state;
};

void placeOf(station::Station& st, std::int16_t code, Place& place) {
    if (const data::AccountsRecord* account = st.accounts.find(data::ACC_CODEKEY, code)) {
        place.city = account->CITY;
        place.state = account->STATE;
        return;
    }
    if (st.accounts.error() != files::RECORD_NOT_FOUND)
        throw std::runtime_error(std::string(data::ACCOUNTS.fileName) + ": " + st.accounts.errorText());
    place.city = "";
    place.state = "";
}

// The consignee's account is a different one for almost every order, so its record is
// rarely near the processor: the accounts of the orders the read-ahead has ready are sent
// for while this one prints, the cache's table entry first and the record once that came.
constexpr std::size_t PLACE_SOON = 4;
constexpr std::size_t PLACE_OFFSET = offsetof(data::AccountsRecord, CITY);
constexpr std::size_t PLACE_BYTES = offsetof(data::AccountsRecord, STATE) + sizeof data::AccountsRecord::STATE - PLACE_OFFSET;

void sendForPlaces(station::Station& st) {
    if (const OrdersRecord* later = st.orders.readAhead(2 * PLACE_SOON))
        st.accounts.prefetchLookUp(data::ACC_CODEKEY, later->CONSACCT);
    if (const OrdersRecord* soon = st.orders.readAhead(PLACE_SOON))
        st.accounts.prefetchFound(data::ACC_CODEKEY, soon->CONSACCT, PLACE_OFFSET, PLACE_BYTES);
}

// One run of an activity report: its working values and the declaration that prints them.
class ActivityRun {
public:
    ActivityRun(const ActivityKind& kind, station::Station& st, ReportEnv& env)
        : kind_(kind), st_(st), env_(env), frame_(env), orders_(st.orders, kind.key), last_(st.orders, kind.key) {}

    void print() { frame_.run(declaration()); }

private:
    bool take() {
        const OrdersRecord& o = st_.ORD;
        sendForPlaces(st_);
        // The look-ups only fill what an order in range prints, so they wait for the date test.
        if (!billedWithin(o.BILLDATE, env_.settings)) return false;
        placeOf(st_, o.SHIPACCT, origin_);
        placeOf(st_, o.CONSACCT, destination_);
        return true;
    }

    void startAccount() {
        accountTotal_ = 0;
        getAccount(st_, st_.ORD.*kind_.groupField);
        accountName_ = st_.ACC.COMPANY.str();
    }

    // No order in the range: the heading shows no account, and its total is 0.
    void noAccount() {
        accountTotal_ = 0;
        st_.orders.clear(files::Clear::Blank);
        accountName_.clear();
    }

    ReportDeclaration declaration() {
        const OrdersRecord& o = st_.ORD;
        const int paren = kind_.openParenColumn;
        return {
            .title = kind_.title.title,
            .procedure = kind_.procedure,
            .source = &orders_,
            .pageLength = 60,
            .pageHeader = {.lines = 6, .fields = companyHeading(kind_.title, frame_.headerDate, env_.settings)},
            .pageFooter = {},
            .beforeRun = {},
            .take = [this] { return take(); },
            .beforeDetail = [this] { last_.remember(); },
            .detail = {.lines = 1,
                       .fields = {number(1, 13, o.PRONUM, "#####0", Zero::Blank), text(1, 21, origin_.city, 20),
                                  text(1, 42, origin_.state, 2), text(1, 45, destination_.city, 20),
                                  text(1, 66, destination_.state, 2),
                                  number(1, kind_.totalBillColumn, o.TOTALBILL, "$##,##0.00", Zero::Blank)}},
            .afterDetail = [this, &o] { accountTotal_ += o.TOTALBILL; },
            .group =
                GroupBands{
                    .value = [this, &o] { return static_cast<std::int64_t>(o.*kind_.groupField); },
                    .heading =
                        {.lines = 4,
                         .fields = {constant(1, 3,
                                             std::string(kind_.accountWord) +
                                                 "  PRONUM  ORIGIN                  DESTINATION           TOTAL BILL"),
                                    rule(2, 3, 76), number(3, 4, o.*kind_.groupField, "####0", Zero::Blank),
                                    constant(3, paren, "("), text(3, paren + 1, accountName_, 25),
                                    constant(3, paren + 26, ")")}},
                    .footer = {.lines = 4,
                               .fields = {constant(2, 40, "TOTAL BILLING THIS PERIOD"),
                                          number(2, kind_.accountTotalColumn, accountTotal_, "$#,###,##0.00")}},
                    .beforeHeading = [this] { startAccount(); },
                    .beforeFooter = [this] { last_.refill(); },
                    .afterFooter = [this] { last_.readStoppedAgain(); },
                    .emptyGroup = [this] { noAccount(); },
                },
            .closing = {Band{}},
        };
    }

    const ActivityKind& kind_;
    station::Station& st_;
    ReportEnv& env_;
    ReportFrame frame_;
    KeyOrder orders_;
    LastPrintedOrder last_;
    Decimal accountTotal_{};
    Place origin_, destination_;
    std::string accountName_;
};

void printActivity(const ActivityKind& kind, station::Station& st, ReportEnv& env) {
    ActivityRun(kind, st, env).print();
}

}  // namespace

void SHIPACTIV(station::Station& st, ReportEnv& env) { printActivity(SHIPPER, st, env); }
void CONSACTIV(station::Station& st, ReportEnv& env) { printActivity(CONSIGNEE, st, env); }
void BILLACTIV(station::Station& st, ReportEnv& env) { printActivity(BILL_TO, st, env); }

}  // namespace zor::reports
