#pragma once
// The help viewer: a framed window (number 81) showing a text to read, with
// Up, Down, PgUp, PgDn, Home, End (Ctrl+Home, Ctrl+End) to scroll and Left,
// Right to scroll long lines sideways, no farther than the end of the longest
// line reaching the right edge; Esc, Enter, F1 or F10 closes it.
// Tabs in the text reach the next multiple of 8; other bytes show as their
// glyphs.

#include <optional>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace platform {

constexpr int help_window = 81;
constexpr std::string_view help_file_name = "vrk-hlp.txt";

struct TextViewRequest {
    std::string title;
    std::string text;
    Attr screen_attr = attr_normal;
    Attr frame_attr = attr_normal;
    Rect geometry{0, 0, 24, 80};
};

struct TextView {
    explicit TextView(const TextViewRequest& request);

    void draw(Desktop& desktop);
    KeyResult handle_key(Key key);

    std::vector<std::string> lines;  // tabs expanded
    int top = 0;
    int left = 0;
    int rows = 1;      // of the window's interior
    int columns = 1;
    int last_left = 0;  // the longest line's end at the right edge
};

void show_text(Desktop& desktop, const TextViewRequest& request);

// The help file: next to the running binary first, then in the current
// directory; nullopt when it is in neither.
std::optional<std::string> find_help_file(const std::string& name);

// Shows the help file in the full-width window; a missing file shows a line
// that says so.
void show_help_file(Desktop& desktop, const std::string& name, Attr screen_attr, Attr frame_attr);

}  // namespace platform
