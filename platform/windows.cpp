/*
 * Keeps a stack of overlapping text windows, each with its own cells, and sends what is visible to
 * the Screen. m_windows runs from bottom to top; m_current is an index into it, or -1 for none,
 * and need not be the topmost window. Single cells go through put, which stores them and shows
 * them only where no higher window covers them; bulk changes write the cells first and then call
 * repaint. Callers give positions relative to the current window's interior, while cell, cell_at
 * and put take screen positions.
 */
#include "platform/windows.hpp"

#include <algorithm>

namespace platform {

namespace {

// CP437 single-line box drawing.
constexpr unsigned char frame_top_left = 0xda, frame_top_right = 0xbf;
constexpr unsigned char frame_bottom_left = 0xc0, frame_bottom_right = 0xd9;
constexpr unsigned char frame_horizontal = 0xc4, frame_vertical = 0xb3;

// Row by row; the point must lie on the screen, as nothing is checked here.
std::size_t screen_index(Point p) { return static_cast<std::size_t>(p.row * screen_columns + p.column); }

// How many cells of a run of `length` from interior point p lie in the
// window's interior: the run is cut at the interior's right edge, and none
// lie in it when p is outside.
int cells_inside(const Window& w, Point p, int length) {
    Rect in = w.interior();
    if (p.row < 0 || p.column < 0 || p.row >= in.height || p.column >= in.width)
        return 0;
    // From column 15 of an interior 20 wide, a run of 10 is cut to 5; a negative length gives 0.
    return std::clamp(length, 0, in.width - p.column);
}

}  // namespace

Window::Window(const WindowSpec& spec) : m_spec(spec) {
    // Keeps the unclipped rectangle, so that a frame side beyond the screen's edge does not pull
    // the interior inwards.
    Rect wanted{spec.row, spec.column, std::max(spec.height, 0), std::max(spec.width, 0)};
    m_outer = clip_to_screen(wanted);
    Rect inner = wanted;
    if (framed())
        inner = Rect{wanted.row + 1, wanted.column + 1, std::max(wanted.height - 2, 0), std::max(wanted.width - 2, 0)};
    m_interior = clip_to_screen(inner);
    // Cells exist only for the part on the screen. They all start blank, the frame's cells too
    // until draw_frame fills them.
    m_cells.assign(static_cast<std::size_t>(m_outer.height * m_outer.width), Cell{' ', spec.screen_attr});
}

// `a` is a screen position inside outer(), unchecked. With outer() at row 2, column 10 and 30
// wide, the point (3, 12) is index 30 + 2 = 32.
const Cell& Window::cell_at(Point a) const {
    return m_cells[static_cast<std::size_t>((a.row - m_outer.row) * m_outer.width + (a.column - m_outer.column))];
}

Cell& Window::cell(Point a) {
    return m_cells[static_cast<std::size_t>((a.row - m_outer.row) * m_outer.width + (a.column - m_outer.column))];
}

WindowStack::WindowStack(Screen& screen) : m_screen(screen) {
    m_background.assign(screen_rows * screen_columns, Cell{});
}

void WindowStack::make(const WindowSpec& spec) {
    // May move the windows in memory, so pointers from current() or find() do not outlive this
    // call. A number already in use is accepted.
    m_windows.emplace_back(spec);
    m_current = static_cast<int>(m_windows.size()) - 1;
    Window& w = m_windows.back();
    if (w.framed())
        draw_frame(w);
    // The frame is already on the screen, but the blank interior is not.
    repaint(w.outer());
}

// Searches from the top, so of several windows with the same number the topmost is found.
int WindowStack::top_of(int number) const {
    for (int i = static_cast<int>(m_windows.size()) - 1; i >= 0; --i)
        if (m_windows[i].number() == number)
            return i;
    return -1;
}

bool WindowStack::remove(int number) {
    int index = top_of(number);
    if (index < 0)
        return false;
    // Copied before the erase, which destroys the window.
    Rect area = m_windows[index].outer();
    m_windows.erase(m_windows.begin() + index);
    // When the current window goes, the topmost takes over; when one below it goes, the index
    // moves down by one to stay on the same window.
    if (m_current == index)
        m_current = static_cast<int>(m_windows.size()) - 1;
    else if (m_current > index)
        --m_current;
    repaint(area);
    return true;
}

void WindowStack::remove_current() {
    if (m_current < 0)
        return;
    Rect area = m_windows[m_current].outer();
    m_windows.erase(m_windows.begin() + m_current);
    m_current = static_cast<int>(m_windows.size()) - 1;
    repaint(area);
}

void WindowStack::remove_below(int limit) {
    const Window* keep = current();
    // Read before the erase, after which `keep` may point at another window or none and is only
    // tested for null.
    int keep_number = keep ? keep->number() : 0;
    bool current_removed = keep && keep_number < limit;
    std::erase_if(m_windows, [limit](const Window& w) { return w.number() < limit; });
    m_current = static_cast<int>(m_windows.size()) - 1;
    // The erase shifts positions, so the window is looked up again by number. With windows 1, 5,
    // 3, current 5 and limit 4, only 5 is left, at index 0.
    if (keep && !current_removed)
        m_current = top_of(keep_number);
    repaint(Rect{0, 0, screen_rows, screen_columns});
}

// Makes the window current without raising it, so later output to it may stay covered.
bool WindowStack::select(int number) {
    int index = top_of(number);
    if (index < 0)
        return false;
    m_current = index;
    return true;
}

bool WindowStack::exists(int number) const { return top_of(number) >= 0; }

int WindowStack::current_number() const { return m_current < 0 ? 0 : m_windows[m_current].number(); }

const Window* WindowStack::current() const { return m_current < 0 ? nullptr : &m_windows[m_current]; }

Window* WindowStack::current_mutable() { return m_current < 0 ? nullptr : &m_windows[m_current]; }

const Window* WindowStack::find(int number) const {
    int index = top_of(number);
    return index < 0 ? nullptr : &m_windows[index];
}

std::vector<int> WindowStack::numbers() const {
    std::vector<int> out;
    for (const Window& w : m_windows)
        out.push_back(w.number());
    return out;
}

// Repaints a screen area from the windows, topmost first, over the background.
void WindowStack::repaint(Rect area) {
    // Keeps the background index below within bounds.
    area = clip_to_screen(area);
    for (int r = area.row; r < area.row + area.height; ++r) {
        for (int c = area.column; c < area.column + area.width; ++c) {
            Point p{r, c};
            Cell cell = m_background[screen_index(p)];
            for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
                if (it->outer().contains(p)) {
                    cell = it->cell_at(p);
                    break;
                }
            }
            m_screen.put(p, cell);
        }
    }
}

