#pragma once
// The main menu's Search: the search mode on the screen, driving the engine's
// answer loop on the stored question.

#include "shell/workbench_context.hpp"

namespace shell {

// False when no question is stored (the mode then only showed its box).
bool run_search(WorkbenchContext& ctx);

}  // namespace shell
