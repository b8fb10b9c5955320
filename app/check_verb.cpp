#include <cstdio>
#include <optional>
#include <string>

#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "frontend/source_position.hpp"
#include "inference/knowledge_base.hpp"
#include "platform/error_messages.hpp"
#include "platform/text_file.hpp"
#include "platform/trap.hpp"
#include "presentation/canonical_printer.hpp"

namespace app {

namespace {

enum class Slot { description, question };

struct SourceText {
    std::string path;
    std::string text;
};

std::string_view slot_name(Slot slot) { return slot == Slot::description ? "<description>" : "<question>"; }

// Runs the pipeline of one slot the way the compile step of the workbench
// runs it, with the current window on stdout. A rejected text is reported on
// stderr at its line and column.
class CheckRun {
public:
    CheckRun(BatchConsole& console, frontend::EditMessages& messages) : m_console(console), m_messages(messages) {}

    bool compile(Slot slot, const SourceText& source);

private:
    bool reject(Slot slot, const SourceText& source);
    void log(Slot slot, std::string_view tail) { m_console.log_event(std::string(slot_name(slot)) + std::string(tail)); }

    BatchConsole& m_console;
    frontend::EditMessages& m_messages;
    inference::KnowledgeBase m_kb;
};

bool CheckRun::compile(Slot slot, const SourceText& source) {
    m_console.set_source(source.path, source.text);
    const std::atomic<bool>* user_break = &m_console.user_break();

    m_console.write("Scanning...");
    m_console.newline();
    // The scan is checked on its own first, so that a scan fault is reported
    // before parsing starts; the parser then scans again as it reads, holding
    // the tokens of one statement at a time rather than all of them.
    if (!frontend::scan_check(source.text, m_messages, user_break))
        return reject(slot, source);
    log(slot, " scanned.");

    m_console.write("Parsing...");
    m_console.newline();
    bool parsed = slot == Slot::description
                      ? frontend::parse_description_text(source.text, m_kb, m_messages, m_console, user_break)
                      : frontend::parse_question_text(source.text, m_kb, m_messages, m_console, user_break);
    if (!parsed)
        return reject(slot, source);
    log(slot, " parsed.");

    std::string print;
    if (slot == Slot::description) {
        presentation::print_description(print, m_kb);
    } else if (const frontend::GoalList* question = m_kb.question()) {
        presentation::print_question(print, *question);
    }
    m_console.newline();
    m_console.write(std::string(slot_name(slot)) + " accepted:");
    m_console.newline();
    m_console.write(print);
    m_messages.clear();
    log(slot, " compiled.");
    return true;
}

bool CheckRun::reject(Slot slot, const SourceText& source) {
    frontend::EditMessage fault = m_messages.take();
    if (slot == Slot::description)
        m_kb.clear_description();
    else
        m_kb.clear_question();
    std::string message = fault.message.empty() ? std::string(slot_name(slot)) + " not accepted." : fault.message;
    m_console.report(frontend::located(source.path, source.text, fault.position) + ": " + message);
    return false;
}

void usage() { std::fputs("usage: vorkel check [--log] DESCRIPTION [QUESTION]\n", stderr); }

std::optional<SourceText> read_source(const std::string& path) {
    auto text = platform::read_text_file(path);
    if (!text) {
        std::fprintf(stderr, "vorkel check: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return SourceText{path, std::move(*text)};
}

}  // namespace

// vorkel check [--log] DESCRIPTION [QUESTION]: exit 0 when every text was
// accepted, 1 when a text was rejected or a file could not be read, 2 for a
// usage error or a run-time error (user break, exhausted memory).
int check_verb(const Args& args) {
    bool log_events = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--log" && paths.empty())
            log_events = true;
        else
            paths.push_back(arg);
    }
    if (paths.empty() || paths.size() > 2) {
        usage();
        return 2;
    }
    std::vector<SourceText> sources;
    for (const std::string& path : paths) {
        auto source = read_source(path);
        if (!source)
            return 1;
        sources.push_back(std::move(*source));
    }

    frontend::EditMessages messages;
    BatchConsole console(messages, log_events);
    console.install_break_handler();
    CheckRun run(console, messages);
    bool accepted = true;
    platform::Trap trap(console.break_state());
    std::optional<int> error = trap.run([&] {
        accepted = run.compile(Slot::description, sources[0]);
        if (accepted && sources.size() > 1)
            accepted = run.compile(Slot::question, sources[1]);
    });
    if (error) {
        auto files = platform::error_file_paths(platform::program_directory(""));
        console.report(platform::error_message_text(files, *error));
        return 2;
    }
    console.flush();
    return accepted ? 0 : 1;
}

}  // namespace app
