// The declared layouts against the record tables of the installation's file formats:
// every field in order with its type, offset and size, and every key with its attributes.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/all_files.hpp"
#include "data/orders.hpp"
#include "data/tldrivers.hpp"

namespace {

using zor::data::ALL_FILES;
using T = zor::files::FieldType;

// Holds the record formats as plain tables and checks the program's declared layouts against them.
// One table describes fields, one keys and one files, and the prefix ties their rows together. The
// field and key tests group the rows by prefix and walk allLayouts(), while the file test goes
// through ALL_FILES in step with its table. Order counts: rows of one prefix have to stand in the
// order of the layout, and file rows in the order of ALL_FILES. The last two tests check the key
// number constants and the lookup of a file by name or label.
struct FieldRow {
    // Picks the layout the row belongs to. Field names repeat between files, as COMPANY does in
    // ACC, BRC, TLC and PTO, so a row is matched by prefix and position, not by name.
    const char* prefix;
    const char* name;
    T type;
    // Offset and size are in bytes. Digits and places are 0 except for Decimal fields, where the
    // size is digits / 2 + 1: 5 digits take 3 bytes, 7 take 4 and 9 take 5. Places counts the
    // digits after the decimal point, so CREDITLIMIT with 9 and 2 has seven before it.
    int offset, size, digits, places;
};

struct KeyRow {
    const char* prefix;
    const char* name;
    // Name of the field the key is built on. The layout itself stores a position in its field
    // list, so the key test turns that into a name before comparing.
    const char* field;
    // True for the CODEKEY and PROKEY rows, false for the rest: several accounts may share a name
    // or a locator, but not a code.
    bool unique;
    // Compared with leaveOutEmpty, and independent of unique: the CODEKEY of ACC is unique without
    // it, that of BRC is unique with it, and the NAMEKEY rows have it without being unique. For
    // ACC this agrees with the browse by name, which does not list blank names.
    bool leftOut;
};

// Transcribed from the file format tables (formatted texts are texts).
const FieldRow FIELD_ROWS[] = {
    {"ACC", "ACCTCODE", T::Short, 0, 2, 0, 0},
    {"ACC", "LOCATOR", T::Text, 2, 12, 0, 0},
    {"ACC", "SETUPDATE", T::Date, 14, 4, 0, 0},
    {"ACC", "TRAILERREQD", T::Text, 18, 8, 0, 0},
    {"ACC", "AGTCODE", T::Short, 26, 2, 0, 0},
    {"ACC", "CALLLIST", T::Text, 28, 3, 0, 0},
    {"ACC", "COMPANY", T::Text, 31, 25, 0, 0},
    {"ACC", "ADDRESS", T::Text, 56, 25, 0, 0},
    {"ACC", "CITY", T::Text, 81, 20, 0, 0},
    {"ACC", "STATE", T::Text, 101, 2, 0, 0},
    {"ACC", "ZIP", T::Decimal, 103, 3, 5, 0},
    {"ACC", "XZIP", T::Decimal, 106, 3, 5, 0},
    {"ACC", "CREDITLIMIT", T::Decimal, 109, 5, 9, 2},
    {"ACC", "NAME1", T::Text, 114, 18, 0, 0},
    {"ACC", "TITLE1", T::Text, 132, 7, 0, 0},
    {"ACC", "PHONE1", T::Text, 139, 14, 0, 0},
    {"ACC", "NAME2", T::Text, 153, 18, 0, 0},
    {"ACC", "TITLE2", T::Text, 171, 7, 0, 0},
    {"ACC", "PHONE2", T::Text, 178, 14, 0, 0},
    {"ACC", "FAX", T::Text, 192, 14, 0, 0},
    {"ACC", "PRODUCT", T::Text, 206, 25, 0, 0},
    {"AGT", "AGTCODE", T::Short, 0, 2, 0, 0},
    {"AGT", "SETUPDATE", T::Date, 2, 4, 0, 0},
    {"AGT", "STATUS", T::Text, 6, 5, 0, 0},
    {"AGT", "NAME", T::Text, 11, 25, 0, 0},
    {"AGT", "ADDRESS", T::Text, 36, 25, 0, 0},
    {"AGT", "CITY", T::Text, 61, 20, 0, 0},
    {"AGT", "STATE", T::Text, 81, 2, 0, 0},
    {"AGT", "ZIP", T::Decimal, 83, 3, 5, 0},
    {"AGT", "XZIP", T::Decimal, 86, 3, 5, 0},
    {"AGT", "PAYNAME", T::Text, 89, 25, 0, 0},
    {"AGT", "PAYADDRESS", T::Text, 114, 25, 0, 0},
    {"AGT", "PAYCITY", T::Text, 139, 20, 0, 0},
    {"AGT", "PAYSTATE", T::Text, 159, 2, 0, 0},
    {"AGT", "PAYZIP", T::Decimal, 161, 3, 5, 0},
    {"AGT", "PAYXZIP", T::Decimal, 164, 3, 5, 0},
    {"AGT", "PHONE1", T::Text, 167, 14, 0, 0},
    {"AGT", "PHONE2", T::Text, 181, 14, 0, 0},
    {"AGT", "FAX", T::Text, 195, 14, 0, 0},
    {"AGT", "NAME2", T::Text, 209, 18, 0, 0},
    {"AGT", "FEDID", T::Text, 227, 15, 0, 0},
    {"BRC", "BRKCODE", T::Short, 0, 2, 0, 0},
    {"BRC", "LOCATOR", T::Text, 2, 12, 0, 0},
    {"BRC", "SETUPDATE", T::Date, 14, 4, 0, 0},
    {"BRC", "STATUS", T::Text, 18, 5, 0, 0},
    {"BRC", "COMPANY", T::Text, 23, 25, 0, 0},
    {"BRC", "ADDRESS", T::Text, 48, 25, 0, 0},
    {"BRC", "CITY", T::Text, 73, 20, 0, 0},
    {"BRC", "STATE", T::Text, 93, 2, 0, 0},
    {"BRC", "ZIP", T::Decimal, 95, 3, 5, 0},
    {"BRC", "XZIP", T::Decimal, 98, 3, 5, 0},
    {"BRC", "PAYCOMPANY", T::Text, 101, 25, 0, 0},
    {"BRC", "PAYADDRESS", T::Text, 126, 25, 0, 0},
    {"BRC", "PAYCITY", T::Text, 151, 20, 0, 0},
    {"BRC", "PAYSTATE", T::Text, 171, 2, 0, 0},
    {"BRC", "PAYZIP", T::Decimal, 173, 3, 5, 0},
    {"BRC", "PAYXZIP", T::Decimal, 176, 3, 5, 0},
    {"BRC", "PHONE1", T::Text, 179, 14, 0, 0},
    {"BRC", "PHONE2", T::Text, 193, 14, 0, 0},
    {"BRC", "PHONE3", T::Text, 207, 14, 0, 0},
    {"BRC", "PHONE4", T::Text, 221, 14, 0, 0},
    {"BRC", "FAX", T::Text, 235, 14, 0, 0},
    {"BRC", "NAME1", T::Text, 249, 18, 0, 0},
    {"BRC", "NAME2", T::Text, 267, 18, 0, 0},
    {"BRC", "TITLE1", T::Text, 285, 7, 0, 0},
    {"BRC", "TITLE2", T::Text, 292, 7, 0, 0},
    {"BRC", "TRLRSPEC", T::Text, 299, 9, 0, 0},
    {"BRC", "NUMUNITS", T::Short, 308, 2, 0, 0},
    {"BRC", "AUTHORITY", T::Text, 310, 4, 0, 0},
    {"BRC", "SERVAREA", T::Text, 314, 15, 0, 0},
    {"BRC", "LIABCOMPANY", T::Text, 329, 20, 0, 0},
    {"BRC", "LIABAMT", T::Text, 349, 11, 0, 0},
    {"BRC", "LIABPOLICY", T::Text, 360, 15, 0, 0},
    {"BRC", "LIABXDATE", T::Date, 375, 4, 0, 0},
    {"BRC", "CARGOCO", T::Text, 379, 20, 0, 0},
    {"BRC", "CARGOAMT", T::Text, 399, 11, 0, 0},
    {"BRC", "CARGOPOLICY", T::Text, 410, 15, 0, 0},
    {"BRC", "CARGOXDATE", T::Date, 425, 4, 0, 0},
    {"BRC", "ICCMC", T::Text, 429, 6, 0, 0},
    {"BRC", "FEDID", T::Text, 435, 12, 0, 0},
    {"BRC", "CONTINFILE", T::Text, 447, 3, 0, 0},
    {"DRV", "DRVCODE", T::Short, 0, 2, 0, 0},
    {"DRV", "SETUPDATE", T::Date, 2, 4, 0, 0},
    {"DRV", "STATUS", T::Text, 6, 5, 0, 0},
    {"DRV", "NAME", T::Text, 11, 25, 0, 0},
    {"DRV", "ADDRESS", T::Text, 36, 25, 0, 0},
    {"DRV", "CITY", T::Text, 61, 20, 0, 0},
    {"DRV", "STATE", T::Text, 81, 2, 0, 0},
    {"DRV", "ZIP", T::Decimal, 83, 3, 5, 0},
    {"DRV", "XZIP", T::Decimal, 86, 3, 5, 0},
    {"DRV", "PAYNAME", T::Text, 89, 25, 0, 0},
    {"DRV", "PAYADDRESS", T::Text, 114, 25, 0, 0},
    {"DRV", "PAYCITY", T::Text, 139, 20, 0, 0},
    {"DRV", "PAYSTATE", T::Text, 159, 2, 0, 0},
    {"DRV", "PAYZIP", T::Decimal, 161, 3, 5, 0},
    {"DRV", "PAYXZIP", T::Decimal, 164, 3, 5, 0},
    {"DRV", "PHONE1", T::Text, 167, 14, 0, 0},
    {"DRV", "PHONE2", T::Text, 181, 14, 0, 0},
    {"DRV", "NAME2", T::Text, 195, 18, 0, 0},
    {"DRV", "TRLRSPEC", T::Text, 213, 9, 0, 0},
    {"DRV", "DOTXDATE", T::Date, 222, 4, 0, 0},
    {"DRV", "LICXDATE", T::Date, 226, 4, 0, 0},
    {"DRV", "PHYSXDATE", T::Date, 230, 4, 0, 0},
    {"DRV", "TESTXDATE", T::Date, 234, 4, 0, 0},
    {"DRV", "INSURCO", T::Text, 238, 20, 0, 0},
    {"DRV", "INSURAMT", T::Text, 258, 11, 0, 0},
    {"DRV", "INSPOLICY", T::Text, 269, 15, 0, 0},
    {"DRV", "INSXDATE", T::Date, 284, 4, 0, 0},
    {"DRV", "FEDID", T::Text, 288, 15, 0, 0},
    {"ORD", "PRONUM", T::Long, 0, 4, 0, 0},
    {"ORD", "F02", T::Text, 4, 20, 0, 0},
    {"ORD", "BOOKDATE", T::Date, 24, 4, 0, 0},
    {"ORD", "PUDATE", T::Date, 28, 4, 0, 0},
    {"ORD", "F05", T::Long, 32, 4, 0, 0},
    {"ORD", "F06", T::Text, 36, 8, 0, 0},
    {"ORD", "SHIPACCT", T::Short, 44, 2, 0, 0},
    {"ORD", "CONSACCT", T::Short, 46, 2, 0, 0},
    {"ORD", "BILLACCT", T::Short, 48, 2, 0, 0},
    {"ORD", "F10", T::Long, 50, 4, 0, 0},
    {"ORD", "F11", T::Text, 54, 4, 0, 0},
    {"ORD", "F12", T::Text, 58, 25, 0, 0},
    {"ORD", "F13", T::Text, 83, 8, 0, 0},
    {"ORD", "F14", T::Long, 91, 4, 0, 0},
    {"ORD", "F15", T::Text, 95, 8, 0, 0},
    {"ORD", "F16", T::Text, 103, 25, 0, 0},
    {"ORD", "F17", T::Text, 128, 12, 0, 0},
    {"ORD", "F18", T::Text, 140, 4, 0, 0},
    {"ORD", "F19", T::Decimal, 144, 3, 5, 2},
    {"ORD", "F20", T::Long, 147, 4, 0, 0},
    {"ORD", "F21", T::Decimal, 151, 4, 7, 2},
    {"ORD", "F22", T::Decimal, 155, 4, 7, 2},
    {"ORD", "F23", T::Byte, 159, 1, 0, 0},
    {"ORD", "REV1", T::Decimal, 160, 3, 5, 2},
    {"ORD", "REV2", T::Decimal, 163, 4, 7, 2},
    {"ORD", "REV3", T::Decimal, 167, 4, 7, 2},
    {"ORD", "F27", T::Decimal, 171, 4, 7, 2},
    {"ORD", "TOTALBILL", T::Decimal, 175, 4, 7, 2},
    {"ORD", "READYBILL", T::Text, 179, 3, 0, 0},
    {"ORD", "F30", T::Long, 182, 4, 0, 0},
    {"ORD", "F31", T::Text, 186, 8, 0, 0},
    {"ORD", "F32", T::Text, 194, 3, 0, 0},
    {"ORD", "F33", T::Text, 197, 4, 0, 0},
    {"ORD", "F34", T::Text, 201, 4, 0, 0},
    {"ORD", "BILLDATE", T::Date, 205, 4, 0, 0},
    {"ORD", "DRVGROSS", T::Decimal, 209, 4, 7, 2},
    {"ORD", "TLCGROSS", T::Decimal, 213, 4, 7, 2},
    {"ORD", "BRKGROSS", T::Decimal, 217, 4, 7, 2},
    {"ORD", "F39", T::Short, 221, 2, 0, 0},
    {"ORD", "DRVCODE", T::Short, 223, 2, 0, 0},
    {"ORD", "F41", T::Short, 225, 2, 0, 0},
    {"ORD", "TLCCODE", T::Short, 227, 2, 0, 0},
    {"ORD", "AGTCODE", T::Short, 229, 2, 0, 0},
    {"ORD", "BRKCODE", T::Short, 231, 2, 0, 0},
    {"ORD", "F45", T::Decimal, 233, 4, 7, 2},
    {"ORD", "AGTGROSS", T::Decimal, 237, 4, 7, 2},
    {"ORD", "F47", T::Text, 241, 25, 0, 0},
    {"ORD", "AMTPAID", T::Decimal, 266, 4, 7, 2},
    {"ORD", "F49", T::Decimal, 270, 4, 7, 2},
    {"ORD", "F50", T::Text, 274, 25, 0, 0},
    {"ORD", "F51", T::Text, 299, 25, 0, 0},
    {"ORD", "F52", T::Short, 324, 2, 0, 0},
    {"PTO", "CODE", T::Short, 0, 2, 0, 0},
    {"PTO", "COMPANY", T::Text, 2, 30, 0, 0},
    {"PTO", "ADDRESS", T::Text, 32, 30, 0, 0},
    {"PTO", "CITY", T::Text, 62, 25, 0, 0},
    {"PTO", "STATE", T::Text, 87, 2, 0, 0},
    {"PTO", "ZIP", T::Decimal, 89, 3, 5, 0},
    {"PTO", "XZIP", T::Decimal, 92, 3, 5, 0},
    {"RAT", "RCODE", T::Long, 0, 4, 0, 0},
    {"RAT", "FILEDATE", T::Date, 4, 4, 0, 0},
    {"RAT", "SHIPACCT", T::Short, 8, 2, 0, 0},
    {"RAT", "CONSACCT", T::Short, 10, 2, 0, 0},
    {"RAT", "DESTCITY", T::Text, 12, 20, 0, 0},
    {"RAT", "DESTST", T::Text, 32, 2, 0, 0},
    {"RAT", "COMMODITY", T::Text, 34, 25, 0, 0},
    {"RAT", "FLAT", T::Decimal, 59, 3, 5, 0},
    {"RAT", "FSUR", T::Decimal, 62, 2, 3, 2},
    {"RAT", "MILES", T::Short, 64, 2, 0, 0},
    {"RAT", "RPM", T::Decimal, 66, 3, 5, 2},
    {"RAT", "R5M", T::Decimal, 69, 3, 5, 2},
    {"RAT", "R10M", T::Decimal, 72, 3, 5, 2},
    {"RAT", "R24M", T::Decimal, 75, 3, 5, 2},
    {"RAT", "R40M", T::Decimal, 78, 3, 5, 2},
    {"RAT", "STOP", T::Decimal, 81, 3, 5, 2},
    {"RAT", "MIN", T::Decimal, 84, 3, 5, 2},
    {"RAT", "L500", T::Decimal, 87, 3, 5, 2},
    {"RAT", "R500", T::Decimal, 90, 3, 5, 2},
    {"RAT", "R1M", T::Decimal, 93, 3, 5, 2},
    {"RAT", "R2M", T::Decimal, 96, 3, 5, 2},
    {"RAT", "R3M", T::Decimal, 99, 3, 5, 2},
    {"RAT", "R30M", T::Decimal, 102, 3, 5, 2},
    {"RAT", "R36M", T::Decimal, 105, 3, 5, 2},
    {"TLC", "TLCCODE", T::Short, 0, 2, 0, 0},
    {"TLC", "LOCATOR", T::Text, 2, 12, 0, 0},
    {"TLC", "SETUPDATE", T::Date, 14, 4, 0, 0},
    {"TLC", "STATUS", T::Text, 18, 5, 0, 0},
    {"TLC", "COMPANY", T::Text, 23, 25, 0, 0},
    {"TLC", "ADDRESS", T::Text, 48, 25, 0, 0},
    {"TLC", "CITY", T::Text, 73, 20, 0, 0},
    {"TLC", "STATE", T::Text, 93, 2, 0, 0},
    {"TLC", "ZIP", T::Decimal, 95, 3, 5, 0},
    {"TLC", "XZIP", T::Decimal, 98, 3, 5, 0},
    {"TLC", "PAYTO", T::Text, 101, 25, 0, 0},
    {"TLC", "PAYADDRESS", T::Text, 126, 25, 0, 0},
    {"TLC", "PAYCITY", T::Text, 151, 20, 0, 0},
    {"TLC", "PAYSTATE", T::Text, 171, 2, 0, 0},
    {"TLC", "PAYZIP", T::Decimal, 173, 3, 5, 0},
    {"TLC", "PAYXZIP", T::Decimal, 176, 3, 5, 0},
    {"TLC", "PHONE1", T::Text, 179, 14, 0, 0},
    {"TLC", "PHONE2", T::Text, 193, 14, 0, 0},
    {"TLC", "PHONE3", T::Text, 207, 14, 0, 0},
    {"TLC", "FAX", T::Text, 221, 14, 0, 0},
    {"TLC", "NAME1", T::Text, 235, 18, 0, 0},
    {"TLC", "NAME2", T::Text, 253, 18, 0, 0},
    {"TLC", "TITLE1", T::Text, 271, 7, 0, 0},
    {"TLC", "TITLE2", T::Text, 278, 7, 0, 0},
    {"TLC", "TRLRSPEC", T::Text, 285, 9, 0, 0},
    {"TLC", "NUMUNITS", T::Short, 294, 2, 0, 0},
    {"TLC", "AUTHORITY", T::Text, 296, 4, 0, 0},
    {"TLC", "SERVAREA", T::Text, 300, 15, 0, 0},
    {"TLC", "ICCMC", T::Text, 315, 6, 0, 0},
    {"TLC", "FEDID", T::Text, 321, 12, 0, 0},
    {"TLD", "TLDCODE", T::Short, 0, 2, 0, 0},
    {"TLD", "TLCCODE", T::Short, 2, 2, 0, 0},
    {"TLD", "SETUPDATE", T::Date, 4, 4, 0, 0},
    {"TLD", "STATUS", T::Text, 8, 5, 0, 0},
    {"TLD", "NAME", T::Text, 13, 25, 0, 0},
    {"TLD", "ADDRESS", T::Text, 38, 25, 0, 0},
    {"TLD", "CITY", T::Text, 63, 20, 0, 0},
    {"TLD", "STATE", T::Text, 83, 2, 0, 0},
    {"TLD", "ZIP", T::Decimal, 85, 3, 5, 0},
    {"TLD", "XZIP", T::Decimal, 88, 3, 5, 0},
    {"TLD", "PHONE1", T::Text, 91, 14, 0, 0},
    {"TLD", "PHONE2", T::Text, 105, 14, 0, 0},
    {"TLD", "NAME2", T::Text, 119, 18, 0, 0},
    {"TLD", "TRLRSPEC", T::Text, 137, 9, 0, 0},
    {"TLD", "DOTXDATE", T::Date, 146, 4, 0, 0},
    {"TLD", "LICXDATE", T::Date, 150, 4, 0, 0},
    {"TLD", "PHYSXDATE", T::Date, 154, 4, 0, 0},
    {"TLD", "TESTXDATE", T::Date, 158, 4, 0, 0},
    {"TLD", "SSNUM", T::Text, 162, 15, 0, 0},
    {"LAB", "LABEL", T::Text, 0, 25, 0, 0},
    {"TTY", "TRLRTYPE", T::Text, 0, 8, 0, 0},
    {"ORX", "PRONUM", T::Long, 0, 4, 0, 0},
    {"ORX", "WEIGHT", T::Long, 4, 4, 0, 0},
    {"ORX", "PIECES", T::Short, 8, 2, 0, 0},
    {"ORX", "COMMODITY", T::Text, 10, 25, 0, 0},
    {"ORX", "TRLRTYPE", T::Text, 35, 8, 0, 0},
    {"ORX", "MILES", T::Short, 43, 2, 0, 0},
    {"ORX", "BOLNUM", T::Text, 45, 20, 0, 0},
    {"ORX", "PONUM", T::Text, 65, 20, 0, 0},
    {"ORX", "DELDATE", T::Date, 85, 4, 0, 0},
    {"ORX", "NOTES", T::Text, 89, 60, 0, 0},
};

// Read across, then down. Within a prefix the position is the key's number, from 0: for ORD,
// PROKEY is 0, SHIPKEY 5, TLCKEY 9, BRKKEY 10 and AGTKEY 11. A key put in the middle shifts the
// numbers after it, and the constants checked in KeyNumbersNameTheirKeys have to follow.
const KeyRow KEY_ROWS[] = {
    {"ACC", "CODEKEY", "ACCTCODE", true, false},  {"ACC", "NAMEKEY", "COMPANY", false, true},
    {"ACC", "LOCKEY", "LOCATOR", false, false},   {"AGT", "CODEKEY", "AGTCODE", true, false},
    {"AGT", "NAMEKEY", "NAME", false, true},      {"BRC", "CODEKEY", "BRKCODE", true, true},
    {"BRC", "NAMEKEY", "COMPANY", false, true},   {"BRC", "LOCKEY", "LOCATOR", false, false},
    {"DRV", "CODEKEY", "DRVCODE", true, true},    {"DRV", "NAMEKEY", "NAME", false, true},
    {"ORD", "PROKEY", "PRONUM", true, true},      {"ORD", "F02KEY", "F02", false, false},
    {"ORD", "F05KEY", "F05", false, false},       {"ORD", "BILLDATEKEY", "BILLDATE", false, false},
    {"ORD", "PUDATEKEY", "PUDATE", false, false}, {"ORD", "SHIPKEY", "SHIPACCT", false, false},
    {"ORD", "CONSKEY", "CONSACCT", false, false}, {"ORD", "BILLKEY", "BILLACCT", false, false},
    {"ORD", "DRVKEY", "DRVCODE", false, false},   {"ORD", "TLCKEY", "TLCCODE", false, false},
    {"ORD", "BRKKEY", "BRKCODE", false, false},   {"ORD", "AGTKEY", "AGTCODE", false, false},
    {"PTO", "CODEKEY", "CODE", true, true},       {"PTO", "NAMEKEY", "COMPANY", false, true},
    {"RAT", "CODEKEY", "RCODE", true, true},      {"RAT", "SHIPKEY", "SHIPACCT", false, true},
    {"TLC", "CODEKEY", "TLCCODE", true, true},    {"TLC", "NAMEKEY", "COMPANY", false, true},
    {"TLC", "LOCKEY", "LOCATOR", false, false},   {"TLD", "CODEKEY", "TLDCODE", true, true},
    {"TLD", "NAMEKEY", "NAME", false, true},      {"TLD", "TLCKEY", "TLCCODE", false, true},
    {"LAB", "LABELKEY", "LABEL", false, true},    {"TTY", "TYPEKEY", "TRLRTYPE", false, true},
    {"ORX", "PROKEY", "PRONUM", true, true},
};

struct FileRow {
    const char* fileName;
    const char* prefix;
    // Short name of the file, which findFile() takes as well as the file name: trlrtype finds
    // TRLRTYPE.DAT.
    const char* label;
    // In bytes, and equal to the end of the last field. For ACC that is PRODUCT at 206 with 25
    // bytes, which gives 231.
    int recordLength;
};

// Same order as ALL_FILES, since the two are compared entry by entry. ORX is not among the rows
// although it has fields and keys above: it is a second layout under the file name ORDERS.DAT, as
// the lookup cases at the end show.
const FileRow FILE_ROWS[] = {
    {"ACCOUNTS.DAT", "ACC", "accounts", 231}, {"AGTSLS.DAT", "AGT", "agtsls", 242},
    {"BRKCAR.DAT", "BRC", "brkcar", 450},     {"DRVRCONT.DAT", "DRV", "drvrcont", 303},
    {"ORDERS.DAT", "ORD", "orders", 326},     {"PAYTO.DAT", "PTO", "payto", 95},
    {"RATES.DAT", "RAT", "rates", 108},       {"TLCAR.DAT", "TLC", "tlcar", 333},
    {"TLDRV.DAT", "TLD", "tldrv", 177},       {"LABELS.DAT", "LAB", "labels", 25},
    {"TRLRTYPE.DAT", "TTY", "trlrtype", 8},
};

// Looks a layout up by prefix, so that a test does not rest on a place in ALL_FILES. It finds ORD
// and TLD this way but not ORX, which has no entry there. The reference is to the layout the entry
// points at, not to a copy.
const zor::files::FileLayout& layoutOf(const std::string& prefix) {
    for (const auto& entry : ALL_FILES)
        if (entry.layout->prefix == prefix) return *entry.layout;
    // A reference has no value for "not found", so an unknown prefix throws, and GoogleTest
    // reports the test as failed with the prefix in the message.
    throw std::runtime_error("no layout with prefix " + prefix);
}

TEST(Layouts, EveryFileIsListedOnceWithItsNameLabelAndLength) {
    // Stops the test on a different count, because the loop indexes both lists with the same i. An
    // entry added to ALL_FILES needs its row above.
    ASSERT_EQ(ALL_FILES.size(), std::size(FILE_ROWS));
    for (std::size_t i = 0; i < std::size(FILE_ROWS); ++i) {
        SCOPED_TRACE(FILE_ROWS[i].fileName);
        EXPECT_EQ(ALL_FILES[i].layout->fileName, FILE_ROWS[i].fileName);
        EXPECT_EQ(ALL_FILES[i].layout->prefix, FILE_ROWS[i].prefix);
        EXPECT_EQ(ALL_FILES[i].label, FILE_ROWS[i].label);
        EXPECT_EQ(ALL_FILES[i].layout->recordLength, FILE_ROWS[i].recordLength);
    }
}

TEST(Layouts, FieldsMatchTheTablesInOrderTypeOffsetAndSize) {
    // The rows are kept as pointers into the constant table, which outlives the test, and
    // push_back leaves them in table order within each prefix.
    std::map<std::string, std::vector<const FieldRow*>> byPrefix;
    for (const auto& row : FIELD_ROWS) byPrefix[row.prefix].push_back(&row);
    for (const auto* each : zor::data::allLayouts()) {
        const auto& layout = *each;
        // A prefix without rows gets an empty list from operator[], so a layout that has fields
        // but no rows in the table shows up as a wrong count in the assert below instead of going
        // unnoticed.
        const auto& rows = byPrefix[std::string(layout.prefix)];
        SCOPED_TRACE(zor::data::layoutName(layout));
        // Has to be fatal, since rows[i] and fields[i] are read with one index below. It ends the
        // whole test at this layout, and those after it are not checked in that run.
        ASSERT_EQ(layout.fields.size(), rows.size());
        // Where the next field has to start; 0 at first, so a record may not begin with a gap.
        int next = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& f = layout.fields[i];
            SCOPED_TRACE(rows[i]->name);
            EXPECT_EQ(f.name, rows[i]->name);
            EXPECT_EQ(f.type, rows[i]->type);
            EXPECT_EQ(f.offset, rows[i]->offset);
            EXPECT_EQ(f.size, rows[i]->size);
            EXPECT_EQ(f.digits, rows[i]->digits);
            EXPECT_EQ(f.places, rows[i]->places);
            // For ACC, ACCTCODE is at 0 with 2 bytes, so LOCATOR must be at 2, and its 12 bytes
            // put SETUPDATE at 14. A lower offset would mean overlapping fields, a higher one a
            // gap.
            EXPECT_EQ(f.offset, next) << "fields are packed without gaps";
            // Goes on from the declared offset and not from a running sum, so one misplaced field
            // is reported there and perhaps at its neighbour, not at all the fields after it.
            next = f.offset + f.size;
        }
        // Checks the end of the record, which the loop leaves open: the last field must finish
        // exactly at recordLength. For ORD, F52 at 324 with 2 bytes ends at 326.
        EXPECT_EQ(next, layout.recordLength);
    }
}