// `w` must be an element of m_windows, because the search for covering windows stops at its
// address. Points outside the window are dropped, which lets draw_frame run over the screen's
// edge.
void WindowStack::put(Window& w, Point a, Cell cell) {
    if (!w.outer().contains(a))
        return;
    w.cell(a) = cell;
    for (auto it = m_windows.rbegin(); it != m_windows.rend() && &*it != &w; ++it)
        if (it->outer().contains(a))
            return;  // covered: shown when uncovered
    m_screen.put(a, cell);
}

void WindowStack::draw_frame(Window& w) {
    const WindowSpec& s = w.spec();
    Attr a = s.frame_attr;
    // Taken from the spec and not from the clipped outer(), so a side beyond the screen is cut off
    // instead of being drawn at the edge.
    int top = s.row, left = s.column;
    int bottom = s.row + s.height - 1, right = s.column + s.width - 1;
    if (s.height < 1 || s.width < 1)
        return;
    for (int c = left; c <= right; ++c) {
        put(w, {top, c}, {frame_horizontal, a});
        put(w, {bottom, c}, {frame_horizontal, a});
    }
    for (int r = top; r <= bottom; ++r) {
        put(w, {r, left}, {frame_vertical, a});
        put(w, {r, right}, {frame_vertical, a});
    }
    // The corners come last because both pairs of sides have written to these cells.
    put(w, {top, left}, {frame_top_left, a});
    put(w, {top, right}, {frame_top_right, a});
    put(w, {bottom, left}, {frame_bottom_left, a});
    put(w, {bottom, right}, {frame_bottom_right, a});
    int room = s.width - 2;
    if (room <= 0 || s.header.empty())
        return;
    std::string_view header = s.header;
    if (static_cast<int>(header.size()) > room)
        header = header.substr(0, static_cast<std::size_t>(room));
    // Centred, with an odd blank left over on the right: width 20 and a header of 5 give room 18
    // and start at left + 1 + 6.
    int start = left + 1 + (room - static_cast<int>(header.size())) / 2;
    for (std::size_t i = 0; i < header.size(); ++i)
        put(w, {top, start + static_cast<int>(i)}, {static_cast<unsigned char>(header[i]), a});
}

Point WindowStack::cursor() const {
    const Window* w = current();
    return w ? w->m_cursor : Point{};
}

void WindowStack::set_cursor(Point p) {
    Window* w = current_mutable();
    if (!w)
        return;
    w->m_cursor.row = std::clamp(p.row, 0, std::max(w->rows() - 1, 0));
    // The column may be one past the last cell, which is where writing a full line leaves it; the
    // row may not.
    w->m_cursor.column = std::clamp(p.column, 0, std::max(w->columns(), 0));
}

