#pragma once
// The pop-up pick list: a framed window of items (window number 81) with the
// first one highlighted. Up and Down (PgUp, PgDn, Home, End) move the
// highlight; Enter or F10 chooses it; a typed letter chooses the item that
// begins with it, or, when several do, highlights the next of them (see
// match_letter); F1 shows the help file; Esc chooses nothing. The window is
// kept on the screen and removed before the call returns. The list's
// key-hint text shows on the cue line while it runs.

#include <optional>
#include <string>
#include <vector>

#include "platform/list_view.hpp"
#include "platform/settings.hpp"

namespace platform {

constexpr int pick_list_window = 81;

struct PickListRequest {
    std::string title;
    std::vector<std::string> items;
    Attr screen_attr = attr_normal;
    Attr frame_attr = attr_normal;
    Point corner;  // wanted top-left corner of the window
    int start = 0;  // the item highlighted first, 0-based
    KeyHint hint = KeyHint::pick_list;  // the key-hint text shown on the cue line
};

struct PickList : ListMenu {
    explicit PickList(const PickListRequest& request);

    PickListRequest request;
};

// The 1-based position of the chosen item; nullopt on Esc (or with no items).
std::optional<int> pick_list(Desktop& desktop, const PickListRequest& request);

}  // namespace platform
