#include <cstdio>
#include <optional>
#include <string>

#include "app/batch_compile.hpp"
#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "frontend/knowledge_base.hpp"
#include "platform/trap.hpp"

namespace app {

// vorkel check [--log] DESCRIPTION [QUESTION]: runs the pipeline of each slot
// the way the compile step of the workbench runs it, with the current window
// on stdout. Exit 0 when every text was accepted, 1 when a text was rejected
// or a file could not be read, 2 for a usage error or a run-time error (user
// break, exhausted memory).
int check_verb(const Args& args) {
    BatchArgs parsed = parse_batch_args(args);
    if (parsed.paths.empty() || parsed.paths.size() > 2) {
        std::fputs("usage: vorkel check [--log] DESCRIPTION [QUESTION]\n", stderr);
        return 2;
    }
    std::vector<std::string> files = message_files();
    std::vector<SourceText> sources;
    for (const std::string& path : parsed.paths) {
        auto source = read_source("check", path);
        if (!source)
            return 1;
        sources.push_back(std::move(*source));
    }

    frontend::EditMessages messages;
    BatchConsole console(messages, parsed.log_events);
    console.set_inputs_utf8(all_utf8(sources));
    console.install_break_handler();
    frontend::KnowledgeBase kb;
    bool accepted = true;
    platform::Trap trap(console.break_state());
    std::optional<int> error = trap.run([&] {
        accepted = compile_source(SlotKind::say, sources[0], kb, messages, console, CompileOutput::as_written);
        if (accepted && sources.size() > 1)
            accepted = compile_source(SlotKind::ask, sources[1], kb, messages, console, CompileOutput::as_written);
    });
    if (error) {
        report_run_time_error(console, files, *error);
        return 2;
    }
    console.flush();
    return accepted ? 0 : 1;
}

}  // namespace app
