#pragma once
// The main menu: one table of its seven entries, each with its sub-entries
// and its action (main_menu_entries gives the bar's labels, main_menu_action
// runs a choice), the about box and Bye!'s confirm_bye.

#include <vector>

#include "platform/menu_bar.hpp"
#include "shell/session.hpp"

namespace shell {

std::vector<platform::MenuEntry> main_menu_entries();

// The cue line of the main menu.
constexpr std::string_view main_cue_text = "[main] Type 1st letter of menu item or highlight & type CR/Enter";

// The handler of the menu bar: true keeps the menu up, false ends it (Bye!
// allowed, or an entry out of range). An error raised inside an action is
// reported and the menu goes on; Ctrl+C while an action waits for a key is
// dropped.
bool main_menu_action(Session& session, int entry, int sub_entry);

// The about box: one key, then it goes.
void about_box(Session& session);

// Asks about every slot with a changed text, least recently changed first:
// true when Bye! may end the program (every such slot discarded).
bool confirm_bye(Session& session);

// Shows the main menu's cue line and runs the menu bar until it ends.
void run_main_menu(Session& session);

}  // namespace shell
