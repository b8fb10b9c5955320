#include "shell/search_action.hpp"

#include <algorithm>

#include "inference/search.hpp"
#include "presentation/search_mode.hpp"

namespace shell {

namespace {

// The engine's answers, written through the workbench console (trace lines,
// `put`, the cue line of `pause` and `no_pause` go to the search window).
class EngineAnswers : public presentation::AnswerStream {
public:
    explicit EngineAnswers(WorkbenchContext& ctx) : m_search(ctx.kb, ctx.console, ctx.messages, limits(ctx)) {}
    bool start() { return m_search.start(); }
    std::optional<std::string> next_answer() override { return m_search.next_answer(); }

private:
    static inference::EngineLimits limits(WorkbenchContext& ctx) {
        inference::EngineLimits limits;
        std::uint32_t mb = ctx.session.desktop.settings().engine.memory_mb;
        limits.memory_budget = mb == 0 ? 0 : std::size_t(std::max<std::uint32_t>(mb, 16)) << 20;
        return limits;
    }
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
