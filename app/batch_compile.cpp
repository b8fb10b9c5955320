#include "app/batch_compile.hpp"

#include <cstdio>

#include "base/text_file.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "frontend/source_position.hpp"
#include "platform/error_messages.hpp"
#include "printers/canonical_printer.hpp"

namespace app {

namespace {

// Collects what a compile stage writes, so that it can be shown only when the
// stage rejects the text. Everything else goes to the batch console.
class StageConsole : public frontend::Console {
public:
    explicit StageConsole(BatchConsole& batch) : m_batch(batch) {}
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

void log(frontend::Console& console, Slot slot, std::string_view tail) {
    console.log_event(std::string(slot_name(slot)) + std::string(tail));
}

// The blank line, the heading and the print of an accepted text.
void write_accepted(BatchConsole& console, Slot slot, const frontend::KnowledgeBase& kb) {
    std::string print;
    if (slot == Slot::description) {
        printers::print_description(print, kb);
    } else if (const frontend::GoalList* question = kb.question()) {
        printers::print_question(print, *question);
    }
    console.newline();
    console.write(std::string(slot_name(slot)) + " accepted:");
    console.newline();
    console.write(print);
}

}  // namespace

std::string_view slot_name(Slot slot) { return slot == Slot::description ? "<description>" : "<question>"; }

BatchArgs parse_batch_args(const Args& args) {
    BatchArgs parsed;
    for (const std::string& arg : args) {
        if (arg == "--log" && parsed.paths.empty())
            parsed.log_events = true;
        else
            parsed.paths.push_back(arg);
    }
    return parsed;
}

std::optional<SourceText> read_source(std::string_view verb, const std::string& path) {
    auto text = base::read_text_file(path);
    if (!text) {
        std::fprintf(stderr, "vorkel %.*s: cannot read %s\n", static_cast<int>(verb.size()), verb.data(),
                     path.c_str());
        return std::nullopt;
    }
    return SourceText{path, std::move(*text)};
}

bool compile_text(Slot slot, const SourceText& source, frontend::KnowledgeBase& kb,
                  frontend::EditMessages& messages, BatchConsole& console, CompileOutput output) {
    console.set_source(source.path, source.text);
    StageConsole held(console);
    frontend::Console& stage = output == CompileOutput::as_written ? static_cast<frontend::Console&>(console) : held;
    const std::atomic<bool>* user_break = &console.user_break();

    // The scan is checked on its own first, so that a scan fault is reported
    // before "Parsing..."; the parser then reads from a token stream that
    // holds the tokens of one statement at a time rather than all of them.
    stage.write("Scanning...");
    stage.newline();
    bool ok = frontend::scan_check(source.text, messages, user_break);
    if (ok) {
        log(stage, slot, " scanned.");
        stage.write("Parsing...");
        stage.newline();
        ok = slot == Slot::description
                 ? frontend::parse_description_text(source.text, kb, messages, stage, user_break)
                 : frontend::parse_question_text(source.text, kb, messages, stage, user_break);
    }
    if (ok) {
        log(stage, slot, " parsed.");
        if (output == CompileOutput::as_written)
            write_accepted(console, slot, kb);
        messages.clear();
        log(stage, slot, " compiled.");
        return true;
    }

    frontend::EditMessage fault = messages.take();
    if (slot == Slot::description)
        kb.clear_description();
    else
        kb.clear_question();
    console.write(held.output);  // empty when the stages wrote as they went
    std::string message = fault.message.empty() ? std::string(slot_name(slot)) + " not accepted." : fault.message;
    console.report(frontend::located(source.path, source.text, fault.position) + ": " + message);
    return false;
}

void report_run_time_error(BatchConsole& console, int error) {
    auto files = platform::error_file_paths(platform::program_directory(""));
    console.report(platform::error_message_text(files, error));
}

}  // namespace app
