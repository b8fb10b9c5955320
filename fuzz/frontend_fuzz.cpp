// Scan, parse and print any bytes: the input is split at its first NUL byte
// into a description and a question. Whatever the bytes, nothing may crash.
// When the print of an accepted text compiles again, the print of that must
// be a fixed point: compiled once more it prints the same, when the first
// print holds no backslash. (A print need not compile, nor compile to the
// same: the specs of logos are written in the one-line form, which does not
// escape quotes and backslashes, so a spec "a\\b" prints as "a\b", which
// reads back as another spec. Without a backslash in the first print no
// spec read from it holds a quote or a backslash. And the first print
// may list topic lines in another order: a paragraph moves its topic to the
// end of the table, and the print puts every topic line before the first
// paragraph.) Descriptions are also parsed from the token stream, which must
// give what the scanned list gives. Every text is also classified line by
// line as the editor colours it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "frontend/knowledge_base.hpp"
#include "frontend/line_classes.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "fuzz/null_console.hpp"
#include "printers/canonical_printer.hpp"

namespace {

using fuzz::NullConsole;

// What one parse of a description shows: its result, the stored message and
// position, how much it wrote, and the print when it was accepted.
struct DescriptionRead {
    bool ok = false;
    std::optional<frontend::EditMessage> message;
    std::size_t written = 0;
    std::string print;
    bool operator==(const DescriptionRead& other) const {
        bool same_message = message.has_value() == other.message.has_value() &&
                            (!message || (message->message == other.message->message &&
                                          message->position == other.message->position));
        return ok == other.ok && same_message && written == other.written && print == other.print;
    }
};

DescriptionRead read_description(bool streamed, std::span<const frontend::Token> tokens, std::string_view text,
                                 frontend::KnowledgeBase& kb) {
    frontend::EditMessages messages;
    NullConsole console;
    DescriptionRead read;
    read.ok = streamed ? frontend::parse_description_text(text, kb, messages, console)
                       : frontend::parse_description(tokens, kb, messages, console);
    read.message = messages.peek();
    read.written = console.written;
    if (read.ok)
        printers::print_description(read.print, kb);
    return read;
}

// The editor's line classifier reads any text line by line; on a text the
// scanner accepts it marks no byte as a fault.
void classify_lines(std::string_view text, bool scanned) {
    std::vector<frontend::TokenClass> classes;
    frontend::LineScanState state = frontend::line_scan_start;
    std::size_t from = 0;
    for (;;) {
        std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view line = text.substr(from, end - from);
        classes.assign(line.size(), frontend::TokenClass::layout);
        state = frontend::classify_line(line, state, classes);
        for (frontend::TokenClass cls : classes)
            if (scanned && cls == frontend::TokenClass::fault)
                __builtin_trap();
        if (end == text.size())
            return;
        from = end + 1;
    }
}

// Descriptions are parsed from the scanned list and again from the token
// stream, which must show the same (a description parse clears what the
// one before it stored, so both start alike).
bool compile(std::string_view text, bool description, frontend::KnowledgeBase& kb, NullConsole& console) {
    frontend::EditMessages messages;
    frontend::TokenList tokens;
    frontend::Arena arena;
    bool scanned = frontend::scan_text(text, tokens, arena, messages);
    classify_lines(text, scanned);
    if (!scanned)
        return false;
    if (!description)
        return frontend::parse_question(tokens, kb, messages, console);
    DescriptionRead streamed = read_description(true, tokens, text, kb);
    DescriptionRead listed = read_description(false, tokens, text, kb);
    if (!(streamed == listed))
        __builtin_trap();
    return listed.ok;
}

// The prints of the description and the question, or nullopt when a text is
// rejected.
std::optional<std::pair<std::string, std::string>> prints_of(std::string_view description,
                                                             std::optional<std::string_view> question) {
    frontend::KnowledgeBase kb;
    NullConsole console;
    if (!compile(description, true, kb, console))
        return std::nullopt;
    std::pair<std::string, std::string> prints;
    printers::print_description(prints.first, kb);
    if (question) {
        if (!compile(*question, false, kb, console) || !kb.question())
            return std::nullopt;
        printers::print_question(prints.second, *kb.question());
    }
    return prints;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string_view description = input.substr(0, split);
    std::optional<std::string_view> question;
    if (split != std::string_view::npos)
        question = input.substr(split + 1);
    try {
        auto first = prints_of(description, question);
        if (!first || first->first.find('\\') != std::string::npos ||
            first->second.find('\\') != std::string::npos)
            return 0;
        std::optional<std::string_view> second_question;
        if (question)
            second_question = first->second;
        auto second = prints_of(first->first, second_question);
        if (!second)
            return 0;
        std::optional<std::string_view> third_question;
        if (question)
            third_question = second->second;
        auto third = prints_of(second->first, third_question);
        if (!third || *third != *second)
            __builtin_trap();
    } catch (const base::Error&) {
        // an abandoned compile (internal error) is a clean end
    }
    return 0;
}
