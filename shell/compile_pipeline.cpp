#include "shell/compile_pipeline.hpp"

#include <string>

#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "printers/canonical_printer.hpp"

namespace shell {

void write_lines(frontend::Console& console, std::string_view text) {
    // Writing a long text back takes a while, and reads no keys: the idle
    // hook runs now and then, as it does while the text is scanned and parsed.
    constexpr unsigned idle_lines = 256;
    unsigned countdown = idle_lines;
    while (!text.empty()) {
        if (--countdown == 0) {
            countdown = idle_lines;
            console.idle();
        }
        std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            console.write(text);
            return;
        }
        if (nl > 0)
            console.write(text.substr(0, nl));
        console.newline();
        text.remove_prefix(nl + 1);
    }
}

bool compile_text(SlotKind slot, std::string_view text, frontend::KnowledgeBase& kb,
                  frontend::EditMessages& messages, frontend::Console& console) {
    const std::string name(slot_name(slot));
    const std::atomic<bool>* user_break = &console.user_break();
    // The scan is checked on its own first, so that a scan fault is reported
    // before "Parsing...".
    console.write("Scanning...");
    console.newline();
    bool ok = frontend::scan_check(text, messages, user_break, &console);
    if (ok) {
        console.log_event(name + " scanned.");
        console.write("Parsing...");
        console.newline();
        ok = slot == SlotKind::say ? frontend::parse_description_text(text, kb, messages, console, user_break)
                                   : frontend::parse_question_text(text, kb, messages, console, user_break);
    }
    if (!ok) {
        clear_knowledge(kb, slot);
        return false;
    }
    console.log_event(name + " parsed.");
    console.newline();
    console.write(name + " accepted:");
    console.newline();
    std::string out;
    if (slot == SlotKind::say)
        printers::print_description(out, kb);
    else if (const frontend::GoalList* question = kb.question())
        printers::print_question(out, *question);
    write_lines(console, out);
    return true;
}

void clear_knowledge(frontend::KnowledgeBase& kb, SlotKind slot) {
    if (slot == SlotKind::say)
        kb.clear_description();
    else
        kb.clear_question();
}

}  // namespace shell
