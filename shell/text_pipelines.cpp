/*
 * Both pipelines follow one path: scan copies the text and checks it, the parser fills the
 * knowledge base from that copy, and the stored form is printed back to the console. A stage that
 * fails ends the run with false before older sources are dropped, so the text behind the last
 * accepted knowledge stays alive. The two source lists belong with the knowledge base and have to
 * be emptied in step with it.
 */
#include "shell/text_pipelines.hpp"

#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "printers/canonical_printer.hpp"

namespace shell {

void write_lines(frontend::Console& console, std::string_view text) {
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            console.write(text);
            return;
        }
        // An empty line gives a newline() without a write: "a\n\nb" becomes write "a", newline,
        // newline, write "b".
        if (nl > 0)
            console.write(text.substr(0, nl));
        console.newline();
        text.remove_prefix(nl + 1);
    }
}

const TextPipelines::Source* TextPipelines::scan(Sources& sources, std::string_view text,
                                                 std::string_view slot_name,
                                                 frontend::Console& console) {
    console.write("Scanning...");
    console.newline();
    // Each source has its own heap object, so views into its text stay valid when the vector grows
    // and moves its pointers.
    auto source = std::make_unique<Source>();
    source->text = std::string(text);
    if (!frontend::scan_check(source->text, m_messages, &console.user_break()))
        return nullptr;
    // Only a text that passed the scan is listed; after a failed scan the copy is freed and the
    // list is unchanged.
    sources.push_back(std::move(source));
    console.log_event(std::string(slot_name) + " scanned.");
    console.write("Parsing...");
    console.newline();
    return sources.back().get();
}

void TextPipelines::keep_last(Sources& sources) {
    // After A was accepted, B failed to parse and C was accepted, the list is A, B, C and only C
    // stays.
    if (sources.size() > 1)
        sources.erase(sources.begin(), sources.end() - 1);
}

bool TextPipelines::run_description(std::string_view text, frontend::Console& console) {
    const Source* source = scan(m_description, text, "<description>", console);
    if (!source)
        return false;
    if (!frontend::parse_description_text(source->text, m_kb, m_messages, console,
                                          &console.user_break()))
        return false;
    // The parse replaced the whole description and question.
    keep_last(m_description);
    m_question.clear();
    console.log_event("<description> parsed.");
    console.newline();
    console.write("<description> accepted:");
    console.newline();
    std::string out;
    printers::print_description(out, m_kb);
    write_lines(console, out);
    return true;
}

bool TextPipelines::run_question(std::string_view text, frontend::Console& console) {
    const Source* source = scan(m_question, text, "<question>", console);
    if (!source)
        return false;
    if (!frontend::parse_question_text(source->text, m_kb, m_messages, console,
                                       &console.user_break()))
        return false;
    keep_last(m_question);
    console.log_event("<question> parsed.");
    console.newline();
    console.write("<question> accepted:");
    console.newline();
    if (const frontend::GoalList* question = m_kb.question()) {
        std::string out;
        printers::print_question(out, *question);
        write_lines(console, out);
    }
    return true;
}

void TextPipelines::clear_description() {
    // The knowledge goes first, because its trees may point into the texts freed next.
    m_kb.clear_description();
    m_description.clear();
    m_question.clear();
}

void TextPipelines::clear_question() {
    m_kb.clear_question();
    m_question.clear();
}

}  // namespace shell
