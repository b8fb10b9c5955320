/*
 * Runs a text editor in the current window as a blocking loop. edit_loop draws, reads a key and
 * gives it to handle_key, which works on the TextBuffer, sets a notice or leaves a wish in
 * `action`. run_action then opens the dialog or the external program, as handle_key has no desktop
 * to do it with, and the answers come back through find, insert_file and take_external. run_editor
 * owns the guards for cue hints and zoom and reads text and status once the loop ends. Keys that
 * would change the text ask refused() first.
 */
#include "platform/editor.hpp"

#include <algorithm>

#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "platform/cue_hint.hpp"
#include "platform/editor_external.hpp"
#include "platform/file_dialog.hpp"
#include "platform/file_problem.hpp"
#include "platform/line_input.hpp"
#include "platform/list_view.hpp"

namespace platform {

namespace {

// A Ctrl+letter key arrives as the letter's place in the alphabet: Ctrl+C is 3, Ctrl+Z is 26.
constexpr std::uint8_t ctrl_c = 3, ctrl_d = 4, ctrl_f = 6, ctrl_k = 11, ctrl_l = 12, ctrl_x = 24, ctrl_y = 25,
                        ctrl_z = 26;

const char* const view_only_notice = "View only: this text cannot be changed.";
const char* const insert_file_title = "Insert a file at the cursor";
const char* const zoom_in_notice = "Zoomed to the whole screen: F5 again goes back.";
const char* const zoom_out_notice = "Back to the window: F5 zooms.";
const char* const block_prefix_notice =
    "Ctrl+K:  B=block start  K=block end  C=copy  V=move  Y=delete  H=hide";

// The letter of a key typed after Ctrl+K: itself or its Ctrl form, in lower case.
char block_letter(Key key) {
    // 0 matches no block command, so an arrow or function key after Ctrl+K just ends the prefix.
    if (key.extended())
        return 0;
    // Ctrl+B arrives as 2 and gives 'a' + 2 - 1 = 'b', so Ctrl+K Ctrl+B works like Ctrl+K B.
    if (key.code >= 1 && key.code <= 26)
        return static_cast<char>('a' + key.code - 1);
    if (key.code >= 'A' && key.code <= 'Z')
        return static_cast<char>(key.code - 'A' + 'a');
    return static_cast<char>(key.code);
}

}  // namespace

// request keeps its own copy of the starting text, which no edit touches; draw and run_editor
// compare the buffer with it to tell whether anything changed.
Editor::Editor(const EditorRequest& r, const EditorOptions& settings)
    : request(r), buffer(r.text, settings.tab_width) {
    buffer.auto_indent = settings.auto_indent;
    buffer.set_overwrite(!settings.insert_mode);
    // The clamp is done on signed values, before the cast: a cursor of -5 becomes 0, where casting
    // first would make it a huge offset, and 500 in a text of 120 bytes becomes 120.
    buffer.set_cursor(static_cast<std::size_t>(std::clamp<std::int64_t>(r.cursor, 0, static_cast<std::int64_t>(r.text.size()))));
    view.colours.classifier = r.classifier;
    view.colours.on = settings.colours;
}

void Editor::draw(Desktop& desktop) {
    // The last value compares whole texts rather than keeping a flag, so undoing back to the
    // starting text counts as unchanged.
    EditorTexts texts{request.mode_text, request.file_text, request.message, request.further_message, notice,
                      request.editable, buffer.text() != request.text};
    // Measured anew at each draw from the current window, so PgUp and PgDn follow the size after a
    // zoom. Without a current window the last count stays.
    if (const Window* window = desktop.windows().current())
        page_rows = std::min(EditorView::text_rows(texts, window->rows()), window->rows());
    // The buffer reports the lowest changed offset, and the colour states hear of its line before
    // view.draw runs, so that colours are not drawn from states older than the text.
    if (std::optional<std::size_t> changed = buffer.take_first_change())
        view.colours.states.changed(buffer.line_of(*changed));
    view.draw(desktop, buffer, texts);
}

bool Editor::marking() const { return block_prefix || buffer.marking(); }

// Has a side effect: in view-only mode it also sets the notice. Ask it only once it is certain
// that the key would change the text, or harmless keys would raise the notice too.
bool Editor::refused() {
    if (request.editable)
        return false;
    notice = view_only_notice;
    return true;
}

void Editor::find(const std::string& needle) {
    // Returns before buffer.find, which would store the empty needle and so lose the last one for
    // "find again".
    if (needle.empty())
        return;
    if (!buffer.find(needle))
        notice = "\"" + needle + "\" not found.";
}

void Editor::find_again() {
    if (buffer.last_needle().empty()) {
        // With nothing searched for yet, this asks for the find prompt instead; run_action opens
        // it in the same turn of the loop.
        action = EditorAction::find;
        return;
    }
    if (!buffer.find_again())
        notice = "\"" + buffer.last_needle() + "\" not found.";
}

void Editor::insert_file(const std::string& path) {
    std::optional<base::DecodedText> text = base::read_decoded_text(path);
    std::string name = base::screen_file_name(base::file_name_of(path));
    if (!text) {
        notice = "The file " + name + " cannot be read: " + unreadable_reason(path) + ".";
        return;
    }
    // The cursor stays in front of the inserted text, and the insertion is one undo step.
    buffer.insert_text(text->text);
    notice = name + " inserted.";
}

// Without a text the buffer stays as it is and just the notice shows. A new text replaces the old
// one as a single undo step, so one undo brings back what stood before the external edit.
void Editor::take_external(std::optional<std::string> text, const std::string& external_notice) {
    notice = external_notice;
    if (text)
        buffer.replace_all(std::move(*text));
}

void Editor::copy_block() {
    if (!refused() && !buffer.copy_block())
        notice = "No block is marked.";
}

void Editor::move_block() {
    // The buffer refuses a move for two reasons with the same false; asking block() afterwards
    // tells them apart, as a refused move leaves the marks alone.
    if (!refused() && !buffer.move_block())
        notice = buffer.block() ? "A block cannot move into itself." : "No block is marked.";
}

void Editor::delete_block() {
    if (!refused() && !buffer.delete_block())
        notice = "No block is marked.";
}

void Editor::undo() {
    if (!refused() && !buffer.undo())
        notice = "Nothing to undo.";
}

// Marking and hiding do not ask refused(), as they leave the text alone, so they work in view-only
// mode as well.
KeyResult Editor::block_command(Key key) {
    switch (block_letter(key)) {
    case 'b': buffer.mark_begin(); break;
    case 'k': buffer.mark_end(); break;
    case 'h': buffer.hide_block(); break;
    case 'c': copy_block(); break;
    case 'v': move_block(); break;
    case 'y': delete_block(); break;
    default: break;  // any other key ends the prefix without doing anything
    }
    return KeyResult::go_on;
}

// Alt+letter commands, the way out where a terminal keeps a Ctrl key.
void Editor::alt_command(char letter) {
    switch (letter) {
    case 'c': copy_block(); break;
    case 'm': move_block(); break;
    case 'd': delete_block(); break;
    case 'u': undo(); break;
    case 'f': action = EditorAction::find; break;
    case 'n': find_again(); break;
    default: break;
    }
}

KeyResult Editor::handle_key(Key key) {
    // Both last for one key: a notice set below is drawn once before the next key clears it, and
    // an action left standing would open its dialog again.
    notice.clear();
    action = EditorAction::none;
    // The prefix is cleared first, so it covers exactly one key. That key is used up whatever it
    // is: Esc or F10 after Ctrl+K ends the prefix but does not leave the editor.
    if (block_prefix) {
        block_prefix = false;
        return block_command(key);
    }
    // One row less than the window shows, so a line of the old page stays in sight: 20 rows move
    // by 19. At least 1, so that paging moves even in a window with a single text row.
    std::size_t page = static_cast<std::size_t>(std::max(page_rows - 1, 1));
    if (key.extended()) {
        switch (key.scan) {
        case scan::left: buffer.move_left(); break;
        case scan::right: buffer.move_right(); break;
        case scan::up: buffer.move_up(); break;
        case scan::down: buffer.move_down(); break;
        case scan::home: buffer.move_line_start(); break;
        case scan::end: buffer.move_line_end(); break;
        case scan::pgup:  // the text scrolls with the cursor, which keeps its row
            buffer.move_up(page);
            // The comparison guards the unsigned subtraction, which would wrap round near the
            // start of the text.
            view.top = view.top > page ? view.top - page : 0;
            break;
        case scan::pgdn: {
            buffer.move_down(page);
            std::size_t rows = static_cast<std::size_t>(std::max(page_rows, 1));
            std::size_t last_top = buffer.line_count() > rows ? buffer.line_count() - rows : 0;
            // Stops at the last full page: with 50 lines, 20 rows and top at 15, 15 + 19 = 34 is
            // cut to 30. The outer max keeps PgDn from scrolling backwards when top already lies
            // beyond last_top.
            view.top = std::max(std::min(view.top + page, last_top), view.top);
            break;
        }
        case scan::ctrl_home:
        case scan::ctrl_pgup: buffer.move_text_start(); break;
        case scan::ctrl_end:
        case scan::ctrl_pgdn: buffer.move_text_end(); break;
        case scan::ctrl_left: buffer.move_word_left(); break;
        case scan::ctrl_right: buffer.move_word_right(); break;
        case scan::ins: buffer.toggle_overwrite(); break;
        case scan::del:
            if (!refused())
                buffer.delete_forward();
            break;
        case scan::f1: action = EditorAction::help; break;
        case scan::f3: buffer.toggle_mark(); break;
        case scan::f4: buffer.hide_block(); break;
        case scan::f5: action = EditorAction::zoom; break;
        case scan::f6:
            if (view.colours.classifier)
                view.colours.on = !view.colours.on;
            break;
        case scan::f7:
            // Refused here, before the dialog opens; Editor::insert_file itself does not check
            // again.
            if (!refused())
                action = EditorAction::insert_file;
            break;
        case scan::f8:
            if (!refused())
                action = EditorAction::external_edit;
            break;
        // The status has to be set before returning done, since run_editor takes a missing one for
        // `left`.
        case scan::f10: status = EditorStatus::accepted; return KeyResult::done;
        case scan::paste_begin: pasting = true; break;
        case scan::paste_end: pasting = false; break;
        default: alt_command(alt_letter(key.scan)); break;
        }
        return KeyResult::go_on;
    }
    switch (key.code) {
    case code::esc: status = EditorStatus::left; return KeyResult::done;
    case code::enter:
        if (!refused()) {
            bool indent = buffer.auto_indent;
            // Auto-indent is off for this one break while pasting. Otherwise pasting "  a", a
            // break and "  b" would put four blanks before b: two copied from the line above and
            // two from the paste. The user's setting is put back right after.
            buffer.auto_indent = indent && !pasting && !in_burst;
            buffer.split_line();
            buffer.auto_indent = indent;
        }
        break;
    case code::tab:
        if (refused())
            break;
        // A pasted tab goes in as the byte it is, while a typed one becomes blanks up to the next
        // tab stop.
        if (pasting || in_burst)
            buffer.type_byte('\t');
        else
            buffer.insert_tab();
        break;
    case code::backspace:
        if (!refused())
            buffer.backspace();
        break;
    case ctrl_y:
        if (!refused())
            buffer.delete_line();
        break;
    case ctrl_z: undo(); break;
    case ctrl_c: copy_block(); break;
    case ctrl_x: move_block(); break;
    case ctrl_d: delete_block(); break;
    case ctrl_f: action = EditorAction::find; break;
    case ctrl_l: find_again(); break;
    case ctrl_k:
        block_prefix = true;
        notice = block_prefix_notice;
        break;
    default:
        // The range is tested before refused(), so an unused control key raises no view-only
        // notice. Bytes from 128 up are let through, so a multi-byte character goes in one byte at
        // a time.
        if (key.code >= 32 && key.code != 127 && !refused())
            buffer.type_byte(key.code);
        break;
    }
    return KeyResult::go_on;
}

// ---- the blocking loop and its dialogs ----

namespace {

std::optional<std::string> find_prompt(Desktop& desktop, const WindowSpec& home, const std::string& last) {
    const std::string prompt = " Find: ";
    // A window without a frame colour, such as the zoomed one, lends its text colour, so the
    // prompt still gets a frame.
    Attr frame = home.frame_attr ? home.frame_attr : home.screen_attr;
    // The prompt takes 7 columns and the input 40, which leaves 2 of the 49; keep_on_screen then
    // moves the place if needed.
    Rect place = keep_on_screen(Rect{home.row + 3, home.column + 4, 3, static_cast<int>(prompt.size()) + 42});
    // Declared before the window guard, so on return the prompt window goes first and the cue hint
    // after it.
    CueHint hint(desktop, home.screen_attr, desktop.key_hint(KeyHint::line_input));
    WindowGuard guard(desktop, WindowSpec{editor_prompt_window, home.screen_attr, frame, "", place.row, place.column,
                                          place.height, place.width});
    desktop.windows().write_run({0, 0}, static_cast<int>(prompt.size()), prompt);
    return read_line_input(desktop, LineInputRequest{{0, static_cast<int>(prompt.size())}, 40, last});
}

// The next key, and whether it came in a burst (a paste the terminal did
// not mark): it was already waiting when the key before it was read, or
// another key is waiting behind it. Nobody types that fast.
Key next_key(Desktop& desktop, Editor& editor) {
    // Must be taken before more_waiting is overwritten below. For three keys in one burst, the
    // first two count because another waits behind them, and the third because it was already
    // waiting; a key typed alone meets neither test.
    bool was_waiting = editor.more_waiting;
    Key key = desktop.read_key(CursorMode::window);
    editor.more_waiting = desktop.backend().input_pending();
    editor.in_burst = was_waiting || editor.more_waiting;
    return key;
}

// The zoomed window: the editor's own colours over the whole screen but the
// cue line, without a frame.
WindowSpec zoom_spec(const WindowSpec& home) {
    WindowSpec full = home;
    full.number = editor_zoom_window;
    full.frame_attr = 0;
    full.header.clear();
    full.row = 0;
    full.column = 0;
    full.height = screen_rows - 1;
    full.width = screen_columns;
    return full;
}

void run_action(Desktop& desktop, Editor& editor, const WindowSpec& home) {
    switch (editor.action) {
    case EditorAction::none:
    // Nothing to do for zoom: edit_loop has already switched the window, because it holds the
    // guard.
    case EditorAction::zoom: break;
    case EditorAction::help:
        show_help_file(desktop, editor.request.help_file, home.screen_attr, home.frame_attr);
        break;
    case EditorAction::find:
        // No answer leaves both the cursor and the last needle as they were.
        if (std::optional<std::string> needle = find_prompt(desktop, home, editor.buffer.last_needle()))
            editor.find(*needle);
        break;
    case EditorAction::insert_file: {
        Attr frame = home.frame_attr ? home.frame_attr : home.screen_attr;
        FileDialogRequest ask{{home.row + 3, home.column + 4}, home.screen_attr, frame, editor.request.insert_extension,
                              "", ""};
        ask.title = insert_file_title;
        if (std::optional<std::string> path = file_name_dialog(desktop, ask))
            editor.insert_file(*path);
        break;
    }
    case EditorAction::external_edit: {
        // The external editor gets the buffer as edited so far, not the text the request came
        // with.
        ExternalEdit edit = edit_externally(desktop.backend(), external_editor_command(), editor.buffer.text());
        editor.take_external(std::move(edit.text), edit.notice);
        break;
    }
    }
}

// The key loop: draws, reads a key, runs what it asks for, until F10 or Esc.
// F5 zooms the editor to a frameless window over the whole screen but the
// cue line, so even a full-screen edit window gains its frame's rows and
// columns; F5 again goes back.
void edit_loop(Desktop& desktop, Editor& editor, const WindowSpec& home, int home_number,
               std::optional<CueHint>& block_hint, std::optional<WindowGuard>& zoom) {
    WindowStack& windows = desktop.windows();
    for (;;) {
        // Opens or drops the block hint only when marking() and the hint disagree, so it is not
        // rebuilt at every key while a block is being marked.
        if (editor.marking() != block_hint.has_value()) {
            if (block_hint)
                block_hint.reset();
            else
                block_hint.emplace(desktop, home.screen_attr, desktop.key_hint(KeyHint::editor_block));
        }
        // Selected anew each turn, because draw takes its size from the current window and a
        // dialog or hint may have come in between.
        windows.select(zoom ? editor_zoom_window : home_number);
        editor.draw(desktop);
        KeyResult result = editor.handle_key(next_key(desktop, editor));
        // Without a classifier the caller's text has no token colours to switch, so the setting
        // stays untouched.
        if (editor.request.classifier)
            desktop.settings().editor.colours = editor.view.colours.on;  // kept in the settings file
        if (result == KeyResult::done)
            return;
        if (editor.action == EditorAction::zoom) {
            editor.zoomed = !editor.zoomed;
            if (editor.zoomed)
                zoom.emplace(desktop, zoom_spec(home));
            else
                zoom.reset();
            // Set after handle_key, which clears the notice, so the next draw shows it.
            editor.notice = editor.zoomed ? zoom_in_notice : zoom_out_notice;
        }
        // While zoomed, dialogs take their place and colours from the zoomed window instead of the
        // hidden home window.
        run_action(desktop, editor, zoom ? zoom_spec(home) : home);
    }
}

}  // namespace

std::optional<EditorResult> run_editor(Desktop& desktop, const EditorRequest& request) {
    WindowStack& windows = desktop.windows();
    const Window* window = windows.current();
    // The null test must come first, as the other tests read through the pointer. The row test
    // asks for one line of text below the header and message rows.
    if (!window || window->columns() < 20 ||
        window->rows() < EditorView::text_row(EditorTexts{"", "", "", request.further_message, ""}) + 1)
        return std::nullopt;
    // Number and spec are copied here so that the window pointer is not needed once hints and the
    // zoom have opened further windows.
    int home_number = window->number();
    WindowSpec home = window->spec();
    const EditorSettings& settings = desktop.settings().editor;
    Editor editor(request,
                  EditorOptions{settings.tab_width, settings.auto_indent, settings.insert_mode, settings.colours});
    // The editor's key-hint text stands on the cue line while it runs, over
    // the caller's. A view-only editor leaves a caller's cue line alone: its
    // callers say there what Esc and F10 mean for them. While a block is
    // being marked, the block keys show over any cue line.
    std::optional<CueHint> general;
    if (request.editable || !windows.exists(cue_line_window))
        general.emplace(desktop, home.screen_attr,
                        desktop.key_hint(request.editable ? KeyHint::editor : KeyHint::editor_view));
    windows.select(home_number);
    // Declared outside the try, so both are still alive in the handler and are released as the
    // exception travels on, zoom first.
    std::optional<CueHint> block_hint;
    std::optional<WindowGuard> zoom;
    try {
        edit_loop(desktop, editor, home, home_number, block_hint, zoom);
    } catch (QuitRequest& quit) {
        // A quit skips the normal result, so changed text travels with the exception; view-only or
        // unchanged text is not attached. The catch is by reference, so the bare throw passes on
        // the same object with the text in it.
        if (request.editable && editor.buffer.text() != request.text)
            quit.editor_text = editor.buffer.text();
        throw;
    }
    // Released newest first and by hand, so that the select below comes after the guards have
    // finished and the caller gets its own window back as the current one.
    zoom.reset();
    block_hint.reset();
    general.reset();
    windows.select(home_number);
    return EditorResult{editor.buffer.text(), editor.status.value_or(EditorStatus::left)};
}

}  // namespace platform
