/*
 * Supplies the fixed vocabulary for made-up companies, people, addresses and freight, each list
 * handed out as a read-only span. The arrays sit in an unnamed namespace, so other code reaches
 * them through the functions at the end, and being static data they stay valid for the whole run.
 * Order and length matter as much as content: DemoRandom::pick takes its next number modulo the
 * list size as the index, so adding, removing or moving an entry changes what a given seed
 * produces.
 */
#include "admin/demo_names.hpp"

namespace zor::admin::demo {
namespace {

// Each row belongs together: take city, state, ZIP and area code from the same Place or the
// address contradicts itself. The ZIP is an int, so leading zeros are gone: AGAWAM's 01001 is held
// as 1001 and HOLTSVILLE's 00501 as 501, and text made from them needs padding to five digits. An
// area code does not identify a row, since OMAHA and LINCOLN share 402.
constexpr Place PLACES[] = {
    {"DES MOINES", "IA", 50309, 515},   {"CEDAR RAPIDS", "IA", 52401, 319}, {"DAVENPORT", "IA", 52801, 563},
    {"SIOUX CITY", "IA", 51101, 712},   {"OMAHA", "NE", 68102, 402},        {"LINCOLN", "NE", 68508, 402},
    {"KANSAS CITY", "MO", 64105, 816},  {"ST LOUIS", "MO", 63101, 314},     {"SPRINGFIELD", "MO", 65806, 417},
    {"CHICAGO", "IL", 60607, 312},      {"PEORIA", "IL", 61602, 309},       {"ROCKFORD", "IL", 61101, 815},
    {"MINNEAPOLIS", "MN", 55401, 612},  {"ST PAUL", "MN", 55101, 651},      {"ROCHESTER", "MN", 55901, 507},
    {"MILWAUKEE", "WI", 53202, 414},    {"MADISON", "WI", 53703, 608},      {"GREEN BAY", "WI", 54301, 920},
    {"INDIANAPOLIS", "IN", 46204, 317}, {"FORT WAYNE", "IN", 46802, 260},   {"COLUMBUS", "OH", 43215, 614},
    {"TOLEDO", "OH", 43604, 419},       {"DETROIT", "MI", 48226, 313},      {"GRAND RAPIDS", "MI", 49503, 616},
    {"WICHITA", "KS", 67202, 316},      {"TOPEKA", "KS", 66603, 785},       {"SIOUX FALLS", "SD", 57104, 605},
    {"FARGO", "ND", 58102, 701},        {"DENVER", "CO", 80202, 303},       {"TULSA", "OK", 74103, 918},
    {"DALLAS", "TX", 75201, 214},       {"MEMPHIS", "TN", 38103, 901},      {"LOUISVILLE", "KY", 40202, 502},
    {"AGAWAM", "MA", 1001, 413},        {"HOLTSVILLE", "NY", 501, 631},
};

// With one entry from each list, 30 prefixes, 40 cores and 8 suffixes give 9600 different names.
// Joined by single blanks, the longest is PRAIRIE STATE DISTRIBUTING WAREHOUSE at 36 characters;
// longer entries raise that bound.
constexpr std::string_view PREFIXES[] = {
    "MIDWEST", "MIDLAND", "MID-AMERICA",   "MIDSTATE",     "NORTHERN",  "NORTHLAND", "NORTHWEST",  "CENTRAL",
    "CENTURY", "PRAIRIE", "PRAIRIE STATE", "GREAT PLAINS", "HEARTLAND", "HAWKEYE",   "RIVER CITY", "RIVERSIDE",
    "VALLEY",  "CAPITOL", "AMERICAN",      "UNITED",       "STAR",      "EAGLE",     "PIONEER",    "SUMMIT",
    "ACME",    "ALLIED",  "BLUE RIBBON",   "GOLDEN",       "TRI-STATE", "FARMERS",
};

// Entries may contain blanks, as AUTO PARTS does, so a finished name cannot be split back into its
// parts at the blanks.
constexpr std::string_view CORES[] = {
    "GRAIN",     "STEEL",   "PAPER",   "PLASTICS",  "FOODS",    "SUPPLY",   "FEED",       "SEED",
    "LUMBER",    "MILLING", "PACKING", "DAIRY",     "BEVERAGE", "CHEMICAL", "FERTILIZER", "MACHINE",
    "TOOL",      "PIPE",    "GLASS",   "CONTAINER", "BOX",      "TIRE",     "AUTO PARTS", "APPLIANCE",
    "FURNITURE", "CABINET", "DOOR",    "WINDOW",    "ROOFING",  "CEMENT",   "BRICK",      "IMPLEMENT",
    "ELEVATOR",  "COOP",    "MEATS",   "POULTRY",   "PRODUCE",  "CANNING",  "BAKERY",     "DISTRIBUTING",
};

constexpr std::string_view SUFFIXES[] = {"CO", "INC", "CORP", "LLC", "COMPANY", "& SONS", "LTD", "WAREHOUSE"};

constexpr std::string_view FIRST_NAMES[] = {
    "JAMES",   "MARY",   "ROBERT", "LINDA", "MICHAEL", "SUSAN", "WILLIAM", "KAREN",  "DAVID",  "NANCY",
    "RICHARD", "BETTY",  "THOMAS", "DONNA", "GARY",    "CAROL", "LARRY",   "SHARON", "DENNIS", "JUDY",
    "DALE",    "BRENDA", "ROGER",  "DIANE", "WAYNE",   "JANET", "KEITH",   "PAM",    "DUANE",  "LORI",
};

// MILLER stands here twice, so an even pick among the 34 entries returns it 2 times in 34; code
// that needs distinct names cannot rely on distinct indexes.
constexpr std::string_view LAST_NAMES[] = {
    "ANDERSON", "JOHNSON", "JOHNSTON", "JOHNSEN", "PETERSON",    "PETERSEN", "NELSON",   "OLSON",   "LARSON",
    "MILLER",   "MILLS",   "SMITH",    "SCHMIDT", "SCHMITT",     "MEYER",    "MEYERS",   "MILLER",  "WAGNER",
    "WEBER",    "HANSEN",  "HANSON",   "JENSEN",  "CHRISTENSEN", "KOCH",     "BECKER",   "HOFFMAN", "KRUEGER",
    "SCHULTZ",  "BROWN",   "DAVIS",    "WILSON",  "MOORE",       "TAYLOR",   "THOMPSON",
};

// Street names only, without a house number; HWY 30 and HWY 65 end in digits that belong to the
// name.
constexpr std::string_view STREETS[] = {
    "MAIN ST",    "INDUSTRIAL PKWY", "RAILROAD AVE", "HWY 30",         "HWY 65",    "COMMERCE DR", "MARKET ST",
    "RIVER RD",   "ELEVATOR RD",     "2ND AVE",      "UNIVERSITY AVE", "MILL ST",   "DEPOT ST",    "FLEUR DR",
    "EUCLID AVE", "ARMY POST RD",    "HICKMAN RD",   "BROADWAY",       "LOCUST ST", "GRAND AVE",
};

// clang-format off
constexpr std::string_view COMMODITIES[] = {
    "CORN", "SOYBEANS", "WHEAT", "OATS", "SOYBEAN MEAL", "DISTILLERS GRAIN", "FERTILIZER BAGGED",
    "ANHYDROUS AMMONIA", "STEEL COILS", "STEEL PIPE", "STEEL BEAMS", "REBAR", "LUMBER", "PLYWOOD",
    "PAPER ROLLS", "CORRUGATED BOXES", "PLASTIC PELLETS", "PLASTIC PIPE", "CANNED GOODS",
    "FROZEN FOODS", "FRESH MEAT", "FRESH PRODUCE", "DAIRY PRODUCTS", "BEVERAGES", "BOTTLED WATER",
    "APPLIANCES", "FURNITURE", "AUTO PARTS", "TIRES", "FARM MACHINERY", "MACHINERY PARTS",
    "CEMENT BAGGED", "BRICK", "ROOFING SHINGLES", "GLASS", "CHEMICALS DRUMMED", "PET FOOD",
    "GENERAL MERCHANDISE", "EMPTY PALLETS", "HOUSEHOLD GOODS",
};
// clang-format on

constexpr std::string_view TRAILERS[] = {"VAN",    "REEFER", "FLATBED", "STEPDECK",
                                         "LOWBOY", "TANKER", "HOPPER",  "CONESTGA"};

// The longest entry, with its shortened COMMERCL, is exactly 20 characters.
constexpr std::string_view INSURERS[] = {
    "GREAT WEST CASUALTY", "CAROLINA CASUALTY", "NORTHLAND INSURANCE", "PROGRESSIVE COMMERCL",
    "NATIONAL INDEMNITY",  "CANAL INSURANCE",   "SENTRY INSURANCE",    "ZURICH AMERICAN",
};

// No entry is longer than 7 characters, a length that the shortened SHIPPNG and DISPTCH just
// reach.
constexpr std::string_view TITLES[] = {"OWNER", "PRES", "MGR", "TRAFFIC", "SHIPPNG", "DISPTCH", "ACCTG", "BUYER"};

}  // namespace

// Each span takes its length from the array bound, so a new entry needs no change in these
// functions.
std::span<const Place> places() { return PLACES; }
std::span<const std::string_view> companyPrefixes() { return PREFIXES; }
std::span<const std::string_view> companyCores() { return CORES; }
std::span<const std::string_view> companySuffixes() { return SUFFIXES; }
std::span<const std::string_view> firstNames() { return FIRST_NAMES; }
std::span<const std::string_view> lastNames() { return LAST_NAMES; }
std::span<const std::string_view> streets() { return STREETS; }
// The header promises 40 entries and DemoSizes::labels defaults to the same number, so a change in
// length touches all three places.
std::span<const std::string_view> commodities() { return COMMODITIES; }
std::span<const std::string_view> trailerTypes() { return TRAILERS; }
std::span<const std::string_view> insurers() { return INSURERS; }
std::span<const std::string_view> titles() { return TITLES; }

}  // namespace zor::admin::demo
