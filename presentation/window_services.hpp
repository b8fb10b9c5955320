#pragma once
// The window services the whole program shares, over one Desktop and one
// window table: opening a window from its table entry, the event line in the
// Events window, the cue line on the bottom row and the message box.
// log_event, cue_line and remove_cue_line leave the current window as it was.

#include <string_view>
#include <vector>

#include "platform/desktop.hpp"
#include "presentation/window_table.hpp"

namespace presentation {

enum class EscMode { esc_enabled, esc_disabled };

// An attribute from a table field (the low byte).
inline platform::Attr to_attr(std::int16_t value) { return static_cast<platform::Attr>(value & 0xff); }

class WindowServices {
public:
    WindowServices(platform::Desktop& desktop, WindowTable& table) : m_desktop(desktop), m_table(table) {}

    platform::Desktop& desktop() { return m_desktop; }
    platform::WindowStack& windows() { return m_desktop.windows(); }
    WindowTable& table() { return m_table; }

    // window_lookup, then makes the window (it becomes current). Fails when
    // the table has no entry for the identifier.
    bool open_window(WindowId id, std::string_view header, int row, int column, int height, int width);
    // Removes the window of the identifier's number; false when there is none.
    bool close_window(WindowId id);

    // Writes the text and a newline in the Events window (msg_w). Without
    // an entry or an open Events window nothing is written.
    void log_event(std::string_view text);

    // Shows text on window 83 over the bottom row, blank-padded and cut at
    // the screen width; remove_cue_line removes the latest such window.
    void cue_line(platform::Attr attr, std::string_view text);
    void remove_cue_line();

    // A box on row 8, centred, with the text and one key read at the end of
    // it: three rows high, one more for each further line of a text too long
    // for one (wrapped at blanks, message_width columns a line). esc_enabled: fails when that key is Esc. Fails also when
    // confirm_w has no entry (nothing is shown then).
    bool message_box(std::string_view text, EscMode mode);

private:
    platform::Desktop& m_desktop;
    WindowTable& m_table;
};

// The geometry of a centred one-line box (message box, yes/no question) for a
// line of the given length: width length + 4 but at most 78, row 8, height 3,
// column (80 - width) / 2 - 1.
platform::Rect centred_box(int line_length);

// The widest line of a message box's text, and the text cut into such lines
// at blanks (a word longer than a line is cut where the line ends).
constexpr std::size_t message_width = 74;
std::vector<std::string_view> wrap_text(std::string_view text, std::size_t width);

}  // namespace presentation
