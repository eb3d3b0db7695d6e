/*
 * Writes to, compares and reads back the display's cells. The writing methods clip to the display,
 * so callers may pass positions partly or wholly outside it. Single-cell access goes through at(),
 * whose index check throws for a position off the display.
 */
#include "services/screen/grid.hpp"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <stdexcept>

#include "services/screen/cp437.hpp"

namespace zor::screen {

std::size_t Grid::index(int row, int col) {
    if (!inside(row, col)) {
        throw std::out_of_range("screen cell " + std::to_string(row) + "," + std::to_string(col) +
                                " is off the display");
    }
    // Cells lie row after row, so (1, 80) is index 79 and (2, 1) is index 80.
    return static_cast<std::size_t>((row - 1) * COLS + (col - 1));
}

bool Grid::sameRow(const Grid& other, int row) const {
    // Comparing bytes equals comparing cells only while Cell has no padding. A new field that adds
    // some stops the build here.
    static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");
    const std::size_t first = index(row, 1);
    return std::memcmp(&cells_[first], &other.cells_[first], COLS * sizeof(Cell)) == 0;
}

void Grid::fill(std::uint8_t ch, Attr attr) {
    for (Cell& c : cells_) c = {ch, attr};
}

void Grid::put(int row, int col, std::string_view text, Attr attr) {
    if (row < 1 || row > ROWS) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = col + static_cast<int>(i);
        // Text may start left of the display: "ABCD" at column -1 loses two characters and shows
        // "CD" from column 1.
        if (c < 1) continue;
        if (c > COLS) break;
        at(row, c) = {static_cast<std::uint8_t>(text[i]), attr};
    }
}

// Changes colours only; the characters stay.
void Grid::paint(int row, int col, int height, int width, Attr attr) {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c)
            if (inside(r, c)) at(r, c).attr = attr;
}

void Grid::fillRect(int row, int col, int height, int width, std::uint8_t ch, Attr attr) {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c)
            if (inside(r, c)) at(r, c) = {ch, attr};
}

std::string Grid::row(int r) const { return text(r, 1, COLS); }

// The result is shorter than length when it would pass the right edge. A row outside the display,
// or a column below 1, throws as soon as a cell is read.
std::string Grid::text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length && c <= COLS; ++c) out += static_cast<char>(at(row, c).ch);
    return out;
}

std::string Grid::dump() const {
    std::string out = "    +" + std::string(COLS, '-') + "+\n";
    char num[8];
    for (int r = 1; r <= ROWS; ++r) {
        std::snprintf(num, sizeof num, "%3d |", r);
        out += num + cp437::shownUtf8(row(r)) + "|\n";
    }
    out += "attributes (hex, per row: runs of col:attr):\n";
    for (int r = 1; r <= ROWS; ++r) {
        std::snprintf(num, sizeof num, "%3d ", r);
        out += num;
        Attr prev = 0;
        for (int c = 1; c <= COLS; ++c) {
            Attr a = at(r, c).attr;
            // The first column always starts a run; without that test a row beginning with
            // attribute 0 would match the initial prev and lose its first entry.
            if (c == 1 || a != prev) {
                char run[16];
                std::snprintf(run, sizeof run, " %d:%02X", c, a);
                out += run;
                prev = a;
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace zor::screen
