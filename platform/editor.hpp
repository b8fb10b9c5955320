#pragma once
// The full-screen text editor. It runs in the caller's current window (F5
// zooms it to the full screen above the cue line) on a byte string with '\n'
// line breaks, and hands back the edited text with status 0 (accepted with
// F10) or 1 (left with Esc).
//
// Keys (the help file "vrk-hlp.txt" lists them too):
//   Left Right Up Down       move                Home End      line start, end
//   PgUp PgDn                one screen          Ctrl+Left Ctrl+Right   word
//   Ctrl+Home Ctrl+PgUp      start of the text   Ctrl+End Ctrl+PgDn   end of it
//   Ins        insert / overwrite                Enter   split, keeping the indentation
//   Backspace Del   delete (joining lines)       Tab     blanks to the next tab stop
//   Ctrl+Y     delete the line                   Ctrl+Z, Alt+U   undo (again for more)
//   Ctrl+F, Alt+F   find (ASCII case ignored)    Ctrl+L, Alt+N   find again
//   F3         block start, then block end       F4      hide the block
//   Alt+C      copy the block to the cursor      Ctrl+X, Alt+M   move it there
//   Ctrl+D, Alt+D   delete the block
//   Ctrl+K B / K / C / V / Y / H   the same block commands, WordStar style
//   F1 help    F5 zoom (again: back)    F7 insert a file    F8 edit in $VISUAL / $EDITOR / vi
//   F6         token colours off / on (where the caller gives a classifier)
//   F10 accept (status 0)                        Esc leave (status 1)
// Ctrl+C is the user break, never a key of the editor; where a terminal
// delivers it as a key anyway it copies the block.
// In view-only mode every key that would change the text is refused with a
// notice on the message line; moving, finding, marking, help and zoom work.
// A paste (the terminal's bracketed paste, or keys arriving in one burst) is
// inserted as it stands, without auto-indent.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/component.hpp"
#include "platform/editor_buffer.hpp"
#include "platform/editor_view.hpp"
#include "platform/help_viewer.hpp"

namespace platform {

constexpr int editor_zoom_window = 82;
constexpr int editor_prompt_window = 81;

struct EditorRequest {
    std::string text;
    std::string mode_text;         // first header text ("EDIT", "*EDIT", "DISPLAY")
    std::string file_text;         // second header text: the file name, or ""
    std::string message;           // the message line, or ""
    std::string further_message;   // a further message on its own row, or ""
    std::int64_t cursor = 0;       // initial cursor offset (clamped to the text)
    bool editable = true;          // off: view only
    std::string help_file = std::string(help_file_name);  // shown on F1
    std::string insert_extension = "SAY";                 // default extension of F7's dialog
    const LineClassifier* classifier = nullptr;           // colours the tokens; none: one colour
};

// How the editor was left; the numbers are the status the shell passes on.
enum class EditorStatus : std::uint8_t {
    accepted = 0,  // F10
    left = 1,      // Esc
};

struct EditorResult {
    std::string text;
    EditorStatus status = EditorStatus::left;
};

// How the editor starts: tab stops, auto-indent, insert or overwrite.
struct EditorOptions {
    int tab_width = default_tab_width;
    bool auto_indent = true;
    bool insert_mode = true;
    bool colours = true;  // token colours, where there is a classifier
};

// What a key asks of the blocking loop, which owns the desktop.
enum class EditorAction { none, help, find, insert_file, external_edit, zoom };

struct Editor {
    Editor(const EditorRequest& request, const EditorOptions& options);

    void draw(Desktop& desktop);
    KeyResult handle_key(Key key);

    // Results of the loop's dialogs.
    void find(const std::string& needle);
    void insert_file(const std::string& path);
    void take_external(std::optional<std::string> text, const std::string& notice);
    // A block is being marked: its start is set and its end is not, or
    // Ctrl+K waits for its letter.
    bool marking() const;

    EditorRequest request;
    TextBuffer buffer;
    EditorView view;
    std::string notice;          // shown instead of the message line until the next key
    EditorAction action = EditorAction::none;
    bool block_prefix = false;   // Ctrl+K was the last key
    bool zoomed = false;
    // A paste: between the terminal's paste marks, or a key that came in one
    // burst with the keys after it. Enter then breaks the line without
    // auto-indent (the pasted text brings its own) and Tab is a tab byte.
    bool pasting = false;
    bool in_burst = false;
    bool more_waiting = false;  // a key was waiting behind the last one read
    int page_rows = 20;          // text rows of the last draw
    std::optional<EditorStatus> status;  // set when done

private:
    KeyResult block_command(Key key);
    void alt_command(char letter);
    void copy_block();
    void move_block();
    void delete_block();
    void undo();
    bool refused();
    void find_again();
};

// Runs the editor in the current window. nullopt when it cannot run there
// (no current window, or one too small to hold the header, the message line
// and a line of text).
std::optional<EditorResult> run_editor(Desktop& desktop, const EditorRequest& request);

}  // namespace platform
