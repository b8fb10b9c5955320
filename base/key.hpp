#pragma once
// A key as the PC keyboard delivers it, and a cursor position in a window:
// the platform produces them, the language core's console passes them on.

#include <cstdint>

namespace base {

// A character code 1..255, or code 0 with the scan code of an extended key
// (F1 = 59, Up = 72, ...).
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool extended() const { return code == 0; }
    friend bool operator==(const Key&, const Key&) = default;
};

// Row and column inside the current window, both from 0.
struct CursorPos {
    int row = 0;
    int column = 0;
};

}  // namespace base
