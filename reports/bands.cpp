#include "reports/bands.hpp"

#include <stdexcept>

#include "services/values/masks.hpp"

namespace zor::reports {

namespace detail {

std::string fitText(std::string_view text, int width) {
    std::string s(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
    s.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return s;
}

std::string formatNumber(const Decimal& value, std::string_view mask, Zero zero) {
    return masks::formatWidened(value, mask, zero == Zero::Blank);
}

std::string formatDay(std::int32_t day, std::string_view mask) { return masks::formatDate(day, mask); }

}  // namespace detail

Field constant(int line, int column, std::string text) {
    return {line, column, [t = std::move(text)] { return t; }};
}

Field rule(int line, int column, int count, char c) {
    return constant(line, column, std::string(static_cast<std::size_t>(std::max(count, 0)), c));
}

std::string Band::render() const {
    if (lines <= 0) return "\r";
    // The lines are made in storage kept from band to band: a report renders a band for every
    // record it prints.
    thread_local std::vector<std::string> text;
    if (text.size() < static_cast<std::size_t>(lines)) text.resize(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) text[static_cast<std::size_t>(i)].clear();
    thread_local std::vector<std::pair<const Field*, std::string>> wide;
    wide.clear();
    std::size_t length = 0;
    for (const auto& f : fields) {
        if (f.line < 1 || f.line > lines || f.column < 1)
            throw std::logic_error("band field at line " + std::to_string(f.line) + ", column " +
                                   std::to_string(f.column) + " lies outside its " + std::to_string(lines) +
                                   "-line band");
        std::string value = f.text();
        std::string& row = text[static_cast<std::size_t>(f.line - 1)];
        const std::size_t at = static_cast<std::size_t>(f.column - 1);
        if (f.width > 0 && value.size() > static_cast<std::size_t>(f.width)) {
            // Its place holds asterisks until the other fields are in and its room is known.
            wide.push_back({&f, std::move(value)});
            value.assign(static_cast<std::size_t>(f.width), '*');
        }
        if (row.size() < at + value.size()) row.resize(at + value.size(), ' ');
        row.replace(at, value.size(), value);
    }
    for (const auto& [f, value] : wide) {
        std::string& row = text[static_cast<std::size_t>(f->line - 1)];
        const std::size_t at = static_cast<std::size_t>(f->column - 1);
        const std::size_t extra = value.size() - static_cast<std::size_t>(f->width);
        if (at < extra + 1) continue;
        const std::size_t start = at - extra;
        if (row.find_first_not_of(' ', start - 1) < at) continue;
        row.replace(start, value.size(), value);
    }
    wide.clear();
    for (int i = 0; i < lines; ++i) length += text[static_cast<std::size_t>(i)].size() + 3;
    std::string image;
    image.reserve(length);
    bool printedText = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(lines); ++i) {
        if (text[i].empty()) {
            image += '\n';
            continue;
        }
        if (!printedText && i > 0) image += '\r';
        image += text[i];
        image += "\r\n";
        printedText = true;
    }
    return image;
}

}  // namespace zor::reports
