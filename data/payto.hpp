/*
 * Fixes the 95 bytes of a pay-to record and numbers its keys.
 */
#pragma once
// PAYTO.DAT: pay-to companies.
#include "services/files/layout.hpp"

namespace zor::data {

struct PaytoRecord {
    Short CODE;
    Text<30> COMPANY;
    Text<30> ADDRESS;
    Text<25> CITY;
    Text<2> STATE;
    Packed<5, 0> ZIP;
    Packed<5, 0> XZIP;
};
static_assert(sizeof(PaytoRecord) == 95);
// 2+30+30+25+2 = 89, and two packed ZIP parts of 3 bytes follow.
static_assert(offsetof(PaytoRecord, ZIP) == 89);

enum PaytoKey { PTO_CODEKEY = 0, PTO_NAMEKEY = 1 };

extern const files::FileLayout PAYTO;

}  // namespace zor::data
