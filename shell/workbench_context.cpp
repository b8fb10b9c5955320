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
    return std::string(help_file_name);
}

}  // namespace

WorkbenchContext::WorkbenchContext(Session& session_, const std::string& program_directory)
    : session(session_),
      services(session_.services),
      kb(session_.knowledge),
      slots(session_.slots),
      message_files(session_.message_files),
      help_file(find_help_file(program_directory)),
      pipelines(session_.knowledge, messages),
      console(session_.services, messages, help_file) {
    console.set_read_only_edit([this] { return edit_text(*this, SlotKind::say, EditMode::read_only); });
}

void install_workbench_actions(WorkbenchContext& ctx) {
    ctx.slots.set_clear_knowledge([&ctx](SlotKind kind) { clear_knowledge(ctx, kind); });
    ctx.session.actions.text_mode = [&ctx](SlotKind kind) { run_text_mode(ctx, kind); };
    ctx.session.actions.search = [&ctx] { run_search(ctx); };
    ctx.session.actions.set_colors = [&ctx] { set_colors(ctx); };
    ctx.session.actions.save_colors = [&ctx] { save_colors(ctx.services, ctx.message_files); };
}

bool ask(WorkbenchContext& ctx, std::string_view question, YesNoDefault def) {
    return ask_yes_no(ctx.services, question, def);
}

platform::Attr screen_attr_of(const WorkbenchContext& ctx, presentation::WindowId id) {
    std::optional<presentation::WindowAttrs> entry = ctx.services.table().lookup(id);
    return entry ? presentation::to_attr(entry->screen_attr) : platform::attr_normal;
}

}  // namespace shell
