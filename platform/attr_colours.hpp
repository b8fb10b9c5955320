#pragma once
// How a PC attribute byte becomes terminal colours. The model keeps the byte
// unchanged; only the renderer interprets it: foreground = bits 0-3,
// background = bits 4-6, blink = bit 7 (shown as blink, nothing else).
//
//   vga256: the nearest xterm-256 entries to the VGA palette (never 0-15,
//           which themes redefine), pair 1 + bg * 16 + fg;
//   ansi16: the eight ANSI colours, +8 for a bright foreground, same pairs;
//   ansi8:  ANSI colours, bold for a bright foreground, pair
//           bg * 8 + 7 - fg (pair 0 is white on black);
//   mono:   reverse when the background is lighter than the foreground,
//           bold for a bright foreground, a blank when both are equal.

#include <cstdint>

#include "platform/screen.hpp"

namespace platform {

enum class Palette { vga256, ansi16, ansi8, mono };

// The palette for what the terminal offers; mono also when NO_COLOR is set
// (no_color) or there are too few colour pairs.
Palette choose_palette(bool has_colors, int colors, int color_pairs, bool no_color);

struct CellStyle {
    int pair = 0;
    int foreground = -1;  // terminal colour numbers of the pair (-1 in mono)
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool blank = false;  // show a blank instead of the character
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle style_for(Attr attr, Palette palette);

// ANSI colour number of a PC colour 0-7 (red and blue swapped).
int ansi_colour(int pc_colour);
// The xterm-256 entry of a PC colour 0-15.
int vga256_colour(int pc_colour);

// The highest pair number a palette uses.
int pairs_needed(Palette palette);

}  // namespace platform
