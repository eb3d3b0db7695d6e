/*
 * Fixes the 333 bytes of a trip-lease carrier's record, with its own address and a separate one
 * for payment, and numbers its three keys.
 */
#pragma once
// TLCAR.DAT: trip-lease owner/carriers.
#include "services/files/layout.hpp"

namespace zor::data {

struct TlCarriersRecord {
    Short TLCCODE;
    Text<12> LOCATOR;
    DateField SETUPDATE;
    Text<5> STATUS;
    Text<25> COMPANY;
    Text<25> ADDRESS;
    Text<20> CITY;
    Text<2> STATE;
    Packed<5, 0> ZIP;
    Packed<5, 0> XZIP;
    // A field of this record; the layout PAYTO in payto.hpp has the same name but is a separate
    // object.
    Text<25> PAYTO;
    Text<25> PAYADDRESS;
    Text<20> PAYCITY;
    Text<2> PAYSTATE;
    Packed<5, 0> PAYZIP;
    Packed<5, 0> PAYXZIP;
    PhoneText PHONE1;
    PhoneText PHONE2;
    PhoneText PHONE3;
    PhoneText FAX;
    Text<18> NAME1;
    Text<18> NAME2;
    Text<7> TITLE1;
    Text<7> TITLE2;
    Text<9> TRLRSPEC;
    Short NUMUNITS;
    Text<4> AUTHORITY;
    Text<15> SERVAREA;
    Text<6> ICCMC;
    Text<12> FEDID;
};
static_assert(sizeof(TlCarriersRecord) == 333);
// PHONE1 at 179 and four phone texts of 14 bytes reach 235.
static_assert(offsetof(TlCarriersRecord, NAME1) == 235);
static_assert(offsetof(TlCarriersRecord, FEDID) == 321);

enum TlCarriersKey { TLC_CODEKEY = 0, TLC_NAMEKEY = 1, TLC_LOCKEY = 2 };

extern const files::FileLayout TLCAR;

}  // namespace zor::data
