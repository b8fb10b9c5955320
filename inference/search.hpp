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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "inference/engine.hpp"

namespace inference {

// The answers to one question, as the lines the search shows.
class AnswerStream {
public:
    virtual ~AnswerStream() = default;
    // The next answer line ("X->5, Y->[a,b]" or "Yes."); nullopt when the
    // engine has no further answer. May raise base::Error.
    virtual std::optional<std::string> next_answer() = 0;
};

class Search : public AnswerStream {
public:
    Search(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
           EngineLimits limits = {});

    // Starts the search on the stored question (flags reset, search cue
    // shown); false when no question is stored.
    bool start();
    // The line of the next answer, already counted; nullopt when none is left.
    std::optional<std::string> next_answer() override;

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

// "No.", "One <answer>." or the number and " <answer>s.".
std::string count_text(std::uint64_t count);

// Where a search shows its answers: the search window of the workbench,
// stdout for `vorkel run`.
class SearchView {
public:
    virtual ~SearchView() = default;
    virtual void show_line(std::string_view line) = 0;  // the line, then a line break
    // After each answer: false when the user wants no more.
    virtual bool continue_wanted() = 0;
    virtual void log_event(std::string_view text) = 0;
    // The message of the error that ended the search (and its Events lines).
    virtual void report_error(int number) = 0;
    // Runs the step under the trap: the number of the error raised inside it.
    virtual std::optional<int> run_trapped(const std::function<void()>& step) = 0;
};

// Starts the engine on the stored question; may raise base::Error.
using StartSearch = std::function<std::unique_ptr<AnswerStream>()>;

// The engine's StartSearch: a Search on kb's question, writing through console.
// The Search lives only inside the answer loop's trapped step, so an error
// gives its memory back before the error is reported.
StartSearch engine_search(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
                          EngineLimits limits = {});

// The answer loop of the search mode and of `vorkel run`: the answers shown
// and counted, "<search> discontinued." when the user stops them, then the
// count and "<search> completed.", or after an error its report and
// "<search> not completed.". True when the search completed.
bool run_answer_loop(const StartSearch& start, SearchView& view);

}  // namespace inference
