#pragma once
// A small layout with a field of every type, a code key that leaves out 0 and a private
// number that only the enciphered body holds.
#include "services/files/layout.hpp"

namespace zor::files::testing {

struct SampleRecord {
    Short CODE;
    Text<10> NAME;
    Long NUM;
    Byte FLAG;
    DateField DAY;
    Packed<5, 2> AMOUNT;
    Packed<4, 0> EVEN;
    Text<11> SSN;
};

enum SampleKey { SAM_CODEKEY = 0, SAM_NAMEKEY = 1, SAM_NUMKEY = 2 };

inline constexpr FieldDesc sampleFields[] = {
    ZOR_FIELD(SampleRecord, CODE), ZOR_FIELD(SampleRecord, NAME), ZOR_FIELD(SampleRecord, NUM),
    ZOR_FIELD(SampleRecord, FLAG), ZOR_FIELD(SampleRecord, DAY),  ZOR_FIELD(SampleRecord, AMOUNT),
    ZOR_FIELD(SampleRecord, EVEN), ZOR_FIELD(SampleRecord, SSN),
};
inline constexpr KeyDesc sampleKeys[] = {
    {"CODEKEY", 0, true, true},
    {"NAMEKEY", 1, false, true},
    {"NUMKEY", 2, false, false},
};
inline const FileLayout SAMPLE{"SAMPLE.DAT", "SAM", sizeof(SampleRecord), sampleFields, sampleKeys};

}  // namespace zor::files::testing
