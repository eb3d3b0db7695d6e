/*
 * Fixes the byte layout of one account record, numbers its keys and declares the layout object
 * that describes them.
 */
#pragma once
// ACCOUNTS.DAT: customers and accounts (shippers, consignees, bill-to parties).
#include "services/files/layout.hpp"

namespace zor::data {

struct AccountsRecord {
    Short ACCTCODE;
    Text<12> LOCATOR;
    DateField SETUPDATE;
    Text<8> TRAILERREQD;
    Short AGTCODE;
    Text<3> CALLLIST;
    Text<25> COMPANY;
    Text<25> ADDRESS;
    Text<20> CITY;
    Text<2> STATE;
    Packed<5, 0> ZIP;
    Packed<5, 0> XZIP;
    Packed<9, 2> CREDITLIMIT;
    Text<18> NAME1;
    Text<7> TITLE1;
    PhoneText PHONE1;
    Text<18> NAME2;
    Text<7> TITLE2;
    PhoneText PHONE2;
    PhoneText FAX;
    Text<25> PRODUCT;
};
static_assert(sizeof(AccountsRecord) == 231);
// Stops the build when padding or a resized field moves the tail: 206 bytes come before PRODUCT,
// and its 25 make up the 231.
static_assert(offsetof(AccountsRecord, PRODUCT) == 206);

enum AccountsKey { ACC_CODEKEY = 0, ACC_NAMEKEY = 1, ACC_LOCKEY = 2 };

extern const files::FileLayout ACCOUNTS;

}  // namespace zor::data
