/*
 * Runs a list as a blocking call: the request becomes a window fitted to its items, and keys go to
 * the list until one of them ends it. The hint and the window belong to an inner scope, so both
 * are gone before the caller's window is selected again.
 */
#include "platform/pick_list.hpp"

#include "platform/help_viewer.hpp"

namespace platform {

PickList::PickList(const PickListRequest& r)
    : ListMenu(list_window(r.corner, r.title, r.items, screen_rows), r.items, r.frame_attr, LetterKey::chooses_unique),
      request(r) {}

std::optional<int> pick_list(Desktop& desktop, const PickListRequest& request) {
    if (request.items.empty())
        return std::nullopt;
    PickList state(request);
    state.list.select(request.start);
    WindowSpec spec = state.window_spec(pick_list_window, request.screen_attr, request.frame_attr, request.title);
    WindowStack& windows = desktop.windows();
    // Read before the list's window exists, so it names the window the caller was using.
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
    // Still empty when the list ended without a choice.
    return state.chosen;
}

}  // namespace platform
