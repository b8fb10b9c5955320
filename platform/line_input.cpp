/*
 * Edits one line of text in a field that may be narrower than the line. read_line_input hands a
 * LineInput to run_component and afterwards turns its accepted flag into the text or nullopt.
 * handle_key changes only the text, the cursor and the flags, keeping the cursor between 0 and the
 * text's size; draw then works out the scroll position from the cursor.
 */
#include "platform/line_input.hpp"

#include <algorithm>

#include "platform/highlight.hpp"

namespace platform {

namespace {

constexpr std::uint8_t ctrl_y = 25;

// Codes 128 to 255 count as printable too, each stored as one byte.
bool printable(Key key) { return key.code >= 32 && key.code != 127; }

}  // namespace

LineInput::LineInput(const LineInputRequest& r) : request(r), text(r.text), cursor(r.text.size()) {
    // draw needs at least one cell to hold the cursor.
    request.width = std::max(request.width, 1);
    if (text.size() > request.max_length)
        text.resize(request.max_length);
    cursor = text.size();
    fresh = request.replace_on_type;
}

void LineInput::draw(Desktop& desktop) {
    std::size_t width = static_cast<std::size_t>(request.width);
    if (cursor < left)
        left = cursor;
    // Scrolls just far enough: with width 10, left 0 and cursor 15, left becomes 6 and the cursor
    // sits in the last cell, column 9.
    if (cursor >= left + width)
        left = cursor - width + 1;
    WindowStack& windows = desktop.windows();
    const Window* window = windows.current();
    if (!window)
        return;
    Attr attr = window->screen_attr();
    windows.write_run(request.at, request.width, std::string_view(text).substr(std::min(left, text.size())));
    windows.set_run_attr(request.at, request.width, fresh && !text.empty() ? highlight_attr(attr) : attr);
    windows.set_cursor({request.at.row, request.at.column + static_cast<int>(cursor - left)});
}

KeyResult LineInput::handle_key(Key key) {
    // Cleared up front so that moving or deleting keeps the given text for editing; keys that do
    // nothing put it back.
    bool was_fresh = fresh;
    fresh = false;
    if (is_char(key, code::enter)) {
        accepted = true;
        return KeyResult::done;
    }
    if (is_char(key, code::esc))
        return KeyResult::done;
    if (key.extended()) {
        switch (key.scan) {
        case scan::left: cursor -= cursor > 0 ? 1 : 0; break;
        case scan::right: cursor += cursor < text.size() ? 1 : 0; break;
        case scan::home: cursor = 0; break;
        case scan::end: cursor = text.size(); break;
        case scan::del:
            if (cursor < text.size())
                text.erase(cursor, 1);
            break;
        default: fresh = was_fresh; break;  // a key without meaning here
        }
        return KeyResult::go_on;
    }
    if (is_char(key, code::backspace)) {
        if (cursor > 0)
            text.erase(--cursor, 1);
    } else if (is_char(key, ctrl_y)) {
        text.clear();
        cursor = 0;
    } else if (printable(key)) {
        // Cleared before the length test, so that a given text of full length can still be
        // replaced.
        if (was_fresh) {
            text.clear();
            cursor = 0;
        }
        if (text.size() < request.max_length)
            text.insert(cursor++, 1, static_cast<char>(key.code));
    } else {
        fresh = was_fresh;
    }
    return KeyResult::go_on;
}

std::optional<std::string> read_line_input(Desktop& desktop, const LineInputRequest& request) {
    LineInput input(request);
    run_component(desktop, input, CursorMode::window);
    // Enter on an empty line returns an empty string, which stays distinct from a cancel.
    if (!input.accepted)
        return std::nullopt;
    return input.text;
}

}  // namespace platform
