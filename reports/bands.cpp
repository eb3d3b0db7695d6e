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

void Band::renderInto(std::string& image) const {
    image.clear();
    if (lines <= 0) {
        image = "\r";
        return;
    }
    // A line is as long as its fields reach; where each line's text starts in the image.
    thread_local std::vector<std::size_t> reach, start;
    reach.assign(static_cast<std::size_t>(lines), 0);
    start.resize(static_cast<std::size_t>(lines));
    for (const auto& f : fields) {
        if (f.line < 1 || f.line > lines || f.column < 1)
            throw std::logic_error("band field at line " + std::to_string(f.line) + ", column " +
                                   std::to_string(f.column) + " lies outside its " + std::to_string(lines) +
                                   "-line band");
        std::size_t& r = reach[static_cast<std::size_t>(f.line - 1)];
        r = std::max(r, static_cast<std::size_t>(f.column - 1 + f.width));
    }
    // Lay the image out once to size it and once to mark its line ends.
    auto layOut = [&](auto&& mark) {
        std::size_t at = 0;
        bool printedText = false;
        for (std::size_t i = 0; i < reach.size(); ++i) {
            if (reach[i] == 0) {
                mark(at++, '\n');
                continue;
            }
            if (!printedText && i > 0) mark(at++, '\r');
            start[i] = at;
            at += reach[i];
            mark(at++, '\r');
            mark(at++, '\n');
            printedText = true;
        }
        return at;
    };
    image.assign(layOut([](std::size_t, char) {}), ' ');
    layOut([&](std::size_t at, char c) { image[at] = c; });
    bool overflow = false;
    for (const auto& f : fields) {
        char* at = image.data() + start[static_cast<std::size_t>(f.line - 1)] + static_cast<std::size_t>(f.column - 1);
        f.write(at);
        overflow = overflow || (f.widened && f.width > 0 && *at == '*');
    }
    if (overflow) widenAmounts(image, start);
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
