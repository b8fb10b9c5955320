#pragma once
// One-line input field inside the current window: the file-name dialog, the
// editor's find prompt and its insert-file prompt use it.
//
// Keys: printable characters are inserted at the cursor (the first one typed
// replaces the given text, which is shown highlighted until then); Left, Right,
// Home, End move; Backspace and Del delete; Ctrl+Y empties the line; Enter
// accepts; Esc cancels. A line longer than the field scrolls sideways.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/component.hpp"

namespace platform {

struct LineInputRequest {
    Point at;                        // the field's first cell, in the current window
    int width = 40;                  // cells of the field
    std::string text;                // the line it starts with
    std::size_t max_length = 255;    // bytes the line may hold
    bool replace_on_type = true;     // the first printable key replaces the given text
};

struct LineInput {
    explicit LineInput(const LineInputRequest& request);

    void draw(Desktop& desktop);
    KeyResult handle_key(Key key);

    LineInputRequest request;
    std::string text;
    std::size_t cursor = 0;
    std::size_t left = 0;    // first byte shown
    bool fresh = true;       // the given text is untouched yet
    bool accepted = false;   // Enter (otherwise Esc) ended it
};

// Runs the field in the current window; the line on Enter, nullopt on Esc.
std::optional<std::string> read_line_input(Desktop& desktop, const LineInputRequest& request);

}  // namespace platform
