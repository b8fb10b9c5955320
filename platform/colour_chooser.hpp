#pragma once
// The colour chooser: changes the frame or the interior attribute of the
// current window interactively. A palette window (number 81) shows the 16
// foreground colours across and the 8 background colours down, each cell an
// 'x' in its colours, the chosen one a '*' under the cursor. Left and Right change the foreground, Up and
// Down the background (Home, End, PgUp, PgDn go to the ends), and the window
// shows each choice at once. Enter or F10 keeps the choice, Esc brings the
// old colour back. The palette sits beside the window where there is room.
//
// A frame attribute of 0 means "no frame", so the frame chooser passes over
// black on black; a window without a frame has no frame colour to choose.

#include "platform/component.hpp"

namespace platform {

constexpr int colour_chooser_window = 81;

enum class ColourPart { frame, interior };

struct ColourChooser {
    ColourChooser(ColourPart part, int target_window, Attr old);

    void draw(Desktop& desktop);
    KeyResult handle_key(Key key);

    ColourPart part;
    int target_window;
    Attr old;
    Attr chosen;          // blink is not offered: 0 .. 127
    bool accepted = false;

private:
    void step(int foreground, int background);
};

// Where the palette goes for a window: left of it, right of it, below,
// above, or else at the top-left corner of the screen.
Rect palette_place(Rect window);

// Runs the chooser on the current window; its attribute as it is afterwards
// (also readable from the window itself).
Attr choose_colour(Desktop& desktop, ColourPart part);

}  // namespace platform
