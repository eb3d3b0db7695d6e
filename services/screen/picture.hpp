#pragma once
// How a field shows and edits its variable: a numeric mask, a date, a text of n
// characters, a phone number, or a choice of two (or more) texts on one row.
#include <string>
#include <string_view>
#include <vector>

#include "services/screen/var.hpp"
#include "services/values/masks.hpp"

namespace zor::screen {

struct ChoiceItem {
    std::string text;
    int col;  // window column of the item's first character
};

struct Picture {
    enum class Kind { None, Number, Date, Text, Phone, Choice };
    Kind kind = Kind::None;
    masks::Mask mask;  // Number: "####0", "$#,##0", ".00"; Date: "#0/00/00"
    int width = 0;     // cells the field takes on the screen
    bool blankWhenZero = true;
    std::vector<ChoiceItem> items;  // Choice

    // The text that shows a variable's value in this picture (width characters).
    std::string format(const Var& v) const;
    std::string formatNumber(const Decimal& value) const;
};

namespace pic {
using masks::Zero;
// Numbers fill from the right as they are typed; '.' starts the decimals.
Picture number(std::string_view mask, Zero zero = Zero::Blank);
Picture date(std::string_view mask = "#0/00/00");  // typed as digits, with or without '/'
Picture text(int width);
Picture phone();                                // "(515) 555-1212": ten digits
Picture zip();                                  // five digits with leading zeros, blank when 0
Picture zip4();                                 // four digits with leading zeros, blank when 0
Picture dollars();                              // "$1,250,000": up to eight digits, no cents
Picture count();                                // up to four digits with a thousands comma
Picture choice(std::vector<ChoiceItem> items);  // the chosen item's text is stored
}  // namespace pic

}  // namespace zor::screen
