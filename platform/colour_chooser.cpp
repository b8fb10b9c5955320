/*
 * Lets the user pick an attribute from a grid while the target window previews it. choose_colour
 * notes the target's number and colours, opens the palette where palette_place puts it, and leaves
 * the key loop to run_component. Keys change only the chooser's state; draw carries the choice to
 * the target and repaints the grid. After the loop the accepted or the old attribute is applied to
 * the target.
 */
#include "platform/colour_chooser.hpp"

#include "platform/cue_hint.hpp"

namespace platform {

namespace {

// Eight backgrounds by sixteen foregrounds, plus a frame line on each side.
constexpr int palette_height = 8 + 2;
constexpr int palette_width = 16 + 2;

// The remainder of a negative value is negative in C++, so count is added before the second
// remainder: wrap(-1, 16) gives 15.
int wrap(int value, int count) { return ((value % count) + count) % count; }

void apply(WindowStack& windows, ColourPart part, Attr attr) {
    if (part == ColourPart::frame)
        windows.set_frame_attr(attr);
    else
        windows.set_screen_attr(attr);
}

}  // namespace

// The mask drops the blink bit from chosen, while old keeps it for Esc to bring back.
ColourChooser::ColourChooser(ColourPart t, int window, Attr old_attr)
    : part(t), target_window(window), old(old_attr), chosen(static_cast<Attr>(old_attr & 0x7f)) {
    if (part == ColourPart::frame && chosen == 0)
        chosen = 1;
}

Rect palette_place(Rect w) {
    const int usable_rows = screen_rows - 1;
    int row = std::max(std::min(w.row, usable_rows - palette_height), 0);
    int column = std::max(std::min(w.column, screen_columns - palette_width), 0);
    // The first place that fits wins: a window at column 20 gets the palette at column 2, so that
    // the two touch without overlapping.
    if (w.column >= palette_width)
        return Rect{row, w.column - palette_width, palette_height, palette_width};
    if (w.column + w.width + palette_width <= screen_columns)
        return Rect{row, w.column + w.width, palette_height, palette_width};
    if (w.row + w.height + palette_height <= usable_rows)
        return Rect{w.row + w.height, column, palette_height, palette_width};
    if (w.row >= palette_height)
        return Rect{w.row - palette_height, column, palette_height, palette_width};
    return Rect{0, 0, palette_height, palette_width};
}

// Moves the choice by the given steps, wrapping round; the frame chooser
// steps once more past attribute 0.
void ColourChooser::step(int foreground, int background) {
    int fg = chosen & 0x0f, bg = (chosen >> 4) & 0x07;
    for (int tries = 0; tries < 2; ++tries) {
        fg = wrap(fg + foreground, 16);
        bg = wrap(bg + background, 8);
        chosen = static_cast<Attr>(bg << 4 | fg);
        // In the frame chooser, Left from attribute 1 lands on 0, so the same step is repeated and
        // ends on 15.
        if (!(part == ColourPart::frame && chosen == 0))
            return;
        if (foreground == 0 && background == 0)
            foreground = 1;
    }
}

KeyResult ColourChooser::handle_key(Key key) {
    if (is_char(key, code::enter) || is_extended(key, scan::f10)) {
        accepted = true;
        return KeyResult::done;
    }
    // accepted stays false here, which makes choose_colour put the old attribute back.
    if (is_char(key, code::esc))
        return KeyResult::done;
    if (!key.extended())
        return KeyResult::go_on;
    // The keys that jump are turned into distances for step: with foreground 3, End moves by 12 to
    // reach 15.
    int fg = chosen & 0x0f, bg = (chosen >> 4) & 0x07;
    switch (key.scan) {
    case scan::left: step(-1, 0); break;
    case scan::right: step(1, 0); break;
    case scan::up: step(0, -1); break;
    case scan::down: step(0, 1); break;
    case scan::home: step(-fg, 0); break;
    case scan::end: step(15 - fg, 0); break;
    case scan::pgup: step(0, -bg); break;
    case scan::pgdn: step(0, 7 - bg); break;
    default: break;
    }
    return KeyResult::go_on;
}

void ColourChooser::draw(Desktop& desktop) {
    WindowStack& windows = desktop.windows();
    // The target is painted first because the palette must be the current window afterwards: the
    // cells, and the cursor that run_component shows, belong to it.
    if (windows.select(target_window))
        apply(windows, part, chosen);
    windows.select(colour_chooser_window);
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            Attr attr = static_cast<Attr>(bg << 4 | fg);
            windows.write_run({bg, fg}, 1, attr == chosen ? "*" : "x");
            windows.set_attr_at({bg, fg}, attr);
        }
    }
    windows.set_cursor({(chosen >> 4) & 0x07, chosen & 0x0f});
}

Attr choose_colour(Desktop& desktop, ColourPart part) {
    WindowStack& windows = desktop.windows();
    const Window* window = windows.current();
    if (!window)
        return 0;
    int number = window->number();
    Attr old = part == ColourPart::frame ? window->frame_attr() : window->screen_attr();
    if (part == ColourPart::frame && !window->framed())
        return old;
    Rect place = palette_place(window->outer());
    Attr screen = window->screen_attr();
    Attr frame = window->framed() ? window->frame_attr() : attr_normal;
    window = nullptr;  // making windows below may move it
    ColourChooser chooser(part, number, old);
    {
        CueHint hint(desktop, screen, desktop.key_hint(KeyHint::colour_chooser));
        WindowGuard guard(desktop, WindowSpec{colour_chooser_window, screen, frame, "", place.row, place.column,
                                              place.height, place.width});
        run_component(desktop, chooser, CursorMode::window);
    }
    // The palette window is gone by now, and apply works on the current window, so the target has
    // to be selected again first.
    windows.select(number);
    Attr result = chooser.accepted ? chooser.chosen : old;
    apply(windows, part, result);
    const Window* after = windows.current();
    return part == ColourPart::frame ? after->frame_attr() : after->screen_attr();
}

}  // namespace platform
