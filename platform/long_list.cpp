/*
 * Runs a ListMenu whose letters only move the highlight, and returns the chosen position.
 */
#include "platform/long_list.hpp"

namespace platform {

LongList::LongList(const LongListRequest& r)
    : ListMenu(r.geometry ? keep_on_screen(*r.geometry) : list_window(r.corner, r.title, r.items, r.max_rows), r.items,
               r.frame_attr, LetterKey::moves_to_next),
      request(r) {}

std::optional<int> long_list(Desktop& desktop, const LongListRequest& request) {
    // Enter in an empty list would still report position 1, so the list is not opened at all.
    if (request.items.empty())
        return std::nullopt;
    LongList state(request);
    run_list(desktop, state,
             state.window_spec(request.window_number, request.screen_attr, request.frame_attr, request.title),
             desktop.key_hint(request.hint));
    return state.chosen;
}

}  // namespace platform
