#pragma once
// The names an order shows beside its codes, read from the base files by code; blank for
// code 0 and "NOT ON FILE" for a code no record has.
#include <cstdint>
#include <string>

#include "station/station.hpp"

namespace zor::billing {

std::string accountName(station::Station& st, std::int16_t code, std::size_t width);
std::string accountCity(station::Station& st, std::int16_t code, std::size_t width);  // "CITY, ST"
std::string driverName(station::Station& st, std::int16_t code, std::size_t width);
std::string carrierName(station::Station& st, std::int16_t code, std::size_t width);
std::string brokerName(station::Station& st, std::int16_t code, std::size_t width);
std::string agentName(station::Station& st, std::int16_t code, std::size_t width);

inline constexpr const char* NOT_ON_FILE = "NOT ON FILE";

}  // namespace zor::billing
