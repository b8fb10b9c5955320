#include "shell/search_action.hpp"

#include <algorithm>

#include "inference/search.hpp"
#include "presentation/search_mode.hpp"

namespace shell {

// The engine writes through the workbench console: trace lines, `put` and the
// cue line of `pause` and `no_pause` go to the search window. Its memory
// budget is the settings' (0: the engine's default, at least 16 MiB).
bool run_search(WorkbenchContext& ctx) {
    inference::EngineLimits limits;
    std::uint32_t mb = ctx.session.desktop.settings().engine.memory_mb;
    limits.memory_budget = mb == 0 ? 0 : std::size_t(std::max<std::uint32_t>(mb, 16)) << 20;
    presentation::SearchMode mode{ctx.services, ctx.message_files, ctx.kb,
                                  inference::engine_search(ctx.kb, ctx.console, ctx.messages, limits)};
    return presentation::run_search_mode(mode);
}

}  // namespace shell
