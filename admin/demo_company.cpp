/*
 * Fills the data files with invented records for a demo company. run calls one method for each
 * file; all but orderExtras go through write, which numbers the records from 1 and adds them as
 * one bulk change. Apart from orderExtras, the methods share one random source started from the
 * seed, so a draw that is added, removed or moved changes the records after it. References between
 * files rest on the numbering: a code drawn from 1 to a file's count names a record of that file.
 */
#include "admin/demo_company.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "admin/bulk_add.hpp"
#include "admin/demo_names.hpp"
#include "admin/demo_random.hpp"
#include "data/accounts.hpp"
#include "data/agents.hpp"
#include "data/brokers.hpp"
#include "data/drivers.hpp"
#include "data/labels.hpp"
#include "data/order_extras.hpp"
#include "data/orders.hpp"
#include "data/payto.hpp"
#include "data/rates.hpp"
#include "data/tlcarriers.hpp"
#include "data/tldrivers.hpp"
#include "data/trailer_types.hpp"
#include "services/values/dates.hpp"
#include "services/values/masks.hpp"

namespace zor::admin {
namespace {

using demo::Place;

// Amounts are worked out in whole cents: 12345 becomes 123.45.
Decimal money(std::int64_t cents) { return Decimal::fromUnits(cents, 2); }

// Good for one run: rng_ and accountNames_ carry their state from one step to the next. today_ is
// read once, so that a run past midnight still has one date throughout.
class Generator {
public:
    Generator(files::FileEnv& env, const DemoSizes& sizes)
        : env_(env), sizes_(sizes), rng_(sizes.seed), today_(dates::today()) {}

    // Stops at the first step that fails and returns its message. Each step commits its own file,
    // so those already written keep their records.
    std::string run() {
        // orders has to come before orderExtras, which reads the orders back. Moving another step
        // gives the same seed other records.
        for (auto step : {&Generator::trailerTypes, &Generator::labels, &Generator::agents, &Generator::accounts,
                          &Generator::drivers, &Generator::tlCarriers, &Generator::tlDrivers, &Generator::brokers,
                          &Generator::payto, &Generator::rates, &Generator::orders, &Generator::orderExtras}) {
            if (auto problem = (this->*step)(); !problem.empty()) return problem;
        }
        return "";
    }

private:
    // Opens one file, calls fill(rec, i) for i = 1..count and adds each record in one go.
    template <class Rec, class Fill>
    std::string write(const files::FileLayout& layout, std::int64_t count, Fill fill) {
        // Returns "" or a message that starts with the file's name. The count may be 0, which
        // commits an empty change.
        files::TypedFile<Rec> file(env_, layout);
        file.open();
        if (file.error()) return std::string(layout.fileName) + ": " + file.errorText();
        // Declared after file, so that it is destroyed first: on an early return its destructor
        // abandons the records added so far while the file still exists.
        BulkAdd bulk(file);
        for (std::int64_t i = 1; i <= count; ++i) {
            // fill starts from a cleared record and sets only the fields it has a value for.
            file.clear();
            fill(file.rec, i);
            if (!bulk.add()) return std::string(layout.fileName) + ": " + file.errorText();
        }
        if (!bulk.commit()) return std::string(layout.fileName) + ": " + file.errorText();
        return "";
    }

    std::string_view pick(std::span<const std::string_view> items) { return rng_.pick(items); }
    const Place& place() { return rng_.pick(demo::places()); }

