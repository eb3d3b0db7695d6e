#pragma once
// Masks (pictures) for showing and printing numbers and dates.
//   #  digit shown only when significant     0  digit always shown
//   ,  thousands separator between shown digits   .  decimal point
//   $  currency sign directly before the first digit shown
//   -  sign position: '-' for a negative value, else blank
// Other characters stand as they are. Values are rounded half up to the mask's decimals and
// right-aligned; too many integer digits fill the mask with '*'.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/values/decimal.hpp"

namespace zor::masks {

// A numeric field, on the screen or in a report, that shows only blanks for zero: Zero::Blank.
enum class Zero { Shown, Blank };

// A mask read once, where the field that prints through it is declared: formatting a value
// then never reads the mask text again, and writes into the caller's line without a string.
class Mask {
public:
    Mask() = default;
    explicit Mask(std::string_view text);

    const std::string& text() const { return text_; }
    std::size_t width() const { return text_.size(); }
    int intPlaces() const { return intPlaces_; }
    int decPlaces() const { return decPlaces_; }
    bool hasSign() const { return hasSign_; }  // a '-' place: the value may be negative

    // Each writes exactly width() characters at out.
    void formatInto(char* out, const Decimal& value, bool blankWhenZero = false) const;
    void formatDateInto(char* out, std::int32_t day) const;  // blank for 0

    std::string format(const Decimal& value, bool blankWhenZero = false) const;
    std::string formatDate(std::int32_t day) const;
    // As format(), but a value with more integer digits than the mask holds gets as many more
    // digit places in front of the mask's first one (with separators when the mask has them),
    // so its text (without leading blanks) is longer than the mask instead of asterisks. A
    // value that fits is format()'s.
    std::string formatWidened(const Decimal& value, bool blankWhenZero = false) const;
    // The mask formatWidened() prints the value through, and the value through it in `text`:
    // this mask when the value fits or no wider one can be made, else the first with as many
    // places more as the value needs (the widest tried when none holds it).
    const Mask& widenedFor(const Decimal& value, bool blankWhenZero, std::string& text) const;

    friend bool operator==(const Mask& a, const Mask& b) { return a.text_ == b.text_; }

private:
    enum class Kind : unsigned char { Digit, ZeroDigit, Point, Comma, FloatDollar, FloatSign, TrailSign, Literal };
    // Lays a magnitude out cell by cell; false when it filled the mask with '*' instead.
    bool layOut(char* out, std::uint64_t mag, bool negative) const;
    // A magnitude at the mask's decimals through the shapes: not negative, shapes laid out.
    void formatShaped(char* out, std::uint64_t mag) const;
    void formatTwoDigitRuns(char* out, int month, int day, int year) const;
    void readShapes();

    std::string text_;
    std::vector<Kind> cells_;
    int intPlaces_ = 0;
    int decPlaces_ = 0;
    int alwaysShown_ = 0;  // integer places from the units up to the leftmost '0'
    bool hasSign_ = false;
    bool floatDollar_ = false;
    bool floatSign_ = false;
    // Runs of digit places read as month, day and year by a date.
    std::vector<int> dateRuns_;
    int dateDigits_ = 0;         // their places together
    bool datesShaped_ = false;   // three runs, within 64 bits, through the shapes
    bool twoDigitRuns_ = false;  // of two places each
    // A value that is not negative differs from another with as many integer digits shown
    // only in its digits: per count of digits shown, the mask laid out once ('*' when even
    // that fills it), and where the integer and decimal digits go. A report formats a few
    // numbers for every record it prints.
    std::vector<char> shapes_;
    std::vector<unsigned char> starred_;
    // The cells of the integer digits from the units leftward, of the decimals from the last.
    std::vector<unsigned char> intCells_, decCells_;
    // The masks with one, two ... places more that formatWidened() has needed so far.
    mutable std::vector<Mask> wider_;
};

std::string format(const Decimal& value, std::string_view mask, bool blankWhenZero = false);
std::string formatWidened(const Decimal& value, std::string_view mask, bool blankWhenZero = false);
// A day number through a date mask such as "#0/00/00" (mm/dd/yy); blank for 0.
std::string formatDate(std::int32_t day, std::string_view mask = "#0/00/00");
// A number typed into a mask: blanks, '$' and ',' are dropped, one '-' anywhere makes it
// negative; blank gives 0, nullopt when it is not a number.
std::optional<Decimal> parseNumber(std::string_view text);

// Formatted-text fields: a phone "(515) 555-1212" in 14 characters from its ten digits,
// and a money amount "$1,250,000" right-aligned in 11 characters, no cents. Blank for 0.
std::string phoneText(std::int64_t digits);
std::int64_t phoneDigits(std::string_view text);  // digits of a phone text, 0 when none
std::string moneyText(std::int64_t dollars);
std::int64_t moneyDollars(std::string_view text);

// Zip codes: "00501" in 5 digits and extension "0007" in 4; blank when 0.
std::string zipText(std::int64_t zip);
std::string zipExtText(std::int64_t ext);

}  // namespace zor::masks
