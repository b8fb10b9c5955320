#include "platform/long_list.hpp"

namespace platform {

LongList::LongList(const LongListRequest& r)
    : request(r),
      window(r.geometry ? keep_on_screen(*r.geometry) : list_window(r.corner, r.title, r.items, r.max_rows)) {
    list.items = r.items;
    list.rows = window.height - (r.frame_attr ? 2 : 0);
}

void LongList::draw(Desktop& desktop) { list.draw(desktop); }

KeyResult LongList::handle_key(Key key) {
    if (std::optional<KeyResult> result = handle_list_key(list, key, chosen))
        return *result;
    if (key.code > ' ' && key.code < 127) {
        int index = list.find_letter(static_cast<char>(key.code), false);
        if (index >= 0)
            list.select(index);
    }
    return KeyResult::go_on;
}

std::optional<int> long_list(Desktop& desktop, const LongListRequest& request) {
    if (request.items.empty())
        return std::nullopt;
    LongList state(request);
    run_list(desktop, state,
             WindowSpec{request.window_number, request.screen_attr, request.frame_attr, request.title, state.window.row,
                        state.window.column, state.window.height, state.window.width},
             desktop.key_hint(request.hint));
    return state.chosen;
}

}  // namespace platform
