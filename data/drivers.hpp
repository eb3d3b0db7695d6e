/*
 * Lays out a driver's record byte for byte, with a main and a separate pay address, and numbers
 * its two keys.
 */
#pragma once
// DRVRCONT.DAT: company drivers and owner operators.
#include "services/files/layout.hpp"

namespace zor::data {

struct DriversRecord {
    Short DRVCODE;
    DateField SETUPDATE;
    Text<5> STATUS;
    Text<25> NAME;
    Text<25> ADDRESS;
    Text<20> CITY;
    Text<2> STATE;
    Packed<5, 0> ZIP;
    Packed<5, 0> XZIP;
    Text<25> PAYNAME;
    Text<25> PAYADDRESS;
    Text<20> PAYCITY;
    Text<2> PAYSTATE;
    Packed<5, 0> PAYZIP;
    Packed<5, 0> PAYXZIP;
    PhoneText PHONE1;
    PhoneText PHONE2;
    Text<18> NAME2;
    Text<9> TRLRSPEC;
    DateField DOTXDATE;
    DateField LICXDATE;
    DateField PHYSXDATE;
    DateField TESTXDATE;
    Text<20> INSURCO;
    MoneyText INSURAMT;
    Text<15> INSPOLICY;
    DateField INSXDATE;
    Text<15> FEDID;
};
static_assert(sizeof(DriversRecord) == 303);
static_assert(offsetof(DriversRecord, TRLRSPEC) == 213);
// TRLRSPEC at 213 takes 9 bytes, the four dates 16, and INSURCO, INSURAMT and INSPOLICY 20+11+15,
// which reaches 284.
static_assert(offsetof(DriversRecord, INSXDATE) == 284);

enum DriversKey { DRV_CODEKEY = 0, DRV_NAMEKEY = 1 };

extern const files::FileLayout DRVRCONT;

}  // namespace zor::data
