#pragma once
// The virtual PC text screen: 80 x 25 cells of one byte and one attribute.
// Windows (platform/windows.hpp) draw into it; a backend (platform/backend.hpp)
// shows it. The byte is stored exactly as written; only the renderer decides
// how a byte looks.

#include <array>
#include <cstdint>
#include <string>

namespace platform {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

// A PC text attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
using Attr = std::uint8_t;

constexpr Attr attr_normal = 7;  // light grey on black

struct Point {
    int row = 0;
    int column = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle of cells: top-left corner and size.
struct Rect {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
    bool contains(Point p) const {
        return p.row >= row && p.row < row + height && p.column >= column && p.column < column + width;
    }
    bool empty() const { return height <= 0 || width <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle clipped to the screen.
Rect clip_to_screen(Rect r);

struct Cell {
    unsigned char ch = ' ';
    Attr attr = attr_normal;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using ScreenRow = std::array<Cell, screen_columns>;

class Screen {
public:
    Screen();

    static bool contains(Point p) {
        return p.row >= 0 && p.row < screen_rows && p.column >= 0 && p.column < screen_columns;
    }
    const Cell& at(Point p) const { return m_rows[p.row][p.column]; }
    // Stores a cell; points off the screen are ignored.
    void put(Point p, Cell cell);
    const ScreenRow& row(int r) const { return m_rows[r]; }
    void clear(Attr attr = attr_normal);

    // The hardware cursor, shown by the backend when visible.
    Point cursor;
    bool cursor_visible = false;

    // The bytes of one row, as stored.
    std::string row_bytes(int r) const;
    // One row as UTF-8 through the CP437 glyph table (platform/cp437.hpp), with
    // trailing blanks removed: what a user sees.
    std::string row_text(int r) const;
    // All 25 rows of row_text, each ended by '\n'.
    std::string dump_text() const;
    // All 25 rows of attributes, two hexadecimal digits per cell, each row
    // ended by '\n'.
    std::string dump_attrs() const;

private:
    std::array<ScreenRow, screen_rows> m_rows;
};

}  // namespace platform
