#include "platform/editor.hpp"

#include <algorithm>

#include "base/text_file.hpp"
#include "platform/cue_hint.hpp"
#include "platform/editor_external.hpp"
#include "platform/file_dialog.hpp"
#include "platform/line_input.hpp"
#include "platform/list_view.hpp"

namespace platform {

namespace {

constexpr std::uint8_t ctrl_c = 3, ctrl_d = 4, ctrl_f = 6, ctrl_k = 11, ctrl_l = 12, ctrl_x = 24, ctrl_y = 25,
                        ctrl_z = 26;

const char* const view_only_notice = "View only: this text cannot be changed.";
const char* const block_prefix_notice =
    "Ctrl+K:  B=block start  K=block end  C=copy  V=move  Y=delete  H=hide";

// The letter of a key typed after Ctrl+K: itself or its Ctrl form, in lower case.
char block_letter(Key key) {
    if (key.extended())
        return 0;
    if (key.code >= 1 && key.code <= 26)
        return static_cast<char>('a' + key.code - 1);
    if (key.code >= 'A' && key.code <= 'Z')
        return static_cast<char>(key.code - 'A' + 'a');
    return static_cast<char>(key.code);
}

}  // namespace

Editor::Editor(const EditorRequest& r, const EditorOptions& settings)
    : request(r), buffer(r.text, settings.tab_width) {
    buffer.auto_indent = settings.auto_indent;
    buffer.set_overwrite(!settings.insert_mode);
    buffer.set_cursor(static_cast<std::size_t>(std::clamp<std::int64_t>(r.cursor, 0, static_cast<std::int64_t>(r.text.size()))));
}

void Editor::draw(Desktop& desktop) {
    EditorTexts texts{request.mode_text, request.file_text, request.message, request.further_message, notice};
    if (const Window* window = desktop.windows().current())
        page_rows = std::min(EditorView::text_rows(texts, window->rows()), window->rows());
    view.draw(desktop, buffer, texts);
}

bool Editor::marking() const { return block_prefix || buffer.marking(); }

bool Editor::refused() {
    if (request.editable)
        return false;
    notice = view_only_notice;
    return true;
}

void Editor::find(const std::string& needle) {
    if (needle.empty())
        return;
    if (!buffer.find(needle))
        notice = "\"" + needle + "\" not found.";
}

void Editor::find_again() {
    if (buffer.last_needle().empty()) {
        action = EditorAction::find;
        return;
    }
    if (!buffer.find_again())
        notice = "\"" + buffer.last_needle() + "\" not found.";
}

void Editor::insert_file(const std::string& path) {
    std::optional<std::string> text = base::read_text_file(path);
    if (!text) {
        notice = "The file " + base::file_name_of(path) + " cannot be read.";
        return;
    }
    buffer.insert_text(*text);
    notice = base::file_name_of(path) + " inserted.";
}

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
    notice.clear();
    action = EditorAction::none;
    if (block_prefix) {
        block_prefix = false;
        return block_command(key);
    }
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
            view.top = view.top > page ? view.top - page : 0;
            break;
        case scan::pgdn: {
            buffer.move_down(page);
            std::size_t rows = static_cast<std::size_t>(std::max(page_rows, 1));
            std::size_t last_top = buffer.line_count() > rows ? buffer.line_count() - rows : 0;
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
        case scan::f7:
            if (!refused())
                action = EditorAction::insert_file;
            break;
        case scan::f8:
            if (!refused())
                action = EditorAction::external_edit;
            break;
        case scan::f10: status = 0; return KeyResult::done;
        default: alt_command(alt_letter(key.scan)); break;
        }
        return KeyResult::go_on;
    }
    switch (key.code) {
    case code::esc: status = 1; return KeyResult::done;
    case code::enter:
        if (!refused())
            buffer.split_line();
        break;
    case code::tab:
        if (!refused())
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
    Attr frame = home.frame_attr ? home.frame_attr : home.screen_attr;
    Rect place = keep_on_screen(Rect{home.row + 3, home.column + 4, 3, static_cast<int>(prompt.size()) + 42});
    CueHint hint(desktop, home.screen_attr, desktop.key_hint(KeyHint::line_input));
    WindowGuard guard(desktop, WindowSpec{editor_prompt_window, home.screen_attr, frame, "", place.row, place.column,
                                          place.height, place.width});
    desktop.windows().write_run({0, 0}, static_cast<int>(prompt.size()), prompt);
    return read_line_input(desktop, LineInputRequest{{0, static_cast<int>(prompt.size())}, 40, last});
}

