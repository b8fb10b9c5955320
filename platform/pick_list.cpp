#include "platform/pick_list.hpp"

namespace platform {

PickList::PickList(const PickListRequest& r)
    : ListMenu(list_window(r.corner, r.title, r.items, screen_rows), r.items, r.frame_attr, LetterKey::chooses_first),
      request(r) {}

std::optional<int> pick_list(Desktop& desktop, const PickListRequest& request) {
    if (request.items.empty())
        return std::nullopt;
    PickList state(request);
    // A caller's cue line names the keys already.
    std::string hint = desktop.windows().exists(cue_line_window) ? "" : desktop.key_hint(KeyHint::pick_list);
    run_list(desktop, state,
             state.window_spec(pick_list_window, request.screen_attr, request.frame_attr, request.title), hint);
    return state.chosen;
}

}  // namespace platform
