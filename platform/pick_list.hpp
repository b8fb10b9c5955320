#pragma once
// The pop-up pick list: a framed window of items (window number 81) with the
// first one highlighted. Up and Down (PgUp, PgDn, Home, End) move the
// highlight; Enter or F10 chooses it; a typed letter chooses the first item
// that begins with it; Esc chooses nothing. The window is kept on the screen
// and removed before the call returns. Where no cue line is up, the list's
// key-hint text shows there.

#include <optional>
#include <string>
#include <vector>

#include "platform/list_view.hpp"

namespace platform {

constexpr int pick_list_window = 81;

using PickListRequest = ListRequest;

struct PickList : ListMenu {
    explicit PickList(const PickListRequest& request);

    PickListRequest request;
};

// The 1-based position of the chosen item; nullopt on Esc (or with no items).
std::optional<int> pick_list(Desktop& desktop, const PickListRequest& request);

}  // namespace platform
