// Fields as CSV text and back: what each type accepts, why it refuses, and that record texts
// survive the code page conversion unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "admin/field_text.hpp"
#include "data/accounts.hpp"
#include "data/orders.hpp"
#include "services/values/cp437.hpp"
#include "services/values/dates.hpp"

namespace {

using zor::admin::fieldToText;
using zor::admin::textToField;

// An unknown name throws, so a misspelt field in a case table fails its test instead of checking
// some other field. The reference points into the layout, so it stays good as long as the layout
// does.
const zor::files::FieldDesc& field(const zor::files::FileLayout& layout, std::string_view name) {
    for (const auto& f : layout.fields)
        if (f.name == name) return f;
    throw std::runtime_error("no field " + std::string(name));
}

TEST(FieldText, ValuesComeBackAsTheyWereWritten) {
    struct Case {
        const char* field;
        const char* text;
        const char* shown;  // what export writes for it
    };
    // clang-format off
    const Case cases[] = {
        {"PRONUM", "2147483647", "2147483647"}, {"PRONUM", "-2147483648", "-2147483648"},
        {"SHIPACCT", "-32768", "-32768"},       {"SHIPACCT", " 42 ", "42"},
        {"SHIPACCT", "", "0"},                  {"F23", "255", "255"},
        {"REV1", "999.99", "999.99"},           {"REV1", "-0.5", "-0.50"},
        {"REV2", "12", "12.00"},                {"TOTALBILL", "-99999.99", "-99999.99"},
        {"BILLDATE", "01/01/1801", "01/01/1801"}, {"BILLDATE", "12/31/2099", "12/31/2099"},
        {"BILLDATE", "2/29/2024", "02/29/2024"}, {"BILLDATE", "", ""},
        {"F02", "  lead and trail  ", "  lead and trail"}, {"F02", "", ""},
        {"F02", "CAFÉ ½ ░▒▓ ☺", "CAFÉ ½ ░▒▓ ☺"},
    };
    // clang-format on
    std::vector<unsigned char> image(zor::data::ORDERS.recordLength, 0);
    // All cases write into the same image, which is not cleared in between, so the order of the
    // table matters. SHIPACCT takes " 42 " and then "", and the expected "0" shows that empty text
    // overwrites the 42. The empty BILLDATE and F02 cases follow filled ones in the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- \"" + c.text + "\"");
        const auto& f = field(zor::data::ORDERS, c.field);
        // textToField returns the reason for a refusal, so an empty string means the value was
        // stored.
        EXPECT_EQ(textToField(f, c.text, image.data()), "");
        EXPECT_EQ(fieldToText(f, image.data()), c.shown);
    }
}

TEST(FieldText, RefusalsSayWhy) {
    struct Case {
        const char* field;
        std::string_view text;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"SHIPACCT", "12a", "not a number"},       {"SHIPACCT", "1.5", "not a number"},
        {"SHIPACCT", "32768", "out of range"},     {"PRONUM", "99999999999999999999", "out of range"},
        {"F23", "-1", "out of range"},             {"REV1", "1000", "out of range"},
        {"REV1", "1.005", "out of range"},         {"REV1", "abc", "not a number"},
        {"REV1", "123456789012345678901234", "out of range"},
        {"BILLDATE", "02/29/1900", "invalid date"}, {"BILLDATE", "01/01/2100", "invalid date"},
        {"BILLDATE", "13/01/2020", "invalid date"}, {"BILLDATE", "06/30/25", "invalid date"},
        {"BILLDATE", "2025-06-30", "invalid date"},
        {"F02", "THIS TEXT IS 21 CHARS", "text too long"},
        {"F02", "emoji \xF0\x9F\x9A\x9A", "not in code page 437"},
        {"F02", "bad \xC3", "not in code page 437"},
        {"F02", "ESC\x1B[2J", "character 4 is the control character 0x1B"},
        {"F02", "A\nB", "character 2 is the control character 0x0A"},
        {"F02", "É\tTAB", "character 2 is the control character 0x09"},
        {"F02", "DEL\x7F", "character 4 is the control character 0x7F"},
        {"F02", std::string_view("NUL\0X", 5), "character 4 is the control character 0x00"},
    };
    // clang-format on
    std::vector<unsigned char> image(zor::data::ORDERS.recordLength, 0);
    // REV1 holds two decimals, so 1.005 is refused rather than rounded. Positions in the control
    // character messages count characters from 1, not bytes: É takes two bytes in UTF-8, yet the
    // tab after it is character 2. The NUL case gives its length of 5, because a plain C string
    // would end before the NUL.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- \"" + std::string(c.text) + "\"");
        auto reason = textToField(field(zor::data::ORDERS, c.field), c.text, image.data());
        // Only a part of the reason is compared, so the message may say more around it.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(Cp437, EveryByteHasItsOwnCharacterBothWays) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = zor::cp437::toUtf8(all);
    // The text starts with byte 0, so this shows that even that byte becomes a character other
    // than NUL and the result can pass through C strings whole.
    EXPECT_EQ(utf8.find('\0'), std::string::npos);
    auto back = zor::cp437::fromUtf8(utf8);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.bytes, all);
    EXPECT_EQ(zor::cp437::toUtf8("\x9A\xE1\xB0"), "Üß░");
    // fromUtf8 lets a control character through, so the refusals of controls in RefusalsSayWhy are
    // the work of textToField.
    EXPECT_EQ(zor::cp437::fromUtf8("a\tb").bytes, "a\tb");  // a typed control stays itself
}

}  // namespace
