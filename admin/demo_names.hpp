#pragma once
// Word lists the demo company is made of.
#include <span>
#include <string_view>

namespace zor::admin::demo {

struct Place {
    std::string_view city;
    std::string_view state;
    int zip;
    int areaCode;
};

std::span<const Place> places();
std::span<const std::string_view> companyPrefixes();  // "MIDWEST", "MIDLAND", ...
std::span<const std::string_view> companyCores();     // "GRAIN", "STEEL", ...
std::span<const std::string_view> companySuffixes();  // "CO", "INC", ...
std::span<const std::string_view> firstNames();
std::span<const std::string_view> lastNames();
std::span<const std::string_view> streets();
std::span<const std::string_view> commodities();   // 40 labels
std::span<const std::string_view> trailerTypes();  // 8 types
std::span<const std::string_view> insurers();
std::span<const std::string_view> titles();

}  // namespace zor::admin::demo
