/*
 * The context ties the session to the shell's operations: its constructor fills the menu actions
 * with lambdas that call back into this object. They hold its address, so it must stay in place
 * and outlive every use of those actions.
 */
#include "shell/workbench_context.hpp"

#include <filesystem>

#include "base/text_file.hpp"
#include "shell/colour_dialogs.hpp"
#include "shell/colours.hpp"
#include "shell/compile_loop.hpp"
#include "shell/search_action.hpp"
#include "shell/text_mode.hpp"

namespace shell {

namespace {

std::string find_help_file(const std::string& program_directory) {
    if (!program_directory.empty()) {
        std::string beside = (std::filesystem::path(program_directory) / help_file_name).string();
        if (base::file_exists(beside))
            return beside;
    }
    // The bare name is returned without a check, so a file that is in neither place shows up only
    // when it is opened.
    return std::string(help_file_name);
}

}  // namespace

// Members are built in the order of their declaration; console takes messages and help_file, so it
// has to be declared after both.
WorkbenchContext::WorkbenchContext(Session& session_, const std::string& program_directory)
    : session(session_),
      services(session_.services),
      kb(session_.knowledge),
      slots(session_.slots),
      message_files(session_.message_files),
      help_file(find_help_file(program_directory)),
      console(session_.services, messages, help_file) {
    console.set_read_only_edit([this] { return edit_text(*this, SlotKind::say, EditMode::read_only); });
    MenuActions& actions = session.actions;
    actions.text_mode = [this](SlotKind kind) { run_text_mode(*this, kind); };
    actions.search = [this] { run_search(*this); };
    actions.set_colors = [this] { set_colors(*this); };
    actions.save_colors = [this] { save_colors(services, message_files); };
}

bool ask(WorkbenchContext& ctx, std::string_view question, YesNoDefault def) {
    return ask_yes_no(ctx.services, question, def);
}

platform::Attr screen_attr_of(const WorkbenchContext& ctx, presentation::WindowId id) {
    std::optional<presentation::WindowAttrs> entry = ctx.services.table().lookup(id);
    return entry ? presentation::to_attr(entry->screen_attr) : platform::attr_normal;
}

}  // namespace shell
