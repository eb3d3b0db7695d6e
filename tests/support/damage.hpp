#pragma once
// Damage done to a data file from outside, as a bad disk or a hand with write access would.
#include <cstdint>
#include <filesystem>

namespace zor::testing {

// Flips a byte of the enciphered body of the record at pos, so that it no longer opens.
void damageRecord(const std::filesystem::path& dataFile, std::int64_t pos);

}  // namespace zor::testing
