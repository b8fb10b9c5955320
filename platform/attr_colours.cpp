/*
 * Turns a PC attribute byte into a colour pair and text flags for the terminal at hand.
 * choose_palette takes the richest palette that the terminal's colours and pairs can hold, and
 * style_for then splits the byte and fills a CellStyle from the lookup tables. The pair formulas
 * in style_for and the maxima in pairs_needed depend on each other and have to change together.
 */
#include "platform/attr_colours.hpp"

#include <array>

namespace platform {

namespace {

constexpr std::array<int, 16> vga256 = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};

// Luminance of the VGA colours (0.299 R + 0.587 G + 0.114 B, times 1000).
constexpr std::array<int, 16> vga_luminance = {0,     19380,  99790,  119170, 50830,  70210,  100725, 170000,
                                               85000, 104380, 184790, 204170, 135830, 155210, 235620, 255000};

}  // namespace

int ansi_colour(int pc_colour) { return ansi[static_cast<std::size_t>(pc_colour & 7)]; }

int vga256_colour(int pc_colour) { return vga256[static_cast<std::size_t>(pc_colour & 15)]; }

int pairs_needed(Palette palette) {
    switch (palette) {
    case Palette::vga256:
    case Palette::ansi16: return 1 + 7 * 16 + 15;
    case Palette::ansi8: return 63;
    case Palette::mono: return 0;
    }
    return 0;
}

Palette choose_palette(bool has_colors, int colors, int color_pairs, bool no_color) {
    if (no_color || !has_colors)
        return Palette::mono;
    // Pair numbers start at 0, so the highest one used must be below color_pairs. With 256 colours
    // but 64 pairs, 128 rules out the first two palettes, while 63 still lets ansi8 in.
    if (colors >= 256 && color_pairs > pairs_needed(Palette::vga256))
        return Palette::vga256;
    if (colors >= 16 && color_pairs > pairs_needed(Palette::ansi16))
        return Palette::ansi16;
    if (colors >= 8 && color_pairs > pairs_needed(Palette::ansi8))
        return Palette::ansi8;
    return Palette::mono;
}

CellStyle style_for(Attr attr, Palette palette) {
    int fg = attr & 15;
    int bg = (attr >> 4) & 7;
    CellStyle style;
    style.blink = (attr & 128) != 0;
    switch (palette) {
    case Palette::vga256:
        style.pair = 1 + bg * 16 + fg;
        style.foreground = vga256_colour(fg);
        style.background = vga256_colour(bg);
        break;
    case Palette::ansi16:
        style.pair = 1 + bg * 16 + fg;
        style.foreground = ansi_colour(fg) + (fg >= 8 ? 8 : 0);
        style.background = ansi_colour(bg);
        break;
    case Palette::ansi8:
        style.foreground = ansi_colour(fg);
        style.background = ansi_colour(bg);
        style.bold = fg >= 8;
        // Attribute 0x1e has fg 14 and bg 1, which map to 3 and 4: bold, pair 4 * 8 + 7 - 3 = 36.
        style.pair = style.background * 8 + 7 - style.foreground;
        break;
    case Palette::mono:
        style.bold = fg >= 8;
        // Attribute 0x70 compares 170000 with 0 and is reversed; 0x07 is not.
        style.reverse = vga_luminance[static_cast<std::size_t>(bg)] > vga_luminance[static_cast<std::size_t>(fg)];
        style.blank = fg == bg;
        break;
    }
    return style;
}

}  // namespace platform
