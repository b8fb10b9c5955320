#pragma once
// A scrolling list of one-line items with a highlighted one, drawn into the
// current window's interior: the part the pick list, the long list and the
// file dialog's list of names share.
//
// Keys it takes: Up, Down, PgUp, PgDn, Home, End (Ctrl+Home, Ctrl+End).

#include <optional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/cue_hint.hpp"

namespace platform {

struct ListView {
    std::vector<std::string> items;
    int selected = 0;  // 0-based
    int top = 0;       // first item shown
    int rows = 1;      // items visible at once

    // Applies a moving key; false for any other key.
    bool handle_move(Key key);
    void select(int index);
    // The first item after the highlight (wrapping round) whose first
    // character is the letter, ASCII case ignored; -1 when none.
    int find_letter(char letter, bool from_start) const;
    // Draws the visible items, each after one blank, the highlighted one in
    // the highlight attribute.
    void draw(Desktop& desktop) const;
};

// A typed letter in a list chosen by first letters: when one item begins
// with it, that item (unique); when several do, the next of them after
// `selected`, wrapping round, to be highlighted only, so that pressing the
// letter again reaches each of them. Index -1 when none does. ASCII case
// and leading blanks are ignored.
struct LetterMatch {
    int index = -1;
    bool unique = false;
};
LetterMatch match_letter(const std::vector<std::string>& items, int selected, char letter);

// A window's top-left corner moved so that the whole window lies on rows 0
// to 23 (the cue line keeps the bottom row) and columns 0 to 79; a size too
// big for that is cut to it.
Rect keep_on_screen(Rect wanted);

// The window size a list needs: its items (up to max_rows of them) one per
// row, the longest item or the title with a blank on either side, a frame.
Rect list_window(Point corner, const std::string& title, const std::vector<std::string>& items, int max_rows);

// The keys every list takes alike: Esc chooses nothing, Enter or F10 chooses
// the highlighted item (its 1-based position into `chosen`), and the moving
// keys move. nullopt for any other key, which is the list's own to handle.
std::optional<KeyResult> handle_list_key(ListView& list, Key key, std::optional<int>& chosen);

// What a typed letter does in a framed list.
enum class LetterKey : unsigned char {
    chooses_unique,  // chooses the one item that begins with it, else steps (match_letter; the pick list)
    moves_to_next,  // moves the highlight to the next such item (the long list)
};

// The frame the pick list and the long list share: the window the list
// takes, the list in its interior, the keys and the choice.
struct ListMenu {
    ListMenu(Rect window, const std::vector<std::string>& items, Attr frame_attr, LetterKey letters);

    void draw(Desktop& desktop);
    KeyResult handle_key(Key key);
    // The window of `number` at `window`, with its colours and title.
    WindowSpec window_spec(int number, Attr screen_attr, Attr frame_attr, const std::string& title) const;

    Rect window;
    ListView list;
    LetterKey letters;
    std::optional<int> chosen;  // 1-based
};

// The blocking part of a list component: its window made from `spec`, and the
// key-hint text (unless empty) on the cue line, while the keys run; both are
// removed and the caller's window is current again before it returns.
template <class List>
void run_list(Desktop& desktop, List& list, const WindowSpec& spec, const std::string& hint) {
    int caller = desktop.windows().current_number();
    {
        CueHint cue(desktop, spec.screen_attr, hint);
        WindowGuard guard(desktop, spec);
        run_component(desktop, list, CursorMode::hidden);
    }
    desktop.windows().select(caller);
}

}  // namespace platform
