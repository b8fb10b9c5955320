/*
 * Turns the engine's solutions into printed lines and drives a view through them until they run
 * out, the user stops or an error ends the step. run_answer_loop sees only an AnswerStream, made
 * by the StartSearch that engine_search returns, and each line it pulls makes the engine look for
 * one more solution. A Search needs start before next_answer, since start hands over the question
 * and picks the variables to print.
 */
#include "inference/search.hpp"

#include "frontend/arena.hpp"
#include "printers/canonical_printer.hpp"

namespace inference {

Search::Search(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
               EngineLimits limits)
    : m_kb(kb), m_engine(kb, console, messages, limits) {}

bool Search::start() {
    const frontend::GoalList* question = m_kb.question();
    if (!question)
        return false;
    m_engine.begin(*question);
    const VarNames& vars = m_engine.question_vars();
    m_answer_vars.clear();
    for (std::uint32_t i = 0; i < vars.names.size(); ++i) {
        std::string_view name = vars.names[i];
        if (!name.empty() && (name[0] == '?' || name[0] == '_'))
            continue;
        // The index is kept beside the name because skipped variables leave gaps: X, _Y, Z gives
        // (X,0) and (Z,2), and answer_value is asked by that number.
        m_answer_vars.emplace_back(std::string(name), i);
    }
    m_count = 0;
    m_done = false;
    return true;
}

std::optional<std::string> Search::next_answer() {
    if (m_done)
        return std::nullopt;
    if (!m_engine.next()) {
        // Remembered so that later calls return at once instead of asking an exhausted engine
        // again.
        m_done = true;
        return std::nullopt;
    }
    std::string line;
    if (m_answer_vars.empty()) {
        line = "Yes.";
    } else {
        frontend::Arena arena;
        for (std::size_t i = 0; i < m_answer_vars.size(); ++i) {
            if (i > 0)
                line += ", ";
            line += m_answer_vars[i].first;
            line += "->";
            printers::print_value(line, *m_engine.answer_value(m_answer_vars[i].second, arena));
        }
    }
    ++m_count;
    return line;
}

std::string Search::count_text() const { return inference::count_text(m_count); }

std::string count_text(std::uint64_t count) {
    if (count == 0)
        return "No.";
    if (count == 1)
        return "One <answer>.";
    return std::to_string(count) + " <answer>s.";
}

StartSearch engine_search(KnowledgeBase& kb, frontend::Console& console, frontend::EditMessages& messages,
                          EngineLimits limits) {
    // The three references must stay valid for as long as the returned function may be called;
    // limits is copied.
    return [&kb, &console, &messages, limits] {
        auto search = std::make_unique<Search>(kb, console, messages, limits);
        search->start();
        return std::unique_ptr<AnswerStream>(std::move(search));
    };
}

bool run_answer_loop(const StartSearch& start, SearchView& view) {
    std::uint64_t count = 0;
    // The stream lives inside the trapped step: whatever it holds is given
    // back before the error is reported, so exhausted memory can be.
    std::optional<int> error = view.run_trapped([&] {
        std::unique_ptr<AnswerStream> answers = start();
        while (std::optional<std::string> line = answers->next_answer()) {
            view.show_line(*line);
            ++count;
            if (!view.continue_wanted()) {
                view.log_event("<search> discontinued.");
                // Leaves only the trapped step, with no error set, so the count is still shown and
                // the result is true; stopping after the second answer reports two.
                return;
            }
        }
    });
    if (error) {
        view.report_error(*error);
        view.log_event("<search> not completed.");
        return false;
    }
    view.show_line(count_text(count));
    view.log_event("<search> completed.");
    return true;
}

}  // namespace inference
