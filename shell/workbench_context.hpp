#pragma once
// What the text modes, the compile loop, the search mode and the colour
// dialogs work with, on top of the session: the edit-message store, the
// console the language core writes through, and the help file the editor
// shows.

#include <string>
#include <vector>

#include "frontend/edit_messages.hpp"
#include "presentation/window_console.hpp"
#include "shell/session.hpp"
#include "shell/text_actions.hpp"

namespace shell {

constexpr std::string_view help_file_name = "vrk-hlp.txt";

// Made once per workbench, after the session: it hands the text modes, the
// search mode and the colour operations to the session's menu actions, and
// the read-only description to the console's singleton prompt. Every
// callback of the workbench is set here, except the slot table's, which the
// session sets.
struct WorkbenchContext {
    // program_directory: where the binary lies; "vrk-hlp.txt" is looked for
    // there first, then in the current directory.
    WorkbenchContext(Session& session, const std::string& program_directory);
    WorkbenchContext(const WorkbenchContext&) = delete;
    WorkbenchContext& operator=(const WorkbenchContext&) = delete;

    Session& session;
    presentation::WindowServices& services;
    frontend::KnowledgeBase& kb;
    SlotTable& slots;
    const std::vector<std::string>& message_files;
    frontend::EditMessages messages;
    std::string help_file;
    presentation::WindowConsole console;
};

// The shell's yes/no question.
bool ask(WorkbenchContext& ctx, std::string_view question, YesNoDefault def);

// The screen attribute of a window's table entry (light grey on black when
// the table has none).
platform::Attr screen_attr_of(const WorkbenchContext& ctx, presentation::WindowId id);

}  // namespace shell
