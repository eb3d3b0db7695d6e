#pragma once
// What an order earns and pays: the gross revenue of its three charges, the pay of every
// payee, and the margin between them; and a pay typed as an amount or as a percentage.
#include <optional>
#include <string>
#include <string_view>

#include "data/orders.hpp"
#include "services/values/decimal.hpp"

namespace zor::billing {

struct OrderFigures {
    Decimal gross;                         // REV1 + REV2 + REV3
    Decimal pay;                           // driver + trip-lease carrier + broker + agent
    Decimal margin;                        // gross - pay
    std::optional<Decimal> marginPercent;  // of the gross, to one place; none on a zero gross
};

OrderFigures figuresOf(const data::OrdersRecord& order);

// "125.50" is an amount; "12.5%" is that percentage of the gross, in cents rounded half up.
// None when the text is neither, or the amount does not fit a pay field (decimal 7,2).
std::optional<Decimal> payFromText(std::string_view text, const Decimal& gross);

// A pay amount as the pay entries show it: "1250.00", blank for zero.
std::string payText(const Decimal& amount);

}  // namespace zor::billing
