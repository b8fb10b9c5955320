/*
 * Scrolls, searches and draws lists of one-line items and turns keys into a choice. Moves of the
 * highlight go through ListView::select, which also keeps it in view. ListMenu::handle_key offers
 * a key to handle_list_key first and treats only what that leaves over as a typed letter. The
 * choice stays in chosen as a 1-based position, and the window's size and place are worked out
 * beforehand by list_window and keep_on_screen.
 */
#include "platform/list_view.hpp"

#include <algorithm>

#include "platform/highlight.hpp"

namespace platform {

namespace {

char lower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace

// Takes any index and clamps it, then scrolls by the least that shows it: with 20 items, 5 rows
// and top 0, index 7 moves top to 3. An empty list ends with both selected and top at 0.
void ListView::select(int index) {
    int count = static_cast<int>(items.size());
    selected = std::clamp(index, 0, std::max(count - 1, 0));
    rows = std::max(rows, 1);
    if (selected < top)
        top = selected;
    if (selected >= top + rows)
        top = selected - rows + 1;
    // Stops the list from scrolling past its end and leaving blank rows while earlier items are
    // hidden.
    top = std::clamp(top, 0, std::max(count - rows, 0));
}

bool ListView::handle_move(Key key) {
    if (!key.extended())
        return false;
    int count = static_cast<int>(items.size());
    switch (key.scan) {
    // Up and Down wrap round at the ends, while the page keys rely on select to stop there.
    case scan::up: select(selected > 0 ? selected - 1 : count - 1); break;
    case scan::down: select(selected + 1 < count ? selected + 1 : 0); break;
    case scan::pgup: select(selected - rows); break;
    case scan::pgdn: select(selected + rows); break;
    case scan::home:
    case scan::ctrl_home:
    case scan::ctrl_pgup: select(0); break;
    case scan::end:
    case scan::ctrl_end:
    case scan::ctrl_pgdn: select(count - 1); break;
    default: return false;
    }
    return true;
}

int ListView::find_letter(char letter, bool from_start) const {
    int count = static_cast<int>(items.size());
    // Without from_start the search begins after the highlight and reaches the highlighted item
    // last, so a sole match finds itself again. The modulo takes care of a start past the end.
    int first = from_start ? 0 : selected + 1;
    for (int i = 0; i < count; ++i) {
        int index = (first + i) % count;
        const std::string& item = items[static_cast<std::size_t>(index)];
        std::size_t at = item.find_first_not_of(' ');
        if (at != std::string::npos && lower(item[at]) == lower(letter))
            return index;
    }
    return -1;
}

// Goes on counting after the first hit, since unique needs the total. With Apple, Axe and Bob and
// the first selected, 'a' gives index 1, not unique; 'b' gives index 2, unique.
LetterMatch match_letter(const std::vector<std::string>& items, int selected, char letter) {
    LetterMatch match;
    int count = static_cast<int>(items.size());
    int matches = 0;
    for (int i = 0; i < count; ++i) {
        int index = (selected + 1 + i) % count;
        const std::string& item = items[static_cast<std::size_t>(index)];
        std::size_t at = item.find_first_not_of(' ');
        if (at == std::string::npos || lower(item[at]) != lower(letter))
            continue;
        if (matches++ == 0)
            match.index = index;
    }
    match.unique = matches == 1;
    return match;
}

void ListView::draw(Desktop& desktop) const {
    WindowStack& windows = desktop.windows();
    const Window* window = windows.current();
    if (!window)
        return;
    Attr attr = window->screen_attr();
    int width = window->columns();
    for (int row = 0; row < std::min(rows, window->rows()); ++row) {
        int index = top + row;
        std::string line;
        if (index < static_cast<int>(items.size()))
            line = " " + items[static_cast<std::size_t>(index)];
        windows.write_run({row, 0}, width, line);
        // An empty list still has selected at 0, so the emptiness test keeps its first row from
        // being highlighted.
        windows.set_run_attr({row, 0}, width, index == selected && !items.empty() ? highlight_attr(attr) : attr);
    }
}

// Esc leaves chosen untouched, so done with chosen still empty means that nothing was picked.
std::optional<KeyResult> handle_list_key(ListView& list, Key key, std::optional<int>& chosen) {
    if (is_char(key, code::esc))
        return KeyResult::done;
    if (is_char(key, code::enter) || is_extended(key, scan::f10)) {
        chosen = list.selected + 1;
        return KeyResult::done;
    }
    if (list.handle_move(key))
        return KeyResult::go_on;
    return std::nullopt;
}

ListMenu::ListMenu(Rect window_, const std::vector<std::string>& items, Attr frame_attr, LetterKey letters_)
    : window(window_), letters(letters_) {
    list.items = items;
    // A nonzero frame attribute takes one row at the top and one at the bottom from the items.
    list.rows = window.height - (frame_attr ? 2 : 0);
}

void ListMenu::draw(Desktop& desktop) { list.draw(desktop); }

KeyResult ListMenu::handle_key(Key key) {
    if (std::optional<KeyResult> result = handle_list_key(list, key, chosen))
        return *result;
    // Extended keys have code 0 and drop out here together with control characters, the blank and
    // codes from 127 up.
    if (key.code <= ' ' || key.code >= 127)
        return KeyResult::go_on;
    char letter = static_cast<char>(key.code);
    if (letters == LetterKey::moves_to_next) {
        int index = list.find_letter(letter, false);
        if (index >= 0)
            list.select(index);
        return KeyResult::go_on;
    }
    // A unique match is highlighted and chosen at once; with several, the highlight only steps and
    // the list stays open.
    LetterMatch match = match_letter(list.items, list.selected, letter);
    if (match.index >= 0)
        list.select(match.index);
    if (match.unique) {
        chosen = match.index + 1;
        return KeyResult::done;
    }
    return KeyResult::go_on;
}

WindowSpec ListMenu::window_spec(int number, Attr screen_attr, Attr frame_attr, const std::string& title) const {
    return WindowSpec{number, screen_attr, frame_attr, title, window.row, window.column, window.height, window.width};
}

Rect keep_on_screen(Rect wanted) {
    constexpr int usable_rows = screen_rows - 1;
    // The size is cut before the position is clamped, which keeps the upper bounds below from
    // going negative. A window too tall is cut to the usable rows and can then only start at row
    // 0.
    wanted.height = std::clamp(wanted.height, 1, usable_rows);
    wanted.width = std::clamp(wanted.width, 1, screen_columns);
    wanted.row = std::clamp(wanted.row, 0, usable_rows - wanted.height);
    wanted.column = std::clamp(wanted.column, 0, screen_columns - wanted.width);
    return wanted;
}

// Ten characters in the longest text give a width of 10 + 2 blanks + 2 frame columns = 14; 30
// items with max_rows 10 give a height of 12. An empty list still gets one row.
Rect list_window(Point corner, const std::string& title, const std::vector<std::string>& items, int max_rows) {
    std::size_t widest = title.size() + 2;
    for (const std::string& item : items)
        widest = std::max(widest, item.size() + 2);
    int rows = std::clamp(static_cast<int>(items.size()), 1, std::max(max_rows, 1));
    return keep_on_screen(Rect{corner.row, corner.column, rows + 2, static_cast<int>(widest) + 2});
}

}  // namespace platform
