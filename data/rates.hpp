/*
 * Fixes the 108 bytes of a rate and numbers its keys; the fields from RPM on share one form, three
 * digits before the point and two after.
 */
#pragma once
// RATES.DAT: freight rates, each for a shipper, a consignee, a destination and a commodity.
#include "services/files/layout.hpp"

namespace zor::data {

struct RatesRecord {
    Long RCODE;
    DateField FILEDATE;
    Short SHIPACCT;
    Short CONSACCT;
    Text<20> DESTCITY;
    Text<2> DESTST;
    Text<25> COMMODITY;
    Packed<5, 0> FLAT;
    // Three digits, two of them decimals, so at most 9.99.
    Packed<3, 2> FSUR;
    Short MILES;
    Packed<5, 2> RPM;
    Packed<5, 2> R5M;
    Packed<5, 2> R10M;
    Packed<5, 2> R24M;
    Packed<5, 2> R40M;
    Packed<5, 2> STOP;
    Packed<5, 2> MIN;
    Packed<5, 2> L500;
    Packed<5, 2> R500;
    Packed<5, 2> R1M;
    Packed<5, 2> R2M;
    Packed<5, 2> R3M;
    Packed<5, 2> R30M;
    Packed<5, 2> R36M;
};
static_assert(sizeof(RatesRecord) == 108);
static_assert(offsetof(RatesRecord, FSUR) == 62);
// RPM starts at 66 and thirteen fields of 3 bytes come before R36M: 66+39 = 105.
static_assert(offsetof(RatesRecord, R36M) == 105);

enum RatesKey { RAT_CODEKEY = 0, RAT_SHIPKEY = 1 };

extern const files::FileLayout RATES;

}  // namespace zor::data
