#include "shell/main_menu.hpp"

#include <functional>

#include "base/error.hpp"
#include "presentation/error_report.hpp"
#include "shell/ask_yes_no.hpp"
#include "shell/key_hint_editor.hpp"

namespace shell {

namespace {

using presentation::WindowId;

// An attribute from the table, or the normal one when the entry is missing.
platform::Attr table_attr(const Session& session, WindowId id) {
    auto entry = session.table.lookup(id);
    return entry ? presentation::to_attr(entry->screen_attr) : platform::attr_normal;
}

// Runs an action catching its errors, which are reported, and the menu goes
// on. The action itself is not guarded against the user break (Ctrl+C in a
// dialog or the editor loses nothing); compiling and searching guard
// themselves. Input that has ended cannot be reported: it ends the menu.
void run_guarded(Session& session, const std::function<void()>& action) {
    auto error = platform::Trap::catch_errors(action);
    if (!error)
        return;
    if (*error == base::error_end_of_input)
        base::raise(*error);
    presentation::report_error(session.services, session.message_files, *error);
}

void run_shell(Session& session) {
    if (!session.desktop.run_shell())
        session.services.log_event("Xos: the shell could not be started.");
}

}  // namespace

std::vector<platform::MenuEntry> main_menu_entries() {
    return {
        {"About", {}},
        {"Bye!", {}},
        {"Description", {}},
        {"Question", {}},
        {"Search", {}},
        {"UI", {"set colors", "save colors", "aux status lines"}},
        {"Xos", {}},
    };
}

bool main_menu_action(Session& session, int entry, int sub_entry) {
    MenuActions& actions = session.actions;
    // Runs the action when there is one; the menu goes on either way.
    auto run = [&](const std::function<void()>& action) {
        if (action)
            run_guarded(session, action);
        return true;
    };
    auto text_mode = [&](SlotKind kind) {
        if (actions.text_mode)
            run_guarded(session, [&] { actions.text_mode(kind); });
        return true;
    };
    if (entry == 1 && sub_entry == 0)
        return run([&] { about_box(session); });
    if (entry == 2 && sub_entry == 0) {
        bool allowed = false;
        run([&] { allowed = confirm_bye(session); });
        return !allowed;
    }
    if (entry == 3 && sub_entry == 0)
        return text_mode(SlotKind::say);
    if (entry == 4 && sub_entry == 0)
        return text_mode(SlotKind::ask);
    if (entry == 5 && sub_entry == 0)
        return run(actions.search);
    if (entry == 6 && sub_entry == 1)
        return run(actions.set_colors);
    if (entry == 6 && sub_entry == 2)
        return run(actions.save_colors);
    if (entry == 6 && sub_entry == 3)
        return run([&] { edit_key_hints(session); });
    if (entry == 7 && sub_entry == 0)
        return run([&] { run_shell(session); });
    return entry >= 1 && entry <= 7;
}

void about_box(Session& session) {
    if (!session.services.open_window(WindowId::about_w, "", 6, 18, 7, 40))
        return;
    int number = session.desktop.windows().current_number();
    struct Remove {
        platform::WindowStack& windows;
        int number;
        ~Remove() { windows.remove(number); }
    } remove{session.desktop.windows(), number};
    session.desktop.windows().write("\n   Vorkel Prototype\n"
                                    "   A workbench for typed logic texts\n"
                                    "   Press any key to go back");
    session.desktop.read_key(platform::CursorMode::hidden);
}

bool confirm_bye(Session& session) {
    std::vector<SlotKind> marked;
    for (const SlotState& record : session.slots.records())
        if (record.text.is_marked())
            marked.push_back(record.kind);
    for (SlotKind kind : marked) {
        std::string question = "Discard changes in " + std::string(slot_name(kind)) + "?";
        if (!ask_yes_no(session.services, question, YesNoDefault::default_is_no))
            return false;
        session.slots.discard_slot(kind);
        session.services.log_event(std::string(slot_name(kind)) + " discarded.");
    }
    return true;
}

void run_main_menu(Session& session) {
    session.services.cue_line(table_attr(session, WindowId::vrk_cues), main_cue_text);
    struct RemoveCue {
        presentation::WindowServices& services;
        ~RemoveCue() { services.remove_cue_line(); }
    } remove_cue{session.services};
    platform::run_menu_bar(session.desktop, main_menu_entries(), table_attr(session, WindowId::vrk_menu_w),
                           [&](int entry, int sub_entry) { return main_menu_action(session, entry, sub_entry); });
}

}  // namespace shell
