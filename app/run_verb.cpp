// vorkel run [--log] DESCRIPTION QUESTION: compiles both texts and runs the
// search as the search mode does, with stdout as the search window: a pause
// never waits, the question is not echoed, and there is no end prompt.

#include <cstdio>
#include <optional>
#include <string>

#include "app/batch_compile.hpp"
#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "frontend/knowledge_base.hpp"
#include "inference/search.hpp"
#include "platform/trap.hpp"

namespace app {

// Exit status: 0 when the search completed (whatever the number of answers),
// 1 when a text was rejected or could not be read, 2 for a usage error or a
// search that the trap ended (its message on stderr, no count text).
int run_verb(const Args& args) {
    BatchArgs parsed = parse_batch_args(args);
    if (parsed.paths.size() != 2) {
        std::fputs("usage: vorkel run [--log] DESCRIPTION QUESTION\n", stderr);
        return 2;
    }
    std::optional<SourceText> description = read_source("run", parsed.paths[0]);
    if (!description)
        return 1;
    std::optional<SourceText> question = read_source("run", parsed.paths[1]);
    if (!question)
        return 1;

    frontend::EditMessages messages;
    BatchConsole console(messages, parsed.log_events);
    console.install_break_handler();
    frontend::KnowledgeBase kb;
    platform::Trap trap(console.break_state());
    bool accepted = false;
    std::optional<int> error = trap.run([&] {
        accepted =
            compile_text(Slot::description, *description, kb, messages, console, CompileOutput::on_rejection) &&
            compile_text(Slot::question, *question, kb, messages, console, CompileOutput::on_rejection);
    });
    if (!error && !accepted) {
        console.flush();
        return 1;
    }
    if (!error) {
        console.log_event("\n<search> mode!");
        inference::Search search(kb, console, messages);
        error = trap.run([&] {
            search.start();
            while (std::optional<std::string> line = search.next_answer()) {
                console.write(*line);
                console.newline();
            }
        });
        if (!error) {
            console.write(search.count_text());
            console.newline();
            console.log_event("<search> completed.");
        } else {
            // As the search mode reports it: "Interrupt!", the message, then the end.
            console.log_event("Interrupt!");
            report_run_time_error(console, *error);
            console.log_event("<search> not completed.");
            return 2;
        }
    }
    if (error) {
        report_run_time_error(console, *error);
        return 2;
    }
    console.flush();
    return 0;
}

}  // namespace app
