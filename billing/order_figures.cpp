/*
 * Works out an order's gross, pay and margin from its record, and turns pay text into an amount
 * and back.
 */
#include "billing/order_figures.hpp"

namespace zor::billing {
namespace {

const Decimal LARGEST_PAY = Decimal::fromUnits(9999999, 2);

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

OrderFigures figuresOf(const data::OrdersRecord& o) {
    OrderFigures f;
    f.gross = o.REV1.value() + o.REV2.value() + o.REV3.value();
    f.pay = o.DRVGROSS.value() + o.TLCGROSS.value() + o.BRKGROSS.value() + o.AGTGROSS.value();
    f.margin = f.gross - f.pay;
    // The division is skipped on a zero gross; a margin of 200.00 on 1,000.00 gives 20.0.
    if (!f.gross.isZero()) f.marginPercent = (f.margin * 100 / f.gross).rounded(1);
    return f;
}

std::optional<Decimal> payFromText(std::string_view text, const Decimal& gross) {
    text = trimmed(text);
    if (text.empty()) return Decimal(0);
    const bool percent = text.back() == '%';
    if (percent) text = trimmed(text.substr(0, text.size() - 1));
    auto value = Decimal::parse(text);
    if (!value) return std::nullopt;
    // 12.5% of a gross of 1,250.00 gives 156.25; without the sign the text is the amount itself.
    Decimal amount = percent ? (gross * *value / 100).rounded(2) : value->rounded(2);
    // Beyond 99,999.99 either way the pay field could not hold it.
    if (amount > LARGEST_PAY || amount < -LARGEST_PAY) return std::nullopt;
    return amount;
}

std::string payText(const Decimal& amount) {
    if (amount.isZero()) return "";
    return Decimal::fromUnits(amount.unitsAt(2), 2).toString();
}

}  // namespace zor::billing
