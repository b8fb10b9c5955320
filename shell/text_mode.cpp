/*
 * Runs the text mode of one slot: a view of its text, a cue line and a menu of the text actions.
 * The loop in run_text_mode redraws these, takes a choice and hands it to run_action, which either
 * starts the edit and compile loop or calls the matching text action over a ScreenHost. That host
 * turns the action's questions, dialogs and file work into calls on the context. A completed
 * action ends the mode; a declined or failed one brings the menu back.
 */
#include "shell/text_mode.hpp"

#include <algorithm>
#include <cctype>

#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "platform/file_dialog.hpp"
#include "platform/file_problem.hpp"
#include "platform/pick_list.hpp"
#include "presentation/screen_guards.hpp"
#include "shell/compile_loop.hpp"

namespace shell {

namespace {

using presentation::WindowId;

constexpr platform::Point dialog_position{9, 18};
constexpr platform::Point text_menu_corner{14, 58};
constexpr platform::Attr dialog_marker_attr = 248;  // blinking dark grey on white

// The text actions on the screen.
class ScreenHost : public TextActionHost {
public:
    // Keeps only a reference to the context, so a host can be made afresh for each action and
    // holds no state between them.
    explicit ScreenHost(WorkbenchContext& ctx) : m_ctx(ctx) {}

