#include "reports/bands.hpp"

#include <algorithm>
#include <stdexcept>

namespace zor::reports {

namespace detail {

void fitText(char* out, std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t n = std::min(text.size(), w);
    std::copy_n(text.data(), n, out);
    std::fill(out + n, out + w, ' ');
}

}  // namespace detail

Field constant(int line, int column, std::string text) {
    const int width = static_cast<int>(text.size());
    return {line, column, width, [t = std::move(text)](char* out) { std::copy(t.begin(), t.end(), out); }};
}

Field rule(int line, int column, int count, char c) {
    const int width = std::max(count, 0);
    return {line, column, width, [width, c](char* out) { std::fill_n(out, width, c); }};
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
        r = std::max(r, static_cast<std::size_t>(f.column - 1 + f.width));
    }
    layout.blank.clear();
    bool printedText = false;
    for (std::size_t i = 0; i < reach.size(); ++i) {
        if (reach[i] == 0) {
            layout.blank += '\n';
            continue;
        }
        if (!printedText && i > 0) layout.blank += '\r';
        layout.lineStart[i] = layout.blank.size();
        layout.blank.append(reach[i], ' ');
        layout.blank += "\r\n";
        printedText = true;
    }
    layout.lines = lines;
}

void Band::renderInto(std::string& image) const {
    if (lines <= 0) {
        image = "\r";
        return;
    }
    bool same = layout.lines == lines && layout.laidOutFor.size() == fields.size();
    for (std::size_t i = 0; same && i < fields.size(); ++i)
        same = layout.laidOutFor[i] == Layout::Place{fields[i].line, fields[i].column, fields[i].width};
    if (!same) layOut();
    image.assign(layout.blank);
    bool overflow = false;
    for (const auto& f : fields) {
        char* at =
            image.data() + layout.lineStart[static_cast<std::size_t>(f.line - 1)] + static_cast<std::size_t>(f.column - 1);
        f.write(at);
        overflow = overflow || (f.widened && f.width > 0 && *at == '*');
    }
    if (overflow) widenAmounts(image, layout.lineStart);
}

// Amounts that printed asterisks take the blank columns on their left once every other field
// is in and their room is known.
void Band::widenAmounts(std::string& image, const std::vector<std::size_t>& lineStart) const {
    for (const auto& f : fields) {
        const std::size_t line = lineStart[static_cast<std::size_t>(f.line - 1)];
        const auto at = static_cast<std::size_t>(f.column - 1);
        if (!f.widened || f.width <= 0 || image[line + at] != '*') continue;
        const std::string value = f.widened();
        const auto width = static_cast<std::size_t>(f.width);
        if (value.size() <= width) {  // the sign's place was room enough
            image.replace(line + at, width, std::string(width - value.size(), ' ') + value);
            continue;
        }
        const std::size_t extra = value.size() - width;
        if (at < extra + 1) continue;
        const std::size_t from = line + at - extra;
        if (image.find_first_not_of(' ', from - 1) < line + at) continue;
        image.replace(from, value.size(), value);
    }
}

}  // namespace zor::reports