TEST(Layouts, KeysMatchTheTablesWithUniqueAndLeftOut) {
    std::map<std::string, std::vector<const KeyRow*>> byPrefix;
    // Grouped as in the field test. Here the order kept within a prefix carries meaning, since a
    // key's place in the list is its number.
    for (const auto& row : KEY_ROWS) byPrefix[row.prefix].push_back(&row);
    for (const auto* each : zor::data::allLayouts()) {
        const auto& layout = *each;
        const auto& rows = byPrefix[std::string(layout.prefix)];
        SCOPED_TRACE(zor::data::layoutName(layout));
        ASSERT_EQ(layout.keys.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& k = layout.keys[i];
            SCOPED_TRACE(rows[i]->name);
            EXPECT_EQ(k.name, rows[i]->name);
            // k.field is a position in layout.fields. It is checked before the next line uses it,
            // since a value past the end would read outside the list.
            ASSERT_LT(k.field, layout.fields.size());
            // Compares by name, so the expected row need not change when a field put in earlier
            // moves the positions. The NAMEKEY of ACC has to point at position 6, counted from 0,
            // where COMPANY stands.
            EXPECT_EQ(layout.fields[k.field].name, rows[i]->field);
            EXPECT_EQ(k.unique, rows[i]->unique);
            EXPECT_EQ(k.leaveOutEmpty, rows[i]->leftOut);
        }
    }
}

