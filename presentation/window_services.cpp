/*
 * Opens windows with the attributes of a table and builds on them the event log, the cue line and
 * the message box. They all work on one window stack, where making a window also makes it current,
 * so the log and the cue line select the former current window again before returning. The text of
 * a message box is fitted, wrapped and measured before the box is placed, and the call then blocks
 * for a key.
 */
#include "presentation/window_services.hpp"

#include <algorithm>
#include <string>

#include "platform/text_fit.hpp"

namespace presentation {

namespace {

constexpr platform::Attr cursor_mark_attr = 78;  // yellow on red

// Each line of a text fitted to the width, a long path giving way.
std::string fit_lines(std::string_view text, int width) {
    std::string out;
    for (;;) {
        std::size_t nl = text.find('\n');
        out += platform::fit_line(text.substr(0, nl), width);
        if (nl == std::string_view::npos)
            return out;
        out += '\n';
        text.remove_prefix(nl + 1);
    }
}

// Restores the current window when the scope ends.
class KeepCurrent {
public:
    explicit KeepCurrent(platform::WindowStack& windows)
        : m_windows(windows), m_number(windows.current_number()) {}
    ~KeepCurrent() {
        // Number 0 means no window was open, so there is nothing to select.
        if (m_number != 0)
            m_windows.select(m_number);
    }
    KeepCurrent(const KeepCurrent&) = delete;
    KeepCurrent& operator=(const KeepCurrent&) = delete;

private:
    platform::WindowStack& m_windows;
    int m_number;
};

}  // namespace

platform::Rect centred_box(int line_length) {
    // The cap keeps the column from going negative: width 78 gives column 0. A line_length of 22
    // gives width 26 and column 26.
    int width = std::min(line_length + 4, 78);
    return platform::Rect{8, (80 - width) / 2 - 1, 3, width};
}

bool WindowServices::open_window(WindowId id, std::string_view header, int row, int column, int height,
                                 int width) {
    auto entry = m_table.lookup(id);
    if (!entry)
        return false;
    windows().make({entry->number, to_attr(entry->screen_attr), to_attr(entry->frame_attr), std::string(header),
                    row, column, height, width});
    return true;
}

bool WindowServices::close_window(WindowId id) {
    auto entry = m_table.lookup(id);
    return entry && windows().remove(entry->number);
}

void WindowServices::log_event(std::string_view text) {
    auto entry = m_table.lookup(WindowId::msg_w);
    if (!entry)
        return;
    KeepCurrent keep(windows());
    // The event is dropped when its window is not open.
    if (!windows().select(entry->number))
        return;
    windows().write(fit_lines(text, windows().current()->columns()));
    windows().newline();
}

void WindowServices::cue_line(platform::Attr attr, std::string_view text) {
    KeepCurrent keep(windows());
    int rows = platform::Desktop::rows();
    int columns = platform::Desktop::columns();
    windows().make({cue_window_number, attr, 0, "", rows - 1, 0, 1, columns});
    windows().write_run({0, 0}, columns, text);
}

void WindowServices::remove_cue_line() {
    int current = windows().current_number();
    // Cue lines share one number and the newest is removed, so an earlier one shows again.
    windows().remove(cue_window_number);
    if (current != cue_window_number && current != 0)
        windows().select(current);
}

std::vector<std::string_view> wrap_text(std::string_view text, std::size_t width) {
    std::vector<std::string_view> lines;
    while (text.size() > width) {
        // A blank at index width still counts, so a full line fits: width 5 cuts "hello world"
        // into "hello" and "world". Without a blank the text is cut hard at width; so it is when
        // the only blank found leads the text, as cutting there would give an empty line.
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) {
            lines.push_back(text.substr(0, width));
            text.remove_prefix(width);
        } else {
            lines.push_back(text.substr(0, cut));
            text.remove_prefix(cut + 1);
        }
    }
    lines.push_back(text);
    return lines;
}

bool WindowServices::message_box(std::string_view text, EscMode mode) {
    // A path too long for the box is shortened at its front first; what is
    // still too long is wrapped at blanks.
    std::string fitted = platform::fit_line(text, static_cast<int>(message_width));
    // The lines are views into `fitted`, which must outlive them.
    std::vector<std::string_view> lines = wrap_text(fitted, message_width);
    std::size_t longest = 0;
    for (std::string_view line : lines)
        longest = std::max(longest, line.size());
    platform::Rect box = centred_box(static_cast<int>(longest + 2));
    // The height of 3 already holds one line, so three lines give 5.
    box.height += static_cast<int>(lines.size()) - 1;
    if (!open_window(WindowId::confirm_w, "", box.row, box.column, box.height, box.width))
        return false;
    auto number = windows().current_number();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            windows().newline();
        windows().write(" " + std::string(lines[i]) + " ");
    }
    platform::Point at = windows().cursor();
    windows().set_attr_at(at, cursor_mark_attr);
    platform::Key key;
    try {
        key = m_desktop.read_key();
    } catch (...) {
        // The box must not stay on the screen when reading the key throws.
        windows().remove(number);
        throw;
    }
    windows().remove(number);
    return mode == EscMode::esc_disabled || key.code != platform::code::esc;
}

}  // namespace presentation
