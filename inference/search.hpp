#pragma once
// The answer loop shared by the search mode and `vorkel run`: the question is
// renamed (its variables numbered from 0 in order of first occurrence), the
// engine is asked for one answer at a time and each answer is turned into its
// line ("X->5, Y->[a,b]" or "Yes.") and counted. Whether to ask for the next
// answer (the pause) is the caller's decision.
//
// Every call may raise base::Error (the engine's abandonment, the user
// break, stack or memory exhaustion, a data file that cannot be read); run
// them under the trap. After an error the Search is finished.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "inference/engine.hpp"

namespace inference {

class Search {
public:
    Search(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
           EngineLimits limits = {});

    // Starts the search on the stored question (flags reset, search cue
    // shown); false when no question is stored.
    bool start();
    // The line of the next answer, already counted; nullopt when none is left.
    std::optional<std::string> next_answer();

    std::uint64_t answer_count() const { return m_count; }
    // "No.", "One <answer>." or the number and " <answer>s.".
    std::string count_text() const;

private:
    KnowledgeBase& m_kb;
    Engine m_engine;
    std::vector<std::pair<std::string, std::uint64_t>> m_answer_vars;
    std::uint64_t m_count = 0;
    bool m_done = false;
};

std::string count_text(std::uint64_t count);

}  // namespace inference
