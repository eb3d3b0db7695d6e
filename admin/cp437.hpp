#pragma once
// CSV files are UTF-8, record texts code page 437: the conversions of services/values/cp437.hpp.
#include <string>
#include <string_view>

#include "services/values/cp437.hpp"

namespace zor::admin {

inline std::string cp437ToUtf8(std::string_view bytes) { return cp437::toUtf8(bytes); }

using Cp437Result = cp437::Decoded;
inline Cp437Result utf8ToCp437(std::string_view utf8) { return cp437::fromUtf8(utf8); }

}  // namespace zor::admin
