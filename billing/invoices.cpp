/*
 * Prints one invoice page for each billed order that can still be read. BilledOrders feeds the
 * report frame from a list of record positions, and for each order lookUp fills in the party
 * names, the companion record and the balance before the page prints. The page layout is declared
 * once and draws on the station's record buffers and on the members of Invoice. The detail is as
 * tall as the page length, so each order takes a page of its own.
 */
#include "billing/invoices.hpp"

#include <string>

#include "billing/party_names.hpp"
#include "reports/company_heading.hpp"
#include "reports/printed_amount.hpp"

namespace zor::billing {
namespace {

using namespace reports;

constexpr int HEADER_LINES = 6;
constexpr int PAGE_LENGTH = 60;  // with the header, 66 lines: one invoice a page

// The orders of a billing run, read again by position (the bill date is on them now).
class BilledOrders : public RecordSource {
public:
    // Keeps references only: the caller's position list must outlive the run and stay unchanged
    // during it.
    BilledOrders(files::DataFile& orders, const std::vector<std::int32_t>& positions)
        : orders_(orders), positions_(positions) {}
    void clearToLowest() override { orders_.clear(files::Clear::Lowest); }
    // Goes back to the first position, so the same list can be run again.
    void start() override { next_ = 0; }
    bool atEnd() override { return next_ >= positions_.size(); }
    bool readNext() override {
        while (next_ < positions_.size()) {
            // The index moves on before the read is checked, so a position that cannot be read is
            // passed over, not tried again, and the rest of the list still prints.
            orders_.getAt(positions_[next_++]);
            if (orders_.error() == files::OK) return true;
        }
        return false;
    }

private:
    files::DataFile& orders_;
    const std::vector<std::int32_t>& positions_;
    std::size_t next_ = 0;
};

class Invoice {
public:
    Invoice(station::Station& st, ReportEnv& env, const std::vector<std::int32_t>& positions)
        : st_(st), env_(env), frame_(env), orders_(st.orders, positions) {}

