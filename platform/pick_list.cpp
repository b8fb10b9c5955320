#include "platform/pick_list.hpp"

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
    // A caller's cue line names the keys already.
    std::string hint = desktop.windows().exists(cue_line_window) ? "" : desktop.key_hint(KeyHint::pick_list);
    run_list(desktop, state,
             WindowSpec{pick_list_window, request.screen_attr, request.frame_attr, request.title, state.window.row,
                        state.window.column, state.window.height, state.window.width},
             hint);
    return state.chosen;
}

}  // namespace platform