    // Gives at most 25 characters. A suffix that does not fit is left out whole rather than cut: a
    // name of 20 characters takes a suffix of up to 4, since 20 + 1 + 4 = 25.
    std::string companyName() {
        std::string name = std::string(pick(demo::companyPrefixes())) + " " + std::string(pick(demo::companyCores()));
        // Drawn even when it turns out not to fit, so the length of a name does not shift the
        // draws after it.
        std::string suffix(pick(demo::companySuffixes()));
        if (name.size() + 1 + suffix.size() <= 25) name += " " + suffix;
        return name.substr(0, 25);
    }
    std::string personName() {
        return (std::string(pick(demo::firstNames())) + " " + std::string(pick(demo::lastNames()))).substr(0, 18);
    }
    std::string fullName() {  // "LAST, FIRST" as office lists keep people
        return (std::string(pick(demo::lastNames())) + ", " + std::string(pick(demo::firstNames()))).substr(0, 25);
    }
    std::string street() { return std::to_string(rng_.between(100, 9899)) + " " + std::string(pick(demo::streets())); }
    // Puts the area code before seven digits: 312 gives 3120000000 plus a number from 2000000 to
    // 9999999, so the local part does not start with 0 or 1. The LL is needed because such a
    // product does not fit in 32 bits.
    std::string phone(const Place& p) {
        return masks::phoneText(p.areaCode * 10000000LL + rng_.between(2000000, 9999999));
    }
    // The bound is most + 1 so that the day exactly most days back can be drawn as well as today.
    std::int32_t daysAgo(int most) { return today_ - static_cast<std::int32_t>(rng_.below(most + 1)); }
    // least may be negative: -30 allows a date up to 30 days in the past.
    std::int32_t daysAhead(int least, int most) {
        return today_ + static_cast<std::int32_t>(rng_.between(least, most));
    }
    std::string trailer() { return std::string(pick(demo::trailerTypes())); }
    std::string taxId() {
        return std::to_string(rng_.between(10, 99)) + "-" + std::to_string(rng_.between(1000000, 9999999));
    }
    std::string ssn() {
        return std::to_string(rng_.between(100, 899)) + "-" + std::to_string(rng_.between(10, 99)) + "-" +
               std::to_string(rng_.between(1000, 9999));
    }
    std::string status() { return rng_.percent(90) ? "ACTIV" : "INACT"; }
    // Drops blanks, dashes and ampersands and keeps the first 12 characters left: "A & B-C CO"
    // gives "ABCCO".
    std::string locator(const std::string& company) {
        std::string loc;
        for (char c : company)
            if (c != ' ' && c != '-' && c != '&' && loc.size() < 12) loc.push_back(c);
        return loc;
    }
    // Fits any record type with these field names. The caller draws the place, so that it can use
    // the same one for the phone's area code and the payment address.
    template <class Rec>
    void address(Rec& r, const Place& p) {
        r.ADDRESS = street();
        r.CITY = p.city;
        r.STATE = p.state;
        r.ZIP = p.zip;
        if (rng_.percent(30)) r.XZIP = static_cast<int>(rng_.between(1, 9999));
    }
    template <class Rec>
    void payAddress(Rec& r, const Place& p) {
        r.PAYADDRESS = rng_.percent(50) ? street() : "P O BOX " + std::to_string(rng_.between(10, 9999));
        r.PAYCITY = p.city;
        r.PAYSTATE = p.state;
        r.PAYZIP = p.zip;
    }

    std::string trailerTypes() {
        // The word list is indexed by i - 1, so it must have at least 8 entries. trailer() draws
        // from the whole list, and an entry past the eighth would have no record here.
        return write<data::TrailerTypesRecord>(data::TRLRTYPE, 8, [&](auto& r, std::int64_t i) {
            r.TRLRTYPE = demo::trailerTypes()[static_cast<std::size_t>(i - 1)];
        });
    }

    std::string labels() {
        const auto base = demo::commodities();
        return write<data::LabelsRecord>(data::LABELS, sizes_.labels, [&](auto& r, std::int64_t i) {
            // The first labels are the word list in its own order, which orderExtras relies on.
            // After that the number i keeps the labels apart, even when the same word is drawn
            // again.
            if (i <= static_cast<std::int64_t>(base.size())) {
                r.LABEL = base[static_cast<std::size_t>(i - 1)];
                return;
            }
            // Beyond the word list (browse sizes): commodity words with a lot number.
            r.LABEL = std::string(pick(base)).substr(0, 17) + " LOT " + std::to_string(i);
        });
    }

