/*
 * Draws a window's declared items into the display grid, with frames and rules joined where they
 * touch or cross. drawItems goes over the items twice. The first pass writes nothing to the grid
 * and only records, per window cell, which sides carry a line and how heavy it is. The second pass
 * writes the items in declaration order and turns the recorded sides into a CP437 character
 * through boxChar. A later item can therefore cover an earlier one, while the joins already know
 * about lines declared further on.
 */
#include <array>
#include <cstdint>

#include "services/screen/screen_impl.hpp"

namespace zor::screen {
namespace {

// Each side holds the weight of the line leaving it: 0 for none, 1 for single, 2 for double. 0xB5,
// for example, has single lines up and down and a double line to the left.
struct BoxGlyph {
    std::uint8_t code;
    std::uint8_t up, down, left, right;
};

constexpr BoxGlyph GLYPHS[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// A result of 0 means that no glyph has this combination. That is unambiguous because no table
// entry has code 0, and boxChar relies on it to try the next choice.
std::uint8_t exact(int u, int d, int l, int r) {
    for (const auto& g : GLYPHS)
        if (g.up == u && g.down == d && g.left == l && g.right == r) return g.code;
    return 0;
}

// Lines leaving each cell of the display while one window is drawn.
struct Links {
    // Same weights as in GLYPHS: 0, 1 or 2.
    std::uint8_t up = 0, down = 0, left = 0, right = 0;
    // One cell has one attribute, so where lines meet, the line marked last sets the colour of the
    // joint.
    Attr attr = 0;
    bool any() const { return up || down || left || right; }
};

}  // namespace

// Tries the exact combination first and gives up detail step by step. With up 1, down 2, right 1
// there is no exact glyph; the vertical axis is raised to 2 on both sides and (2, 2, 0, 1) gives
// 0xC7. With all four sides 0 the result is 0, which is why drawLines skips cells without links.
std::uint8_t boxChar(int up, int down, int left, int right) {
    if (std::uint8_t c = exact(up, down, left, right)) return c;
    // CP437 has no glyph mixing single and double on one axis: take the heavier line.
    int v = std::max(up, down), h = std::max(left, right);
    // A side without a line stays 0, so only the weight changes here and the shape of the joint is
    // kept.
    int u2 = up ? v : 0, d2 = down ? v : 0, l2 = left ? h : 0, r2 = right ? h : 0;
    if (std::uint8_t c = exact(u2, d2, l2, r2)) return c;
    // A line's loose end: draw it as the straight line it belongs to.
    if (!l2 && !r2) return exact(v, v, 0, 0);
    if (!u2 && !d2) return exact(0, 0, h, h);
    // A corner with single and double lines of different weights.
    if (std::uint8_t c = exact(u2 ? h : 0, d2 ? h : 0, l2, r2)) return c;
    return exact(v, v, v, v);
}

// Item positions count from 1 within the window, and row0, col0 is the display cell of the
// window's own (1, 1). Hence the "- 1" in each conversion: with row0 = 5, item row 1 lands on
// display row 5 and item row 3 on row 7.
void drawItems(Grid& grid, int row0, int col0, const WindowDecl& decl) {
    auto attrOf = [&](Attr a) { return a == DEFAULT_ATTR ? decl.attr : a; };
    // Clips to the window and to the display. The second test also keeps grid.at from throwing
    // and, for a window that starts at row and column 1 or later, keeps r and c within the links
    // table.
    auto inside = [&](int r, int c) {
        return r >= 1 && r <= decl.height && c >= 1 && c <= decl.width && Grid::inside(row0 + r - 1, col0 + c - 1);
    };

    // First every frame and rule marks the lines that leave its cells, so that lines which
    // meet are drawn joined, whatever their order in the declaration.
    std::array<std::array<Links, COLS + 2>, ROWS + 2> links{};
    // Only the sides passed as true are written, so sides marked by other lines survive and the
    // cell collects them all. Where two lines mark the same side, the later one sets its weight.
    auto link = [&](int r, int c, int up, int down, int left, int right, Line line, Attr attr) {
        if (!inside(r, c)) return;
        const std::uint8_t w = line == Line::Double ? 2 : 1;
        Links& l = links[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (up) l.up = w;
        if (down) l.down = w;
        if (left) l.left = w;
        if (right) l.right = w;
        l.attr = attr;
    };
    // The first cell gets no left link and the last no right link, so a line doesn't stick out
    // past its ends. For width 3 the cells get right, left and right, then left. A width of 1
    // marks no side at all.
    auto hline = [&](int r, int c, int width, Line line, Attr attr) {
        for (int i = 0; i < width; ++i) link(r, c + i, 0, 0, i > 0, i < width - 1, line, attr);
    };
    auto vline = [&](int r, int c, int height, Line line, Attr attr) {
        for (int i = 0; i < height; ++i) link(r + i, c, i > 0, i < height - 1, 0, 0, line, attr);
    };
    for (const Item& it : decl.items) {
        const Attr a = attrOf(it.attr);
        switch (it.kind) {
        // Each corner is marked by one hline and one vline. The top left of a single box gets
        // right from one and down from the other, which is 0xDA.
        case Item::Kind::Box:
            hline(it.row, it.col, it.width, it.line, a);
            hline(it.row + it.height - 1, it.col, it.width, it.line, a);
            vline(it.row, it.col, it.height, it.line, a);
            vline(it.row, it.col + it.width - 1, it.height, it.line, a);
            break;
        case Item::Kind::HRule: hline(it.row, it.col, it.width, it.line, a); break;
        case Item::Kind::VRule: vline(it.row, it.col, it.height, it.line, a); break;
        default: break;
        }
    }

    // Draws from the links gathered from all items, not from the one being drawn, so a rule that
    // ends on a frame shows the joint whichever of the two is drawn last.
    auto drawLines = [&](int r, int c, int height, int width) {
        for (int rr = r; rr < r + height; ++rr)
            for (int cc = c; cc < c + width; ++cc) {
                if (!inside(rr, cc)) continue;
                const Links& l = links[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)];
                if (!l.any()) continue;
                grid.at(row0 + rr - 1, col0 + cc - 1) = {boxChar(l.up, l.down, l.left, l.right), l.attr};
            }
    };

    // The order matters here: a title text declared after its box replaces part of the frame, and
    // one declared before it is overwritten.
    for (const Item& it : decl.items) {
        const Attr a = attrOf(it.attr);
        switch (it.kind) {
        case Item::Kind::Text:
            for (std::size_t i = 0; i < it.text.size(); ++i) {
                int c = it.col + static_cast<int>(i);
                if (inside(it.row, c))
                    grid.at(row0 + it.row - 1, col0 + c - 1) = {static_cast<std::uint8_t>(it.text[i]), a};
            }
            break;
        case Item::Kind::Paint:
        case Item::Kind::Fill:
            for (int r = it.row; r < it.row + it.height; ++r)
                for (int c = it.col; c < it.col + it.width; ++c) {
                    if (!inside(r, c)) continue;
                    Cell& cell = grid.at(row0 + r - 1, col0 + c - 1);
                    cell.attr = a;
                    // Paint recolours what is already there, including characters drawn by earlier
                    // items; Fill replaces the character too.
                    if (it.kind == Item::Kind::Fill) cell.ch = it.ch;
                }
            break;
        // The corners are drawn twice with the same result, since the links no longer change in
        // this pass.
        case Item::Kind::Box:
            drawLines(it.row, it.col, 1, it.width);
            drawLines(it.row + it.height - 1, it.col, 1, it.width);
            drawLines(it.row, it.col, it.height, 1);
            drawLines(it.row, it.col + it.width - 1, it.height, 1);
            break;
        case Item::Kind::HRule:
        case Item::Kind::VRule: drawLines(it.row, it.col, it.height, it.width); break;
        }
    }
}

}  // namespace zor::screen
