// vorkel run [--log] DESCRIPTION QUESTION: compiles both texts and runs the
// search as the search mode does, with stdout as the search window: a pause
// never waits, the question is not echoed, and there is no end prompt. The
// answer lines of $get come from stdin; at its end the search stops with
// "End of input" (status 2) instead of waiting for ever.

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

namespace {

// stdout as the search window: a pause never waits, and an error is reported
// as the search mode reports it, "Interrupt!" and then the message.
class StdoutView : public inference::SearchView {
public:
    StdoutView(BatchConsole& console, const std::vector<std::string>& files, platform::Trap& trap)
        : m_console(console), m_files(files), m_trap(trap) {}
    void show_line(std::string_view line) override {
        m_console.write(line);
        m_console.newline();
    }
    bool continue_wanted() override { return true; }
    void log_event(std::string_view text) override { m_console.log_event(text); }
    void report_error(int number) override {
        m_console.log_event("Interrupt!");
        report_run_time_error(m_console, m_files, number);
    }
    std::optional<int> run_trapped(const std::function<void()>& step) override { return m_trap.run(step); }

private:
    BatchConsole& m_console;
    const std::vector<std::string>& m_files;
    platform::Trap& m_trap;
};

}  // namespace

// Exit status: 0 when the search completed (whatever the number of answers),
// 1 when a text was rejected or could not be read, 2 for a usage error or a
// search that the trap ended (its message on stderr, no count text).
int run_verb(const Args& args) {
    BatchArgs parsed = parse_batch_args(args);
    if (parsed.paths.size() != 2) {
        std::fputs("usage: vorkel run [--log] DESCRIPTION QUESTION\n", stderr);
        return 2;
    }
    std::vector<std::string> files = message_files();
    std::optional<SourceText> description = read_source("run", parsed.paths[0]);
    if (!description)
        return 1;
    std::optional<SourceText> question = read_source("run", parsed.paths[1]);
    if (!question)
        return 1;

    frontend::EditMessages messages;
    BatchConsole console(messages, parsed.log_events);
    console.set_inputs_utf8(description->utf8 && question->utf8);
    console.install_break_handler();
    frontend::KnowledgeBase kb;
    platform::Trap trap(console.break_state());
    bool accepted = false;
    std::optional<int> error = trap.run([&] {
        accepted =
            compile_source(SlotKind::say, *description, kb, messages, console, CompileOutput::on_rejection) &&
            compile_source(SlotKind::ask, *question, kb, messages, console, CompileOutput::on_rejection);
    });
    if (!error && !accepted) {
        console.flush();
        return 1;
    }
    if (!error) {
        console.log_event("\n<search> mode!");
        StdoutView view(console, files, trap);
        if (!inference::run_answer_loop(inference::engine_search(kb, console, messages), view))
            return 2;
    }
    if (error) {
        report_run_time_error(console, files, *error);
        return 2;
    }
    console.flush();
    return 0;
}

}  // namespace app
