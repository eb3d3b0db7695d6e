/*
 * Declares an 8-byte record holding just the type text, its single key number and its layout.
 */
#pragma once
// TRLRTYPE.DAT: trailer types.
#include "services/files/layout.hpp"

namespace zor::data {

struct TrailerTypesRecord {
    Text<8> TRLRTYPE;
};
static_assert(sizeof(TrailerTypesRecord) == 8);

enum TrailerTypesKey { TTY_TYPEKEY = 0 };

extern const files::FileLayout TRLRTYPE;

}  // namespace zor::data
