#include "platform/pick_list.hpp"

#include "platform/help_viewer.hpp"

namespace platform {

PickList::PickList(const PickListRequest& r)
    : request(r), window(list_window(r.corner, r.title, r.items, screen_rows)) {
    list.items = r.items;
    list.rows = window.height - (r.frame_attr ? 2 : 0);
}

void PickList::draw(Desktop& desktop) { list.draw(desktop); }

KeyResult PickList::handle_key(Key key) {
    if (std::optional<KeyResult> result = handle_list_key(list, key, chosen))
        return *result;
    if (key.code > ' ' && key.code < 127) {
        LetterMatch match = match_letter(list.items, list.selected, static_cast<char>(key.code));
        if (match.index >= 0)
            list.select(match.index);
        if (match.unique) {
            chosen = match.index + 1;
            return KeyResult::done;
        }
    }
    return KeyResult::go_on;
}

std::optional<int> pick_list(Desktop& desktop, const PickListRequest& request) {
    if (request.items.empty())
        return std::nullopt;
    PickList state(request);
    state.list.select(request.start);
    WindowSpec spec{pick_list_window, request.screen_attr, request.frame_attr, request.title, state.window.row,
                    state.window.column, state.window.height, state.window.width};
    WindowStack& windows = desktop.windows();
    int caller = windows.current_number();
    {
        CueHint cue(desktop, request.screen_attr, desktop.key_hint(request.hint));
        WindowGuard guard(desktop, spec);
        state.draw(desktop);
        for (;;) {
            Key key = desktop.read_key(CursorMode::hidden);
            if (is_extended(key, scan::f1)) {  // the help file: the language reference
                show_help_file(desktop, std::string(help_file_name), request.screen_attr, request.frame_attr);
                windows.select(pick_list_window);
            } else if (state.handle_key(key) == KeyResult::done) {
                break;
            }
            state.draw(desktop);
        }
    }
    windows.select(caller);
    return state.chosen;
}

}  // namespace platform
