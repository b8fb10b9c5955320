#include "shell/search_action.hpp"

#include "inference/search.hpp"
#include "presentation/search_mode.hpp"

namespace shell {

// The engine writes through the workbench console: trace lines, `put` and the
// cue line of `pause` and `no_pause` go to the search window.
bool run_search(WorkbenchContext& ctx) {
    presentation::SearchMode mode{ctx.services, ctx.message_files, ctx.kb,
                                  inference::engine_search(ctx.kb, ctx.console, ctx.messages)};
    return presentation::run_search_mode(mode);
}

}  // namespace shell