    bool print() {
        // These are the station's live buffers, not copies. The fields below are set up before any
        // order is read, so they must refer to the buffers and take their values page by page.
        const data::OrdersRecord& o = st_.ORD;
        const data::OrderExtrasRecord& x = st_.ORX;
        std::vector<Field> header = companyHeading({"INVOICE", 3, 37, 60}, frame_.headerDate, env_.settings);
        return frame_.run({
            .title = "INVOICES",
            .source = &orders_,
            .pageLength = PAGE_LENGTH,
            .pageHeader = {HEADER_LINES, std::move(header)},
            .pageFooter = {},
            .beforeRun = {},
            .take = [this] { return lookUp(); },
            .beforeDetail = {},
            .detail = {PAGE_LENGTH,
                       // clang-format off
                       {
                           constant(1, 5, "PRO NUMBER"), number(1, 18, o.PRONUM, "#####0"),
                           constant(1, 45, "BILL DATE"), date(1, 57, o.BILLDATE),
                           constant(3, 5, "BILL TO"), text(3, 18, billTo_, 25), text(4, 18, billToAddress_, 25),
                           text(5, 18, billToCity_, 40),
                           constant(7, 5, "SHIPPER"), text(7, 18, shipper_, 25), text(7, 45, shipperCity_, 30),
                           constant(8, 5, "CONSIGNEE"), text(8, 18, consignee_, 25), text(8, 45, consigneeCity_, 30),
                           constant(10, 5, "BOL NUMBER"), text(10, 18, x.BOLNUM, 20),
                           constant(10, 45, "PO / REF"), text(10, 57, x.PONUM, 20),
                           constant(11, 5, "COMMODITY"), text(11, 18, x.COMMODITY, 25),
                           constant(12, 5, "PIECES"), number(12, 18, x.PIECES, "#,##0", Zero::Blank),
                           constant(12, 45, "WEIGHT LB"), number(12, 57, x.WEIGHT, "#,###,##0", Zero::Blank),
                           constant(13, 5, "PICKED UP"), date(13, 18, o.PUDATE),
                           constant(13, 45, "DELIVERED"), date(13, 57, x.DELDATE),
                           constant(15, 5, "RATED CHARGE"), number(15, 57, o.REV1, "$##,##0.00"),
                           constant(16, 5, "LINE HAUL"), number(16, 57, o.REV2, "$##,##0.00"),
                           constant(17, 5, "ACCESSORIALS"), number(17, 57, o.REV3, "$##,##0.00"),
                           rule(18, 57, 10),
                           constant(19, 5, "TOTAL BILL"), number(19, 57, o.TOTALBILL, "$##,##0.00"),
                           constant(20, 5, "AMOUNT PAID"), number(20, 57, o.AMTPAID, "$##,##0.00"),
                           constant(21, 5, "BALANCE DUE"), balance_.at(21, 56),
                       }},
            // clang-format on
            .afterDetail = {},
            .group = {},
            .closing = {},
        });
    }

private:
    // The parties' names and the companion of the order just read; every order prints.
    bool lookUp() {
        const data::OrdersRecord& o = st_.ORD;
        billTo_ = accountName(st_, o.BILLACCT.value(), 25);
        // The strings last from one order to the next; without clearing, an order with no bill-to
        // account would show the previous customer's address.
        billToAddress_.clear();
        billToCity_.clear();
        // Relies on the account accountName has just read for the bill-to party, so this must stay
        // ahead of the shipper and consignee lookups. Account number 0 gets no address, whatever
        // the file's error says.
        if (st_.accounts.error() == files::OK && o.BILLACCT.value() != 0) {
            billToAddress_ = st_.ACC.ADDRESS.trimmed();
            // The fields are trimmed of their padding first: DES MOINES, IA and 50309 give "DES
            // MOINES, IA  50309".
            billToCity_ = st_.ACC.CITY.trimmed() + ", " + st_.ACC.STATE.trimmed() + "  " +
                          std::to_string(st_.ACC.ZIP.value().whole());
        }
        shipper_ = accountName(st_, o.SHIPACCT.value(), 25);
        shipperCity_ = accountCity(st_, o.SHIPACCT.value(), 30);
        consignee_ = accountName(st_, o.CONSACCT.value(), 25);
        consigneeCity_ = accountCity(st_, o.CONSACCT.value(), 30);
        // Empties the buffer, then sets only the PRO number, the key by which the companion is
        // read.
        st_.orderExtras.clear();
        st_.ORX.PRONUM = o.PRONUM.value();
        st_.orderExtras.get(data::ORX_PROKEY);
        // Clearing again also removes the key just set, and the companion's fields print empty:
        // zero pieces and weight come out blank through Zero::Blank.
        if (st_.orderExtras.error() != files::OK) st_.orderExtras.clear();  // an outside order has none
        // Billed 1,250.00 and paid 400.00 leaves 850.00; paid 1,300.00 gives -50.00, which is why
        // this picture has a place for a sign.
        balance_ = Decimal(o.TOTALBILL) - o.AMTPAID;
        return true;
    }

    station::Station& st_;
    ReportEnv& env_;
    ReportFrame frame_;
    BilledOrders orders_;
    std::string billTo_, billToAddress_, billToCity_, shipper_, shipperCity_, consignee_, consigneeCity_;
    // One character wider than the other amounts because of the sign, so it is placed at column 56
    // instead of 57 and all of them end in column 66.
    PrintedAmount balance_{"$-##,##0.00"};
};

}  // namespace

bool printInvoices(station::Station& st, ReportEnv& env, const std::vector<std::int32_t>& positions) {
    // The Invoice is a temporary that lives until print() has returned, which covers the whole
    // run.
    return Invoice(st, env, positions).print();
}

}  // namespace zor::billing