    SlotTable& slots() override { return m_ctx.slots; }
    bool ask_yes_no(std::string_view question, YesNoDefault def) override { return ask(m_ctx, question, def); }
    std::optional<std::string> choose_file_name(SlotKind slot, TextAction action,
                                                std::string_view default_name) override {
        // The shell:: is needed: a plain choose_file_name would find this member, which takes
        // three arguments, and the call would not compile.
        return shell::choose_file_name(m_ctx, slot, action, default_name);
    }
    void log_event(std::string_view text) override { m_ctx.services.log_event(text); }
    // A directory or device counts as existing, so loading one is reported as
    // unreadable instead of offering to bind the slot to it.
    bool file_exists(const std::string& path) override { return base::path_exists(path); }
    std::optional<std::string> read_file(const std::string& path) override {
        return base::read_text_file(path);
    }
    std::string read_problem(const std::string& path) override { return platform::unreadable_reason(path); }
    std::string write_problem(const std::string& path) override { return platform::unwritable_reason(path); }
    bool write_file(const std::string& path, std::string_view text) override {
        // The bytes arrive already encoded by save_text and are passed on unchanged.
        return base::write_file_atomic(path, text);
    }
    void show_message(std::string_view text) override {
        m_ctx.services.message_box(text, presentation::EscMode::esc_disabled);
    }
    void clear_knowledge(SlotKind slot) override { m_ctx.slots.clear_knowledge(slot); }

private:
    WorkbenchContext& m_ctx;
};

// The file dialog borrows the colours of the action's own window; edit, or a value outside the
// enum, falls back to edit_w.
WindowId dialog_colours(TextAction action) {
    switch (action) {
    case TextAction::vrk_text_load: return WindowId::load_w;
    case TextAction::vrk_text_save: return WindowId::save_w;
    case TextAction::vrk_text_rename: return WindowId::rename_w;
    case TextAction::vrk_text_discard: return WindowId::discard_w;
    case TextAction::vrk_text_edit: break;
    }
    return WindowId::edit_w;
}

// A bare default name ("temp.say") is offered in upper case; a path keeps
// its case, since the file system tells cases apart.
std::string dialog_text(std::string_view default_name) {
    std::string text(default_name);
    if (text.find('/') == std::string::npos)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The result tells run_text_mode whether to leave. Editing counts as completed however it went, so
// the mode ends after it.
bool run_action(WorkbenchContext& ctx, SlotKind slot, TextAction action) {
    ScreenHost host(ctx);
    switch (action) {
    case TextAction::vrk_text_edit: edit_and_compile(ctx, slot); return true;
    case TextAction::vrk_text_load: return load_text(host, slot);
    case TextAction::vrk_text_save: return save_text(host, slot);
    case TextAction::vrk_text_rename: return rename_text(host, slot);
    case TextAction::vrk_text_discard: return discard_text(host, slot);
    }
    return false;
}

}  // namespace

// Cuts the text to its first rows lines and expands tabs to stops of eight. With rows 2, "a\nb\nc"
// gives "a\nb": the second newline brings row to 2 and is dropped, so the output never ends in a
// newline that would start a row too many. Long lines are not counted as extra rows.
std::string view_text(std::string_view text, int rows) {
    std::string out;
    int row = 0;
    int column = 0;
    for (char c : text) {
        if (c == '\n') {
            if (++row >= rows)
                break;
            out += '\n';
            column = 0;
        } else if (c == '\t') {
            // At least one space is always written: from column 3 a tab gives five spaces and
            // reaches 8, and from column 8 it gives eight.
            do {
                out += ' ';
            } while (++column % 8 != 0);
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

// Writes the action's label as a marker at the dialog's corner, then opens the dialog there. For a
// load the marker is "<<< load text >>>", so length is 17 for both the colour run and the text.
std::optional<std::string> choose_file_name(WorkbenchContext& ctx, SlotKind slot, TextAction action,
                                            std::string_view default_name) {
    platform::WindowStack& windows = ctx.services.windows();
    std::string marker = "<<< " + std::string(text_action_label(action)) + " >>>";
    int length = static_cast<int>(marker.size());
    windows.set_run_attr(dialog_position, length, dialog_marker_attr);
    windows.write_run(dialog_position, length, marker);
    std::optional<presentation::WindowAttrs> colours = ctx.services.table().lookup(dialog_colours(action));
    platform::FileDialogRequest request;
    request.corner = dialog_position;
    // With no table entry the request keeps its own default colours, and the dialog still opens.
    if (colours) {
        request.screen_attr = presentation::to_attr(colours->screen_attr);
        request.frame_attr = presentation::to_attr(colours->frame_attr);
    }
    request.extension = std::string(slot_ext(slot));
    request.text = dialog_text(default_name);
    return platform::file_name_dialog(ctx.services.desktop(), request);
}

void run_text_mode(WorkbenchContext& ctx, SlotKind slot) {
    presentation::WindowServices& services = ctx.services;
    platform::WindowStack& windows = services.windows();
    std::string name(slot_name(slot));
    services.log_event("\n" + name + " mode!");
    std::optional<presentation::WindowAttrs> edit = services.table().lookup(WindowId::edit_w);
    std::optional<presentation::WindowAttrs> menu = services.table().lookup(WindowId::io_menu_w);
    // Nothing has been opened yet, so a plain return leaves no window or cue line behind.
    if (!edit || !menu)
        return;
    platform::Attr screen = presentation::to_attr(edit->screen_attr);
    platform::Attr frame = presentation::to_attr(edit->frame_attr);
    platform::PickListRequest text_menu;
    text_menu.title = name;
    text_menu.items.assign(text_action_labels.begin(), text_action_labels.end());
    text_menu.screen_attr = presentation::to_attr(menu->screen_attr);
    text_menu.frame_attr = presentation::to_attr(menu->frame_attr);
    text_menu.corner = text_menu_corner;

    // The view window and the cue line this mode has on the screen.
    bool view_open = false;
    bool cue_shown = false;
    // Takes down just what the flags say is up and then clears them, so it can be called at any
    // point, twice in a row included. Every make or cue_line below must be followed by setting its
    // flag.
    auto close_view = [&] {
        if (view_open)
            windows.remove(edit->number);
        if (cue_shown)
            services.remove_cue_line();
        view_open = cue_shown = false;
    };
    windows.make({edit->number, screen, frame, "", 4, 6, 18, 64});
    view_open = true;
    // An error thrown in an action must not leave the view and cue line on the screen; they go
    // first, then the error travels on to the caller.
    try {
        for (;;) {
            // A copy, taken anew each round, so the title and view show the slot as the last
            // action left it.
            const SlotState record = ctx.slots.slot_record(slot);
            close_view();
            services.cue_line(screen, view_cue_text);
            cue_shown = true;
            std::string title = record.file.is_nil() ? "" : base::screen_file_name(base::file_name_of(*record.file.pc_dos));
            windows.make({edit->number, screen, frame, title, 4, 6, 18, 64});
            view_open = true;
            // Needs the view to be the current window, since its row count decides how much text
            // is written; the menu therefore opens afterwards.
            windows.write(view_text(text_of(record.text), windows.current()->rows()));
            std::optional<int> chosen = platform::pick_list(services.desktop(), text_menu);
            if (!chosen)
                break;
            // The pick list counts from 1 and TextAction from 0, so choice 2 becomes 1,
            // vrk_text_load. The menu items come from text_action_labels, whose order must match
            // the enum.
            if (run_action(ctx, slot, static_cast<TextAction>(*chosen - 1)))
                break;
        }
    } catch (...) {
        close_view();
        throw;
    }
    // Reached by Esc in the menu and by a completed action alike; an error skips the exit line.
    close_view();
    services.log_event("exit " + name + " mode.");
}

}  // namespace shell
