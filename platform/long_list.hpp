#pragma once
// The long-list menu: a titled, framed, scrolling list (window number 81) at a
// given corner showing at most a given number of items at once, the first
// one highlighted. Up, Down, PgUp, PgDn, Home and End move the highlight (the
// list scrolls); a typed letter moves it to the next item that begins with
// that letter; Enter or F10 chooses; Esc chooses nothing. Its key-hint text
// shows on the cue line. The window is removed before the call returns.

#include <optional>
#include <string>
#include <vector>

#include "platform/list_view.hpp"
#include "platform/settings.hpp"

namespace platform {

constexpr int long_list_window = 81;

struct LongListRequest {
    std::string title;
    std::vector<std::string> items;
    Attr screen_attr = attr_normal;
    Attr frame_attr = attr_normal;
    Point corner;
    int max_rows = 10;  // items visible at once
    int window_number = long_list_window;
    std::optional<Rect> geometry;  // a fixed window instead of one sized to the items
    KeyHint hint = KeyHint::long_list;  // the key-hint text shown on the cue line
};

struct LongList : ListMenu {
    explicit LongList(const LongListRequest& request);

    LongListRequest request;
};

// The 1-based position of the chosen item; nullopt on Esc (or with no items).
std::optional<int> long_list(Desktop& desktop, const LongListRequest& request);

}  // namespace platform
