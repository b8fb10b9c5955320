#pragma once
// The attribute the components use to highlight a cell (the chosen list
// item, a marked block, a selected input line): foreground and background
// swapped, blink dropped.

#include "platform/screen.hpp"

namespace platform {

constexpr Attr highlight_attr(Attr attr) {
    return static_cast<Attr>(((attr & 0x0f) << 4 | (attr & 0x70) >> 4) & 0x7f);
}

}  // namespace platform
