#include "platform/pick_list.hpp"

#include "platform/cue_hint.hpp"

namespace platform {

PickList::PickList(const PickListRequest& r)
    : request(r), window(list_window(r.corner, r.title, r.items, screen_rows)) {
    list.items = r.items;
    list.rows = window.height - (r.frame_attr ? 2 : 0);
}

void PickList::draw(Desktop& desktop) { list.draw(desktop); }

KeyResult PickList::handle_key(Key key) {
    if (is_char(key, code::esc))
        return KeyResult::done;
    if (is_char(key, code::enter) || is_extended(key, scan::f10)) {
        chosen = list.selected + 1;
        return KeyResult::done;
    }
    if (list.handle_move(key))
        return KeyResult::go_on;
    if (key.code > ' ' && key.code < 127) {
        int index = list.find_letter(static_cast<char>(key.code), true);
        if (index >= 0) {
            list.select(index);
            chosen = index + 1;
            return KeyResult::done;
        }
    }
    return KeyResult::go_on;
}

std::optional<int> pick_list(Desktop& desktop, const PickListRequest& request) {
    if (request.items.empty())
        return std::nullopt;
    PickList state(request);
    int caller = desktop.windows().current_number();
    {
        std::optional<CueHint> hint;  // a caller's cue line names the keys already
        if (!desktop.windows().exists(cue_line_window))
            hint.emplace(desktop, request.screen_attr, desktop.key_hint(KeyHint::pick_list));
        WindowGuard guard(desktop, WindowSpec{pick_list_window, request.screen_attr, request.frame_attr, request.title,
                                              state.window.row, state.window.column, state.window.height,
                                              state.window.width});
        run_component(desktop, state, CursorMode::hidden);
    }
    desktop.windows().select(caller);
    return state.chosen;
}

}  // namespace platform
