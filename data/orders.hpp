/*
 * Fixes the 326 bytes of a stored order and numbers its keys. Other programs use the same file, so
 * a field's type, length or place cannot change here alone; the assertions catch a shift at four
 * places and in the total.
 */
#pragma once
// ORDERS.DAT: orders (freight bills). Written outside this system; the report program
// reads it. Fields this system does not use are named by their position (F02 is field 2).
#include "services/files/layout.hpp"

namespace zor::data {

struct OrdersRecord {
    Long PRONUM;
    Text<20> F02;
    DateField BOOKDATE;
    DateField PUDATE;
    Long F05;
    Text<8> F06;
    Short SHIPACCT;
    Short CONSACCT;
    Short BILLACCT;
    Long F10;
    Text<4> F11;
    Text<25> F12;
    Text<8> F13;
    Long F14;
    Text<8> F15;
    Text<25> F16;
    Text<12> F17;
    Text<4> F18;
    Packed<5, 2> F19;
    Long F20;
    Packed<7, 2> F21;
    Packed<7, 2> F22;
    Byte F23;
    Packed<5, 2> REV1;
    Packed<7, 2> REV2;
    Packed<7, 2> REV3;
    Packed<7, 2> F27;
    // Seven digits, two of them decimals, so at most 99,999.99, in 4 bytes; AMTPAID has the same
    // form.
    Packed<7, 2> TOTALBILL;
    Text<3> READYBILL;
    Long F30;
    Text<8> F31;
    Text<3> F32;
    Text<4> F33;
    Text<4> F34;
    DateField BILLDATE;
    Packed<7, 2> DRVGROSS;
    Packed<7, 2> TLCGROSS;
    Packed<7, 2> BRKGROSS;
    Short F39;
    Short DRVCODE;
    Short F41;
    Short TLCCODE;
    Short AGTCODE;
    Short BRKCODE;
    Packed<7, 2> F45;
    Packed<7, 2> AGTGROSS;
    Text<25> F47;
    Packed<7, 2> AMTPAID;
    Packed<7, 2> F49;
    Text<25> F50;
    Text<25> F51;
    Short F52;
};
static_assert(sizeof(OrdersRecord) == 326);
// F23 is one byte at 159, so REV1 follows at 160 with no padding.
static_assert(offsetof(OrdersRecord, REV1) == 160);
static_assert(offsetof(OrdersRecord, BILLDATE) == 205);
static_assert(offsetof(OrdersRecord, AGTCODE) == 229);
static_assert(offsetof(OrdersRecord, AMTPAID) == 266);

// Must follow keys in orders.cpp: ORD_BILLDATEKEY is 3 because that key is the fourth row, though
// BILLDATE is field 35.
enum OrdersKey {
    ORD_PROKEY = 0,
    ORD_F02KEY = 1,
    ORD_F05KEY = 2,
    ORD_BILLDATEKEY = 3,
    ORD_PUDATEKEY = 4,
    ORD_SHIPKEY = 5,
    ORD_CONSKEY = 6,
    ORD_BILLKEY = 7,
    ORD_DRVKEY = 8,
    ORD_TLCKEY = 9,
    ORD_BRKKEY = 10,
    ORD_AGTKEY = 11,
};

extern const files::FileLayout ORDERS;

}  // namespace zor::data
