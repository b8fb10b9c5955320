#pragma once
// Numbered windows on the virtual screen. A window is a rectangle with an
// optional frame (drawn in its frame attribute, the header centred in the top
// line), an interior in its screen attribute, and a cursor relative to the
// interior. Each window keeps its own cells, so the screen is always the
// composite of the windows in stacking order over the background: removing any
// window shows again exactly what it covered, and a window written while covered
// shows its new contents when uncovered.
//
// Several windows may carry the same number (a cue line shown over another);
// operations by number take the most recently made one.
//
// Writing: the byte '\n' is a newline; every other byte is stored in the cell
// as is. Text past the right edge of the interior is cut; a newline on the last
// line scrolls the interior up by one line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.hpp"

namespace platform {

struct WindowSpec {
    int number = 0;
    Attr screen_attr = attr_normal;
    Attr frame_attr = 0;  // 0: no frame
    std::string header;
    int row = 0;
    int column = 0;
    int height = 1;
    int width = 1;
};

class Window {
public:
    explicit Window(const WindowSpec& spec);

    int number() const { return m_spec.number; }
    const WindowSpec& spec() const { return m_spec; }
    Attr screen_attr() const { return m_spec.screen_attr; }
    Attr frame_attr() const { return m_spec.frame_attr; }
    bool framed() const { return m_spec.frame_attr != 0; }
    // The whole window on the screen (clipped to it) and its interior.
    Rect outer() const { return m_outer; }
    Rect interior() const { return m_interior; }
    int rows() const { return m_interior.height; }
    int columns() const { return m_interior.width; }

    // The cursor, relative to the interior. Its column may equal columns()
    // after text that reached the right edge.
    Point cursor() const { return m_cursor; }

    // The cell at an absolute screen point inside outer().
    const Cell& cell_at(Point absolute) const;

private:
    friend class WindowStack;
    Cell& cell(Point absolute);

    WindowSpec m_spec;
    Rect m_outer;
    Rect m_interior;
    Point m_cursor;
    std::vector<Cell> m_cells;  // outer(), row by row
};

class WindowStack {
public:
    explicit WindowStack(Screen& screen);

    // Makes a window on top of all others; it becomes current.
    void make(const WindowSpec& spec);
    // Removes the most recent window of that number, restoring what it covered.
    // The current window stays current; when it was the one removed, the
    // topmost remaining window becomes current. False when there is none.
    bool remove(int number);
    void remove_current();
    // Removes every window whose number is below the limit.
    void remove_below(int limit);
    bool select(int number);
    bool exists(int number) const;
    // The current window's number; 0 when no window is open.
    int current_number() const;
    bool has_current() const { return m_current >= 0; }
    const Window* current() const;
    const Window* find(int number) const;
    std::vector<int> numbers() const;  // bottom to top

    // The operations below act on the current window; without one they do
    // nothing (and the getters answer a neutral value).
    Point cursor() const;
    void set_cursor(Point p);  // clipped to the interior (column up to its width)
    void write(std::string_view text);
    void write_char(unsigned char ch);
    void write_int(long long value);
    void newline();
    void clear_window();  // blanks the interior, cursor home

    // Attributes and runs of cells, relative to the interior; cells outside
    // it are ignored.
    Attr attr_at(Point p) const;
    void set_attr_at(Point p, Attr attr);
    void set_run_attr(Point p, int length, Attr attr);
    // Writes text into a run of length cells, padded with blanks and cut at
    // length; the cells keep their attributes. The cursor does not move.
    void write_run(Point p, int length, std::string_view text);

    // Changes the current window's colours and repaints it: the frame (with
    // its header) or every cell of the interior.
    void set_frame_attr(Attr attr);
    void set_screen_attr(Attr attr);

    // The absolute screen point of the current window's cursor.
    std::optional<Point> cursor_on_screen() const;

private:
    Window* current_mutable();
    void draw_frame(Window& w);
    void put(Window& w, Point absolute, Cell cell);  // into the window and, if visible, the screen
    void repaint(Rect area);
    void scroll_up(Window& w);
    int top_of(int number) const;

    Screen& m_screen;
    std::vector<Cell> m_background;
    std::vector<Window> m_windows;  // bottom to top
    int m_current = -1;             // index into m_windows
};

}  // namespace platform