    std::string agents() {
        return write<data::AgentsRecord>(data::AGTSLS, sizes_.agents, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            // The record number is the code, so there can be no more than 32767 agents. accounts
            // and orders draw their agent from the same range.
            r.AGTCODE = static_cast<std::int16_t>(i);
            r.SETUPDATE = daysAgo(3650);
            r.STATUS = status();
            r.NAME = fullName();
            address(r, p);
            // Seven in ten are paid under their own name, the rest under a company's. NAME has to
            // be set before this line.
            r.PAYNAME = rng_.percent(70) ? std::string(r.NAME.trimmed()) : companyName();
            payAddress(r, p);
            r.PHONE1 = phone(p);
            if (rng_.percent(50)) r.PHONE2 = phone(p);
            if (rng_.percent(60)) r.FAX = phone(p);
            r.NAME2 = personName();
            r.FEDID = rng_.percent(50) ? ssn() : taxId();
        });
    }

    std::string accounts() {
        const auto products = demo::commodities();
        return write<data::AccountsRecord>(data::ACCOUNTS, sizes_.accounts, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            // Now and then a second firm of the same name in another town.
            std::string company = (i % 40 == 0 && !accountNames_.empty())
                                      ? rng_.pick(std::span<const std::string>(accountNames_))
                                      : companyName();
            // Account 40 is the first that can repeat a name and draws from the 39 before it. Past
            // a thousand names the list stops growing, so later accounts repeat only those.
            if (accountNames_.size() < 1000) accountNames_.push_back(company);
            r.ACCTCODE = static_cast<std::int16_t>(i);
            // Two firms of the same name get the same locator, so its values are not unique.
            r.LOCATOR = locator(company);
            r.SETUPDATE = daysAgo(5000);
            r.TRAILERREQD = trailer();
            // Needs at least one agent, or the range is empty.
            r.AGTCODE = static_cast<std::int16_t>(rng_.between(1, sizes_.agents));
            r.CALLLIST = rng_.percent(40) ? "YES" : "NO";
            r.COMPANY = company;
            address(r, p);
            // 5 to 200 times 100000 cents: limits from 5,000.00 to 200,000.00 in steps of
            // 1,000.00.
            r.CREDITLIMIT = money(rng_.between(5, 200) * 100000);
            r.NAME1 = personName();
            r.TITLE1 = pick(demo::titles());
            r.PHONE1 = phone(p);
            if (rng_.percent(60)) {
                r.NAME2 = personName();
                r.TITLE2 = pick(demo::titles());
                r.PHONE2 = phone(p);
            }
            if (rng_.percent(70)) r.FAX = phone(p);
            r.PRODUCT = rng_.pick(products);
        });
    }

