#pragma once
// What the text modes, the compile loop, the search mode and the colour
// dialogs work with, on top of the session: the edit-message store, the
// pipelines that fill the knowledge base, the console the language core writes
// through, and the help file the editor shows.

#include <string>
#include <vector>

#include "frontend/edit_messages.hpp"
#include "presentation/window_console.hpp"
#include "shell/session.hpp"
#include "shell/text_actions.hpp"
#include "shell/text_pipelines.hpp"

namespace shell {

constexpr std::string_view help_file_name = "vrk-hlp.txt";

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
    TextPipelines pipelines;
    presentation::WindowConsole console;
};

// Hands the text modes, the search mode and the colour operations to the
// session's menu actions, and makes clearing a slot's knowledge go through
// the pipelines.
void install_workbench_actions(WorkbenchContext& ctx);

// The shell's yes/no question.
bool ask(WorkbenchContext& ctx, std::string_view question, YesNoDefault def);

// The screen attribute of a window's table entry (light grey on black when
// the table has none).
platform::Attr screen_attr_of(const WorkbenchContext& ctx, presentation::WindowId id);

}  // namespace shell
