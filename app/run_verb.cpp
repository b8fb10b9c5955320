// vorkel run [--log] DESCRIPTION QUESTION: compiles both texts and runs the
// search as the search mode does, with stdout as the search window: a pause
// never waits, the question is not echoed, and there is no end prompt.

#include <cstdio>
#include <optional>
#include <string>

#include "app/batch_console.hpp"
#include "app/verbs.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "frontend/source_position.hpp"
#include "inference/knowledge_base.hpp"
#include "inference/search.hpp"
#include "platform/error_messages.hpp"
#include "platform/text_file.hpp"
#include "platform/trap.hpp"

namespace app {

namespace {

// Collects what a compile stage writes; it is shown only when the stage
// rejects the text. Everything else goes to the batch console.
class CompileConsole : public frontend::Console {
public:
    explicit CompileConsole(BatchConsole& batch) : m_batch(batch) {}
    std::string output;

    void write(std::string_view text) override { output += text; }
    void newline() override { output += '\n'; }
    frontend::CursorPos cursor() override { return m_batch.cursor(); }
    void set_cursor(frontend::CursorPos pos) override { m_batch.set_cursor(pos); }
    frontend::Key read_key() override { return m_batch.read_key(); }
    std::optional<std::string> read_line() override { return m_batch.read_line(); }
    const std::atomic<bool>& user_break() override { return m_batch.user_break(); }
    void log_event(std::string_view text) override { m_batch.log_event(text); }
    int singleton_prompt() override { return m_batch.singleton_prompt(); }
    void show_search_cue(bool pausing) override { m_batch.show_search_cue(pausing); }
    void show_data_error(std::string_view file, std::string_view text, std::string_view message) override {
        m_batch.show_data_error(file, text, message);
    }

private:
    BatchConsole& m_batch;
};

enum class Slot { description, question };

struct SourceText {
    std::string path;
    std::string text;
};

std::string_view slot_name(Slot slot) { return slot == Slot::description ? "<description>" : "<question>"; }

// Scans and parses one text into the knowledge base. A rejected text shows
// the stage's output and the fault at its line and column on stderr.
bool compile(Slot slot, const SourceText& source, inference::KnowledgeBase& kb, frontend::EditMessages& messages,
             BatchConsole& batch) {
    batch.set_source(source.path, source.text);
    CompileConsole console(batch);
    const std::atomic<bool>* user_break = &batch.user_break();
    // The scan is checked first (a scan fault comes before "Parsing..."), then
    // the parser reads from a token stream that holds one statement at a time.
    console.write("Scanning...");
    console.newline();
    bool ok = frontend::scan_check(source.text, messages, user_break);
    if (ok) {
        console.log_event(std::string(slot_name(slot)) + " scanned.");
        console.write("Parsing...");
        console.newline();
        ok = slot == Slot::description
                 ? frontend::parse_description_text(source.text, kb, messages, console, user_break)
                 : frontend::parse_question_text(source.text, kb, messages, console, user_break);
    }
    if (ok) {
        console.log_event(std::string(slot_name(slot)) + " parsed.");
        messages.clear();
        console.log_event(std::string(slot_name(slot)) + " compiled.");
        return true;
    }
    frontend::EditMessage fault = messages.take();
    if (slot == Slot::description)
        kb.clear_description();
    else
        kb.clear_question();
    batch.write(console.output);
    std::string message = fault.message.empty() ? std::string(slot_name(slot)) + " not accepted." : fault.message;
    batch.report(frontend::located(source.path, source.text, fault.position) + ": " + message);
    return false;
}

std::optional<SourceText> read_source(const std::string& path) {
    auto text = platform::read_text_file(path);
    if (!text) {
        std::fprintf(stderr, "vorkel run: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return SourceText{path, std::move(*text)};
}

}  // namespace

// Exit status: 0 when the search completed (whatever the number of answers),
// 1 when a text was rejected or could not be read, 2 for a usage error or a
// search that the trap ended (its message on stderr, no count text).
int run_verb(const Args& args) {
    bool log_events = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--log" && paths.empty())
            log_events = true;
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2) {
        std::fputs("usage: vorkel run [--log] DESCRIPTION QUESTION\n", stderr);
        return 2;
    }
    std::optional<SourceText> description = read_source(paths[0]);
    if (!description)
        return 1;
    std::optional<SourceText> question = read_source(paths[1]);
    if (!question)
        return 1;

    frontend::EditMessages messages;
    BatchConsole console(messages, log_events);
    console.install_break_handler();
    inference::KnowledgeBase kb;
    platform::Trap trap(console.break_state());
    bool accepted = false;
    std::optional<int> error = trap.run([&] {
        accepted = compile(Slot::description, *description, kb, messages, console) &&
                   compile(Slot::question, *question, kb, messages, console);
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
            console.log_event("<search> not completed.");
        }
    }
    if (error) {
        auto files = platform::error_file_paths(platform::program_directory(""));
        console.report(platform::error_message_text(files, *error));
        return 2;
    }
    console.flush();
    return 0;
}

}  // namespace app
