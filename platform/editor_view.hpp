#pragma once
// How the editor looks inside its window: the top row holds the two header
// texts (mode and file name), the line:column indicator and the insert or
// overwrite state; the next row is the message line (a passing notice takes
// its place until the next key); a further message, when there is one, has a
// row of its own; the text fills the rest. Long lines scroll sideways, the
// marked block is highlighted, tabs reach the next tab stop and every other
// byte shows as its glyph. Given a classifier, the text's tokens show in the
// colours of their classes (platform/text_colours.hpp), unless switched off.

#include <cstddef>
#include <string>

#include "platform/desktop.hpp"
#include "platform/editor_buffer.hpp"
#include "platform/text_classes.hpp"

namespace platform {

struct EditorTexts {
    std::string mode;      // "EDIT", "*EDIT", "DISPLAY"
    std::string file;      // the file name, or ""
    std::string message;   // the message line
    std::string further;   // a further message, or ""
    std::string notice;    // replaces the message line for one key, or ""
    bool editable = true;  // off: the header says "View only" instead of Insert/Overwrite
    bool modified = false; // the text differs from the one the editor was given
};

struct EditorColours {
    const LineClassifier* classifier = nullptr;
    bool on = true;
    LineStates states;

    bool shown() const { return classifier && on; }
};

struct EditorView {
    std::size_t top = 0;  // first line shown
    int left = 0;         // first column shown
    EditorColours colours;

    // The first row of the text and the number of text rows in a window
    // interior of the given height.
    static int text_row(const EditorTexts& texts) { return texts.further.empty() ? 2 : 3; }
    static int text_rows(const EditorTexts& texts, int height) { return std::max(height - text_row(texts), 1); }

    // Scrolls the least that shows the cursor in rows x columns; sideways
    // jumps go a quarter of the width further, so typing on does not scroll
    // at every key.
    void follow(const TextBuffer& buffer, int rows, int columns);
    // Draws into the current window and puts its cursor on the text cursor.
    void draw(Desktop& desktop, const TextBuffer& buffer, const EditorTexts& texts);
};

// The header row: " MODE  file" on the left, "Modified  Line l  Col c  Insert"
// on the right ("Modified" once the text was changed; "View only" for a text
// that cannot be changed, "Overwrite" in overwrite mode); the left part gives
// way when both do not fit.
std::string editor_header(const EditorTexts& texts, const TextBuffer& buffer, int width);

}  // namespace platform
