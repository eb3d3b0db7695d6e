/*
 * Fixes the byte image of a driver record, the numbers of its three keys and the name of the
 * layout constant for its file.
 */
#pragma once
// TLDRV.DAT: trip-lease drivers, each belonging to a trip-lease carrier.
#include "services/files/layout.hpp"

namespace zor::data {

struct TlDriversRecord {
    Short TLDCODE;
    Short TLCCODE;
    DateField SETUPDATE;
    Text<5> STATUS;
    Text<25> NAME;
    Text<25> ADDRESS;
    Text<20> CITY;
    Text<2> STATE;
    Packed<5, 0> ZIP;
    Packed<5, 0> XZIP;
    PhoneText PHONE1;
    PhoneText PHONE2;
    Text<18> NAME2;
    Text<9> TRLRSPEC;
    DateField DOTXDATE;
    DateField LICXDATE;
    DateField PHYSXDATE;
    DateField TESTXDATE;
    Text<15> SSNUM;
};
// SSNUM's 15 bytes run from 162 to 177, so nothing pads the end; a resized field stops the build.
static_assert(sizeof(TlDriversRecord) == 177);
static_assert(offsetof(TlDriversRecord, PHONE1) == 91);
static_assert(offsetof(TlDriversRecord, SSNUM) == 162);

enum TlDriversKey { TLD_CODEKEY = 0, TLD_NAMEKEY = 1, TLD_TLCKEY = 2 };

extern const files::FileLayout TLDRV;

}  // namespace zor::data
