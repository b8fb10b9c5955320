#pragma once
// What a question gives, from the engine and from the plain reference prover,
// for the tests that run both side by side: the answer lines, everything
// written, and the error number when the search was ended (-1 otherwise).

#include <deque>
#include <string>
#include <vector>

#include "../support/memory_console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/search.hpp"
#include "base/error.hpp"
#include "reference_engine.hpp"

namespace test_support {

struct Outcome {
    std::vector<std::string> answers;
    std::string output;
    int error = -1;
};

// Limits under which the collector runs every `step` numbers and clears
// every slot it finds unreachable, and with `every_number` also after every
// long number made: a variable or a number it wrongly takes for unreachable
// then changes the results.
inline inference::EngineLimits collecting_limits(std::uint64_t step, bool every_number = false) {
    inference::EngineLimits limits;
    limits.collection_step = step;
    limits.clear_each_slot = true;
    limits.collect_every_number = every_number;
    return limits;
}

// Scans and parses a description or question into kb; what the parser wrote
// is added to `log`.
inline bool compile(const std::string& text, bool description, frontend::KnowledgeBase& kb, std::string& log) {
    frontend::EditMessages messages;
    MemoryConsole console;
    frontend::TokenList tokens;
    frontend::Arena arena;
    bool ok = frontend::scan_text(text, tokens, arena, messages) &&
              (description ? frontend::parse_description(tokens, kb, messages, console)
                           : frontend::parse_question(tokens, kb, messages, console));
    log += console.output;
    return ok;
}

// `lines`: what `get` reads, one line each.
inline Outcome run_engine(frontend::KnowledgeBase& kb, std::size_t max_answers,
                          inference::EngineLimits limits = {}, std::deque<std::string> lines = {}) {
    Outcome out;
    frontend::EditMessages messages;
    MemoryConsole console;
    console.lines = std::move(lines);
    inference::Search search(kb, console, messages, limits);
    try {
        search.start();
        while (out.answers.size() < max_answers) {
            std::optional<std::string> line = search.next_answer();
            if (!line)
                break;
            out.answers.push_back(*line);
        }
    } catch (const base::Error& e) {
        out.error = e.number;
    }
    out.output = console.output;
    return out;
}

inline Outcome run_reference(frontend::KnowledgeBase& kb, std::size_t max_answers,
                             std::deque<std::string> lines = {}) {
    Outcome out;
    MemoryConsole console;
    console.lines = std::move(lines);
    reference::ReferenceEngine engine(kb, console);
    try {
        engine.run(max_answers, out.answers);
    } catch (const base::Error& e) {
        out.error = e.number;
    }
    out.output = console.output;
    return out;
}

}  // namespace test_support