    std::string drivers() {
        return write<data::DriversRecord>(data::DRVRCONT, sizes_.drivers, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            r.DRVCODE = static_cast<std::int16_t>(i);
            r.SETUPDATE = daysAgo(4000);
            r.STATUS = status();
            r.NAME = fullName();
            address(r, p);
            r.PAYNAME = r.NAME.trimmed();
            payAddress(r, p);
            r.PHONE1 = phone(p);
            if (rng_.percent(40)) r.PHONE2 = phone(p);
            if (rng_.percent(30)) r.NAME2 = personName();
            r.TRLRSPEC = trailer();
            // Of the 731 days from -30 to 700, 30 lie before today, so about one driver in 24 has
            // a date that has passed.
            r.DOTXDATE = daysAhead(-30, 700);
            r.LICXDATE = daysAhead(-10, 1400);
            r.PHYSXDATE = daysAhead(-20, 700);
            r.TESTXDATE = daysAhead(0, 365);
            r.INSURCO = pick(demo::insurers());
            r.INSURAMT = masks::moneyText(rng_.between(1, 10) * 100000);
            r.INSPOLICY = "PL" + std::to_string(rng_.between(1000000, 9999999));
            r.INSXDATE = daysAhead(-15, 365);
            r.FEDID = ssn();
            // Whatever the seed, the demo office has a paper run out and one due soon.
            if (i == 1) r.DOTXDATE = today_ - 5;
            // Like the line above, this replaces a date that was already drawn, so the number of
            // draws does not depend on it.
            if (i == 2) r.LICXDATE = today_ + 12;
        });
    }

    // Fills the fields that trip-lease carriers and brokers have in common. The caller sets the
    // code before and the payee after, since the payee is copied from COMPANY.
    template <class Rec>
    void carrier(Rec& r, const Place& p) {
        // Cut to 17 characters first, so that the ending stays whole and the name has at most 22.
        std::string company = companyName().substr(0, 17) + " TRKG";
        r.LOCATOR = locator(company);
        r.SETUPDATE = daysAgo(4000);
        r.STATUS = status();
        r.COMPANY = company;
        address(r, p);
        payAddress(r, p);
        r.PHONE1 = phone(p);
        if (rng_.percent(50)) r.PHONE2 = phone(p);
        if (rng_.percent(20)) r.PHONE3 = phone(p);
        r.FAX = phone(p);
        r.NAME1 = personName();
        if (rng_.percent(50)) r.NAME2 = personName();
        r.TITLE1 = pick(demo::titles());
        // A second title goes only with a second name, so NAME2 has to be decided before this.
        if (!r.NAME2.blank()) r.TITLE2 = pick(demo::titles());
        r.TRLRSPEC = trailer();
        r.NUMUNITS = static_cast<std::int16_t>(rng_.between(1, 60));
        r.AUTHORITY = rng_.percent(60) ? "COMM" : "CONT";
        r.SERVAREA = rng_.percent(50) ? "48 STATES" : "MIDWEST";
        r.ICCMC = std::to_string(rng_.between(100000, 999999));
        r.FEDID = taxId();
    }

    std::string tlCarriers() {
        return write<data::TlCarriersRecord>(data::TLCAR, sizes_.tlCarriers, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            r.TLCCODE = static_cast<std::int16_t>(i);
            carrier(r, p);
            r.PAYTO = r.COMPANY.trimmed();
        });
    }

    // Deals the carriers out in turn: with 5 carriers, drivers 1 to 5 get carriers 1 to 5 and
    // driver 6 gets carrier 1 again. There must be at least one carrier, as the count is a
    // divisor.
    std::string tlDrivers() {
        return write<data::TlDriversRecord>(data::TLDRV, sizes_.tlDrivers, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            r.TLDCODE = static_cast<std::int16_t>(i);
            // Every carrier has a driver before any has two.
            r.TLCCODE = static_cast<std::int16_t>((i - 1) % sizes_.tlCarriers + 1);
            r.SETUPDATE = daysAgo(3000);
            r.STATUS = status();
            r.NAME = fullName();
            address(r, p);
            r.PHONE1 = phone(p);
            if (rng_.percent(30)) r.PHONE2 = phone(p);
            r.TRLRSPEC = trailer();
            r.DOTXDATE = daysAhead(-30, 700);
            r.LICXDATE = daysAhead(-10, 1400);
            r.PHYSXDATE = daysAhead(-20, 700);
            r.TESTXDATE = daysAhead(0, 365);
            r.SSNUM = ssn();
        });
    }

    std::string brokers() {
        return write<data::BrokersRecord>(data::BRKCAR, sizes_.brokers, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            r.BRKCODE = static_cast<std::int16_t>(i);
            carrier(r, p);
            // Read back from the record, because carrier() chose the name.
            r.PAYCOMPANY = r.COMPANY.trimmed();
            if (rng_.percent(30)) r.PHONE4 = phone(p);
            r.LIABCOMPANY = pick(demo::insurers());
            r.LIABAMT = masks::moneyText(rng_.between(1, 5) * 1000000);
            r.LIABPOLICY = "AL" + std::to_string(rng_.between(1000000, 9999999));
            r.LIABXDATE = daysAhead(-20, 365);
            r.CARGOCO = pick(demo::insurers());
            r.CARGOAMT = masks::moneyText(rng_.between(1, 25) * 10000);
            r.CARGOPOLICY = "MTC" + std::to_string(rng_.between(1000000, 9999999));
            r.CARGOXDATE = daysAhead(-20, 365);
            r.CONTINFILE = rng_.percent(80) ? "YES" : "NO";
        });
    }

    std::string payto() {
        return write<data::PaytoRecord>(data::PAYTO, sizes_.payto, [&](auto& r, std::int64_t i) {
            const Place& p = place();
            r.CODE = static_cast<std::int16_t>(i);
            // The first payee keeps a plain company name; the others get the ending, which can
            // bring them to 35 characters.
            r.COMPANY = companyName() + (i == 1 ? "" : " FACTORING");
            r.ADDRESS = street();
            r.CITY = p.city;
            r.STATE = p.state;
            r.ZIP = p.zip;
        });
    }

    std::string rates() {
        return write<data::RatesRecord>(data::RATES, sizes_.rates, [&](auto& r, std::int64_t i) {
            const Place& dest = place();
            // Rate codes start at 1001.
            r.RCODE = static_cast<std::int32_t>(1000 + i);
            r.FILEDATE = daysAgo(900);
            // Shippers come from the first 60 accounts at most, so that with many accounts the
            // rates gather on a few shippers instead of being spread thin. min keeps the range
            // within the accounts there are.
            r.SHIPACCT = static_cast<std::int16_t>(rng_.between(1, std::min(sizes_.accounts, 60)));
            r.CONSACCT = static_cast<std::int16_t>(rng_.between(1, sizes_.accounts));
            r.DESTCITY = dest.city;
            r.DESTST = dest.state;
            r.COMMODITY = rng_.pick(demo::commodities());
            const int miles = static_cast<int>(rng_.between(40, 1200));
            r.MILES = static_cast<std::int16_t>(miles);
            // A quarter of the rates have a flat amount, from 100 to 1,500 in steps of 50; in the
            // others the field stays cleared.
            if (rng_.percent(25)) r.FLAT = Decimal(static_cast<int>(rng_.between(2, 30)) * 50);
            r.FSUR = money(rng_.between(5, 45));
            // 160 to 320 cents, that is 1.60 to 3.20.
            r.RPM = money(rng_.between(160, 320));
            // Hundredweight rates fall as the weight break rises.
            std::int64_t cwt = rng_.between(150, 900);
            // The fields must be listed from the lowest weight break to the highest, because each
            // one gets less than the one before.
            for (auto* field :
                 {&r.L500, &r.R500, &r.R1M, &r.R2M, &r.R3M, &r.R5M, &r.R10M, &r.R24M, &r.R30M, &r.R36M, &r.R40M}) {
                *field = money(cwt);
                // Keeps 88 percent, cut to a whole cent: 500 goes to 440, 387, 340 and so on.
                cwt = cwt * 88 / 100;
            }
            r.MIN = money(rng_.between(75, 250) * 100);
            if (rng_.percent(40)) r.STOP = money(rng_.between(25, 150) * 100);
        });
    }

    // Writes orders booked over the last 548 days and derives the later fields from the earlier
    // ones, so that dates, amounts and billing state agree within an order. The order of the
    // assignments matters, as PUDATE is read back further down.
    std::string orders() {
        const std::int64_t big = sizes_.orders;
        return write<data::OrdersRecord>(data::ORDERS, big, [&](auto& r, std::int64_t i) {
            // Numbers start at 100001.
            r.PRONUM = static_cast<std::int32_t>(100000 + i);
            r.F02 = "BOL " + std::to_string(rng_.between(1000000, 9999999));
            const std::int32_t booked = daysAgo(548);
            r.BOOKDATE = booked;
            const std::int32_t pickedUp = booked + static_cast<std::int32_t>(rng_.below(6));
            // Pickup falls 0 to 5 days after booking. One that is still ahead is not entered, and
            // the delivery test below takes the cleared date, 0, for not picked up.
            if (pickedUp <= today_) r.PUDATE = pickedUp;
            r.F05 = static_cast<std::int32_t>(rng_.between(2000, 45000));  // weight in pounds
            r.F06 = trailer();

            const auto account = [&] { return static_cast<std::int16_t>(rng_.between(1, sizes_.accounts)); };
            const std::int16_t shipper = account();
            const std::int16_t consignee = account();
            r.SHIPACCT = shipper;
            r.CONSACCT = consignee;
            // The shipper pays for 60 orders in a hundred. Of the other 40 three quarters, or 30,
            // go to the consignee, and the last 10 to an account drawn anew, which may be one of
            // the two again.
            r.BILLACCT = rng_.percent(60) ? shipper : rng_.percent(75) ? consignee : account();

            // In cents: 250.00 to 4,500.99 for the line haul, up to 999.99 for fuel, and on a
            // quarter of the orders 25.00 to 300.00 in extras.
            std::int64_t lineHaul = rng_.between(250, 4500) * 100 + rng_.below(100);
            std::int64_t fuel = rng_.between(0, 99999);
            std::int64_t extras = rng_.percent(25) ? rng_.between(25, 300) * 100 : 0;
            r.REV1 = money(fuel);
            r.REV2 = money(lineHaul);
            r.REV3 = money(extras);
            // Added up from the same whole cents as the three amounts above, so the bill equals
            // their sum exactly.
            const std::int64_t total = fuel + lineHaul + extras;
            r.TOTALBILL = money(total);

            // Most loads go on a company truck; the rest trip-lease or brokered.
            const auto hauler = rng_.below(100);
            // 70 in a hundred get a driver, 18 a trip-lease carrier and 12 a broker. Just one of
            // the three codes is set; the other two stay cleared. The shares are cut to whole
            // cents: 28 percent of 1,234.56 is 345.67.
            if (hauler < 70) {
                r.DRVCODE = static_cast<std::int16_t>(rng_.between(1, sizes_.drivers));
                r.DRVGROSS = money(total * 28 / 100);
            } else if (hauler < 88) {
                r.TLCCODE = static_cast<std::int16_t>(rng_.between(1, sizes_.tlCarriers));
                r.TLCGROSS = money(total * 75 / 100);
            } else {
                r.BRKCODE = static_cast<std::int16_t>(rng_.between(1, sizes_.brokers));
                r.BRKGROSS = money(total * 85 / 100);
            }
            // The other 15 in a hundred have no agent and so no agent's share.
            if (rng_.percent(85)) {
                r.AGTCODE = static_cast<std::int16_t>(rng_.between(1, sizes_.agents));
                r.AGTGROSS = money(total * 8 / 100);
            }

            // Delivered loads older than two weeks are billed and mostly paid; newer ones
            // wait, some of them ready to bill.
            const bool delivered = r.PUDATE.value() != 0 && r.PUDATE.value() + 3 <= today_;
            // A load counts as delivered three days after pickup. Here the pickup is at least 15
            // days back, so a bill date 1 to 7 days after it is at least 8 days old and cannot lie
            // ahead of today.
            if (delivered && r.PUDATE.value() < today_ - 14) {
                r.READYBILL = "YES";
                r.BILLDATE = r.PUDATE.value() + static_cast<std::int32_t>(rng_.between(1, 7));
                // Bills more than 45 days old are paid, nine in ten in full and the rest by half.
                // Younger ones keep a cleared amount.
                if (r.BILLDATE.value() < today_ - 45) r.AMTPAID = money(rng_.percent(90) ? total : total / 2);
            } else {
                r.READYBILL = delivered && rng_.percent(60) ? "YES" : "NO";
            }
        });
    }

    // Each demo order's freight-bill companion, from the order as written. A random source
    // of its own keeps the orders of a seed what they were before orders had companions.
    std::string orderExtras() {
        // Combining the seed with a fixed value keeps this source from starting where rng_ did and
        // repeating its draws. Another value would change the companions but not the orders.
        DemoRandom rng(sizes_.seed ^ 0x4F52582DULL);
        const auto commodities = demo::commodities();
        // labels() writes the word list in order, so only the first words have a label when there
        // are fewer labels than words: with 10 labels, the commodity comes from the first 10.
        const auto labelled = std::min<std::int64_t>(sizes_.labels, static_cast<std::int64_t>(commodities.size()));
        files::TypedFile<data::OrdersRecord> orders(env_, data::ORDERS);
        orders.open();
        if (orders.error()) return std::string(data::ORDERS.fileName) + ": " + orders.errorText();
        // Built on orders, which has to be open before it and is destroyed after it.
        files::TypedFile<data::OrderExtrasRecord> extras(orders, data::ORX);
        extras.open();
        if (extras.error()) return "ORDERS.ORX: " + extras.errorText();
        // Committed after the loop, so either all orders get their companion or none does.
        BulkAdd bulk(extras);
        orders.set(files::RECORD_ORDER);
        for (;;) {
            orders.next();
            // This is the normal end of the walk. Any other error, a damaged order included, stops
            // the step, and the companions added so far are abandoned.
            if (orders.error() == files::RECORD_NOT_FOUND) break;
            if (orders.error()) return std::string(data::ORDERS.fileName) + ": " + orders.errorText();
            // Refers to the buffer of orders, so its values change with each next(). Clearing
            // extras leaves them alone.
            const data::OrdersRecord& o = orders.rec;
            auto& r = extras.rec;
            extras.clear();
            r.PRONUM = o.PRONUM.value();
            // Weight, trailer type and the BOL text are copied from the order rather than drawn,
            // so that the two records agree.
            r.WEIGHT = o.F05.value();
            r.PIECES = static_cast<std::int16_t>(rng.between(1, 26));
            // Without labels there is nothing to choose from, and the commodity stays blank.
            if (labelled > 0) r.COMMODITY = commodities[static_cast<std::size_t>(rng.below(labelled))];
            r.TRLRTYPE = std::string(o.F06.trimmed());
            r.MILES = static_cast<std::int16_t>(rng.between(40, 1200));
            r.BOLNUM = std::string(o.F02.trimmed());
            if (rng.percent(70)) r.PONUM = "PO " + std::to_string(rng.between(10000, 999999));
            // The same three-day test as in orders(). It also keeps the delivery date, 1 to 3 days
            // after pickup, from lying ahead of today.
            if (o.PUDATE.value() != 0 && o.PUDATE.value() + 3 <= today_)
                r.DELDATE = o.PUDATE.value() + static_cast<std::int32_t>(rng.between(1, 3));
            if (!bulk.add()) return "ORDERS.ORX: " + extras.errorText();
        }
        if (!bulk.commit()) return "ORDERS.ORX: " + extras.errorText();
        return "";
    }

    files::FileEnv& env_;
    DemoSizes sizes_;
    DemoRandom rng_;
    std::int32_t today_;
    // Up to 1000 account names already given, from which accounts() takes its repeats.
    std::vector<std::string> accountNames_;
};

}  // namespace

// Returns "" or the message of the step that failed.
std::string writeDemoCompany(files::FileEnv& env, const DemoSizes& sizes) { return Generator(env, sizes).run(); }

}  // namespace zor::admin