std::optional<Point> WindowStack::cursor_on_screen() const {
    const Window* w = current();
    if (!w || w->interior().empty())
        return std::nullopt;
    Point c = w->m_cursor;
    // A cursor past the last cell is shown on it, while the stored position stays.
    int column = std::min(c.column, w->columns() - 1);
    return Point{w->interior().row + c.row, w->interior().column + column};
}

void WindowStack::scroll_up(Window& w) {
    Rect in = w.interior();
    // Must run from top to bottom: each row is read before it is overwritten. The caller makes
    // sure that there is at least one row.
    for (int r = in.row; r < in.row + in.height - 1; ++r)
        for (int c = in.column; c < in.column + in.width; ++c)
            w.cell({r, c}) = w.cell({r + 1, c});
    for (int c = in.column; c < in.column + in.width; ++c)
        w.cell({in.row + in.height - 1, c}) = Cell{' ', w.screen_attr()};
    repaint(in);
}

void WindowStack::newline() {
    Window* w = current_mutable();
    if (!w || w->rows() == 0)
        return;
    w->m_cursor.column = 0;
    // On the last row the cursor stays and the text moves up instead.
    if (w->m_cursor.row + 1 < w->rows())
        ++w->m_cursor.row;
    else
        scroll_up(*w);
}

void WindowStack::write_char(unsigned char ch) {
    if (ch == '\n') {
        newline();
        return;
    }
    Window* w = current_mutable();
    // Text does not wrap: characters past the edge are dropped until a line break or set_cursor
    // moves the cursor back.
    if (!w || w->rows() == 0 || w->m_cursor.column >= w->columns())
        return;  // cut at the right edge
    Point a{w->interior().row + w->m_cursor.row, w->interior().column + w->m_cursor.column};
    put(*w, a, Cell{ch, w->screen_attr()});
    ++w->m_cursor.column;
}

void WindowStack::write(std::string_view text) {
    for (char ch : text)
        write_char(static_cast<unsigned char>(ch));
}

void WindowStack::write_int(long long value) { write(std::to_string(value)); }

void WindowStack::clear_window() {
    Window* w = current_mutable();
    if (!w)
        return;
    Rect in = w->interior();
    for (int r = in.row; r < in.row + in.height; ++r)
        for (int c = in.column; c < in.column + in.width; ++c)
            w->cell({r, c}) = Cell{' ', w->screen_attr()};
    w->m_cursor = {};
    repaint(in);
}

Attr WindowStack::attr_at(Point p) const {
    const Window* w = current();
    if (!w)
        return 0;
    Point a{w->interior().row + p.row, w->interior().column + p.column};
    // 0 is also the answer where there is no cell.
    if (p.row < 0 || p.column < 0 || !w->interior().contains(a))
        return 0;
    return w->cell_at(a).attr;
}

void WindowStack::set_attr_at(Point p, Attr attr) { set_run_attr(p, 1, attr); }

void WindowStack::set_run_attr(Point p, int length, Attr attr) {
    Window* w = current_mutable();
    if (!w)
        return;
    int inside = cells_inside(*w, p, length);
    for (int i = 0; i < inside; ++i) {
        Point a{w->interior().row + p.row, w->interior().column + p.column + i};
        // The character is kept and only the attribute changes; put leaves covered cells off the
        // screen.
        Cell cell = w->cell(a);
        cell.attr = attr;
        put(*w, a, cell);
    }
}

void WindowStack::write_run(Point p, int length, std::string_view text) {
    Window* w = current_mutable();
    if (!w)
        return;
    int inside = cells_inside(*w, p, length);
    for (int i = 0; i < inside; ++i) {
        Point a{w->interior().row + p.row, w->interior().column + p.column + i};
        Cell cell = w->cell(a);
        // Text shorter than the run is filled up with blanks: length 5 and "ab" write "ab" and
        // three blanks. Each cell keeps its attribute, and the cursor does not move.
        cell.ch = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : ' ';
        put(*w, a, cell);
    }
}

void WindowStack::set_frame_attr(Attr attr) {
    Window* w = current_mutable();
    // An attribute of 0 leaves the frame as it is.
    if (!w || !w->framed() || attr == 0)
        return;
    w->m_spec.frame_attr = attr;
    // Draws the header again too, which shares the frame's attribute.
    draw_frame(*w);
}

void WindowStack::set_screen_attr(Attr attr) {
    Window* w = current_mutable();
    if (!w)
        return;
    // Later writes and scrolled-in rows use this attribute. The cells already there change too,
    // which replaces what set_run_attr gave them.
    w->m_spec.screen_attr = attr;
    Rect in = w->interior();
    for (int r = in.row; r < in.row + in.height; ++r)
        for (int c = in.column; c < in.column + in.width; ++c)
            w->cell({r, c}).attr = attr;
    repaint(in);
}

}  // namespace platform
