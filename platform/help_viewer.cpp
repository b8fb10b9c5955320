/*
 * Shows a text in a window the user can scroll. The text is split into lines once, and the view
 * then keeps just the top line and left column, which the keys move and draw reads. The view and
 * its window both take their size from the same clipped geometry, so the two must be computed
 * alike. A help file goes the same way, with a message in place of the text when there is none to
 * show.
 */
#include "platform/help_viewer.hpp"

#include <algorithm>
#include <climits>

#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "platform/cue_hint.hpp"
#include "platform/error_messages.hpp"
#include "platform/text_fit.hpp"

namespace platform {

namespace {

constexpr int help_width = 80;  // the help window, frame included

std::vector<std::string> split_lines(const std::string& text) {
    // Starting with one line keeps back() valid; an empty text gives one empty line.
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n') {
            lines.emplace_back();
        } else if (ch == '\t') {
            std::string& line = lines.back();
            // A tab at column 3 adds 5 blanks, one at column 8 adds 8, so at least one is added.
            line.append(8 - line.size() % 8, ' ');
        } else {
            lines.back() += ch;
        }
    }
    // A newline at the end closes the last line and does not start another: "a\n" is one line.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

TextView::TextView(const TextViewRequest& request) : lines(split_lines(request.text)) {
    Rect place = clip_to_screen(request.geometry);
    int frame = request.frame_attr ? 2 : 0;
    rows = std::max(place.height - frame, 1);
    columns = std::max(place.width - frame, 1);
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    // With a longest line of 100 and 78 columns the view can move 22 to the right. The INT_MAX / 2
    // bound keeps the cast in range and leaves room for the steps of handle_key.
    last_left = static_cast<int>(std::min<std::size_t>(longest, INT_MAX / 2)) - columns;
    last_left = std::max(last_left, 0);
}

void TextView::draw(Desktop& desktop) {
    WindowStack& windows = desktop.windows();
    for (int row = 0; row < rows; ++row) {
        std::size_t index = static_cast<std::size_t>(top + row);
        std::string_view line;
        // Rows below the text and lines that end left of the view are written as an empty run.
        if (index < lines.size() && static_cast<std::size_t>(left) < lines[index].size())
            line = std::string_view(lines[index]).substr(static_cast<std::size_t>(left));
        windows.write_run({row, 0}, columns, line);
    }
}

KeyResult TextView::handle_key(Key key) {
    if (is_char(key, code::esc) || is_char(key, code::enter) || is_extended(key, scan::f1) ||
        is_extended(key, scan::f10))
        return KeyResult::done;
    int last_top = std::max(static_cast<int>(lines.size()) - rows, 0);
    if (key.extended()) {
        switch (key.scan) {
        // The moves may overshoot; the clamp after the switch brings top back into range.
        case scan::up: --top; break;
        case scan::down: ++top; break;
        // One line less than a page, so that a line of the old page stays in sight: 21 for 22
        // rows.
        case scan::pgup: top -= rows - 1; break;
        case scan::pgdn: top += rows - 1; break;
        case scan::home:
        case scan::ctrl_home:
        case scan::ctrl_pgup: top = 0; left = 0; break;
        case scan::end:
        case scan::ctrl_end:
        case scan::ctrl_pgdn: top = last_top; break;
        case scan::left: left = std::max(left - 8, 0); break;
        // With last_left 22 the stops are 8, 16 and 22.
        case scan::right: left = std::min(left + 8, last_left); break;
        default: break;
        }
    }
    top = std::clamp(top, 0, last_top);
    return KeyResult::go_on;
}

void show_text(Desktop& desktop, const TextViewRequest& request) {
    TextView view(request);
    Rect place = clip_to_screen(request.geometry);
    // Read before the guard opens the help window. The inner block ends the guard and the hint
    // first, and only then is the caller's window selected again.
    int caller = desktop.windows().current_number();
    {
        CueHint hint(desktop, request.screen_attr, desktop.key_hint(KeyHint::help_viewer));
        WindowGuard guard(desktop, WindowSpec{help_window, request.screen_attr, request.frame_attr, request.title,
                                              place.row, place.column, place.height, place.width});
        run_component(desktop, view, CursorMode::hidden);
    }
    desktop.windows().select(caller);
}

std::optional<std::string> find_help_file(const std::string& name) {
    // An empty directory is skipped, as "/" and the name would point to the root.
    std::string beside = program_directory("");
    if (!beside.empty() && base::file_exists(beside + "/" + name))
        return beside + "/" + name;
    if (base::file_exists(name))
        return base::absolute_path(name);
    return std::nullopt;
}

void show_help_file(Desktop& desktop, const std::string& name, Attr screen_attr, Attr frame_attr) {
    std::optional<std::string> path = find_help_file(name);
    std::optional<std::string> text;
    // Without a path, or when the read gives nothing, text stays empty and the message below is
    // shown.
    if (std::optional<base::DecodedText> decoded = path ? base::read_decoded_text(*path) : std::nullopt)
        text = std::move(decoded->text);
    if (!text) {
        // The program's own message, wrapped to the window rather than cut.
        std::string missing =
            "The help file " + name + " was not found next to the program or in the current directory.";
        text.emplace();
        // The 2 columns are the frame's, which leaves 78 for the words.
        for (const std::string& line : wrap_words(missing, help_width - 2))
            *text += line + "\n";
    }
    // A frame attribute of 0 would mean no frame, so the screen attribute takes its place.
    show_text(desktop, TextViewRequest{"Help: " + base::file_name_of(name), *text, screen_attr, frame_attr ? frame_attr : screen_attr});
}

}  // namespace platform
