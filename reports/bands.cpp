/*
 * Turns a band's fields into the characters that are printed. A render compares the cached layout
 * with the fields, rebuilds it when they differ, copies its blank image and lets the fields write
 * over it at offsets worked out beforehand. Numbers that came out as asterisks get a second pass
 * at the end. The cache is changed by const methods, so two threads must not render the same band
 * at once.
 */
#include "reports/bands.hpp"

#include <algorithm>
#include <stdexcept>

namespace zor::reports {

namespace detail {

// Fills exactly width characters and writes no terminator: "ABC" in 5 gives ABC and two blanks, in
// 2 it gives AB. The width must not be negative, since the cast would make it huge.
void fitText(char* out, std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t n = std::min(text.size(), w);
    std::copy_n(text.data(), n, out);
    std::fill(out + n, out + w, ' ');
}

}  // namespace detail

Field constant(int line, int column, std::string text) {
    const int width = static_cast<int>(text.size());
    return {.line = line, .column = column, .width = width, .kind = FieldKind::Constant, .characters = std::move(text)};
}

Field rule(int line, int column, int count, char c) {
    // A negative count becomes an empty rule; cast to size_t it would ask for an enormous string.
    const int width = std::max(count, 0);
    return {.line = line,
            .column = column,
            .width = width,
            .kind = FieldKind::Constant,
            .characters = std::string(static_cast<std::size_t>(width), c)};
}

std::string Band::render() const {
    std::string image;
    renderInto(image);
    return image;
}

void Band::layOut() const {
    layout.laidOutFor.clear();
    for (const auto& f : fields) {
        if (f.line < 1 || f.line > lines || f.column < 1)
            throw std::logic_error("band field at line " + std::to_string(f.line) + ", column " +
                                   std::to_string(f.column) + " lies outside its " + std::to_string(lines) +
                                   "-line band");
        layout.laidOutFor.push_back({f.line, f.column, f.width});
    }
    // A line is as long as its fields reach; where each line's text starts in the image.
    std::vector<std::size_t> reach(static_cast<std::size_t>(lines), 0);
    layout.lineStart.assign(static_cast<std::size_t>(lines), 0);
    for (const auto& f : fields) {
        std::size_t& r = reach[static_cast<std::size_t>(f.line - 1)];
        // The last column reached, so column 5 with width 3 gives 7. Overlapping fields don't add
        // up.
        r = std::max(r, static_cast<std::size_t>(f.column - 1 + f.width));
    }
    layout.blank.clear();
    bool printedText = false;
    // Three lines with text only on the second, four characters long, give a line feed, a carriage
    // return, four blanks, a carriage return and line feed, and a last line feed.
    for (std::size_t i = 0; i < reach.size(); ++i) {
        if (reach[i] == 0) {
            layout.blank += '\n';
            continue;
        }
        if (!printedText && i > 0) layout.blank += '\r';
        // Taken after the carriage return, so that offsets count from the line's first character.
        layout.lineStart[i] = layout.blank.size();
        layout.blank.append(reach[i], ' ');
        layout.blank += "\r\n";
        printedText = true;
    }
    layout.fieldAt.clear();
    for (const auto& f : fields)
        layout.fieldAt.push_back(layout.lineStart[static_cast<std::size_t>(f.line - 1)] +
                                 static_cast<std::size_t>(f.column - 1));
    layout.lines = lines;
}

void Band::renderInto(std::string& image) const {
    // Leaves before any layout, so the fields of such a band are neither checked nor printed.
    if (lines <= 0) {
        image.assign(1, '\r');
        return;
    }
    // The cached line count starts at -1, which forces a layout at the first print. Only places
    // and widths are compared, as new values or masks of equal width leave the blank image valid.
    bool same = layout.lines == lines && layout.laidOutFor.size() == fields.size();
    for (std::size_t i = 0; same && i < fields.size(); ++i)
        same = layout.laidOutFor[i] == Layout::Place{fields[i].line, fields[i].column, fields[i].width};
    if (!same) layOut();
    image.assign(layout.blank);
    bool overflow = false;
    const std::size_t* fieldAt = layout.fieldAt.data();
    // Fields are written in declared order, so where two overlap the later one wins. The offsets
    // were stored in the same order.
    for (const Field& f : fields) {
        char* at = image.data() + *fieldAt++;
        switch (f.kind) {
        case FieldKind::Constant: detail::fitText(at, f.characters, f.width); break;
        case FieldKind::Text: f.writeText(f.source, at, f.width); break;
        case FieldKind::Number:
            f.mask.formatInto(at, f.readNumber(f.source), f.blankWhenZero);
            overflow = overflow || (f.width > 0 && *at == '*');
            break;
        case FieldKind::Date: f.date->write(at, f.readDay(f.source)); break;
        }
    }
    if (overflow) widenAmounts(image);
}

// Amounts that printed asterisks take the blank columns on their left once every other field
// is in and their room is known.
void Band::widenAmounts(std::string& image) const {
    std::string& text = layout.widened;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        const std::size_t line = layout.lineStart[static_cast<std::size_t>(f.line - 1)];
        const std::size_t at = layout.fieldAt[i] - line;
        if (f.kind != FieldKind::Number || f.width <= 0 || image[line + at] != '*') continue;
        const masks::Mask& mask = f.mask.widenedFor(f.readNumber(f.source), f.blankWhenZero, text);
        // A view into the shared string, good only until the next widenedFor call.
        std::string_view value = text;
        if (&mask != &f.mask && value.front() != '*')
            value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
        const auto width = static_cast<std::size_t>(f.width);
        if (value.size() <= width) {  // the sign's place was room enough
            std::fill_n(image.data() + line + at, width - value.size(), ' ');
            std::copy(value.begin(), value.end(), image.data() + line + at + width - value.size());
            continue;
        }
        // With a width of 6 and a value of 8 characters, two more columns are needed, plus one
        // that stays blank. Closer to the line's start than that, the asterisks remain.
        const std::size_t extra = value.size() - width;
        if (at < extra + 1) continue;
        const std::size_t from = line + at - extra;
        // The search starts at the column that must stay blank and ends at the latest on the
        // field's own asterisk.
        if (image.find_first_not_of(' ', from - 1) < line + at) continue;
        // Starting extra columns earlier keeps the right edge where the mask had it.
        std::copy(value.begin(), value.end(), image.data() + from);
    }
}

}  // namespace zor::reports
