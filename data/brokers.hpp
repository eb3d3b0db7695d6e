/*
 * Fixes the stored form of a brokerage carrier's record, with a main and a separate pay address
 * and two parallel groups of company, amount, policy and date. The key numbers pick a key of the
 * BRKCAR layout, and the assertions stop the build when a changed field would shift the stored
 * bytes.
 */
#pragma once
// BRKCAR.DAT: brokerage carriers.
#include "services/files/layout.hpp"

namespace zor::data {

struct BrokersRecord {
    Short BRKCODE;
    Text<12> LOCATOR;
    DateField SETUPDATE;
    Text<5> STATUS;
    Text<25> COMPANY;
    Text<25> ADDRESS;
    Text<20> CITY;
    Text<2> STATE;
    Packed<5, 0> ZIP;
    Packed<5, 0> XZIP;
    Text<25> PAYCOMPANY;
    Text<25> PAYADDRESS;
    Text<20> PAYCITY;
    Text<2> PAYSTATE;
    Packed<5, 0> PAYZIP;
    Packed<5, 0> PAYXZIP;
    PhoneText PHONE1;
    PhoneText PHONE2;
    PhoneText PHONE3;
    PhoneText PHONE4;
    PhoneText FAX;
    Text<18> NAME1;
    Text<18> NAME2;
    Text<7> TITLE1;
    Text<7> TITLE2;
    Text<9> TRLRSPEC;
    Short NUMUNITS;
    Text<4> AUTHORITY;
    Text<15> SERVAREA;
    Text<20> LIABCOMPANY;
    MoneyText LIABAMT;
    Text<15> LIABPOLICY;
    DateField LIABXDATE;
    Text<20> CARGOCO;
    MoneyText CARGOAMT;
    Text<15> CARGOPOLICY;
    DateField CARGOXDATE;
    Text<6> ICCMC;
    Text<12> FEDID;
    Text<3> CONTINFILE;
};
static_assert(sizeof(BrokersRecord) == 450);
static_assert(offsetof(BrokersRecord, NUMUNITS) == 308);
// From LIABCOMPANY at 329, 20+11+15+4 for the first group and 20+11+15 for the second reach 425; a
// MoneyText takes 11 bytes.
static_assert(offsetof(BrokersRecord, CARGOXDATE) == 425);
static_assert(offsetof(BrokersRecord, CONTINFILE) == 447);

enum BrokersKey { BRC_CODEKEY = 0, BRC_NAMEKEY = 1, BRC_LOCKEY = 2 };

extern const files::FileLayout BRKCAR;

}  // namespace zor::data
