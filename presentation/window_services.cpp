#include "presentation/window_services.hpp"

#include <algorithm>
#include <string>

#include "platform/text_fit.hpp"

namespace presentation {

namespace {

constexpr platform::Attr cursor_mark_attr = 78;  // yellow on red
constexpr int widest_box_text = 72;  // 78 columns less frame, blanks and margin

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
    windows().remove(cue_window_number);
    if (current != cue_window_number && current != 0)
        windows().select(current);
}

bool WindowServices::message_box(std::string_view text, EscMode mode) {
    std::string line = " " + platform::fit_line(text, widest_box_text) + " ";
    platform::Rect box = centred_box(static_cast<int>(line.size()));
    if (!open_window(WindowId::confirm_w, "", box.row, box.column, box.height, box.width))
        return false;
    auto number = windows().current_number();
    windows().write(line);
    platform::Point at = windows().cursor();
    windows().set_attr_at(at, cursor_mark_attr);
    platform::Key key;
    try {
        key = m_desktop.read_key();
    } catch (...) {
        windows().remove(number);
        throw;
    }
    windows().remove(number);
    return mode == EscMode::esc_disabled || key.code != platform::code::esc;
}

}  // namespace presentation
