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

// What a choice does; true keeps the menu up.
using MenuAction = bool (*)(Session&);

struct SubEntry {
    std::string_view label;
    MenuAction action;
};

// One entry of the bar: its label, and either its own action or the list of
// sub-entries with theirs (choosing such an entry itself does nothing).
struct MenuItem {
    std::string_view label;
    MenuAction action;
    std::vector<SubEntry> sub_entries;
};

// Runs one of the actions other parts of the shell provide, when it is set.
bool run_action(Session& session, const std::function<void()>& action) {
    if (action)
        run_guarded(session, action);
    return true;
}

bool text_mode(Session& session, SlotKind kind) {
    if (session.actions.text_mode)
        run_guarded(session, [&] { session.actions.text_mode(kind); });
    return true;
}

const std::vector<MenuItem>& main_menu() {
    static const std::vector<MenuItem> items = {
        {"About", [](Session& s) { return run_action(s, [&] { about_box(s); }); }, {}},
        {"Bye!",
         [](Session& s) {
             bool allowed = false;
             run_action(s, [&] { allowed = confirm_bye(s); });
             return !allowed;
         },
         {}},
        {"Description", [](Session& s) { return text_mode(s, SlotKind::say); }, {}},
        {"Question", [](Session& s) { return text_mode(s, SlotKind::ask); }, {}},
        {"Search", [](Session& s) { return run_action(s, s.actions.search); }, {}},
        {"UI",
         nullptr,
         {
             {"set colors", [](Session& s) { return run_action(s, s.actions.set_colors); }},
             {"save colors", [](Session& s) { return run_action(s, s.actions.save_colors); }},
             {"aux status lines", [](Session& s) { return run_action(s, [&] { edit_key_hints(s); }); }},
         }},
        {"Xos", [](Session& s) { return run_action(s, [&] { run_shell(s); }); }, {}},
    };
    return items;
}

}  // namespace

std::vector<platform::MenuEntry> main_menu_entries() {
    std::vector<platform::MenuEntry> entries;
    for (const MenuItem& item : main_menu()) {
        platform::MenuEntry& entry = entries.emplace_back();
        entry.label = item.label;
        for (const SubEntry& sub : item.sub_entries)
            entry.sub_entries.emplace_back(sub.label);
    }
    return entries;
}

bool main_menu_action(Session& session, int entry, int sub_entry) {
    const std::vector<MenuItem>& items = main_menu();
    if (entry < 1 || entry > static_cast<int>(items.size()))
        return false;
    const MenuItem& item = items[static_cast<std::size_t>(entry - 1)];
    if (item.sub_entries.empty())
        return sub_entry == 0 ? item.action(session) : true;
    if (sub_entry < 1 || sub_entry > static_cast<int>(item.sub_entries.size()))
        return true;
    return item.sub_entries[static_cast<std::size_t>(sub_entry - 1)].action(session);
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