// The constants are used as plain indexes into keys, so a key added or moved in a layout without
// changing them would quietly select another key. Four numbers of ORD are checked and one of TLD,
// where TLCKEY is the third key and so number 2.
TEST(Layouts, KeyNumbersNameTheirKeys) {
    const auto& ord = layoutOf("ORD");
    EXPECT_EQ(ord.keys[zor::data::ORD_SHIPKEY].name, "SHIPKEY");
    EXPECT_EQ(ord.keys[zor::data::ORD_TLCKEY].name, "TLCKEY");
    EXPECT_EQ(ord.keys[zor::data::ORD_BRKKEY].name, "BRKKEY");
    EXPECT_EQ(ord.keys[zor::data::ORD_AGTKEY].name, "AGTKEY");
    EXPECT_EQ(layoutOf("TLD").keys[zor::data::TLD_TLCKEY].name, "TLCKEY");
}

// clang-format off
TEST(Layouts, FindFileTakesAFileNameOrALabelInAnyCase) {
    struct Case { const char* given; const char* fileName; const char* prefix; };
    // The directory part and the case of the letters do not count. ORX has no file name of its own
    // here: both the extension .orx and the bare prefix lead to ORDERS.DAT.
    const Case cases[] = {
        {"ORDERS.DAT", "ORDERS.DAT", "ORD"}, {"orders.dat", "ORDERS.DAT", "ORD"},
        {"/srv/zor/DRVRCONT.DAT", "DRVRCONT.DAT", "DRV"}, {"trlrtype", "TRLRTYPE.DAT", "TTY"},
        {"/srv/zor/orders.orx", "ORDERS.DAT", "ORX"}, {"ORX", "ORDERS.DAT", "ORX"},
    };
    for (const auto& c : cases) {
        const auto* entry = zor::data::findFile(c.given);
        // Fatal, because entry is read through right after; the message names the text that was
        // looked up.
        ASSERT_NE(entry, nullptr) << c.given;
        EXPECT_EQ(entry->layout->fileName, c.fileName);
        // The file name alone would not tell ORD from ORX, as both answer ORDERS.DAT.
        EXPECT_EQ(entry->layout->prefix, c.prefix);
    }
    // A known name before the dot is not enough: with an extension that belongs to no layout the
    // lookup answers null rather than falling back to ORDERS.DAT.
    EXPECT_EQ(zor::data::findFile("ORDERS.BAK"), nullptr);
    EXPECT_EQ(zor::data::findFile(""), nullptr);
}
// clang-format on

}  // namespace
