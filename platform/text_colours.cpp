#include "platform/text_colours.hpp"

#include <cstdlib>
#include <initializer_list>

#include "platform/highlight.hpp"

namespace platform {

namespace {

// Luminance of the sixteen PC colours (0.299 R + 0.587 G + 0.114 B, times 1000).
constexpr std::array<int, 16> luminance = {0,     19380,  99790,  119170, 50830,  70210,  100725, 170000,
                                           85000, 104380, 184790, 204170, 135830, 155210, 235620, 255000};
constexpr int least_contrast = 45000;

// The colours each class would like, best first: bright ones for dark
// backgrounds, dark ones for light backgrounds, so that one list serves both.
struct Wish {
    TextClass cls;
    std::initializer_list<int> colours;
};
const Wish wishes[] = {
    {TextClass::keyword, {14, 1, 15, 11}},
    {TextClass::comment, {8, 3, 2, 7}},
    {TextClass::string, {6, 2, 14, 10}},
    {TextClass::logo, {10, 2, 11, 3}},
    {TextClass::topic, {11, 3, 9, 1}},
    {TextClass::variable, {13, 5, 15, 12}},
    {TextClass::number, {12, 4, 13, 6}},
    {TextClass::character, {9, 5, 12, 4}},
    {TextClass::punct, {15, 8, 0, 7}},
};

struct Window {
    int fg;
    int bg;
    int high;  // bits 4-7 of the window's attribute

    Attr with(int colour) const { return static_cast<Attr>(high | colour); }

    bool readable(int colour) const {
        if ((colour & 7) == bg)
            return false;  // the background, or its bright form shown as bold
        int own = luminance[static_cast<std::size_t>(fg)] - luminance[static_cast<std::size_t>(bg)];
        int mine = luminance[static_cast<std::size_t>(colour)] - luminance[static_cast<std::size_t>(bg)];
        if (own != 0 && (own > 0) != (mine > 0))
            return false;  // the other side of the background: monochrome would flip it
        return std::abs(mine) >= least_contrast;
    }
};

}  // namespace

ClassAttrs class_attrs(Attr window_attr) {
    Window w{window_attr & 15, (window_attr >> 4) & 7, window_attr & 0xf0};
    ClassAttrs attrs;
    attrs.fill(window_attr);
    std::array<bool, 16> taken{};
    taken[static_cast<std::size_t>(w.fg)] = true;
    for (const Wish& wish : wishes) {
        int chosen = -1;
        for (int colour : wish.colours)
            if (!taken[static_cast<std::size_t>(colour)] && w.readable(colour)) {
                chosen = colour;
                break;
            }
        for (int colour = 15; chosen < 0 && colour >= 0; --colour)
            if (!taken[static_cast<std::size_t>(colour)] && w.readable(colour))
                chosen = colour;
        for (int colour : wish.colours)
            if (chosen < 0 && w.readable(colour))
                chosen = colour;  // shared with another class
        if (chosen < 0)
            continue;  // the window's own colour
        taken[static_cast<std::size_t>(chosen)] = true;
        attrs[static_cast<std::size_t>(wish.cls)] = w.with(chosen);
    }
    Attr fault = static_cast<Attr>((window_attr & 0x80) | 4 << 4 | 15);
    attrs[static_cast<std::size_t>(TextClass::fault)] = w.bg == 4 ? highlight_attr(window_attr) : fault;
    return attrs;
}

}  // namespace platform
