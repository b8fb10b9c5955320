/*
 * Stores the cells of the text screen and turns them into strings. Writing is bounded by put,
 * which drops points outside the grid, while the row readers index directly and need a row from 0
 * to 24. The dumps go through all rows from the top, as glyphs or as attributes.
 */
#include "platform/screen.hpp"

#include <algorithm>

#include "platform/cp437.hpp"

namespace platform {

Rect clip_to_screen(Rect r) {
    // A rectangle at row -2 with height 5 keeps rows 0 to 2, so its height becomes 3.
    int top = std::max(r.row, 0);
    int left = std::max(r.column, 0);
    int bottom = std::min(r.row + r.height, screen_rows);
    int right = std::min(r.column + r.width, screen_columns);
    if (bottom <= top || right <= left)
        return Rect{top, left, 0, 0};
    return Rect{top, left, bottom - top, right - left};
}

Screen::Screen() { clear(); }

void Screen::put(Point p, Cell cell) {
    if (contains(p))
        m_rows[p.row][p.column] = cell;
}

void Screen::clear(Attr attr) {
    for (auto& row : m_rows)
        row.fill(Cell{' ', attr});
}

std::string Screen::row_bytes(int r) const {
    std::string out;
    for (const Cell& cell : m_rows[r])
        out += static_cast<char>(cell.ch);
    return out;
}

std::string Screen::row_text(int r) const {
    const ScreenRow& row = m_rows[r];
    int end = screen_columns;
    // Bytes 0 and 255 look blank in CP437, so they are trimmed like spaces.
    while (end > 0 && (row[end - 1].ch == ' ' || row[end - 1].ch == 0 || row[end - 1].ch == 255))
        --end;
    std::string out;
    for (int c = 0; c < end; ++c)
        append_utf8(out, cp437_glyph(row[c].ch));
    return out;
}

std::string Screen::dump_text() const {
    std::string out;
    for (int r = 0; r < screen_rows; ++r) {
        out += row_text(r);
        out += '\n';
    }
    return out;
}

std::string Screen::dump_attrs() const {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const auto& row : m_rows) {
        for (const Cell& cell : row) {
            // Background and blink come first: attribute 0x1f is written as "1f".
            out += hex[cell.attr >> 4];
            out += hex[cell.attr & 15];
        }
        out += '\n';
    }
    return out;
}

}  // namespace platform
