#pragma once
// The files ZORBILL opens, shared, in this order: the base files its forms and lookups read
// and add to, then the orders with their freight-bill companions.
#include <span>

#include "station/open_files.hpp"

namespace zor::billing {

extern const std::span<const station::SharedFile> ZORBILL_FILES;

}  // namespace zor::billing
