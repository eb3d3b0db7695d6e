#pragma once
// The display: 25 rows of 80 cells, each a CP437 character code and a PC text attribute
// (low four bits foreground, high four bits background, bit 7 blinking). Rows and
// columns count from 1.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::screen {

using Attr = std::uint8_t;

constexpr int ROWS = 25;
constexpr int COLS = 80;

struct Cell {
    std::uint8_t ch = ' ';
    Attr attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Grid {
public:
    Grid() { fill(' ', 0x07); }

    static bool inside(int row, int col) { return row >= 1 && row <= ROWS && col >= 1 && col <= COLS; }
    Cell& at(int row, int col) { return cells_[index(row, col)]; }
    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }

    void fill(std::uint8_t ch, Attr attr);
    // Writes CP437 text from (row, col), clipped at the right edge.
    void put(int row, int col, std::string_view text, Attr attr);
    void paint(int row, int col, int height, int width, Attr attr);
    void fillRect(int row, int col, int height, int width, std::uint8_t ch, Attr attr);

    // The characters of a row (80 bytes, CP437) or of part of it.
    std::string row(int row) const;
    std::string text(int row, int col, int length) const;
    // A readable picture of the whole display: the rows as UTF-8, then the attributes.
    std::string dump() const;
    // Whether a row holds the same cells in both grids.
    bool sameRow(const Grid& other, int row) const;

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    static std::size_t index(int row, int col);
    std::array<Cell, ROWS * COLS> cells_{};
};

}  // namespace zor::screen
