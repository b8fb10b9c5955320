#include "shell/search_action.hpp"

#include "inference/search.hpp"
#include "presentation/search_mode.hpp"

namespace shell {

namespace {

// The engine's answers, written through the workbench console (trace lines,
// `put`, the cue line of `pause` and `no_pause` go to the search window).
class EngineAnswers : public presentation::AnswerStream {
public:
    explicit EngineAnswers(WorkbenchContext& ctx) : m_search(ctx.kb, ctx.console, ctx.messages) {}
    bool start() { return m_search.start(); }
    std::optional<std::string> next_answer() override { return m_search.next_answer(); }

private:
    inference::Search m_search;
};

}  // namespace

bool run_search(WorkbenchContext& ctx) {
    presentation::SearchMode mode{ctx.services, ctx.message_files, ctx.kb, [&ctx] {
                                      auto answers = std::make_unique<EngineAnswers>(ctx);
                                      answers->start();
                                      return std::unique_ptr<presentation::AnswerStream>(std::move(answers));
                                  }};
    return presentation::run_search_mode(mode);
}

}  // namespace shell
