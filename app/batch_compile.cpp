/*
 * Takes the batch verbs from their arguments to compiled texts and tells failures on stderr. A
 * verb runs under run_batch_verb, splits its arguments, loads each text with read_source and
 * passes it to compile_source, which runs the pipeline and logs or reports the outcome. The
 * knowledge base, message store and console belong to the verb, so what one text leaves in them is
 * there for the next.
 */
#include "app/batch_compile.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "base/text_encoding.hpp"
#include "base/text_file.hpp"
#include "frontend/source_position.hpp"
#include "platform/cp437.hpp"
#include "platform/error_messages.hpp"
#include "shell/compile_pipeline.hpp"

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

}  // namespace

BatchArgs parse_batch_args(const Args& args) {
    BatchArgs parsed;
    constexpr std::string_view memory = "--memory=";
    for (const std::string& arg : args) {
        if (arg == "--log" && parsed.paths.empty()) {
            parsed.log_events = true;
        } else if (arg.starts_with(memory) && parsed.paths.empty()) {
            std::string_view digits = std::string_view(arg).substr(memory.size());
            std::size_t mb = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), mb);
            // The whole rest has to be digits: 64 passes, 64k stops at the k, and an empty or
            // overflowing number sets ec. Both limits are inclusive, 16 and 1048576.
            if (ec != std::errc{} || end != digits.data() + digits.size() || mb < 16 || mb > (std::size_t(1) << 20))
                parsed.bad_option = true;
            else
                parsed.memory_mb = mb;
        } else {
            // The first path ends the options, so --log a.txt --log gives the two paths a.txt and
            // --log.
            parsed.paths.push_back(arg);
        }
    }
    return parsed;
}

std::optional<SourceText> read_source(std::string_view verb, const std::string& path) {
    base::ReadFailure why;
    auto text = base::read_decoded_text(path, why);
    if (!text) {
        std::fprintf(stderr, "vorkel %.*s: cannot read %s: %s\n", static_cast<int>(verb.size()), verb.data(),
                     platform::visible_file_name(path).c_str(), base::read_failure_text(why));
        return std::nullopt;
    }
    return SourceText{path, std::move(text->text), text->encoding != base::FileEncoding::bytes};
}

std::vector<std::string> message_files() { return platform::error_file_paths(platform::program_directory("")); }

bool all_utf8(const std::vector<SourceText>& sources) {
    return std::all_of(sources.begin(), sources.end(), [](const SourceText& s) { return s.utf8; });
}

bool compile_source(SlotKind slot, const SourceText& source, frontend::KnowledgeBase& kb,
                    frontend::EditMessages& messages, BatchConsole& console, CompileOutput output) {
    // Has to come before the compile: singleton_prompt may be called during it and locates its
    // warning in this text.
    console.set_source(source.path, source.text);
    StageConsole held(console);
    frontend::Console& stage = output == CompileOutput::as_written ? static_cast<frontend::Console&>(console) : held;
    std::string name(shell::slot_name(slot));
    if (shell::compile_text(slot, source.text, kb, messages, stage)) {
        // The store outlives this call, so anything an accepted text left pending is dropped
        // before the next compile or the search takes from it.
        messages.clear();
        stage.log_event(name + " compiled.");
        return true;
    }
    frontend::EditMessage fault = messages.take();
    // Written before report, which flushes stdout first, so the stages' output comes out ahead of
    // the error line.
    console.write(held.output);  // empty when the stages wrote as they went
    std::string message = fault.message.empty() ? name + " not accepted." : fault.message;
    console.report(frontend::located(source.path, source.text, fault.position) + ": " + message);
    return false;
}

// A std::length_error, thrown when a string or vector would outgrow its maximum size, counts as
// exhausted memory too; other exceptions pass through to the caller.
int run_batch_verb(int (*verb)(const Args&), const Args& args) {
    try {
        platform::preload_error_messages(message_files());
        return verb(args);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Everything the verb held is given back; this line needs nothing more.
    std::fflush(stdout);
    // Unwinding has already destroyed the verb's console, whose destructor flushed its buffer and
    // recorded whether a line was left open. After an unfinished prompt on a terminal shared with
    // stderr, the message therefore starts on a new line.
    if (BatchConsole::left_line_open())
        std::fputc('\n', stderr);
    std::string_view text = platform::out_of_memory_message();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    return 2;
}

void report_run_time_error(BatchConsole& console, const std::vector<std::string>& files, int error) {
    console.report(platform::error_message_text(files, error));
}

}  // namespace app