// The zoomed window: the editor's own, over the whole screen but the cue line.
WindowSpec zoom_spec(const WindowSpec& home) {
    WindowSpec full = home;
    full.number = editor_zoom_window;
    full.row = 0;
    full.column = 0;
    full.height = screen_rows - 1;
    full.width = screen_columns;
    return full;
}

void run_action(Desktop& desktop, Editor& editor, const WindowSpec& home) {
    switch (editor.action) {
    case EditorAction::none:
    case EditorAction::zoom: break;
    case EditorAction::help:
        show_help_file(desktop, editor.request.help_file, home.screen_attr, home.frame_attr);
        break;
    case EditorAction::find:
        if (std::optional<std::string> needle = find_prompt(desktop, home, editor.buffer.last_needle()))
            editor.find(*needle);
        break;
    case EditorAction::insert_file: {
        Attr frame = home.frame_attr ? home.frame_attr : home.screen_attr;
        FileDialogRequest ask{{home.row + 3, home.column + 4}, home.screen_attr, frame, editor.request.insert_extension,
                              "", ""};
        if (std::optional<std::string> path = file_name_dialog(desktop, ask))
            editor.insert_file(*path);
        break;
    }
    case EditorAction::external_edit: {
        ExternalEdit edit = edit_externally(desktop.backend(), external_editor_command(), editor.buffer.text());
        editor.take_external(std::move(edit.text), edit.notice);
        break;
    }
    }
}

}  // namespace

std::optional<EditorResult> run_editor(Desktop& desktop, const EditorRequest& request) {
    WindowStack& windows = desktop.windows();
    const Window* window = windows.current();
    if (!window || window->columns() < 20 ||
        window->rows() < EditorView::text_row(EditorTexts{"", "", "", request.further_message, ""}) + 1)
        return std::nullopt;
    int home_number = window->number();
    WindowSpec home = window->spec();
    const EditorSettings& settings = desktop.settings().editor;
    Editor editor(request, EditorOptions{settings.tab_width, settings.auto_indent, settings.insert_mode});
    // Where no cue line names the keys, the editor's own hint does; while a
    // block is being marked, the block keys show over any cue line.
    std::optional<CueHint> general;
    if (!windows.exists(cue_line_window))
        general.emplace(desktop, home.screen_attr,
                        desktop.key_hint(request.editable ? KeyHint::editor : KeyHint::editor_view));
    windows.select(home_number);
    std::optional<CueHint> block_hint;
    std::optional<WindowGuard> zoom;
    for (;;) {
        if (editor.marking() != block_hint.has_value()) {
            if (block_hint)
                block_hint.reset();
            else
                block_hint.emplace(desktop, home.screen_attr, desktop.key_hint(KeyHint::editor_block));
        }
        windows.select(zoom ? editor_zoom_window : home_number);
        editor.draw(desktop);
        if (editor.handle_key(desktop.read_key(CursorMode::window)) == KeyResult::done)
            break;
        if (editor.action == EditorAction::zoom) {
            editor.zoomed = !editor.zoomed;
            if (editor.zoomed)
                zoom.emplace(desktop, zoom_spec(home));
            else
                zoom.reset();
        }
        run_action(desktop, editor, zoom ? zoom_spec(home) : home);
    }
    zoom.reset();
    block_hint.reset();
    general.reset();
    windows.select(home_number);
    return EditorResult{editor.buffer.text(), editor.status.value_or(1)};
}

}  // namespace platform
