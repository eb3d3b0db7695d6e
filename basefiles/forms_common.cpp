// What the base-file form pages share: the framed window in white on cyan with its message
// line in the top frame, the labels and their marks, the address block and the formats.
#include <utility>

#include "basefiles/base_forms.hpp"
#include "station/expiring_documents.hpp"

namespace zor::basefiles::base_forms {

// Overrides the colours the declaration carries, so an attr, labelAttr or message attr written in
// a page passed through here has no effect. A page without a message line stays without one.
FormPage page(FormPage declared) {
    declared.attr = WINDOW_ATTR;
    declared.labelAttr = LABEL_ATTR;
    if (declared.message) declared.message->attr = LABEL_ATTR;
    return declared;
}

FormField field(int row, int col, std::string label, screen::Picture picture, screen::Var var, std::string_view help,
                Check check) {
    // Must be decided before label is moved from below. A ":" or "-" goes in the column just left
    // of the entry; other labels get 0, meaning the page's label column.
    const bool mark = label == ":" || label == "-";
    return {.decl = screen::entry(row, col, std::move(picture), var, help),
            .label = std::move(label),
            .labelCol = mark ? col - 1 : 0,
            .check = std::move(check)};
}

FormField expiryDate(int row, int col, std::string label, const screen::Var& var, int daysAhead) {
    FormField f = field(row, col, std::move(label), screen::pic::date(), var);
    // Takes daysAhead by value because the callbacks below run after this function has returned.
    auto stateOf = [daysAhead](const Decimal& date) {
        return station::expiryOf(static_cast<std::int32_t>(date.whole()), screen::Screen::today(), daysAhead);
    };
    f.decl.attrWhenShown = [stateOf](const Decimal& shown) { return station::expiryAttr(stateOf(shown)); };
    // Reads the variable when the cursor arrives, so the message follows an edited date, while the
    // colour above is worked out from the number being shown.
    f.messageOnEntry = [stateOf, var] { return station::expiryMessage(stateOf(var.number())); };
    return f;
}

FormField choice(int row, int col, std::string label, const screen::Var& var, std::vector<screen::ChoiceItem> items) {
    FormField f = field(row, col, std::move(label), screen::pic::choice(std::move(items)), var);
    f.decl = screen::withAttr(f.decl, LABEL_ATTR);
    return f;
}

std::vector<screen::Item> choiceBrackets(int row, int openCol, int closeCol) {
    return {screen::text(row, openCol, "("), screen::text(row, closeCol, ")")};
}

// For row 10, column 16: city at 16, ":" at 37 and state at 38, then on row 11 the zip at 16, "-"
// at 21 and the extension at 22. The accept order is the order of this list.
std::vector<FormField> cityStateZip(int row, int col, const screen::Var& city, const screen::Var& state,
                                    const screen::Var& zip, const screen::Var& xzip) {
    using namespace screen;
    return {
        field(row, col, "City", pic::text(20), city),
        field(row, col + 22, ":", pic::text(2), state),
        field(row + 1, col, "Zip", pic::zip(), zip, "zipcode1"),
        field(row + 1, col + 6, "-", pic::zip4(), xzip),
    };
}

// Joins the groups in the order given, which becomes the field numbering; an empty group adds
// nothing.
std::vector<FormField> fields(std::initializer_list<std::vector<FormField>> groups) {
    std::vector<FormField> all;
    for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
    return all;
}

// clang-format off
RecordNumber recordNumber(std::string label, int col, screen::Var var) {
    return {.label = std::move(label), .row = 4, .labelCol = 4, .col = col, .var = var, .picture = screen::pic::number("####0")};
}
// clang-format on

screen::Picture number5() { return screen::pic::number("####0"); }
// Six digits before the point, so the picture has room for 999,999.99 at most.
screen::Picture dollarsAndCents() { return screen::pic::number("$###,##0.00"); }

}  // namespace zor::basefiles::base_forms
