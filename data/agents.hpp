/*
 * Gives the agent record as stored, with a main address and a separate pay address, and the
 * numbers of its two keys.
 */
#pragma once
// AGTSLS.DAT: sales agents.
#include "services/files/layout.hpp"

namespace zor::data {

struct AgentsRecord {
    Short AGTCODE;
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
    PhoneText FAX;
    Text<18> NAME2;
    Text<15> FEDID;
};
static_assert(sizeof(AgentsRecord) == 242);
// 2+4+5+25+25+20+2+3+3 = 89: a date takes 4 bytes and a packed ZIP of five digits 3.
static_assert(offsetof(AgentsRecord, PAYNAME) == 89);
static_assert(offsetof(AgentsRecord, FEDID) == 227);

enum AgentsKey { AGT_CODEKEY = 0, AGT_NAMEKEY = 1 };

extern const files::FileLayout AGTSLS;

}  // namespace zor::data
