/*
 * Builds pictures, which say how a field's value is shown, and formats values by them. The pic
 * functions set the kind and whatever that kind needs, such as a mask, a width or a list of items.
 * Picture::format then chooses by kind, so a new kind needs both a builder and a case there.
 */
#include "services/screen/picture.hpp"

#include <stdexcept>

#include "services/values/masks.hpp"

namespace zor::screen {
namespace {

// Pads with blanks or cuts to exactly width characters. width must not be negative, since the cast
// would turn it into a huge size.
std::string fit(std::string s, int width) {
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

}  // namespace

std::string Picture::formatNumber(const Decimal& value) const { return mask.format(value, blankWhenZero); }

std::string Picture::format(const Var& v) const {
    switch (kind) {
    case Kind::Number: return formatNumber(v.number());
    case Kind::Date: return mask.formatDate(static_cast<std::int32_t>(v.number().whole()));
    case Kind::Text: return fit(v.text(), width);
    case Kind::Phone:
        // A value of phone type, or one that isn't numeric, is shown as its own text; only other
        // numeric values are turned into a phone number from their whole part.
        if (v.type() == Var::Type::Phone || !v.numeric()) return fit(v.text(), width);
        return masks::phoneText(v.number().whole());
    case Kind::Choice: return fit(v.text(), width);
    case Kind::None: break;
    }
    // A picture without a kind shows as blanks over its width.
    return std::string(static_cast<std::size_t>(width), ' ');
}

namespace pic {

Picture number(std::string_view mask, Zero zero) {
    // Without a "#" or "0" the mask would have no place for a digit, so it is refused when the
    // picture is built and not when a value is shown.
    if (mask.find_first_of("#0") == std::string_view::npos) {
        throw std::invalid_argument("numeric mask without digit places: " + std::string(mask));
    }
    Picture p;
    p.kind = Picture::Kind::Number;
    p.mask = masks::Mask(mask);
    // Each mask character takes one column, punctuation included: "$##,###,##0" is 11 wide.
    p.width = static_cast<int>(mask.size());
    p.blankWhenZero = zero == Zero::Blank;
    return p;
}

Picture date(std::string_view mask) {
    Picture p;
    p.kind = Picture::Kind::Date;
    p.mask = masks::Mask(mask);
    p.width = static_cast<int>(mask.size());
    return p;
}

Picture text(int width) {
    Picture p;
    p.kind = Picture::Kind::Text;
    p.width = width;
    return p;
}

Picture phone() {
    Picture p;
    p.kind = Picture::Kind::Phone;
    p.mask = masks::Mask("(###) ###-####");
    // The length of the mask above; the two must change together.
    p.width = 14;
    return p;
}

Picture zip() { return number("00000"); }
Picture zip4() { return number("0000"); }
Picture dollars() { return number("$##,###,##0"); }
Picture count() { return number("#,##0"); }

Picture choice(std::vector<ChoiceItem> items) {
    if (items.size() < 2) throw std::invalid_argument("a choice needs at least two items");
    Picture p;
    p.kind = Picture::Kind::Choice;
    // Wide enough for the longest item, so "Yes" and "No" need 3 columns. This has to come before
    // the move below, which takes the items away.
    for (const auto& it : items) p.width = std::max(p.width, static_cast<int>(it.text.size()));
    p.items = std::move(items);
    return p;
}

}  // namespace pic
}  // namespace zor::screen
